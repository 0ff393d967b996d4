#include "login_lib/AdminChangeLog.h"

#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/Value.h"
#include "shared/db/LogChain.h"

namespace pelmora::admin_log {

using platform::dao::ColumnType;
using platform::dao::Database;
using platform::dao::Statement;
using platform::dao::Value;

namespace {

std::string& UserSlot() {
    static std::string user;
    return user;
}

std::string Sql(const char* head, const char* tail = "") { return std::string(head) + kTableName + tail; }

void AddTable(Database& db) {
    platform::dao::TableDefinition t = platform::dao::TableDefinition::create(db, kTableName);
    t.addColumn({"Nr", ColumnType::Integer32, 0, true});
    t.addColumn({"Zeit", ColumnType::Text, 20});
    t.addColumn({"Benutzer", ColumnType::Text, 30});
    t.addColumn({"Art", ColumnType::Text, 40});
    t.addColumn({"Aktion", ColumnType::Text, 30});
    t.addColumn({"AdrId", ColumnType::Integer32});
    t.addColumn({"Wessen", ColumnType::Text});
    t.addColumn({"Jahr", ColumnType::Integer16});
    t.addColumn({"Monat", ColumnType::Integer16});
    t.addColumn({"Feld", ColumnType::Text, 60});
    t.addColumn({"Alt", ColumnType::Text});
    t.addColumn({"Neu", ColumnType::Text});
    t.addColumn({"Grund", ColumnType::Text});
    t.addColumn({"Salz", ColumnType::Text, 32});
    t.addColumn({"Pruefwert", ColumnType::Text, 64});
    t.addColumn({"Hash", ColumnType::Text, 64});
    t.createIndex({"Primary", {{"Nr"}}, true, true});
    t.append();
}

struct Newest {
    std::int64_t nr = 0;
    std::string hash;
};

Newest ReadNewest(Database& db) {
    Statement read = db.prepare(Sql("SELECT Nr, Hash FROM ", " ORDER BY Nr DESC LIMIT 1"));
    if (!read.step()) return {};
    return {read.columnInt64(0), read.columnText(1)};
}

void AppendRow(Database& db, Newest& newest, const std::string& time, const std::string& user, const Entry& entry,
               const Field* field) {
    const std::string salt = log_chain::NewSalt();
    const std::string oldValue = field != nullptr ? field->oldValue : std::string();
    const std::string newValue = field != nullptr ? field->newValue : std::string();
    const std::string digest = log_chain::PersonalDigest(salt, entry.whose, oldValue, newValue, "");
    log_chain::HashedParts parts;
    parts.nr = newest.nr + 1;
    parts.time = time;
    parts.user = user;
    parts.kind = entry.kind;
    parts.action = entry.action;
    parts.field = field != nullptr ? std::string_view(field->name) : std::string_view();
    parts.salt = salt;
    parts.personalDigest = digest;
    const std::string hash = log_chain::RowHash(newest.hash, parts);
    Statement add = db.prepare(Sql("INSERT INTO ",
                                   " (Nr, Zeit, Benutzer, Art, Aktion, AdrId, Wessen, Jahr, Monat, Feld, Alt, Neu, "
                                   "Grund, Salz, Pruefwert, Hash) VALUES (?, ?, ?, ?, ?, 0, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?)"));
    add.bind(1, Value(parts.nr));
    add.bind(2, Value(time));
    add.bind(3, Value(user));
    add.bind(4, Value(entry.kind));
    add.bind(5, Value(entry.action));
    add.bind(6, Value(entry.whose));
    add.bind(7, Value(std::string(parts.field)));
    add.bind(8, Value(oldValue));
    add.bind(9, Value(newValue));
    add.bind(10, Value(std::string()));
    add.bind(11, Value(salt));
    add.bind(12, Value(digest));
    add.bind(13, Value(hash));
    add.execute();
    newest = {parts.nr, hash};
}

std::optional<std::string> OptionalText(const Statement& s, int column) {
    if (s.columnIsNull(column)) return std::nullopt;
    return s.columnText(column);
}

}  // namespace

void SetLoggedInUser(const std::string& user) { UserSlot() = user; }
const std::string& LoggedInUser() { return UserSlot(); }

void Append(Database& db, const Entry& entry) {
    const std::string time = log_chain::UtcNow();
    const std::string& user = LoggedInUser();
    if (!db.hasTable(kTableName)) AddTable(db);
    Newest newest = ReadNewest(db);
    if (newest.nr == 0) AppendRow(db, newest, time, user, {"Protokoll", "Protokoll begonnen", "", {}}, nullptr);
    if (entry.fields.empty()) {
        AppendRow(db, newest, time, user, entry, nullptr);
        return;
    }
    for (const Field& field : entry.fields) AppendRow(db, newest, time, user, entry, &field);
}

std::vector<Row> ReadRows(Database& db) {
    std::vector<Row> rows;
    if (!db.hasTable(kTableName)) return rows;
    Statement read = db.prepare(
        Sql("SELECT Nr, Zeit, Benutzer, Art, Aktion, Wessen, Feld, Alt, Neu, Salz, Pruefwert, Hash FROM ", " ORDER BY Nr"));
    while (read.step()) {
        Row r;
        r.nr = read.columnInt64(0);
        r.time = read.columnText(1);
        r.user = read.columnText(2);
        r.kind = read.columnText(3);
        r.action = read.columnText(4);
        r.whose = OptionalText(read, 5);
        r.field = read.columnText(6);
        r.oldValue = OptionalText(read, 7);
        r.newValue = OptionalText(read, 8);
        r.salt = read.columnText(9);
        r.personalDigest = read.columnText(10);
        r.hash = read.columnText(11);
        rows.push_back(std::move(r));
    }
    return rows;
}

std::optional<std::int64_t> FirstBadRow(Database& db) {
    std::string previous;
    std::int64_t expected = 1;
    for (const Row& r : ReadRows(db)) {
        if (r.nr != expected) return expected;
        // Nothing removes a value of this log: a row without one was changed, as was one whose salt
        // is not one the program writes.
        if (!r.whose || !r.oldValue || !r.newValue || !log_chain::IsSaltAsWritten(r.salt)) return r.nr;
        if (log_chain::PersonalDigest(r.salt, r.whose.value_or(""), r.oldValue.value_or(""),
                                                  r.newValue.value_or(""), "") != r.personalDigest) {
            return r.nr;
        }
        if (log_chain::RowHash(previous, log_chain::PartsOfRow(r, r.personalDigest)) != r.hash) return r.nr;
        previous = r.hash;
        ++expected;
    }
    return std::nullopt;
}

}  // namespace pelmora::admin_log
