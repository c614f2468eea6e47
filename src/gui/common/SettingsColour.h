#pragma once

#include "core/editor/EditorOptions.h"

#include <QColor>

namespace kel::gui {

// The settings keep a colour as one number 0x00BBGGRR (red in the low byte),
// or as its three decimal components; these are the only conversions between
// them and QColor.

inline QColor ColourOfValue(quint32 value) {
    return QColor(int(value & 255), int((value >> 8) & 255), int((value >> 16) & 255));
}

inline quint32 ValueOfColour(const QColor& colour) {
    return quint32(colour.red()) + 256u * quint32(colour.green()) + 65536u * quint32(colour.blue());
}

// The colour a stored triple names, by the one colour rule of the settings.
inline QColor ColourOf(const ColourTriple& triple) {
    return ColourOfValue(ColourValue(triple));
}

inline ColourTriple TripleOf(const QColor& colour) {
    return ColourComponents(ValueOfColour(colour));
}

}  // namespace kel::gui
