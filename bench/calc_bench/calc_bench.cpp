// Figures for the monthly gross-to-net run: the payroll screens run it after every input change,
// the annual and net-to-gross runs many times over. Counted in months per second.
#include <benchmark/benchmark.h>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "shared/NumericHelpers.h"

namespace {

const CalcEnvironment& g_environment = calc_test::Wien();

CTarvCalc MakeMonth(int year, int month, int code) {
    CTarvCalc calc(&g_environment);
    calc.AdrId = 1;
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(month);
    calc.SetAbrechnungsbistag(DaysOfMonth(month, year));
    calc.SetZeitraum(year, month, 1, DaysOfMonth(month, year));
    calc.SvSymbol = code;
    return calc;
}

void RunMonths(benchmark::State& state, CTarvCalc& calc) {
    for (auto _ : state) {
        calc.CalcMonat();
        benchmark::DoNotOptimize(calc.Nettobezug);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["net"] = calc.Nettobezug;
}

// A salaried employee, March 2018, 3,000.00 a month.
void BM_CalcMonatSalaried(benchmark::State& state) {
    CTarvCalc calc = MakeMonth(2018, 3, 0);
    calc.Bezug = 3000;
    RunMonths(state, calc);
}
BENCHMARK(BM_CalcMonatSalaried);

// A worker, May 2013, with overtime at 50 % and 100 %, tax-free overtime hours, additional hours,
// the commuter allowance and commuter euro, a benefit in kind, the U-Bahn levy and a union fee.
void BM_CalcMonatOvertimeAndCommuter(benchmark::State& state) {
    CTarvCalc calc = MakeMonth(2013, 5, 20);
    calc.Bezug = 2200;
    calc.Ueberstunden50 = 12;
    calc.Ueberstunden100 = 3;
    calc.Ueberstundenfrei = 2;
    calc.Ueberstundenfreiproc = 50;
    calc.Mehrstunden1 = 4;
    calc.Mehrstundenproc1 = 25;
    calc.Pendlerpauschale = 1;
    calc.Kilometer = 2;
    calc.KilometerPendlereuro = 45;
    calc.UBahn = 1;
    calc.SetLohnart(3, 0, 150);
    calc.Gewerkschaft = 18;
    RunMonths(state, calc);
}
BENCHMARK(BM_CalcMonatOvertimeAndCommuter);

// A worker in Vienna, November 2026: the commuter allowance and euro with the raised transport
// credit's limits, two children with the Familienbonus Plus, the e-card fee and Vienna's housing
// contribution; the same month as the two above in the newest year's tables.
void BM_CalcMonat2026CommuterAndChildren(benchmark::State& state) {
    CTarvCalc calc = MakeMonth(2026, 11, 20);
    calc.Bezug = 2200;
    calc.Ueberstunden50 = 12;
    calc.Ueberstundenfrei = 2;
    calc.Ueberstundenfreiproc = 50;
    calc.Pendlerpauschale = 1;
    calc.Kilometer = 2;
    calc.KilometerPendlereuro = 45;
    calc.eCardAnzahl = 1;
    calc.Alleinverdiener = 1;
    calc.Kinder = 2;
    calc.FamilienbonusKindGeburt[0] = 201503;
    calc.FamilienbonusKindProzent[0] = 100;
    calc.FamilienbonusKindGeburt[1] = 200801;
    calc.FamilienbonusKindProzent[1] = 50;
    RunMonths(state, calc);
}
BENCHMARK(BM_CalcMonat2026CommuterAndChildren);

}  // namespace

BENCHMARK_MAIN();
