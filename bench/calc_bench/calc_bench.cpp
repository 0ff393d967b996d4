// Figures for the monthly gross-to-net run: the payroll screens run it after every input change,
// the annual and net-to-gross runs many times over. Counted in months per second.
#include <benchmark/benchmark.h>

#include <chrono>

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

// The same month in 2018's and in 2026's rules. Profile 0: a salaried employee in March, 3,000.00.
// Profile 1: a worker in November with overtime, the commuter allowance and euro, the sole-earner
// credit with two children (the Familienbonus Plus from 2019) and the e-card fee.
CTarvCalc SameMonthIn(int year, int profile) {
    CTarvCalc calc = MakeMonth(year, profile == 0 ? 3 : 11, profile == 0 ? 0 : 20);
    if (profile == 0) {
        calc.Bezug = 3000;
        return calc;
    }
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
    return calc;
}

// A worker in Vienna, November 2026: the commuter allowance and euro with the raised transport
// credit's limits, two children with the Familienbonus Plus, the e-card fee and Vienna's housing
// contribution; the same month as the two above in the newest year's tables.
void BM_CalcMonat2026CommuterAndChildren(benchmark::State& state) {
    CTarvCalc calc = SameMonthIn(2026, 1);
    RunMonths(state, calc);
}
BENCHMARK(BM_CalcMonat2026CommuterAndChildren);

// The same month computed with the rules of 2018 and of 2026, in one run, beside a floor: the
// newer years' rules (more dated rows, the Familienbonus per child, Vienna's
// housing contribution) may cost CalcMonat no more than 5 % over 2018. The floor is copying the
// calculator, the state every month reads and writes, so that the counters tell the machine's speed
// of the moment apart from the run's. Batches of the three alternate in order within each
// iteration; "2026_vs_2018" is the time of 2026's months over 2018's.
void BM_CalcMonat2026Against2018(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 100;
    const int profile = static_cast<int>(state.range(0));
    CTarvCalc months[2] = {SameMonthIn(2018, profile), SameMonthIn(2026, profile)};
    CTarvCalc floorCopy = months[1];
    Clock::duration spent[3] = {};  // 2018, 2026, floor
    const auto batch = [&](int which) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            if (which < 2) {
                months[which].CalcMonat();
                benchmark::DoNotOptimize(months[which].Nettobezug);
            } else {
                floorCopy = months[i % 2];
                benchmark::DoNotOptimize(floorCopy.Nettobezug);
            }
            benchmark::ClobberMemory();
        }
        spent[which] += Clock::now() - start;
    };
    long rounds = 0;
    for (auto _ : state) {
        // The order turns each round, so that neither year always runs on a cache the other warmed.
        for (int k = 0; k < 3; ++k) batch(static_cast<int>((rounds + k) % 3));
        ++rounds;
    }
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double runs = static_cast<double>(rounds) * kBatch;
    state.SetItemsProcessed(rounds * kBatch * 2);
    state.counters["months_2018_per_s"] = runs / seconds(spent[0]);
    state.counters["months_2026_per_s"] = runs / seconds(spent[1]);
    state.counters["floor_copies_per_s"] = runs / seconds(spent[2]);
    state.counters["2026_vs_2018"] = seconds(spent[1]) / seconds(spent[0]);
    state.counters["2018_vs_floor"] = seconds(spent[0]) / seconds(spent[2]);
    state.counters["2026_vs_floor"] = seconds(spent[1]) / seconds(spent[2]);
    state.counters["net_2018"] = months[0].Nettobezug;
    state.counters["net_2026"] = months[1].Nettobezug;
}
BENCHMARK(BM_CalcMonat2026Against2018)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
