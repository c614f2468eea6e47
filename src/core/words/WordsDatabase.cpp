/*
 * Opens, checks, batches and creates an SQLite file that holds the ROM and tblSuggest tables. Open
 * goes from the path to the connection, then the schema version, then the two tables, and a step
 * that fails leaves through Fail, which records the reason and closes everything. Both tables work
 * on the one connection, so they are closed before it. The batch functions share inBatch_, which
 * Close reads to commit pending changes first.
 */
#include "core/words/WordsDatabase.h"

#include "core/base/FileResolver.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace kel {

namespace {

// REFERENCES is an SQL keyword, so that column name has to stay quoted.
const char* const kSchema =
    "CREATE TABLE ROM (Word TEXT, Definition TEXT, File TEXT, \"References\" INTEGER);"
    "CREATE INDEX inxWord ON ROM (Word);"
    "CREATE TABLE tblSuggest (fldError TEXT, fldCorrection TEXT, fldSuggestNotes TEXT);"
    "CREATE INDEX inxError ON tblSuggest (fldError);";

// The low byte is SQLite's primary code, and extended codes add detail above it:
// SQLITE_BUSY_SNAPSHOT, 517, gives 517 & 0xff = 5, which is SQLITE_BUSY and so Locked.
WordsOpenFailure FailureOf(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return WordsOpenFailure::NotADatabase;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return WordsOpenFailure::Locked;
        case SQLITE_CANTOPEN:
            return WordsOpenFailure::Missing;
        default:
            return WordsOpenFailure::Faulty;
    }
}

}  // namespace

WordsDatabase::WordsDatabase()
    : rom_(database_, words::kRom, words::kWord,
           {words::kWord, words::kDefinition, words::kFile, words::kReferences}),
      suggest_(database_, words::kSuggest, words::kError,
               {words::kError, words::kCorrection, words::kSuggestNotes}) {}

WordsDatabase::~WordsDatabase() {
    Close();
}

bool WordsDatabase::Fail(WordsOpenFailure failure) {
    failure_ = failure;
    // Read before the closes and put back after them, so LastError() still describes the failure
    // whatever closing does to the stored error.
    const QString error = database_.LastError();
    const int code = database_.LastErrorCode();
    rom_.Close();
    suggest_.Close();
    database_.Close();
    database_.SetError(code, error);
    return false;
}

bool WordsDatabase::Open(const QString& name) {
    Close();
    // Names come from settings and captions, often upper-cased.
    const QString path = ResolvePath(name);
    path_ = path.isEmpty() ? name : path;
    failure_ = WordsOpenFailure::None;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        database_.SetError(SQLITE_CANTOPEN, QStringLiteral("no such file"));
        return Fail(WordsOpenFailure::Missing);
    }
    if (!database_.Open(path, sqlite::Database::Mode::ReadWrite))
        return Fail(FailureOf(database_.LastErrorCode()));

    // The first read of the file: a file that is no database fails here.
    sqlite::Statement version;
    if (!version.Prepare(database_, QStringLiteral("PRAGMA user_version")))
        return Fail(FailureOf(database_.LastErrorCode()));
    if (version.Next() != sqlite::Statement::Step::Row)
        return Fail(FailureOf(database_.LastErrorCode()));
    const qint64 schema = version.ColumnInt64(0);
    version.Finalize();
    // SQLite gives 0 where user_version was never set, so a database from a program that left it
    // unset is refused here too: 0 < 1 is OldVersion.
    if (schema < kWordsSchemaVersion) {
        database_.SetError(SQLITE_ERROR,
                           QStringLiteral("words database of schema version %1, this program "
                                          "reads version %2: make the database again")
                               .arg(schema)
                               .arg(kWordsSchemaVersion));
        return Fail(WordsOpenFailure::OldVersion);
    }
    if (schema > kWordsSchemaVersion) {
        database_.SetError(SQLITE_ERROR,
                           QStringLiteral("words database of schema version %1, made by a "
                                          "later program; this program reads version %2")
                               .arg(schema)
                               .arg(kWordsSchemaVersion));
        return Fail(WordsOpenFailure::NewerVersion);
    }
    if (!rom_.Open(words::kInxWord)) return Fail(FailureOf(database_.LastErrorCode()));
    if (!suggest_.Open(words::kInxError)) return Fail(FailureOf(database_.LastErrorCode()));
    return true;
}

void WordsDatabase::Close() {
    if (inBatch_) CommitBatch();
    rom_.Close();
    suggest_.Close();
    database_.Close();
}

bool WordsDatabase::BeginBatch() {
    if (inBatch_) return true;
    // IMMEDIATE takes the write lock now, so another writer shows up as a failure here and not at
    // the first update.
    inBatch_ = database_.Execute("BEGIN IMMEDIATE");
    return inBatch_;
}

bool WordsDatabase::CommitBatch() {
    if (!inBatch_) return true;
    if (!database_.Execute("COMMIT")) return false;
    // Reached only when COMMIT worked: after a failure the batch still counts as open, and the
    // caller can commit again or roll back.
    inBatch_ = false;
    return true;
}

void WordsDatabase::RollbackBatch() {
    if (!inBatch_) return;
    database_.Execute("ROLLBACK");
    inBatch_ = false;
}

bool WordsDatabase::CreateEmpty(const QString& path, QString* error) {
    if (QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("file exists: ") + path;
        return false;
    }
    sqlite::Database db;
    // The version is written last, so a file whose tables could not be made keeps user_version 0,
    // which Open refuses.
    const bool ok = db.Open(path, sqlite::Database::Mode::Create) && db.Execute(kSchema) &&
                    db.Execute(QStringLiteral("PRAGMA user_version = %1")
                                   .arg(kWordsSchemaVersion)
                                   .toLatin1()
                                   .constData());
    if (!ok && error) *error = db.LastError();
    return ok;
}

bool WordsDatabase::IsDatabaseFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The header is 15 characters and a zero byte, hence the explicit length of 16. A shorter
    // file, even an empty one, compares unequal and gives false.
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

}  // namespace kel
