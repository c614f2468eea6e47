#include "core/base/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace kel {

namespace {
// File names on this host are UTF-8, so the file is written in UTF-8 (plain
// ASCII stays byte for byte the same). A file that is not valid UTF-8, one
// written on Windows, is read as Latin-1.
bool IsUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    (void)text;
    return !decoder.hasError();
}

bool SameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
}  // namespace

bool IniFile::Load(const QString& path) {
    sections_.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    Parse(f.readAll());
    return true;
}

void IniFile::Parse(const QByteArray& bytes) {
    sections_.clear();
    sections_.append(Section{});
    const bool utf8 = IsUtf8(bytes);
    const QList<QByteArray> rawLines = bytes.split('\n');
    for (int i = 0; i < rawLines.size(); ++i) {
        QByteArray b = rawLines[i];
        if (b.endsWith('\r')) b.chop(1);
        if (i == rawLines.size() - 1 && b.isEmpty()) break;  // text after the last line end
        const QString text = utf8 ? QString::fromUtf8(b) : QString::fromLatin1(b);
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            sections_.append(Section{trimmed.mid(1, trimmed.size() - 2), {}});
            continue;
        }
        Line line;
        const int eq = text.indexOf(QLatin1Char('='));
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            line.key = text.left(eq).trimmed();
            line.value = text.mid(eq + 1).trimmed();
        }
        line.raw = text;
        sections_.last().lines.append(line);
    }
}

QByteArray IniFile::Serialize() const {
    QByteArray out;
    for (const Section& s : sections_) {
        if (!s.name.isEmpty()) out += '[' + s.name.toUtf8() + "]\r\n";
        for (const Line& l : s.lines) {
            if (l.key.isEmpty())
                out += l.raw.toUtf8();
            else
                out += l.key.toUtf8() + '=' + l.value.toUtf8();
            out += "\r\n";
        }
    }
    return out;
}

bool IniFile::Save(const QString& path) const {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = Serialize();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

IniFile::Section* IniFile::FindSection(const QString& name) {
    for (Section& s : sections_)
        if (!s.name.isEmpty() && SameName(s.name, name)) return &s;
    return nullptr;
}

const IniFile::Section* IniFile::FindSection(const QString& name) const {
    for (const Section& s : sections_)
        if (!s.name.isEmpty() && SameName(s.name, name)) return &s;
    return nullptr;
}

bool IniFile::Has(const QString& section, const QString& key) const {
    const Section* s = FindSection(section);
    if (!s) return false;
    for (const Line& l : s->lines)
        if (!l.key.isEmpty() && SameName(l.key, key)) return true;
    return false;
}

QString IniFile::Value(const QString& section, const QString& key, const QString& fallback) const {
    const Section* s = FindSection(section);
    if (!s) return fallback;
    for (const Line& l : s->lines)
        if (!l.key.isEmpty() && SameName(l.key, key)) return l.value;
    return fallback;
}

void IniFile::SetValue(const QString& section, const QString& key, const QString& value) {
    Section* s = FindSection(section);
    if (!s) {
        if (sections_.isEmpty()) sections_.append(Section{});
        sections_.append(Section{section, {}});
        s = &sections_.last();
    }
    for (Line& l : s->lines) {
        if (!l.key.isEmpty() && SameName(l.key, key)) {
            l.value = value;
            return;
        }
    }
    // Keep blank lines that separate sections after the new key.
    int at = s->lines.size();
    while (at > 0 && s->lines[at - 1].key.isEmpty() && s->lines[at - 1].raw.trimmed().isEmpty())
        --at;
    s->lines.insert(at, Line{key, value, QString()});
}

void IniFile::RemoveKey(const QString& section, const QString& key) {
    Section* s = FindSection(section);
    if (!s) return;
    for (int i = 0; i < s->lines.size(); ++i) {
        if (!s->lines[i].key.isEmpty() && SameName(s->lines[i].key, key)) {
            s->lines.removeAt(i);
            return;
        }
    }
}

void IniFile::OrderKeys(const QString& section, const QList<QString>& keys) {
    Section* s = FindSection(section);
    if (!s) return;
    QList<Line> ordered;
    QList<Line> rest = s->lines;
    for (const QString& key : keys) {
        for (int i = 0; i < rest.size(); ++i) {
            if (!rest[i].key.isEmpty() && SameName(rest[i].key, key)) {
                ordered.append(rest.takeAt(i));
                break;
            }
        }
    }
    s->lines = ordered + rest;
}

void IniFile::PlaceSectionBefore(const QString& section, const QString& other) {
    int from = -1, to = -1;
    for (int i = 0; i < sections_.size(); ++i) {
        if (sections_[i].name.isEmpty()) continue;
        if (from < 0 && SameName(sections_[i].name, section)) from = i;
        if (to < 0 && SameName(sections_[i].name, other)) to = i;
    }
    if (from < 0 || to < 0 || from < to) return;
    sections_.move(from, to);
}

void IniFile::RemoveSection(const QString& section) {
    for (int i = 0; i < sections_.size(); ++i) {
        if (!sections_[i].name.isEmpty() && SameName(sections_[i].name, section)) {
            sections_.removeAt(i);
            return;
        }
    }
}

QList<QString> IniFile::SectionNames() const {
    QList<QString> out;
    for (const Section& s : sections_)
        if (!s.name.isEmpty()) out << s.name;
    return out;
}

QList<QString> IniFile::Keys(const QString& section) const {
    QList<QString> out;
    if (const Section* s = FindSection(section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty()) out << l.key;
    return out;
}

}  // namespace kel
