#include "platform/grid/GridSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/grid/GridAddress.h"

using namespace platform::grid;

namespace {

// A sheet with `rows` x `columns` data cells.
GridSheet makeSheet(int columns, int rows) {
    GridSheet s;
    s.setColumnCount(columns);
    s.setRowCount(rows);
    return s;
}

void set(GridSheet& s, int column, int row, const std::string& text) {
    s.setValue(*s.columnIndex(column), *s.rowIndex(row), text);
}

std::string get(const GridSheet& s, int column, int row) { return s.value(*s.columnIndex(column), *s.rowIndex(row)); }

std::vector<std::string> columnValues(const GridSheet& s, int column) {
    std::vector<std::string> values;
    for (int r = 1; r <= s.rowCount(); ++r) values.push_back(get(s, column, r));
    return values;
}

}  // namespace

TEST(GridSheet, AddressesSeveralHeaderRowsAndColumns) {
    GridSheet s = makeSheet(4, 5);
    s.setHeaderRowCount(3);
    s.setHeaderColumnCount(2);
    struct Case { const char* name; int code; std::optional<int> index; };
    const Case rows[] = {
        {"first header row", 0, 0},
        {"first header row by number", headerRow(1), 0},
        {"third header row", headerRow(3), 2},
        {"no fourth header row", headerRow(4), std::nullopt},
        {"first data row", 1, 3},
        {"last data row", 5, 7},
        {"beyond the data", 6, std::nullopt},
        {"all is no single row", kAll, std::nullopt},
    };
    for (const Case& c : rows) EXPECT_EQ(s.rowIndex(c.code), c.index) << c.name;
    const Case columns[] = {
        {"first header column", 0, 0},
        {"second header column", headerColumn(2), 1},
        {"no third header column", headerColumn(3), std::nullopt},
        {"first data column", 1, 2},
        {"beyond the data", 5, std::nullopt},
    };
    for (const Case& c : columns) EXPECT_EQ(s.columnIndex(c.code), c.index) << c.name;
    EXPECT_EQ(s.rowCode(2), headerRow(3));
    EXPECT_EQ(s.rowCode(3), 1);
    EXPECT_EQ(s.columnCode(1), headerColumn(2));
}

TEST(GridSheet, BlocksWithAllAndHeaderCodes) {
    GridSheet s = makeSheet(4, 5);
    s.setHeaderRowCount(2);
    struct Case { const char* name; int from; int to; int first; int last; };
    const Case cases[] = {
        {"all rows are the data rows", kAll, kAll, 2, 6},
        {"header row to the end", 0, kAll, 0, 6},
        {"one header row", 0, 0, 0, 0},
        {"second header row", headerRow(2), headerRow(2), 1, 1},
        {"reversed", 4, 2, 3, 5},
        {"end past the last row", 3, 99, 4, 6},
    };
    for (const Case& c : cases) {
        const GridSheet::Span span = s.rows(c.from, c.to);
        EXPECT_EQ(span.first, c.first) << c.name;
        EXPECT_EQ(span.last, c.last) << c.name;
    }
    EXPECT_TRUE(s.rows(9, 9).empty());
    EXPECT_TRUE(s.rows(headerRow(3), kAll).empty());
}

TEST(GridSheet, InsertingGrowsDeletingKeepsTheCount) {
    GridSheet s = makeSheet(2, 3);
    for (int r = 1; r <= 3; ++r) set(s, 1, r, std::to_string(r));
    s.setRowHeight(*s.rowIndex(3), 40);
    s.insertRows(*s.rowIndex(2), 1);
    EXPECT_EQ(columnValues(s, 1), (std::vector<std::string>{"1", "", "2", "3"}));
    EXPECT_EQ(s.rowHeight(*s.rowIndex(4)), 40);  // heights move with their rows
    s.deleteRows(*s.rowIndex(1), 1);
    EXPECT_EQ(columnValues(s, 1), (std::vector<std::string>{"", "2", "3", ""}));
    set(s, 2, 2, "b");
    s.insertColumns(*s.columnIndex(1), 1);
    EXPECT_EQ(s.columnCount(), 3);
    EXPECT_EQ(get(s, 3, 2), "b");
    s.deleteColumns(*s.columnIndex(1), 1);
    EXPECT_EQ(s.columnCount(), 3);
    EXPECT_EQ(get(s, 2, 2), "b");
    EXPECT_EQ(get(s, 3, 2), "");
}

TEST(GridSheet, PageBreaksMoveWithTheirRowsApartFromTheHiddenState) {
    GridSheet s = makeSheet(1, 4);
    for (int r = 1; r <= 4; ++r) set(s, 1, r, std::to_string(r));
    s.setPageBreak(*s.rowIndex(3), true);
    s.setRowHidden(*s.rowIndex(2), true);
    s.setRowHidden(*s.rowIndex(3), true);
    s.setRowHidden(*s.rowIndex(3), false);
    EXPECT_TRUE(s.hasPageBreak(*s.rowIndex(3)));  // showing the row kept its break
    s.insertRows(*s.rowIndex(1), 1);
    EXPECT_TRUE(s.hasPageBreak(*s.rowIndex(4)));
    EXPECT_FALSE(s.hasPageBreak(*s.rowIndex(3)));
    EXPECT_TRUE(s.isRowHidden(*s.rowIndex(3)));
    EXPECT_FALSE(s.isRowHidden(*s.rowIndex(4)));
    s.sortRows(s.rows(1, kAll), {{1, false}});
    EXPECT_EQ(columnValues(s, 1), (std::vector<std::string>{"4", "3", "2", "1", ""}));
    EXPECT_TRUE(s.hasPageBreak(*s.rowIndex(2)));  // row "3" took its break along
    s.deleteRows(*s.rowIndex(2), 1);
    for (int r = 1; r <= 5; ++r) EXPECT_FALSE(s.hasPageBreak(*s.rowIndex(r))) << r;
}

