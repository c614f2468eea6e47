#pragma once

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
};

// Adds one line as read from a file to `loaded`. A lone CR inside it also ends
// a line. Long lines are collected only when `checkLineLength` is set (.KEL
// files); the check is made before the blanks are removed. Nothing is cut.
void AppendLoadedLine(LoadedSource& loaded, const QString& line, bool checkLineLength);

// The same for a whole file's bytes (8-bit text, lines ending at CR LF, a lone
// CR or LF). `eachLine`, when given, runs after every line.
LoadedSource ReadSourceText(const QByteArray& bytes, bool checkLineLength,
                            const std::function<void()>& eachLine = {});

// The file bytes for a window text: CR LF added when the text does not end with
// one, every line written without its trailing blanks and ended by CR LF.
QByteArray SourceFileBytes(const QString& crlfText);

// 8-bit text conversion used for every source file read or written.
QString FromSourceBytes(const QByteArray& bytes);
QByteArray ToSourceBytes(const QString& text);

// Whether the long-line warnings apply to a file name.
bool IsKelFileName(const QString& name);

QString LongLineWarningText(const QString& line);

}  // namespace kel
