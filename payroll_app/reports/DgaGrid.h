#pragma once

#include <vector>

#include "payroll_app/reports/EmployerContributionTotals.h"

class TSpread;

// Lays out an employer-contribution sheet of `rows` rows and five columns, empty but for its
// heading row: block and line names left, locked amounts with separators, the sums in bold.
void LayoutDgaGrid(TSpread& grid, int rows);

// Writes employer-contribution lines into the addressed sheet from row 2 on: block name and line
// in columns 1 and 2, the amounts a line has in columns 3 to 5.
void FillDgaRows(TSpread& grid, const std::vector<DgaLine>& lines);
