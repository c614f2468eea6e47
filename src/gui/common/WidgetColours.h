#pragma once

#include <QColor>

class QWidget;

namespace kel::gui {

// Gives a widget a background (its window and its text area) and a text
// colour, filled in even where the style would leave the parent showing.
void PaintInColours(QWidget* widget, const QColor& background, const QColor& text);

}  // namespace kel::gui
