#include "platform/grid/Workbook.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <fstream>

#include "platform/grid/CellType.h"
#include "platform/grid/GridSheet.h"
#include "platform/grid/XlsWorkbook.h"
#include "platform/grid/XlsxWorkbook.h"

namespace platform::grid {

std::unique_ptr<Workbook> Workbook::open(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        setError(error, kCannotOpen);
        return nullptr;
    }
    if (size > kMaxFileBytes) {
        setError(error, kTooLarge);
        return nullptr;
    }
    char magic[8] = {};
    in.read(magic, sizeof magic);
    const std::string head(magic, static_cast<std::size_t>(in.gcount()));
    if (head == std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return XlsWorkbook::open(path, error);
    if (head.rfind("PK\x03\x04", 0) == 0) return XlsxWorkbook::open(path, error);
    setError(error, kNotAWorkbook);
    return nullptr;
}

std::string Workbook::numberText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    double rounded = value;
    if (result.ec == std::errc{}) std::from_chars(buffer, result.ptr, rounded);
    return numberValueText(rounded);
}

bool Workbook::addCell(WorkbookSheet& sheet, WorkbookCell cell) {
    if (cell.row < 1 || cell.column < 1 || cell.row > GridSheet::kMaxRows || cell.column > GridSheet::kMaxColumns) {
        return false;
    }
    const int rows = std::max(sheet.rowCount, cell.row);
    const int columns = std::max(sheet.columnCount, cell.column);
    if (static_cast<long>(rows) * columns > kMaxSheetCells) return false;
    if (static_cast<long>(sheet.cells.size()) >= kMaxSheetCells) return false;
    const QString text = QString::fromStdString(cell.text);
    if (text.size() > kMaxTextLength) cell.text = text.left(kMaxTextLength).toStdString();
    sheet.rowCount = rows;
    sheet.columnCount = columns;
    sheet.cells.push_back(std::move(cell));
    return true;
}

}  // namespace platform::grid
