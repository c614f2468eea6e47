/*
 * Finds where the word at the caret is defined or used by scanning the include tree of the
 * window's file. Scans are kept by disk path, and a save in an editor drops them all, since
 * several trees may share the saved file. The search for a definition goes from the window's own
 * tree to those of the other open editors and last to the board's words; it ends at the defining
 * line or with a message. A control click on an include name opens that file instead. Uses are
 * listed in one dialog that is filled again for the next word.
 */
#include "gui/editor/DefinitionCommands.h"

#include "core/base/Program.h"
#include "core/compiler/SourceFile.h"
#include "core/editor/IncludeTarget.h"
#include "core/words/BoardWords.h"
#include "gui/common/MainFrame.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorNavigation.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"

#include <QDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QTextBlock>
#include <QVBoxLayout>

namespace kel::gui {

namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

}  // namespace

DefinitionCommands::DefinitionCommands(EditorWorkspace& workspace)
    : QObject(&workspace), workspace_(workspace) {
    setObjectName(QStringLiteral("DefinitionCommands"));
}

// A second call finds the first object and returns before anything is registered or connected
// again.
DefinitionCommands& DefinitionCommands::Install(EditorWorkspace& workspace) {
    if (auto* existing =
            workspace.findChild<DefinitionCommands*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    auto* commands = new DefinitionCommands(workspace);
    workspace.RegisterCommand(QStringLiteral("mnuDGoTo"),
                              [commands](EditorWindow& w) { commands->GoToDefinition(w); });
    workspace.RegisterCommand(QStringLiteral("mnuDUses"),
                              [commands](EditorWindow& w) { commands->ListUses(w); });
    workspace.OnEditorCreated([commands](EditorWindow& window) {
        // A saved file may define other words or include other files.
        QObject::connect(&window, &EditorWindow::saved, commands,
                         [commands] { commands->trees_.clear(); });
        EditorWindow* w = &window;
        QObject::connect(window.text(), &SourceTextEdit::ctrlClicked, commands,
                         [commands, w] { commands->FollowLink(*w); });
    });
    return *commands;
}

// Only spaces and tabs end a word, so punctuation belongs to it. In a line of AB, two blanks and
// CD, the caret at 2 gives AB, at 3 nothing, and at 6, the end of the line, CD.
QString DefinitionCommands::WordAtCaret(const EditorWindow& window) {
    const QTextCursor c = window.text()->textCursor();
    const QString line = c.block().text();
    int start = c.positionInBlock();
    // On a blank just after a word, the word before the caret.
    if ((start >= line.size() || IsBlank(line.at(start))) && start > 0 &&
        !IsBlank(line.at(start - 1)))
        --start;
    if (start >= line.size() || IsBlank(line.at(start))) return {};
    while (start > 0 && !IsBlank(line.at(start - 1))) --start;
    int end = start;
    while (end < line.size() && !IsBlank(line.at(end))) ++end;
    return line.mid(start, end - start);
}

// Null when the window has no disk path. The result points into trees_, which a save clears, so
// use it at once and do not keep it.
const IncludeTreeWords* DefinitionCommands::TreeOf(const EditorWindow& window) {
    const QString path = window.diskPath();
    if (path.isEmpty()) return nullptr;
    auto it = trees_.find(path);
    if (it == trees_.end()) {
        // The tree's files are found from its own folder first, as its
        // compilation would.
        Program& program = workspace_.program();
        const TopLevelFolderScope folder(program, path);
        it = trees_.insert(path, IncludeTreeWords::Scan(program, window.caption(), path));
        ++scans_;
    }
    return &it.value();
}

// An editor that already holds the file is reused, and the file is loaded only when there is none.
// Null means the load gave no window; the callers then stop quietly.
EditorWindow* DefinitionCommands::ShowFile(const QString& diskPath) {
    EditorWindow* window = workspace_.EditorOfFile(diskPath);
    if (!window) {
        QString name = diskPath;
        window = LoadSourceFile(workspace_, name);
        if (!window) return nullptr;
    }
    workspace_.ShowEditor(window->slot());
    return window;
}

void DefinitionCommands::ShowPlace(const WordPlace& place) {
    EditorWindow* window = ShowFile(place.diskPath);
    if (!window) return;
    EditorNavigation::GoToLine(*window, place.line - 1);
    QTextCursor c = window->text()->textCursor();
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    window->text()->setTextCursor(c);
}

void DefinitionCommands::GoToDefinition(EditorWindow& window) {
    const QString word = WordAtCaret(window);
    if (word.isEmpty()) return;
    Prompter& prompter = workspace_.program().Prompt();
    const IncludeTreeWords* tree = TreeOf(window);
    if (!tree) {
        prompter.Inform(PromptIcon::Information,
                        QStringLiteral("Save the file first: its include tree is read from disk."));
        return;
    }
    const QTextCursor c = window.text()->textCursor();
    // Blocks are numbered from 0 and the tree's lines from 1; the column stays counted from 0.
    const int line = c.blockNumber() + 1;
    std::optional<WordPlace> place =
        tree->DefinitionSeenAt(word, window.diskPath(), line, c.positionInBlock());
    if (!place) place = DefinitionInIncludingTree(word, window, line, c.positionInBlock());
    if (!place) {
        if (const std::optional<QString> description =
                BoardWordDescription(workspace_.program(), window.diskPath(), word)) {
            prompter.Inform(PromptIcon::Information, BoardWordMessage(word, *description));
            return;
        }
        prompter.Inform(PromptIcon::Information,
                        word.toUpper() + QStringLiteral(" is not defined in the include tree of ") +
                            window.caption() +
                            QStringLiteral(": it is the board's own word or not defined."));
        return;
    }
    ShowPlace(*place);
}

// Only programs open in an editor are asked, and the first one with an answer wins, in the order
// of OpenEditors(). An editor whose tree is not kept yet costs a scan here.
std::optional<WordPlace> DefinitionCommands::DefinitionInIncludingTree(const QString& word,
                                                                     const EditorWindow& window,
                                                                     int line, int column) {
    // An included file often uses words of the files included before it
    // (UTILS before MATHS in MAIN): its own tree does not hold them, the tree
    // of a program that includes it does, read in the program's order.
    for (EditorWindow* other : workspace_.OpenEditors()) {
        if (other == &window) continue;
        const IncludeTreeWords* tree = TreeOf(*other);
        // A tree without this file cannot tell what is defined at a position inside it.
        if (!tree || !tree->Files().contains(window.diskPath())) continue;
        if (std::optional<WordPlace> place =
                tree->DefinitionSeenAt(word, window.diskPath(), line, column))
            return place;
    }
    return std::nullopt;
}

void DefinitionCommands::FollowLink(EditorWindow& window) {
    const QTextCursor c = window.text()->textCursor();
    const QString line = c.block().text();
    if (!IsOnIncludeName(line, c.positionInBlock())) {
        GoToDefinition(window);
        return;
    }
    // The file is opened just to learn which path the include line leads to. It is closed again
    // before ShowFile, which may load it.
    if (const SourceHandle file = OpenIncludedFile(workspace_.program(), window.diskPath(), line)) {
        const QString path = file->DiskPath();
        file->Close();
        if (EditorWindow* shown = ShowFile(path)) shown->text()->setFocus();
    }
}

// Without a word or a saved file this returns with no message, unlike GoToDefinition.
void DefinitionCommands::ListUses(EditorWindow& window) {
    const QString word = WordAtCaret(window);
    if (word.isEmpty()) return;
    const IncludeTreeWords* tree = TreeOf(window);
    if (!tree) return;
    QWidget* parent = &workspace_.mainWindow();
    auto* dialog = parent->findChild<QDialog*>(QStringLiteral("frmUses"));
    if (!dialog) {
        dialog = new QDialog(parent);
        dialog->setObjectName(QStringLiteral("frmUses"));
        dialog->setModal(false);
        auto* list = new QListWidget(dialog);
        list->setObjectName(QStringLiteral("lstUses"));
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(list);
        dialog->resize(560, 300);
        // The dialog belongs to the main window and may outlive this object; the guarded pointer
        // is null by then and the double click does nothing.
        QPointer<DefinitionCommands> self(this);
        connect(list, &QListWidget::itemDoubleClicked, dialog, [self](QListWidgetItem* item) {
            if (!self) return;
            // ShowPlace reads just the path and the line. The row carries both, so it still works
            // after a save has dropped the tree.
            WordPlace place;
            place.diskPath = item->data(Qt::UserRole).toString();
            place.line = item->data(Qt::UserRole + 1).toInt();
            self->ShowPlace(place);
        });
    }
    dialog->setWindowTitle(QStringLiteral("Uses of ") + word.toUpper());
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstUses"));
    list->clear();
    QHash<QString, QStringList> lines;  // each file read once for the texts
    for (const WordPlace& use : tree->Uses(word)) {
        if (!lines.contains(use.diskPath)) {
            QStringList text;
            if (SourceHandle source = OpenSourceAt(use.diskPath))
                while (!source->AtEnd()) text << source->ReadLine();
            // A file that could not be opened is entered with no lines, so its next use does not
            // try it again.
            lines.insert(use.diskPath, text);
        }
        const QString lineText = lines.value(use.diskPath).value(use.line - 1).trimmed();
        auto* item = new QListWidgetItem(QFileInfo(use.diskPath).fileName().toUpper() +
                                         QStringLiteral(" - line ") + QString::number(use.line) +
                                         QStringLiteral(": ") + lineText);
        item->setData(Qt::UserRole, use.diskPath);
        item->setData(Qt::UserRole + 1, use.line);
        list->addItem(item);
    }
    dialog->show();
    // A dialog left open behind other windows is already shown, so it must also be raised.
    dialog->raise();
}

}  // namespace kel::gui
