/*
 * Computes the pixel widths and control rectangles of the words window's two views from plain
 * numbers. Edges stay fractional until Span rounds them.
 */
#include "core/words/WordsWindowLayout.h"

#include <algorithm>
#include <cmath>

namespace kel {

namespace {

int Whole(double pixels) {
    return static_cast<int>(std::lround(pixels));
}

// A box from its left edge to its right edge, both as fractions, so that
// neighbouring boxes meet without gaps from rounding.
QRect Span(double left, double top, double right, double bottom) {
    // A QRect made from two points includes its lower right corner, hence the - 1: an edge at
    // 200.4 ends one box at pixel 199 and starts the next at 200.
    return QRect(QPoint(Whole(left), Whole(top)), QPoint(Whole(right) - 1, Whole(bottom) - 1));
}

}  // namespace

int WordsListWidth(double meanChar, double cell) {
    return Whole(12 * meanChar + 4 * cell);
}

int WordsWindowWidth(double meanChar, double cell, int clientWidth) {
    return std::min(Whole(92 * meanChar + 7 * cell), Whole(0.94 * clientWidth));
}

WordsViewerLayout ViewerLayout(int width, int height, int listWidth) {
    const double w = width;
    const double h = height;
    // In a window narrower than the list, rest becomes 0 instead of negative.
    const double l = std::min(listWidth, width);
    const double rest = w - l;
    const double top = 0.9 * h;
    WordsViewerLayout layout;
    layout.list = Span(0, 0, l, h);
    layout.definition = Span(l, 0, w, top);
    // With width 1000 and a list of 200, rest is 800: file runs from 200 to 640, references to
    // 784, and the three buttons take 72 each.
    layout.file = Span(l, top, l + 0.55 * rest, h);
    layout.references = Span(l + 0.55 * rest, top, l + 0.73 * rest, h);
    layout.fileIt = Span(l + 0.73 * rest, top, l + 0.82 * rest, h);
    layout.print = Span(l + 0.82 * rest, top, l + 0.91 * rest, h);
    layout.suggest = Span(l + 0.91 * rest, top, w, h);
    return layout;
}

SuggestionsViewLayout SuggestionsLayout(int width, int height, double cell) {
    const double w = width;
    const double h = height;
    SuggestionsViewLayout layout;
    layout.report = Span(0, 0, w, 0.9 * h);
    // Both buttons are 9% of the width and sit 2 cells in from the right edge.
    layout.print = Span(0.82 * w - 2 * cell, 0.9 * h, 0.91 * w - 2 * cell, h);
    layout.ok = Span(0.91 * w - 2 * cell, 0.9 * h, w - 2 * cell, h);
    return layout;
}

}  // namespace kel
