// Judging a board's reply line on any bytes, as the compile engine judges
// it: the received text, the echo of the line sent, and from the end of the
// echo on the error mark and the redefinition warning. The first input line
// is the line sent, the rest the bytes received.
#include "FuzzCheck.h"
#include "core/compiler/CompileEngine.h"
#include "core/compiler/ReplyText.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kel;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int split = bytes.indexOf('\n');
    const QString sent = QString::fromLatin1(split < 0 ? QByteArray() : bytes.left(split));
    const QString answer = ReceivedLineText(split < 0 ? bytes : bytes.mid(split + 1));
    for (const QChar c : answer) KEL_FUZZ_CHECK(c.unicode() >= 32 && c.unicode() < 128);

    const std::optional<int> echo = EchoLength(answer, sent);
    KEL_FUZZ_CHECK(!echo || (*echo >= 0 && *echo <= answer.size()));
    const int from = echo.value_or(0);
    (void)EndsReply(answer.mid(from));
    (void)IsHereDigits(answer.mid(26, 4));

    const QLatin1String errorMark(" ?  - ");
    const QString error = BoardErrorText(answer, from);
    KEL_FUZZ_CHECK(error.isEmpty() == (answer.indexOf(errorMark, from) < 0));
    if (!error.isEmpty()) KEL_FUZZ_CHECK(answer.endsWith(error) && error.contains(errorMark));

    const QString warning = RedefinitionWarning(answer, from);
    if (!warning.isEmpty()) {
        KEL_FUZZ_CHECK(warning.endsWith(QLatin1String("NOT UNIQUE")));
        KEL_FUZZ_CHECK(answer.contains(warning));
        KEL_FUZZ_CHECK(answer.indexOf(QLatin1String("NOT UNIQUE"), from) >= 0);
    }
    return 0;
}
