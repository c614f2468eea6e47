/*
 * Builds fonts from the settings, either exactly as named or with a fixed-pitch substitute. The
 * substitute search starts from the named font and tries other families only when the host
 * resolves it to a proportional one.
 */
#include "gui/common/DisplayFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace kel::gui {

QFont DisplayFont(const Settings& settings) {
    QFont font(settings.FontName);
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(settings.FontBoldOn());
    // Rounds fractional sizes and keeps at least 1, since Qt rejects sizes of zero or less.
    font.setPointSize(qMax(1, qRound(NumericValue(settings.FontSize))));
    return font;
}

QFont FixedPitchFont(const Settings& settings) {
    QFont font = DisplayFont(settings);
    if (QFontInfo(font).fixedPitch()) return font;
    // Font configurations differ: the system's "fixed" font is not always
    // reported as fixed-pitch, so try the common monospaced families too.
    QStringList candidates{QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
                           QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"),
                           QStringLiteral("Courier New"), QStringLiteral("monospace")};
    for (const QString& family : candidates) {
        QFont candidate(family);
        candidate.setStyleHint(QFont::TypeWriter);
        candidate.setPointSize(font.pointSize());
        candidate.setBold(font.bold());
        // QFontInfo describes the font actually matched, so a missing family cannot pass by name
        // alone.
        if (QFontInfo(candidate).fixedPitch()) return candidate;
    }
    return font;
}

}  // namespace kel::gui
