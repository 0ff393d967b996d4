#include "payroll_app/reports/DgaGrid.h"

#include <QApplication>
#include <QPalette>

#include <optional>

#include "platform/grid/CFPSpreadView.h"
#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/TSpread.h"

namespace {

constexpr int kColumns = 5;

QColor PaletteColor(QPalette::ColorRole role) { return QApplication::palette().color(QPalette::Active, role); }

}  // namespace

void LayoutDgaGrid(TSpread& grid, int rows) {
    using platform::grid::CellType;
    using platform::grid::kAll;
    grid.clearData(kAll, kAll, kAll, kAll);
    platform::grid::SetupDialogGrid(grid, kColumns, rows, TSpread::EnterAction::None);
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    grid.setFont(kAll, kAll, kAll, kAll, CFPSpreadView::systemFont(false));
    const QFont bold = CFPSpreadView::systemFont(true);
    grid.setColors(1, 1, kColumns, 1, PaletteColor(QPalette::Highlight), PaletteColor(QPalette::HighlightedText));
    grid.setFont(1, 1, kColumns, 1, bold);
    grid.setFont(1, 1, 1, rows, bold);
    grid.setFont(5, 2, 5, rows, bold);
    grid.setCellType(1, 1, kColumns, 1, CellType::staticText(CellType::kAlignRight));
    grid.setCellType(1, 2, 2, rows, CellType::staticText(CellType::kAlignLeft));
    grid.setCellType(3, 2, kColumns, rows,
                     CellType::floatNumber(CellType::kFloatSeparators, 9, 2, -999999999.99, 999999999.99));
    grid.setValue(1, 1, "Abgabenart");
    grid.setValue(3, 1, "Bemessung");
    grid.setValue(4, 1, "Beitrag");
    grid.setValue(5, 1, "Summe");
}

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
