// Figures for the grid window at the size of the largest report grids: 5,000 rows of 20 columns,
// a name column and amounts, filled and shown, and printed to PDF in the report views' format.
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/ui/PdfPrintTarget.h"

using platform::grid::CellType;
using platform::grid::GridPrintFormat;
using platform::grid::kAll;

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 20;

// As the report views fill: updates locked, then one write per cell.
void fillGrid(CFPSpreadBaseWnd& grid) {
    grid.setUpdatesLocked(true);
    grid.setColumnCount(kColumns);
    grid.setRowCount(kRows);
    grid.setCellType(2, 1, kColumns, kAll, CellType::number(2, -9999999.0, 99999999.99, true));
    grid.setValue(1, 0, "Dienstnehmer");
    for (int c = 2; c <= kColumns; ++c) grid.setValue(c, 0, "Betrag " + std::to_string(c - 1));
    for (int r = 1; r <= kRows; ++r) {
        grid.setValue(1, r, "Dienstnehmer " + std::to_string(r));
        for (int c = 2; c <= kColumns; ++c) grid.SetCellDouble(c, r, r * 10.0 + c * 0.25);
    }
    grid.setUpdatesLocked(false);
}

void BM_FillAndShowGrid(benchmark::State& state) {
    for (auto _ : state) {
        CFPSpreadBaseWnd grid;
        grid.resize(1200, 800);
        fillGrid(grid);
        grid.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(grid.value(kColumns, kRows));
    }
}
BENCHMARK(BM_FillAndShowGrid)->Unit(benchmark::kMillisecond);

void BM_PrintGridToPdf(benchmark::State& state) {
    QTemporaryDir folder;
    const std::filesystem::path pdf = folder.filePath("grid.pdf").toStdString();
    CFPSpreadBaseWnd grid;
    fillGrid(grid);
    platform::ui::PdfPrintTarget target(pdf);
    for (auto _ : state) {
        if (!grid.print("Benchmark", GridPrintFormat::report())) state.SkipWithError("printing failed");
    }
    state.counters["pdf_kB"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1024.0;
}
BENCHMARK(BM_PrintGridToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
