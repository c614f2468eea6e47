/*
 * Walks a source file and the files it includes depth first, handing each line to a callback. The
 * loop works on level 0 of the stack: it opens that level's file when there is no handle yet, goes
 * back to the including file at end of file, and otherwise reads one line, which may push a new
 * level. Counting is the same walk with a callback that only increments.
 */
#include "core/compiler/IncludeTreeCount.h"

#include "core/compiler/IncludeLine.h"
#include "core/compiler/IncludeStack.h"
#include "core/compiler/SourceFile.h"
#include "core/compiler/SourceText.h"

namespace kel {

void WalkIncludeTree(const Program& program, const QString& topLevelFile, const QString& diskPath,
                     const std::function<bool(const IncludeTreeLine&)>& visit) {
    // A stack of its own: the run's shared one belongs to the compilation.
    IncludeStack stack;
    stack.Reset(topLevelFile);
    stack.Current().diskPath = diskPath;
    for (;;) {
        // Fetched again on each round, because Push and Pop put a different file into level 0.
        IncludeLevel& level = stack.Current();
        if (!level.handle) {
            QString name = level.fileName;
            level.handle = level.diskPath.isEmpty() ? FindSourceFile(program, name, level.spelling)
                                                    : OpenSourceAt(level.diskPath);
            if (!level.handle) break;
            // Only the level takes the name found; IncludedFiles keeps the name as pushed, which
            // the duplicate test compares.
            level.fileName = name;
            level.lineNumber = 0;
        }
        // Tested before reading, so an empty file gives no visit.
        if (level.handle->AtEnd()) {
            level.handle->Close();
            if (stack.Depth() == 0) break;
            stack.Pop();
            continue;
        }
        const QString line = TrimTrailingSpaces(level.handle->ReadLine());
        ++level.lineNumber;
        if (!visit({line, level.handle->DiskPath(), level.lineNumber})) break;
        if (line.size() > 80) break;
        QString name, spelling;
        if (ParseIncludeLine(line, IncludeCommentRule::BackslashOrParenthesis, &name, &spelling) &&
            !stack.AlreadyIncluded(name) && stack.CanInclude())
            stack.Push(name, spelling);
    }
    stack.CloseIncludeFiles();
}

int CountIncludeTreeLines(const Program& program, const QString& topLevelFile,
                          const QString& diskPath) {
    int count = 0;
    WalkIncludeTree(program, topLevelFile, diskPath, [&count](const IncludeTreeLine&) {
        ++count;
        return true;
    });
    return count;
}

}  // namespace kel
