// Figures for the searches the payroll screens run on every input: the monthly gross-up from a
// net pay (up to a thousand monthly runs) and the annual calculation of the annual page (twelve
// months, and up to a hundred years for the annual gross-up).
#include <benchmark/benchmark.h>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"

namespace {

// A salaried employee, a full month of June 2018.
CTarvCalc MakeMonth() {
    CTarvCalc calc;
    calc.AdrId = 1;
    calc.SetAbrechnungsjahr(2018);
    calc.SetAbrechnungsmonat(6);
    calc.SetAbrechnungsbistag(30);
    calc.SetZeitraum(2018, 6, 1, 30);
    calc.LStpflichtig = calc.DBpflichtig = calc.DZpflichtig = calc.Kompflichtig = 1;
    calc.eCardAnzahl = 0;
    return calc;
}

// The net of 3,000.00 gross, with holiday pay of a month's pay when asked.
void BM_CalcNettoBrutto(benchmark::State& state) {
    const bool holidayPay = state.range(0) != 0;
    CTarvCalc month = MakeMonth();
    if (holidayPay) {
        month.SZFixTab00 = 6000;
        month.SZVarTab000 = 3000;
    }
    month.Bezug = 3000;
    month.CalcMonat();
    const double net = RoundValue(month.Nettobezug, 2);
    for (auto _ : state) {
        CTarvCalc calc = month;
        calc.Nettobezug = net;
        benchmark::DoNotOptimize(calc.CalcNettoBrutto());
        benchmark::DoNotOptimize(calc.Bezug);
    }
}
BENCHMARK(BM_CalcNettoBrutto)->Arg(0)->Arg(1)->ArgName("holiday_pay")->Unit(benchmark::kMicrosecond);

// 42,000 a year in 14 salaries, with overtime that the spread iterates over.
CTarvCalc MakeYear() {
    CTarvCalc calc = MakeMonth();
    calc.Jahresbrutto = 42000;
    calc.AnzahlBezuege = 14;
    calc.Ueberstunden50 = 10;
    calc.Pendlerpauschale = 1;
    calc.Kilometer = 1;
    return calc;
}

void BM_CalcJahresBruttoNetto(benchmark::State& state) {
    const CTarvCalc year = MakeYear();
    for (auto _ : state) {
        CTarvCalc calc = year;
        calc.CalcJahresBruttoNetto();
        benchmark::DoNotOptimize(calc.JahresNetto);
    }
}
BENCHMARK(BM_CalcJahresBruttoNetto)->Unit(benchmark::kMicrosecond);

void BM_CalcJahresNettoBrutto(benchmark::State& state) {
    CTarvCalc year = MakeYear();
    year.CalcJahresBruttoNetto();
    const double net = year.JahresNetto;
    for (auto _ : state) {
        CTarvCalc calc = MakeYear();
        calc.Jahresbrutto = 0;
        calc.JahresNetto = net;
        calc.CalcJahresNettoBrutto();
        benchmark::DoNotOptimize(calc.Jahresbrutto);
    }
}
BENCHMARK(BM_CalcJahresNettoBrutto)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
