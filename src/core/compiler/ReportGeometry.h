#pragma once

namespace kel {

// Placement of the compilation report window, in twips (1/1440 inch) of the
// main window's client area. The window grows one line per report line
// until it reaches nine tenths of the client height, then keeps a scroll-bar
// allowance of 300 twips in its width; it widens to fit the longest line and
// stays against the right edge.
struct ReportRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Where the report window starts a compilation.
ReportRect ResetReportRect(double clientWidth);

// Where the window goes for a new line whose text is textWidth twips wide.
// scrollbarAllowance (0 or 300) is kept from line to line.
ReportRect AddReportLineRect(const ReportRect& current, double clientWidth, double clientHeight,
                             double textWidth, double& scrollbarAllowance);

// The twips above stand for the window's client area on the system they
// were measured on; a window here also has a frame, a title bar and its own
// menu bar of sizes only the running style knows. The height in pixels that
// shows `lines` report rows of `rowHeight` pixels below `chrome` pixels of
// frame and menu: one row at least (an empty report still shows where its
// first line goes), and never more than nine tenths of the client height,
// where the list scrolls instead. The cap is rounded up so that a window at
// it counts as full height in AddReportLineRect.
int ReportHeightPixels(int lines, int rowHeight, int chrome, int clientHeight);

}  // namespace kel
