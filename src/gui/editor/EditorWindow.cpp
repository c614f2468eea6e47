/*
 * Translates between two forms of one text: the widget's document, with one character between
 * lines, and the model callers see, with CR LF. Positions go out through ToModel and come in
 * through ToWidget. HandleKey either edits through the selection methods or returns false to leave
 * a key to the text box; edits then reach TextChanged, which marks the slot as changed and checks
 * the line length. The changed flag lives in the workspace's table under the slot held in the tag,
 * and closeEvent asks about saving when it is set.
 */
#include "gui/editor/EditorWindow.h"
#include "gui/common/SettingsColour.h"

#include "core/editor/EditorOptions.h"
#include "core/editor/TextRules.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kel::gui {

EditorWindow::EditorWindow(EditorWorkspace& workspace, int slot) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmNotePad"));
    // An accepted close also deletes the window, so pointers to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(UntitledCaption(1));
    auto* body = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(0);
    menuBar_ = new QMenuBar(body);
    // Keeps the menu inside the window on platforms that would move it to a shared bar at the top
    // of the screen.
    menuBar_->setNativeMenuBar(false);
    bodyLayout_->setMenuBar(menuBar_);
    text_ = new SourceTextEdit(*this, body);
    bodyLayout_->addWidget(text_);
    setWidget(body);
    setTag(slot);
    BuildMenus();
    // Connected last, so nothing done while building the window reaches TextChanged.
    connect(text_, &QPlainTextEdit::textChanged, this, &EditorWindow::TextChanged);
}

EditorWindow::~EditorWindow() = default;

int EditorWindow::slot() const {
    return tag_.toInt();
}

// The member that slot() parses and the Qt property hold the same number and are written together
// only here.
void EditorWindow::setTag(int slot) {
    tag_ = QString::number(slot);
    setProperty("tag", tag_);
}

bool EditorWindow::isUntitled() const {
    return IsUntitledCaption(caption());
}

// A slot outside the table reads as unchanged, so such a window closes without a question;
// setChanged ignores it likewise.
bool EditorWindow::changed() const {
    const EditorTable& table = workspace_.table();
    return table.IsValidSlot(slot()) && table.Slot(slot()).changed;
}

void EditorWindow::setChanged(bool changed) {
    EditorTable& table = workspace_.table();
    if (table.IsValidSlot(slot())) table.Slot(slot()).changed = changed;
}

// Items are searched first, then menus, for which the action that opens the menu is returned. An
// unknown name gives null.
QAction* EditorWindow::action(const QString& objectName) const {
    for (QAction* a : actions_)
        if (a->objectName() == objectName) return a;
    if (auto* menu = menuBar_->findChild<QMenu*>(objectName)) return menu->menuAction();
    return nullptr;
}

QAction* EditorWindow::action(const char* objectName) const {
    return action(QString::fromLatin1(objectName));
}

// --- the text model: the widget keeps one block per line, the model CR LF.

int EditorWindow::ToModel(int widgetPosition) const {
    // Each earlier line adds one character, its CR. In "ab", "cd" the letter c is at 3 in the
    // widget and at 3 + 1 = 4 in the model.
    const QTextBlock block = text_->document()->findBlock(widgetPosition);
    return widgetPosition + (block.isValid() ? block.blockNumber() : 0);
}

int EditorWindow::ModelStart(const QTextBlock& block) {
    // Each block before this one ends in CR LF in the model, one LF in the widget.
    return block.position() + block.blockNumber();
}

int EditorWindow::ToWidget(int modelPosition) const {
    // The block whose line holds the position, by halving over the block
    // numbers: model starts grow with the number, and the document finds a
    // block by number without walking the ones before it.
    const QTextDocument* doc = text_->document();
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        // Rounded up on purpose: with low 0 and high 1 the middle is 1. Rounding down would give
        // 0, and setting low to 0 again would never end the loop.
        const int middle = low + (high - low + 1) / 2;
        if (ModelStart(doc->findBlockByNumber(middle)) <= modelPosition)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(low);
    if (!b.isValid()) return 0;
    // For "ab", "cd" model position 3 is the LF. Block 1 starts at 4, so block 0 is chosen, and 3
    // is cut to its length 2, the end of "ab".
    const int length = b.length() - 1;  // without the block separator
    // Past the line's end (between CR and LF, or beyond the text) stays at its end.
    return b.position() + qBound(0, modelPosition - ModelStart(b), length);
}

QString EditorWindow::Text() const {
    return ToCrLfText(text_->toPlainText());
}

