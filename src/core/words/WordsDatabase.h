#pragma once

#include "core/words/IndexedTable.h"
#include "core/words/Sqlite.h"

#include <QString>

namespace kel {

// The schema of a words database file (.MDB names, SQLite content). Bumped
// whenever the tables or indexes change; a file of another version is refused
// on open rather than read wrongly.
constexpr int kWordsSchemaVersion = 1;

// Field names of the two tables.
namespace words {
inline const QString kRom = QStringLiteral("ROM");
inline const QString kWord = QStringLiteral("Word");
inline const QString kDefinition = QStringLiteral("Definition");
inline const QString kFile = QStringLiteral("File");
inline const QString kReferences = QStringLiteral("References");
inline const QString kInxWord = QStringLiteral("inxWord");
inline const QString kSuggest = QStringLiteral("tblSuggest");
inline const QString kError = QStringLiteral("fldError");
inline const QString kCorrection = QStringLiteral("fldCorrection");
inline const QString kSuggestNotes = QStringLiteral("fldSuggestNotes");
inline const QString kInxError = QStringLiteral("inxError");
}  // namespace words

// Why a words database did not open.
enum class WordsOpenFailure {
    None,
    Missing,       // no such file
    NotADatabase,  // a file, but not an SQLite database (or a damaged one)
    Locked,        // another program holds it
    OldVersion,    // made for an earlier schema
    NewerVersion,  // made by a later program
    Faulty,        // a table, field or index missing, or another failure
};

// The words database of the build, the suggestion scanner and the words
// window: one connection and its two tables, ROM (inxWord selected) and
// tblSuggest (inxError selected). Opening checks the file's schema version
// and that both tables, their fields and their indexes are there.
class WordsDatabase {
public:
    WordsDatabase();
    ~WordsDatabase();
    WordsDatabase(const WordsDatabase&) = delete;
    WordsDatabase& operator=(const WordsDatabase&) = delete;

    // Opens the database and both tables (the name found whatever its
    // letter case); on failure everything opened is closed again and
    // Failure()/LastError() tell why.
    bool Open(const QString& name);
    // Closes both tables and the database (a batch still open is committed).
    void Close();
    bool IsOpen() const { return rom_.IsOpen() && suggest_.IsOpen(); }
    // The file on disk that was opened.
    const QString& Path() const { return path_; }

    IndexedTable& Rom() { return rom_; }
    IndexedTable& Suggest() { return suggest_; }

    WordsOpenFailure Failure() const { return failure_; }
    // The database engine's description of the last failure.
    QString LastError() const { return database_.LastError(); }

    // Many changes as one transaction: lookups and updates between Begin and
    // Commit do not each wait for the disk.
    bool BeginBatch();
    bool CommitBatch();
    void RollbackBatch();
    bool InBatch() const { return inBatch_; }

    // Creates an empty words database at path (replacing nothing: the file
    // must not exist) with both tables, their indexes and the schema version.
    static bool CreateEmpty(const QString& path, QString* error);
    // True when the file at path is an SQLite database (whatever its tables).
    static bool IsDatabaseFile(const QString& path);

private:
    bool Fail(WordsOpenFailure failure);

    sqlite::Database database_;
    IndexedTable rom_;
    IndexedTable suggest_;
    QString path_;
    WordsOpenFailure failure_ = WordsOpenFailure::None;
    bool inBatch_ = false;
};

}  // namespace kel
