// The tax-free overtime premium through the batch run's own steps for an employee's month
// (SetBatchPeriod, FillBatchMonth, HandMonthInputs, ComputeBatchMonth) and through the engine,
// which is handed the month's wage-tax base: each takes the exact premium of the tax-free hours
// rounded once, and the base is the pay with the overtime less SV less that premium.
//
// At every 7th cent of the monthly pays 1.500,00-6.000,00 in each rule period. A month through
// the run's steps costs a few microseconds, so the full product with every quarter hour and
// premium (a hundred million months a rule period) does not fit the suite; each pay instead is
// computed with kCasesPerPay of the 628 cases (1 to 40 hours by the quarter, on the 50 % overtime
// line or the additional-hours line at 25, 50 or 100 %), taken in turn, so that each case meets
// some 800 pays spread over the range in every rule period. The pure premium and the calculator's
// path are swept over the full product (tarv_overtime_sweep_test).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/OvertimeOracle.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/payroll_input/BatchRun.h"
#include "shared/Money.h"
#include "tax_engine/Ranvold.h"

namespace {

using overtime_oracle::kPays;
using overtime_oracle::Rule;

constexpr int kCasesPerPay = 8;

long long CentsOf(double amount) { return Money::FromAmount(amount).Cents(); }

// Hours in hundredths on the 50 % overtime line or on the additional-hours line at a premium.
struct HoursCase {
    long long hours;
    bool overtimeLine;
    int percent;
};

std::vector<HoursCase> HoursCases() {
    std::vector<HoursCase> cases;
    for (long long h = 100; h <= 4000; h += 25) {
        cases.push_back({h, true, 50});
        for (const int p : {25, 50, 100}) cases.push_back({h, false, p});
    }
    return cases;
}

// A salaried employee with the whole month, entered long before, on the pay.
EmployeeMasterData Employee(long long pay) {
    EmployeeMasterData e;
    e.Id = 1;
    e.Bezug = static_cast<double>(pay) / 100;
    e.Eintritt = "01.01.1990";
    e.EintrittJahr = 1990;
    e.EintrittMonat = e.EintrittTag = 1;
    return e;
}

// The base the engine holds after its wage-tax request on a base it was handed, and the tax, as
// its callers ask it (a calculation object and a case initialised for the month).
struct EngineResult {
    long long baseCents;
    long long taxCents;
};
EngineResult EngineTax(CQELBerechnung& berechnung, CQELLohn& lohn, int year, int month, int days, double base) {
    berechnung.Initialize(eAPPCODE_LOHNVERRECHNUNG, static_cast<unsigned>(year), static_cast<unsigned>(month));
    lohn.Initialize();
    lohn.GetLohnGehalt().SetAbrechnungsjahr(year);
    lohn.GetLohnGehalt().SetAbrechnungsmonat(month);
    lohn.GetLohnGehalt().SetLStTage(days);
    lohn.SetLStBemessung(base);
    berechnung.Request(CQELBerechnung::enCalcLSt, lohn);
    return {CentsOf(lohn.GetLStBemessung()), CentsOf(lohn.GetLSt())};
}

std::string RuleName(const testing::TestParamInfo<Rule>& info) { return "From" + std::to_string(info.param.from); }

}  // namespace

class BatchOvertimeSweep : public testing::TestWithParam<Rule> {};

TEST_P(BatchOvertimeSweep, TheRunAndTheEngineTakeTheExactPremium) {
    const Rule& rule = GetParam();
    // The schilling months rounded their wage-tax base to whole units, and the engine knows the
    // euro years: their bases are judged from 2002.
    const bool judgeBase = rule.from >= 200201;
    const BatchPeriod period{rule.from / 100, rule.from % 100, 31};
    CTarvCalc fresh;
    SetBatchPeriod(fresh, period, 31);
    const std::vector<HoursCase> cases = HoursCases();
    CQELBerechnung berechnung;
    CQELLohn lohn;
    long long differ = 0;
    std::size_t next = 0;
    for (long long pay = kPays.first; pay <= kPays.last; pay += kPays.step) {
        CTarvCalc employee(fresh);
        FillBatchMonth(Employee(pay), period, {}, employee);
        HandMonthInputs(MonthInputs{}, employee);  // no children, no earlier bonuses
        for (int k = 0; k < kCasesPerPay; ++k, next = (next + 1) % cases.size()) {
            const HoursCase& c = cases[next];
            CTarvCalc month(employee);
            month.Ueberstundenteiler = month.Mehrstundenteiler = kPays.divisor;
            (c.overtimeLine ? month.Ueberstunden50 : month.Mehrstunden1) = static_cast<double>(c.hours) / 100;
            month.Mehrstundenproc1 = c.percent;
            ComputeBatchMonth(month);
            const long long premium = overtime_oracle::TaxFreePremium(rule, pay, kPays.divisor, c.hours, c.percent);
            const long long base = CentsOf(month.Bruttobezug) - CentsOf(month.SVLfd) - premium;
            std::string wrong;
            if (CentsOf(month.LStfrei68Ueberstunden) != premium) wrong += " premium";
            if (judgeBase && CentsOf(month.LStBemessung) != base) wrong += " base";
            if (judgeBase) {
                // The engine handed the month's base holds the exact base and taxes it as that base.
                const EngineResult handed = EngineTax(berechnung, lohn, period.year, period.month, month.LStTage,
                                                      month.LStBemessung);
                const EngineResult exact = EngineTax(berechnung, lohn, period.year, period.month, month.LStTage,
                                                     static_cast<double>(base) / 100);
                if (handed.baseCents != base) wrong += " engine's base";
                if (handed.taxCents != exact.taxCents) wrong += " engine's tax";
            }
            if (!wrong.empty() && ++differ <= 5) {
                ADD_FAILURE() << rule.from << ": pay " << pay << " cents, " << c.hours << " hundredths of an hour at "
                              << c.percent << " %" << (c.overtimeLine ? " overtime" : " additional hours") << ":"
                              << wrong << " differ; premium " << month.LStfrei68Ueberstunden << ", base "
                              << month.LStBemessung << ", exact " << premium << " and " << base << " cents";
            }
        }
    }
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryRulePeriod, BatchOvertimeSweep, testing::ValuesIn(overtime_oracle::kRules), RuleName);
