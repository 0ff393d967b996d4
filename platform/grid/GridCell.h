#pragma once

#include <QColor>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/grid/GridFormula.h"

// One cell as a grid sheet stores it. Type, font and look are indexes into the sheet's tables of
// distinct values (0: the default), so a large grid costs little more than its texts.

namespace platform::grid {

// Sides of a block border, combined with |.
enum BorderSide : int { BorderLeft = 1, BorderRight = 2, BorderTop = 4, BorderBottom = 8 };

struct BorderLine {
    int style = 0;  // 0 none, 1 solid
    QColor color;
    bool operator==(const BorderLine&) const = default;
};

// Colours and border lines of a cell; unset colours fall back to the grid's.
struct CellLook {
    std::optional<QColor> background;
    std::optional<QColor> foreground;
    std::array<BorderLine, 4> borders;  // left, right, top, bottom
    bool operator==(const CellLook&) const = default;
};

struct GridCell {
    std::string value;
    std::unique_ptr<GridFormula> formula;
    std::uint16_t type = 0;
    std::uint16_t font = 0;
    std::uint16_t look = 0;
    bool locked = false;
};

}  // namespace platform::grid
