#include "doc_reader/help_core/CQZSqlDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <cstring>

namespace {

struct ConnectionSetting {
    const char* pragma;
    const char* failure;
};

// "show_datatypes" is unknown to SQLite 3, which ignores it; the reader sends it all the same.
// Empty-result callbacks are on from here, so the statement loop reports every statement.
constexpr ConnectionSetting kSettings[] = {
    {"PRAGMA show_datatypes=ON;", "Unable to set PRAGMA show_datatypes = ON - cannot continue"},
    {"PRAGMA empty_result_callbacks = ON;", "Unable to set PRAGMA empty_result_callbacks = ON - cannot continue"},
};

bool onlyWhiteSpace(const char* text) {
    for (; text && *text; ++text) {
        if (!std::strchr(" \t\n\v\f\r", *text)) return false;
    }
    return true;
}

const char* skipWhiteSpace(const char* text) {
    while (*text && std::strchr(" \t\n\v\f\r", *text)) ++text;
    return text;
}

}  // namespace

CQZSqlDatabase::CQZSqlDatabase() = default;

CQZSqlDatabase::~CQZSqlDatabase() { Close(); }

bool CQZSqlDatabase::Open(const std::string& path, std::string& errorText) {
    try {
        Close();
        sqlite3* db = nullptr;
        const int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (code != SQLITE_OK) {
            errorText = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
            sqlite3_close(db);
            return false;
        }
        m_db = db;
        for (const ConnectionSetting& setting : kSettings) {
            std::string detail;
            if (Execute(setting.pragma, nullptr, &detail) != SQLITE_OK) {
                errorText = setting.failure;
                if (!detail.empty()) errorText += "\n\n" + detail;
                Close();
                return false;
            }
        }
        return true;
    } catch (...) {
        errorText = "Unexpected error opening database";
        return m_db != nullptr;
    }
}

void CQZSqlDatabase::Close() {
    if (!m_db) return;
    sqlite3_close(m_db);
    m_db = nullptr;
}

int CQZSqlDatabase::Execute(const std::string& sql, std::unique_ptr<CQZSqlResult>* result, std::string* errorText) {
    return Collect([&](std::optional<std::string>& message) { return RunStatements(sql.c_str(), message); },
                   result, errorText);
}

int CQZSqlDatabase::ExecuteBound(const std::string& sql, const std::vector<std::string>& values,
                                 std::unique_ptr<CQZSqlResult>* result, std::string* errorText) {
    return Collect([&](std::optional<std::string>& message) { return RunBound(sql, values, message); },
                   result, errorText);
}

template <typename Run>
int CQZSqlDatabase::Collect(Run run, std::unique_ptr<CQZSqlResult>* result, std::string* errorText) {
    if (!m_db) {
        if (errorText) *errorText = "No database open";
        return SQLITE_ERROR;
    }
    try {
        m_abort = false;
        m_pending.reset();
        m_resultWanted = result != nullptr;
        std::optional<std::string> message;
        const int code = run(message);
        if (message && errorText) *errorText = *message;
        if (m_pending) m_pending->MoveFirst();
        if (result) *result = std::move(m_pending);
        m_pending.reset();
        m_resultWanted = false;
        return code;
    } catch (...) {
        m_pending.reset();
        m_resultWanted = false;
        return SQLITE_ERROR;
    }
}

int CQZSqlDatabase::RunStatements(const char* sql, std::optional<std::string>& message) {
    int code = SQLITE_OK;
    int schemaRetries = 0;
    // A schema change may fail a statement once; the same text is tried one more time.
    while ((code == SQLITE_OK || (code == SQLITE_SCHEMA && ++schemaRetries < 2)) && sql[0] != '\0') {
        sqlite3_stmt* statement = nullptr;
        const char* rest = nullptr;
        code = sqlite3_prepare_v2(m_db, sql, -1, &statement, &rest);
        if (code != SQLITE_OK) {
            sqlite3_finalize(statement);
            continue;
        }
        if (!statement) {  // white space or a comment
            sql = rest;
            continue;
        }
        bool handlerFailed = false;
        code = CollectRows(statement, handlerFailed);
        if (handlerFailed) return SQLITE_ABORT;
        if (code != SQLITE_SCHEMA) {
            schemaRetries = 0;
            sql = skipWhiteSpace(rest);
        }
    }
    message = ConnectionMessage(code);
    return code;
}

int CQZSqlDatabase::RunBound(const std::string& sql, const std::vector<std::string>& values,
                             std::optional<std::string>& message) {
    sqlite3_stmt* statement = nullptr;
    const char* rest = nullptr;
    int code = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, &rest);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        message = ConnectionMessage(code);
        return code;
    }
    if (!statement || !onlyWhiteSpace(rest)) {
        sqlite3_finalize(statement);
        message = "Exactly one statement expected";
        return SQLITE_MISUSE;
    }
    if (sqlite3_bind_parameter_count(statement) != static_cast<int>(values.size())) {
        sqlite3_finalize(statement);
        message = "Parameter count does not match the values";
        return SQLITE_RANGE;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].size() > static_cast<std::size_t>(INT_MAX)) {
            sqlite3_finalize(statement);
            message = "Parameter value too long";
            return SQLITE_TOOBIG;
        }
        code = sqlite3_bind_text(statement, static_cast<int>(i) + 1, values[i].data(),
                                 static_cast<int>(values[i].size()), SQLITE_TRANSIENT);
        if (code != SQLITE_OK) {
            message = ConnectionMessage(code);
            sqlite3_finalize(statement);
            return code;
        }
    }
    bool handlerFailed = false;
    code = CollectRows(statement, handlerFailed);
    if (handlerFailed) return SQLITE_ABORT;
    message = ConnectionMessage(code);
    return code;
}

