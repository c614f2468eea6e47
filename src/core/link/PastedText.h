#pragma once

#include <QString>
#include <QStringList>

namespace kel {

// Text pasted into the terminal, cut where it has line ends: the lines that
// end in one (each sent with a carriage return and answered by the board on
// its own) and what follows the last line end (typed, without one).
struct PastedText {
    QStringList lines;
    QString rest;
};

// Cuts at CR LF, a lone LF and a lone CR, as the program reads every text.
// Characters beyond Latin-1 become "?", as the link sends them.
PastedText SplitPastedText(const QString& text);

}  // namespace kel
