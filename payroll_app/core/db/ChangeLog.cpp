#include "payroll_app/core/db/ChangeLog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <initializer_list>
#include <limits>
#include <map>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>
#include <span>
#include <utility>

#include "payroll_app/core/db/CAdrRs.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/SecureDelete.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"
#include "shared/db/LogChain.h"

using platform::dao::ColumnType;
using platform::dao::Database;
using platform::dao::DatabaseError;
using platform::dao::Statement;
using platform::dao::Value;

namespace change_log {

namespace {

UserSource& CurrentUserSlot() {
    static UserSource source;
    return source;
}

SummaryKeeper& KeeperSlot() {
    static SummaryKeeper keeper;
    return keeper;
}

std::string Sql(const char* head, const char* tail = "") { return std::string(head) + kTableName + tail; }

std::optional<std::string> OptionalString(const Statement& s, int column) {
    if (s.columnIsNull(column)) return std::nullopt;
    return s.columnText(column);
}

// Tells the keeper once per committed transaction that carried rows.
void PublishAfterCommit(Database& db) {
    if (!KeeperSlot()) return;
    // Once per transaction, however many entries it carries: the note follows the commit.
    static const char key = 0;
    db.runAfterCommit(
        [&db] {
            SummaryKeeper keeper = KeeperSlot();
            if (keeper) keeper(db, ReadSummary(db));
        },
        &key);
}

const char kColumns[] =
    "Nr, Zeit, Benutzer, Art, Aktion, AdrId, Wessen, Jahr, Monat, Feld, Alt, Neu, Grund, Salz, Pruefwert, Hash";

// A salt, digest or hash as the chain covers it (hex): a row keeps it as bytes, a row written
// before the log kept them so as the hex text itself.
// Bytes as lower-case hex into `out`, which has room for twice their number.
void HexInto(std::span<const unsigned char> bytes, char* out) {
    static const char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
}

void ReadHex(const Statement& s, int column, std::string& into) {
    const bool bytes = s.columnIsBlob(column);
    const std::span<const unsigned char> stored = s.columnBlob(column);  // a text's own bytes too
    if (!bytes) {
        into.assign(reinterpret_cast<const char*>(stored.data()), stored.size());
        return;
    }
    into.resize(2 * stored.size());
    HexInto(stored, into.data());
}
std::string ReadHex(const Statement& s, int column) {
    std::string hex;
    ReadHex(s, column, hex);
    return hex;
}

// With `chain`, the salt, digest and hash too.
Row ReadRow(const Statement& s, bool chain = true) {
    Row r;
    r.nr = s.columnInt64(0);
    r.time = s.columnText(1);
    r.user = s.columnText(2);
    r.kind = s.columnText(3);
    r.action = s.columnText(4);
    r.adrId = static_cast<std::int32_t>(s.columnInt64(5));
    r.whose = OptionalString(s, 6);
    r.jahr = static_cast<int>(s.columnInt64(7));
    r.monat = static_cast<int>(s.columnInt64(8));
    r.field = s.columnText(9);
    r.oldValue = OptionalString(s, 10);
    r.newValue = OptionalString(s, 11);
    r.reason = OptionalString(s, 12);
    if (!chain) return r;
    ReadHex(s, 13, r.salt);
    ReadHex(s, 14, r.personalDigest);
    ReadHex(s, 15, r.hash);
    return r;
}

// The secrets the digests are keyed with, as the file keeps them: each one checked before use (a
// secret that is not the length the program writes keys nothing; the rows it would key are
// changed rows). keyedFrom: the first row keyed by them (see kKeyTableName).
struct Keys {
    std::map<std::int32_t, log_chain::Key> byOwner;
    std::set<std::int32_t> owners;  // every owner with a row, a damaged secret too
    std::int64_t keyedFrom = 1;
};

// Whose secret keys a row: the employee's, or the file's for a row of no employee.
std::int32_t KeyOwner(std::int64_t adrId) { return adrId > 0 ? static_cast<std::int32_t>(adrId) : 0; }

std::optional<log_chain::Key> StoredKey(const Statement& s, int column) {
    if (!s.columnIsBlob(column)) return std::nullopt;
    const std::span<const unsigned char> stored = s.columnBlob(column);
    if (stored.size() != log_chain::kKeyBytes) return std::nullopt;
    log_chain::Key key;
    std::copy(stored.begin(), stored.end(), key.begin());
    return key;
}

const std::string kAddKeySql = std::string("INSERT INTO ") + kKeyTableName + " (AdrId, Schluessel, AbNr) VALUES (?, ?, ?)";

// The key is bound without a copy: it lives until the row is written.
void BindKey(Statement& add, std::int32_t owner, const log_chain::Key& key, std::optional<std::int64_t> keyedFrom) {
    add.bindInt64(1, owner);
    add.bindBlobKept(2, key);
    if (keyedFrom) {
        add.bindInt64(3, *keyedFrom);
    } else {
        add.bind(3, Value());
    }
}

void InsertKey(Database& db, std::int32_t owner, const log_chain::Key& key, std::optional<std::int64_t> keyedFrom) {
    Statement add = db.prepare(kAddKeySql);
    BindKey(add, owner, key, keyedFrom);
    add.execute();
}

// The keys' table with the file's secret, keying the rows from `keyedFrom` on.
void AddKeyTable(Database& db, std::int64_t keyedFrom) {
    platform::dao::TableDefinition t = platform::dao::TableDefinition::create(db, kKeyTableName);
    platform::dao::ColumnDefinition owner{"AdrId", ColumnType::Integer32};
    owner.rowKey = true;
    t.addColumn(owner);
    t.addColumn({"Schluessel", ColumnType::Bytes});
    t.addColumn({"AbNr", ColumnType::Integer32});
    t.append();
    InsertKey(db, 0, log_chain::NewKey(), keyedFrom);
}

// Every secret on file; without the keys' table no row is keyed.
Keys ReadKeys(Database& db) {
    Keys keys;
    if (!db.hasTable(kKeyTableName)) {
        keys.keyedFrom = std::numeric_limits<std::int64_t>::max();
        return keys;
    }
    Statement read = db.prepare(std::string("SELECT AdrId, Schluessel, AbNr FROM ") + kKeyTableName);
    while (read.step()) {
        const std::int64_t owner = read.columnInt64(0);
        if (owner < 0 || owner > std::numeric_limits<std::int32_t>::max()) continue;
        keys.owners.insert(static_cast<std::int32_t>(owner));
        if (std::optional<log_chain::Key> key = StoredKey(read, 1)) keys.byOwner[static_cast<std::int32_t>(owner)] = *key;
        if (owner == 0 && !read.columnIsNull(2)) keys.keyedFrom = std::max<std::int64_t>(1, read.columnInt64(2));
    }
    return keys;
}

// The row the note followed when the upgrade recomputed the chain, kept in the keys' table under
// an owner no employee has: its number, and its hash as recomputed (AbNr, Schluessel).
constexpr std::int32_t kRekeyedRowOwner = -1;
struct RekeyedRow {
    std::int64_t count = 0;
    std::string hash;  // hex
};
std::optional<RekeyedRow> ReadRekeyedRow(Database& db) {
    if (!db.hasTable(kKeyTableName)) return std::nullopt;
    Statement read = db.prepare(std::string("SELECT AbNr, Schluessel FROM ") + kKeyTableName + " WHERE AdrId = ?");
    read.bindInt64(1, kRekeyedRowOwner);
    if (!read.step() || read.columnIsNull(0) || !read.columnIsBlob(1)) return std::nullopt;
    return RekeyedRow{read.columnInt64(0), log_chain::Hex(read.columnBlob(1))};
}

// Whether `note` names the row the upgrade recomputed with that row's hash of before: the row it
// names now has the hash the upgrade gave it, and another hash is noted.
bool NamesRekeyedRow(Database& db, const Summary& note) {
    const std::optional<RekeyedRow> row = ReadRekeyedRow(db);
    if (!row || note.count != row->count || note.newestHash == row->hash) return false;
    Statement at = db.prepare(Sql("SELECT Hash FROM ", " WHERE Nr = ?"));
    at.bindInt64(1, row->count);
    return at.step() && ReadHex(at, 0) == row->hash;
}

void ForgetRekeyedRow(Database& db) {
    try {
        std::optional<platform::dao::Transaction> own;
        if (!db.inTransaction()) own.emplace(db);
        db.execute(std::string("DELETE FROM ") + kKeyTableName + " WHERE AdrId = " + std::to_string(kRekeyedRowOwner));
        if (own) own->commit();
    } catch (const DatabaseError&) {
        // Kept for another time: it names nothing but a row and its hash.
    }
}

}  // namespace

namespace {

void AddLogTable(Database& db) {
    platform::dao::TableDefinition t = platform::dao::TableDefinition::create(db, kTableName);
    // Every row is written once and read whole (the check, the viewer, the keeping period), so the
    // table keeps nothing beside its rows: the number is the row id, given by the log as one more
    // than the newest row's (no index of its own, no engine's record of the highest number), no
    // index by employee, and no length rule per text, which the log's own values keep anyway.
    platform::dao::ColumnDefinition nr{"Nr", ColumnType::Integer32};
    nr.rowKey = true;
    t.addColumn(nr);
    t.addColumn({"Zeit", ColumnType::Text});
    t.addColumn({"Benutzer", ColumnType::Text});
    t.addColumn({"Art", ColumnType::Text});
    t.addColumn({"Aktion", ColumnType::Text});
    t.addColumn({"AdrId", ColumnType::Integer32});
    t.addColumn({"Wessen", ColumnType::Text});
    t.addColumn({"Jahr", ColumnType::Integer16});
    t.addColumn({"Monat", ColumnType::Integer16});
    t.addColumn({"Feld", ColumnType::Text});
    t.addColumn({"Alt", ColumnType::Text});
    t.addColumn({"Neu", ColumnType::Text});
    t.addColumn({"Grund", ColumnType::Text});
    // The salt, the digest of the personal values and the row's hash as bytes: half the room of
    // their hex, so that fewer pages are written for the rows of a run.
    t.addColumn({"Salz", ColumnType::Bytes});
    t.addColumn({"Pruefwert", ColumnType::Bytes});
    t.addColumn({"Hash", ColumnType::Bytes});
    t.append();
}

}  // namespace

void AddTables(Database& db) {
    AddLogTable(db);
    // A new log keys each of its rows; secrets kept from a log before stay with their employees.
    if (!db.hasTable(kKeyTableName)) {
        AddKeyTable(db, 1);
    } else {
        db.execute(std::string("UPDATE ") + kKeyTableName + " SET AbNr = 1 WHERE AdrId = 0");
    }
}

namespace {

// The log's rows move to a table made anew in the present layout, each as it is (its number,
// values, salt, digest and hash), in their order. The engine overwrites the room and pages the move
// frees: none of the rows' personal values stays behind in the table they moved out of, nor in a
// page whose rows the engine moved on, which the removal after the keeping period must find nowhere
// in the file. `oldIndexes`: the old table's indexes, dropped with it.
void MoveRowsToPresentLayout(Database& db, std::initializer_list<const char*> oldIndexes) {
    const platform::dao::SecureDelete overwrite(db);
    const std::string log = platform::dao::quotedName(kTableName);
    const std::string aside = platform::dao::quotedName(std::string(kTableName) + "_Alt");
    db.execute("ALTER TABLE " + log + " RENAME TO " + aside);
    for (const char* index : oldIndexes) {
        db.execute("DROP INDEX IF EXISTS [" + platform::dao::indexObjectName(kTableName, index) + "]");
    }
    // The rows keep their digests and the keys' table (where there is one) what it says of them.
    AddLogTable(db);
    db.execute(std::string("INSERT INTO ") + log + " (" + kColumns + ") SELECT " + kColumns + " FROM " + aside +
               " ORDER BY Nr");
    db.execute("DROP TABLE " + aside);
}

}  // namespace

bool HasFirstLayout(Database& db) {
    if (!db.hasTable(kTableName)) return false;
    if (db.hasIndex(kTableName, "Primary")) return true;
    Statement made = db.prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    made.bind(1, Value(std::string(kTableName)));
    return made.step() && made.columnText(0).find("AUTOINCREMENT") != std::string::npos;
}

void MoveToRowKeyLayout(Database& db) {
    if (!HasFirstLayout(db)) return;
    // The old table's own index of numbers and its index by employee go with it.
    MoveRowsToPresentLayout(db, {"Primary", "AdrId"});
}

bool HasHexDigestLayout(Database& db) {
    if (!db.hasTable(kTableName)) return false;
    Statement columns = db.prepare("PRAGMA table_info(" + platform::dao::quotedName(kTableName) + ")");
    const int name = columns.columnIndex("name");
    const int type = columns.columnIndex("type");
    while (columns.step()) {
        if (columns.columnText(name) != "Hash") continue;
        std::string declared = columns.columnText(type);
        for (char& c : declared) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return declared != "BLOB";
    }
    return false;
}

void MoveToByteDigestLayout(Database& db) {
    if (!HasHexDigestLayout(db)) return;
    // A column declared for bytes keeps a text as a text: each salt, digest and hash stays the text
    // that was hashed and noted.
    MoveRowsToPresentLayout(db, {});
}

void EnsureLog(Database& db, const std::string& user) {
    if (!db.hasTable(kTableName)) AddTables(db);
    Statement any = db.prepare(Sql("SELECT 1 FROM ", " LIMIT 1"));
    if (any.step()) return;
    Entry begun;
    begun.kind = kKindProtokoll;
    begun.action = kActionBegun;
    Append(db, user, begun);
}

namespace {
int& OffCount() {
    static int off = 0;
    return off;
}
}  // namespace

OffForMeasurement::OffForMeasurement() { ++OffCount(); }
OffForMeasurement::~OffForMeasurement() { --OffCount(); }
bool IsOn() { return OffCount() == 0; }

namespace {

// The two statements every entry runs, prepared once per connection: a run logs thousands of
// entries, and looking a statement up by its text costs about as much as running it.
struct Writer {
    std::uint64_t connection = 0;
    std::optional<Statement> newest, insert;
    // The newest row as this connection last wrote it, and the transaction mark it was written
    // under: while the connection stays in that write transaction it is still the newest (no other
    // user can write, and nothing was rolled back), and the next entry of a run need not read it.
    std::optional<std::uint64_t> newestMark;
    std::int64_t newestNr = 0;
    std::string newestHash;
    // The secrets read or made in the write transaction of keysMark: another user may delete one
    // (a removal) between two transactions, never within this one. Their two statements are
    // prepared once as well: a run makes the secret of every employee it logs for the first time.
    std::optional<Statement> readKey, addKey;
    std::optional<std::uint64_t> keysMark;
    std::map<std::int32_t, log_chain::Key> keys;
    // The employee numbers from keysFree up to (not including) keysTaken that had no secret on file
    // when read in that transaction: a run logs its employees in the order of their numbers, and one
    // read that finds the next secret on file (or none) tells that none of the employees before it
    // has one, so that the first run of a file makes each secret without looking for it first.
    std::int64_t keysFree = 0, keysTaken = 0;
};

Writer& WriterOf(Database& db) {
    static std::map<Database*, Writer> writers;
    Writer& w = writers[&db];
    if (w.connection != db.connectionNumber() || !w.newest || !w.newest->isValid() || !w.insert ||
        !w.insert->isValid()) {
        w.newestMark.reset();
        static const std::string newestSql = Sql("SELECT Nr, Hash FROM ", " ORDER BY Nr DESC LIMIT 1");
        static const std::string insertSql =
            Sql("INSERT INTO ", " (") + kColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        w.keysMark.reset();
        w.readKey.reset();
        w.addKey.reset();
        w.newest.reset();
        w.insert.reset();
        w.newest.emplace(db.prepare(newestSql));
        w.insert.emplace(db.prepare(insertSql));
        w.connection = db.connectionNumber();
    }
    return w;
}

// What the connection's writer noted of the log no longer holds (its rows were rewritten, secrets
// deleted): read again by the next entry.
void ForgetWhatWasNoted(Database& db) {
    Writer& w = WriterOf(db);
    w.newestMark.reset();
    w.keysMark.reset();
    w.keys.clear();
    w.keysFree = w.keysTaken = 0;
}

// The secret that keys the rows of `adrId` (the file's for none), made with his first row; a file
// whose log was begun before the secrets has their table made, keying the rows from `nextNr` on.
const log_chain::Key& KeyOf(Database& db, Writer& w, std::int64_t adrId, std::int64_t nextNr) {
    if (w.keysMark != db.transactionMark() || !db.inTransaction()) {
        w.keys.clear();
        w.keysFree = w.keysTaken = 0;
        w.keysMark = db.transactionMark();
    }
    const std::int32_t owner = KeyOwner(adrId);
    if (const auto found = w.keys.find(owner); found != w.keys.end()) return found->second;
    if (!w.readKey || !w.readKey->isValid() || !w.addKey || !w.addKey->isValid()) {
        if (!db.hasTable(kKeyTableName)) AddKeyTable(db, nextNr);
        w.readKey.reset();
        w.addKey.reset();
        w.keysFree = w.keysTaken = 0;
        // His secret, or the next one on file after him; and the one after that, which a run in the
        // order of the employee numbers needs next.
        w.readKey.emplace(db.prepare(std::string("SELECT AdrId, Schluessel FROM ") + kKeyTableName +
                                     " WHERE AdrId >= ? ORDER BY AdrId LIMIT 2"));
        w.addKey.emplace(db.prepare(kAddKeySql));
    }
    if (owner < w.keysFree || owner >= w.keysTaken) {
        Statement& read = *w.readKey;
        read.bindInt64(1, owner);
        std::optional<log_chain::Key> key;
        bool stored = false;
        std::int64_t next = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;  // none after him
        try {
            for (int row = 0; row < 2 && read.step(); ++row) {
                const std::int64_t on = read.columnInt64(0);
                if (on == owner) {
                    stored = true;
                    key = StoredKey(read, 1);
                    continue;
                }
                // His successor's secret, checked as his own is when it is read for his rows; one
                // that does not fit is read again then, and refused.
                const std::optional<log_chain::Key> other = StoredKey(read, 1);
                if (other && on <= std::numeric_limits<std::int32_t>::max()) w.keys[static_cast<std::int32_t>(on)] = *other;
                next = on;
                break;
            }
        } catch (const DatabaseError&) {
            // A table of secrets dropped since the statement was made (a tool's) is made anew.
            read.reset();
            if (db.hasTable(kKeyTableName)) throw;
            w.readKey.reset();
            return KeyOf(db, w, adrId, nextNr);
        }
        read.reset();
        if (stored && !key) {
            throw DatabaseError(1, "Der Schlüssel des Änderungsprotokolls für Dienstnehmer Nr. " + std::to_string(owner) +
                                       " ist beschädigt.",
                                db.file().string());
        }
        w.keysFree = stored ? std::int64_t{owner} + 1 : owner;
        w.keysTaken = next;
        if (key) return w.keys[owner] = *key;
    }
    const log_chain::Key made = log_chain::NewKey();
    Statement& add = *w.addKey;
    add.reset();
    BindKey(add, owner, made, owner == 0 ? std::optional<std::int64_t>(nextNr) : std::nullopt);
    add.execute();
    return w.keys[owner] = made;
}

}  // namespace

void Append(Database& db, const std::string& user, const Entry& entry) {
    if (OffCount() > 0) return;
    std::optional<platform::dao::Transaction> own;
    if (!db.inTransaction()) own.emplace(db);
    // A file the upgrade did not reach (made by a tool, a test) begins its log with its first change;
    // a log that was removed begins anew, which the count kept outside finds. Asked only when the
    // newest row cannot be read: the common store pays for no lookup of the table.
    // The newest row is read in this transaction, which holds the file's lock: another user's rows
    // written before it are the ones this entry follows.
    std::int64_t nr = 0;
    // The hash each row follows, in room kept from the entries before (a run logs thousands).
    thread_local std::string previous;
    Writer* writer = nullptr;
    const auto readNewest = [&] {
        writer = &WriterOf(db);
        if (writer->newestMark == db.transactionMark() && db.inTransaction()) {
            nr = writer->newestNr;
            previous.assign(writer->newestHash);
            return;
        }
        nr = 0;
        previous.clear();
        Statement& last = *writer->newest;
        if (last.step()) {
            nr = last.columnInt64(0);
            ReadHex(last, 1, previous);
        }
        last.reset();  // no read left open between stores
    };
    try {
        readNewest();
    } catch (const DatabaseError&) {
        if (db.hasTable(kTableName)) throw;
        AddTables(db);
        if (entry.action != kActionBegun) EnsureLog(db, user);
        readNewest();
    }
    // Noted again once every row of the entry is written: a row that fails leaves nothing noted.
    writer->newestMark.reset();
    Statement& add = *writer->insert;
    const std::string_view time = log_chain::UtcNowView();
    // The bytes each hash covers, gathered in room kept from the rows before.
    thread_local std::string buffer;
    const Field act;
    const std::size_t rows = entry.fields.empty() ? 1 : entry.fields.size();
    const log_chain::Key& key = KeyOf(db, *writer, entry.adrId, nr + 1);
    for (std::size_t i = 0; i < rows; ++i) {
        const Field& f = entry.fields.empty() ? act : entry.fields[i];
        ++nr;
        // The chain covers the salt and the digest as hex, as it always has; the row keeps bytes.
        const log_chain::Salt salt = log_chain::NewSaltBytes();
        char saltHex[2 * log_chain::kSaltBytes];
        HexInto(salt, saltHex);
        const log_chain::Digest digest = log_chain::KeyedPersonalDigestBytes(
            key, {saltHex, sizeof saltHex}, entry.whose, f.oldValue, f.newValue, entry.reason, buffer);
        char digestHex[2 * log_chain::kDigestBytes];
        HexInto(digest, digestHex);
        log_chain::HashedParts parts;
        parts.nr = nr;
        parts.time = time;
        parts.user = user;
        parts.kind = entry.kind;
        parts.action = entry.action;
        parts.adrId = entry.adrId;
        parts.jahr = entry.jahr;
        parts.monat = entry.monat;
        parts.field = f.name;
        parts.salt = {saltHex, sizeof saltHex};
        parts.personalDigest = {digestHex, sizeof digestHex};
        const log_chain::Digest hash = log_chain::RowHashBytes(previous, parts, buffer);
        // Every value is bound without a copy: each lives until the row is written below.
        add.bindInt64(1, nr);
        add.bindTextKept(2, time);
        add.bindTextKept(3, user);
        add.bindTextKept(4, entry.kind);
        add.bindTextKept(5, entry.action);
        add.bindInt64(6, entry.adrId);
        add.bindTextKept(7, entry.whose);
        add.bindInt64(8, entry.jahr);
        add.bindInt64(9, entry.monat);
        add.bindTextKept(10, f.name);
        add.bindTextKept(11, f.oldValue);
        add.bindTextKept(12, f.newValue);
        add.bindTextKept(13, entry.reason);
        add.bindBlobKept(14, salt);
        add.bindBlobKept(15, digest);
        add.bindBlobKept(16, hash);
        add.execute();
        char hashHex[2 * log_chain::kDigestBytes];
        HexInto(hash, hashHex);
        previous.assign(hashHex, sizeof hashHex);
    }
    writer->newestNr = nr;
    writer->newestHash.assign(previous);
    writer->newestMark = db.transactionMark();
    PublishAfterCommit(db);
    if (own) own->commit();
}

void SetCurrentUserSource(UserSource source) { CurrentUserSlot() = std::move(source); }
void SetCurrentUser(const std::string& user) {
    CurrentUserSlot() = [user] { return user; };
}
std::string CurrentUser() { return CurrentUserSlot() ? CurrentUserSlot()() : std::string(); }

namespace {
std::string& ReasonSlot() {
    static std::string reason;
    return reason;
}
}  // namespace

ReasonScope::ReasonScope(std::string reason) : m_previous(std::exchange(ReasonSlot(), std::move(reason))) {}
ReasonScope::~ReasonScope() { ReasonSlot() = std::move(m_previous); }
std::string CurrentReason() { return ReasonSlot(); }

void SetSummaryKeeper(SummaryKeeper keeper) { KeeperSlot() = std::move(keeper); }

Summary ReadSummary(Database& db) {
    Summary summary;
    Statement last = db.prepare(Sql("SELECT Nr, Hash FROM ", " ORDER BY Nr DESC LIMIT 1"));
    if (last.step()) {
        summary.count = last.columnInt64(0);
        summary.newestHash = ReadHex(last, 1);
    }
    return summary;
}

std::vector<Row> ReadRows(Database& db) {
    std::vector<Row> rows;
    Statement read = db.prepare(std::string("SELECT ") + kColumns + " FROM " + kTableName + " ORDER BY Nr");
    while (read.step()) rows.push_back(ReadRow(read));
    return rows;
}

void ForEachRow(Database& db, const std::string& where, const std::vector<Value>& values,
                const std::function<bool(Row&&)>& take) {
    Statement read = db.prepare(std::string("SELECT ") + kListColumns + " FROM " + kTableName +
                                (where.empty() ? "" : " WHERE " + where) + " ORDER BY Nr");
    for (std::size_t i = 0; i < values.size(); ++i) read.bind(static_cast<int>(i) + 1, values[i]);
    while (read.step()) {
        if (!take(ReadRow(read, false))) return;
    }
}

Row ListRowOf(const Statement& s) { return ReadRow(s, false); }

namespace {

// The employee numbers a removal's row names ("7, 12"); nothing of a text that is not such a list.
std::vector<std::int32_t> NamedNumbers(std::string_view text) {
    std::vector<std::int32_t> numbers;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        std::int32_t number = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        if (error != std::errc() || end != part.data() + part.size() || number <= 0) return {};
        numbers.push_back(number);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return numbers;
}

// For each employee a removal's row names: the number of the newest such row. A row of his
// without personal values before it was blanked by that removal.
std::map<std::int32_t, std::int64_t> RemovedEmployees(Database& db) {
    std::map<std::int32_t, std::int64_t> removed;
    Statement read = db.prepare(Sql("SELECT Nr, Neu FROM ", " WHERE AdrId = 0 AND Art = ? AND Aktion = ? AND Feld = ?"));
    read.bindText(1, kKindKeeping);
    read.bindText(2, kActionRemoved);
    read.bindText(3, kFieldRemovedNumbers);
    while (read.step()) {
        if (read.columnIsNull(1)) continue;
        const std::int64_t nr = read.columnInt64(0);
        for (const std::int32_t adrId : NamedNumbers(read.columnText(1))) {
            std::int64_t& newest = removed[adrId];
            newest = std::max(newest, nr);
        }
    }
    return removed;
}

// The number of the newest removal's row written as the release before the naming row wrote it: a
// count row with no naming row right before it (this release writes the two in one transaction, the
// naming row first); 0 where there is none. Such a removal blanked its employees' rows and named
// nobody, so every employee's row without personal values before it is taken for removed, as it was.
std::int64_t NewestRemovalNamingNobody(Database& db) {
    Statement read = db.prepare(
        Sql("SELECT MAX(c.Nr) FROM ", " AS c WHERE c.AdrId = 0 AND c.Art = ?1 AND c.Aktion = ?2 AND c.Feld = ?3 ") +
        Sql("AND NOT EXISTS (SELECT 1 FROM ",
            " AS n WHERE n.Nr = c.Nr - 1 AND n.AdrId = 0 AND n.Art = ?1 AND n.Aktion = ?2 AND n.Feld = ?4)"));
    read.bindText(1, kKindKeeping);
    read.bindText(2, kActionRemoved);
    read.bindText(3, kFieldRemovedCount);
    read.bindText(4, kFieldRemovedNumbers);
    return read.step() && !read.columnIsNull(0) ? read.columnInt64(0) : 0;
}

// Whether the file shows an employee removed: neither his master-data row nor his secret is left,
// both of which a removal deletes in its transaction (a removal of the release before the secrets
// left none to delete). A row blanked or named as removed for anybody else was changed by hand.
class FileShowsRemoved {
public:
    FileShowsRemoved(Database& db, const Keys& keys) : m_keys(keys) {
        if (db.hasTable(CAdrRs::kTableName)) {
            m_onFile.emplace(db.prepare("SELECT 1 FROM " + platform::dao::quotedName(CAdrRs::kTableName) + " WHERE Id = ?"));
        }
    }
    bool operator()(std::int32_t adrId) const {
        if (const auto found = m_asked.find(adrId); found != m_asked.end()) return found->second;
        bool removed = !m_keys.owners.contains(adrId);
        if (removed && m_onFile) {
            m_onFile->reset();
            m_onFile->bindInt64(1, adrId);
            removed = !m_onFile->step();
            m_onFile->reset();
        }
        return m_asked[adrId] = removed;
    }

private:
    const Keys& m_keys;
    mutable std::optional<Statement> m_onFile;
    mutable std::map<std::int32_t, bool> m_asked;
};

}  // namespace

CheckResult Check(Database& db, const std::optional<Summary>& kept) {
    CheckResult result;
    const std::map<std::int32_t, std::int64_t> removed = RemovedEmployees(db);
    const std::int64_t namingNobody = NewestRemovalNamingNobody(db);
    const Keys keys = ReadKeys(db);
    const FileShowsRemoved showsRemoved(db, keys);
    // Whether the row's personal values went with a removal: one that names him, or one before the
    // removals named anybody; either way the file must show him removed.
    const auto removedBy = [&](std::int64_t adrId, std::int64_t nr) {
        if (adrId <= 0 || adrId > std::numeric_limits<std::int32_t>::max()) return false;
        const auto id = static_cast<std::int32_t>(adrId);
        if (nr >= namingNobody) {
            const auto found = removed.find(id);
            if (found == removed.end() || found->second <= nr) return false;
        }
        return showsRemoved(id);
    };
    // Whether a removal's row names only employees the file shows removed.
    const auto namesOnlyRemoved = [&](std::string_view kind, std::string_view action, std::int64_t adrId,
                                      std::string_view field, std::string_view named) {
        if (adrId != 0 || kind != kKindKeeping || action != kActionRemoved || field != kFieldRemovedNumbers) return true;
        for (const std::int32_t id : NamedNumbers(named)) {
            if (!showsRemoved(id)) return false;
        }
        return true;
    };
    // Whether the row's personal values are those its digest was made of: keyed by its employee's
    // secret, or for a row before the secrets by its salt alone. A row whose secret is gone (or
    // damaged) cannot be shown to be as written.
    const auto digestFits = [&keys](std::int64_t nr, std::int64_t adrId, std::string_view salt, std::string_view whose,
                                    std::string_view oldValue, std::string_view newValue, std::string_view reason,
                                    std::string_view digest, std::string& buffer) {
        if (nr < keys.keyedFrom) {
            return log_chain::PersonalDigest(salt, whose, oldValue, newValue, reason, buffer) == digest;
        }
        const auto key = keys.byOwner.find(KeyOwner(adrId));
        if (key == keys.byOwner.end()) return false;
        const log_chain::Digest made =
            log_chain::KeyedPersonalDigestBytes(key->second, salt, whose, oldValue, newValue, reason, buffer);
        return digest.size() == 2 * made.size() && log_chain::Hex(made) == digest;
    };
    Statement read = db.prepare(std::string("SELECT ") + kColumns + " FROM " + kTableName + " ORDER BY Nr");
    std::string previous;
    std::string buffer;
    std::int64_t expectedNr = 1;
    Value v[13];
    std::string salt, digest, hash;  // hex
    auto text = [&](int i) -> std::string_view {
        if (const auto* s = std::get_if<std::string>(&v[i])) return *s;
        return {};
    };
    auto number = [&](int i) -> std::int64_t {
        if (const auto* n = std::get_if<std::int64_t>(&v[i])) return *n;
        return 0;
    };
    while (read.step()) {
        ++result.rows;
        if (!result.whole) continue;  // counts the rest
        for (int i = 0; i < 13; ++i) read.readColumnInto(i, v[i]);
        ReadHex(read, 13, salt);
        ReadHex(read, 14, digest);
        ReadHex(read, 15, hash);
        const std::int64_t nr = number(0);
        std::string problem;
        const bool blanked = std::holds_alternative<std::monostate>(v[6]) &&
                             std::holds_alternative<std::monostate>(v[10]) &&
                             std::holds_alternative<std::monostate>(v[11]) &&
                             std::holds_alternative<std::monostate>(v[12]);
        if (nr != expectedNr) {
            problem = nr > expectedNr ? "Vor dieser Zeile fehlen Zeilen." : "Die Nummer der Zeile ist doppelt.";
        } else if (!log_chain::IsSaltAsWritten(salt) || (blanked && !removedBy(number(5), nr)) ||
                   (!blanked &&
                    !digestFits(nr, number(5), salt, text(6), text(10), text(11), text(12), digest, buffer)) ||
                   !namesOnlyRemoved(text(3), text(4), number(5), text(9), text(11))) {
            problem = "Ein Wert der Zeile wurde verändert.";
        } else {
            log_chain::HashedParts parts;
            parts.nr = nr;
            parts.time = text(1);
            parts.user = text(2);
            parts.kind = text(3);
            parts.action = text(4);
            parts.adrId = number(5);
            parts.jahr = number(7);
            parts.monat = number(8);
            parts.field = text(9);
            parts.salt = salt;
            parts.personalDigest = digest;
            std::string computed = log_chain::RowHash(previous, parts, buffer);
            if (computed != hash) problem = "Die Zeile oder die Zeile davor wurde verändert.";
            previous = std::move(computed);
        }
        if (!problem.empty()) {
            result.whole = false;
            result.problem = problem;
            result.firstBad = ReadRow(read);
        }
        ++expectedNr;
    }
    // A note of the row the upgrade recomputed, with its hash of before, is taken for the row as it
    // is now: the note could not follow the upgrade.
    std::optional<Summary> noted = kept;
    if (noted && NamesRekeyedRow(db, *noted)) noted->newestHash = ReadRekeyedRow(db)->hash;
    if (result.whole && noted) {
        const std::optional<Summary>& kept = noted;
        if (result.rows < kept->count) {
            result.whole = false;
            result.problem = "Es fehlen die neuesten Zeilen ab Nr. " + std::to_string(result.rows + 1) +
                             ": vermerkt sind " + std::to_string(kept->count) + " Zeilen, im Protokoll stehen " +
                             std::to_string(result.rows) + ".";
        } else if (result.rows == kept->count && previous != kept->newestHash) {
            result.whole = false;
            result.problem = "Die neuesten Zeilen wurden ersetzt: die letzte Zeile passt nicht zum vermerkten Stand.";
        } else if (result.rows > kept->count) {
            // The note outside may lag behind after it could not be written; the row it names must
            // still be the one on file.
            Statement at = db.prepare(Sql("SELECT Hash FROM ", " WHERE Nr = ?"));
            at.bind(1, Value(kept->count));
            const bool fits = kept->count == 0 || (at.step() && ReadHex(at, 0) == kept->newestHash);
            if (!fits) {
                result.whole = false;
                result.problem = "Die Zeile " + std::to_string(kept->count) +
                                 " passt nicht zum vermerkten Stand: Zeilen wurden ersetzt.";
            }
        }
    }
    return result;
}

std::string CheckText(const CheckResult& result) {
    if (result.whole) {
        return result.rows == 1 ? std::string("Das Änderungsprotokoll ist vollständig: die eine Zeile passt.")
                                : "Das Änderungsprotokoll ist vollständig: alle " + std::to_string(result.rows) +
                                      " Zeilen passen.";
    }
    std::string text = "Das Änderungsprotokoll wurde verändert.\n";
    if (result.firstBad) {
        const Row& r = *result.firstBad;
        text += "Die erste Zeile, die nicht passt: Nr. " + std::to_string(r.nr) + " vom " + LocalTimeText(r.time) +
                ", " + r.kind;
        if (r.whose && !r.whose->empty()) text += ", " + *r.whose;
        text += ".\n";
    }
    text += result.problem;
    return text;
}

std::string LocalTimeText(const std::string& utc) {
    std::tm tm{};
    if (utc.size() < 19 || std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                                       &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6) {
        return utc;
    }
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    const std::time_t t = timegm(&tm);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
    return text;
}

namespace {
// Whether the log holds row `nr` with this hash.
bool LogHolds(platform::dao::Database& db, const Summary& note) {
    if (note.count == 0) return true;
    platform::dao::Statement row =
        db.prepare(std::string("SELECT Hash FROM ") + kTableName + " WHERE Nr = ?");
    row.bind(1, platform::dao::Value(note.count));
    return row.step() && ReadHex(row, 0) == note.newestHash;
}

}  // namespace

namespace {
// What a whole log proves and what not: the note is kept in the administration database, which has
// the client files' key, the built-in one unless the firm sets its own.
constexpr const char* kCheckReach =
    "\n\nDie Prüfung zeigt, dass jede Zeile so ist, wie das Programm sie geschrieben hat, und dass keine "
    "der neuesten fehlt, soweit der Stand in der Benutzerverwaltung vermerkt ist. Nicht erkennbar ist, wenn "
    "die Mandantendatei und die Benutzerverwaltung zusammen durch eine ältere Kopie ersetzt oder beide mit dem "
    "Verfahren des Programms neu geschrieben wurden: die Benutzerverwaltung hat dasselbe Datenbankkennwort "
    "wie die Mandantendateien, ohne eigenes das eingebaute. Wer das ausschließen will, setzt ein eigenes "
    "Datenbankkennwort.";
}  // namespace

bool KeepSummary(platform::dao::Database& db, const Summary& now, const Notes& notes) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<std::optional<Summary>> read = notes.read();
        if (!read) return false;
        const std::optional<Summary>& expected = *read;
        if (expected) {
            if (now.count <= expected->count) return true;  // another user noted a newer state
            try {
                if (!LogHolds(db, *expected) && !NamesRekeyedRow(db, *expected)) return false;
            } catch (const platform::dao::DatabaseError&) {
                return false;
            }
        }
        const int kept = notes.keep(expected, now);
        if (kept == 1) return true;
        if (kept < 0) return false;
    }
    return false;
}

