#pragma once

#include "core/editor/ForthSyntax.h"

namespace kel {

// An on-screen colour, each component 0..255.
struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// The contrast of two colours as legibility rules measure it: 1 (the same
// luminance) to 21 (black on white).
double ContrastRatio(const Rgb& a, const Rgb& b);

// The least contrast a syntax colour keeps against the background.
inline constexpr double kSyntaxMinimumContrast = 4.5;

// The colour of one kind of text, derived from the editor's own foreground
// and background: a hue of its own for each kind, moved towards the
// foreground (or, when that does not stand out either, towards black or
// white) until it keeps kSyntaxMinimumContrast against the background. A
// user's colour scheme, light or dark, so stays legible.
Rgb SyntaxColour(SyntaxKind kind, const Rgb& foreground, const Rgb& background);

}  // namespace kel
