// Conditional compilation on any sequence of lines, as the compile engine
// feeds them: the state stays one of its eight values, an error leaves it as
// it was, and only a line that opens a taken branch is emptied.
#include "FuzzCheck.h"
#include "core/base/TextLines.h"
#include "core/compiler/ConditionFilter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kel;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ConditionFilter filter;
    for (const QByteArray& raw : SplitLines(bytes)) {
        QString line = DecodeText(raw);
        QString name;
        if (ParseConditionLine(line, &name)) {
            KEL_FUZZ_CHECK(name == name.toUpper() && !name.contains(QLatin1Char(' ')));
            filter.ConditionName = name;
            continue;
        }
        const QString before = line;
        const int state = filter.ConditionState;
        const ConditionFilter::Result result = filter.Filter(line);
        KEL_FUZZ_CHECK(filter.ConditionState >= 0 && filter.ConditionState <= 7);
        if (result == ConditionFilter::Result::Error)
            KEL_FUZZ_CHECK(filter.ConditionState == state);
        KEL_FUZZ_CHECK(line == before || line.isEmpty());
    }
    return 0;
}
