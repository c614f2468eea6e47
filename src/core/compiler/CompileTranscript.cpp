/*
 * Collects one row per sent line in memory, then turns the rows into a single byte array that
 * SaveTranscript stores. Start must come before the first AddSent, since it sets the zero of the
 * clock and empties the rows. AddReply finds its row by the index AddSent returned, so a late
 * reply still reaches its own line.
 */
#include "core/compiler/CompileTranscript.h"

#include <QFileInfo>

namespace kel {

void CompileTranscript::Start(qint64 startTicks) {
    start_ = startTicks;
    entries_.clear();
}

int CompileTranscript::AddSent(qint64 ticks, const QString& file, int lineNumber,
                               const QString& sent) {
    Entry entry;
    entry.offsetMs = std::max<qint64>(0, ticks - start_);
    entry.file = file;
    entry.lineNumber = lineNumber;
    entry.sent = sent;
    entries_.append(entry);
    // Good until the next Start, which makes the indexes begin at 0 again.
    return static_cast<int>(entries_.size()) - 1;
}

void CompileTranscript::AddReply(int index, const QString& reply) {
    if (index < 0 || index >= entries_.size()) return;
    entries_[index].replies.append(reply);
}

QString CompileTranscript::Cell(const QString& text) {
    QString cell = text;
    for (QChar& c : cell) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return cell;
}

QString CompileTranscript::HeaderRow() {
    return QStringLiteral("Time (ms)\tFile\tLine\tSent\tReceived");
}

QByteArray CompileTranscript::Text() const {
    QString text = HeaderRow() + QStringLiteral("\r\n");
    for (const Entry& e : entries_) {
        // A line number of 0 leaves its cell empty but keeps the tab, so the later columns stay in
        // place.
        text += QString::number(e.offsetMs) + QLatin1Char('\t') + Cell(e.file) + QLatin1Char('\t') +
                (e.lineNumber > 0 ? QString::number(e.lineNumber) : QString()) + QLatin1Char('\t') +
                Cell(e.sent);
        for (const QString& reply : e.replies) text += QLatin1Char('\t') + Cell(reply);
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QString TranscriptPathFor(const QString& topLevelPath) {
    const QFileInfo info(topLevelPath);
    QString name = info.fileName();
    // "A.kel" becomes "A.TSV", while a name with another ending keeps it: "A.TXT" becomes
    // "A.TXT.TSV".
    if (name.endsWith(QLatin1String(".KEL"), Qt::CaseInsensitive)) name.chop(4);
    return info.path() + QLatin1Char('/') + name + QStringLiteral(".TSV");
}

SaveResult SaveTranscript(const QString& path, const CompileTranscript& transcript) {
    return SaveBytesAtomically(path, transcript.Text());
}

}  // namespace kel
