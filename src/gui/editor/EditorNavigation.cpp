/*
 * Adds line navigation to the editor windows by registering with the workspace instead of building
 * windows itself. Install makes one child object of the workspace and registers a setting item
 * that shows or hides the gutter, a command that asks for a line, and a callback that gives a
 * created window its status bar. The command runs from AskAndGo through the replaceable inputBox
 * and GoToLineTarget to GoToLine. Line numbers are 1-based where the user reads them and 0-based
 * block numbers in the code.
 */
#include "gui/editor/EditorNavigation.h"

#include "core/base/Program.h"
#include "core/editor/CaretStatus.h"
#include "gui/common/InputBox.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/LineNumberGutter.h"
#include "gui/editor/SettingFlagItem.h"
#include "gui/editor/SourceTextEdit.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace kel::gui {

namespace {

// Whether a gutter exists as a direct child of the text is the whole state, so calling this again
// with the same value makes no second gutter and deletes nothing twice.
void ShowLineNumbers(EditorWindow& window, bool on) {
    SourceTextEdit* text = window.text();
    auto* gutter = text->findChild<LineNumberGutter*>(QString(), Qt::FindDirectChildrenOnly);
    if (on && !gutter) {
        new LineNumberGutter(text);
    } else if (!on && gutter) {
        delete gutter;
        text->SetGutterWidth(0);
    }
}

// The size hint follows the text the label holds, so the sample must be set before measuring; it
// stays there until the first real text replaces it.
void FixSizeForText(QLabel* label, const QString& longest) {
    label->setText(longest);
    label->setFixedSize(label->sizeHint());
}

// The status bar under the text; everything it shows comes from the caret's
// block, so a key costs no walk through the text.
void AddStatusBar(EditorWindow& window) {
    auto* bar = new QStatusBar(&window);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    auto* caret = new QLabel(bar);
    caret->setObjectName(QStringLiteral("lblCaret"));
    auto* width = new QLabel(bar);
    width->setObjectName(QStringLiteral("lblLineWidth"));
    // Gets no fixed size like the other two labels: its text changes with lineEndsChanged, not at
    // every key.
    auto* ends = new QLabel(bar);
    ends->setObjectName(QStringLiteral("lblLineEnds"));
    // The caret's labels change at every key: sized once for their longest
    // texts, a change of text is a repaint of the label alone, not a new
    // layout of the status bar and the window around it.
    FixSizeForText(caret, CaretPositionText(9999998, 9998));
    FixSizeForText(width, LineWidthText(9999));
    bar->addWidget(caret, 1);
    bar->addPermanentWidget(width);
    bar->addPermanentWidget(ends);
    window.bodyLayout()->addWidget(bar);

    SourceTextEdit* text = window.text();
    // The lambdas hold raw pointers. The bar is the context object of the connections, so Qt drops
    // them when it is destroyed, and the labels are its children.
    auto showCaret = [text, caret, width] {
        const QTextCursor c = text->textCursor();
        const QTextBlock block = c.block();
        caret->setText(CaretPositionText(block.blockNumber(), c.positionInBlock()));
        // A block's length counts its separator: a line of 80 characters has length 81 and shows
        // 80.
        width->setText(LineWidthText(block.length() - 1));
    };
    EditorWindow* w = &window;
    auto showEnds = [w, ends] { ends->setText(LineEndsText(w->lineEnds())); };
    QObject::connect(text, &QPlainTextEdit::cursorPositionChanged, bar, showCaret);
    // Typing at the caret changes its line's length without moving it.
    QObject::connect(text->document(), &QTextDocument::contentsChange, bar,
                     [showCaret](int, int, int) { showCaret(); });
    QObject::connect(&window, &EditorWindow::lineEndsChanged, bar, showEnds);
    // Both run once by hand, since no signal announces the state the window already has.
    showCaret();
    showEnds();
}

}  // namespace

EditorNavigation::EditorNavigation(EditorWorkspace& workspace) : QObject(&workspace) {
    setObjectName(QStringLiteral("EditorNavigation"));
    // An empty answer becomes nullopt, which AskAndGo takes as no answer.
    inputBox = [&workspace](QWidget* parent, const QString& title, const QString& prompt,
                            const QString& initial) -> std::optional<QString> {
        const QString typed =
            InputBox::Ask(parent, title, prompt, initial, workspace.program().yield);
        if (typed.isEmpty()) return std::nullopt;
        return typed;
    };
}

EditorNavigation& EditorNavigation::Install(EditorWorkspace& workspace) {
    auto* existing = workspace.findChild<EditorNavigation*>(QString(), Qt::FindDirectChildrenOnly);
    EditorNavigation& navigation = existing ? *existing : *new EditorNavigation(workspace);
    // A second call must stop here: registering AddStatusBar again would give a window two bars.
    if (existing) return navigation;
    RegisterSettingFlagItem(workspace, {QStringLiteral("mnuOLineNumbers"), &Settings::LineNumbersOn,
                                        &Settings::SetLineNumbers, ShowLineNumbers});
    EditorNavigation* self = &navigation;
    workspace.RegisterCommand(QStringLiteral("mnuEGoToLine"),
                              [self](EditorWindow& window) { self->AskAndGo(window); });
    workspace.OnEditorCreated([](EditorWindow& window) { AddStatusBar(window); });
    return navigation;
}

void EditorNavigation::GoToLine(EditorWindow& window, int line) {
    SourceTextEdit* text = window.text();
    const QTextBlock block = text->document()->findBlockByNumber(line);
    // With 10 lines, only 0 to 9 give a valid block; for other numbers the caret and the focus
    // stay as they are.
    if (!block.isValid()) return;
    text->setTextCursor(QTextCursor(block));
    text->centerCursor();
    text->setFocus();
}

void EditorNavigation::AskAndGo(EditorWindow& window) {
    SourceTextEdit* text = window.text();
    const int lines = text->blockCount();
    // Block 41 is offered as "42", the number a user counts.
    const QString current = QString::number(text->textCursor().blockNumber() + 1);
    const std::optional<QString> typed =
        inputBox(&window, QStringLiteral("Go to line"),
                 QStringLiteral("Line number (1 to %1):").arg(lines), current);
    if (!typed) return;
    if (const std::optional<int> target = GoToLineTarget(*typed, lines)) GoToLine(window, *target);
}

}  // namespace kel::gui
