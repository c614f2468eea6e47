#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kel {

// The text rules for reading the board's reply to a line: which received
// line is the echo of the line sent, where the board's own words start, and
// when a reply is over.

// One received line as it is judged: each byte masked to 7 bits, control
// characters (the line end among them) left out, trailing spaces removed.
QString ReceivedLineText(const QByteArray& raw);

// How many characters at the start of the received line are the echo of
// the line sent; nothing when the line does not start with that echo. Case and
// the sent line's trailing blanks do not count; a tab sent may come back as
// a space or not at all, and characters are compared as the board keeps
// them (7 bits, control characters dropped).
std::optional<int> EchoLength(const QString& received, const QString& sent);

// The board's words on a reply line end it: its prompt "ok" (any case) as
// the last word, or the error mark " ?  - ".
bool EndsReply(const QString& boardText);

// The HERE answer is four hexadecimal digits.
bool IsHereDigits(const QString& here);

}  // namespace kel
