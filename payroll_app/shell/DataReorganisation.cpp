#include "payroll_app/shell/DataReorganisation.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CKindRs.h"
#include "payroll_app/core/db/CLstRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/MonthLog.h"
#include "payroll_app/core/db/MonthPartsLog.h"
#include "payroll_app/core/db/RecordChangeLog.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"
#include "shared/db/RowDiff.h"
#include "shared/db/ShowDaoError.h"

namespace {

// The children of employees the employee table no longer holds, whether or not a month of theirs
// was ever stored, in one transaction: each child's row goes with its log rows ("Kind",
// "gelöscht", every field it held as the old value), so that the log tells who was removed. What
// is an orphan is read in that transaction: a child another user added meanwhile to an employee
// on file stays. Throws DatabaseError (rolled back: no child removed, no row logged).
void RemoveOrphanedChildren(platform::dao::Database& db) {
    platform::dao::Transaction transaction(db);
    std::vector<std::int64_t> orphans;
    {
        platform::dao::Statement read = db.prepare(std::string("SELECT Id FROM ") + CKindRs::kTableName +
                                                   " WHERE AdrId NOT IN (SELECT Id FROM Adressen) ORDER BY AdrId, Id");
        while (read.step()) orphans.push_back(read.columnInt64(0));
    }
    platform::dao::Statement remove = db.prepare(std::string("DELETE FROM ") + CKindRs::kTableName + " WHERE Id = ?");
    for (const std::int64_t id : orphans) {
        const std::optional<row_diff::Row> child = row_diff::ReadRow(db, CKindRs::kTableName, id);
        if (!child) continue;
        remove.reset();
        remove.bind(1, platform::dao::Value(id));
        remove.execute();
        change_log::Entry removed;
        removed.kind = record_log::kChild;
        removed.action = change_log::kDeleted;
        if (const platform::dao::Value* adrId = row_diff::Find(*child, "AdrId")) {
            if (const auto* number = std::get_if<std::int64_t>(adrId)) removed.adrId = static_cast<std::int32_t>(*number);
        }
        for (const row_diff::Change& field : row_diff::ColumnsSet(*child, record_log::KeyColumns())) {
            removed.fields.push_back({field.column, field.newValue, ""});
        }
        record_log::Log(db, removed);
    }
    transaction.commit();
}

// Every row of the employee in a table, each column by name, in the order given.
std::vector<record_log::Row> RowsOf(platform::dao::Database& db, const char* table, const char* order,
                                    std::int32_t adrId) {
    std::vector<record_log::Row> rows;
    platform::dao::Statement read =
        db.prepare(std::string("SELECT * FROM ") + table + " WHERE AdrId = ? ORDER BY " + order);
    read.bind(1, platform::dao::Value(std::int64_t{adrId}));
    while (read.step()) {
        record_log::Row& row = rows.emplace_back();
        for (int c = 0; c < read.columnCount(); ++c) row.emplace_back(read.columnName(c), read.columnValue(c));
    }
    return rows;
}

int WholeNumber(const record_log::Row& row, const char* column) {
    const platform::dao::Value* value = row_diff::Find(row, column);
    if (value == nullptr) return 0;
    if (const auto* number = std::get_if<std::int64_t>(value)) return static_cast<int>(*number);
    if (const auto* number = std::get_if<double>(value)) return static_cast<int>(*number);
    return 0;
}

// A removed row's entry "gelöscht" with every field it held as the old value.
change_log::Entry RowDeleted(const char* kind, std::int32_t adrId, int jahr, int monat, const record_log::Row& row) {
    change_log::Entry entry;
    entry.kind = kind;
    entry.action = change_log::kDeleted;
    entry.adrId = adrId;
    entry.jahr = jahr;
    entry.monat = monat;
    for (const row_diff::Change& field : row_diff::ColumnsSet(row, record_log::KeyColumns())) {
        entry.fields.push_back({field.column, field.newValue, ""});
    }
    return entry;
}

// The log rows "gelöscht" of everything of the employee the removal deletes, in its transaction:
// each computed month; the notice settlement and additions its basis row held and the severance
// and holiday compensation of its Abfertigung row, each with every field it held; each
// recalculation (as a change of the month it recalculated) and each wage-tax addition, with every
// field it held. Read in the transaction, so that the log names what is deleted. Throws
// DatabaseError.
void LogEmployeeRowsDeleted(platform::dao::Database& db, std::int32_t adrId) {
    std::vector<std::pair<int, int>> months;
    {
        platform::dao::Statement read = db.prepare(std::string("SELECT Jahr, Monat FROM ") + CAbrRs::kTableName +
                                                   " WHERE AdrId = ? ORDER BY Jahr, Monat");
        read.bind(1, platform::dao::Value(std::int64_t{adrId}));
        while (read.step()) months.emplace_back(static_cast<int>(read.columnInt64(0)), static_cast<int>(read.columnInt64(1)));
    }
    const std::string user = change_log::CurrentUser();
    for (const auto& [jahr, monat] : months) LogMonthDeleted(db, user, adrId, jahr, monat);
    for (const char* table : {CAbrRs::kTableName, CAbfRs::kTableName}) {
        for (const record_log::Row& row : RowsOf(db, table, "Jahr, Monat, Id", adrId)) {
            for (const change_log::Entry& entry : month_parts_log::DeletedParts(
                     table, row, adrId, "", WholeNumber(row, "Jahr"), WholeNumber(row, "Monat"))) {
                record_log::Log(db, entry);
            }
        }
    }
    for (const record_log::Row& row :
         RowsOf(db, CAufRs::kTableName, "AufrollungJahr, AufrollungMonat, Id", adrId)) {
        record_log::Log(db, RowDeleted("Monat", adrId, WholeNumber(row, "AufrollungJahr"),
                                       WholeNumber(row, "AufrollungMonat"), row));
    }
    for (const record_log::Row& row : RowsOf(db, CLstRs::kTableName, "Jahr, Zeitraum, Id", adrId)) {
        const int zeitraum = WholeNumber(row, "Zeitraum");
        record_log::Log(db, RowDeleted(record_log::kAddition, adrId, WholeNumber(row, "Jahr"),
                                       zeitraum >= 1 && zeitraum <= 12 ? zeitraum : 0, row));
    }
}

}  // namespace