int EditorWindow::TextLength() const {
    // Every line but the last ends in CR LF.
    const QTextDocument* doc = text_->document();
    // The character count includes a final separator, hence the first - 1. For "ab", "cd" this
    // gives 6 - 1 + 2 - 1 = 6, the length of the text with its CR LF.
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

EditorWindow::LocalLines EditorWindow::LinesAround(int widgetPosition, bool before,
                                                   bool after) const {
    const QTextBlock caretBlock = text_->document()->findBlock(widgetPosition);
    QTextBlock first = caretBlock;
    // At the first or last line of the text there is no neighbour, and the range simply stays
    // shorter.
    if (before && first.previous().isValid()) first = first.previous();
    QTextBlock last = caretBlock;
    if (after && last.next().isValid()) last = last.next();
    LocalLines lines;
    lines.start = ModelStart(first);
    for (QTextBlock b = first;; b = b.next()) {
        lines.text += PlainText(b.text());
        // Leaving before the line break is added keeps the text from ending in CR LF. Offsets in
        // it plus lines.start are model positions.
        if (b == last) break;
        lines.text += kLineBreak;
    }
    return lines;
}

EditorWindow::LocalLines EditorWindow::CaretLine() const {
    return LinesAround(text_->textCursor().selectionStart(), false, false);
}

QString EditorWindow::PlainText(QString widgetText) {
    // As the document's plain text gives it: non-breaking spaces as spaces,
    // block separators as line feeds.
    widgetText.replace(QChar::Nbsp, QLatin1Char(' '));
    // QTextCursor::selectedText separates lines with this character, which ToCrLfText is not left
    // to deal with.
    widgetText.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return widgetText;
}

// Replacing through a cursor keeps the undo history, which setPlainText would clear, and the
// change reaches TextChanged as typing does.
void EditorWindow::SetText(const QString& crlfText) {
    QTextCursor cursor(text_->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(ToLfText(crlfText));
}

void EditorWindow::LoadText(const QString& crlfText) {
    // setPlainText emits textChanged; the flag makes TextChanged return at once, so a load neither
    // marks the slot nor warns of long lines.
    loading_ = true;
    text_->setPlainText(ToLfText(crlfText));
    loading_ = false;
    watch_.Reset();
    setChanged(false);
}

int EditorWindow::SelStart() const {
    return ToModel(text_->textCursor().selectionStart());
}

// Both ends are converted before subtracting, so a line break counts as two: a selection of "b",
// break, "c" is 3 long in the widget and 4 here.
int EditorWindow::SelLength() const {
    const QTextCursor c = text_->textCursor();
    return ToModel(c.selectionEnd()) - ToModel(c.selectionStart());
}

// The anchor goes to the start and the caret to the end. Both are converted on their own, as a
// model length is not a widget length; positions past the text stop at its end.
void EditorWindow::SetSelection(int start, int length) {
    QTextCursor c = text_->textCursor();
    c.setPosition(ToWidget(start));
    c.setPosition(ToWidget(start + length), QTextCursor::KeepAnchor);
    text_->setTextCursor(c);
}

void EditorWindow::SetSelectionCaretAtStart(int start, int length) {
    QTextCursor c = text_->textCursor();
    c.setPosition(ToWidget(start + length));
    c.setPosition(ToWidget(start), QTextCursor::KeepAnchor);
    text_->setTextCursor(c);
}

QString EditorWindow::SelectedText() const {
    return ToCrLfText(PlainText(text_->textCursor().selectedText()));
}

void EditorWindow::ReplaceSelection(const QString& crlfText) {
    QTextCursor c = text_->textCursor();
    c.insertText(ToLfText(crlfText));
    // textCursor() gives a copy, so it is set back to put the caret behind the inserted text.
    text_->setTextCursor(c);
}

void EditorWindow::setLineEnds(LineEndKind kind) {
    // The signal goes out only for a real change, so setting the same kind again costs no repaint
    // of the status bar.
    if (kind == lineEnds_) return;
    lineEnds_ = kind;
    Q_EMIT lineEndsChanged();
}

void EditorWindow::ApplyColours() {
    const Settings& s = workspace_.program().settings;
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, ColourOf(s.EditorBackground));
    palette.setColor(QPalette::Text, ColourOf(s.EditorForeground));
    text_->setPalette(palette);
}

// The results of action() are used without a test, so each item named here must exist in the menus
// under that name.
void EditorWindow::ApplyCheckMarks() {
    Program& program = workspace_.program();
    const Settings& s = program.settings;
    action("mnuCQuick")->setChecked(s.QuickCompileOn());
    action("mnuCNoDisplay")->setChecked(s.NoCompileDisplayOn());
    action("mnuOQuiet")->setChecked(s.QuietOn());
    const int tab = EffectiveTabSpaces(s.TabSpaces);
    // The Tab key in HandleKey reads this copy and not the setting, so the two are brought
    // together here.
    program.run.TabWidth = tab;
    for (int n : kTabChoices)
        action(QStringLiteral("mnuOTab") + QString::number(n))->setChecked(n == tab);
}

// --- change handler

void EditorWindow::TextChanged() {
    if (loading_) return;
    setChanged(true);
    const int caret = text_->textCursor().selectionStart();
    // Handed over as a function, so the line is looked up only if the watch asks for its length.
    const auto caretLineLength = [&] { return text_->document()->findBlock(caret).length() - 1; };
    if (watch_.TextChanged(ToModel(caret), caretLineLength)) {
        Program& program = workspace_.program();
        workspace_.BeepUnlessQuiet();
        program.Prompt().Ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::Ok,
                             kLineTooLongText);
    }
}

// --- keys

