#pragma once

#include "core/base/Program.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kel {

class Link;

// The rules behind the board and connection dialogs, apart from the widgets.

// Board type codes in the order of the board option buttons.
const QStringList& BoardCodes();
// The option button of a board type: "4810Fig" 1, "7731Fig" 2, "Terminal" 3,
// any other code 0.
int BoardOptionIndex(const QString& computerType);

// The settings file section and key of the demonstration board's address,
// and the address used when the file names none: the simulated board on
// this computer (kelsim), so the button reaches a board out of the box.
inline const QString kDemonstrationSection = QStringLiteral("Demonstration board");
inline const QString kDemonstrationAddressKey = QStringLiteral("Address");
inline const QString kDefaultDemonstrationAddress = QStringLiteral("127.0.0.1");
inline const QString kDemonstrationPort = QStringLiteral("4000");
QString DemonstrationBoardAddress(const QString& settingsFilePath);

// The connection list's tooltip and the description under it (empty for a
// serial port).
QString ConnectionListTooltip(const Settings& settings);
QString ConnectionDescription(const Settings& settings, const QString& demonstrationAddress);
inline const QString kDemonstrationSentence =
    QStringLiteral("Using the demonstration board: the simulated KEL4810F (kelsim)");

// An address part (0..255, "##0") or a port number (0..65535, "####0") as
// typed: the value rounded to an integer and written without leading
// zeros, or nothing when out of range (the field keeps the focus). An empty
// field reads as 0.
std::optional<QString> FormatAddressPart(const QString& text);
std::optional<QString> FormatPortNumber(const QString& text);
// The four address parts of a dotted address (missing parts empty).
QStringList AddressParts(const QString& address);

// The delay choices: "default", 0, then 1 2 5 10 20 50 ... 500000.
QStringList DelayChoices();
// The delay shown for the board family and the family's label.
struct DelayDisplay {
    QString delay;
    QString family;  // "KEL4810" or "KEL7731"
};
DelayDisplay DelayDisplayFor(const Settings& settings);
// Stores the delay chosen: "default" recalibrates both delays; any other
// text becomes the family's delay as typed.
void StoreDelayChoice(Program& program, Link& link, const QString& text);

// Whether the follow-up of a connection choice asks the wizard question:
// the wizard program exists, WizardQuestion is on and the board is
// "4810ANS". Otherwise the terminal gets the focus.
bool ShouldAskWizardQuestion(const Program& program);

}  // namespace kel
