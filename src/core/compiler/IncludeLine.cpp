#include "core/compiler/IncludeLine.h"

#include "core/compiler/SourceText.h"

namespace kel {

bool ParseIncludeLine(const QString& line, IncludeCommentRule rule, QString* name) {
    if (!line.startsWith(QLatin1String("INCLUDE "))) return false;
    QString text = TrimSpaces(line.mid(8)).toUpper();
    const int backslash = text.indexOf(QLatin1String(" \\"));
    if (backslash >= 0) {
        text = text.left(backslash);
    } else if (rule == IncludeCommentRule::BackslashOrParenthesis) {
        const int parenthesis = text.indexOf(QLatin1String(" ( "));
        if (parenthesis >= 0) text = text.left(parenthesis);
    }
    if (name) *name = NormalizeIncludeName(text);
    return true;
}

}  // namespace kel
