#include "core/editor/IncludeTarget.h"

#include "core/base/Program.h"
#include "core/compiler/IncludeLine.h"
#include "core/compiler/SourceText.h"

#include <optional>

namespace kel {

SourceHandle OpenIncludedFile(Program& program, const QString& topLevelFile, const QString& line) {
    QString name, spelling;
    // The compile reads its lines without their trailing blanks.
    if (!ParseIncludeLine(TrimTrailingSpaces(line), IncludeCommentRule::BackslashOrParenthesis,
                          &name, &spelling))
        return nullptr;
    std::optional<TopLevelFolderScope> folder;
    if (!topLevelFile.isEmpty()) folder.emplace(program, topLevelFile);
    return OpenSourceFile(program, name, spelling);
}

}  // namespace kel
