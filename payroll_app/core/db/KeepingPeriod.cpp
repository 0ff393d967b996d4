#include "payroll_app/core/db/KeepingPeriod.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <span>
#include <string_view>

#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "platform/dao/Database.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/SecureDelete.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"

using platform::dao::Database;
using platform::dao::quotedName;
using platform::dao::Statement;
using platform::dao::Value;

namespace keeping_period {

namespace {

struct Dates {
    int lastMonthYear = 0, lastMonth = 0;
    int lastEntryYear = 0;
};

using DatesById = std::map<std::int32_t, Dates>;

void Note(DatesById& dates, std::int64_t adrId, std::int64_t year) {
    if (adrId <= 0 || year <= 0) return;
    Dates& d = dates[static_cast<std::int32_t>(adrId)];
    d.lastEntryYear = std::max(d.lastEntryYear, static_cast<int>(year));
}

// Every (AdrId, year) pair the statement returns.
void NoteAll(Database& db, const std::string& sql, DatesById& dates) {
    Statement read = db.prepare(sql);
    while (read.step()) {
        if (read.columnIsNull(0) || read.columnIsNull(1)) continue;
        Note(dates, read.columnInt64(0), read.columnInt64(1));
    }
}

bool HasColumn(Database& db, const std::string& table, const std::string& column) {
    const std::vector<std::string> columns = db.columnNames(table);
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

// The client file's tables that hold rows of an employee (a column AdrId), but the change log,
// whose rows stay and lose their personal values only.
std::vector<std::string> EmployeeTables(Database& db) {
    std::vector<std::string> tables;
    Statement read = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    while (read.step()) tables.push_back(read.columnText(0));
    std::erase_if(tables, [&db](const std::string& table) {
        return table == change_log::kTableName || !HasColumn(db, table, "AdrId");
    });
    return tables;
}

// The local calendar year of a log row's UTC time "YYYY-MM-DDTHH:MM:SSZ"; 0 when unreadable.
int LocalYear(std::string_view utc) {
    // The local day is the UTC day or one beside it: only on a year's last and first day can the
    // year differ, and only there is the time zone asked.
    if (utc.size() == 20 && utc[4] == '-' && utc[7] == '-' && utc[10] == 'T' && utc[19] == 'Z') {
        const std::string_view monthDay = utc.substr(5, 5);
        int year = 0;
        const auto [end, error] = std::from_chars(utc.data(), utc.data() + 4, year);
        if (error == std::errc() && end == utc.data() + 4 && year > 0 && monthDay != "12-31" && monthDay != "01-01" &&
            monthDay >= "01-01" && monthDay <= "12-31") {
            return year;
        }
    }
    const std::string text(utc);
    std::tm t{};
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec) != 6) {
        return 0;
    }
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    const std::time_t at = timegm(&t);
    std::tm local{};
    if (localtime_r(&at, &local) == nullptr) return 0;
    return local.tm_year + 1900;
}

// Every employee's last stored month and the year of his newest dated record.
DatesById ReadDates(Database& db) {
    DatesById dates;
    {
        Statement months = db.prepare("SELECT AdrId, Jahr, Monat FROM " + quotedName(CAbrRs::kTableName) +
                                      " ORDER BY AdrId, Jahr, Monat");
        while (months.step()) {
            const std::int64_t adrId = months.columnInt64(0);
            if (adrId <= 0) continue;
            Dates& d = dates[static_cast<std::int32_t>(adrId)];
            d.lastMonthYear = static_cast<int>(months.columnInt64(1));
            d.lastMonth = static_cast<int>(months.columnInt64(2));
        }
    }
    for (const std::string& table : EmployeeTables(db)) {
        if (HasColumn(db, table, "Jahr")) NoteAll(db, "SELECT AdrId, Jahr FROM " + quotedName(table), dates);
    }
    if (db.hasTable(CAufRs::kTableName)) {
        const std::string aufrollung = quotedName(CAufRs::kTableName);
        NoteAll(db, "SELECT AdrId, AufrollungJahr FROM " + aufrollung, dates);
        NoteAll(db, "SELECT AdrId, AufrollungAbrJahr FROM " + aufrollung, dates);
    }
    if (db.hasTable(CAdrRs::kTableName)) {
        const std::string adressen = quotedName(CAdrRs::kTableName);
        // "DD.MM.YYYY"; empty when not set.
        NoteAll(db, "SELECT Id, CAST(substr(Eintritt, 7, 4) AS INTEGER) FROM " + adressen, dates);
        NoteAll(db, "SELECT Id, CAST(substr(Austritt, 7, 4) AS INTEGER) FROM " + adressen, dates);
    }
    if (db.hasTable(payments::kTransferLineTable) && db.hasTable(payments::kTransferFileTable)) {
        const std::string join = " FROM " + quotedName(payments::kTransferLineTable) + " l JOIN " +
                                 quotedName(payments::kTransferFileTable) + " f ON f.Id = l.DateiId";
        NoteAll(db, "SELECT l.AdrId, f.Jahr" + join, dates);
        // "DD.MM.YYYY HH:MM": a December's file made in January is a record of January.
        NoteAll(db, "SELECT l.AdrId, CAST(substr(f.Erstellt, 7, 4) AS INTEGER)" + join, dates);
    }
    if (db.hasTable(change_log::kTableName)) {
        // The number and time of each row as it is read, nothing else: a log of millions of rows
        // is never a list in memory.
        Statement log = db.prepare(std::string("SELECT AdrId, Zeit FROM ") + quotedName(change_log::kTableName) +
                                   " WHERE AdrId > 0");
        std::int64_t adrId = 0;
        Dates* of = nullptr;
        while (log.step()) {
            const std::int64_t id = log.columnInt64(0);
            if (id <= 0 || id > INT32_MAX) continue;  // a number that is no employee's (a text among them)
            if (of == nullptr || id != adrId) of = &dates[static_cast<std::int32_t>(adrId = id)];
            const std::span<const unsigned char> time = log.columnBlob(1);
            const int year = LocalYear(std::string_view(reinterpret_cast<const char*>(time.data()), time.size()));
            // A row whose time cannot be read counts as of this very day.
            of->lastEntryYear = std::max(of->lastEntryYear, year > 0 ? year : 9999);
        }
    }
    return dates;
}

// Every column of the employee's row, each with its kind, so that no two rows read alike unless
// they are; empty when there is no such row.
std::string RowImage(Database& db, std::int32_t adrId) {
    Statement read = db.prepare("SELECT * FROM " + quotedName(CAdrRs::kTableName) + " WHERE Id = ?");
    read.bind(1, Value(std::int64_t{adrId}));
    if (!read.step()) return {};
    std::string image;
    for (int column = 0; column < read.columnCount(); ++column) {
        if (read.columnIsNull(column)) {
            image += "N;";
            continue;
        }
        const std::string text = read.columnText(column);
        image += std::to_string(text.size()) + ":" + text + ";";
    }
    return image;
}

bool IsDue(const Dates& d, int currentYear) {
    return d.lastMonthYear > 0 && d.lastEntryYear > 0 && d.lastEntryYear <= LastDueYear(currentYear);
}

}  // namespace

