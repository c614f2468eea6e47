#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kel {

// The one line splitter and the one text decoder of every file the program
// reads as text: sources (compile, unravel, editor, words build), the
// settings file, the earlier program's configuration. A rule changed here
// changes for all of them.

// One line of a file: where its text starts, how long it is, and how many
// bytes of line end follow it (2 for CR LF, 1 for a lone LF or a lone CR, 0
// for text after the last line end).
struct FileLineSpan {
    qsizetype begin = 0;
    qsizetype length = 0;
    qsizetype endLength = 0;
};

// Splits at CR LF, a lone LF and a lone CR. A file ending in a line end has
// no empty line after it; an empty file has no lines. The spans cover every
// byte exactly once, so joining them gives the bytes back.
QList<FileLineSpan> SplitLineSpans(const QByteArray& bytes);
// The lines alone, without their line ends.
QList<QByteArray> SplitLines(const QByteArray& bytes);

// The line ends a file uses: all alike, none at all (one line, or empty),
// or more than one kind.
enum class LineEndKind { None, CrLf, Lf, Cr, Mixed };
LineEndKind DetectLineEnds(const QByteArray& bytes);

enum class TextEncoding { Utf8, Latin1 };

// UTF-8 when the bytes are valid UTF-8 (plain ASCII is), else Latin-1: the
// encoding of files written on this host, or of those written on Windows.
TextEncoding DetectEncoding(const QByteArray& bytes);
QString DecodeText(const QByteArray& bytes, TextEncoding encoding);
QString DecodeText(const QByteArray& bytes);

// Text back to bytes: Latin-1 when asked for and every character fits (a
// file read as Latin-1 stays Latin-1), else UTF-8, which loses nothing.
QByteArray EncodeText(const QString& text, TextEncoding preferred);

}  // namespace kel
