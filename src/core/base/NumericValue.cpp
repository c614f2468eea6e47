/*
 * Reads the leading number of a settings text as a double or an int; exponents are not part of it,
 * so "1e5" gives 1.
 */
#include "core/base/Settings.h"

#include <cmath>

namespace kel {

double NumericValue(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    int start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    bool digits = false;
    while (i < n && text[i].isDigit()) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit()) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return 0.0;
    bool ok = false;
    double v = text.mid(start, i - start).toDouble(&ok);
    return ok ? v : 0.0;
}

int IntegerValue(const QString& text) {
    double v = NumericValue(text);
    // Clamped before the cast, since converting a double outside the int range is undefined;
    // inside it the fraction is dropped, so "-2.7" gives -2.
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(std::trunc(v));
}

}  // namespace kel
