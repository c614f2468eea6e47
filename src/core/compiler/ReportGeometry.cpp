/*
 * Computes the report window's size and place: the twips functions carry the rectangle and
 * scroll-bar allowance from line to line, and the pixel function derives a height directly from
 * the row count.
 */
#include "core/compiler/ReportGeometry.h"

#include <algorithm>
#include <cmath>

namespace kel {

ReportRect ResetReportRect(double clientWidth) {
    return {0.55 * clientWidth, 0, 0.45 * clientWidth, 430};
}

ReportRect AddReportLineRect(const ReportRect& current, double clientWidth, double clientHeight,
                             double textWidth, double& scrollbarAllowance) {
    double width = current.width;
    double height = current.height;
    const bool fullHeight = height >= 0.9 * clientHeight;
    if (fullHeight) {
        // A zero allowance means full height was just reached, so the width grows by 300 once
        // only.
        if (scrollbarAllowance == 0) width += 300;
        scrollbarAllowance = 300;
    } else {
        scrollbarAllowance = 0;
    }
    const double needed = textWidth + scrollbarAllowance + 1250;
    if (current.width < needed) width = needed;
    if (!fullHeight) height += 240;
    return {clientWidth - width - 20, 0, width, height};
}

int ReportHeightPixels(int lines, int rowHeight, int chrome, int clientHeight) {
    const int wanted = chrome + std::max(lines, 1) * std::max(rowHeight, 1);
    const int cap = static_cast<int>(std::ceil(0.9 * clientHeight));
    // The cap applies only if it leaves room below the chrome.
    return cap > chrome ? std::min(wanted, cap) : wanted;
}

}  // namespace kel
