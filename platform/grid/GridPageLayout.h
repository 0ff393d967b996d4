#pragma once

#include <QSizeF>

#include <cstddef>
#include <vector>

#include "platform/grid/GridPrintFormat.h"

// Splits a grid into printed pages: the scale it prints at and which rows and columns each page
// shows. Rows fill a page from the top until the next one would not fit or a page break comes
// before it; columns that do not fit the width go on further pages, which follow after all the
// pages of the columns before them. The header rows (columns) the format asks for repeat on every
// page. Sizes are the grid's pixels; a row or column of size 0 (hidden) is not printed, and a
// page break before a hidden row ends the page before the next printed row. A row kept with the
// previous one takes that row to the next page with it, and so on up its chain of kept rows, unless
// the chain fills the page from its top or would overfill the next page. Rows marked to repeat
// print on every page below the header rows, in their order.

namespace platform::grid {

class GridPageLayout {
public:
    // A sheet's sizes by index, header rows (columns) first.
    struct Sizes {
        std::vector<int> rowHeights;
        std::vector<int> columnWidths;
        std::vector<char> breakBefore;  // by row index
        std::vector<char> keepWithPrevious;  // by row index: no page ends before the row
        // By row index: the row prints at the top of every page, under the header rows (a form's
        // title), and not in between the others.
        std::vector<char> repeatOnEveryPage;
        int headerRows = 0;
        int headerColumns = 0;
    };
    struct Page {
        std::vector<int> rows;     // top to bottom, the repeated header rows first
        std::vector<int> columns;  // left to right, the repeated header columns first
    };

    // `page`: the printable area in device pixels; `devicePixelsPerGridPixel`: the scale at which a
    // grid prints at its screen size.
    GridPageLayout(const Sizes& sizes, const GridPrintFormat& format, QSizeF page, double devicePixelsPerGridPixel);

    // Device pixels per grid pixel.
    double scale() const { return scale_; }
    // At least one page, even for a grid with nothing to print.
    const std::vector<Page>& pages() const { return pages_; }

private:
    double scale_;
    std::vector<Page> pages_;
};

}  // namespace platform::grid