std::string CheckWithNotesText(platform::dao::Database& db, const Notes& notes, bool* whole) {
    CatchUpNote(db, notes);
    const std::optional<std::optional<Summary>> read = notes.read();
    const std::optional<Summary> kept = read ? *read : std::nullopt;
    const CheckResult result = Check(db, kept);
    if (whole) *whole = result.whole;
    std::string text = CheckText(result);
    if (!read) {
        text += "\n\nDer vermerkte Stand des Protokolls konnte aus der Benutzerverwaltung nicht gelesen werden; "
                "ob die neuesten Zeilen fehlen, ist nicht geprüft.";
    } else if (!kept) {
        text += "\n\nIn der Benutzerverwaltung ist noch kein Stand des Protokolls vermerkt; "
                "ob die neuesten Zeilen fehlen, ist nicht geprüft.";
    } else if (result.whole && NamesRekeyedRow(db, *kept)) {
        text += "\n\nVermerkt ist der Stand vor der Umstellung der Datenbank: der neue Stand konnte noch nicht "
                "vermerkt werden; die nächste Änderung oder Prüfung vermerkt ihn.";
    } else if (result.whole && result.rows > kept->count) {
        text += "\n\nVermerkt sind erst " + std::to_string(kept->count) +
                " Zeilen: der Stand der neueren konnte nicht vermerkt werden; die nächste Änderung vermerkt ihn.";
    }
    if (const std::int64_t keyedFrom = FirstKeyedRow(db); keyedFrom > 1 && result.rows > 0) {
        text += "\n\nDie Zeilen 1 bis " + std::to_string(std::min(keyedFrom - 1, result.rows)) +
                " wurden nicht mit den Schlüsseln der Dienstnehmer gebildet: bei der Umstellung passte das "
                "Protokoll nicht, es blieb, wie es war. Ihre Prüfwerte sind nur mit dem Salz der Zeile gebildet.";
    }
    if (result.whole) text += kCheckReach;
    return text;
}

