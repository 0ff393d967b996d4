#include "payroll_app/core/calc/CalcLegalTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "payroll_app/core/calc/tests/CertaintyMark.h"

using namespace calc_legal;
using calc_test::HasCertaintyMark;
using calc_test::kMarkedFrom;

namespace {

bool IsRulePeriod(int code) { return std::find(kRulePeriods.begin(), kRulePeriods.end(), code) != kRulePeriods.end(); }

}  // namespace

TEST(CalcLegalTables, EveryMonthFrom1996ToTheLastRuleYearHasExactlyOneRulePeriod) {
    int previous = 0;
    for (int year = kFirstRuleYear; year <= kLastRuleYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int code = RulePeriodOf(year, month);
            EXPECT_TRUE(IsRulePeriod(code)) << year << '/' << month;
            EXPECT_GE(code, previous) << year << '/' << month;
            EXPECT_LE(code, year * 100 + month) << year << '/' << month;
            if (IsRulePeriod(year * 100 + month)) {
                EXPECT_EQ(code, year * 100 + month);
            }
            previous = code;
        }
    }
    EXPECT_EQ(RulePeriodOf(kFirstRuleYear - 1, 12), 0);
    EXPECT_EQ(RulePeriodOf(kLastRuleYear + 1, 1), 0);
    EXPECT_TRUE(std::is_sorted(kRulePeriods.begin(), kRulePeriods.end()));
}

TEST(CalcLegalTables, TablesHaveNoGapOrOverlapAndCiteTheirSource) {
    for (const NamedTable& table : kConstantTables) {
        SCOPED_TRACE(std::string(table.field));
        // Only this limit starts late: earlier periods keep the calculator's value.
        if (table.field != "PABEinkommensgrenze") {
            EXPECT_EQ(table.rows.front().from, kRulePeriods.front());
        }
        for (std::size_t i = 0; i < table.rows.size(); ++i) {
            EXPECT_TRUE(IsRulePeriod(table.rows[i].from)) << table.rows[i].from;
            EXPECT_FALSE(table.rows[i].source.empty()) << table.rows[i].from;
            if (table.rows[i].from >= kMarkedFrom) {
                EXPECT_TRUE(HasCertaintyMark(table.rows[i].source)) << table.rows[i].from << ": " << table.rows[i].source;
            }
            if (i > 0) {
                EXPECT_LT(table.rows[i - 1].from, table.rows[i].from);
            }
        }
    }
    for (std::size_t i = 0; i < std::size(kDZProzent); ++i) {
        const DZRow& row = kDZProzent[i];
        EXPECT_TRUE(row.from <= kRulePeriods.front() || IsRulePeriod(row.from)) << row.from;
        EXPECT_FALSE(row.source.empty()) << row.from;
        if (row.from >= kMarkedFrom) {
            EXPECT_TRUE(HasCertaintyMark(row.source)) << row.from << ": " << row.source;
        }
        if (i > 0) {
            EXPECT_LT(kDZProzent[i - 1].from, row.from);
        }
        for (const double percent : row.percent) EXPECT_TRUE(percent > 0 && percent < 1) << row.from;
    }
    EXPECT_LE(kDZProzent[0].from, kRulePeriods.front());
}

// The marks open the source, each once, from the six grades, separated by "/".
TEST(CalcLegalTables, ACertaintyMarkIsReadOnlyInItsOneForm) {
    for (const char* good : {"[L] EStG § 33 (1)", "[M/D] 572 (M), +255 (D)", "[O] not found", "[L/M/J/P/D/O] x"}) {
        EXPECT_TRUE(HasCertaintyMark(good)) << good;
    }
    for (const char* bad : {"", "L EStG", "D: 12.30", "[] x", "[X] x", "[L/L] x", "[LM] x", "[L/] x", "[/L] x", "[L]x",
                            "[L] ", "(L) x", "x [L] y", "[l] x"}) {
        EXPECT_FALSE(HasCertaintyMark(bad)) << bad;
    }
}

TEST(CalcLegalTables, ValueIsTheLastRowNotAfterThePeriod) {
    constexpr DatedValue rows[] = {{199601, 1, "a"}, {200201, 2, "b"}, {201206, 3, "c"}};
    struct Case {
        int period;
        double value;
    };
    for (const Case c : {Case{199001, 1}, {199601, 1}, {200112, 1}, {200201, 2}, {201205, 2}, {201206, 3}, {999999, 3}}) {
        EXPECT_EQ(ValueAt(rows, c.period), c.value) << c.period;
    }
    EXPECT_EQ(DZRowAt(199412), nullptr);
    EXPECT_EQ(DZRowAt(200701)->from, 200501);
}