std::vector<DueEmployee> DueEmployees(Database& db, int currentYear) {
    std::vector<DueEmployee> due;
    if (!db.hasTable(CAdrRs::kTableName) || !db.hasTable(CAbrRs::kTableName)) return due;
    const DatesById dates = ReadDates(db);
    Statement employees = db.prepare("SELECT Id, Suchname, Svnummer FROM " + quotedName(CAdrRs::kTableName));
    while (employees.step()) {
        const auto id = static_cast<std::int32_t>(employees.columnInt64(0));
        const auto found = dates.find(id);
        if (found == dates.end() || !IsDue(found->second, currentYear)) continue;
        due.push_back({id, employees.columnIsNull(1) ? std::string() : employees.columnText(1),
                       employees.columnIsNull(2) ? std::string() : employees.columnText(2), found->second.lastMonthYear,
                       found->second.lastMonth, found->second.lastEntryYear, {}});
    }
    for (DueEmployee& employee : due) employee.loadedRow = RowImage(db, employee.adrId);
    std::sort(due.begin(), due.end(), [](const DueEmployee& a, const DueEmployee& b) {
        return a.name != b.name ? a.name < b.name : a.adrId < b.adrId;
    });
    return due;
}

namespace {

void DeleteRowsOf(Database& db, const std::string& table, const char* column, std::int32_t adrId) {
    Statement remove = db.prepare("DELETE FROM " + quotedName(table) + " WHERE " + column + " = ?");
    remove.bind(1, Value(std::int64_t{adrId}));
    remove.execute();
}

}  // namespace

Removal RemoveEmployees(Database& db, const std::vector<DueEmployee>& chosen, int currentYear,
                        const std::string& user) {
    Removal result;
    if (chosen.empty()) return result;
    const platform::dao::SecureDelete overwrite(db);
    platform::dao::Transaction transaction(db);
    // Under the write lock: what another user stored meanwhile counts.
    const DatesById dates = ReadDates(db);
    std::set<std::int32_t> ids;
    for (const DueEmployee& employee : chosen) {
        if (!ids.insert(employee.adrId).second) continue;
        const auto found = dates.find(employee.adrId);
        const std::string onFile = RowImage(db, employee.adrId);
        if (onFile.empty() || onFile != employee.loadedRow || found == dates.end() ||
            !IsDue(found->second, currentYear)) {
            result.notDue.push_back(employee.adrId);
        }
    }
    if (!result.notDue.empty()) return result;  // rolled back: nothing was written

    const std::vector<std::string> tables = EmployeeTables(db);
    for (const std::int32_t id : ids) {
        for (const std::string& table : tables) DeleteRowsOf(db, table, "AdrId", id);
        DeleteRowsOf(db, CAdrRs::kTableName, "Id", id);
    }
    change_log::BlankPersonalValues(db, ids, user);
    // Right after the row that names them: a count row without it is a removal of the release
    // before, whose blanked rows the check takes as they were made.
    change_log::Entry entry;
    entry.kind = kLogKind;
    entry.action = kLogAction;
    entry.fields.push_back({kLogField, "", std::to_string(ids.size())});
    change_log::Append(db, user, entry);
    transaction.commit();
    result.removed.assign(ids.begin(), ids.end());
    return result;
}

}  // namespace keeping_period
