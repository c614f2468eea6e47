/*
 * Holds an INI file as sections of lines, so values can be read and changed while the rest of the
 * file keeps its bytes. Parse stores the raw bytes and line end of each line, SetValue marks what
 * it changes as dirty, and Serialize builds only dirty lines anew. Lookups ignore letter case and
 * outer blanks and take the first match. A Load that fails on an existing file blocks Save until a
 * later Load clears the mark.
 */
#include "core/base/IniFile.h"

#include "core/base/AtomicSave.h"
#include "core/base/TextLines.h"

#include <QFile>
#include <QPair>

namespace kel {

namespace {
bool SameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

const QByteArray kDefaultLineEnd("\r\n");
}  // namespace

bool IniFile::Load(const QString& path) {
    // Cleared before opening, so a failed Load leaves an empty document, not the previous one.
    sections_.clear();
    unreadable_ = false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that is there but cannot be read must not be replaced by a
        // document that lacks everything it holds.
        unreadable_ = f.exists();
        // For a missing file unreadable_ stays false, so a later Save may create it.
        return false;
    }
    const QByteArray bytes = f.readAll();
    // readAll() can return part of the content on an error; parsing that and saving it would lose
    // the rest.
    if (f.error() != QFileDevice::NoError) {
        unreadable_ = true;
        return false;
    }
    Parse(bytes);
    return true;
}

void IniFile::Parse(const QByteArray& bytes) {
    sections_.clear();
    // This section without a header takes the lines before the first "[...]", and it makes
    // sections_.last() valid below. FindSection skips it, so its keys are written back but cannot
    // be looked up.
    sections_.append(Section{});
    // Each line is decoded on its own (UTF-8 when valid, else Latin-1), so a
    // Latin-1 file that later got a UTF-8 value still reads right.
    encoding_ = DetectEncoding(bytes);
    lineEnd_ = kDefaultLineEnd;
    const QList<FileLineSpan> spans = SplitLineSpans(bytes);
    // New lines take the line end of the file's first line; if that has none, CR LF stays.
    if (!spans.isEmpty() && spans.first().endLength > 0) {
        const FileLineSpan& first = spans.first();
        lineEnd_ = bytes.mid(first.begin + first.length, first.endLength);
    }
    for (const FileLineSpan& span : spans) {
        Line line;
        line.raw = bytes.mid(span.begin, span.length);
        line.end = bytes.mid(span.begin + span.length, span.endLength);
        const QString text = DecodeText(line.raw);
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')) &&
            trimmed.size() >= 2) {
            Section section;
            section.name = trimmed.mid(1, trimmed.size() - 2);
            section.hasHeader = true;
            section.header = line;
            sections_.append(section);
            continue;
        }
        const int eq = text.indexOf(QLatin1Char('='));
        // The first "=" splits the line, so "A=b=c" gives key "A" and value "b=c". Comments, lines
        // without "=" and lines starting with "=" get no key: lookups pass over them, yet they are
        // still saved.
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            line.key = text.left(eq).trimmed();
            line.value = text.mid(eq + 1).trimmed();
        }
        sections_.last().lines.append(line);
    }
}

QByteArray IniFile::Serialize() const {
    // Lines the program has not set are written as they were read, bytes and
    // line end; lines it set are written as key=value in the file's encoding
    // while the text fits it.
    QList<QPair<QByteArray, QByteArray>> out;
    // The rewritten text is used only for dirty lines; otherwise the spacing around "=" in the raw
    // bytes survives.
    auto add = [&](const Line& line, const QString& rewritten) {
        out.append({line.dirty ? EncodeText(rewritten, encoding_) : line.raw, line.end});
    };
    for (const Section& s : sections_) {
        if (s.hasHeader) add(s.header, QLatin1Char('[') + s.name + QLatin1Char(']'));
        for (const Line& l : s.lines) add(l, l.key + QLatin1Char('=') + l.value);
    }
    QByteArray bytes;
    for (int i = 0; i < out.size(); ++i) {
        bytes += out[i].first;
        // Only the very last line may go without a line end, as it was read.
        const bool last = i == out.size() - 1;
        // If "[S]", LF, "A=1" had no final line end and B=2 is added, "A=1" is no longer last and
        // gets the LF here; without it the two keys would run together.
        bytes += (out[i].second.isEmpty() && !last) ? lineEnd_ : out[i].second;
    }
    return bytes;
}