TEST(GridSheet, ResizingKeepsTheCellsThatStay) {
    GridSheet s = makeSheet(3, 3);
    set(s, 3, 3, "corner");
    set(s, 1, 1, "first");
    s.setHeaderRowCount(2);
    EXPECT_EQ(get(s, 3, 3), "corner");
    s.setRowCount(2);
    s.setRowCount(3);
    EXPECT_EQ(get(s, 3, 3), "");
    EXPECT_EQ(get(s, 1, 1), "first");
}

TEST(GridSheet, CountsStayWithinTheCellBound) {
    GridSheet s = makeSheet(1000, 1);
    s.setRowCount(GridSheet::kMaxRows);
    EXPECT_LE(static_cast<long>(s.totalRows()) * s.totalColumns(), GridSheet::kMaxCells);
    EXPECT_GT(s.rowCount(), 1000);
    s.setColumnCount(-5);
    EXPECT_EQ(s.columnCount(), 0);
}

TEST(GridSheet, FormulasFollowTheirInputs) {
    GridSheet s = makeSheet(6, 4);
    const CellType amount = CellType::number(2, -1e9, 1e9, true);
    const std::uint16_t amountType = s.internType(amount);
    for (int r = 1; r <= 4; ++r) s.setType(*s.columnIndex(5), *s.rowIndex(r), amountType);
    set(s, 5, 1, "10");
    set(s, 5, 2, "2.5");
    ASSERT_TRUE(s.setFormula(*s.columnIndex(5), *s.rowIndex(4), "SUM(E1:E3)"));
    ASSERT_TRUE(s.setFormula(*s.columnIndex(6), *s.rowIndex(4), "E4-E1"));
    EXPECT_EQ(get(s, 5, 4), "12.5");
    EXPECT_EQ(get(s, 6, 4), "2.5");  // reads another formula's result
    set(s, 5, 3, "100.004");
    EXPECT_EQ(get(s, 5, 4), "112.5");
    EXPECT_EQ(get(s, 6, 4), "102.5");
    set(s, 5, 4, "7");  // a value replaces the formula
    EXPECT_EQ(s.formula(*s.columnIndex(5), *s.rowIndex(4)), nullptr);
    set(s, 5, 1, "0");
    EXPECT_EQ(get(s, 5, 4), "7");
    EXPECT_EQ(get(s, 6, 4), "7");
    EXPECT_FALSE(s.setFormula(*s.columnIndex(1), *s.rowIndex(1), "E1*2"));
}

TEST(GridSheet, FormulaCyclesDoNotHang) {
    GridSheet s = makeSheet(2, 2);
    ASSERT_TRUE(s.setFormula(*s.columnIndex(1), *s.rowIndex(1), "B1+1"));
    ASSERT_TRUE(s.setFormula(*s.columnIndex(2), *s.rowIndex(1), "A1+1"));
    EXPECT_FALSE(get(s, 1, 1).empty());
}

TEST(GridSheet, ChangingTheTypeKeepsTheValueInTheNewForm) {
    GridSheet s = makeSheet(1, 2);
    set(s, 1, 1, "1234.567000");
    set(s, 1, 2, "abc");
    const std::uint16_t amount = s.internType(CellType::number(2, -1e9, 1e9, true));
    s.setType(*s.columnIndex(1), *s.rowIndex(1), amount);
    s.setType(*s.columnIndex(1), *s.rowIndex(2), amount);
    EXPECT_EQ(get(s, 1, 1), "1234.57");
    EXPECT_EQ(get(s, 1, 2), "");
}

TEST(GridSheet, SortsRowsByKeysInGermanOrder) {
    GridSheet s = makeSheet(3, 6);
    const char* rows[][3] = {{"Zach", "ANG", "10"}, {"Ärmel", "ARB", "9"}, {"meier", "ANG", "100"},
                             {"Bauer", "ARB", "2"}, {"Abel", "ANG", "3"}, {"Müller", "ARB", "20"}};
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 3; ++c) set(s, c + 1, r + 1, rows[r][c]);
    }
    s.setRowHidden(*s.rowIndex(3), true);  // meier
    s.sortRows(s.rows(1, kAll), {{2, false}, {1, true}});
    EXPECT_EQ(columnValues(s, 1), (std::vector<std::string>{"Ärmel", "Bauer", "Müller", "Abel", "meier", "Zach"}));
    EXPECT_TRUE(s.isRowHidden(*s.rowIndex(5)));  // meier's row moved with its hidden state
    s.sortRows(s.rows(1, kAll), {{3, true}});
    EXPECT_EQ(columnValues(s, 3), (std::vector<std::string>{"2", "3", "9", "10", "20", "100"}));
}
