// What the payroll's month and the engine agree on: the Familienbonus Plus of a month worked in
// part is one rule wherever wage tax is computed (the payroll's month, as the calculation page and
// the batch run compute it, the engine's call and the wage-tax calculator take the month's bonus x
// wage-tax days / 30, rounded once to the cent; the income-tax calculator's year is twelve whole
// months of it), and the engine taxes the base with the overtime premium the month formed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "benefit_dialogs_lib/TaxEngineSeam.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "payroll_app/core/calc/tests/OvertimeOracle.h"
#include "shared/Money.h"
#include "tax_engine/Ranvold.h"

namespace {

// The month's bonus per child in cents as the law file gives it: under 18 and from 18, in full.
long long Under18Cents(int year) { return year < 2022 ? 12500 : 16668; }
long long From18Cents(int year) { return year < 2022 ? 4168 : year < 2024 ? 5418 : 5834; }

// The bonus of d wage-tax days: the month's bonus x d / 30, halves up; a whole month in full.
long long ExactBonus(int year, int under18, int from18, int percent, int days) {
    const long long share = percent >= 100 ? 2 : 1;  // halves: every amount is an even number of cents
    const long long monthly = (under18 * Under18Cents(year) + from18 * From18Cents(year)) * share / 2;
    if (days >= 30) return monthly;
    return (2 * monthly * days + 30) / 60;
}

long long CentsOf(double amount) { return Money::FromAmount(amount).Cents(); }

}  // namespace

TEST(FamilienbonusPartMonth, OneRuleInTheMonthTheEngineAndBothCalculators) {
    constexpr int kJune = 6;  // 30 days: from the (31 - d)th the month has d days
    int differ = 0;
    const auto report = [&](const std::string& where, int year, int under18, int from18, int percent, int days,
                            long long held, long long exact) {
        if (held != exact && ++differ <= 8) {
            ADD_FAILURE() << where << ' ' << year << ", " << under18 << " + " << from18 << " children at " << percent
                          << " %, " << days << " days: " << held << ", exact " << exact << " cents";
        }
    };
    for (int year = 2019; year <= 2026; ++year) {
        for (int under18 = 0; under18 <= 3; ++under18) {
            for (int from18 = 0; from18 <= 3 - under18; ++from18) {
                for (const int percent : {100, 50}) {
                    std::vector<FamilienbonusKind> children;
                    for (int k = 0; k < under18; ++k) children.push_back({(year - 5) * 10000 + 101, percent, 0, 0});
                    for (int k = 0; k < from18; ++k) children.push_back({(year - 20) * 10000 + 101, percent, 0, 0});
                    const dorvani::FamilienbonusKinder claimed{under18, from18, percent};
                    long long year12 = 0;
                    for (int days = 1; days <= 30; ++days) {
                        const long long exact = ExactBonus(year, under18, from18, percent, days);
                        // The payroll's month entered on the (31 - d)th, with a base whose tax exceeds the bonus.
                        CTarvCalc calc = calc_test::MakeEmployeeMonth(year, kJune);
                        calc.SetAbrechnungsvontag(31 - days);
                        calc.SetFamilienbonusKinder(children);
                        calc.CalcSVLStTage();
                        ASSERT_EQ(calc.LStTage, days);
                        calc.LStpflichtig = 1;
                        calc.LStBemessung = 300.0 * days;
                        calc.CalcLStSonstBezTarif(0);
                        report("month", year, under18, from18, percent, days, CentsOf(calc.Familienbonus), exact);
                        // The engine's call: its tax less the bonus, beside its tax alone.
                        double withBonus = 0, without = 0;
                        QELGetLohnsteuerFamilienbonus(static_cast<short>(year), kJune, static_cast<short>(days),
                                                      300.0 * days, 0, 0, 0, 0, static_cast<short>(under18),
                                                      static_cast<short>(from18), static_cast<short>(percent), &withBonus);
                        QELGetLohnsteuerGesetzlich(static_cast<short>(year), kJune, static_cast<short>(days),
                                                   300.0 * days, 0, 0, 0, 0, &without);
                        report("engine", year, under18, from18, percent, days, CentsOf(without) - CentsOf(withBonus),
                               exact);
                        // The wage-tax calculator.
                        report("wage-tax calculator", year, under18, from18, percent, days,
                               CentsOf(dorvani::FamilienbonusOfPeriod(year, kJune, days, claimed)), exact);
                        if (days == 30) year12 = 12 * exact;
                    }
                    report("income-tax calculator", year, under18, from18, percent, 360,
                           CentsOf(dorvani::FamilienbonusOfYear(year, claimed)), year12);
                }
            }
        }
    }
    EXPECT_EQ(differ, 0);
}

// The engine's callers hand it the wage-tax base the payroll's month formed: with overtime, the
// pay less SV less the exact premium of the tax-free hours, rounded once. The engine's tax of the
// month's base is its tax of that base, in every rule period from 2009: pays in steps of 131,11,
// 1 to 40 hours at 25, 50 and 100 % (every cent through the batch run's steps and the engine:
// tarv_batch_overtime_test).
TEST(OvertimePremiumToTheEngine, TheEngineTaxesTheBaseWithTheExactPremium) {
    int differ = 0;
    for (const int year : {2009, 2023, 2024, 2026}) {
        const overtime_oracle::Rule& rule = overtime_oracle::RuleAt(year * 100 + 3);
        for (long long pay = 150000; pay <= 600000; pay += 13111) {
            for (long long h = 100; h <= 4000; h += 300) {
                for (const int p : {25, 50, 100}) {
                    CTarvCalc calc = calc_test::MakeMonth(year, 3);
                    calc.Bezug = static_cast<double>(pay) / 100;
                    calc.Ueberstundenteiler = calc.Mehrstundenteiler = 173;
                    calc.Mehrstunden1 = static_cast<double>(h) / 100;
                    calc.Mehrstundenproc1 = p;
                    calc.CalcMonat();
                    const long long premium = overtime_oracle::TaxFreePremium(rule, pay, 173, h, p);
                    const long long base = CentsOf(calc.Bruttobezug) - CentsOf(calc.SVLfd) - premium;
                    double held = 0, exact = 0;
                    QELGetLohnsteuerGesetzlich(static_cast<short>(year), 3, 30, calc.LStBemessung, 0, 0, 0, 0, &held);
                    QELGetLohnsteuerGesetzlich(static_cast<short>(year), 3, 30, static_cast<double>(base) / 100, 0, 0,
                                               0, 0, &exact);
                    if ((CentsOf(calc.LStBemessung) != base || CentsOf(held) != CentsOf(exact)) && ++differ <= 5) {
                        ADD_FAILURE() << year << ": pay " << pay << ", " << h << " hundredths at " << p
                                      << " %: base " << calc.LStBemessung << ", exact " << base << " cents";
                    }
                }
            }
        }
    }
    EXPECT_EQ(differ, 0);
}
