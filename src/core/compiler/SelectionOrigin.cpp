#include "core/compiler/SelectionOrigin.h"

#include "core/base/FileResolver.h"
#include "core/base/TextLines.h"
#include "core/compiler/CompileCommands.h"

#include <algorithm>

namespace kel {

namespace {

// True when `name` is the scratch file, by its name or by the file it finds.
bool IsScratchFile(const Program& program, const QString& name) {
    const QString scratch = SelectedFileName(program);
    if (name == scratch) return true;
    const QString found = ResolvePath(name);
    return !found.isEmpty() && found == ResolvePath(scratch);
}

}  // namespace

SelectionOrigin::SelectionOrigin(const QString& windowText, int selStart, int selLength,
                                 const QString& sourceName, const QString& sourceDiskPath)
    : sourceName_(sourceName), sourceDiskPath_(sourceDiskPath) {
    const int size = static_cast<int>(windowText.size());
    const int start = std::clamp(selStart, 0, size);
    const int length = std::clamp(selLength, 0, size - start);
    if (length == 0) return;
    // The scratch file is split by the rule every source is read with; the
    // line ends are ASCII, so one byte per character keeps the offsets.
    const QString selected = windowText.mid(start, length);
    int line = static_cast<int>(windowText.left(start).count(QLatin1Char('\n'))) + 1;
    int counted = start;
    for (const FileLineSpan& span : SplitLineSpans(selected.toLatin1())) {
        const int at = start + static_cast<int>(span.begin);
        line += static_cast<int>(windowText.mid(counted, at - counted).count(QLatin1Char('\n')));
        counted = at;
        sourceLines_ << line;
    }
}

int SelectionOrigin::SourceLine(int scratchLine) const {
    if (sourceLines_.isEmpty() || scratchLine < 1) return 0;
    return sourceLines_.at(std::min(scratchLine, static_cast<int>(sourceLines_.size())) - 1);
}

ErrorJump MapErrorToOrigin(const Program& program, const SelectionOrigin& origin,
                           const QString& errorFile, int line) {
    if (origin.IsEmpty() || !IsScratchFile(program, errorFile)) return {errorFile, line, false};
    const int sourceLine = origin.SourceLine(line);
    if (sourceLine == 0) return {errorFile, line, false};
    return {origin.SourceDiskPath().isEmpty() ? origin.SourceName() : origin.SourceDiskPath(),
            sourceLine, true};
}

}  // namespace kel
