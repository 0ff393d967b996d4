#include "platform/grid/DialogGrid.h"

#include <QApplication>
#include <QPalette>

#include "platform/grid/GridAddress.h"

namespace platform::grid {

namespace {

QColor PaletteColor(QPalette::ColorRole role) { return QApplication::palette().color(role); }

}  // namespace

void SetupDialogGrid(TSpread& grid, int columns, int rows, TSpread::EnterAction enterAction) {
    grid.clear(kAll, kAll, kAll, kAll);
    grid.setColumnCount(columns);
    grid.setRowCount(rows);
    grid.setFrozen(columns, rows);
    grid.setAppearance(TSpread::Appearance::Flat);
    grid.setEnterAction(enterAction);
    const QColor info = PaletteColor(QPalette::ToolTipBase);
    const QColor infoText = PaletteColor(QPalette::ToolTipText);
    grid.setLockColors(info, infoText);
    grid.setColors(kAll, kAll, kAll, kAll, info, infoText);
    grid.setHeaderColors(PaletteColor(QPalette::Highlight), PaletteColor(QPalette::HighlightedText));
    grid.setLocked(kAll, kAll, kAll, kAll, true);
}

void SetInputCell(TSpread& grid, int column, int row, bool input) {
    if (input) {
        grid.setColors(column, row, PaletteColor(QPalette::Base), PaletteColor(QPalette::Text));
    } else {
        grid.setColors(column, row, PaletteColor(QPalette::ToolTipBase), PaletteColor(QPalette::ToolTipText));
    }
    grid.setLocked(column, row, !input);
}

}  // namespace platform::grid
