#pragma once

#include "core/base/AtomicSave.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kel {

// The transcript of one compilation: every line sent to the board with the
// time it went (milliseconds from the start of the compilation), the file and
// line it came from, and the reply lines the board sent for it. Written as
// plain tab-separated text (a header row, then one row a line sent, reply
// lines in the columns after the text sent), so a spreadsheet opens it.
class CompileTranscript {
public:
    struct Entry {
        qint64 offsetMs = 0;
        QString file;
        int lineNumber = 0;  // 0 for a line of the engine's own (the HERE query)
        QString sent;
        QStringList replies;
    };

    // A new compilation starts at startTicks (the engine's clock).
    void Start(qint64 startTicks);
    // A line went to the board; returns its index for the replies.
    int AddSent(qint64 ticks, const QString& file, int lineNumber, const QString& sent);
    // A reply line of the line at index (ignored for an index not given out).
    void AddReply(int index, const QString& reply);

    const QList<Entry>& Entries() const { return entries_; }
    bool IsEmpty() const { return entries_.isEmpty(); }

    // The whole transcript: UTF-8, rows ended by CR LF.
    QByteArray Text() const;
    // One cell: tabs and line ends inside a text would split its row, so
    // they become spaces.
    static QString Cell(const QString& text);
    static QString HeaderRow();

private:
    qint64 start_ = 0;
    QList<Entry> entries_;
};

// "Show &transcript" after a compilation that wrote none.
inline const QString kNoTranscriptMessage = QStringLiteral(
    "The last compilation wrote no transcript. Set \"Compile transcript, ON or OFF\" "
    "to ON in the settings file to have one written beside the compiled file.");

// Where the windows keep the transcript of a compilation: beside the
// top-level file, its name with ".TSV" for ".KEL".
QString TranscriptPathFor(const QString& topLevelPath);

// Writes the transcript through the one atomic save.
SaveResult SaveTranscript(const QString& path, const CompileTranscript& transcript);

}  // namespace kel
