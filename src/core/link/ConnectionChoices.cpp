/*
 * Supplies the board and connection dialogs with their lists, texts and input checks, and stores
 * the chosen delay. The functions keep no state between calls apart from the fixed list of board
 * codes; what they need comes from their arguments, the settings file or the disk.
 * StoreDelayChoice is the one that changes settings, and it writes them out before it returns.
 */
#include "core/link/ConnectionChoices.h"

#include "core/base/FileResolver.h"
#include "core/base/IniFile.h"
#include "core/link/Link.h"

#include <cmath>

namespace kel {

const QStringList& BoardCodes() {
    // Built once, at the first call. A code's position is its button number in BoardOptionIndex,
    // so the order of kBoardTypes has to match the buttons, with the terminal last.
    static const QStringList codes = [] {
        QStringList list;
        for (BoardType type : kBoardTypes) list << BoardTypeCode(type);
        return list << kTerminalCode;
    }();
    return codes;
}

int BoardOptionIndex(const QString& computerType) {
    // indexOf gives -1 for an unknown code, which the next line turns into button 0.
    const int i = static_cast<int>(BoardCodes().indexOf(computerType));
    return i > 0 ? i : 0;
}

QString DemonstrationBoardAddress(const QString& settingsFilePath) {
    IniFile ini;
    ini.Load(settingsFilePath);
    const QString address = ini.Value(kDemonstrationSection, kDemonstrationAddressKey).trimmed();
    return address.isEmpty() ? kDefaultDemonstrationAddress : address;
}

QString ConnectionListTooltip(const Settings& settings) {
    return settings.RemoteMode()
               ? QStringLiteral("Click here to change IP address and/or port number")
               : QStringLiteral(
                     "Scroll to change connection, click to set IP address and/or port "
                     "number");
}

QString ConnectionDescription(const Settings& settings, const QString& demonstrationAddress) {
    if (!settings.RemoteMode()) return {};
    if (settings.RemoteAddress == demonstrationAddress && settings.RemotePort == kDemonstrationPort)
        return kDemonstrationSentence;
    return QStringLiteral("Using IP address ") + settings.RemoteAddress + QStringLiteral(" port ") +
           settings.RemotePort;
}

namespace {
std::optional<QString> FormatInRange(const QString& text, double limit) {
    // Rounded as the field value has always been: halves to the even number.
    const double v = std::nearbyint(NumericValue(text));
    // The range is tested after rounding, so 255.5 becomes 256 and is refused as an address part.
    // -0.5 rounds to a negative zero, which passes, and the integer cast drops its sign.
    if (v < 0 || v >= limit) return std::nullopt;
    return QString::number(static_cast<qint64>(v));
}
}  // namespace

std::optional<QString> FormatAddressPart(const QString& text) {
    return FormatInRange(text, 256);
}

std::optional<QString> FormatPortNumber(const QString& text) {
    return FormatInRange(text, 65536);
}

QStringList AddressParts(const QString& address) {
    // The result has exactly four entries: "10.0" gives "10", "0" and two empty ones, while
    // "1.2.3.4.5" loses its fifth part.
    QStringList parts = address.split(QLatin1Char('.'));
    while (parts.size() < 4) parts << QString();
    return parts.mid(0, 4);
}

QStringList DelayChoices() {
    QStringList choices{QStringLiteral("default"), QStringLiteral("0")};
    // x takes the six powers of ten from 1 to 100000 and adds three entries for each, so the list
    // ends at 500000 and holds 20 choices with the two above.
    for (qint64 x = 1; x < 1000000; x *= 10)
        choices << QString::number(x) << QString::number(2 * x) << QString::number(5 * x);
    return choices;
}

DelayDisplay DelayDisplayFor(const Settings& settings) {
    return {settings.BoardDelay(), IsKel7731(settings.ComputerType) ? QStringLiteral("KEL7731")
                                                                    : QStringLiteral("KEL4810")};
}

void StoreDelayChoice(Program& program, Link& link, const QString& text) {
    const QString t = text.trimmed();
    if (t == QLatin1String("default"))
        link.CalibrateDelays();
    else
        program.settings.BoardDelay() = t;
    program.WriteSettings();
}

bool ShouldAskWizardQuestion(const Program& program) {
    const QString& path = program.derived.HarvestWizardPath;
    if (path.isEmpty() || !FileExists(path)) return false;
    return program.settings.WizardQuestionOn() && IsKel4810Ans(program.settings.ComputerType);
}

}  // namespace kel
