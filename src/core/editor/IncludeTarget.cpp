/*
 * Two separate readings of one source line: the syntax scan decides whether a column touches the
 * file name, while the compiler's parser extracts the name to open.
 */
#include "core/editor/IncludeTarget.h"

#include "core/base/Program.h"
#include "core/compiler/IncludeLine.h"
#include "core/compiler/SourceText.h"
#include "core/editor/ForthSyntax.h"

#include <optional>

namespace kel {

bool IsOnIncludeName(const QString& line, int column) {
    SyntaxLineState state;
    // The first name span settles the answer: with start 8 and length 5, columns 8 to 13 match.
    for (const SyntaxSpan& span : ScanForthLine(line, state))
        if (span.kind == SyntaxKind::IncludeName)
            return column >= span.start && column <= span.start + span.length;
    return false;
}

SourceHandle OpenIncludedFile(Program& program, const QString& topLevelFile, const QString& line) {
    QString name, spelling;
    // The compile reads its lines without their trailing blanks.
    if (!ParseIncludeLine(TrimTrailingSpaces(line), IncludeCommentRule::BackslashOrParenthesis,
                          &name, &spelling))
        return nullptr;
    // Declared outside the if so that the scope, when made, lives until OpenSourceFile has
    // returned.
    std::optional<TopLevelFolderScope> folder;
    if (!topLevelFile.isEmpty()) folder.emplace(program, topLevelFile);
    return OpenSourceFile(program, name, spelling);
}

}  // namespace kel