void EditorWindow::MoveKeepingColumn(bool up) {
    // The move looks at the caret's line and the one it goes to only.
    const int caret = SelStart() + SelLength();
    // The caret counts as the end of the selection. Going up takes the line before it, going down
    // the one after it.
    const LocalLines lines = LinesAround(text_->textCursor().selectionEnd(), up, !up);
    const int local = caret - lines.start;
    const CaretMove move =
        up ? ColumnKeepingUp(lines.text, local, 0) : ColumnKeepingDown(lines.text, local, 0);
    // The blanks go in first, because ReplaceSelection leaves the caret behind them; the final
    // caret is set afterwards. Both positions are relative to the few lines, so lines.start is
    // added back.
    if (move.padCount > 0) {
        SetSelection(lines.start + move.padAt, 0);
        ReplaceSelection(QString(move.padCount, QLatin1Char(' ')));
    }
    SetSelection(lines.start + move.caret, 0);
}

bool EditorWindow::HandleKey(QKeyEvent* event) {
    // Keys on the number pad carry a modifier of their own; without it, Enter there counts as
    // unmodified like Return.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    Program& program = workspace_.program();
    switch (event->key()) {
        case Qt::Key_F1:
            if (workspace_.contextHelp) workspace_.contextHelp(QStringLiteral("editorwindow"));
            return true;
        case Qt::Key_F2:
            if (workspace_.haltBoard)
                workspace_.haltBoard();
            else
                RequestHalt(program);
            return true;
        case Qt::Key_Backtab:
            workspace_.ShowNextEditor();
            return true;
        case Qt::Key_Tab:
            if (shift) {
                workspace_.ShowNextEditor();
            } else if (mods == Qt::NoModifier) {
                const int spaces = program.run.TabWidth;
                // A width of 0 makes Tab a way to the terminal instead of a source of blanks.
                if (spaces == 0) {
                    workspace_.FocusTerminal();
                } else {
                    const LocalLines line = CaretLine();
                    const int blanks = TabBlankCount(line.text, SelStart() - line.start, spaces);
                    if (blanks > 0) ReplaceSelection(QString(blanks, QLatin1Char(' ')));
                }
            }
            return true;  // a tab character never enters the text
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Shift with an arrow is left to the text box, which extends the selection.
            if (shift) return false;
            MoveKeepingColumn(event->key() == Qt::Key_Up);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
            QString indent;
            const LocalLines line = CaretLine();
            if (!AutoIndentAtLineEnd(line.text, SelStart() - line.start, indent)) {
                ReplaceSelection(kLineBreak);  // a plain line break
                return true;
            }
            // The selected text is put back in front of the indent, so it survives here, while the
            // plain line break above replaces it.
            ReplaceSelection(SelectedText() + indent);
            return true;
        }
        default:
            break;
    }
    const QString typed = event->text();
    if (typed.size() == 1) {
        const int code = typed.at(0).unicode();
        if (code == 1) {  // Ctrl+A
            SetSelection(0, TextLength());
            return true;
        }
        if (IsDroppedCharacterCode(code)) {
            // Control characters reach the toolkit only as its own editing
            // keys (undo, redo, clipboard, word moves); nothing else enters.
            if (code >= 32) return true;
            const bool editingKey =
                event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
                event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
                event->matches(QKeySequence::Paste) || event->key() == Qt::Key_Backspace ||
                event->key() == Qt::Key_Delete;
            // False passes the key on: Ctrl+Z arrives as code 26, matches Undo and goes to the
            // text box.
            return !editingKey;
        }
    }
    return false;
}

void EditorWindow::TextFocused() {
    workspace_.EditorFocused(slot());
}

// --- closing

bool EditorWindow::AskToSaveBeforeClose() {
    // True means the close may go on: nothing changed, the answer was No, or the save succeeded.
    if (!changed()) return true;
    Program& program = workspace_.program();
    const PromptAnswer answer = program.Prompt().Ask(
        kProgramTitle, PromptIcon::Exclamation, PromptButtons::YesNoCancel,
        QStringLiteral("The text in ") + caption() + QStringLiteral(" has changed.") + kLineBreak +
            QStringLiteral("Do you want to save the changes?"));
    if (answer == PromptAnswer::Cancel) return false;
    if (answer == PromptAnswer::No) return true;
    // Yes: the window closes only when its text is safely on disk; a failed
    // save or a cancelled Save As keeps it open with its text.
    if (!isUntitled()) return SaveSourceFile(workspace_, caption(), slot(), false);
    QString name = caption();
    return SaveAsFlow(workspace_, name, slot());
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (!AskToSaveBeforeClose()) {
        event->ignore();
        return;
    }
    // The closing flag is set only around the base handler and after the question, so a cancelled
    // close never sets it.
    workspace_.SetClosing(true);
    QMdiSubWindow::closeEvent(event);
    workspace_.SetClosing(false);
    // The base handler can still refuse, so the event is checked again. The window still exists
    // here; its deletion follows the accepted event.
    if (event->isAccepted()) workspace_.EditorClosed(*this);
}

}  // namespace kel::gui
