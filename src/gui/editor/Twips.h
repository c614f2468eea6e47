#pragma once

#include <QWidget>

namespace kel::gui {

// Window geometry of the program is written in twips (1/1440 inch); the
// screen's logical DPI turns it into pixels, so the proportions hold on any
// screen.
inline int TwipsToPixelsX(const QWidget* reference, double twips) {
    return qRound(twips * reference->logicalDpiX() / 1440.0);
}
inline int TwipsToPixelsY(const QWidget* reference, double twips) {
    return qRound(twips * reference->logicalDpiY() / 1440.0);
}
inline double PixelsToTwipsX(const QWidget* reference, double pixels) {
    return pixels * 1440.0 / reference->logicalDpiX();
}

}  // namespace kel::gui
