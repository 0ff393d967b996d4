#include "platform/dao/Statement.h"

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/EngineError.h"

#include <cctype>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform::dao {
namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// What a statement does to the connection's transaction, by its first word: ROLLBACK (ROLLBACK TO
// a savepoint too) undoes; BEGIN, COMMIT, END, SAVEPOINT and RELEASE may begin or end one (a
// savepoint begun outside a transaction begins one, and its release ends it).
Statement::TransactionEffect transactionEffect(std::string_view sql) {
    std::size_t at = 0;
    while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at])) != 0) ++at;
    std::size_t end = at;
    while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end])) != 0) ++end;
    const std::string_view word = sql.substr(at, end - at);
    if (equalNoCase(word, "ROLLBACK")) return Statement::TransactionEffect::Undoes;
    for (const char* control : {"BEGIN", "COMMIT", "END", "SAVEPOINT", "RELEASE"}) {
        if (equalNoCase(word, control)) return Statement::TransactionEffect::MayBeginOrEnd;
    }
    return Statement::TransactionEffect::None;
}

}  // namespace

Statement::Statement(Database* db, sqlite3_stmt* stmt, std::string sql)
    : db_(db), stmt_(stmt), sql_(std::move(sql)), transactionEffect_(transactionEffect(sql_)) {
    db_->statements_.push_back(this);
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      sql_(std::move(other.sql_)),
      hasRow_(std::exchange(other.hasRow_, false)),
      transactionEffect_(other.transactionEffect_) {
    if (db_ != nullptr) db_->moved(&other, this);
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        finalize();
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        sql_ = std::move(other.sql_);
        hasRow_ = std::exchange(other.hasRow_, false);
        transactionEffect_ = other.transactionEffect_;
        if (db_ != nullptr) db_->moved(&other, this);
    }
    return *this;
}

Statement::~Statement() { finalize(); }

void Statement::finalize() {
    if (stmt_ != nullptr) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (db_ != nullptr) db_->forget(this);
    db_ = nullptr;
    hasRow_ = false;
}

void Statement::requireValid() const {
    if (stmt_ == nullptr) {
        throw DatabaseError(SQLITE_MISUSE, "Die Datenbank ist nicht geöffnet.", "Befehl: " + sql_);
    }
}

void Statement::requireRow(int column) const {
    requireValid();
    if (!hasRow_) {
        throw DatabaseError(SQLITE_MISUSE, "Es gibt keinen aktuellen Datensatz.",
                            "Befehl: " + sql_);
    }
    if (column < 0 || column >= sqlite3_column_count(stmt_)) {
        throw DatabaseError(SQLITE_RANGE, "Das Feld ist nicht vorhanden.",
                            "Befehl: " + sql_ + "\nSpalte: " + std::to_string(column));
    }
}

void Statement::fail(int rc) const {
    throw engineError(sqlite3_db_handle(stmt_), rc, "Befehl: " + sql_);
}

void Statement::bind(int index, const Value& value) {
    requireValid();
    const int rc = std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return sqlite3_bind_null(stmt_, index);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return sqlite3_bind_int64(stmt_, index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                return sqlite3_bind_double(stmt_, index, v);
            } else {
                return sqlite3_bind_text64(stmt_, index, v.data(), v.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8);
            }
        },
        value);
    if (rc != SQLITE_OK) fail(rc);
}

void Statement::bindInt64(int index, std::int64_t value) {
    requireValid();
    if (const int rc = sqlite3_bind_int64(stmt_, index, value); rc != SQLITE_OK) fail(rc);
}

void Statement::bindDouble(int index, double value) {
    requireValid();
    if (const int rc = sqlite3_bind_double(stmt_, index, value); rc != SQLITE_OK) fail(rc);
}

void Statement::bindText(int index, std::string_view text) {
    requireValid();
    // An empty text is a text, never NULL: the engine wants a pointer for it.
    const int rc = sqlite3_bind_text64(stmt_, index, text.data() != nullptr ? text.data() : "", text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) fail(rc);
}

