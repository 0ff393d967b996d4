#include "payroll_app/core/db/KeepingPeriod.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <limits>
#include <utility>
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
    // Whether a table beside the log holds a row of his, and whether the log holds a personal value
    // of his: an employee deleted on the address page or by the data reorganisation has no
    // master-data row, his log rows (and perhaps his account or payment lines) stay.
    bool rows = false;
    bool logged = false;
    std::string loggedName;                    // the newest name his log rows hold
    int loggedMonthYear = 0, loggedMonth = 0;  // the newest month his log rows are of
};

using DatesById = std::map<std::int32_t, Dates>;

void Note(DatesById& dates, std::int64_t adrId, std::int64_t year) {
    if (adrId <= 0 || adrId > std::numeric_limits<std::int32_t>::max() || year <= 0) return;
    Dates& d = dates[static_cast<std::int32_t>(adrId)];
    d.lastEntryYear = std::max(d.lastEntryYear, static_cast<int>(std::min<std::int64_t>(year, 9999)));
}

// Every (AdrId, year) pair the statement returns; `rows`: each is a row of him beside the log.
void NoteAll(Database& db, const std::string& sql, DatesById& dates, bool rows = true) {
    Statement read = db.prepare(sql);
    while (read.step()) {
        if (read.columnIsNull(0)) continue;
        const std::int64_t adrId = read.columnInt64(0);
        if (rows && adrId > 0 && adrId <= std::numeric_limits<std::int32_t>::max()) {
            dates[static_cast<std::int32_t>(adrId)].rows = true;
        }
        if (read.columnIsNull(1)) continue;
        Note(dates, adrId, read.columnInt64(1));
    }
}

