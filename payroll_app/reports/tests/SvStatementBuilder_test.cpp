/*
 * Checks the statement builder's amounts to the cent against integer arithmetic, and the code it
 * picks for the unemployment reduction of a recalculated month. SvStatementFirm computes one month
 * and hands it over employee by employee; the statement must then match one employee's base times
 * the head count. The builder is given the calculation object once, at construction, and later
 * calls work on the values that object holds at that moment, so they have to be set before each
 * call.
 */
#include "payroll_app/reports/SvStatementBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "shared/NumericHelpers.h"

using namespace sv_statement;

namespace {

// The oracle: cents x rate (in ten-thousandths of a per cent) / 10^6, a half away from zero,
// worked on exact integers.
std::int64_t OracleAmount(std::int64_t baseCents, double percent) {
    const std::int64_t rate = std::llround(percent * 10000);
    const __int128 product = static_cast<__int128>(baseCents) * rate;
    // Division and remainder work on the magnitude, so a negative amount rounds away from zero
    // too. For 241500600 cents at 37.75 the quotient is 91166476 with remainder 500000; twice that
    // reaches 1000000, so the result is 91166477.
    const __int128 magnitude = product < 0 ? -product : product;
    __int128 q = magnitude / 1000000;
    if (2 * (magnitude % 1000000) >= 1000000) ++q;
    return static_cast<std::int64_t>(product < 0 ? -q : q);
}
// The remainder takes the sign of the product, so this expects a positive base, which the sweep
// below ensures by asserting that each is above zero.
bool IsExactHalf(std::int64_t baseCents, double percent) {
    return static_cast<__int128>(baseCents) * std::llround(percent * 10000) % 1000000 == 500000;
}
// Rounds instead of casting, because an amount such as 4025.01 times 100 may land just below the
// whole cent.
std::int64_t CentsOf(double amount) { return std::llround(amount * 100); }

// A firm whose employees all earn the same in March 2018: the month is computed once and handed
// to the statement's builder once per employee.
class SvStatementFirm {
public:
    // m_builder is constructed from m_calc, so m_calc must stay declared before it. The inputs are
    // set before CalcMonat, and m_month keeps the result as the template for every employee.
    SvStatementFirm(int symbol, double pay) : m_calc(&calc_test::Wien()), m_builder(m_calc, Lookups()) {
        m_calc.AdrId = 1;
        m_calc.SetAbrechnungsjahr(2018);
        m_calc.SetAbrechnungsmonat(3);
        m_calc.SetAbrechnungsbistag(31);
        m_calc.SetZeitraum(2018, 3, 1, 31);
        m_calc.SvSymbol = symbol;
        m_calc.Bezug = pay;
        m_calc.CalcMonat();
        m_month = m_calc;
    }
    // Restores the computed month first, so each employee starts from the same values whatever
    // happened to m_calc for the one before. The rising number keeps the employees distinct.
    void AddEmployee() {
        m_calc = m_month;
        m_builder.AddEmployee(m_month.SvSymbol, ++m_employees);
    }
    Statement Finish() const { return m_builder.Finish(2018, 3, 0, 0, 0); }
    const CTarvCalc& month() const { return m_month; }

