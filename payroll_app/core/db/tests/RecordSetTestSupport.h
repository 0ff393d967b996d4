#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "payroll_app/core/db/GridCellWriter.h"
#include "platform/dao/Database.h"
#include "platform/dao/SqlName.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "shared/db/CDb.h"

// Test support for the table record sets: rows written and read behind a record set's back (as
// an older release left them), and a log of what the delete loops report as progress.

// Column name -> value; a Null column reads as NaN.
using Row = std::map<std::string, double>;

// Column name -> value of any kind (texts, Nulls); a monostate value stores Null.
using ValueRow = std::map<std::string, platform::dao::Value>;

inline std::int64_t InsertValues(CDb& db, const std::string& table, const ValueRow& values) {
    std::string columns, marks;
    for (const auto& entry : values) {
        columns += (columns.empty() ? "" : ", ") + entry.first;
        marks += marks.empty() ? "?" : ", ?";
    }
    auto insert = db.GetDatabase().prepare("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")");
    int index = 1;
    for (const auto& entry : values) insert.bind(index++, entry.second);
    insert.execute();
    return db.GetDatabase().lastInsertId();
}

inline std::int64_t InsertRow(CDb& db, const std::string& table, const Row& values) {
    ValueRow row;
    for (const auto& entry : values) row.emplace(entry.first, platform::dao::Value(entry.second));
    return InsertValues(db, table, row);
}

// "name TYPE" of every column in table order, as a new table declares them.
inline std::vector<std::string> DeclaredColumns(CDb& db, const std::string& table) {
    auto info = db.GetDatabase().prepare("PRAGMA table_info(" + table + ")");
    std::vector<std::string> columns;
    while (info.step()) columns.push_back(info.columnText(1) + " " + info.columnText(2));
    return columns;
}

inline Row StoredRow(CDb& db, const std::string& table, std::int64_t id) {
    auto select = db.GetDatabase().prepare("SELECT * FROM " + table + " WHERE Id = ?");
    select.bind(1, platform::dao::Value(id));
    Row row;
    if (!select.step()) return row;
    for (int i = 0; i < select.columnCount(); ++i) {
        row[select.columnName(i)] =
            select.columnIsNull(i) ? std::numeric_limits<double>::quiet_NaN() : select.columnDouble(i);
    }
    return row;
}

// The same with every value as stored; an empty row when there is none of that Id.
inline ValueRow StoredValues(CDb& db, const std::string& table, std::int64_t id) {
    auto select = db.GetDatabase().prepare("SELECT * FROM " + table + " WHERE Id = ?");
    select.bind(1, platform::dao::Value(id));
    ValueRow row;
    if (!select.step()) return row;
    for (int i = 0; i < select.columnCount(); ++i) row[select.columnName(i)] = select.columnValue(i);
    return row;
}

// Two whole-number columns of every row, in Id order.
inline std::vector<std::pair<int, int>> StoredPairs(CDb& db, const std::string& table, const std::string& first,
                                                    const std::string& second) {
    auto select = db.GetDatabase().prepare("SELECT " + first + ", " + second + " FROM " + table + " ORDER BY Id");
    std::vector<std::pair<int, int>> rows;
    while (select.step()) rows.emplace_back(select.columnInt64(0), select.columnInt64(1));
    return rows;
}

// An index as the database holds it: its columns in order and whether it is unique.
struct StoredIndex {
    std::string name;
    std::vector<std::string> fields;
    bool unique;
    bool operator==(const StoredIndex&) const = default;
};

// Those of the named indexes the table has, in the order named.
inline std::vector<StoredIndex> StoredIndexes(CDb& db, const std::string& table, const std::vector<std::string>& names) {
    std::map<std::string, bool> uniqueByObject;
    auto list = db.GetDatabase().prepare("PRAGMA index_list(" + table + ")");
    while (list.step()) uniqueByObject[list.columnText(1)] = list.columnInt64(2) != 0;
    std::vector<StoredIndex> indexes;
    for (const std::string& name : names) {
        const std::string object = platform::dao::indexObjectName(table, name);
        const auto found = uniqueByObject.find(object);
        if (found == uniqueByObject.end()) continue;
        StoredIndex index{name, {}, found->second};
        // PRAGMA takes no bound values; the name is our own plain identifier.
        auto fields = db.GetDatabase().prepare("PRAGMA index_info([" + object + "])");
        while (fields.step()) index.fields.push_back(fields.columnText(2));
        indexes.push_back(index);
    }
    return indexes;
}

// The cells a grid row is written into, in the order written.
class RecordingGrid : public GridCellWriter {
public:
    struct Cell {
        int column;
        int row;
        double value;
        bool operator==(const Cell&) const = default;
    };
    void SetFloat(int column, int row, double value) override { cells.push_back({column, row, value}); }
    std::vector<Cell> cells;
};

