// Figures for the SV contribution statement of a firm of 10,000: every stored month is computed
// and handed to the statement's builder, which sums the group, reduction and levy bases; then
// the lines are formed. Beside it the floor: the same months computed without the builder, so
// that the builder's share shows as the ratio of the two in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/reports/SvStatementBuilder.h"
#include "shared/NumericHelpers.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kYear = 2018;
constexpr int kMonth = 3;
const CalcEnvironment& g_environment = calc_test::Wien();

// Employee i: salaried or waged, pay spread over the range a firm holds.
void ComputeMonth(CTarvCalc& calc, int i) {
    calc.Reset();
    calc.AdrId = i;
    calc.SetAbrechnungsjahr(kYear);
    calc.SetAbrechnungsmonat(kMonth);
    calc.SetAbrechnungsbistag(DaysOfMonth(kMonth, kYear));
    calc.SetZeitraum(kYear, kMonth, 1, DaysOfMonth(kMonth, kYear));
    calc.SvSymbol = i % 3 == 0 ? 20 : 0;
    calc.Bezug = 1500 + (i * 7919 % 450000) * 0.01;
    calc.CalcMonat();
}

// seconds for `employees` months, with or without the builder
double Run(int employees, bool withBuilder) {
    CTarvCalc calc(&g_environment);
    sv_statement::Builder::Lookups lookups;
    lookups.userFlags = [](int) { return sv_statement::UserSymbolFlags{}; };
    lookups.sozStellung = [](long adrId) -> std::optional<int> { return adrId % 3 == 0 ? 1 : 2; };
    lookups.symbolText = [](int code, const CTarvCalc& c) {
        std::string text;
        return GetSVSymbolText(text, code, c);
    };
    sv_statement::Builder builder(calc, lookups);
    const auto start = Clock::now();
    for (int i = 1; i <= employees; ++i) {
        ComputeMonth(calc, i);
        if (withBuilder) builder.AddEmployee(calc.SvSymbol, i);
        benchmark::DoNotOptimize(calc.DGSV);
    }
    if (withBuilder) {
        const sv_statement::Statement s = builder.Finish(kYear, kMonth, 0, 0, 0);
        benchmark::DoNotOptimize(s.total);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SvStatement(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    double statement = 0, floor = 0;
    for (auto _ : state) {
        floor = Run(employees, false);
        statement = Run(employees, true);
        state.SetIterationTime(statement);
    }
    state.counters["statement_s"] = statement;
    state.counters["floor_s"] = floor;
    state.counters["statement_vs_floor"] = statement / floor;
}
BENCHMARK(BM_SvStatement)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