std::int64_t BlankPersonalValues(Database& db, std::int32_t adrId, const std::string& user) {
    return BlankPersonalValues(db, std::set<std::int32_t>{adrId}, user);
}

std::int64_t BlankPersonalValues(Database& db, const std::set<std::int32_t>& adrIds, const std::string& user) {
    // The log has no index by employee: one pass over it for up to a few hundred employees.
    constexpr std::size_t kPerPass = 500;
    std::int64_t blanked = 0;
    for (auto from = adrIds.begin(); from != adrIds.end();) {
        std::vector<std::int32_t> ids;
        while (from != adrIds.end() && ids.size() < kPerPass) ids.push_back(*from++);
        std::string marks;
        for (std::size_t i = 0; i < ids.size(); ++i) marks += i == 0 ? "?" : ", ?";
        Statement blank = db.prepare(
            Sql("UPDATE ", " SET Wessen = NULL, Alt = NULL, Neu = NULL, Grund = NULL WHERE AdrId IN (") + marks + ")");
        for (std::size_t i = 0; i < ids.size(); ++i) blank.bindInt64(static_cast<int>(i) + 1, ids[i]);
        blank.execute();
        blanked += db.changes();
    }
    // Their secrets go, and with them any way to test a guess of their values against the digests
    // their rows keep: the engine overwrites the room the secrets took.
    if (db.hasTable(kKeyTableName)) {
        const platform::dao::SecureDelete overwrite(db);
        Statement forget = db.prepare(std::string("DELETE FROM ") + kKeyTableName + " WHERE AdrId = ?");
        for (const std::int32_t adrId : adrIds) {
            if (adrId <= 0) continue;  // the file's own secret keys the rows of no employee
            forget.reset();
            forget.bindInt64(1, adrId);
            forget.execute();
        }
        ForgetWhatWasNoted(db);
    }
    std::string numbers;
    for (const std::int32_t adrId : adrIds) {
        if (!numbers.empty()) numbers += ", ";
        numbers += std::to_string(adrId);
    }
    Entry named;
    named.kind = kKindKeeping;
    named.action = kActionRemoved;
    named.fields.push_back({kFieldRemovedNumbers, "", numbers});
    Append(db, user, named);
    return blanked;
}

