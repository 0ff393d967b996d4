#pragma once

#include <optional>
#include <string>
#include <string_view>

// Cell coordinates of the grid, as the views use them: data columns and rows count from 1,
// column 0 is the first row-header column and row 0 the first column-header row, and -1 stands
// for all data columns or rows in block operations. Grids with several header rows or columns
// address the further ones through headerRow(n) and headerColumn(n).

namespace platform::grid {

inline constexpr int kAll = -1;

// Codes of the second and later header rows and columns lie below this base.
inline constexpr int kHeaderCodeBase = -1000;

// The n-th column-header row from the top (n from 1); headerRow(1) is row 0.
constexpr int headerRow(int n) { return n <= 1 ? 0 : kHeaderCodeBase - n; }
// The n-th row-header column from the left (n from 1); headerColumn(1) is column 0.
constexpr int headerColumn(int n) { return n <= 1 ? 0 : kHeaderCodeBase - n; }

// Which header (from 0) a code names, or nothing for data codes and -1.
constexpr std::optional<int> headerOrdinal(int code) {
    if (code == 0) return 0;
    if (code <= kHeaderCodeBase - 1) return kHeaderCodeBase - code - 1;
    return std::nullopt;
}

// Spreadsheet column letters: 1 -> "A", 26 -> "Z", 27 -> "AA".
std::string columnLetters(int column);
// The column of letters ("A" -> 1, "ab" -> 28); nothing when the text is not letters only or
// names a column beyond 16384.
std::optional<int> columnFromLetters(std::string_view letters);

}  // namespace platform::grid
