#pragma once

// A client file read whole, to show that opening, upgrading or storing kept what was on file.

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"

namespace client_file_tables {

// Every row of every table, by table and in rowid order, each as its columns by name.
using Row = std::map<std::string, platform::dao::Value>;
using Tables = std::map<std::string, std::vector<Row>>;

inline Tables ReadTables(platform::dao::Database& db) {
    std::vector<std::string> names;
    {
        platform::dao::Statement list =
            db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        while (list.step()) names.push_back(list.columnText(0));
    }
    Tables tables;
    for (const std::string& name : names) {
        platform::dao::Statement rows = db.prepare("SELECT * FROM \"" + name + "\" ORDER BY rowid");
        auto& into = tables[name];
        while (rows.step()) {
            Row row;
            for (int i = 0; i < rows.columnCount(); ++i) row[rows.columnName(i)] = rows.columnValue(i);
            into.push_back(std::move(row));
        }
    }
    return tables;
}

// Every table, row and column of before is in now with its value; new columns may have joined,
// and new rows after the old ones where rowsMayJoin.
inline void ExpectEveryOldValueKept(const Tables& before, const Tables& now, bool rowsMayJoin) {
    for (const auto& [table, rows] : before) {
        SCOPED_TRACE(table);
        ASSERT_EQ(now.count(table), 1u);
        const std::vector<Row>& nowRows = now.at(table);
        if (rowsMayJoin) {
            ASSERT_GE(nowRows.size(), rows.size());
        } else {
            ASSERT_EQ(nowRows.size(), rows.size());
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            for (const auto& [column, value] : rows[i]) {
                ASSERT_EQ(nowRows[i].count(column), 1u) << column;
                EXPECT_EQ(nowRows[i].at(column), value) << column << " of row " << i;
            }
        }
    }
}

}  // namespace client_file_tables
