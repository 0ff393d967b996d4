#pragma once

#include "platform/dao/Statement.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace platform::dao {

// One connection to an encrypted database file. Every file is encrypted with a key: create()
// makes a new file, open() opens an existing one and proves the key by reading it. The file is
// opened shared, so a busy timeout lets a second user's short writes finish. Every connection
// knows the German case-insensitive order that text columns declare (TextCollation.h). Every
// failure throws DatabaseError. Not copyable or movable: its statements point at it.
class Database {
public:
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates a new encrypted file. Fails when the file exists, its folder does not, or the key
    // is empty; a file it made before failing is removed again. Leaves the database open.
    void create(const std::filesystem::path& file, std::string_view key);
    // Opens an existing file. Fails, and changes nothing on disk, when it is missing, its folder
    // does not exist, or the key is wrong.
    void open(const std::filesystem::path& file, std::string_view key);
    // Finalizes every statement of the connection and closes it; nothing when closed.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    // A number no other connection of the process has had: it changes with every open or
    // create, so that what a caller keeps of one file is never taken for another's.
    std::uint64_t connectionNumber() const { return connectionNumber_; }

    // Re-encrypts the whole file under a new, non-empty key.
    void changeKey(std::string_view newKey);
    void setBusyTimeout(std::chrono::milliseconds timeout);

    // One statement; text holding more than one is refused.
    Statement prepare(std::string_view sql);
    // Runs a statement that takes no values and returns no rows.
    void execute(std::string_view sql);
    std::int64_t lastInsertId() const;
    // Rows changed by the last insert, update or delete.
    int changes() const;

    // A transaction takes the write lock at once, so two users never deadlock upgrading.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;
    // A number that changes whenever a statement of this connection begins or ends a transaction
    // or rolls part of one back (BEGIN, COMMIT, END, ROLLBACK, ROLLBACK TO, a savepoint begun
    // outside a transaction and its release, however they are run; an engine's own rollback after
    // an error ends the transaction, and the next one begins anew).
    // While the mark stays the same and the connection is in a write transaction, no other
    // connection has written and nothing this one wrote has been undone: what a caller noted of
    // the file meanwhile still holds.
    std::uint64_t transactionMark() const { return transactionMark_; }
    // Runs `action` once after the current transaction commits (through commit() or a
    // Transaction's commit); a rollback drops it. For work that must only follow what is on disk,
    // outside the transaction; an action that throws is not the commit's failure and is dropped.
    // With a key, an action of the same key already waiting for this commit is not added again.
    void runAfterCommit(std::function<void()> action, const void* key = nullptr);

    bool hasTable(std::string_view table);
    // Column names in table order; empty when the table does not exist.
    std::vector<std::string> columnNames(std::string_view table);
    // Whether the table has an index of that (per-table) name.
    bool hasIndex(std::string_view table, std::string_view index);

private:
    friend class Statement;
    void connect(const std::filesystem::path& file, std::string_view key,
                 const std::string& context);
    // Opens the file under one key and reads it, so that a wrong key shows; hands back the
    // connection, open or half-made, with the engine's result.
    int openKeyed(const std::filesystem::path& file, std::string_view key, sqlite3** opened) const;
    void requireOpen() const;
    void requireClosed(const std::string& context) const;
    [[noreturn]] void fail(int rc, const std::string& context) const;
    void forget(Statement* statement);
    void moved(Statement* from, Statement* to);
    friend class Transaction;
    void committed();
    void rolledBack() { afterCommit_.clear(); }
    friend class FunctionScope;

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::chrono::milliseconds busyTimeout_ = kDefaultBusyTimeout;
    std::vector<Statement*> statements_;
    std::vector<std::pair<const void*, std::function<void()>>> afterCommit_;
    std::uint64_t connectionNumber_ = 0;
    std::uint64_t transactionMark_ = 0;
    // The functions FunctionScope defined on the connection ("name/arguments"), each with the
    // slot the engine owns and that says which scope answers.
    std::vector<std::pair<std::string, void*>> functions_;
};

// The values one call of a FunctionScope's function is given, read in place: valid during the
// call only.
class FunctionArguments {
public:
    int count() const { return count_; }
    std::int64_t int64(int index) const;
    // The value's bytes (a text's own, without a copy); empty for NULL.
    std::span<const unsigned char> bytes(int index) const;

private:
    friend struct FunctionCall;
    // The engine's values.
    FunctionArguments(void* const* values, int count) : values_(values), count_(count) {}
    void* const* values_;
    int count_;
};

// While one lives, the statements of the connection may call a function of SQL `name` with
// `arguments` values: the engine hands each call's values to `body`, whose answer is the call's
// value, so that a pass over a table can gather what it needs from every row inside the engine
// and hand out only the rows it keeps. The function is defined once per connection and stays;
// outside a scope a call fails. Defining it anew would need every statement of the connection
// done and would make each prepare itself again. Scopes of one name nest: the newest answers. A
// body that throws fails the statement's step (DatabaseError). Throws DatabaseError.
class FunctionScope {
public:
    using Body = std::function<std::int64_t(const FunctionArguments&)>;
    FunctionScope(Database& db, const std::string& name, int arguments, Body body);
    ~FunctionScope();
    FunctionScope(const FunctionScope&) = delete;
    FunctionScope& operator=(const FunctionScope&) = delete;

    struct Slot;

private:
    Body body_;
    Slot* slot_ = nullptr;
    const Body* previous_ = nullptr;
};

}  // namespace platform::dao
