#include "platform/grid/Workbook.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <new>

#include "platform/grid/CellType.h"
#include "platform/grid/GridSheet.h"
#include "platform/grid/XlsWorkbook.h"
#include "platform/grid/XlsxWorkbook.h"
#include "platform/text/DateTime.h"
#include "platform/text/GermanFormat.h"

namespace platform::grid {

std::unique_ptr<Workbook> Workbook::open(const std::filesystem::path& path, std::string* error) {
    // Every reader bounds what a file makes it hold; should memory run out all the same, the
    // file is refused like any other that is too large.
    try {
        return openFile(path, error);
    } catch (const std::bad_alloc&) {
        setError(error, kTooLarge);
        return nullptr;
    }
}

bool Workbook::readSheet(int index, WorkbookSheet& sheet, std::string* error) {
    try {
        return readSheetCells(index, sheet, error);
    } catch (const std::bad_alloc&) {
        sheet = {};
        setError(error, kTooLarge);
        return false;
    }
}

std::unique_ptr<Workbook> Workbook::openFile(const std::filesystem::path& path, std::string* error) {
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
    bool keep = false;
    if (!admitCell(sheet, sheet.cells.size(), cell, &keep)) return false;
    if (keep) sheet.cells.push_back(std::move(cell));
    return true;
}

bool Workbook::admitCell(WorkbookSheet& sheet, std::size_t kept, WorkbookCell& cell, bool* keep) {
    *keep = false;
    if (cell.row < 1 || cell.column < 1 || cell.row > GridSheet::kMaxRows || cell.column > GridSheet::kMaxColumns) {
        return false;
    }
    if (cell.withoutValue) {
        if (sheet.cellsWithoutValue.size() >= static_cast<std::size_t>(kMaxSheetCells)) return false;
        sheet.cellsWithoutValue.emplace_back(cell.column, cell.row);
        return true;
    }
    const int rows = std::max(sheet.rowCount, cell.row);
    const int columns = std::max(sheet.columnCount, cell.column);
    if (static_cast<long>(rows) * columns > kMaxSheetCells) return false;
    if (kept >= static_cast<std::size_t>(kMaxSheetCells)) return false;
    cutToCellLength(cell.text);
    if (cell.text.size() > kMaxSheetTextBytes - std::min(sheet.textBytes, kMaxSheetTextBytes)) return false;
    sheet.textBytes += cell.text.size();
    sheet.rowCount = rows;
    sheet.columnCount = columns;
    *keep = true;
    return true;
}

void Workbook::cutToCellLength(std::string& text) {
    const std::size_t length = cellLength(text);
    if (length < text.size()) text.resize(length);
}

std::size_t Workbook::cellLength(std::string_view text) {
    // A UTF-16 unit takes one byte or more: a short text needs no count.
    if (text.size() <= static_cast<std::size_t>(kMaxTextLength)) return text.size();
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::size_t needs = length == 4 ? 2 : 1;  // beyond the BMP: a surrogate pair
        if (units + needs > static_cast<std::size_t>(kMaxTextLength)) break;
        units += needs;
        at += length;
    }
    return std::min(at, text.size());
}

// The kind of value a number format shows, from its format code: letters for years, months and
// days make a date, hours and seconds a time; quoted text, escaped characters and colours or
// locales in brackets don't count. Only the first section (positive numbers) is looked at.
Workbook::NumberKind Workbook::kindOfFormat(std::string_view code) {
    bool date = false, time = false, month = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        if (c == ';') break;
        if (c == '"') {
            const auto close = code.find('"', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const auto close = code.find(']', i + 1);
            if (close == std::string_view::npos) break;
            const auto inner = code.substr(i + 1, close - i - 1);
            // Elapsed hours, minutes or seconds ("[h]:mm") count past a day: the number says more
            // than a time of day would.
            if (!inner.empty() && inner.find_first_not_of("hHmMsS") == std::string_view::npos) {
                return NumberKind::Plain;
            }
            i = close;
        } else if (c == 'y' || c == 'd') {
            date = true;
        } else if (c == 'h' || c == 's') {
            time = true;
        } else if (c == 'm') {
            month = true;
        }
    }
    // "m" is the month beside days or years or alone, the minute beside hours or seconds.
    if (month && !time) date = true;
    if (date && time) return NumberKind::DateTime;
    if (date) return NumberKind::Date;
    if (time) return NumberKind::Time;
    return NumberKind::Plain;
}

// The number formats every workbook has without a FORMAT record: 14-17 dates, 18-21 and 45-47
// times, 22 date and time.
Workbook::NumberKind Workbook::kindOfBuiltInFormat(unsigned id) {
    if (id >= 14 && id <= 17) return NumberKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return NumberKind::Time;
    if (id == 22) return NumberKind::DateTime;
    return NumberKind::Plain;
}

namespace {

std::string twoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

}  // namespace

// A date or time cell's text: dates as the grid keeps them ("05.03.2010"), times as "13:45:00",
// both as "2010-03-05 13:45:00". Nothing when the number is no date the calendar holds; the cell
// then shows its number.
std::optional<std::string> Workbook::dateText(double serial, NumberKind kind, bool date1904) {
    if (!std::isfinite(serial) || serial < 0 || serial > 3e6) return std::nullopt;
    double whole = std::floor(serial);
    auto seconds = static_cast<long>(std::llround((serial - whole) * 86400.0));
    if (seconds == 86400) {
        whole += 1;
        seconds = 0;
    }
    const std::string time = twoDigits(static_cast<int>(seconds / 3600)) + ":" +
                             twoDigits(static_cast<int>(seconds / 60 % 60)) + ":" +
                             twoDigits(static_cast<int>(seconds % 60));
    if (kind == NumberKind::Time) return time;
    // Days since 30.12.1899. The 1900 date system counts from 1.1.1900 as day 1 and has a
    // 29.2.1900 (day 60) that the calendar hasn't; the 1904 system counts from 1.1.1904 as day 0.
    double days = whole;
    if (date1904) {
        days += 1462;
    } else if (whole < 1 || whole == 60) {
        return std::nullopt;
    } else if (whole < 60) {
        days += 1;
    }
    const DateTime date = DateTime::fromDayCount(days);
    if (!date.isValid()) return std::nullopt;
    if (kind == NumberKind::Date) return formatGermanDate(date);
    const std::string year = std::to_string(date.year());
    return std::string(4 - std::min<std::size_t>(4, year.size()), '0') + year + "-" + twoDigits(date.month()) + "-" +
           twoDigits(date.day()) + " " + time;
}

}  // namespace platform::grid