    static Builder::Lookups Lookups() {
        Builder::Lookups lookups;
        lookups.userFlags = [](int) { return UserSymbolFlags{}; };
        lookups.sozStellung = [](long) -> std::optional<int> { return 2; };
        lookups.symbolText = [](int code, const CTarvCalc& c) {
            std::string text;
            return GetSVSymbolText(text, code, c);
        };
        return lookups;
    }

private:
    CTarvCalc m_calc;
    CTarvCalc m_month;
    Builder m_builder;
    long m_employees = 0;
};

TEST(SvStatementBuilder, AFirmOfSixHundredGetsItsExactHalfCentOnTheGroupAndLevyLines) {
    SvStatementFirm firm(0, 4025.01);
    ASSERT_EQ(CentsOf(firm.month().SVBemessungLfd), 402501);
    for (int i = 0; i < 600; ++i) firm.AddEmployee();
    Statement s = firm.Finish();
    ASSERT_FALSE(s.lines.empty());
    EXPECT_EQ(s.lines[0].code, "D1");
    EXPECT_EQ(CentsOf(s.lines[0].total), 241500600);
    EXPECT_DOUBLE_EQ(s.lines[0].rate, 37.75);
    EXPECT_EQ(CentsOf(s.lines[0].amount), 91166477);  // 911.664,765
    // Finish leaves the builder open, so the same firm grows on to 750. At 600 the 1 per cent levy
    // is a whole 24,150.06; at 750 it is 30,187.575 and has to round up.
    for (int i = 600; i < 750; ++i) firm.AddEmployee();
    s = firm.Finish();
    const std::size_t wf = 1;  // kLevies order: KU, WF, ...
    EXPECT_EQ(CentsOf(s.levyBase[wf]), 301875750);
    EXPECT_EQ(CentsOf(s.levyAmount[wf]), 3018758);  // 30.187,575
}

// Every group line and levy line of firms of 1 to 2,500 employees over a range of pays, against
// the exact amount worked in integers.
TEST(SvStatementBuilder, EveryGroupAndLevyLineOfFirmsUpTo2500IsTheExactAmountRounded) {
    // Halves are counted apart, so a failure tells whether only the rounding of exact halves went
    // wrong or the amounts in general.
    struct Tally {
        int lines = 0, halves = 0, wrong = 0, wrongHalves = 0;
    } group, levy;
    int wrongBases = 0;
    std::vector<long long> pays{402501};
    // Adds eleven pays from 1,000.01 to 4,913.71; with the first that makes 12, and 90,000 group
    // lines over the three symbols.
    for (long long cents = 100001; cents < 510000; cents += 39137) pays.push_back(cents);
    for (const int symbol : {0, 20, 40}) {
        for (const long long pay : pays) {
            {
                SvStatementFirm firm(symbol, static_cast<double>(pay) / 100);
                // Taken from the computed month instead of the pay, so the expected total follows
                // the base the calculation arrived at.
                const std::int64_t each = CentsOf(firm.month().SVBemessungLfd);
                ASSERT_GT(each, 0) << symbol << " " << pay;
                for (int n = 1; n <= 2500; ++n) {
                    firm.AddEmployee();
                    const Statement s = firm.Finish();
                    const std::int64_t base = each * n;
                    const Line& line = s.lines.at(0);
                    if (CentsOf(line.total) != base || CentsOf(s.sumGeneral) != base) ++wrongBases;
                    ++group.lines;
                    const bool half = IsExactHalf(base, line.rate);
                    group.halves += half;
                    if (CentsOf(line.amount) != OracleAmount(base, line.rate)) {
                        ++group.wrong;
                        group.wrongHalves += half;
                    }
                    for (std::size_t i = 0; i < 6; ++i) {
                        // A levy without a base is passed over here; which levies are due is the
                        // subject of the rules tests.
                        if (s.levyBase[i] == 0) continue;
                        if (CentsOf(s.levyBase[i]) != base) ++wrongBases;
                        ++levy.lines;
                        const bool levyHalf = IsExactHalf(base, s.levyRate[i]);
                        levy.halves += levyHalf;
                        const std::int64_t expected = OracleAmount(base, s.levyRate[i]);
                        if (CentsOf(s.levyAmount[i]) != expected) {
                            ++levy.wrong;
                            levy.wrongHalves += levyHalf;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrongBases, 0);
    EXPECT_EQ(group.wrong, 0) << "group lines " << group.lines << ", exact halves " << group.halves
                              << ", of them wrong " << group.wrongHalves;
    EXPECT_EQ(levy.wrong, 0) << "levy lines " << levy.lines << ", exact halves " << levy.halves
                             << ", of them wrong " << levy.wrongHalves;
    // Without enough exact halves in the sweep, zero wrong lines would say little about the
    // rounding.
    EXPECT_GT(group.halves, 100);
    EXPECT_GT(levy.halves, 100);
}

// A recalculated month is judged by the unemployment-reduction bands of its own month: 2018 raised
// them in July, so a base of 1.600 of March or June is one point off (N25c) even on the September
// statement, whose own bands would give three (N25a); August keeps the September bands. Both steps:
// the old values taken off and the new ones added, the current and the special base.
TEST(SvStatementBuilder, ARecalculatedMonthTakesTheAvReductionBandsOfItsOwnMonth) {
    struct Case {
        int statementMonth, recalculatedMonth;
        const char* code;
    } cases[] = {{9, 3, "N25c"}, {9, 6, "N25c"}, {9, 8, "N25a"}, {12, 1, "N25c"}, {5, 2, "N25c"}};
    for (const Case& k : cases) {
        for (const bool newValues : {false, true}) {
            SCOPED_TRACE(std::to_string(k.recalculatedMonth) + " on " + std::to_string(k.statementMonth) +
                         (newValues ? ", new values" : ", old values"));
            CTarvCalc c(&calc_test::Wien());
            c.AdrId = 1;
            c.SetAbrechnungsjahr(2018);
            c.SetAbrechnungsmonat(k.statementMonth);
            c.SetAbrechnungsbistag(DaysOfMonth(k.statementMonth, 2018));
            c.SetZeitraum(2018, k.statementMonth, 1, DaysOfMonth(k.statementMonth, 2018));
            c.SvSymbol = 0;
            c.Bezug = 2000;
            c.CalcMonat();
            Builder builder(c, SvStatementFirm::Lookups());
            // Set only now, since AddRecalculation works on what c holds when it is called. Old
            // and new values are alike, so both steps move 1,600 and differ only in sign.
            c.AufrollungDGSVBemalt = c.AufrollungDGSVBemneu = 1600;
            c.AufrollungAVBemAlt = c.AufrollungAVBemNeu = 1600;
            c.AufrollungSVSZBemalt = c.AufrollungSVSZBemneu = 1600;
            c.AufrollungAVSZBemAlt = c.AufrollungAVSZBemNeu = 1600;
            builder.AddRecalculation(newValues, 0, 1, k.recalculatedMonth, 2018, k.statementMonth);
            const Statement s = builder.Finish(2018, k.statementMonth, 0, 0, 0);
            // No employee was added, so a reduction line can only stem from the recalculation.
            // Comparing the whole list makes a second line fail as well as a wrong or absent one.
            std::vector<std::string> reductions;
            const std::int64_t sign = newValues ? -1 : 1;  // the reduction line takes the added base off
            for (const Line& line : s.lines) {
                if (line.code.rfind("N25", 0) != 0) continue;
                reductions.push_back(line.code);
                EXPECT_EQ(CentsOf(line.general), sign * 160000);
                EXPECT_EQ(CentsOf(line.special), sign * 160000);
            }
            EXPECT_EQ(reductions, std::vector<std::string>{k.code});
        }
    }
}

}  // namespace