namespace {
NotesSource& NotesSourceSlot() {
    static NotesSource source;
    return source;
}
}  // namespace

void SetNotesSource(NotesSource source) { NotesSourceSlot() = std::move(source); }

std::int64_t FirstKeyedRow(Database& db) {
    const Keys keys = ReadKeys(db);
    if (keys.keyedFrom == std::numeric_limits<std::int64_t>::max()) return ReadSummary(db).count + 1;
    return keys.keyedFrom;
}

RekeyResult RekeyDigests(Database& db) {
    RekeyResult result;
    if (!db.hasTable(kTableName)) {
        if (!db.hasTable(kKeyTableName)) AddKeyTable(db, 1);
        return result;
    }
    const bool keyTable = db.hasTable(kKeyTableName);
    if (keyTable && ReadKeys(db).keyedFrom <= 1) return result;
    const Summary before = ReadSummary(db);
    // The rows' own chain decides: a copy restored from before the note's state is keyed all the
    // same. A chain that does not fit stays as it is, its finding kept for the check to name.
    const CheckResult own = Check(db, std::nullopt);
    if (!own.whole) {
        if (!keyTable) AddKeyTable(db, before.count + 1);
        result.leftAsItWas = own;
        return result;
    }
    // The note follows the recomputed chain where it names a row the log holds as it was; a note
    // ahead of the log (a restored copy) or naming another row stays as it was, so that the check
    // still names what is missing. Where it cannot be read, the log's newest row is taken for it.
    // 0: no note follows.
    std::int64_t follows = before.count;
    if (NotesSourceSlot()) {
        const Notes notes = NotesSourceSlot()();
        if (const std::optional<std::optional<Summary>> read = notes.read ? notes.read() : std::nullopt) {
            follows = 0;
            if (*read && (*read)->count > 0 && (*read)->count <= before.count && LogHolds(db, **read)) {
                follows = (*read)->count;
            }
        }
    }
    // The room the old digests took is overwritten: a removed employee's digest keyed by its salt
    // alone would still answer a guess.
    const platform::dao::SecureDelete overwrite(db);
    if (!keyTable) AddKeyTable(db, 1);
    Keys keys = ReadKeys(db);
    const auto keyOf = [&](std::int64_t adrId) -> const log_chain::Key& {
        const std::int32_t owner = KeyOwner(adrId);
        if (const auto found = keys.byOwner.find(owner); found != keys.byOwner.end()) return found->second;
        const log_chain::Key made = log_chain::NewKey();
        db.execute(std::string("DELETE FROM ") + kKeyTableName + " WHERE AdrId = " + std::to_string(owner));
        InsertKey(db, owner, made, owner == 0 ? std::optional<std::int64_t>(1) : std::nullopt);
        return keys.byOwner[owner] = made;
    };
    // In runs of rows by number, each read before it is rewritten.
    constexpr std::int64_t kRun = 20000;
    Statement put = db.prepare(Sql("UPDATE ", " SET Pruefwert = ?, Hash = ? WHERE Nr = ?"));
    std::string previous, buffer;
    std::optional<log_chain::Digest> followedHash;
    std::int64_t after = 0;
    for (;;) {
        std::vector<Row> rows;
        {
            Statement read =
                db.prepare(std::string("SELECT ") + kColumns + " FROM " + kTableName + " WHERE Nr > ? ORDER BY Nr LIMIT ?");
            read.bindInt64(1, after);
            read.bindInt64(2, kRun);
            while (read.step()) rows.push_back(ReadRow(read));
        }
        if (rows.empty()) break;
        for (const Row& r : rows) {
            const bool blanked = !r.whose && !r.oldValue && !r.newValue && !r.reason;
            // A blanked row's values are gone: its digest is keyed by a secret that is dropped at
            // once, so that nothing is left to test a guess against.
            const log_chain::Key throwaway = log_chain::NewKey();
            const log_chain::Digest digest = log_chain::KeyedPersonalDigestBytes(
                blanked ? throwaway : keyOf(r.adrId), r.salt, r.whose.value_or(""), r.oldValue.value_or(""),
                r.newValue.value_or(""), r.reason.value_or(""), buffer);
            const std::string digestHex = log_chain::Hex(digest);
            const log_chain::Digest hash = log_chain::RowHashBytes(previous, log_chain::PartsOfRow(r, digestHex), buffer);
            put.reset();
            put.bindBlob(1, digest);
            put.bindBlob(2, hash);
            put.bindInt64(3, r.nr);
            put.execute();
            previous = log_chain::Hex(hash);
            if (r.nr == follows) followedHash = hash;
            after = r.nr;
        }
    }
    db.execute(std::string("UPDATE ") + kKeyTableName + " SET AbNr = 1 WHERE AdrId = 0");
    // Which row the note that followed names, and its hash now: the note still naming it with its
    // hash of before moves on (CatchUpNote, the next change, the check), not taken for replaced rows.
    if (followedHash) {
        db.execute(std::string("DELETE FROM ") + kKeyTableName + " WHERE AdrId = " + std::to_string(kRekeyedRowOwner));
        Statement mark = db.prepare(kAddKeySql);
        mark.bindInt64(1, kRekeyedRowOwner);
        mark.bindBlob(2, *followedHash);
        mark.bindInt64(3, follows);
        mark.execute();
    }
    ForgetWhatWasNoted(db);
    result.rekeyed = true;
    return result;
}

bool CatchUpNote(Database& db, const Notes& notes) {
    if (!ReadRekeyedRow(db)) return true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<std::optional<Summary>> read = notes.read ? notes.read() : std::nullopt;
        if (!read) return false;
        if (!*read) return true;  // no note yet: the next change writes it
        const Summary& note = **read;
        if (!NamesRekeyedRow(db, note)) {
            const std::optional<RekeyedRow> row = ReadRekeyedRow(db);
            if (note.count > row->count || (note.count == row->count && note.newestHash == row->hash)) {
                ForgetRekeyedRow(db);
            }
            return true;
        }
        const int kept = notes.keep ? notes.keep(note, ReadSummary(db)) : -1;
        if (kept < 0) return false;
        if (kept == 1) {
            ForgetRekeyedRow(db);
            return true;
        }
    }
    return false;
}

bool CatchUpNote(Database& db) {
    if (!NotesSourceSlot()) return true;
    return CatchUpNote(db, NotesSourceSlot()());
}

}  // namespace change_log