int CQZSqlDatabase::CollectRows(sqlite3_stmt* statement, bool& handlerFailed) {
    const int count = sqlite3_column_count(statement);
    std::vector<std::string> nameTexts;
    std::vector<std::string> typeTexts;
    std::vector<const char*> names;
    std::vector<const char*> types;
    std::vector<const char*> values;
    std::vector<int> sizes;
    try {
        const auto n = static_cast<std::size_t>(count);
        nameTexts.resize(n);
        typeTexts.resize(n);
        names.resize(n);
        types.resize(n);
        values.resize(n);
        sizes.resize(n);
    } catch (const std::bad_alloc&) {
        sqlite3_finalize(statement);
        return SQLITE_NOMEM;
    }

    bool reported = false;
    for (;;) {
        const int code = sqlite3_step(statement);
        // A statement without rows is still reported once, without values, so that the caller
        // gets its columns.
        if (code == SQLITE_ROW || (code == SQLITE_DONE && !reported)) {
            if (!reported) {
                // Copies: SQLite's own name texts do not outlive a re-preparation.
                for (int i = 0; i < count; ++i) {
                    const char* name = sqlite3_column_name(statement, i);
                    const char* type = sqlite3_column_decltype(statement, i);
                    nameTexts[i] = name ? name : "";
                    names[i] = nameTexts[i].c_str();
                    if (type) typeTexts[i] = type;
                    types[i] = type ? typeTexts[i].c_str() : nullptr;
                }
                reported = true;
            }
            const bool row = code == SQLITE_ROW;
            for (int i = 0; row && i < count; ++i) {
                if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
                    values[i] = nullptr;
                    sizes[i] = -1;
                } else if (types[i] && CQZSqlColumn::IsBlobType(types[i])) {
                    // A zero-length BLOB comes back as a null pointer; it is a value, not NULL.
                    const void* bytes = sqlite3_column_blob(statement, i);
                    sizes[i] = sqlite3_column_bytes(statement, i);
                    values[i] = bytes ? static_cast<const char*>(bytes) : "";
                } else {
                    values[i] = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                    sizes[i] = -1;
                }
            }
            if (OnRow(count, row ? values.data() : nullptr, row ? sizes.data() : nullptr, names.data(),
                      types.data()) != 0) {
                sqlite3_finalize(statement);
                handlerFailed = true;
                return SQLITE_ABORT;
            }
        }
        if (code != SQLITE_ROW) return sqlite3_finalize(statement);
    }
}

int CQZSqlDatabase::OnRow(int columnCount, const char* const* values, const int* sizes, const char* const* names,
                          const char* const* declaredTypes) {
    if (m_abort || !m_resultWanted) return 0;
    try {
        if (!m_pending) {
            m_pending = std::make_unique<CQZSqlResult>();
            for (int i = 0; i < columnCount; ++i) {
                auto column = std::make_unique<CQZSqlColumn>(names[i]);
                if (declaredTypes[i]) column->SetDeclaredType(declaredTypes[i]);
                m_pending->GetColumns().Add(std::move(column));
            }
        }
        if (!values) return 0;

        // Each value goes to the position of its column in the set, so that a repeated name or a
        // later statement with the same names in another order cannot shift the values.
        const CQZSqlColumnSet& columns = m_pending->GetColumns();
        std::vector<int> source(columns.GetCount(), -1);
        for (int i = 0; i < columnCount; ++i) {
            const auto position = columns.PositionOf(names[i]);
            if (!position) {
                m_abort = true;
                return 0;
            }
            if (source[*position] < 0) source[*position] = i;
        }
        std::vector<char> row;
        for (const int i : source) {
            if (i < 0 || !values[i]) {
                CQZSqlResult::AppendNull(row);
                continue;
            }
            const std::size_t size =
                sizes[i] < 0 ? std::strlen(values[i]) + 1 : static_cast<std::size_t>(sizes[i]);
            if (!CQZSqlResult::AppendValue(row, values[i], size)) {
                m_abort = true;
                return 0;
            }
        }
        m_pending->AddRow(std::move(row));
        return 0;
    } catch (...) {
        return -1;
    }
}

std::optional<std::string> CQZSqlDatabase::ConnectionMessage(int code) const {
    if (code == SQLITE_OK || code != sqlite3_errcode(m_db)) return std::nullopt;
    return std::string(sqlite3_errmsg(m_db));
}
