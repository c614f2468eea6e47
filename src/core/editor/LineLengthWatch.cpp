/*
 * Keeps a running length of the caret's line, judging each change only by how far the caret has
 * moved since the previous call; any move other than none or one forward measures the line afresh.
 */
#include "core/editor/LineLengthWatch.h"

#include "core/editor/TextRules.h"

namespace kel {

bool LineLengthWatch::TextChanged(const QString& text, int caret) {
    return TextChanged(caret, [&] {
        LineSpan line{0, lineLength_};
        LocateLine(text, caret, line);
        return line.length;
    });
}

bool LineLengthWatch::TextChanged(int caret, const std::function<int()>& caretLineLength) {
    if (caret == lastCaret_ + 1) {
        ++lineLength_;  // one character typed
    } else if (caret == lastCaret_) {
        --lineLength_;  // one character deleted at the caret: no check
        return false;
    } else {
        // Backspace ends up here too, since it moves the caret back by one.
        lineLength_ = caretLineLength();
    }
    lastCaret_ = caret;
    return lineLength_ > kMaxLineLength;
}

void LineLengthWatch::Reset() {
    lastCaret_ = 0;
    lineLength_ = 0;
}

}  // namespace kel
