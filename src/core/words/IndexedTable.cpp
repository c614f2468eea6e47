#include "core/words/IndexedTable.h"

#include <sqlite3.h>

#include <algorithm>

namespace kel {

namespace {

// The name goes in unchanged, so it must not contain a double quote.
QString Quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Takes off spaces only, not tabs; a text of nothing but spaces becomes empty.
QString RemoveTrailingBlanks(const QString& text) {
    int end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.left(end);
}

}  // namespace

IndexedTable::IndexedTable(sqlite::Database& database, QString table, QString keyField,
                           QStringList fields)
    : database_(database),
      table_(std::move(table)),
      keyField_(std::move(keyField)),
      fields_(std::move(fields)) {
    // MoveNext reads the key at this place in record_, so keyField_ belongs among the fields.
    keyIndex_ = std::max(0, static_cast<int>(fields_.indexOf(keyField_)));
}

IndexedTable::~IndexedTable() = default;

QString IndexedTable::SelectHead() const {
    QStringList columns;
    for (const QString& f : fields_) columns << Quoted(f);
    // The rowid comes first, so field i of the list is column i + 1 of the result; Fetch counts on
    // this.
    return QStringLiteral("SELECT rowid, ") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM ") + Quoted(table_) + QLatin1Char(' ');
}

bool IndexedTable::Open(const QString& indexName) {
    Close();
    // The index must be there: the listing order and the speed of every
    // lookup depend on it.
    sqlite::Statement index;
    if (!index.Prepare(database_, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = "
                                                 "'index' AND name = ?1 AND tbl_name = ?2")))
        return false;
    index.Bind(1, indexName);
    index.Bind(2, table_);
    const sqlite::Statement::Step found = index.Next();
    if (found == sqlite::Statement::Step::Error) return false;
    if (found != sqlite::Statement::Step::Row) {
        // A missing index is just an empty result to SQLite, so the error text has to be set here
        // for LastError to explain the refusal.
        database_.SetError(SQLITE_ERROR, QStringLiteral("no index ") + indexName +
                                             QStringLiteral(" on table ") + table_);
        return false;
    }

    const QString key = Quoted(keyField_);
    // The rowid settles the order of equal keys. Without it, next_ could skip or repeat records
    // that share a key.
    const QString order = QStringLiteral(" ORDER BY ") + key + QStringLiteral(", rowid");
    const QString head = SelectHead();
    QStringList columns, places, sets;
    for (int i = 0; i < fields_.size(); ++i) {
        columns << Quoted(fields_.at(i));
        // Insert and update number their parameters alike, which lets Update bind both in one
        // loop. With three fields these are ?1 to ?3, and the rowid of the update is ?4.
        places << QStringLiteral("?%1").arg(i + 1);
        sets << Quoted(fields_.at(i)) + QStringLiteral(" = ?%1").arg(i + 1);
    }
    const QString rowidPlace = QStringLiteral("?%1").arg(fields_.size() + 1);
    // In next_ the pair is compared as a whole: after key DUP with rowid 7 comes DUP with rowid 9,
    // if there is one, and only then the next greater key. last_ reverses both parts of the order,
    // so it gives the record a forward walk would reach last.
    const bool ok =
        seekEqual_.Prepare(database_, head + QStringLiteral("WHERE ") + key +
                                          QStringLiteral(" = ?1") + order +
                                          QStringLiteral(" LIMIT 1")) &&
        seekAtOrAfter_.Prepare(database_, head + QStringLiteral("WHERE ") + key +
                                              QStringLiteral(" >= ?1") + order +
                                              QStringLiteral(" LIMIT 1")) &&
        first_.Prepare(database_, head + order + QStringLiteral(" LIMIT 1")) &&
        last_.Prepare(database_, head + QStringLiteral(" ORDER BY ") + key +
                                     QStringLiteral(" DESC, rowid DESC LIMIT 1")) &&
        next_.Prepare(database_, head + QStringLiteral("WHERE (") + key +
                                     QStringLiteral(", rowid) > (?1, ?2)") + order +
                                     QStringLiteral(" LIMIT 1")) &&
        insert_.Prepare(database_, QStringLiteral("INSERT INTO ") + Quoted(table_) +
                                       QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                                       QStringLiteral(") VALUES (") +
                                       places.join(QStringLiteral(", ")) + QLatin1Char(')')) &&
        update_.Prepare(database_, QStringLiteral("UPDATE ") + Quoted(table_) +
                                       QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                                       QStringLiteral(" WHERE rowid = ") + rowidPlace) &&
        delete_.Prepare(database_, QStringLiteral("DELETE FROM ") + Quoted(table_) +
                                       QStringLiteral(" WHERE rowid = ?1"));
    // Either all eight statements are ready or none is, so open_ alone tells the other methods
    // that they may run. The text of the failure is kept, while its code becomes SQLITE_ERROR.
    if (!ok) {
        const QString error = database_.LastError();
        Close();
        database_.SetError(SQLITE_ERROR, error);
        return false;
    }
    open_ = true;
    hasRecord_ = false;
    havePosition_ = false;
    noMatch_ = false;
    mode_ = Mode::None;
    return true;
}

