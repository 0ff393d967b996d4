// The spreadsheet transfer into the import grid: N sheet rows against N slips, matched by
// insurance number and days, one amount each. The floor reads the same cells and writes the same
// N amounts into the same rows, then sums, without matching: what any transfer has to do.
// "per_row" is the CPU time per sheet row; it should not grow with N. Run by hand
// (QT_QPA_PLATFORM=offscreen).

#include <benchmark/benchmark.h>

#include <QApplication>

#include <stdlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "payroll_app/wage_slips/CDGMExcelImport.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "payroll_app/wage_slips/DGMSheetKeys.h"
#include "platform/grid/CFPSpreadBaseWnd.h"

namespace {

using C = CDGMImportView;

// A ten-digit insurance number per slip: four digits, then a birth date.
std::string VersNr(int n) {
    std::string digits = std::to_string(1000 + n % 9000) + std::to_string(100000 + n / 9000);
    return digits.substr(0, 10);
}

// An import grid of n slips (keys and days only: the transfer reads nothing else) and a sheet
// holding their insurance numbers "1234 567890" in another order, days and one amount.
struct Setup {
    explicit Setup(int n) {
        view.OnInitialUpdate();
        CFPSpreadBaseWnd& g = view.grid();
        g.setUpdatesLocked(true);
        g.setRowCount(n + 1);
        for (int row = 1; row <= n; ++row) {
            g.setValue(C::SVNr, row, VersNr(row));
            g.setValue(C::LStTage, row, "360");
        }
        order.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i + 1;
        std::shuffle(order.begin(), order.end(), std::mt19937(42));
        sheet.setColumnCount(3);
        sheet.setRowCount(n);
        for (int s = 1; s <= n; ++s) {
            const std::string key = VersNr(order[static_cast<std::size_t>(s - 1)]);
            sheet.setValue(1, s, key.substr(0, 4) + " " + key.substr(4));
            sheet.setValue(2, s, "360");
            sheet.setValue(3, s, "100,50");
        }
        transfer.m_pSource = &sheet;
        transfer.m_pTarget = &view;
        transfer.m_nVersNrColumn = 1;
        transfer.m_nTageColumn = 2;
        transfer.m_nAmountColumns[0] = 3;
    }

    CDGMImportView view;
    CFPSpreadBaseWnd sheet;
    CDGMExcelImport transfer;
    std::vector<int> order;  // the import row of each sheet row
};

void PerRow(benchmark::State& state) {
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_Transfer(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) setup.transfer.Transfer();
    if (setup.view.grid().GetCellDouble(C::Zuschlag1, 1) != 100.5) state.SkipWithError("nothing transferred");
    PerRow(state);
}

// The same reads, writes (to the same rows, known beforehand) and sums, without matching.
void BM_Floor(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)));
    CFPSpreadBaseWnd& g = setup.view.grid();
    for (auto _ : state) {
        for (int s = 1; s <= setup.sheet.rowCount(); ++s) {
            benchmark::DoNotOptimize(DGMSheetKey(setup.sheet.value(1, s)));
            benchmark::DoNotOptimize(DGMTrimmed(setup.sheet.value(2, s)));
            g.setNumber(C::Zuschlag1, setup.order[static_cast<std::size_t>(s - 1)],
                        DGMSheetAmount(setup.sheet.value(3, s)));
        }
        setup.transfer.UpdateTotals();
    }
    PerRow(state);
}

BENCHMARK(BM_Floor)->Arg(2000)->Arg(20000)->Arg(65535)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transfer)->Arg(2000)->Arg(20000)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
