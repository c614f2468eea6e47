#pragma once

#include "core/editor/EditCommandsTextBox.h"

#include <QString>

#include <functional>
#include <optional>

namespace kel {

// The Edit menu's text rules, on any text box.

// Copy: the selected text goes to the clipboard (through putText).
void CopyCommand(const EditTextBox& box, const std::function<void(const QString&)>& putText);

// Cut: Copy, then the selection is replaced by nothing.
void CutCommand(EditTextBox& box, const std::function<void(const QString&)>& putText);

// Paste: the selection is replaced by the clipboard's text. An empty clipboard
// or one without text (nullopt) changes nothing and reports nothing.
void PasteCommand(EditTextBox& box, const std::optional<QString>& clipboardText);

// The span Delete removes: the selection, or, with nothing selected, one
// character, or two when it is the CR of a CR LF pair. Empty at the end of
// the text.
struct TextSpan {
    int start = 0;
    int length = 0;
};
TextSpan DeleteSpan(const QString& text, int selStart, int selLength);

// Delete: removes DeleteSpan; at the end of the text nothing happens.
void DeleteCommand(EditTextBox& box);

// Select All: caret 0, the whole text selected.
void SelectAllCommand(EditTextBox& box);

// A to Z become a to z and a to z become A to Z; every other character stays.
QString InvertCase(const QString& text);

// Invert case: the selection is replaced by InvertCase of it.
void InvertCaseCommand(EditTextBox& box);

// Date and time: the selection is replaced by the stamp.
void DateAndTimeCommand(EditTextBox& box, const QString& dateTimeText);

}  // namespace kel
