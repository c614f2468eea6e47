#pragma once

#include <QString>

namespace kel {

// Where the terminal screen model draws: the terminal window paints these
// calls onto its surface; tests record them. Coordinates are the top-left of
// the text in pixels.
class ScreenSurface {
public:
    virtual ~ScreenSurface() = default;
    // Clears the whole surface to the background colour.
    virtual void ClearSurface() = 0;
    // Draws text in the text colour over a background-coloured cell.
    virtual void DrawText(double x, double y, const QString& text) = 0;
    // Draws the underscore cursor at (x, y): in the text colour when shown,
    // in the background colour (erasing it) otherwise.
    virtual void DrawCursor(double x, double y, bool shown) = 0;
};

}  // namespace kel
