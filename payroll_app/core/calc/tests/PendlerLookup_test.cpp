#include "payroll_app/core/calc/PendlerLookup.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/tests/CertaintyMark.h"

namespace {

std::vector<std::string> Bands(const std::vector<calc_legal::PendlerRow>& rows) {
    std::vector<std::string> bands;
    for (const auto& row : rows) bands.emplace_back(row.band);
    return bands;
}

}  // namespace

TEST(Pendlerpauschale, AmountOfTheNthValidBand) {
    const struct {
        int period, band, large;
        double amount;
    } cases[] = {
        {201801, 2, 1, 214},  {201801, 3, 0, 168},    {200901, 0, 0, 0},     {201801, 4, 0, 0},
        {201801, -1, 1, 0},   {200807, 1, 1, 113},    {201012, 3, 1, 281},   {201101, 1, 1, 123},
        {200806, 3, 0, 134.5}, {200706, 1, 0, 41.25}, {200407, 3, 1, 201.75}, {200406, 0, 1, 17.5},
        {200201, 2, 0, 64},   {200112, 3, 1, 2880},   {200012, 3, 1, 2400},  {200112, 1, 0, 440},
        {199504, 3, 1, 2000}, {0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(GetPendlerpauschaleBetrag(c.period, c.band, c.large), c.amount)
            << c.period << " band " << c.band << " large " << c.large;
    }
}

TEST(Pendlerpauschale, EveryMonthFrom1996ToTheLastRuleYearHasEachBandOnce) {
    const std::vector<std::string> euroLarge = {"2 - 20 km", "20 - 40 km", "40 - 60 km", "ab 60 km"};
    const std::vector<std::string> fromZero = {"0 - 20 km", "20 - 40 km", "40 - 60 km", "ab 60 km"};
    for (int year = calc_legal::kFirstRuleYear; year <= calc_legal::kLastRuleYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int period = year * 100 + month;
            EXPECT_EQ(Bands(PendlerpauschaleRows(period, 0)), fromZero) << period;
            EXPECT_EQ(Bands(PendlerpauschaleRows(period, 1)), period >= 200201 ? euroLarge : fromZero) << period;
        }
    }
}

TEST(Pendlerpauschale, EveryRowCitesItsSource) {
    using Table = std::span<const calc_legal::PendlerRow>;
    for (const Table table : {Table(calc_legal::kPendlerpauschaleKlein), Table(calc_legal::kPendlerpauschaleGross),
                              Table(calc_legal::kPendlerEinschleifung)}) {
        for (const auto& row : table) {
            EXPECT_FALSE(row.source.empty()) << row.from << ' ' << row.band;
            if (row.from >= calc_test::kMarkedFrom) {
                EXPECT_TRUE(calc_test::HasCertaintyMark(row.source)) << row.from << ' ' << row.band << ": " << row.source;
            }
        }
    }
}

TEST(Pendlerpauschale, PhaseInOnlyFrom2013) {
    EXPECT_TRUE(PendlerEinschleifungRows(201212).empty());
    const auto rows = PendlerEinschleifungRows(201301);
    ASSERT_EQ(Bands(rows), (std::vector<std::string>{"ab 11 Tage", "8 - 10 Tage", "4 - 7 Tage"}));
    EXPECT_EQ(rows[0].amount, "3/3");
    EXPECT_EQ(rows[1].amount, "2/3");
    EXPECT_EQ(rows[2].amount, "1/3");
    EXPECT_EQ(Bands(PendlerEinschleifungRows(201812)), Bands(rows));
}
