#include "payroll_app/core/db/PraemieColumns.h"

#include <cstddef>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/PraemienTables.h"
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
    // The earlier months of the year, and all of the year before; a kind takes the latter only
    // where its row of the month says so.
    std::string sql = "SELECT ";
    for (std::size_t k = 0; k < kLStFrei.size(); ++k) {
        const bool vorjahr = calc_legal::PraemieRowAt(static_cast<int>(k), c.Jahr * 100 + c.Monat).zaehltZumVorjahr;
        sql += std::string(k == 0 ? "" : ", ") + "TOTAL(CASE WHEN Jahr = ?1" + (vorjahr ? " OR Jahr = ?2" : "") +
               " THEN ROUND(\"" + kLStFrei[k] + "\" * 100) END)";
    }
    sql += std::string(" FROM \"") + CAbrRs::kTableName +
           "\" WHERE AdrId = ?3 AND ((Jahr = ?1 AND Monat < ?4) OR Jahr = ?2)";
    platform::dao::Statement sums = db.prepare(sql);
    sums.bind(1, platform::dao::Value(std::int64_t{c.Jahr}));
    sums.bind(2, platform::dao::Value(std::int64_t{c.Jahr - 1}));
    sums.bind(3, platform::dao::Value(std::int64_t{adrId}));
    sums.bind(4, platform::dao::Value(std::int64_t{c.Monat}));
    c.PraemieFreiBisher = {};
    if (!sums.step()) return;
    // Summed in whole cents.
    for (std::size_t k = 0; k < kLStFrei.size(); ++k) {
        c.PraemieFreiBisher[k] = sums.columnDouble(static_cast<int>(k)) / 100;
    }
}
