#include "platform/grid/GridPageLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::grid::GridPageLayout;
using platform::grid::GridPrintFormat;

namespace {

// One header row of 20 and `rows` data rows of 20 pixels; one header column of 30 and `columns`
// data columns of 50 pixels.
GridPageLayout::Sizes uniformSizes(int rows, int columns) {
    GridPageLayout::Sizes sizes;
    sizes.headerRows = 1;
    sizes.headerColumns = 1;
    sizes.rowHeights.assign(static_cast<std::size_t>(rows + 1), 20);
    sizes.columnWidths.assign(static_cast<std::size_t>(columns + 1), 50);
    sizes.columnWidths[0] = 30;
    sizes.breakBefore.assign(sizes.rowHeights.size(), 0);
    return sizes;
}

GridPrintFormat withHeaders() {
    GridPrintFormat format;
    format.columnHeaders = true;
    format.rowHeaders = true;
    return format;
}

std::string join(const std::vector<int>& indexes) {
    std::string text;
    for (const int i : indexes) text += (text.empty() ? "" : ",") + std::to_string(i);
    return text;
}

// "rows 0,1,2 cols 0,1 | rows ..." for readable comparisons.
std::string describe(const GridPageLayout& layout) {
    std::string text;
    for (const GridPageLayout::Page& page : layout.pages()) {
        if (!text.empty()) text += " | ";
        text += "rows " + join(page.rows) + " cols " + join(page.columns);
    }
    return text;
}

}  // namespace

