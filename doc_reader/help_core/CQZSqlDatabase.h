#pragma once

#include "doc_reader/help_core/CQZSqlResult.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One read-only SQLite connection of the reader. Execute runs a text of one or more statements
// and collects the rows into a CQZSqlResult; ExecuteBound runs one statement with bound text
// values, for every query that carries a value from outside. Failures come back as SQLite result
// codes and an error text; nothing is shown to the user here.
class CQZSqlDatabase {
public:
    CQZSqlDatabase();
    virtual ~CQZSqlDatabase();
    CQZSqlDatabase(const CQZSqlDatabase&) = delete;
    CQZSqlDatabase& operator=(const CQZSqlDatabase&) = delete;

    // Opens the file read-only (never creating it) and makes the two connection settings.
    bool Open(const std::string& path, std::string& errorText);
    void Close();

    // Returns an SQLite result code (0 success; 1 also without a connection). The caller owns
    // what lands in *result: none when no statement reached the row handler.
    int Execute(const std::string& sql, std::unique_ptr<CQZSqlResult>* result, std::string* errorText);
    // One statement whose ? parameters take the values in order, bound as text.
    int ExecuteBound(const std::string& sql, const std::vector<std::string>& values,
                     std::unique_ptr<CQZSqlResult>* result, std::string* errorText);

private:
    int RunStatements(const char* sql, std::optional<std::string>& message);
    int RunBound(const std::string& sql, const std::vector<std::string>& values,
                 std::optional<std::string>& message);
    // Steps a prepared statement through the row handler and finalizes it. handlerFailed tells a
    // failing row handler apart from a finalize code.
    int CollectRows(sqlite3_stmt* statement, bool& handlerFailed);
    int OnRow(int columnCount, const char* const* values, const int* sizes, const char* const* names,
              const char* const* declaredTypes);
    // Shared frame of Execute and ExecuteBound around one run of statements.
    template <typename Run>
    int Collect(Run run, std::unique_ptr<CQZSqlResult>* result, std::string* errorText);
    // The connection's message when code is the connection's last error.
    std::optional<std::string> ConnectionMessage(int code) const;

    sqlite3* m_db = nullptr;
    std::unique_ptr<CQZSqlResult> m_pending;
    bool m_resultWanted = false;
    bool m_abort = false;
};
