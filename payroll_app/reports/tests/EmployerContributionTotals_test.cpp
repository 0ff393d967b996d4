#include "payroll_app/reports/EmployerContributionTotals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/reports/DgaGrid.h"
#include "platform/grid/TSpread.h"

namespace {

constexpr std::int64_t kDgsvRate = 214800;  // 21,48 % in ten-thousandths of a per cent (March 2018)
constexpr int kMonths = 500;

// What a cell shows ("1.082,06"), in cents, read on its digits.
std::int64_t ShownCents(const std::string& text) {
    std::int64_t cents = 0;
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9') cents = cents * 10 + (ch - '0');
    }
    return !text.empty() && text[0] == '-' ? -cents : cents;
}

// The oracle: millionths of a cent rounded to the cent, a half away from zero.
std::int64_t OracleCents(__int128 millionths) {
    const __int128 magnitude = millionths < 0 ? -millionths : millionths;
    __int128 q = magnitude / 1000000;
    if (2 * (magnitude % 1000000) >= 1000000) ++q;
    return static_cast<std::int64_t>(millionths < 0 ? -q : q);
}

// A salaried employee's March 2018 on `pay`, computed.
CTarvCalc Month(double pay) {
    CTarvCalc c(&calc_test::Wien());
    c.AdrId = 1;
    c.SetAbrechnungsjahr(2018);
    c.SetAbrechnungsmonat(3);
    c.SetAbrechnungsbistag(31);
    c.SetZeitraum(2018, 3, 1, 31);
    c.SvSymbol = 0;
    c.Bezug = pay;
    c.CalcMonat();
    return c;
}

class EmployerLevySums : public ::testing::Test {
protected:
    void SetUp() override {
        LayoutDgaGrid(grid, 25);
        for (int i = 0; i < kMonths; ++i) {
            months.push_back(Month(1000.01 + i * 7.77));
            const CTarvCalc& c = months.back();
            const std::int64_t base = std::llround(c.DGSVBemessung * 100);
            // The employer's share is the base times the rate, kept unrounded.
            ASSERT_NEAR(c.DGSV * 1e8, static_cast<double>(base * kDgsvRate), 1.0) << c.Bezug;
            ASSERT_EQ(c.DGSVSZ, 0.0);
            bases.push_back(base);
        }
    }
    // "Dienstgeberanteil" of the total sheet as the grid shows it.
    std::int64_t ShownEmployerShare(const DgaTotals& totals) {
        const std::vector<DgaLine> lines = DgaTotalLines(totals.amounts, DgaOptionalRowsOf(totals.amounts, nullptr), 2018);
        FillDgaRows(grid, lines);
        for (int r = 2; r <= grid.rowCount(); ++r) {
            if (grid.value(2, r) == "Dienstgeberanteil") return ShownCents(grid.formattedText(4, r));
        }
        ADD_FAILURE() << "no line Dienstgeberanteil";
        return 0;
    }
    TSpread grid;
    std::vector<CTarvCalc> months;
    std::vector<std::int64_t> bases;  // DGSV base of each month, in cents
};

TEST_F(EmployerLevySums, TwoUnroundedSharesMakeTheExactHalfAndRoundUp) {
    DgaTotals totals;
    const CTarvCalc a = Month(2000.07), b = Month(3037.43);
    AddDgaMonth(totals, a);
    AddDgaMonth(totals, b);
    // 429,615036 + 652,439964 = 1.082,055
    EXPECT_EQ(ShownEmployerShare(totals), 108206);
}

// Firms of 1 to 2,500 employees on mixed pays: the employer's share on the total sheet is the
// exact sum of the unrounded shares, rounded once. Every other employee is picked to make the
// exact sum a half cent where one of the pays can, the others in turn.
TEST_F(EmployerLevySums, TheEmployerShareOfEveryFirmUpTo2500IsTheExactSumRounded) {
    int checks = 0, halves = 0, wrong = 0, wrongHalves = 0;
    for (const int stride : {1, 7, 31, 53}) {
        DgaTotals totals;
        __int128 exact = 0;
        for (int n = 1; n <= 2500; ++n) {
            std::size_t k = static_cast<std::size_t>((n * stride) % kMonths);
            if (n % 2 == 1) {
                for (std::size_t j = 0; j < bases.size(); ++j) {
                    if ((exact + static_cast<__int128>(bases[j]) * kDgsvRate) % 1000000 == 500000) k = j;
                }
            }
            AddDgaMonth(totals, months[k]);
            exact += static_cast<__int128>(bases[k]) * kDgsvRate;
            const bool half = exact % 1000000 == 500000;
            ++checks;
            halves += half;
            if (ShownEmployerShare(totals) != OracleCents(exact)) {
                ++wrong;
                wrongHalves += half;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << checks << " sums; exact halves " << halves << ", of them wrong " << wrongHalves;
    EXPECT_GT(halves, 20);
}

}  // namespace

// The minor-amount rule recomputes the DB of the month's small base at the rate the month is
// charged: the lower rate a client agreed in 2023 or 2024 (3,7 % instead of 3,9 %), the law's own
// otherwise. A base of 1.400,00 less the deduction of 1.095,00 leaves 305,00.
TEST(EmployerLevyMinorAmountRule, ChargesTheDbRateTheMonthIsChargedAt) {
    const struct {
        int year;
        int agreed;
        std::int64_t dbCents;  // 305,00 x rate, rounded
    } cases[] = {{2022, 1, 1190}, {2023, 0, 1190}, {2023, 1, 1129}, {2024, 1, 1129}, {2025, 0, 1129}, {2026, 1, 1129}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " agreed " << c.agreed);
        CTarvCalc calc(&calc_test::Wien());
        calc.SetAbrechnungsjahr(c.year);
        calc.SetAbrechnungsmonat(5);
        calc.SetAbrechnungsbistag(31);
        calc.SetZeitraum(c.year, 5, 1, 31);
        calc.LoadParameter(0);
        calc.DBGesenkt = c.agreed;
        DgaTotals totals;
        totals.dbLiable = true;
        totals.amounts.dbBem.Add(Money::FromCents(140000));
        totals.amounts.dzBem.Add(Money::FromCents(140000));
        totals.amounts.kommBem.Add(Money::FromCents(140000));
        const BagatellParameters p = BagatellParametersOf(calc);
        ASSERT_TRUE(IsBagatellApplicable(totals, p));
        ApplyBagatell(totals, p, false);
        const std::vector<DgaLine> lines = DgaTotalLines(totals.amounts, DgaOptionalRowsOf(totals.amounts, nullptr), c.year);
        bool found = false;
        for (const DgaLine& line : lines) {
            if (line.label != "Dienstgeberbeitrag (DB)") continue;
            found = true;
            ASSERT_TRUE(line.bem && line.beitrag);
            EXPECT_EQ(std::llround(*line.bem * 100), 30500);
            EXPECT_EQ(std::llround(*line.beitrag * 100), c.dbCents);
        }
        EXPECT_TRUE(found);
    }
}
