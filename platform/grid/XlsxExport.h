#pragma once

#include <filesystem>
#include <string>

#include "platform/grid/GridSheet.h"

// Writes the data cells of a grid sheet as an Office Open XML workbook (.xlsx) with one sheet:
// cell (column, row) of the grid goes to the same column and row of the workbook; numbers of
// numeric cells as numbers with the cell's decimals, everything else as its value text.

namespace platform::grid {

// False when the file can't be written.
bool writeXlsx(const GridSheet& sheet, const std::filesystem::path& path, const std::string& sheetName);

}  // namespace platform::grid