bool IniFile::Save(const QString& path, QString* reason) const {
    if (unreadable_) {
        if (reason) *reason = QStringLiteral("The file could not be read");
        return false;
    }
    const SaveResult saved = SaveBytesAtomically(path, Serialize());
    // On success this sets the caller's reason to an empty text.
    if (reason) *reason = saved.reason;
    return saved.ok();
}

IniFile::Section* IniFile::FindSection(const QString& name) {
    for (Section& s : sections_)
        if (s.hasHeader && SameName(s.name, name)) return &s;
    return nullptr;
}

const IniFile::Section* IniFile::FindSection(const QString& name) const {
    for (const Section& s : sections_)
        if (s.hasHeader && SameName(s.name, name)) return &s;
    return nullptr;
}

QString IniFile::Value(const QString& section, const QString& key, const QString& fallback) const {
    const Section* s = FindSection(section);
    if (!s) return fallback;
    // A key that is present with an empty value returns that empty value, not the fallback.
    for (const Line& l : s->lines)
        if (!l.key.isEmpty() && SameName(l.key, key)) return l.value;
    return fallback;
}

void IniFile::SetValue(const QString& section, const QString& key, const QString& value) {
    Section* s = FindSection(section);
    if (!s) {
        // Keeps the section without a header in first place when nothing has been parsed, as Parse
        // does.
        if (sections_.isEmpty()) sections_.append(Section{});
        Section added;
        added.name = section;
        added.hasHeader = true;
        // A new header has no raw bytes; without this mark Serialize would write an empty line for
        // it.
        added.header.dirty = true;
        added.header.end = lineEnd_;
        sections_.append(added);
        // The pointer is taken after the append, which may move the list's elements.
        s = &sections_.last();
    }
    for (Line& l : s->lines) {
        if (!l.key.isEmpty() && SameName(l.key, key)) {
            // Only the first of several equal keys changes, the same one Value reads. The line
            // keeps its own line end.
            l.value = value;
            l.dirty = true;
            return;
        }
    }
    // Keep blank lines that separate sections after the new key.
    int at = s->lines.size();
    // With the lines "A=1", blank, blank, the new key goes in at index 1. A comment line is not
    // blank, so it stops the walk and stays above the new key.
    while (at > 0 && s->lines[at - 1].key.isEmpty() && s->lines[at - 1].raw.trimmed().isEmpty())
        --at;
    Line line;
    line.key = key;
    line.value = value;
    line.dirty = true;
    line.end = lineEnd_;
    s->lines.insert(at, line);
}

// Moves the named keys to the front in the given order; the other lines follow in their old order.
// Asking for B, A on the lines A, ";note", B, C gives B, A, ";note", C, so comments do not travel
// with their keys.
void IniFile::OrderKeys(const QString& section, const QList<QString>& keys) {
    Section* s = FindSection(section);
    if (!s) return;
    QList<Line> ordered;
    QList<Line> rest = s->lines;
    for (const QString& key : keys) {
        for (int i = 0; i < rest.size(); ++i) {
            if (!rest[i].key.isEmpty() && SameName(rest[i].key, key)) {
                // takeAt shifts the later lines, so the loop must end right after it.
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
        if (!sections_[i].hasHeader) continue;
        if (from < 0 && SameName(sections_[i].name, section)) from = i;
        if (to < 0 && SameName(sections_[i].name, other)) to = i;
    }
    // Nothing moves when either section is missing or the order is already right. Otherwise the
    // section lands at the other's index and pushes it one place down.
    if (from < 0 || to < 0 || from < to) return;
    sections_.move(from, to);
}

void IniFile::RemoveSection(const QString& section) {
    for (int i = 0; i < sections_.size(); ++i) {
        if (sections_[i].hasHeader && SameName(sections_[i].name, section)) {
            // The section's comments and blank lines go with it. A second section of the same name
            // stays.
            sections_.removeAt(i);
            return;
        }
    }
}

QList<QString> IniFile::SectionNames() const {
    QList<QString> out;
    for (const Section& s : sections_)
        if (s.hasHeader) out << s.name;
    return out;
}

QList<QString> IniFile::Keys(const QString& section) const {
    QList<QString> out;
    // An unknown section gives an empty list, and a repeated key is listed each time it occurs.
    if (const Section* s = FindSection(section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty()) out << l.key;
    return out;
}

}  // namespace kel
