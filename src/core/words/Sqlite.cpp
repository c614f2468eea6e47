/*
 * Wraps a SQLite connection and its prepared statements for Qt types, turning result codes into
 * bool or Step values. A failing SQLite call leaves its code and text in the Database; success
 * does not clear them, so they tell something only right after a failure. Statement keeps a plain
 * pointer to its Database and reports errors there, so the Database has to outlive the runs of its
 * statements. A statement goes through Prepare, Bind, Next, Column and Reset, in that order.
 */
#include "core/words/Sqlite.h"

#include <sqlite3.h>

namespace kel::sqlite {

Database::~Database() {
    Close();
}

void Database::TakeError(int code) {
    errorCode_ = code;
    // SQLite's message belongs to the latest call on the connection, so it is taken before another
    // call can change it; without a connection only the general text for the code is left.
    error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(code));
}

bool Database::Open(const QString& path, Mode mode) {
    Close();
    const int flags =
        mode == Mode::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle: its message is read first, then Close releases
        // it.
        TakeError(rc);
        Close();
        return false;
    }
    // A database another program holds is waited for a moment, not failed at once.
    sqlite3_busy_timeout(db_, 1000);
    sqlite3_extended_result_codes(db_, 1);
    return true;
}

void Database::Close() {
    // The v2 close puts off the release while statements are unfinalized, so a Statement destroyed
    // after its Database can still finalize.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Database::Execute(const char* sql) {
    if (!db_) return false;
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        errorCode_ = rc;
        error_ = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        return false;
    }
    return true;
}

Statement::~Statement() {
    Finalize();
}

void Statement::Finalize() {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

bool Statement::Prepare(Database& database, const QString& sql) {
    Finalize();
    database_ = &database;
    if (!database.Handle()) return false;
    const QByteArray text = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v3(database.Handle(), text.constData(), static_cast<int>(text.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        database.TakeError(rc);
        Finalize();
        return false;
    }
    return true;
}

bool Statement::Bind(int index, const QVariant& value) {
    if (!stmt_) return false;
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
               value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong) {
        rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
    } else if (value.typeId() == QMetaType::Double) {
        rc = sqlite3_bind_double(stmt_, index, value.toDouble());
    } else {
        // Other types go in as their text. SQLITE_TRANSIENT makes SQLite copy the bytes, since
        // text is gone before the statement runs.
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text(stmt_, index, text.constData(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) {
        database_->TakeError(rc);
        return false;
    }
    return true;
}

bool Statement::BindInt64(int index, qint64 value) {
    if (!stmt_) return false;
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) {
        database_->TakeError(rc);
        return false;
    }
    return true;
}

Statement::Step Statement::Next() {
    if (!stmt_) return Step::Error;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) return Step::Done;
    database_->TakeError(rc);
    return Step::Error;
}

void Statement::Reset() {
    if (!stmt_) return;
    // The result is ignored because sqlite3_reset only repeats the error Next has reported. With
    // the bindings cleared, a parameter left unbound in the next run is NULL, not its old value.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

QVariant Statement::Column(int index) const {
    switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, index)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, index));
        default: {
            // The text is fetched before the byte count, because fetching may convert the value to
            // UTF-8 and so change its length.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
            const int bytes = sqlite3_column_bytes(stmt_, index);
            return QVariant(QString::fromUtf8(text, bytes));
        }
    }
}

qint64 Statement::ColumnInt64(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

}  // namespace kel::sqlite
