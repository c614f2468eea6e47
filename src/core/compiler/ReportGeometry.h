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

}  // namespace kel
