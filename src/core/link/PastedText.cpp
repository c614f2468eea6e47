/*
 * Cuts pasted text on its Latin-1 bytes: a span with a line end becomes a line, one without
 * becomes the rest, so "a\r\nb" gives line "a" and rest "b".
 */
#include "core/link/PastedText.h"

#include "core/base/TextLines.h"

namespace kel {

PastedText SplitPastedText(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    PastedText pasted;
    for (const FileLineSpan& span : SplitLineSpans(bytes)) {
        const QString line = QString::fromLatin1(bytes.mid(span.begin, span.length));
        if (span.endLength > 0)
            pasted.lines << line;
        else
            pasted.rest = line;
    }
    return pasted;
}

}  // namespace kel
