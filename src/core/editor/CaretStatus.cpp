/*
 * Formats the status bar texts of an editor window and turns a typed line number into a line
 * index, keeping no state.
 */
#include "core/editor/CaretStatus.h"

#include "core/editor/TextRules.h"

namespace kel {

QString CaretPositionText(int line, int column) {
    return QStringLiteral("Line %1, Col %2").arg(line + 1).arg(column + 1);
}

QString LineWidthText(int length) {
    return QStringLiteral("%1/%2").arg(length).arg(kMaxLineLength);
}

QString LineEndsText(LineEndKind kind) {
    switch (kind) {
        case LineEndKind::CrLf:
            return QStringLiteral("CR LF");
        case LineEndKind::Lf:
            return QStringLiteral("LF");
        case LineEndKind::Cr:
            return QStringLiteral("CR");
        case LineEndKind::Mixed:
            return QStringLiteral("Mixed line ends");
        case LineEndKind::None:
            break;
    }
    // A new text, or a file of one line: saved with CR LF.
    return QStringLiteral("CR LF");
}

std::optional<int> GoToLineTarget(const QString& typed, int lineCount) {
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    if (!ok || n < 1 || lineCount < 1) return std::nullopt;
    // Clamping happens in 64 bits before narrowing to int, so a number too large for int still
    // means the last line: with 10 lines, "25" gives 9 and "1" gives 0.
    return int(std::min<qlonglong>(n, lineCount) - 1);
}

}  // namespace kel
