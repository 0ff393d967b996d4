#include "platform/grid/GridFormula.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

using platform::grid::GridFormula;

namespace {

// Cells of a 10 x 10 sheet: (column, row) -> number; the rest count as 0.
double evaluate(const GridFormula& f, const std::map<std::pair<int, int>, double>& cells) {
    return f.evaluate(
        [&](int column, int row) {
            const auto it = cells.find({column, row});
            return it == cells.end() ? 0.0 : it->second;
        },
        10, 10);
}

}  // namespace

TEST(GridFormula, ComputesTheFormsTheViewsBuild) {
    const std::map<std::pair<int, int>, double> cells = {
        {{5, 1}, 10}, {{5, 2}, 20.5}, {{5, 3}, -3}, {{6, 5}, 4}, {{5, 5}, 1}, {{8, 5}, 100}, {{9, 5}, 130.25}};
    struct Case { const char* formula; double expected; };
    const Case cases[] = {
        {"SUM(E1:E3)", 27.5},
        {"sum(e1:e3)", 27.5},
        {"SUM(E3:E1)", 27.5},
        {"SUM(E5:F5)", 5},
        {"I5-H5", 30.25},
        {"=E1+E2-E3", 33.5},
        {"-E1", -10},
        {"(E1-E2)-E3", -7.5},
        {"SUM(E1:E3,F5)", 31.5},
        {"SUM(E1:E20)", 28.5},  // cut at the sheet's last row
        {"E1+2.5", 12.5},
        {"Z9", 0},
    };
    for (const Case& c : cases) {
        const auto f = GridFormula::parse(c.formula);
        ASSERT_TRUE(f) << c.formula;
        EXPECT_DOUBLE_EQ(evaluate(*f, cells), c.expected) << c.formula;
    }
}

TEST(GridFormula, RefusesWhatItDoesNotCompute) {
    for (const char* text : {"", "SUM(", "SUM(E1:)", "A0", "E1*E2", "FOO(E1)", "E1 E2", "((E1)", "E", "E99999999",
                             "AAAA1"}) {
        EXPECT_FALSE(GridFormula::parse(text)) << text;
    }
    const std::string deep = std::string(40, '(') + "E1" + std::string(40, ')');
    EXPECT_FALSE(GridFormula::parse(deep));
    EXPECT_FALSE(GridFormula::parse(std::string(2000, '1')));
}
