#pragma once

#include <QRect>

namespace kel {

// Where the words window's controls go, in pixels of its client area. The
// window measures in character cells of 120 twips; meanChar is the mean of
// the widths of "i" and "M" in the terminal's font and cell the width of a
// cell, both in pixels.

// Width of the word list: 12 mean characters and 4 cells.
int WordsListWidth(double meanChar, double cell);

// Width of a new words window: 92 mean characters and 7 cells, but at most
// 94% of the main window's client width.
int WordsWindowWidth(double meanChar, double cell, int clientWidth);

// The viewer: the list down the left, the definition beside it over nine
// tenths of the height, and below the definition the file, the references
// and the three report buttons.
struct WordsViewerLayout {
    QRect list, definition, file, references, fileIt, print, suggest;
};
WordsViewerLayout ViewerLayout(int width, int height, int listWidth);

// The suggestions view: the report over the full width and nine tenths of
// the height, Print and OK below it at the right.
struct SuggestionsViewLayout {
    QRect report, print, ok;
};
SuggestionsViewLayout SuggestionsLayout(int width, int height, double cell);

}  // namespace kel
