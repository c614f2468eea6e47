#include "core/editor/SyntaxPalette.h"

#include <cmath>

namespace kel {

namespace {

double Linear(int component) {
    const double c = component / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const Rgb& c) {
    return 0.2126 * Linear(c.red) + 0.7152 * Linear(c.green) + 0.0722 * Linear(c.blue);
}

Rgb Mix(const Rgb& from, const Rgb& to, double t) {
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

// The hue each kind starts from: distinct from one another on light and
// dark backgrounds alike.
Rgb KindHue(SyntaxKind kind) {
    switch (kind) {
        case SyntaxKind::Comment:
            return {0, 140, 0};
        case SyntaxKind::Conditional:
            return {0, 130, 160};
        case SyntaxKind::String:
            return {190, 0, 190};
        case SyntaxKind::Number:
            return {0, 60, 230};
        case SyntaxKind::DefinedName:
            return {200, 40, 0};
        case SyntaxKind::IncludeName:
            return {30, 30, 255};
        case SyntaxKind::Word:
            break;  // plain words are never coloured, so they have no hue
    }
    return {128, 128, 128};
}

}  // namespace

double ContrastRatio(const Rgb& a, const Rgb& b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    // The 0.05 keeps the divisor above zero for black; black on white gives 1.05 / 0.05 = 21.
    return (la + 0.05) / (lb + 0.05);
}

Rgb SyntaxColour(SyntaxKind kind, const Rgb& foreground, const Rgb& background) {
    const Rgb hue = KindHue(kind);
    if (ContrastRatio(hue, background) >= kSyntaxMinimumContrast) return hue;
    // Towards the foreground when it stands out from the background, else
    // towards whichever of black and white does.
    Rgb target = foreground;
    if (ContrastRatio(foreground, background) < kSyntaxMinimumContrast) {
        const Rgb black{0, 0, 0}, white{255, 255, 255};
        // The ratios against black and white multiply to 21, so the larger is at least about 4.58
        // and clears the minimum of 4.5.
        target =
            ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
    }
    // Steps of 5% from the hue, stopping at the first that passes, keep as much of the hue as
    // possible; step 20 is the target itself.
    for (int step = 1; step <= 20; ++step) {
        const Rgb c = Mix(hue, target, step / 20.0);
        if (ContrastRatio(c, background) >= kSyntaxMinimumContrast) return c;
    }
    return target;
}

}  // namespace kel
