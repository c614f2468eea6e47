/*
 * Turns the open editor windows and the outline dock into a small tab-separated text and back.
 * SaveSession builds the bytes with SessionText and passes them to an atomic write; ReadSession
 * loads the file once and runs two independent parsers over the same bytes. Both parsers give an
 * empty result unless the first line equals the title exactly. The writer and the parsers share
 * the title, the outline key and the order of the fields, so a change of format has to be made on
 * both sides.
 */
#include "core/editor/EditorSession.h"

#include "core/base/FileResolver.h"
#include "core/base/Program.h"
#include "core/base/TextLines.h"

#include <QFile>

namespace kel {

namespace {

const QByteArray kSessionTitle = QByteArrayLiteral("KEL-PC editor session");
const QByteArray kOutlineKey = QByteArrayLiteral("Outline");

}  // namespace

QString SessionFilePath(const Program& program) {
    return program.derived.WindowsFolder + QStringLiteral("KEL-PC.SES");
}

QByteArray SessionText(const QList<SessionWindow>& windows, const SessionOutline& outline) {
    QByteArray text = kSessionTitle + "\r\n";
    for (const SessionWindow& w : windows) {
        // ParseSession reads these back by position: index 0 is the caret line, 1 to 4 the
        // geometry, 5 the shape.
        const QList<int> numbers = {w.caretLine,         w.geometry.x(),
                                    w.geometry.y(),      w.geometry.width(),
                                    w.geometry.height(), static_cast<int>(w.shape)};
        for (int n : numbers) text += QByteArray::number(n) + '\t';
        text += w.diskPath.toUtf8() + "\r\n";
    }
    // A shown outline with area 2 and width 240 gives the fields Outline, 2, 1 for shown coming
    // first: Outline, 1, 2, 240.
    text += kOutlineKey;
    for (int n : {outline.shown ? 1 : 0, outline.area, outline.width})
        text += '\t' + QByteArray::number(n);
    return text + "\r\n";
}

QList<SessionWindow> ParseSession(const QByteArray& bytes) {
    QList<SessionWindow> windows;
    const QList<QByteArray> lines = SplitLines(bytes);
    if (lines.isEmpty() || lines.first() != kSessionTitle) return windows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        int numbers[6] = {};
        qsizetype at = 0;
        bool ok = true;
        // Each number runs up to the next tab and must convert as a whole. After the sixth, `at`
        // stands behind the last tab used, so the path is simply the rest of the line, further
        // tabs included.
        for (int& n : numbers) {
            const qsizetype tab = line.indexOf('\t', at);
            if (tab < 0) {
                ok = false;
                break;
            }
            n = line.mid(at, tab - at).toInt(&ok);
            if (!ok) break;
            at = tab + 1;
        }
        const QString path = DecodeText(line.mid(at));
        // The outline line ends up here as well: its first field fails to convert, which clears
        // ok. Negative x and y are accepted, while the shape must be 0 to 2 so that the cast below
        // gives a declared enumerator.
        if (!ok || path.isEmpty() || numbers[0] < 0 || numbers[5] < 0 || numbers[5] > 2) continue;
        SessionWindow w;
        w.caretLine = numbers[0];
        w.geometry = QRect(numbers[1], numbers[2], numbers[3], numbers[4]);
        w.shape = static_cast<SessionWindow::Shape>(numbers[5]);
        w.diskPath = path;
        windows.append(w);
    }
    return windows;
}

SessionOutline ParseSessionOutline(const QByteArray& bytes) {
    const QList<QByteArray> lines = SplitLines(bytes);
    if (lines.isEmpty() || lines.first() != kSessionTitle) return {};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        // Splitting an empty line still yields one empty field, so first() has something to
        // return.
        if (fields.first() != kOutlineKey) continue;
        // The first line with the key decides: if it is malformed, the default outline is returned
        // and later lines are not tried.
        if (fields.size() != 4) return {};
        int numbers[3] = {};
        for (int k = 0; k < 3; ++k) {
            bool ok = false;
            numbers[k] = fields.at(k + 1).toInt(&ok);
            if (!ok || numbers[k] < 0) return {};
        }
        SessionOutline outline;
        // Any number other than 1 reads as hidden, but area and width are still kept.
        outline.shown = numbers[0] == 1;
        outline.area = numbers[1];
        outline.width = numbers[2];
        return outline;
    }
    return {};
}

SaveResult SaveSession(const Program& program, const QList<SessionWindow>& windows,
                       const SessionOutline& outline) {
    const QString path = ResolveForWrite(SessionFilePath(program));
    // An unresolvable path is reported in the same SaveResult form as a failed write, so the
    // caller needs only one check.
    if (path.isEmpty()) {
        SaveResult missing;
        missing.failure = SaveResult::Failure::Create;
        missing.reason = QStringLiteral("No such folder");
        return missing;
    }
    return SaveBytesAtomically(path, SessionText(windows, outline));
}

StoredSession ReadSession(const Program& program) {
    const QString path = ResolvePath(SessionFilePath(program));
    if (path.isEmpty()) return {};
    QFile file(path);
    // A file that cannot be opened counts as no session, without a message.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return {ParseSession(bytes), ParseSessionOutline(bytes)};
}

}  // namespace kel
