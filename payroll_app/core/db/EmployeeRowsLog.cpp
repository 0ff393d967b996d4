#include "payroll_app/core/db/EmployeeRowsLog.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CKindRs.h"
#include "payroll_app/core/db/CLstRs.h"
#include "payroll_app/core/db/MonthLog.h"
#include "payroll_app/core/db/MonthPartsLog.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "shared/db/RowDiff.h"

namespace employee_rows_log {

namespace {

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

}  // namespace

void LogPayrollRowsDeleted(platform::dao::Database& db, std::int32_t adrId, const std::string& whose) {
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
                     table, row, adrId, whose, WholeNumber(row, "Jahr"), WholeNumber(row, "Monat"))) {
                record_log::Log(db, entry);
            }
        }
    }
    for (const record_log::Row& row :
         RowsOf(db, CAufRs::kTableName, "AufrollungJahr, AufrollungMonat, Id", adrId)) {
        record_log::Log(db, RowDeleted("Monat", adrId, whose, WholeNumber(row, "AufrollungJahr"),
                                       WholeNumber(row, "AufrollungMonat"), row));
    }
    for (const record_log::Row& row : RowsOf(db, CLstRs::kTableName, "Jahr, Zeitraum, Id", adrId)) {
        const int zeitraum = WholeNumber(row, "Zeitraum");
        record_log::Log(db, RowDeleted(record_log::kAddition, adrId, whose, WholeNumber(row, "Jahr"),
                                       zeitraum >= 1 && zeitraum <= 12 ? zeitraum : 0, row));
    }
}

void LogChildrenAndAccountDeleted(platform::dao::Database& db, std::int32_t adrId, const std::string& whose) {
    for (const record_log::Row& row : RowsOf(db, CKindRs::kTableName, "Id", adrId)) {
        record_log::Log(db, RowDeleted(record_log::kChild, adrId, whose, 0, 0, row));
    }
    if (!db.hasTable(payments::kEmployeeAccountTable)) return;
    for (const record_log::Row& row : RowsOf(db, payments::kEmployeeAccountTable, "Id", adrId)) {
        record_log::Log(db, RowDeleted(record_log::kBankAccount, adrId, whose, 0, 0, row));
    }
}

}  // namespace employee_rows_log
