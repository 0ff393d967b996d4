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
