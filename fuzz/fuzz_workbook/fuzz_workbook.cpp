// Feeds arbitrary bytes to the workbook reader as a file (.xls and .xlsx are told apart by their
// content): the first and the last few sheets are read (the program reads the one sheet the
// clerk picks, and a workbook of 20,000 sheets must not make one input a timeout), then the wage-slip transfer reads each loaded cell as an
// insurance-number key and as an amount. A refused file or sheet is an ordinary outcome; a crash,
// a sanitizer report, a cell outside the used range, a used range past the bounds, a cell without
// value outside the grid or an amount that is not a finite number is a finding.

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "payroll_app/wage_slips/DGMSheetKeys.h"
#include "platform/grid/GridSheet.h"
#include "platform/grid/Workbook.h"

namespace {

using platform::grid::GridSheet;
using platform::grid::Workbook;
using platform::grid::WorkbookSheet;

const std::filesystem::path& InputPath() {
    static const std::filesystem::path path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz_workbook_XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) std::abort();
        close(fd);
        return std::filesystem::path(pattern);
    }();
    return path;
}

volatile double g_sink = 0.0;

void CheckSheet(const WorkbookSheet& sheet) {
    if (sheet.rowCount < 0 || sheet.columnCount < 0) std::abort();
    if (static_cast<long long>(sheet.rowCount) * sheet.columnCount > Workbook::kMaxSheetCells) std::abort();
    double sum = 0.0;
    for (const auto& cell : sheet.cells) {
        if (cell.row < 1 || cell.row > sheet.rowCount || cell.column < 1 || cell.column > sheet.columnCount) {
            std::abort();
        }
        if (cell.text.size() > static_cast<std::size_t>(Workbook::kMaxTextLength) * 4) std::abort();
        const std::string key = DGMSheetKey(cell.text);
        if (key.size() > cell.text.size()) std::abort();
        const double amount = DGMSheetAmount(cell.text);
        if (!std::isfinite(amount)) std::abort();
        sum += amount + static_cast<double>(key.size());
    }
    // Cells whose formulas showed nothing lie where a sheet has cells, and no more of them than cells.
    if (sheet.cellsWithoutValue.size() > static_cast<std::size_t>(Workbook::kMaxSheetCells)) std::abort();
    for (const auto& [column, row] : sheet.cellsWithoutValue) {
        if (column < 1 || row < 1 || column > GridSheet::kMaxColumns || row > GridSheet::kMaxRows) std::abort();
    }
    g_sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(InputPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string error;
    const auto book = Workbook::open(InputPath(), &error);
    if (!book) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (book->sheetCount() != static_cast<int>(book->sheetNames().size())) std::abort();
    // One past the last sheet must be refused, not read.
    constexpr int kSheetsAtEachEnd = 4;
    const int count = book->sheetCount();
    for (int index = 0; index <= count; ++index) {
        if (index == kSheetsAtEachEnd && count - kSheetsAtEachEnd > index) index = count - kSheetsAtEachEnd;
        WorkbookSheet sheet;
        error.clear();
        if (book->readSheet(index, sheet, &error)) {
            if (index == book->sheetCount()) std::abort();
            CheckSheet(sheet);
        } else if (error.empty()) {
            std::abort();
        }
    }
    return 0;
}