void IndexedTable::Close() {
    for (sqlite::Statement* s : {&seekEqual_, &seekAtOrAfter_, &first_, &last_, &next_, &insert_,
                                 &update_, &delete_, &increment_, &incrementRow_})
        s->Finalize();
    incrementField_ = -1;
    keys_.clear();
    keysHeld_ = false;
    open_ = false;
    hasRecord_ = false;
    havePosition_ = false;
    mode_ = Mode::None;
}

bool IndexedTable::Fetch(sqlite::Statement& statement) {
    const sqlite::Statement::Step step = statement.Next();
    // Finding no row is a success. A failure also leaves no current record, so only the result
    // tells the two apart.
    bool ok = step != sqlite::Statement::Step::Error;
    hasRecord_ = step == sqlite::Statement::Step::Row;
    havePosition_ = hasRecord_;
    if (hasRecord_) {
        // The values are copied out before the reset below, after which the statement's columns
        // can no longer be read.
        rowid_ = statement.ColumnInt64(0);
        record_.resize(fields_.size());
        for (int i = 0; i < fields_.size(); ++i) record_[i] = statement.Column(i + 1);
    }
    // Reset at once: a statement left stepping would hold the file's read lock.
    statement.Reset();
    mode_ = Mode::None;
    return ok;
}

bool IndexedTable::PrepareIncrement(int field) {
    if (incrementField_ == field) return true;
    increment_.Finalize();
    incrementRow_.Finalize();
    incrementField_ = -1;
    const QString column = Quoted(fields_.at(field));
    const QString keyColumn = Quoted(keyField_);
    const QString head = QStringLiteral("UPDATE ") + Quoted(table_) + QStringLiteral(" SET ") +
                         column + QStringLiteral(" = COALESCE(") + column +
                         QStringLiteral(", 0) + 1 WHERE rowid = ");
    // By key: the same record as SeekEqual's, the first by key, then rowid.
    if (!increment_.Prepare(database_, head + QStringLiteral("(SELECT rowid FROM ") +
                                           Quoted(table_) + QStringLiteral(" WHERE ") + keyColumn +
                                           QStringLiteral(" = ?1 ORDER BY ") + keyColumn +
                                           QStringLiteral(", rowid LIMIT 1)")) ||
        !incrementRow_.Prepare(database_, head + QStringLiteral("?1")))
        return false;
    incrementField_ = field;
    return true;
}

bool IndexedTable::IncrementFieldOfKey(const QString& key, const QString& name, bool* found) {
    if (found) *found = false;
    if (!open_) return false;
    const int field = FieldIndex(name);
    if (field < 0 || !PrepareIncrement(field)) return false;
    sqlite::Statement* statement = &increment_;
    if (keysHeld_) {
        const auto held = keys_.constFind(key);
        if (held == keys_.constEnd()) return true;
        statement = &incrementRow_;
        statement->BindInt64(1, held->first());
    } else {
        statement->Bind(1, key);
    }
    const sqlite::Statement::Step step = statement->Next();
    statement->Reset();
    if (step == sqlite::Statement::Step::Error) return false;
    if (found) *found = sqlite3_changes(database_.Handle()) > 0;
    return true;
}

bool IndexedTable::HoldKeysInMemory() {
    if (!open_) return false;
    if (keysHeld_) return true;
    // Only text keys: a bound text key never equals a key of another type.
    sqlite::Statement all;
    if (!all.Prepare(database_, QStringLiteral("SELECT rowid, ") + Quoted(keyField_) +
                                    QStringLiteral(" FROM ") + Quoted(table_) +
                                    QStringLiteral(" WHERE typeof(") + Quoted(keyField_) +
                                    QStringLiteral(") = 'text' ORDER BY rowid")))
        return false;
    keys_.clear();
    for (;;) {
        const sqlite::Statement::Step step = all.Next();
        if (step == sqlite::Statement::Step::Error) {
            keys_.clear();
            return false;
        }
        if (step == sqlite::Statement::Step::Done) break;
        keys_[all.Column(1).toString()].append(all.ColumnInt64(0));
    }
    keysHeld_ = true;
    return true;
}

void IndexedTable::ForgetHeldKey(const QVariant& key, qint64 rowid) {
    if (!keysHeld_ || key.isNull()) return;
    const auto held = keys_.find(key.toString());
    if (held == keys_.end()) return;
    held->removeOne(rowid);
    if (held->isEmpty()) keys_.erase(held);
}

