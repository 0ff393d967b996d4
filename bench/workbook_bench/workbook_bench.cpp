// Opening workbooks as they grow: "per_sheet" is the time per sheet of opening an .xlsx that
// lists N sheets, "per_cell" the time per cell of opening one and reading its sheet of N cells
// (numbers and shared texts), in .xlsx and in .xls. Neither should grow with N. The floor reads
// the same .xlsx file and unpacks every part of it, which any reader has to do. Run by hand
// (QT_QPA_PLATFORM=offscreen).

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/support/BenchFolder.h"
#include "platform/grid/Workbook.h"
#include "platform/grid/tests/CraftedXls.h"

namespace {

using platform::grid::Workbook;
using platform::grid::WorkbookSheet;

const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

bool writeZip(const std::filesystem::path& file, const std::map<std::string, std::string>& parts) {
    QuaZip zip(QString::fromStdString(file.string()));
    if (!zip.open(QuaZip::mdCreate)) return false;
    for (const auto& [name, bytes] : parts) {
        QuaZipFile part(&zip);
        if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromStdString(name)))) return false;
        part.write(bytes.data(), static_cast<qint64>(bytes.size()));
        part.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

// An .xlsx of `sheets` sheets, each showing a sheet part of `cells` cells in rows of twenty: every
// other cell a number, the others naming one of a hundred shared texts.
std::filesystem::path makeXlsx(const std::filesystem::path& folder, int sheets, int cells) {
    const auto file = folder / ("mappe_" + std::to_string(sheets) + "_" + std::to_string(cells) + ".xlsx");
    std::string list, rels, data, strings;
    for (int i = 1; i <= sheets; ++i) {
        const std::string n = std::to_string(i);
        list += "<sheet name=\"T" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    }
    for (int c = 0; c < cells; ++c) {
        const int row = c / 20 + 1;
        if (c % 20 == 0) data += "<row r=\"" + std::to_string(row) + "\">";
        data += c % 2 ? "<c t=\"s\"><v>" + std::to_string(c % 100) + "</v></c>"
                      : "<c><v>" + std::to_string(c * 1.25) + "</v></c>";
        if (c % 20 == 19 || c + 1 == cells) data += "</row>";
    }
    for (int s = 0; s < 100; ++s) strings += "<si><t>Dienstnehmer " + std::to_string(s) + "</t></si>";
    writeZip(file, {{"xl/workbook.xml", std::string("<workbook xmlns=\"") + kMain +
                                            "\" xmlns:r=\"r\"><sheets>" + list + "</sheets></workbook>"},
                    {"xl/_rels/workbook.xml.rels", "<Relationships>" + rels + "</Relationships>"},
                    {"xl/worksheets/sheet1.xml",
                     std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData>" + data + "</sheetData></worksheet>"},
                    {"xl/sharedStrings.xml", std::string("<sst xmlns=\"") + kMain + "\">" + strings + "</sst>"}});
    return file;
}

// An .xls of one sheet of `cells` cells, numbers and shared texts as in the .xlsx (up to the
// 7 MB a container of 109 allocation-table sectors holds).
std::filesystem::path makeXls(const std::filesystem::path& folder, int cells) {
    using namespace xls_craft;
    const auto file = folder / ("mappe_" + std::to_string(cells) + ".xls");
    std::string strings;
    for (int s = 0; s < 100; ++s) strings += ustring(u"Dienstnehmer " + QString::number(s).toStdU16String());
    std::string rows;
    for (int c = 0; c < cells; ++c) {
        const auto row = static_cast<unsigned>(c / 20), column = static_cast<unsigned>(c % 20);
        rows += c % 2 ? labelSst(row, column, static_cast<std::uint32_t>(c % 100)) : number(row, column, c * 1.25);
    }
    std::ofstream(file, std::ios::binary) << compoundFile(workbookStream(sharedStrings(strings, 100), {{u"Daten", rows}}));
    return file;
}

void per(benchmark::State& state, const char* name) {
    state.counters[name] = benchmark::Counter(static_cast<double>(state.range(0)),
                                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

bench_support::TempDir& folder() {
    static bench_support::TempDir dir;
    return dir;
}

void BM_OpenXlsxSheets(benchmark::State& state) {
    const auto file = makeXlsx(folder().path(), static_cast<int>(state.range(0)), 10);
    for (auto _ : state) {
        std::string error;
        const auto book = Workbook::open(file, &error);
        if (!book || book->sheetCount() != state.range(0)) state.SkipWithError("not opened");
    }
    per(state, "per_sheet");
}

void readFirstSheet(benchmark::State& state, const std::filesystem::path& file) {
    for (auto _ : state) {
        std::string error;
        const auto book = Workbook::open(file, &error);
        WorkbookSheet sheet;
        if (!book || !book->readSheet(0, sheet, &error) || static_cast<long>(sheet.cells.size()) != state.range(0)) {
            state.SkipWithError("not read");
        }
    }
    per(state, "per_cell");
}

void BM_ReadXlsxCells(benchmark::State& state) {
    readFirstSheet(state, makeXlsx(folder().path(), 1, static_cast<int>(state.range(0))));
}

void BM_ReadXlsCells(benchmark::State& state) {
    readFirstSheet(state, makeXls(folder().path(), static_cast<int>(state.range(0))));
}

// The file read and every part of it unpacked, nothing parsed.
void BM_FloorUnpackXlsx(benchmark::State& state) {
    const auto file = makeXlsx(folder().path(), 1, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QFile in(QString::fromStdString(file.string()));
        in.open(QIODevice::ReadOnly);
        QBuffer buffer;
        buffer.setData(in.readAll());
        QuaZip zip(&buffer);
        zip.open(QuaZip::mdUnzip);
        qint64 total = 0;
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            QuaZipFile part(&zip);
            part.open(QIODevice::ReadOnly);
            total += part.readAll().size();
            part.close();
        }
        benchmark::DoNotOptimize(total);
    }
    per(state, "per_cell");
}

BENCHMARK(BM_OpenXlsxSheets)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorUnpackXlsx)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXlsxCells)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXlsCells)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
