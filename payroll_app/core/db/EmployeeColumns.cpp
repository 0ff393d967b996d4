#include "payroll_app/core/db/EmployeeColumns.h"

#include "payroll_app/core/db/CAdrRs.h"
#include "platform/dao/Database.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/Transaction.h"

using namespace employee_columns;

void AddEmployeeColumns(platform::dao::Database& db) {
    struct Column {
        const char* name;
        platform::dao::ColumnType type;
        int size;
    };
    const Column columns[] = {
        {kAlterspensionPV, platform::dao::ColumnType::Integer16, 0},
        {kAlterspensionVon, platform::dao::ColumnType::Text, 10},
        {kAlterspensionBis, platform::dao::ColumnType::Text, 10},
        {kFruehererAustritt, platform::dao::ColumnType::Text, 10},
    };
    platform::dao::Transaction transaction(db);
    platform::dao::TableDefinition table = platform::dao::TableDefinition::open(db, CAdrRs::kTableName);
    for (const Column& c : columns) {
        if (table.hasColumn(c.name)) continue;
        platform::dao::ColumnDefinition column;
        column.name = c.name;
        column.type = c.type;
        column.size = c.size;
        table.addColumn(column);
    }
    transaction.commit();
}
