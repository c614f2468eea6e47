#pragma once

#include <QString>
#include <QStringList>

#include <deque>

namespace kel {

// The text without the spaces at its end: how the terminal's lines are kept
// and shown.
QString WithoutTrailingSpaces(const QString& text);

// The lines the terminal has finished, newest last, up to a limit: what the
// wheel and the scroll bar bring back into view. The screen ring holds only
// the lines of the window; this holds what scrolled out of it as well.
//
// Lines are numbered through the kept lines and then the line being
// written: 0 is the oldest kept line, Count() the current line.
class Scrollback {
public:
    static constexpr int kDefaultLimit = 10000;

    explicit Scrollback(int limit = kDefaultLimit) : limit_(limit) {}

    // A finished line, without trailing spaces.
    void Add(const QString& line);
    int Count() const { return static_cast<int>(lines_.size()); }
    int Limit() const { return limit_; }
    // Lines dropped at the front since the start: numbers taken before a
    // drop move down by as many.
    qint64 Dropped() const { return dropped_; }

    // Line n of the kept lines followed by the current line; blank beyond.
    QString Line(int n, const QString& currentLine) const;

    // How far the view can go up in a window of `rows` lines that shows the
    // current line at its bottom.
    int MostLinesBack(int rows) const;
    // The number of the line shown in the top row of such a window, moved
    // `linesBack` lines up from the newest.
    int TopLine(int rows, int linesBack) const;

    // The text from (fromLine, fromColumn) up to, not including, (toLine,
    // toColumn), its lines joined by line feeds, each without trailing
    // spaces. The two ends may come in either order.
    QString Text(const QString& currentLine, int fromLine, int fromColumn, int toLine,
                 int toColumn) const;

private:
    int limit_;
    std::deque<QString> lines_;
    qint64 dropped_ = 0;
};

}  // namespace kel
