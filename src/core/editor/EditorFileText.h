#pragma once

#include "core/base/TextLines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace kel {

// What a source file becomes in an editor window: its lines, each with its
// trailing blanks removed and followed by CR LF, and the lines (as read) that
// were longer than the board accepts.
struct LoadedSource {
    QString text;
    QStringList longLines;
    TextEncoding encoding = TextEncoding::Latin1;  // how the file was decoded
};

// Adds one line as read from a file to `loaded`. A lone CR inside it also ends
// a line. Long lines are collected only when `checkLineLength` is set (.KEL
// files); the check is made before the blanks are removed. Nothing is cut.
void AppendLoadedLine(LoadedSource& loaded, const QString& line, bool checkLineLength);

// The same for a whole file's bytes, split and decoded by the shared rules
// (lines ending at CR LF, a lone CR or LF; UTF-8 when valid, else Latin-1).
// `eachLine`, when given, runs after every line.
LoadedSource ReadSourceText(const QByteArray& bytes, bool checkLineLength,
                            const std::function<void()>& eachLine = {});

// The file bytes for a window text: CR LF added when the text does not end with
// one, every line written without its trailing blanks and ended by CR LF. A
// text read from a Latin-1 file (and a new one) is written in Latin-1 while
// it fits, so the file keeps its bytes; otherwise in UTF-8, which loses
// nothing.
QByteArray SourceFileBytes(const QString& crlfText, TextEncoding encoding = TextEncoding::Latin1);

// The text conversion used for every source file read or written.
QString FromSourceBytes(const QByteArray& bytes);
QByteArray ToSourceBytes(const QString& text, TextEncoding encoding = TextEncoding::Latin1);

// Whether the long-line warnings apply to a file name.
bool IsKelFileName(const QString& name);

QString LongLineWarningText(const QString& line);

}  // namespace kel
