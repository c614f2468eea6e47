/*
 * Carries out the editing commands on a text box. Those that change text do it through
 * ReplaceSelection, so what is selected at that moment decides what is lost. The clipboard stays
 * outside: callers pass in a function to store text, or the text to paste.
 */
#include "core/editor/EditCommands.h"

namespace kel {

void CopyCommand(const EditTextBox& box, const std::function<void(const QString&)>& putText) {
    if (putText) putText(box.SelectedText());
}

void CutCommand(EditTextBox& box, const std::function<void(const QString&)>& putText) {
    // Copying comes first, as the replacement removes the selected text.
    CopyCommand(box, putText);
    box.ReplaceSelection(QString());
}

void PasteCommand(EditTextBox& box, const std::optional<QString>& clipboardText) {
    // Replacing with empty text would delete the selection, so an empty clipboard stops here.
    if (!clipboardText || clipboardText->isEmpty()) return;
    box.ReplaceSelection(*clipboardText);
}

TextSpan DeleteSpan(const QString& text, int selStart, int selLength) {
    const int size = int(text.size());
    if (selStart >= size) return {selStart, 0};
    // The length is cut at the text's end: start 8, length 5 in 10 characters gives 2.
    if (selLength > 0) return {selStart, qMin(selLength, size - selStart)};
    // A line break is CR LF; removing only one half would leave a stray CR or
    // LF, so the pair goes as one unit.
    const bool lineBreak = text.at(selStart) == QLatin1Char('\r') && selStart + 1 < size &&
                           text.at(selStart + 1) == QLatin1Char('\n');
    return {selStart, lineBreak ? 2 : 1};
}

void DeleteCommand(EditTextBox& box) {
    const TextSpan span = DeleteSpan(box.Text(), box.SelStart(), box.SelLength());
    if (span.length == 0) return;
    box.SetSelection(span.start, span.length);
    box.ReplaceSelection(QString());
}

void SelectAllCommand(EditTextBox& box) {
    box.SetSelection(0, int(box.Text().size()));
}

QString InvertCase(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        const ushort u = c.unicode();
        // Letters outside A-Z and a-z stay as they are, so "Ab1é" becomes "aB1é" and the length is
        // unchanged.
        if (u >= 'A' && u <= 'Z')
            c = QChar(u + ('a' - 'A'));
        else if (u >= 'a' && u <= 'z')
            c = QChar(u - ('a' - 'A'));
    }
    return result;
}

void InvertCaseCommand(EditTextBox& box) {
    box.ReplaceSelection(InvertCase(box.SelectedText()));
}

void DateAndTimeCommand(EditTextBox& box, const QString& dateTimeText) {
    box.ReplaceSelection(dateTimeText);
}

}  // namespace kel
