// The tax-free overtime premium of § 68 (2) EStG against the exact premium of the tax-free hours
// rounded once, at every 7th cent of the monthly pays 1.500,00-6.000,00, every quarter hour from 1
// to 40 hours and the premiums 25, 50 and 100 %, in each rule period of the law: first the pure
// function that forms it, then the calculator's own path (the overtime and additional-hours lines
// formed from the pay and handed to it). Each rule period is a test of its own, and the calculator's
// path a test per rule period and quarter of the pays, so that ctest's shards share them out.

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/OvertimeAmount.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "payroll_app/core/calc/tests/OvertimeOracle.h"
#include "shared/Money.h"

namespace {

using overtime_oracle::kPays;
using overtime_oracle::Rule;

constexpr int kPremiums[] = {25, 50, 100};

std::string RuleName(const testing::TestParamInfo<Rule>& info) { return "From" + std::to_string(info.param.from); }

}  // namespace

// Every month from 1996 to 2026, and each rule period's first month, holds the law's tax-free
// hours and cap.
TEST(TaxFreeOvertimeRule, EveryMonthHoldsTheLawsHoursAndCap) {
    for (int year = calc_legal::kFirstRuleYear; year <= calc_legal::kLastRuleYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const overtime::TaxFreeHours held = overtime::TaxFreeHoursAt(calc_legal::RulePeriodOf(year, month));
            const Rule& law = overtime_oracle::RuleAt(year * 100 + month);
            EXPECT_EQ(held.hours, law.hours) << year << "-" << month;
            EXPECT_EQ(held.capCents, law.capCents) << year << "-" << month;
        }
    }
}

class TaxFreePremiumSweep : public testing::TestWithParam<Rule> {};

// The pure function, on the rule of the period as the dated tables give it.
TEST_P(TaxFreePremiumSweep, EveryCentIsTheExactPremiumOfTheTaxFreeHours) {
    const Rule& law = GetParam();
    const overtime::TaxFreeHours rule = overtime::TaxFreeHoursAt(law.from);
    long long differ = 0;
    for (long long pay = kPays.first; pay <= kPays.last; pay += kPays.step) {
        for (long long h = 100; h <= 4000; h += 25) {
            for (const int p : kPremiums) {
                const long long held = overtime::TaxFreePremiumOfPay(pay, kPays.divisor * 100, h, p, rule).Cents();
                const long long exact = overtime_oracle::TaxFreePremium(law, pay, kPays.divisor, h, p);
                if (held != exact && ++differ <= 5) {
                    ADD_FAILURE() << law.from << ": pay " << pay << " cents, " << h << " hundredths of an hour at " << p
                                  << " %: " << held << ", exact " << exact << " cents";
                }
            }
        }
    }
    EXPECT_EQ(differ, 0);
}

// Hours taken back (a negative first line) free no hours for the lines after it: the next line
// gets the premium of no more than the period's tax-free hours. The negative line runs through
// -1 to -40 hours in quarter hours across the sweep, so that each of its values meets many pays.
TEST_P(TaxFreePremiumSweep, HoursTakenBackFreeNoFurtherHours) {
    const Rule& law = GetParam();
    const overtime::TaxFreeHours rule = overtime::TaxFreeHoursAt(law.from);
    constexpr long long kTakenBackSteps = 157;  // -1,00 to -40,00 h in quarter hours
    long long differ = 0;
    long long step = 0;
    for (long long pay = kPays.first; pay <= kPays.last; pay += kPays.step) {
        const __int128 wage = static_cast<__int128>(pay) * 100;  // pay over the divisor, in cents an hour
        for (long long h = 100; h <= 4000; h += 25) {
            for (const int p : kPremiums) {
                const long long back = -(100 + (step++ % kTakenBackSteps) * 25);
                const overtime::PremiumLine lines[] = {{back, 50, wage, kPays.divisor * 100},
                                                       {h, p, wage, kPays.divisor * 100}};
                const long long held = overtime::TaxFreePremium(lines, rule).Cents();
                const long long exact = overtime_oracle::TaxFreePremium(law, pay, kPays.divisor, h, p);
                if (held != exact && ++differ <= 5) {
                    ADD_FAILURE() << law.from << ": pay " << pay << " cents, " << back << " then " << h
                                  << " hundredths of an hour at " << p << " %: " << held << ", exact " << exact
                                  << " cents";
                }
            }
        }
    }
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryRulePeriod, TaxFreePremiumSweep, testing::ValuesIn(overtime_oracle::kRules), RuleName);

// The calculator's own path: the month's lines formed by CalcUeberstunden and CalcMehrstunden
// from the pay over 173 hours, the premium by CalcLStfreiUeberstunden, once on the 50 % overtime
// line and once on the additional-hours line at each premium.
struct CalculatorSlice {
    Rule rule;
    int quarter;  // of the pays: 0-3
};

class TaxFreePremiumCalculatorSweep : public testing::TestWithParam<CalculatorSlice> {};

TEST_P(TaxFreePremiumCalculatorSweep, EveryCentIsTheExactPremiumOfTheTaxFreeHours) {
    const Rule& rule = GetParam().rule;
    const long long quarter = (kPays.last - kPays.first) / kPays.step / 4 + 1;  // steps in a quarter
    const long long first = kPays.first + GetParam().quarter * quarter * kPays.step;
    const long long last = std::min(kPays.last, first + (quarter - 1) * kPays.step);
    CTarvCalc calc = calc_test::MakeMonth(rule.from / 100, rule.from % 100);
    calc.Ueberstundenteiler = calc.Mehrstundenteiler = kPays.divisor;
    long long differ = 0;
    for (long long pay = first; pay <= last; pay += kPays.step) {
        calc.Bezug = static_cast<double>(pay) / 100;
        for (long long h = 100; h <= 4000; h += 25) {
            for (const int p : kPremiums) {
                for (const bool overtimeLine : {true, false}) {
                    if (overtimeLine && p != 50) continue;
                    calc.Ueberstunden50 = overtimeLine ? static_cast<double>(h) / 100 : 0;
                    calc.Mehrstunden1 = overtimeLine ? 0 : static_cast<double>(h) / 100;
                    calc.Mehrstundenproc1 = p;
                    calc.CalcUeberstunden();
                    calc.CalcMehrstunden();
                    calc.CalcLStfreiUeberstunden();
                    const long long exact = overtime_oracle::TaxFreePremium(rule, pay, kPays.divisor, h, p);
                    if (Money::FromAmount(calc.LStfrei68Ueberstunden).Cents() != exact && ++differ <= 5) {
                        ADD_FAILURE() << rule.from << ": pay " << pay << " cents, " << h << " hundredths of an hour at "
                                      << p << " %" << (overtimeLine ? " overtime" : " additional hours") << ": held "
                                      << std::setprecision(17) << calc.LStfrei68Ueberstunden << ", exact " << exact
                                      << " cents";
                    }
                }
            }
        }
    }
    EXPECT_EQ(differ, 0);
}

namespace {

std::vector<CalculatorSlice> CalculatorSlices() {
    std::vector<CalculatorSlice> slices;
    for (const Rule& rule : overtime_oracle::kRules) {
        for (int quarter = 0; quarter < 4; ++quarter) slices.push_back({rule, quarter});
    }
    return slices;
}

std::string SliceName(const testing::TestParamInfo<CalculatorSlice>& info) {
    return "From" + std::to_string(info.param.rule.from) + "Pays" + std::to_string(info.param.quarter + 1);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryRulePeriod, TaxFreePremiumCalculatorSweep, testing::ValuesIn(CalculatorSlices()),
                         SliceName);
