#include "core/editor/EditorFileText.h"

#include "core/compiler/SourceText.h"
#include "core/editor/TextRules.h"

namespace kel {

QString FromSourceBytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

QByteArray ToSourceBytes(const QString& text) {
    return text.toLatin1();
}

bool IsKelFileName(const QString& name) {
    return name.toUpper().endsWith(QLatin1String(".KEL"));
}

QString LongLineWarningText(const QString& line) {
    return QStringLiteral("The following line has over 80 characters, you should correct it:") +
           QLatin1Char('\n') + line;
}

void AppendLoadedLine(LoadedSource& loaded, const QString& line, bool checkLineLength) {
    const QStringList parts = line.split(QLatin1Char('\r'));
    for (const QString& part : parts) {
        if (checkLineLength && part.size() > kMaxLineLength) loaded.longLines.append(part);
        loaded.text += TrimTrailingSpaces(part);
        loaded.text += kLineBreak;
    }
}

LoadedSource ReadSourceText(const QByteArray& bytes, bool checkLineLength,
                            const std::function<void()>& eachLine) {
    const QString all = FromSourceBytes(bytes);
    LoadedSource loaded;
    loaded.text.reserve(all.size() + all.size() / 20);
    int pos = 0;
    while (pos < all.size()) {
        int end = all.indexOf(QLatin1Char('\n'), pos);
        if (end < 0) end = all.size();
        QString line = all.mid(pos, end - pos);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        AppendLoadedLine(loaded, line, checkLineLength);
        pos = end + 1;
        if (eachLine) eachLine();
    }
    return loaded;
}

QByteArray SourceFileBytes(const QString& crlfText) {
    QString text = crlfText;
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
    return ToSourceBytes(out);
}

}  // namespace kel
