#pragma once

#include <string>
#include <string_view>

// How the spreadsheet transfer reads a sheet cell; plain C++, so that the workbook fuzzer reads
// cells as the transfer does.

// The insurance-number key of a sheet cell: trimmed, then without its first inner blank
// ("1234 010180" -> "1234010180"; a second blank stays).
std::string DGMSheetKey(std::string_view text);
// A text trimmed of blanks at both ends.
std::string DGMTrimmed(std::string_view text);
// A sheet cell's amount: a text with a comma in German format ("1.234,56"), otherwise the
// leading number with '.' as decimal point; 0 when there is none.
double DGMSheetAmount(std::string_view text);
