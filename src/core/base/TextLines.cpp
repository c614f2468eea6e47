/*
 * Finds lines and converts text for raw file bytes. One scan produces spans of byte offsets, and
 * both the split lines and the kind of line end are derived from those spans. Encoding is
 * separate: a trial decode picks it, and a caller can hand it back when encoding so that Latin-1
 * text stays Latin-1. Nothing is kept between calls.
 */
#include "core/base/TextLines.h"

#include <QStringDecoder>

namespace kel {

QList<FileLineSpan> SplitLineSpans(const QByteArray& bytes) {
    QList<FileLineSpan> spans;
    const qsizetype size = bytes.size();
    qsizetype begin = 0;
    qsizetype pos = 0;
    while (pos < size) {
        const char c = bytes.at(pos);
        if (c != '\r' && c != '\n') {
            ++pos;
            continue;
        }
        // The bounds test keeps a CR in the last byte a lone CR. For "a\r\nb" the spans are {0, 1,
        // 2} and {3, 1, 0}.
        const qsizetype endLength =
            (c == '\r' && pos + 1 < size && bytes.at(pos + 1) == '\n') ? 2 : 1;
        spans.append(FileLineSpan{begin, pos - begin, endLength});
        pos += endLength;
        begin = pos;
    }
    if (begin < size) spans.append(FileLineSpan{begin, size - begin, 0});
    return spans;
}

QList<QByteArray> SplitLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    const QList<FileLineSpan> spans = SplitLineSpans(bytes);
    lines.reserve(spans.size());
    for (const FileLineSpan& span : spans) lines.append(bytes.mid(span.begin, span.length));
    return lines;
}

LineEndKind DetectLineEnds(const QByteArray& bytes) {
    LineEndKind kind = LineEndKind::None;
    for (const FileLineSpan& span : SplitLineSpans(bytes)) {
        // Text without a line end would put the offset below past the last byte.
        if (span.endLength == 0) continue;
        const qsizetype at = span.begin + span.length;
        const LineEndKind here = span.endLength == 2        ? LineEndKind::CrLf
                                 : bytes.at(at) == '\n' ? LineEndKind::Lf
                                                         : LineEndKind::Cr;
        if (kind == LineEndKind::None)
            kind = here;
        else if (kind != here)
            return LineEndKind::Mixed;
    }
    return kind;
}

TextEncoding DetectEncoding(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens only on conversion to QString, so hasError() depends on this otherwise
    // unused text.
    const QString text = decoder(bytes);
    (void)text;
    return decoder.hasError() ? TextEncoding::Latin1 : TextEncoding::Utf8;
}

QString DecodeText(const QByteArray& bytes, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QString DecodeText(const QByteArray& bytes) {
    return DecodeText(bytes, DetectEncoding(bytes));
}

QByteArray EncodeText(const QString& text, TextEncoding preferred) {
    if (preferred == TextEncoding::Latin1) {
        bool fits = true;
        for (const QChar c : text) {
            if (c.unicode() > 0xff) {
                fits = false;
                break;
            }
        }
        if (fits) return text.toLatin1();
    }
    return text.toUtf8();
}

}  // namespace kel
