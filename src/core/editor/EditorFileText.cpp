/*
 * Turns the bytes of a source file into editor text and back. Loading settles the encoding once
 * from the whole file, then decodes and appends it line by line; saving trims the lines again and
 * encodes the result. The caller must carry LoadedSource's encoding over to SourceFileBytes, which
 * otherwise assumes Latin-1.
 */
#include "core/editor/EditorFileText.h"

#include "core/compiler/SourceText.h"
#include "core/editor/TextRules.h"

namespace kel {

QString FromSourceBytes(const QByteArray& bytes) {
    return DecodeText(bytes);
}

QByteArray ToSourceBytes(const QString& text, TextEncoding encoding) {
    return EncodeText(text, encoding);
}

bool IsKelFileName(const QString& name) {
    return name.toUpper().endsWith(QLatin1String(".KEL"));
}

QString LongLineWarningText(const QString& line) {
    return QStringLiteral("The following line has over 80 characters, you should correct it:") +
           QLatin1Char('\n') + line;
}

void AppendLoadedLine(LoadedSource& loaded, const QString& line, bool checkLineLength) {
    // An empty line splits into one empty part, so blank lines survive; a lone CR between A and B
    // gives two lines.
    const QStringList parts = line.split(QLatin1Char('\r'));
    for (const QString& part : parts) {
        if (checkLineLength && part.size() > kMaxLineLength) loaded.longLines.append(part);
        loaded.text += TrimTrailingSpaces(part);
        loaded.text += kLineBreak;
    }
}

LoadedSource ReadSourceText(const QByteArray& bytes, bool checkLineLength,
                            const std::function<void()>& eachLine) {
    LoadedSource loaded;
    loaded.encoding = DetectEncoding(bytes);
    // A lone LF grows to CR LF, hence the extra twentieth: 1050 characters for 1000 bytes.
    loaded.text.reserve(bytes.size() + bytes.size() / 20);
    for (const FileLineSpan& span : SplitLineSpans(bytes)) {
        AppendLoadedLine(loaded, DecodeText(bytes.mid(span.begin, span.length), loaded.encoding),
                         checkLineLength);
        if (eachLine) eachLine();
    }
    return loaded;
}

QByteArray SourceFileBytes(const QString& crlfText, TextEncoding encoding) {
    QString text = crlfText;
    // The loop needs this final break: indexOf then finds one from each pos, so end is never -1.
    if (!text.endsWith(kLineBreak)) text += kLineBreak;
    QString out;
    out.reserve(text.size());
    int pos = 0;
    while (pos < text.size()) {
        const int end = text.indexOf(kLineBreak, pos);
        out += TrimTrailingSpaces(text.mid(pos, end - pos));
        out += kLineBreak;
        pos = end + 2;
    }
    return ToSourceBytes(out, encoding);
}

}  // namespace kel
