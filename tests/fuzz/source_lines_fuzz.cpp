// The one line splitter and decoder on any bytes: the lines and their ends
// give the bytes back, no line holds a line end, and decoding then encoding
// in the detected encoding loses nothing. The editor's loader runs on them.
#include "FuzzCheck.h"
#include "core/base/TextLines.h"
#include "core/editor/EditorFileText.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kel;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray joined;
    qsizetype next = 0;
    const QList<FileLineSpan> spans = SplitLineSpans(bytes);
    for (int i = 0; i < spans.size(); ++i) {
        const FileLineSpan& span = spans[i];
        KEL_FUZZ_CHECK(span.begin == next);
        const QByteArray line = bytes.mid(span.begin, span.length);
        KEL_FUZZ_CHECK(!line.contains('\r') && !line.contains('\n'));
        const QByteArray end = bytes.mid(span.begin + span.length, span.endLength);
        KEL_FUZZ_CHECK(end == "\r\n" || end == "\n" || end == "\r" ||
                       (end.isEmpty() && i == spans.size() - 1));
        joined += line + end;
        next = span.begin + span.length + span.endLength;
    }
    KEL_FUZZ_CHECK(joined == bytes);
    KEL_FUZZ_CHECK(SplitLines(bytes).size() == spans.size());

    const TextEncoding encoding = DetectEncoding(bytes);
    const QString text = DecodeText(bytes, encoding);
    KEL_FUZZ_CHECK(EncodeText(text, encoding) == bytes);
    KEL_FUZZ_CHECK(EncodeText(DecodeText(bytes, TextEncoding::Latin1), TextEncoding::Latin1) ==
                   bytes);

    const LoadedSource loaded = ReadSourceText(bytes, true);
    KEL_FUZZ_CHECK(loaded.encoding == encoding);
    KEL_FUZZ_CHECK(loaded.text.count(QStringLiteral("\r\n")) == spans.size());
    return 0;
}
