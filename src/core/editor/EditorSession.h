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

// Whether the outline dock was shown, the main window's dock area it stood
// in (a Qt::DockWidgetArea value, 0 when floating) and its width.
struct SessionOutline {
    bool shown = false;
    int area = 0;
    int width = 0;
    bool operator==(const SessionOutline& o) const {
        return shown == o.shown && area == o.area && width == o.width;
    }
};

// What a session file holds.
struct StoredSession {
    QList<SessionWindow> windows;
    SessionOutline outline;
};

// The session file, KEL-PC.SES beside the settings file: a title line, then
// one line per window, back to front, of tab-separated fields: caret line,
// x, y, width, height, shape and the real path (last, so any character but
// a line end may stand in it). One more line, "Outline" and the outline's
// three numbers, keeps the dock; its first field is no number, so a reader
// that knows only windows passes it over, and a file without it leaves the
// outline hidden.
QString SessionFilePath(const Program& program);
QByteArray SessionText(const QList<SessionWindow>& windows, const SessionOutline& outline = {});
// Lines that do not read as a window are passed over.
QList<SessionWindow> ParseSession(const QByteArray& bytes);
// The outline line's values; hidden when there is none or it does not read.
SessionOutline ParseSessionOutline(const QByteArray& bytes);

// Writes the session file (atomically); an empty session is written too, so
// that a start after closing every window opens none of an older session.
SaveResult SaveSession(const Program& program, const QList<SessionWindow>& windows,
                       const SessionOutline& outline);
// The session file's windows and outline; none, hidden, when there is no file.
StoredSession ReadSession(const Program& program);

}  // namespace kel
