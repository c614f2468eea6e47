/*
 * Converts editor options between the texts kept in the settings and the numbers used elsewhere,
 * and stores new choices. ToggleQuiet and SetTabSpaces save the settings at once, while
 * StoreDisplayFont only fills in the Settings object and leaves saving to its caller.
 */
#include "core/editor/EditorOptions.h"

#include "core/base/Program.h"

#include <algorithm>

namespace kel {

QString ROMUpdatesFile(const QString& computerType) {
    QString prefix = QStringLiteral("$");
    if (IsKel7731(computerType))
        prefix = QStringLiteral("_");
    else if (IsKel4810Ans(computerType))
        prefix = QStringLiteral("#");
    return prefix + QStringLiteral("UPDATES.KEL");
}

ColourTriple ColourComponents(quint32 colourValue) {
    // 0x00204080 gives red 128, green 64 and blue 32.
    return {QString::number(colourValue % 256), QString::number((colourValue / 256) % 256),
            QString::number((colourValue / 65536) % 256)};
}

quint32 ColourValue(const ColourTriple& colour) {
    auto component = [](const QString& text) {
        // Without the clamp a red of 300 would carry into the green byte; it counts as 255.
        return static_cast<quint32>(std::clamp(IntegerValue(text), 0, 255));
    };
    return component(colour.red) + 256 * component(colour.green) + 65536 * component(colour.blue);
}

void ToggleQuiet(Program& program, bool itemChecked) {
    // itemChecked must be the mark as it stood before the choice, or the old value is stored
    // again.
    program.settings.SetQuiet(!itemChecked);
    program.WriteSettings();
}

int EffectiveTabSpaces(const QString& tabSpaces) {
    const int n = IntegerValue(tabSpaces);
    return (n == 2 || n == 3 || n == 4) ? n : 0;
}

void SetTabSpaces(Program& program, int spaces) {
    // An unsupported width such as 5 becomes 0 here, so the saved setting and TabWidth agree.
    const int n = EffectiveTabSpaces(QString::number(spaces));
    program.settings.TabSpaces = QString::number(n);
    program.run.TabWidth = n;
    program.WriteSettings();
}

void StoreDisplayFont(Settings& settings, const QString& name, bool bold, int pointSize) {
    settings.FontName = name;
    settings.SetFontBold(bold);
    settings.FontSize = QString::number(std::clamp(pointSize, kSmallestFontSize, kLargestFontSize));
}

QString ProportionalFontMessage(const QString& fontName) {
    return QStringLiteral("The font '") + fontName +
           QStringLiteral(
               "' is proportional so maximum line lengths will be different "
               "depending on content. Monospaced fonts are usually preferable for "
               "source code.");
}

}  // namespace kel
