#pragma once

#include <QFont>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

#include "platform/grid/GridModel.h"

class QPaintDevice;

// Where a cell's text is drawn, for the screen and the printer alike, so that no value is cut: a
// text wider than its cell runs on into the empty cells beside it, as spreadsheets do (left-aligned
// texts to the right, right-aligned ones to the left, centred ones both ways), and where the
// neighbours hold values its font shrinks until it fits, down to 6 pt.

namespace platform::grid {

// A text that does not fit is drawn no smaller than this.
inline constexpr double kSmallestTextPoints = 6.0;
// Space between a cell's edges and its text.
inline constexpr double kCellTextInset = 3.0;

// Cells whose text may run on into their neighbours: texts of the body, and the texts a layout
// wrote into its column-header rows (titles, the client's and the employee's lines), never the
// grid's own numbers nor the labels of its row headers.
inline bool runsOn(const CellPresentation& cell) {
    if (cell.numbered || cell.text.isEmpty()) return false;
    if (cell.header) return cell.columnHeader;
    return cell.kind != CellKind::Button && cell.kind != CellKind::CheckBox;
}

// Cells that show nothing of their own, into which a neighbour's text may run on.
inline bool takesOverflow(const CellPresentation& cell) {
    if (!cell.text.isEmpty()) return false;
    if (cell.header) return cell.columnHeader;
    return cell.kind != CellKind::Button && cell.kind != CellKind::CheckBox;
}

// Whether two cells lie in one area of the grid: the body, the column-header rows or the row headers.
inline bool sameArea(const CellPresentation& a, const CellPresentation& b) {
    return a.header == b.header && a.columnHeader == b.columnHeader;
}

// Whether a text of `from` may run on into `into`: header rows into header rows, the body into the body.
inline bool takesOverflowFrom(const CellPresentation& into, const CellPresentation& from) {
    return takesOverflow(into) && sameArea(into, from);
}

// One cell of a row as it is drawn: what it shows and its left and right edges (equal for a hidden cell).
struct RowCell {
    CellPresentation cell;
    double left = 0;
    double right = 0;
};
// The cells of one row by column index; nothing past either end of what is drawn.
using RowCells = std::function<std::optional<RowCell>(int column)>;

struct TextFit {
    bool runOn = true;  // texts may run on into empty neighbours (else they only shrink)
    // The font a cell's text is drawn in before any shrinking.
    std::function<QFont(const CellPresentation&)> fontOf;
    double dpi = 96;                  // turns the smallest size into pixels for pixel-sized fonts
    QPaintDevice* device = nullptr;   // measures the texts (nothing: the screen)
    // For a caller that places the same texts again and again: the advance of a text in a font
    // as `device` measures it, where the caller knows it already; nothing: measured each time.
    std::function<std::optional<double>(const QFont&, const QString&)> knownAdvance;
};

// A text and the horizontal room it is drawn in, aligned as `alignment` says.
struct PlacedText {
    int column = 0;  // the cell whose text it is
    QString text;
    QFont font;
    double left = 0;
    double right = 0;
    Qt::Alignment alignment;
    CellPresentation cell;
};

// The text of cell `column` where it is drawn, or nothing when the cell draws no plain text.
std::optional<PlacedText> placeText(const RowCells& row, int column, const TextFit& fit);
// The texts with ink in cell `column`: its own and those of neighbours that run on into it.
std::vector<PlacedText> textsIn(const RowCells& row, int column, const TextFit& fit);

Qt::Alignment qtAlignment(HorizontalAlignment a);

}  // namespace platform::grid
