/*
 * Keeps finished lines in a deque that drops its oldest once over the limit, and works out which
 * of them a window shows. The current line is never stored: callers pass it in, and it takes
 * number Count(). Line accepts out-of-range numbers, so the view and the copied text need no
 * bounds checks.
 */
#include "core/link/Scrollback.h"

#include <algorithm>
#include <utility>

namespace kel {

QString WithoutTrailingSpaces(const QString& text) {
    int end = static_cast<int>(text.size());
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    return text.left(end);
}

void Scrollback::Add(const QString& line) {
    lines_.push_back(WithoutTrailingSpaces(line));
    while (Count() > limit_) {
        lines_.pop_front();
        ++dropped_;
    }
}

QString Scrollback::Line(int n, const QString& currentLine) const {
    if (n >= 0 && n < Count()) return lines_[static_cast<size_t>(n)];
    if (n == Count()) return currentLine;
    return {};
}

int Scrollback::MostLinesBack(int rows) const {
    return std::max(0, Count() + 1 - std::max(rows, 1));
}

int Scrollback::TopLine(int rows, int linesBack) const {
    // With 100 kept lines and 25 rows the newest view starts at 76 and ends at 100, the current
    // line. With 10 kept lines it starts at -14, and Line gives blanks for the negative rows.
    return Count() - std::max(rows, 1) + 1 - std::clamp(linesBack, 0, MostLinesBack(rows));
}

QString Scrollback::Text(const QString& currentLine, int fromLine, int fromColumn, int toLine,
                         int toColumn) const {
    // Pairs compare by line first, then column, so a selection dragged upwards or leftwards is put
    // in order.
    if (std::make_pair(toLine, toColumn) < std::make_pair(fromLine, fromColumn)) {
        std::swap(fromLine, toLine);
        std::swap(fromColumn, toColumn);
    }
    QStringList parts;
    for (int n = fromLine; n <= toLine; ++n) {
        const QString line = Line(n, currentLine);
        const int start = n == fromLine ? std::max(fromColumn, 0) : 0;
        const int end = n == toLine ? std::max(toColumn, 0) : static_cast<int>(line.size());
        parts << WithoutTrailingSpaces(line.mid(start, std::max(0, end - start)));
    }
    return parts.join(QLatin1Char('\n'));
}

}  // namespace kel
