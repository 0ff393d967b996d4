#pragma once

// How a grid prints. A zeroed record prints the data cells' texts in black on white, at the
// size they have on screen, with no lines and no headers. The report views print with
// report(), the form views (the wage slip and the statements laid out like paper forms) with form().

namespace platform::grid {

struct GridPrintFormat {
    bool borders = false;         // the cells' border lines (in black unless colours print too)
    bool colors = false;          // cell backgrounds and text colours
    bool gridLines = false;       // thin lines between all cells
    bool columnHeaders = false;   // the column-header rows, on top of every page
    bool rowHeaders = false;      // the row-header columns, at the left of every page
    bool fitToPageWidth = false;  // shrinks a grid wider than the page so that all columns fit
    bool fitBreaksToPage = false;  // shrinks it further so that each stretch between page breaks fits a page
    // The share of its screen size below which fitBreaksToPage shrinks no further, so that the
    // print stays readable; a stretch longer than a page at that size goes on over further pages.
    // 0: no limit.
    double smallestFit = 0;

    // Report grids: their header rows and caption columns repeat on every page.
    static constexpr GridPrintFormat report() {
        GridPrintFormat format;
        format.borders = true;
        format.columnHeaders = true;
        format.rowHeaders = true;
        format.fitToPageWidth = true;
        return format;
    }
    // Paper forms whose page breaks mark the printed pages: each stretch between two breaks is one
    // page, unless it would have to shrink to less than 70 % of its screen size.
    static constexpr GridPrintFormat pagedForm() {
        GridPrintFormat format = form();
        format.fitBreaksToPage = true;
        format.smallestFit = 0.7;
        return format;
    }
    // Forms draw their own headings in data cells and show no headers.
    static constexpr GridPrintFormat form() {
        GridPrintFormat format;
        format.borders = true;
        format.fitToPageWidth = true;
        return format;
    }
};

}  // namespace platform::grid
