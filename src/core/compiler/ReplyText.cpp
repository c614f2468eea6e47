/*
 * Compares and classifies text received from the board. Received bytes and the sent line go
 * through the same reduction to printable 7-bit characters, so that EchoLength can match them as
 * prefixes; the other tests look for the end of a reply and for a HERE value.
 */
#include "core/compiler/ReplyText.h"

#include "core/compiler/SourceText.h"

namespace kel {

namespace {

const QLatin1String kErrorMark(" ?  - ");

// The sent line as the board echoes it, tabs given as `tab` (empty: dropped).
QString EchoForm(const QString& sent, const QString& tab) {
    QString form;
    for (const char byte : sent.toLatin1()) {
        const char c = static_cast<char>(byte & 0x7f);
        // Tested before the control characters, since a tab is below 32 and would be dropped with
        // them.
        if (c == '\t')
            form += tab;
        else if (static_cast<unsigned char>(c) >= 32)
            form += QLatin1Char(c);
    }
    return TrimTrailingSpaces(form);
}

}  // namespace

QString ReceivedLineText(const QByteArray& raw) {
    QString text;
    text.reserve(raw.size());
    for (const char byte : raw) {
        const char c = static_cast<char>(byte & 0x7f);
        if (static_cast<unsigned char>(c) >= 32) text += QLatin1Char(c);
    }
    return TrimTrailingSpaces(text);
}

// Sending A, tab, B accepts "A B" (length 3) or "AB" (length 2). A result of 0 is a match with an
// empty echo, while nullopt is no match.
std::optional<int> EchoLength(const QString& received, const QString& sent) {
    const QString spaced = EchoForm(sent, QStringLiteral(" "));
    if (received.startsWith(spaced, Qt::CaseInsensitive)) return static_cast<int>(spaced.size());
    // Without a tab both forms are equal, so a second comparison could not succeed.
    if (!sent.contains(QLatin1Char('\t'))) return std::nullopt;
    const QString dropped = EchoForm(sent, QString());
    if (received.startsWith(dropped, Qt::CaseInsensitive)) return static_cast<int>(dropped.size());
    return std::nullopt;
}

// The space before "ok" matters: "1 2 ok" ends a reply, "book" does not.
bool EndsReply(const QString& boardText) {
    if (boardText.contains(kErrorMark)) return true;
    const QString words = TrimSpaces(boardText);
    return words.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0 ||
           words.endsWith(QLatin1String(" ok"), Qt::CaseInsensitive);
}

bool IsHereDigits(const QString& here) {
    if (here.size() != 4) return false;
    for (const QChar c : here) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
                         (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
        if (!hex) return false;
    }
    return true;
}

}  // namespace kel
