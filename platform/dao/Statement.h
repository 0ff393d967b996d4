#pragma once

#include "platform/dao/Value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace platform::dao {

class Database;

// One prepared statement of a Database. Values only ever enter through bind(). The statement
// belongs to its database: closing or destroying the database finalizes it, after which every
// use throws DatabaseError (isValid() tells). Made by Database::prepare.
class Statement {
public:
    // What running the statement does to its connection's transaction, which the connection's
    // transaction mark follows: a rollback undoes; BEGIN, COMMIT, END, SAVEPOINT and RELEASE may
    // begin or end a transaction.
    enum class TransactionEffect { None, Undoes, MayBeginOrEnd };

    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool isValid() const { return stmt_ != nullptr; }
    const std::string& sql() const { return sql_; }

    // Parameters are numbered from 1 in the order of the '?' in the text.
    void bind(int index, const Value& value);
    // The same for a value whose type the caller knows: no Value is made for it.
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindText(int index, std::string_view text);
    // Bytes kept as they are (a BLOB), copied by the engine.
    void bindBlob(int index, std::span<const unsigned char> bytes);
    // The same without a copy, for a statement bound anew for each of many rows: the engine reads
    // the text or bytes where they are, so the caller keeps them unchanged until the statement has
    // run and is bound again (or finalized).
    void bindTextKept(int index, std::string_view text);
    void bindBlobKept(int index, std::span<const unsigned char> bytes);
    void clearBindings();

    // Runs to the next row: true when one is ready, false when the statement is done.
    bool step();
    // Runs a statement that returns no rows to its end.
    void execute();
    // Back to before the first row; the bound values stay.
    void reset();

    int columnCount() const;
    std::string columnName(int column) const;
    // The column of that name, compared without regard to case; -1 when there is none.
    int columnIndex(std::string_view name) const;

    // Reading needs a current row (the last step() returned true). Columns count from 0.
    bool columnIsNull(int column) const;
    // Whether the column's value is stored as bytes (a BLOB), not as text or a number.
    bool columnIsBlob(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    // The column's bytes as stored, without a copy: valid until the next step(), reset() or read
    // of the same column in another form. Empty for NULL.
    std::span<const unsigned char> columnBlob(int column) const;
    Value columnValue(int column) const;
    // columnValue into `value`, reusing the text's storage it may hold already.
    void readColumnInto(int column, Value& value) const;

private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt, std::string sql);
    void finalize();
    void requireValid() const;
    void requireRow(int column) const;
    [[noreturn]] void fail(int rc) const;

    Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
    bool hasRow_ = false;
    TransactionEffect transactionEffect_ = TransactionEffect::None;
};

}  // namespace platform::dao