void IndexedTable::HoldKey(const QVariant& key, qint64 rowid) {
    if (!keysHeld_ || key.isNull()) return;
    if (key.typeId() != QMetaType::QString) {
        // Stored as the database converts it, which need not be the
        // variant's own text: the keys are no longer known.
        keys_.clear();
        keysHeld_ = false;
        return;
    }
    QVector<qint64>& rowids = keys_[key.toString()];
    rowids.insert(std::lower_bound(rowids.begin(), rowids.end(), rowid), rowid);
}

bool IndexedTable::SeekEqual(const QString& key) {
    if (!open_) return false;
    if (keysHeld_ && !keys_.contains(key)) {
        hasRecord_ = false;
        havePosition_ = false;
        mode_ = Mode::None;
        noMatch_ = true;
        return true;
    }
    seekEqual_.Bind(1, key);
    const bool ok = Fetch(seekEqual_);
    noMatch_ = !hasRecord_;
    return ok;
}

bool IndexedTable::SeekGreaterOrEqual(const QString& key) {
    if (!open_) return false;
    // A padded key sorts after the bare word, so without the trimming the seek would pass over the
    // word itself.
    seekAtOrAfter_.Bind(1, RemoveTrailingBlanks(key));
    const bool ok = Fetch(seekAtOrAfter_);
    noMatch_ = !hasRecord_;
    return ok;
}

bool IndexedTable::MoveFirst() {
    // The moves leave noMatch_ alone; it speaks of the last seek only. Their outcome is read from
    // EndOfTable.
    return open_ && Fetch(first_);
}

bool IndexedTable::MoveLast() {
    return open_ && Fetch(last_);
}

bool IndexedTable::MoveNext() {
    if (!open_) return false;
    // Past the end, or before any positioning, there is nothing to go on from. The call then
    // succeeds without a record, so a walk stays at its end and does not start over.
    if (!havePosition_) return true;
    // NULL in the comparison would match no row and end the walk, so a null key is bound as an
    // empty string instead.
    next_.Bind(1, record_.at(keyIndex_).isNull() ? QVariant(QString()) : record_.at(keyIndex_));
    next_.Bind(2, rowid_);
    return Fetch(next_);
}

int IndexedTable::FieldIndex(const QString& name) const {
    return static_cast<int>(fields_.indexOf(name));
}

QVariant IndexedTable::Field(const QString& name) const {
    const int i = FieldIndex(name);
    if (i < 0) return {};
    // During an add or edit the pending values are seen, not the stored ones.
    if (mode_ != Mode::None) return buffer_.value(i);
    if (!hasRecord_) return {};
    return record_.value(i);
}

bool IndexedTable::SetField(const QString& name, const QVariant& value) {
    const int i = FieldIndex(name);
    if (i < 0 || mode_ == Mode::None) return false;
    buffer_[i] = value;
    return true;
}

void IndexedTable::AddNew() {
    // The current record stays in record_, so CancelUpdate brings it back into view.
    buffer_ = QVector<QVariant>(fields_.size());
    mode_ = Mode::Adding;
}

bool IndexedTable::Edit() {
    if (!hasRecord_) return false;
    // Starts from a full copy because Update writes every field back, changed or not.
    buffer_ = record_;
    mode_ = Mode::Editing;
    return true;
}

bool IndexedTable::Update() {
    if (!open_ || mode_ == Mode::None) return false;
    sqlite::Statement& statement = mode_ == Mode::Adding ? insert_ : update_;
    for (int i = 0; i < fields_.size(); ++i) statement.Bind(i + 1, buffer_.at(i));
    if (mode_ == Mode::Editing) statement.Bind(static_cast<int>(fields_.size()) + 1, rowid_);
    const bool ok = statement.Next() == sqlite::Statement::Step::Done;
    statement.Reset();
    if (!ok) return false;
    if (mode_ == Mode::Adding) {
        rowid_ = sqlite3_last_insert_rowid(database_.Handle());
    } else if (hasRecord_) {
        ForgetHeldKey(record_.value(keyIndex_), rowid_);
    }
    HoldKey(buffer_.value(keyIndex_), rowid_);
    record_ = buffer_;
    hasRecord_ = true;
    havePosition_ = true;
    mode_ = Mode::None;
    return true;
}

bool IndexedTable::Delete() {
    if (!open_ || !hasRecord_) return false;
    delete_.Bind(1, rowid_);
    const bool ok = delete_.Next() == sqlite::Statement::Step::Done;
    delete_.Reset();
    if (ok) {
        hasRecord_ = false;
        ForgetHeldKey(record_.value(keyIndex_), rowid_);
    }
    return ok;
}

}  // namespace kel
