#include "platform/dao/Database.h"

#include "platform/dao/ConnectionSetUp.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/EngineError.h"
#include "platform/dao/FileKeys.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/TextCollation.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::dao {
namespace {

int collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return compareGermanText(
        std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
        std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

std::string describeFile(const char* what, const fs::path& file) {
    return std::string(what) + " der Datenbank " + file.string();
}

void requireKey(std::string_view key, const std::string& context) {
    if (key.empty()) {
        throw DatabaseError(SQLITE_MISUSE, "Es ist kein Datenbankkennwort eingestellt.", context);
    }
}

// The engine's own error for a missing folder is vague; say it plainly.
void requireFolder(const fs::path& file, const std::string& context) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        throw DatabaseError(SQLITE_CANTOPEN, "Der Ordner der Datenbankdatei existiert nicht.",
                            context);
    }
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

Database::~Database() {
    try {
        close();
    } catch (const DatabaseError&) {
        if (db_ != nullptr) sqlite3_close_v2(db_);
    }
}

// ---- Functions of SQL

struct FunctionScope::Slot {
    const Body* body = nullptr;
};

struct FunctionCall {
    static void answer(sqlite3_context* context, int count, sqlite3_value** values);
};

void FunctionCall::answer(sqlite3_context* context, int count, sqlite3_value** values) {
    const FunctionScope::Body* const body = static_cast<FunctionScope::Slot*>(sqlite3_user_data(context))->body;
    if (body == nullptr) {
        sqlite3_result_error(context, "Die Funktion ist hier nicht verfügbar.", -1);
        return;
    }
    // Nothing may be thrown through the engine.
    try {
        sqlite3_result_int64(context, (*body)(FunctionArguments(reinterpret_cast<void* const*>(values), count)));
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    } catch (...) {
        sqlite3_result_error(context, "Die Funktion ist gescheitert.", -1);
    }
}

std::int64_t FunctionArguments::int64(int index) const {
    return index >= 0 && index < count_ ? sqlite3_value_int64(static_cast<sqlite3_value*>(values_[index])) : 0;
}

std::span<const unsigned char> FunctionArguments::bytes(int index) const {
    if (index < 0 || index >= count_) return {};
    // A text's bytes as they are, a number's as text.
    const auto* data = static_cast<const unsigned char*>(sqlite3_value_blob(static_cast<sqlite3_value*>(values_[index])));
    const int size = sqlite3_value_bytes(static_cast<sqlite3_value*>(values_[index]));
    if (data == nullptr || size <= 0) return {};
    return {data, static_cast<std::size_t>(size)};
}

FunctionScope::FunctionScope(Database& db, const std::string& name, int arguments, Body body)
    : body_(std::move(body)) {
    db.requireOpen();
    const std::string key = name + "/" + std::to_string(arguments);
    for (const auto& [defined, slot] : db.functions_) {
        if (defined == key) slot_ = static_cast<Slot*>(slot);
    }
    if (slot_ == nullptr) {
        auto* slot = new Slot;
        // The engine owns the slot from here on, and frees it with the connection.
        const int rc = sqlite3_create_function_v2(
            db.db_, name.c_str(), arguments, SQLITE_UTF8, slot, FunctionCall::answer, nullptr, nullptr,
            [](void* owned) { delete static_cast<Slot*>(owned); });
        if (rc != SQLITE_OK) db.fail(rc, "Funktion " + name);
        db.functions_.emplace_back(key, slot);
        slot_ = slot;
    }
    previous_ = std::exchange(slot_->body, &body_);
}

FunctionScope::~FunctionScope() { slot_->body = previous_; }

void Database::requireClosed(const std::string& context) const {
    if (isOpen()) {
        throw DatabaseError(SQLITE_MISUSE, "Die Datenbank ist bereits geöffnet.", context);
    }
}

void Database::connect(const fs::path& file, std::string_view key, const std::string& context) {
    // The key derived once for this file and password, when the file holds its salt; the password
    // itself when not, or when the derived key is refused (other derivation settings, or a wrong
    // password, which then fails as before).
    std::optional<std::string> derived = derivedFileKey(file, key);
    int rc = SQLITE_OK;
    sqlite3* db = nullptr;
    if (derived) {
        rc = openKeyed(file, *derived, &db);
        wipeKey(*derived);
        if (rc != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    if (db == nullptr) rc = openKeyed(file, key, &db);
    if (rc != SQLITE_OK) {
        const DatabaseError error = engineError(db, rc, context);
        sqlite3_close(db);
        throw error;
    }
    db_ = db;
    file_ = file;
    static std::atomic<std::uint64_t> connections{0};
    connectionNumber_ = ++connections;
}

int Database::openKeyed(const fs::path& file, std::string_view key, sqlite3** opened) const {
    sqlite3* db = nullptr;
    // A plain file name: no URI parsing, and never created here. A connection is used by one
    // thread only (the program has no other), so the engine takes no lock per call on it.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_collation_v2(db, kGermanCollationName, SQLITE_UTF8, nullptr, collate,
                                         nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_extended_result_codes(db, 1);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, static_cast<int>(busyTimeout_.count()));
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kPageCacheSetting, nullptr, nullptr, nullptr);
    // Nothing is read before this: a wrong key shows here and nothing has been written.
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    *opened = db;
    return rc;
}

void Database::create(const fs::path& file, std::string_view key) {
    const std::string context = describeFile("Anlegen", file);
    requireClosed(context);
    requireKey(key, context);
    requireFolder(file, context);
    // Made here, exclusively, so that an existing file is never taken over.
    const int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST) {
            throw DatabaseError(SQLITE_CANTOPEN, "Die Datenbankdatei ist bereits vorhanden.",
                                context);
        }
        throw DatabaseError(SQLITE_CANTOPEN, DatabaseError::describe(SQLITE_CANTOPEN), context,
                            std::strerror(error));
    }
    ::close(fd);
    try {
        connect(file, key, context);
        // An empty file would open under any key: write the encrypted first page now.
        execute("PRAGMA user_version = 0");
    } catch (...) {
        if (db_ != nullptr) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
        }
        std::error_code ec;
        fs::remove(file, ec);
        throw;
    }
}

