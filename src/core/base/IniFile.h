#pragma once

#include "core/base/TextLines.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kel {

// A small INI reader and writer that keeps the file as it stands: section and
// key order, keys padded with spaces, unknown sections and keys, comments.
// Every line the program does not set is written back byte for byte, with
// its own line end (CR LF, LF or a lone CR) and encoding; a line `[]` stays a
// section of its own. Lines the program sets are written as key=value, in
// the file's encoding while the text fits it (UTF-8 for a new file, as the
// host's file names are), else in UTF-8. Lines are read by the shared
// splitter and each decoded as UTF-8 when valid, else as Latin-1. Section and
// key names compare case-insensitively.
class IniFile {
public:
    // Reads the file; a missing or unreadable file gives an empty document.
    // A file that exists but cannot be read also makes Save refuse, so that
    // it is never replaced by what little the program knows.
    bool Load(const QString& path);
    // Writes the whole document atomically; false when the write failed (the
    // old file is then as it was) with the system's reason in `reason`.
    bool Save(const QString& path, QString* reason = nullptr) const;

    void Parse(const QByteArray& bytes);
    QByteArray Serialize() const;

    // The stored value, or fallback when the section or key is missing.
    QString Value(const QString& section, const QString& key, const QString& fallback = {}) const;
    // Sets a value; a new key goes to the end of its section, a new section to
    // the end of the file.
    void SetValue(const QString& section, const QString& key, const QString& value);
    // Puts the named keys, those the section holds, at the start of the
    // section in the given order; its other lines follow in their order.
    void OrderKeys(const QString& section, const QList<QString>& keys);
    // Moves `section` to just before `other` when it comes after it (both
    // must exist).
    void PlaceSectionBefore(const QString& section, const QString& other);
    void RemoveSection(const QString& section);

    QList<QString> SectionNames() const;
    QList<QString> Keys(const QString& section) const;

private:
    struct Line {
        QString key;  // empty for comments and blank lines
        QString value;
        QByteArray raw;      // the bytes as read, without the line end
        QByteArray end;      // the line end as read ("" after the last line end)
        bool dirty = false;  // set by the program: written as key=value
    };
    struct Section {
        QString name;
        bool hasHeader = false;  // false for the lines before the first header
        Line header;
        QList<Line> lines;
    };
    QList<Section> sections_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    QByteArray lineEnd_ = QByteArray("\r\n");  // for lines the program adds
    bool unreadable_ = false;

    Section* FindSection(const QString& name);
    const Section* FindSection(const QString& name) const;
};

}  // namespace kel
