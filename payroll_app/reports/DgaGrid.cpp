#include "payroll_app/reports/DgaGrid.h"

#include <optional>

#include "platform/grid/TSpread.h"

void FillDgaRows(TSpread& grid, const std::vector<DgaLine>& lines) {
    int r = 2;
    for (const DgaLine& line : lines) {
        grid.setValue(1, r, line.group);
        grid.setValue(2, r, line.label);
        const std::optional<double> amounts[] = {line.bem, line.beitrag, line.summe};
        for (int c = 3; c <= 5; ++c) {
            if (const auto& amount = amounts[c - 3]) grid.setNumber(c, r, *amount);
        }
        ++r;
    }
}