TEST(GridPageLayout, SplitsRowsAndColumnsIntoPages) {
    struct Case {
        const char* name;
        GridPageLayout::Sizes sizes;
        GridPrintFormat format;
        QSizeF page;
        const char* pages;
    };
    // A page of 200 x 110 grid pixels holds the header row and four rows of 20.
    GridPageLayout::Sizes broken = uniformSizes(6, 2);
    broken.breakBefore[3] = 1;
    GridPageLayout::Sizes breakOnHidden = uniformSizes(6, 2);
    breakOnHidden.rowHeights[3] = 0;
    breakOnHidden.breakBefore[3] = 1;
    GridPageLayout::Sizes breakFirst = uniformSizes(3, 2);
    breakFirst.breakBefore[1] = 1;
    GridPageLayout::Sizes tall = uniformSizes(3, 2);
    tall.rowHeights[2] = 500;
    GridPageLayout::Sizes wide = uniformSizes(5, 4);
    // Rows 5 and 6 close the grid and keep with the rows before them.
    const auto closing = [](int rows, std::initializer_list<int> kept) {
        GridPageLayout::Sizes sizes = uniformSizes(rows, 2);
        sizes.keepWithPrevious.assign(sizes.rowHeights.size(), 0);
        for (const int r : kept) sizes.keepWithPrevious[static_cast<std::size_t>(r)] = 1;
        return sizes;
    };
    GridPageLayout::Sizes keptAllDown = closing(6, {2, 3, 4, 5, 6});
    keptAllDown.rowHeights[1] = 0;
    // Row 1 is a title that repeats on every page: below the header row and the title, a page has
    // room for three rows of 20.
    const auto titled = [&closing](int rows, std::initializer_list<int> kept) {
        GridPageLayout::Sizes sizes = closing(rows, kept);
        sizes.repeatOnEveryPage.assign(sizes.rowHeights.size(), 0);
        sizes.repeatOnEveryPage[1] = 1;
        return sizes;
    };
    const Case cases[] = {
        {"a closing block takes the last row before it to the next page", closing(6, {5, 6}), withHeaders(), {200, 110},
         "rows 0,1,2,3 cols 0,1,2 | rows 0,4,5,6 cols 0,1,2"},
        {"a closing block that fits stays", closing(4, {3, 4}), withHeaders(), {200, 110}, "rows 0,1,2,3,4 cols 0,1,2"},
        {"a block kept from the page's top breaks where it must", keptAllDown, withHeaders(), {200, 110},
         "rows 0,2,3,4,5 cols 0,1,2 | rows 0,6 cols 0,1,2"},
        // Rows 10, 20, 20, 20, 20, 40 with rows 3 to 6 kept: rows 2 to 6 would be 140 high on a page
        // with room for 90 below the header.
        {"a chain that cannot fit the next page either breaks where it must", [&] {
             GridPageLayout::Sizes s = closing(6, {3, 4, 5, 6});
             s.rowHeights[1] = 10;
             s.rowHeights[6] = 40;
             return s;
         }(), withHeaders(), {200, 110}, "rows 0,1,2,3,4,5 cols 0,1,2 | rows 0,6 cols 0,1,2"},
        {"a page break before a kept row still ends the page", [&] {
             GridPageLayout::Sizes s = closing(6, {3, 4});
             s.breakBefore[3] = 1;
             return s;
         }(), withHeaders(), {200, 110}, "rows 0,1,2 cols 0,1,2 | rows 0,3,4,5,6 cols 0,1,2"},
        {"a row repeated on every page prints under the header row and leaves less room", titled(6, {}), withHeaders(),
         {200, 110}, "rows 0,1,2,3,4 cols 0,1,2 | rows 0,1,5,6 cols 0,1,2"},
        {"a repeated row prints without the header rows too", titled(4, {}), GridPrintFormat{}, {200, 70},
         "rows 1,2,3 cols 1,2 | rows 1,4 cols 1,2"},
        // Rows 5 to 7 keep with the row before: row 4 goes along to page 2, which is then full; row 7
        // would take 4 to 6 along to a page where the four do not fit beside the title.
        {"a kept chain under a repeated row never overfills a page", titled(7, {5, 6, 7}), withHeaders(), {200, 110},
         "rows 0,1,2,3 cols 0,1,2 | rows 0,1,4,5,6 cols 0,1,2 | rows 0,1,7 cols 0,1,2"},
        {"rows fill the page and the header row repeats", uniformSizes(10, 2), withHeaders(), {200, 110},
         "rows 0,1,2,3,4 cols 0,1,2 | rows 0,5,6,7,8 cols 0,1,2 | rows 0,9,10 cols 0,1,2"},
        {"a page break ends the page early", broken, withHeaders(), {200, 110},
         "rows 0,1,2 cols 0,1,2 | rows 0,3,4,5,6 cols 0,1,2"},
        {"a break before a hidden row ends the page before the next printed row", breakOnHidden, withHeaders(),
         {200, 110}, "rows 0,1,2 cols 0,1,2 | rows 0,4,5,6 cols 0,1,2"},
        {"a break before the first row makes no empty page", breakFirst, withHeaders(), {200, 110},
         "rows 0,1,2,3 cols 0,1,2"},
        {"without headers the rows take the whole height", uniformSizes(6, 2), GridPrintFormat{}, {200, 110},
         "rows 1,2,3,4,5 cols 1,2 | rows 6 cols 1,2"},
        {"a row taller than the page gets a page of its own", tall, withHeaders(), {200, 110},
         "rows 0,1 cols 0,1,2 | rows 0,2 cols 0,1,2 | rows 0,3 cols 0,1,2"},
        {"further columns follow after all rows of the first ones, with the row headers again", wide, withHeaders(),
         {140, 110},
         "rows 0,1,2,3,4 cols 0,1,2 | rows 0,5 cols 0,1,2 | rows 0,1,2,3,4 cols 0,3,4 | rows 0,5 cols 0,3,4"},
        {"an empty grid still prints its headers on one page", uniformSizes(0, 0), withHeaders(), {200, 110},
         "rows 0 cols 0"},
    };
    for (const Case& c : cases) {
        const GridPageLayout layout(c.sizes, c.format, c.page, 1.0);
        EXPECT_EQ(describe(layout), c.pages) << c.name;
        EXPECT_EQ(layout.scale(), 1.0) << c.name;
        // No page holds more than its height, unless a single row too tall for any page.
        for (const GridPageLayout::Page& page : layout.pages()) {
            int height = 0;
            int flowing = 0;
            for (const int r : page.rows) {
                const auto at = static_cast<std::size_t>(r);
                height += c.sizes.rowHeights[at];
                const bool repeated = r < c.sizes.headerRows ||
                                      (at < c.sizes.repeatOnEveryPage.size() && c.sizes.repeatOnEveryPage[at]);
                if (!repeated) ++flowing;
            }
            EXPECT_TRUE(height <= c.page.height() || flowing == 1) << c.name << ": rows " << join(page.rows);
        }
    }
}

