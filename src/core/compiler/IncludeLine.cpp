#include "core/compiler/IncludeLine.h"

#include "core/compiler/SourceText.h"

namespace kel {

bool ParseIncludeLine(const QString& line, IncludeCommentRule rule, QString* name,
                      QString* spelling) {
    if (!line.startsWith(QLatin1String("INCLUDE "))) return false;
    // The comment marks hold no letters, so they end the name at the same
    // place in the upper-cased text and in the text as written.
    QString text = TrimSpaces(line.mid(8));
    const int backslash = text.indexOf(QLatin1String(" \\"));
    if (backslash >= 0) {
        text = text.left(backslash);
    } else if (rule == IncludeCommentRule::BackslashOrParenthesis) {
        const int parenthesis = text.indexOf(QLatin1String(" ( "));
        if (parenthesis >= 0) text = text.left(parenthesis);
    }
    if (name) *name = NormalizeIncludeName(text.toUpper());
    if (spelling) {
        *spelling = TrimSpaces(text);
        if (!spelling->right(4).contains(QLatin1Char('.'))) *spelling += QStringLiteral(".KEL");
    }
    return true;
}

}  // namespace kel
