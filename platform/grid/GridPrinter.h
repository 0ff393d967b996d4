#pragma once

#include <QFont>
#include <QRectF>

#include "platform/grid/GridModel.h"
#include "platform/grid/GridPageLayout.h"
#include "platform/grid/GridPrintFormat.h"

class QPagedPaintDevice;
class QPainter;

// Paints one sheet of a grid on paper, page by page as GridPageLayout splits it: each cell as the
// screen shows it (text, font, alignment, check box, button), with the colours, borders, grid lines
// and headers that the print format asks for. A grid pixel prints as a pixel of the screen the grid
// was laid out on, so fonts keep their size against the cells.

namespace platform::grid {

class GridPrinter {
public:
    // `gridFont`: the font of cells without one of their own; `gridDpi`: the screen's logical
    // resolution, which turns grid pixels (and point sizes) into lengths on paper.
    GridPrinter(const GridModel& model, const GridSheet& sheet, GridPageLayout::Sizes sizes, QFont gridFont,
                double gridDpi, GridPrintFormat format);

    // Paints every page with a painter active on the device; false when the device can't give a
    // new page.
    bool print(QPainter& painter, QPagedPaintDevice& device) const;
    // Texts run on into the empty cells beside them (on by default); off, a text too wide shrinks in its own cell.
    void setTextOverflow(bool on) { overflow_ = on; }

private:
    void paintPage(QPainter& painter, const GridPageLayout::Page& page) const;
    void paintContent(QPainter& painter, const QRectF& rect, const CellPresentation& cell) const;
    void paintLines(QPainter& painter, const QRectF& rect, const CellPresentation& cell, bool textRunsAcross) const;
    QFont paperFont(const QFont& font) const;

    const GridModel& model_;
    const GridSheet& sheet_;
    GridPageLayout::Sizes sizes_;
    QFont gridFont_;
    double gridDpi_;
    GridPrintFormat format_;
    bool overflow_ = true;
};

}  // namespace platform::grid
