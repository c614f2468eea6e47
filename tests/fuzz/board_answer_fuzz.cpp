// Judging a board's answer line on any bytes, as the compile engine judges
// it: an error text is found exactly when the answer holds " ?  - ", is a
// tail of the answer, and a redefinition warning ends in "NOT UNIQUE".
#include "FuzzCheck.h"
#include "core/compiler/CompileEngine.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kel;
    // Answers arrive as 7-bit characters, each line ended by the board.
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (char& c : bytes) c = static_cast<char>(c & 0x7f);
    const QString answer = QString::fromLatin1(bytes);

    const QString error = BoardErrorText(answer);
    KEL_FUZZ_CHECK(error.isEmpty() == !answer.contains(QLatin1String(" ?  - ")));
    if (!error.isEmpty()) KEL_FUZZ_CHECK(answer.endsWith(error));

    const QString warning = RedefinitionWarning(answer);
    KEL_FUZZ_CHECK(warning.isEmpty() == !answer.contains(QLatin1String("NOT UNIQUE")));
    if (!warning.isEmpty()) {
        KEL_FUZZ_CHECK(warning.endsWith(QLatin1String("NOT UNIQUE")));
        KEL_FUZZ_CHECK(answer.contains(warning));
    }
    return 0;
}
