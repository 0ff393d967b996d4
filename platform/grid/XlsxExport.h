#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/grid/GridSheet.h"

// Writes the data cells of a grid sheet as an Office Open XML workbook (.xlsx) with one sheet:
// cell (column, row) of the grid goes to the same column and row of the workbook; numbers of
// numeric cells as numbers with the cell's decimals, everything else as its value text.

namespace platform::grid {

// False when the file can't be written.
bool writeXlsx(const GridSheet& sheet, const std::filesystem::path& path, const std::string& sheetName);

// The most rows a worksheet holds.
inline constexpr std::int64_t kXlsxMaxRows = 1'048'576;

// A table of texts that need not fit a grid: up to a worksheet's rows, made one at a time as the
// sheet is written, so that a long list is never held twice.
struct TextTable {
    int columns = 0;
    std::int64_t rows = 0;
    // The text of row 0.. and column 0..
    std::function<std::string(std::int64_t row, int column)> cell;
};

// The table's rows to the workbook's rows 1.., each text as text. False when the file can't be
// written, and for a table of more rows than kXlsxMaxRows (which no worksheet holds).
bool writeXlsx(const TextTable& table, const std::filesystem::path& path, const std::string& sheetName);

}  // namespace platform::grid
