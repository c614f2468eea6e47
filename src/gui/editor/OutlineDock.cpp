#include "gui/editor/OutlineDock.h"

#include "gui/common/MainFrame.h"
#include "gui/editor/EditorNavigation.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"

#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTimer>

namespace kel::gui {

OutlineDock::OutlineDock(EditorWorkspace& workspace)
    : QDockWidget(QStringLiteral("Outline"), &workspace.mainWindow()), workspace_(workspace) {
    setObjectName(QStringLiteral("frmOutline"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstOutline"));
    // One line each: the list lays out 20,000 items without measuring each.
    list_->setUniformItemSizes(true);
    setWidget(list_);
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("timOutline"));
    timer_->setSingleShot(true);
    timer_->setInterval(kRescanDelayMs);
    connect(timer_, &QTimer::timeout, this, &OutlineDock::Rescan);
    connect(list_, &QListWidget::itemClicked, this, &OutlineDock::GoToItem);
    connect(list_, &QListWidget::itemActivated, this, &OutlineDock::GoToItem);
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && stale_) Rescan();
        ShowCheckMarks();
    });
}

OutlineDock& OutlineDock::Install(EditorWorkspace& workspace) {
    MainFrame& main = workspace.mainWindow();
    if (auto* existing = main.findChild<OutlineDock*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    auto* dock = new OutlineDock(workspace);
    main.addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->hide();
    workspace.RegisterCommand(QStringLiteral("mnuDOutline"), [dock](EditorWindow& window) {
        dock->Follow(&window);
        dock->setVisible(!dock->isVisible());
        dock->ShowCheckMarks();
    });
    QObject::connect(workspace.mdiArea(), &QMdiArea::subWindowActivated, dock,
                     [dock](QMdiSubWindow* sub) {
                         // The terminal or the report window leaves the last editor's list.
                         if (auto* editor = qobject_cast<EditorWindow*>(sub)) dock->Follow(editor);
                     });
    workspace.OnEditorCreated([dock](EditorWindow& window) {
        EditorWindow* w = &window;
        SourceTextEdit* text = window.text();
        QObject::connect(text, &QPlainTextEdit::textChanged, dock,
                         [dock, w] { dock->TextChanged(w); });
        QObject::connect(text, &QPlainTextEdit::cursorPositionChanged, dock, [dock, w] {
            if (dock->window_ == w) dock->FollowCaret();
        });
        // The guarded pointer may or may not be cleared yet when the window
        // goes; while it is not, it must not be read (the object is no longer
        // an EditorWindow), so the window is known by the object it was.
        QObject::connect(&window, &QObject::destroyed, dock, [dock](QObject* gone) {
            if (dock->window_.isNull() || dock->followed_ == gone) {
                dock->window_.clear();
                dock->Follow(nullptr);
            }
        });
        if (QAction* item = window.action("mnuDOutline")) item->setChecked(dock->isVisible());
    });
    return *dock;
}

void OutlineDock::Follow(EditorWindow* window) {
    if (window && window == window_) return;
    window_ = window;
    followed_ = window;
    timer_->stop();
    stale_ = true;
    if (isVisible() || !window_) Rescan();
}

void OutlineDock::TextChanged(EditorWindow* window) {
    if (window != window_) return;
    stale_ = true;
    // Restarting a timer is all a key costs; the scan waits for a pause.
    if (isVisible()) timer_->start();
}

void OutlineDock::Rescan() {
    timer_->stop();
    QStringList lines;
    if (window_) {
        const QTextDocument* document = window_->text()->document();
        lines.reserve(document->blockCount());
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) lines << b.text();
    }
    const QList<OutlineEntry> found = DefinitionOutline(lines);
    ++scans_;
    stale_ = false;
    if (found != entries_) {
        entries_ = found;
        // The items are kept and given their new texts: an edit moves the
        // lines of many definitions but changes few names.
        const QSignalBlocker quiet(list_);
        const int count = static_cast<int>(entries_.size());
        while (list_->count() > count) delete list_->takeItem(list_->count() - 1);
        for (int i = 0; i < count; ++i) {
            const OutlineEntry& e = entries_.at(i);
            const QString text = e.definingWord + QLatin1Char(' ') + e.name;
            if (QListWidgetItem* item = list_->item(i)) {
                if (item->text() != text) item->setText(text);
            } else {
                list_->addItem(text);
            }
        }
    }
    FollowCaret();
}

void OutlineDock::FollowCaret() {
    if (!window_) return;
    const int at = OutlineEntryAt(entries_, window_->text()->textCursor().blockNumber());
    // Most keys leave the caret in the same definition: nothing to do.
    if (at == list_->currentRow() && (at < 0 || list_->currentItem()->isSelected())) return;
    const QSignalBlocker quiet(list_);
    if (at < 0) {
        list_->setCurrentRow(-1);
        list_->clearSelection();
        return;
    }
    list_->setCurrentRow(at);
    list_->scrollToItem(list_->item(at));
}

void OutlineDock::GoToItem(QListWidgetItem* item) {
    const int row = list_->row(item);
    if (!window_ || row < 0 || row >= entries_.size()) return;
    const OutlineEntry& entry = entries_.at(row);
    workspace_.ShowEditor(window_->slot());
    EditorNavigation::GoToLine(*window_, entry.line);
    QTextCursor c = window_->text()->textCursor();
    c.setPosition(c.block().position() + entry.column);
    window_->text()->setTextCursor(c);
}

void OutlineDock::ShowCheckMarks() {
    for (EditorWindow* each : workspace_.OpenEditors())
        if (QAction* item = each->action("mnuDOutline")) item->setChecked(isVisible());
}

}  // namespace kel::gui
