// Quick compile's CompactLine on any line: it never grows a line, and a line
// with no string and no comment loses every run of spaces. (After a
// parenthesised comment only one space is stepped over, so runs may stay
// there, as the word-by-word rule has it.)
#include "FuzzCheck.h"
#include "core/base/TextLines.h"
#include "core/compiler/SourceText.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kel;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& raw : SplitLines(bytes)) {
        const QString line = DecodeText(raw);
        const QString compact = CompactLine(line);
        KEL_FUZZ_CHECK(compact.size() <= line.size());
        if (!line.contains(QLatin1Char('"')) && !line.contains(QLatin1Char('(')))
            KEL_FUZZ_CHECK(!compact.contains(QLatin1String("  ")));
    }
    return 0;
}
