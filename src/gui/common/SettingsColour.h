#pragma once

#include "core/editor/EditorOptions.h"

#include <QColor>

namespace kel::gui {

// The colour a stored triple names, by the one colour rule of the settings.
inline QColor ColourOf(const ColourTriple& triple) {
    const quint32 v = ColourValue(triple);  // 0x00BBGGRR
    return QColor(int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255));
}

}  // namespace kel::gui
