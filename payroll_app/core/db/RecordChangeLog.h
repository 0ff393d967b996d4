#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "payroll_app/core/db/ChangeLog.h"
#include "platform/dao/Value.h"
#include "shared/db/RowDiff.h"

namespace platform::dao {
class Database;
}

// The change log of the records a clerk keeps by hand (an employee's master data, his children
// and bank account, the client's payee accounts and SV symbols, a month's termination payments):
// what became of one row, found by comparing the row as the file held it before the write with
// the row as the file holds it after, both read inside the write's own transaction. So the log
// tells what the file holds, not what a form meant to write, and a write that fails (and rolls
// back) leaves no row of its log.
namespace record_log {

// The kinds of record this log names.
inline constexpr const char* kEmployee = "Dienstnehmer";
inline constexpr const char* kChild = "Kind";
inline constexpr const char* kBankAccount = "Bankverbindung";
inline constexpr const char* kPayeeAccount = "Zahlungskonto";
inline constexpr const char* kSvSymbol = "SV-Symbol";
inline constexpr const char* kSeverance = "Abfertigung";
inline constexpr const char* kAddition = "Hinzurechnung";
inline constexpr const char* kHolidayCompensation = "Urlaubsersatzleistung";
inline constexpr const char* kNoticeSettlement = "Kündigungsentschädigung";

// A row as the file holds it, read and compared as row_diff does.
using Row = row_diff::Row;
using row_diff::IsBlank;
using row_diff::ReadRow;
using row_diff::ValueText;

// Who and what a row belongs to.
struct Subject {
    std::string kind;         // "Dienstnehmer", "Kind", "SV-Symbol", ...
    std::int32_t adrId = 0;   // 0: no employee
    std::string whose;        // the employee's name as the list shows it
    int jahr = 0, monat = 0;  // 0: no period
    // The column that names the row in a delete's single log row ("Name" of a child); empty: the
    // row of a delete names no field.
    std::string nameColumn;
};

// The columns no clerk sets: the key and the row format.
const std::set<std::string>& KeyColumns();

// What the log keeps of one row's write: none before - "angelegt", one field per column set (its
// first content, each with "" as old value); none after - "gelöscht", one row (naming the row by
// subject.nameColumn's old value); both - "geändert", one field per column whose value changed
// (nothing and zero count as the same). No entry when nothing changed or there was never a row.
// Columns in `ignore` are left out.
std::optional<change_log::Entry> EntryFor(const Subject& subject, const std::optional<Row>& before,
                                          const std::optional<Row>& after,
                                          const std::set<std::string>& ignore = KeyColumns());

// A row removed by a delete of what it belongs to (not a write of its own): the entry "gelöscht"
// of `kind`, one field per column the row held set, with its value as the old one.
change_log::Entry RowDeleted(const std::string& kind, std::int32_t adrId, const std::string& whose, int jahr,
                             int monat, const Row& row);

// Appends EntryFor's rows to the log inside the caller's open transaction, as the logged-in user.
// Throws platform::dao::DatabaseError, so that the caller's transaction rolls back.
void Log(platform::dao::Database& db, const Subject& subject, const std::optional<Row>& before,
         const std::optional<Row>& after, const std::set<std::string>& ignore = KeyColumns());
void Log(platform::dao::Database& db, const change_log::Entry& entry);

// Runs `log`; a database error is shown in the error box and gives FALSE, for a write whose
// failures are results (the caller then rolls back).
bool Logged(const std::function<void()>& log);

// The employee's name as the list shows it ("" when the file holds no such employee). Throws.
std::string EmployeeName(platform::dao::Database& db, std::int32_t adrId);

// A row's log for the length of a write: the row as the file holds it is read when made, and
// Finish logs what became of it. Use inside the write's transaction; throws DatabaseError.
class RowWrite {
public:
    RowWrite(platform::dao::Database& db, std::string table, Subject subject, std::int64_t key,
             std::string keyColumn = "Id");
    // `key`: the row's key after the write (a new row's own); the row is read again there.
    void Finish(std::int64_t key);
    void Finish() { Finish(m_key); }
    Subject& subject() { return m_subject; }

private:
    platform::dao::Database& m_db;
    std::string m_table;
    Subject m_subject;
    std::int64_t m_key;
    std::string m_keyColumn;
    std::optional<Row> m_before;
};

}  // namespace record_log
