#pragma once

#include "core/link/TerminalScreen.h"

namespace kel::test {

// Screen measures of a window `columns` x `rows` characters of 8 x 16
// pixels, fixed pitch: round numbers for the screen model's arithmetic.
inline ScreenMetrics CharacterWindow(int columns, int rows) {
    ScreenMetrics m;
    m.charWidth = 8;
    m.meanCharWidth = 8;
    m.charHeight = 16;
    m.areaWidth = columns * 8;
    m.areaHeight = rows * 16;
    return m;
}

}  // namespace kel::test