TEST(GridPageLayout, FitToPageWidthOnlyEverShrinks) {
    GridPrintFormat format = withHeaders();
    format.fitToPageWidth = true;
    // 30 + 8 x 50 = 430 grid pixels at 2 device pixels each on a page 430 device pixels wide.
    const GridPageLayout wide(uniformSizes(40, 8), format, {430, 430}, 2.0);
    EXPECT_DOUBLE_EQ(wide.scale(), 1.0);
    for (const GridPageLayout::Page& page : wide.pages()) EXPECT_EQ(join(page.columns), "0,1,2,3,4,5,6,7,8");
    // The smaller scale lets more rows onto a page: (430 - 20) / 20 of them.
    EXPECT_EQ(join(wide.pages().front().rows), "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");

    const GridPageLayout narrow(uniformSizes(3, 2), format, {430, 430}, 2.0);
    EXPECT_DOUBLE_EQ(narrow.scale(), 2.0);

    format.rowHeaders = false;  // the fit counts only what prints
    const GridPageLayout noRowHeaders(uniformSizes(3, 8), format, {400, 430}, 2.0);
    EXPECT_DOUBLE_EQ(noRowHeaders.scale(), 1.0);
}

TEST(GridPageLayout, FitBreaksToPageMakesEachStretchBetweenBreaksOnePage) {
    GridPrintFormat format = withHeaders();
    format.fitBreaksToPage = true;
    // Header row 20; rows 1-8 before the break, rows 9-10 after it. At scale 2 a page of 220
    // device pixels holds 110 grid pixels: the header and 4 rows.
    GridPageLayout::Sizes sizes = uniformSizes(10, 2);
    sizes.breakBefore[9] = 1;
    const GridPageLayout fitted(sizes, format, {1000, 220}, 2.0);
    // The tallest stretch is 8 rows: (20 + 160) grid pixels must fit 220 device pixels.
    EXPECT_DOUBLE_EQ(fitted.scale(), 220.0 / 180.0);
    EXPECT_EQ(describe(fitted), "rows 0,1,2,3,4,5,6,7,8 cols 0,1,2 | rows 0,9,10 cols 0,1,2");

    // Stretches that fit keep the screen size.
    const GridPageLayout roomy(sizes, format, {1000, 400}, 2.0);
    EXPECT_DOUBLE_EQ(roomy.scale(), 2.0);
    // A row repeated on every page counts on each of them: title row 1 and rows 2-8 are the same
    // height as before.
    GridPageLayout::Sizes titled = sizes;
    titled.repeatOnEveryPage.assign(titled.rowHeights.size(), 0);
    titled.repeatOnEveryPage[1] = 1;
    const GridPageLayout fittedTitled(titled, format, {1000, 220}, 2.0);
    EXPECT_DOUBLE_EQ(fittedTitled.scale(), 220.0 / 180.0);
    EXPECT_EQ(describe(fittedTitled), "rows 0,1,2,3,4,5,6,7,8 cols 0,1,2 | rows 0,1,9,10 cols 0,1,2");

    // It shrinks no further than the smallest share of the screen size asked for: at 3/4 of scale 2
    // a page of 220 holds 146 grid pixels, the header and six rows, and the stretch goes on over
    // another page before the break.
    format.smallestFit = 0.75;
    const GridPageLayout readable(sizes, format, {1000, 220}, 2.0);
    EXPECT_DOUBLE_EQ(readable.scale(), 1.5);
    EXPECT_EQ(describe(readable), "rows 0,1,2,3,4,5,6 cols 0,1,2 | rows 0,7,8 cols 0,1,2 | rows 0,9,10 cols 0,1,2");
    // A stretch that fits above that share is fitted as before.
    const GridPageLayout fittedAbove(sizes, format, {1000, 300}, 2.0);
    EXPECT_DOUBLE_EQ(fittedAbove.scale(), 300.0 / 180.0);
    // The width may ask for less: the columns must fit.
    format.fitToPageWidth = true;
    const GridPageLayout narrow(sizes, format, {100, 220}, 2.0);
    EXPECT_DOUBLE_EQ(narrow.scale(), 100.0 / 130.0);
}