void Statement::bindBlob(int index, std::span<const unsigned char> bytes) {
    requireValid();
    // A zero-length blob is a value, never NULL: the engine wants a pointer for it.
    static const unsigned char kNone = 0;
    const int rc = sqlite3_bind_blob64(stmt_, index, bytes.empty() ? &kNone : bytes.data(), bytes.size(),
                                       SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(rc);
}

void Statement::bindTextKept(int index, std::string_view text) {
    requireValid();
    const int rc = sqlite3_bind_text64(stmt_, index, text.data() != nullptr ? text.data() : "", text.size(),
                                       SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) fail(rc);
}

void Statement::bindBlobKept(int index, std::span<const unsigned char> bytes) {
    requireValid();
    static const unsigned char kNone = 0;
    const int rc = sqlite3_bind_blob64(stmt_, index, bytes.empty() ? &kNone : bytes.data(), bytes.size(),
                                       SQLITE_STATIC);
    if (rc != SQLITE_OK) fail(rc);
}

void Statement::clearBindings() {
    requireValid();
    sqlite3_clear_bindings(stmt_);
}

bool Statement::step() {
    requireValid();
    // Moved before the run: a ROLLBACK that fails may still have undone what it was to undo.
    if (transactionEffect_ == TransactionEffect::Undoes) ++db_->transactionMark_;
    const bool control = transactionEffect_ == TransactionEffect::MayBeginOrEnd;
    const bool wasInTransaction = control && sqlite3_get_autocommit(sqlite3_db_handle(stmt_)) == 0;
    const int rc = sqlite3_step(stmt_);
    if (control && (sqlite3_get_autocommit(sqlite3_db_handle(stmt_)) == 0) != wasInTransaction) ++db_->transactionMark_;
    if (rc == SQLITE_ROW) {
        hasRow_ = true;
        return true;
    }
    hasRow_ = false;
    if (rc == SQLITE_DONE) return false;
    const DatabaseError error = engineError(sqlite3_db_handle(stmt_), rc, "Befehl: " + sql_);
    sqlite3_reset(stmt_);  // ready to run again
    throw error;
}

void Statement::execute() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    requireValid();
    sqlite3_reset(stmt_);  // repeats the last step's error, which step() has reported
    hasRow_ = false;
}

int Statement::columnCount() const {
    requireValid();
    return sqlite3_column_count(stmt_);
}

std::string Statement::columnName(int column) const {
    requireValid();
    const char* name = sqlite3_column_name(stmt_, column);
    if (name == nullptr) {
        throw DatabaseError(SQLITE_RANGE, "Das Feld ist nicht vorhanden.",
                            "Befehl: " + sql_ + "\nSpalte: " + std::to_string(column));
    }
    return name;
}

int Statement::columnIndex(std::string_view name) const {
    requireValid();
    const int count = sqlite3_column_count(stmt_);
    for (int i = 0; i < count; ++i) {
        const char* n = sqlite3_column_name(stmt_, i);
        if (n != nullptr && equalNoCase(n, name)) return i;
    }
    return -1;
}

bool Statement::columnIsNull(int column) const {
    requireRow(column);
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

bool Statement::columnIsBlob(int column) const {
    requireRow(column);
    return sqlite3_column_type(stmt_, column) == SQLITE_BLOB;
}

std::int64_t Statement::columnInt64(int column) const {
    requireRow(column);
    return sqlite3_column_int64(stmt_, column);
}

double Statement::columnDouble(int column) const {
    requireRow(column);
    return sqlite3_column_double(stmt_, column);
}

std::string Statement::columnText(int column) const {
    requireRow(column);
    const auto* text = sqlite3_column_text(stmt_, column);
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

std::span<const unsigned char> Statement::columnBlob(int column) const {
    requireRow(column);
    const void* bytes = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    if (bytes == nullptr || size <= 0) return {};
    return {static_cast<const unsigned char*>(bytes), static_cast<std::size_t>(size)};
}

Value Statement::columnValue(int column) const {
    requireRow(column);
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL: return std::monostate{};
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt_, column);
    default: return columnText(column);
    }
}

void Statement::readColumnInto(int column, Value& value) const {
    requireRow(column);
    // One call into the engine per column: the value's accessors take no lock of the connection.
    sqlite3_value* const cell = sqlite3_column_value(stmt_, column);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_NULL: value = std::monostate{}; return;
    case SQLITE_INTEGER: value = static_cast<std::int64_t>(sqlite3_value_int64(cell)); return;
    case SQLITE_FLOAT: value = sqlite3_value_double(cell); return;
    default: break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
    const auto bytes = static_cast<size_t>(sqlite3_value_bytes(cell));
    std::string* held = std::get_if<std::string>(&value);
    if (held == nullptr) held = &value.emplace<std::string>();
    if (text == nullptr) held->clear();
    else held->assign(text, bytes);
}

}  // namespace platform::dao