bool HasColumn(Database& db, const std::string& table, const std::string& column) {
    const std::vector<std::string> columns = db.columnNames(table);
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

// The client file's tables that hold rows of an employee (a column AdrId), but the change log,
// whose rows stay and lose their personal values only, and its secrets, which go with them.
std::vector<std::string> EmployeeTables(Database& db) {
    std::vector<std::string> tables;
    Statement read = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    while (read.step()) tables.push_back(read.columnText(0));
    std::erase_if(tables, [&db](const std::string& table) {
        return table == change_log::kTableName || table == change_log::kKeyTableName || !HasColumn(db, table, "AdrId");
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
        if (HasColumn(db, table, "Jahr")) {
            NoteAll(db, "SELECT AdrId, Jahr FROM " + quotedName(table), dates);
        } else {
            NoteAll(db, "SELECT DISTINCT AdrId, NULL FROM " + quotedName(table), dates);
        }
    }
    if (db.hasTable(CAufRs::kTableName)) {
        const std::string aufrollung = quotedName(CAufRs::kTableName);
        NoteAll(db, "SELECT AdrId, AufrollungJahr FROM " + aufrollung, dates);
        NoteAll(db, "SELECT AdrId, AufrollungAbrJahr FROM " + aufrollung, dates);
    }
    if (db.hasTable(CAdrRs::kTableName)) {
        const std::string adressen = quotedName(CAdrRs::kTableName);
        // "DD.MM.YYYY"; empty when not set.
        NoteAll(db, "SELECT Id, CAST(substr(Eintritt, 7, 4) AS INTEGER) FROM " + adressen, dates, false);
        NoteAll(db, "SELECT Id, CAST(substr(Austritt, 7, 4) AS INTEGER) FROM " + adressen, dates, false);
    }
    if (db.hasTable(payments::kTransferLineTable) && db.hasTable(payments::kTransferFileTable)) {
        const std::string join = " FROM " + quotedName(payments::kTransferLineTable) + " l JOIN " +
                                 quotedName(payments::kTransferFileTable) + " f ON f.Id = l.DateiId";
        NoteAll(db, "SELECT l.AdrId, f.Jahr" + join, dates);
        // "DD.MM.YYYY HH:MM": a December's file made in January is a record of January.
        NoteAll(db, "SELECT l.AdrId, CAST(substr(f.Erstellt, 7, 4) AS INTEGER)" + join, dates);
    }
    if (db.hasTable(change_log::kTableName)) {
        // His rows by their time and by the period they are of (a month of a year after the one it
        // was logged in keeps him as long), whether any still holds a personal value, and the
        // newest name they hold: a deleted employee is named by it.
        Statement read = db.prepare(
            "SELECT AdrId, Zeit, Jahr, Monat, Wessen, "
            "(Wessen IS NOT NULL OR Alt IS NOT NULL OR Neu IS NOT NULL OR Grund IS NOT NULL) FROM " +
            quotedName(change_log::kTableName) + " WHERE AdrId > 0 ORDER BY Nr");
        while (read.step()) {
            const std::int64_t adrId = read.columnInt64(0);
            if (adrId > std::numeric_limits<std::int32_t>::max()) continue;
            // A row whose time cannot be read counts as of this very day.
            const std::span<const unsigned char> time = read.columnBlob(1);
            const int year = LocalYear(std::string_view(reinterpret_cast<const char*>(time.data()), time.size()));
            Note(dates, adrId, year > 0 ? year : 9999);
            const std::int64_t periodYear = read.columnIsNull(2) ? 0 : read.columnInt64(2);
            Note(dates, adrId, periodYear);
            if (read.columnInt64(5) == 0) continue;
            Dates& d = dates[static_cast<std::int32_t>(adrId)];
            d.logged = true;
            if (!read.columnIsNull(4) && !read.columnText(4).empty()) d.loggedName = read.columnText(4);
            const std::int64_t periodMonth = read.columnIsNull(3) ? 0 : read.columnInt64(3);
            if (periodYear > 0 && periodYear <= 9999 && periodMonth >= 1 && periodMonth <= 12 &&
                std::pair(periodYear, periodMonth) > std::pair<std::int64_t, std::int64_t>(d.loggedMonthYear, d.loggedMonth)) {
                d.loggedMonthYear = static_cast<int>(periodYear);
                d.loggedMonth = static_cast<int>(periodMonth);
            }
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

// Due once his newest dated record is past the period, and something tells how old his data are:
// a stored month, or the log's rows of him. A deleted employee (no master-data row) is due only
// while something personal of him is left, a row beside the log or a personal value in it.
bool IsDue(const Dates& d, int currentYear, bool onFile) {
    if (!onFile && !d.rows && !d.logged) return false;
    return (d.lastMonthYear > 0 || d.logged) && d.lastEntryYear > 0 && d.lastEntryYear <= LastDueYear(currentYear);
}

}  // namespace

std::vector<DueEmployee> DueEmployees(Database& db, int currentYear) {
    std::vector<DueEmployee> due;
    if (!db.hasTable(CAdrRs::kTableName) || !db.hasTable(CAbrRs::kTableName)) return due;
    const DatesById dates = ReadDates(db);
    std::set<std::int32_t> onFile;
    Statement employees = db.prepare("SELECT Id, Suchname, Svnummer FROM " + quotedName(CAdrRs::kTableName));
    while (employees.step()) {
        const auto id = static_cast<std::int32_t>(employees.columnInt64(0));
        onFile.insert(id);
        const auto found = dates.find(id);
        if (found == dates.end() || !IsDue(found->second, currentYear, true)) continue;
        due.push_back({id, employees.columnIsNull(1) ? std::string() : employees.columnText(1),
                       employees.columnIsNull(2) ? std::string() : employees.columnText(2), found->second.lastMonthYear,
                       found->second.lastMonth, found->second.lastEntryYear, {}, false});
    }
    // The employees deleted on the address page or by the data reorganisation, by what is left of
    // them: named by the newest name the log holds, their last month the newest one it logged.
    for (const auto& [id, d] : dates) {
        if (onFile.contains(id) || !IsDue(d, currentYear, false)) continue;
        const bool months = d.lastMonthYear > 0;
        due.push_back({id, d.loggedName.empty() ? "Dienstnehmer Nr. " + std::to_string(id) : d.loggedName, {},
                       months ? d.lastMonthYear : d.loggedMonthYear, months ? d.lastMonth : d.loggedMonth,
                       d.lastEntryYear, {}, true});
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
        // A deleted employee is still without a master-data row (nobody took his number meanwhile).
        const std::string onFile = RowImage(db, employee.adrId);
        if (onFile.empty() != employee.deleted || onFile != employee.loadedRow || found == dates.end() ||
            !IsDue(found->second, currentYear, !employee.deleted)) {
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
