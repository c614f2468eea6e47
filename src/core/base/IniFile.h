#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kel {

// A small INI reader and writer that keeps the file as it stands: section and
// key order, keys padded with spaces, unknown sections and keys, comments.
// Section and key names compare case-insensitively; the text is 8-bit with
// CR LF line ends when written: UTF-8, as the host's file names are (a file
// that is not valid UTF-8 is read as Latin-1).
class IniFile {
public:
    // Reads the file; a missing or unreadable file gives an empty document.
    bool Load(const QString& path);
    // Writes the whole document atomically; false when the write failed.
    bool Save(const QString& path) const;

    void Parse(const QByteArray& bytes);
    QByteArray Serialize() const;

    bool Has(const QString& section, const QString& key) const;
    // The stored value, or fallback when the section or key is missing.
    QString Value(const QString& section, const QString& key, const QString& fallback = {}) const;
    // Sets a value; a new key goes to the end of its section, a new section to
    // the end of the file.
    void SetValue(const QString& section, const QString& key, const QString& value);
    void RemoveKey(const QString& section, const QString& key);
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
        QString raw;  // the line as read, for lines that are not key=value
    };
    struct Section {
        QString name;  // empty for lines before the first section header
        QList<Line> lines;
    };
    QList<Section> sections_;

    Section* FindSection(const QString& name);
    const Section* FindSection(const QString& name) const;
};

}  // namespace kel
