#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace kel::sqlite {

// A thin owner of one SQLite connection: opened once, closed with the object.
// Every statement the program runs is prepared with bound parameters; the
// only text run directly is fixed schema and transaction text of our own.
class Database {
public:
    enum class Mode { ReadWrite, Create };

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // False with LastError() set when the file cannot be opened. ReadWrite
    // never creates a file; a file the user may not write opens read-only.
    bool Open(const QString& path, Mode mode);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }

    // Runs fixed text of our own (schema, transactions). False on failure.
    bool Execute(const char* sql);
    QString LastError() const { return error_; }
    int LastErrorCode() const { return errorCode_; }
    void SetError(int code, const QString& text) {
        errorCode_ = code;
        error_ = text;
    }
    // The error the connection holds now, kept as the last error.
    void TakeError(int code);

private:
    sqlite3* db_ = nullptr;
    QString error_;
    int errorCode_ = 0;
};

// One prepared statement of a connection, reused many times: bind, step,
// read, reset.
class Statement {
public:
    enum class Step { Row, Done, Error };

    Statement() = default;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares sql on the connection; false with the connection's error set.
    bool Prepare(Database& database, const QString& sql);
    bool IsPrepared() const { return stmt_ != nullptr; }
    void Finalize();

    // Parameters are numbered from 1. A null QVariant binds NULL.
    bool Bind(int index, const QVariant& value);
    bool BindInt64(int index, qint64 value);
    Step Next();
    // Ready for new bindings and another run.
    void Reset();

    // Columns are numbered from 0; a NULL column reads as a null QVariant.
    QVariant Column(int index) const;
    qint64 ColumnInt64(int index) const;

private:
    Database* database_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace kel::sqlite