void ReorganiseData(CAdrRs& adr, PayrollRecordSets& payroll) {
    bool found = payroll.abr.MoveFirstRecord(false);
    while (found) {
        const std::int32_t adrId = payroll.abr.AdrId;
        // Whether the employee is gone is read in the transaction that deletes his rows: another
        // user may meanwhile add an employee who takes the Id of one deleted before, and store
        // his first month; those rows are his.
        bool gone = false;
        bool deleted = false;
        try {
            platform::dao::Transaction transaction(adr.database());
            gone = !adr.HasRowWithId(adrId);
            if (gone) LogEmployeeRowsDeleted(adr.database(), adrId);
            if (gone && payroll.abr.DeleteEmployee(adrId) && payroll.erg.DeleteEmployee(adrId) &&
                payroll.auf.DeleteEmployee(adrId) && payroll.abf.DeleteEmployee(adrId) &&
                payroll.lst.DeleteEmployee(adrId)) {
                transaction.commit();
                deleted = true;
            }
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
        }
        if (!gone) {
            found = payroll.abr.MoveNextRecord(false);
            continue;
        }
        if (!deleted) {
            // Told once; rolled back: the sets take the rows again as the file holds them.
            for (CRs* set : std::initializer_list<CRs*>{&payroll.abr, &payroll.erg, &payroll.auf, &payroll.abf,
                                                       &payroll.lst}) {
                set->DoRequery(false);
            }
            return;
        }
        found = payroll.abr.MoveFirstRecord(false);
    }
    try {
        RemoveOrphanedChildren(adr.database());
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
}
