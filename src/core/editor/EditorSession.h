#pragma once

#include "core/base/AtomicSave.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

namespace kel {

class Program;

// One editor window of a session: its file, its caret line and where it
// stood in the main window.
struct SessionWindow {
    enum class Shape { Normal = 0, Maximised = 1, Minimised = 2 };
    QString diskPath;   // the real file
    int caretLine = 0;  // 0-based
    QRect geometry;     // normal placement inside the main window's area
    Shape shape = Shape::Normal;
    bool operator==(const SessionWindow& o) const {
        return diskPath == o.diskPath && caretLine == o.caretLine && geometry == o.geometry &&
               shape == o.shape;
    }
};

// The session file, KEL-PC.SES beside the settings file: a title line, then
// one line per window, back to front, of tab-separated fields: caret line,
// x, y, width, height, shape and the real path (last, so any character but
// a line end may stand in it).
QString SessionFilePath(const Program& program);
QByteArray SessionText(const QList<SessionWindow>& windows);
// Lines that do not read as a window are passed over.
QList<SessionWindow> ParseSession(const QByteArray& bytes);

// Writes the session file (atomically); an empty session is written too, so
// that a start after closing every window opens none of an older session.
SaveResult SaveSession(const Program& program, const QList<SessionWindow>& windows);
// The session file's windows; none when there is no file.
QList<SessionWindow> ReadSession(const Program& program);

}  // namespace kel
