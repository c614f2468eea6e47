/*
 * Sets both background roles and both text roles on a copy of the widget's palette, so its other
 * roles stay as they were.
 */
#include "gui/common/WidgetColours.h"

#include <QPalette>
#include <QWidget>

namespace kel::gui {

void PaintInColours(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace kel::gui
