#pragma once

#include "core/words/Sqlite.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace kel {

// One table of a words database walked through its one index, the way the
// build, the scanner and the words window use it: seek a key, walk in index
// order, read and write fields by name, add, edit and delete the current
// record. Records of equal keys keep the order they were added in.
//
// The table and field names are fixed by the schema, never taken from
// input; keys and values are always bound parameters.
class IndexedTable {
public:
    IndexedTable(sqlite::Database& database, QString table, QString keyField, QStringList fields);
    ~IndexedTable();
    IndexedTable(const IndexedTable&) = delete;
    IndexedTable& operator=(const IndexedTable&) = delete;

    // Prepares the table's statements: false when the table, a field or its
    // index is missing (the database's last error says which).
    bool Open(const QString& indexName);
    void Close();
    bool IsOpen() const { return open_; }
    const QString& Name() const { return table_; }

    // Each positioning operation returns false only when the database fails
    // (LastError); whether a record was found is NoMatch() / EndOfTable().

    // The first record whose key equals key exactly (letter case counts).
    bool SeekEqual(const QString& key);
    // The first record whose key is at or after key; trailing blanks of key
    // are ignored, so a padded word finds the word itself.
    bool SeekGreaterOrEqual(const QString& key);
    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    // The last seek found nothing.
    bool NoMatch() const { return noMatch_; }
    // No current record: past the last one, or the table is empty.
    bool EndOfTable() const { return !hasRecord_; }

    // Field of the current record (or of the record being added or edited);
    // a null QVariant for a null field or an unknown name.
    QVariant Field(const QString& name) const;
    // Sets a field of the record being added or edited; false for an
    // unknown name or when neither AddNew nor Edit was called.
    bool SetField(const QString& name, const QVariant& value);

    // A new, all-null record to fill; Update appends it and makes it current.
    void AddNew();
    // The current record to change; Update writes it back.
    bool Edit();
    bool Update();
    void CancelUpdate() { mode_ = Mode::None; }
    // Removes the current record; there is no current record afterwards,
    // and MoveNext goes on to the record that followed it.
    bool Delete();

    // Adds one to the integer field `name` (a null field counts as 0) of the
    // record SeekEqual(key) would find, in one statement: the words build
    // counts every reference this way. *found tells whether there was such
    // a record. The current record is not changed. False when the database
    // fails or the field is unknown.
    bool IncrementFieldOfKey(const QString& key, const QString& name, bool* found);

    // Reads every key and its rowids into memory and keeps them there, up
    // to date with Update and Delete, until Close: a seek for a key that is
    // not there and IncrementFieldOfKey then need no search of the index.
    // Only for a connection that is the file's one writer meanwhile (the
    // words build): changes made through other connections go unseen.
    bool HoldKeysInMemory();

    QString LastError() const { return database_.LastError(); }

private:
    enum class Mode { None, Adding, Editing };
    bool Fetch(sqlite::Statement& statement);
    int FieldIndex(const QString& name) const;
    QString SelectHead() const;
    bool PrepareIncrement(int field);
    // The held keys after the current record was removed or added.
    void ForgetHeldKey(const QVariant& key, qint64 rowid);
    void HoldKey(const QVariant& key, qint64 rowid);

    sqlite::Database& database_;
    QString table_;
    QString keyField_;
    QStringList fields_;
    int keyIndex_ = 0;

    sqlite::Statement seekEqual_, seekAtOrAfter_, first_, last_, next_, insert_, update_, delete_;
    // Prepared for one field at first use: by key, and by rowid for a key
    // held in memory.
    sqlite::Statement increment_, incrementRow_;
    int incrementField_ = -1;
    // Every text key with the rowids of its records in rowid order (the
    // order SeekEqual picks from), while keysHeld_.
    QHash<QString, QVector<qint64>> keys_;
    bool keysHeld_ = false;
    bool open_ = false;

    qint64 rowid_ = 0;
    QVector<QVariant> record_;
    QVector<QVariant> buffer_;
    bool hasRecord_ = false;
    // MoveNext goes on from the last record met, also after it was deleted.
    bool havePosition_ = false;
    bool noMatch_ = false;
    Mode mode_ = Mode::None;
};

}  // namespace kel