void Database::open(const fs::path& file, std::string_view key) {
    const std::string context = describeFile("Öffnen", file);
    requireClosed(context);
    requireKey(key, context);
    requireFolder(file, context);
    std::error_code ec;
    if (!fs::exists(file, ec) && !ec) {
        throw DatabaseError(SQLITE_CANTOPEN, "Die Datenbankdatei ist nicht vorhanden.", context);
    }
    connect(file, key, context);
}

void Database::close() {
    afterCommit_.clear();
    if (db_ == nullptr) return;
    std::vector<Statement*> statements;
    statements.swap(statements_);
    for (Statement* s : statements) {
        sqlite3_finalize(s->stmt_);
        s->stmt_ = nullptr;
        s->db_ = nullptr;
        s->hasRow_ = false;
    }
    const int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) throw engineError(db_, rc, describeFile("Schließen", file_));
    db_ = nullptr;
    // The engine freed the functions' slots with the connection.
    functions_.clear();
}

void Database::requireOpen() const {
    if (db_ == nullptr) {
        throw DatabaseError(SQLITE_MISUSE, "Die Datenbank ist nicht geöffnet.", file_.string());
    }
}

void Database::fail(int rc, const std::string& context) const {
    throw engineError(db_, rc, context);
}

void Database::changeKey(std::string_view newKey) {
    const std::string context = describeFile("Ändern des Kennworts", file_);
    requireOpen();
    requireKey(newKey, context);
    const int rc = sqlite3_rekey(db_, newKey.data(), static_cast<int>(newKey.size()));
    if (rc != SQLITE_OK) fail(rc, context);
}

void Database::setBusyTimeout(std::chrono::milliseconds timeout) {
    busyTimeout_ = timeout;
    if (db_ != nullptr) sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
}

Statement Database::prepare(std::string_view sql) {
    requireOpen();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    const std::string context = "Befehl: " + std::string(sql);
    if (rc != SQLITE_OK) fail(rc, context);
    const size_t used = static_cast<size_t>(tail - sql.data());
    if (stmt == nullptr || !isBlank(sql.substr(used))) {
        sqlite3_finalize(stmt);
        throw DatabaseError(SQLITE_MISUSE, "Der Text muss genau einen Datenbankbefehl enthalten.",
                            context);
    }
    return Statement(this, stmt, std::string(sql));
}

void Database::execute(std::string_view sql) { prepare(sql).execute(); }

std::int64_t Database::lastInsertId() const {
    requireOpen();
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const {
    requireOpen();
    return sqlite3_changes(db_);
}

void Database::beginTransaction() { execute("BEGIN IMMEDIATE"); }

void Database::commit() {
    execute("COMMIT");
    committed();
}

void Database::rollback() {
    rolledBack();
    execute("ROLLBACK");
}

void Database::runAfterCommit(std::function<void()> action, const void* key) {
    if (key != nullptr) {
        for (const auto& waiting : afterCommit_) {
            if (waiting.first == key) return;
        }
    }
    afterCommit_.emplace_back(key, std::move(action));
}

void Database::committed() {
    std::vector<std::pair<const void*, std::function<void()>>> actions;
    actions.swap(afterCommit_);
    for (const auto& action : actions) {
        try {
            action.second();
        } catch (...) {
            // The commit stands; the action reports its own failures.
        }
    }
}

bool Database::inTransaction() const { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }

bool Database::hasTable(std::string_view table) {
    quotedName(table);  // refuses a name that is not plain
    Statement s = prepare(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    s.bind(1, std::string(table));
    return s.step();
}

std::vector<std::string> Database::columnNames(std::string_view table) {
    Statement s = prepare("PRAGMA table_info(" + quotedName(table) + ")");
    const int nameColumn = s.columnIndex("name");
    std::vector<std::string> names;
    while (s.step()) names.push_back(s.columnText(nameColumn));
    return names;
}

bool Database::hasIndex(std::string_view table, std::string_view index) {
    Statement s = prepare(
        "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE");
    s.bind(1, indexObjectName(table, index));
    return s.step();
}

void Database::forget(Statement* statement) {
    statements_.erase(std::remove(statements_.begin(), statements_.end(), statement),
                      statements_.end());
}

void Database::moved(Statement* from, Statement* to) {
    std::replace(statements_.begin(), statements_.end(), from, to);
}

}  // namespace platform::dao
