#pragma once

#include "platform/grid/GridModel.h"

// Which cells take part in text overflow, for the screen and the printer alike: a left-aligned text
// runs on over cells that show nothing and stops at the first one that does.

namespace platform::grid {

inline bool runsOn(const CellPresentation& cell) {
    return !cell.header && !cell.text.isEmpty() && cell.alignment == HorizontalAlignment::Left &&
           (cell.kind == CellKind::EditText || cell.kind == CellKind::StaticText || cell.kind == CellKind::MaskedText);
}

inline bool takesOverflow(const CellPresentation& cell) {
    return !cell.header && cell.text.isEmpty() && cell.kind != CellKind::Button && cell.kind != CellKind::CheckBox;
}

}  // namespace platform::grid