class RecordingProgress : public platform::ui::ProgressIndicator {
public:
    explicit RecordingProgress(std::vector<std::string>& log) : log_(log) {}
    void setCaption(const std::string& caption) override { log_.push_back("caption " + caption); }
    void setRange(int lower, int upper) override {
        log_.push_back("range " + std::to_string(lower) + " " + std::to_string(upper));
    }
    void setStep(int step) override { log_.push_back("step size " + std::to_string(step)); }
    int stepIt() override {
        log_.push_back("step");
        return 0;
    }

private:
    std::vector<std::string>& log_;
};

// While alive, every progress request is logged ("reorganisation" or "check", then its calls).
class ProgressLog {
public:
    ProgressLog() {
        previous_ = platform::ui::setProgressFactory([this](platform::ui::ProgressKind kind) {
            entries.push_back(kind == platform::ui::ProgressKind::Reorganisation ? "reorganisation" : "check");
            return std::make_unique<RecordingProgress>(entries);
        });
    }
    ~ProgressLog() { platform::ui::setProgressFactory(std::move(previous_)); }
    ProgressLog(const ProgressLog&) = delete;
    ProgressLog& operator=(const ProgressLog&) = delete;

    std::vector<std::string> entries;

private:
    platform::ui::ProgressFactory previous_;
};

// Deleting employee 7 from a table whose rows belong to `employees` in table order; the row at
// position p (from 1) carries p as its month or period.
struct DeleteEmployeeCase {
    const char* name;
    std::vector<int> employees;
    std::vector<std::pair<int, int>> remaining;  // AdrId and position of the rows left
};

inline const std::vector<DeleteEmployeeCase>& DeleteEmployeeCases() {
    static const std::vector<DeleteEmployeeCase> cases = {
        {"the employee's rows first", {7, 7, 2, 3}, {{2, 3}, {3, 4}}},
        {"the employee's first three rows", {7, 7, 7, 2, 3}, {{2, 4}, {3, 5}}},
        {"rows spread through the table", {7, 2, 7, 7, 3, 7}, {{2, 2}, {3, 5}}},
        {"the employee's rows last", {2, 3, 7, 7}, {{2, 1}, {3, 2}}},
        {"only the employee's rows", {7, 7}, {}},
        {"only the employee's three rows", {7, 7, 7}, {}},
        {"an employee without rows", {2, 3}, {{2, 1}, {3, 2}}},
    };
    return cases;
}

// Runs every case on the checked table: insertRow(adrId, position) fills it, then the record set
// deletes employee 7 under one reorganisation progress with a step per row visited; the rows left
// keep their order, the buffer holds the first of them as buffered() gives it (AdrId, position),
// and alsoCheck(case) may look further. Last, an empty table shows no progress.
template <class Rs>
void CheckDeleteEmployee(CDb& db, Rs& rs, const std::string& table, const std::string& positionColumn,
                         std::vector<std::string>& progress, const std::function<void(int, int)>& insertRow,
                         const std::function<std::pair<int, int>()>& buffered,
                         const std::function<void(const DeleteEmployeeCase&)>& alsoCheck = {}) {
    for (const auto& c : DeleteEmployeeCases()) {
        SCOPED_TRACE(c.name);
        db.GetDatabase().execute("DELETE FROM " + table);
        for (std::size_t i = 0; i < c.employees.size(); ++i) insertRow(c.employees[i], static_cast<int>(i) + 1);
        ASSERT_TRUE(rs.OpenTable());
        progress.clear();

        EXPECT_TRUE(rs.DeleteEmployee(7));

        EXPECT_EQ(StoredPairs(db, table, "AdrId", positionColumn), c.remaining);
        std::vector<std::string> expected = {"reorganisation", "caption " + table,
                                             "range 0 " + std::to_string(c.employees.size()), "step size 1"};
        expected.insert(expected.end(), c.employees.size(), "step");
        EXPECT_EQ(progress, expected);
        if (!c.remaining.empty()) {
            EXPECT_EQ(buffered(), c.remaining.front());
        }
        if (alsoCheck) alsoCheck(c);
    }
    SCOPED_TRACE("an empty table");
    db.GetDatabase().execute("DELETE FROM " + table);
    ASSERT_TRUE(rs.OpenTable());
    progress.clear();
    EXPECT_TRUE(rs.DeleteEmployee(7));
    EXPECT_TRUE(progress.empty());
}

// Runs `sql` through a connection of its own to the client file, as another user of the shared
// file would, and commits it.
inline void AsAnotherUser(const std::filesystem::path& file, const std::string& sql) {
    platform::dao::Database other;
    other.open(file, kDefaultDbPassword);
    other.execute(sql);
    other.close();
}

// A record set on a client database of its own in a fresh folder; message boxes are scripted.
template <class Rs>
class RecordSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.Open(folder / "Tarv001.mdb"));
        rs.SetDatabase(db);
    }

    void OpenChecked() {
        ASSERT_TRUE(rs.CheckTable());
        ASSERT_TRUE(rs.OpenTable());
    }

    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    CDb db;
    Rs rs;
};

// The same with every progress logged.
template <class Rs>
class RecordSetProgressTest : public RecordSetTest<Rs> {
protected:
    ProgressLog progressLog;
    std::vector<std::string>& progress = progressLog.entries;
};
