// Reads a generated layout-2003 transfer file of 10,000 slips over 20 employers, sorts the slips
// by name and fills the module's tree with them. Run by hand (QT_QPA_PLATFORM=offscreen).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/DGMTree.h"
#include "payroll_app/wage_slips/tests/RecordBuilder.h"

namespace {

constexpr int kEmployers = 20;
constexpr int kSlipsPerEmployer = 500;

// The surname index is the seed modulo the length of this list, so adding or removing a name
// changes the generated file and with it the timings.
const char* const kSurnames[] = {"Huber", "Gruber", "Bauer", "Wagner", "Müller", "Pichler", "Steiner", "Moser",
                                 "Mayer", "Hofer", "Leitner", "Berger", "Fuchs", "Eder", "Fischer", "Schmid"};

std::filesystem::path WriteFile() {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "wage_slip_bench.txt";
    std::ofstream out(path, std::ios::binary);
    // A fixed start value gives the same names and amounts in each run, so that timings can be
    // compared.
    unsigned seed = 12345;
    for (int e = 0; e < kEmployers; ++e) {
        out << RecordBuilder(2003, 'I').text("Name", "Firma " + std::to_string(e)).number("Jahr", 2015).line() << "\r\n";
        for (int s = 0; s < kSlipsPerEmployer; ++s) {
            // Unsigned arithmetic wraps, so the overflow is well defined. With 16 surnames the
            // index is the seed's low four bits: the first slip gets index 14, "Fischer".
            seed = seed * 1103515245u + 12345u;
            const std::string name = std::string(kSurnames[seed % std::size(kSurnames)]) + " " + std::to_string(seed % 9973);
            out << RecordBuilder(2003, 'L')
                       .text("Name", name)
                       .text("Von", "0101")
                       .text("Bis", "3112")
                       .number("Jahr", 2015)
                       .amount("KZ245", 20000.0 + seed % 20000)
                       .amount("KZ260", 3000.0 + seed % 3000)
                       .line()
                << "\r\n";
        }
    }
    return path;
}

// The static is initialised on the first call, so the file is written once and the benchmarks
// share it.
const std::filesystem::path& File() {
    static const std::filesystem::path path = WriteFile();
    return path;
}

void BM_ReadTransferFile(benchmark::State& state) {
    for (auto _ : state) {
        CDGMIO io;
        if (!io.ReadTransferFile(File())) state.SkipWithError("file refused");
        benchmark::DoNotOptimize(io.m_LSaetze.data());
    }
}
BENCHMARK(BM_ReadTransferFile)->Unit(benchmark::kMillisecond);

void BM_SortLSaetze(benchmark::State& state) {
    CDGMIO io;
    io.ReadTransferFile(File());
    // Reversed, so that every run sorts the same unsorted list.
    for (auto _ : state) {
        // Pausing keeps the reversal out of the measured time.
        state.PauseTiming();
        // From the second iteration on, this turns the list sorted by the previous iteration back
        // to front.
        std::reverse(io.m_LSaetze.begin(), io.m_LSaetze.end());
        state.ResumeTiming();
        io.SortLSaetze();
    }
}
BENCHMARK(BM_SortLSaetze)->Unit(benchmark::kMillisecond);

void BM_FillTree(benchmark::State& state) {
    CDGMIO io;
    io.ReadTransferFile(File());
    for (auto _ : state) {
        // The tree is built and destroyed inside the timed loop, so both count towards the result.
        // It owns the root item once that is added, and deletes it with its children.
        QTreeWidget tree;
        auto* root = new QTreeWidgetItem(QStringList{QStringLiteral("Lohnzettel")});
        tree.addTopLevelItem(root);
        FillTree(io, tree, root);
        benchmark::DoNotOptimize(root->childCount());
    }
}
BENCHMARK(BM_FillTree)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a platform the caller has already set. This has to come before
    // QApplication, which loads the platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removed only after the last benchmark, since they all read the same file.
    std::filesystem::remove(File());
    return 0;
}
