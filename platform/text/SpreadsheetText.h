#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether a spreadsheet opening a text file would take the cell for a formula: one that begins
// with = + @, a tab or a carriage return, or with - unless it is an amount as the program writes
// it ("-1.234,56", "-166,68").
bool readAsFormula(std::string_view cell);

// The cell as a text file a spreadsheet opens holds it: a leading apostrophe before one it would
// read as a formula (the spreadsheet then shows the text as it is), any other unchanged. Every
// text export the clerk opens in a spreadsheet writes its cells through this one guard.
std::string spreadsheetCell(std::string_view cell);

}  // namespace platform
