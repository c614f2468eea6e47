// The INCLUDE line rule on any line, with both comment rules: only a line
// starting "INCLUDE " is one, and the name it gives is normalised (upper
// case, an extension in its last four characters) and free of comments.
#include "FuzzCheck.h"
#include "core/base/TextLines.h"
#include "core/compiler/IncludeLine.h"
#include "core/compiler/SourceText.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kel;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& raw : SplitLines(bytes)) {
        const QString line = DecodeText(raw);
        for (const IncludeCommentRule rule :
             {IncludeCommentRule::BackslashOnly, IncludeCommentRule::BackslashOrParenthesis}) {
            QString name;
            const bool include = ParseIncludeLine(line, rule, &name);
            KEL_FUZZ_CHECK(include == line.startsWith(QLatin1String("INCLUDE ")));
            if (!include) continue;
            KEL_FUZZ_CHECK(name == NormalizeIncludeName(name));
            KEL_FUZZ_CHECK(name.right(4).contains(QLatin1Char('.')));
            KEL_FUZZ_CHECK(!name.contains(QLatin1String(" \\")));
            // " ( " ends the name only when no " \" does.
            if (rule == IncludeCommentRule::BackslashOrParenthesis &&
                !line.contains(QLatin1String(" \\")))
                KEL_FUZZ_CHECK(!name.contains(QLatin1String(" ( ")));
        }
    }
    return 0;
}
