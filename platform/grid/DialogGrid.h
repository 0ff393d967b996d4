#pragma once

#include "platform/grid/TSpread.h"

namespace platform::grid {

// The look of the grids inside dialogs and pages: a form the user reads, with a few cells to type
// into. The whole grid is drawn in the tooltip colours and locked, headings in the highlight
// colours, flat, every cell frozen in place; input cells are opened one by one with SetInputCell.
void SetupDialogGrid(TSpread& grid, int columns, int rows, TSpread::EnterAction enterAction);

// A cell that takes input (window colours, unlocked) or only shows a value again (tooltip
// colours, locked).
void SetInputCell(TSpread& grid, int column, int row, bool input);

}  // namespace platform::grid
