#pragma once

#include <QString>

#include <functional>

namespace kel {

// The long-line warning of the editor: after every text change it tracks the
// length of the caret's line cheaply (one character typed or deleted at the
// caret) and re-measures it otherwise. A line over 80 characters is reported,
// never shortened.
class LineLengthWatch {
public:
    // Call after each text change with the whole CR LF text and the caret.
    // True when the caret's line is now longer than kMaxLineLength.
    bool TextChanged(const QString& text, int caret);
    // The same for an editor that knows its lines: caretLineLength gives the
    // length of the caret's line and is called only when it must be measured.
    bool TextChanged(int caret, const std::function<int()>& caretLineLength);
    // Call when the text was replaced as a whole (a file loaded).
    void Reset();

    int LastCaret() const { return lastCaret_; }
    int LineLength() const { return lineLength_; }

private:
    int lastCaret_ = 0;
    int lineLength_ = 0;
};

inline const QString kLineTooLongText =
    QStringLiteral("Line too long. Shorten to 80 characters maximum.");

}  // namespace kel
