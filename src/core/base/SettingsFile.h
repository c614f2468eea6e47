#pragma once

#include "core/base/Settings.h"

#include <QList>

namespace kel {

inline const QString kParametersSection = QStringLiteral("Parameters");
inline const QString kColorsSection = QStringLiteral("Colors");

// One key of the "Parameters" section: its name, the member it fills and the
// longest value kept when reading.
struct ParameterKey {
    const char* key;
    QString Settings::*member;
    int maxLength;
};

// One component key of the "Colors" section.
struct ColourKey {
    const char* key;
    ColourTriple Settings::*colour;
    QString ColourTriple::*component;
};

const QList<ParameterKey>& ParameterKeys();  // 24 known keys, then "Echo check" and
                                             // "Compile transcript", in file order
const QList<ColourKey>& ColourKeys();        // 18 keys in file order

// Settings with every default, ExternalEditor included.
Settings DefaultSettings(const QString& defaultExternalEditor);

// Fills every value from the file; a missing file or key gives the value
// already in `settings` (pass DefaultSettings() for the defaults).
void ReadSettings(Settings& settings, const QString& path);

// Writes every value, "Parameters" first in table order, then "Colors",
// keeping every other section and key of the file byte for byte. The result
// says whether the file was written; on failure the old file is as it was and
// `reason` holds the system's reason.
bool WriteSettings(const Settings& settings, const QString& path, QString* reason = nullptr);

}  // namespace kel
