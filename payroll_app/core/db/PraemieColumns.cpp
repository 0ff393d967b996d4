#include "payroll_app/core/db/PraemieColumns.h"

#include <cstddef>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"

using namespace praemie_columns;

void AddBonusColumns(platform::dao::Database& db) {
    platform::dao::Transaction transaction(db);
    platform::dao::TableDefinition table = platform::dao::TableDefinition::open(db, CAbrRs::kTableName);
    for (const auto* names : {&kBetrag, &kLStFrei}) {
        for (const char* name : *names) {
            if (table.hasColumn(name)) continue;
            platform::dao::ColumnDefinition column;
            column.name = name;
            column.type = platform::dao::ColumnType::Double;
            table.addColumn(column);
        }
    }
    if (!table.hasColumn(kMonatlich)) {
        platform::dao::ColumnDefinition column;
        column.name = kMonatlich;
        column.type = platform::dao::ColumnType::Integer16;
        table.addColumn(column);
    }
    transaction.commit();
}

void LoadPraemieFreiBisher(platform::dao::Database& db, std::int32_t adrId, CTarvCalc& c) {
    std::string sql = "SELECT ";
    for (std::size_t k = 0; k < kLStFrei.size(); ++k) {
        sql += std::string(k == 0 ? "" : ", ") + "TOTAL(ROUND(\"" + kLStFrei[k] + "\" * 100))";
    }
    sql += std::string(" FROM \"") + CAbrRs::kTableName + "\" WHERE AdrId = ? AND Jahr = ? AND Monat < ?";
    platform::dao::Statement sums = db.prepare(sql);
    sums.bind(1, platform::dao::Value(std::int64_t{adrId}));
    sums.bind(2, platform::dao::Value(std::int64_t{c.Jahr}));
    sums.bind(3, platform::dao::Value(std::int64_t{c.Monat}));
    c.PraemieFreiBisher = {};
    if (!sums.step()) return;
    // Summed in whole cents.
    for (std::size_t k = 0; k < kLStFrei.size(); ++k) {
        c.PraemieFreiBisher[k] = sums.columnDouble(static_cast<int>(k)) / 100;
    }
}
