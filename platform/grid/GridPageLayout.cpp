#include "platform/grid/GridPageLayout.h"

#include <algorithm>

namespace platform::grid {
namespace {

using Band = std::vector<int>;

// Fills bands of at most `room` with the indexes first..last of nonzero size, in order; a band
// holds at least one index, so one too large for the room gets a band of its own.
std::vector<Band> splitIntoBands(const std::vector<int>& sizes, const std::vector<char>* breakBefore,
                                 const std::vector<char>* keepWithPrevious, int first, int last, double room) {
    const auto kept = [keepWithPrevious](int i) {
        const auto at = static_cast<std::size_t>(i);
        return keepWithPrevious && at < keepWithPrevious->size() && (*keepWithPrevious)[at];
    };
    std::vector<Band> bands;
    Band band;
    double used = 0;
    bool pendingBreak = false;
    for (int i = first; i <= last; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (breakBefore && at < breakBefore->size() && (*breakBefore)[at]) pendingBreak = true;
        if (sizes[at] <= 0) continue;
        // A little slack: a page scaled to fit a stretch exactly must not lose its last row to rounding.
        if (!band.empty() && (pendingBreak || used + sizes[at] > room + 1e-6)) {
            // A row kept with the previous one takes the rows of its chain along to the next page.
            std::size_t chain = band.size();
            if (!pendingBreak && kept(i)) {
                while (chain > 0 && kept(band[chain - 1])) --chain;
                chain = chain > 0 ? chain - 1 : 0;  // the row the chain hangs on goes with it
            }
            // A chain that would overfill the next page too breaks where the page is full.
            double moved = sizes[at];
            for (std::size_t k = chain; k < band.size(); ++k) moved += sizes[static_cast<std::size_t>(band[k])];
            if (moved > room + 1e-6) chain = band.size();
            Band next;
            if (chain > 0 && chain < band.size()) {
                next.assign(band.begin() + static_cast<std::ptrdiff_t>(chain), band.end());
                band.resize(chain);
            }
            bands.push_back(std::move(band));
            band = std::move(next);
            used = 0;
            for (const int moved : band) used += sizes[static_cast<std::size_t>(moved)];
        }
        pendingBreak = false;
        band.push_back(i);
        used += sizes[at];
    }
    if (!band.empty() || bands.empty()) bands.push_back(std::move(band));
    return bands;
}

// The printed header indexes below `count` and their extent.
Band headers(const std::vector<int>& sizes, int count, bool printed, double* extent) {
    Band band;
    *extent = 0;
    if (!printed) return band;
    for (int i = 0; i < count; ++i) {
        if (sizes[static_cast<std::size_t>(i)] <= 0) continue;
        band.push_back(i);
        *extent += sizes[static_cast<std::size_t>(i)];
    }
    return band;
}

}  // namespace

GridPageLayout::GridPageLayout(const Sizes& sizes, const GridPrintFormat& format, QSizeF page,
                               double devicePixelsPerGridPixel)
    : scale_(devicePixelsPerGridPixel) {
    const int totalRows = static_cast<int>(sizes.rowHeights.size());
    const int totalColumns = static_cast<int>(sizes.columnWidths.size());
    double headerHeight = 0;
    double headerWidth = 0;
    const Band headerRows = headers(sizes.rowHeights, sizes.headerRows, format.columnHeaders, &headerHeight);
    const Band headerColumns = headers(sizes.columnWidths, sizes.headerColumns, format.rowHeaders, &headerWidth);
    // Rows repeated on every page print under the header rows and take no place among the others.
    std::vector<int> flowHeights = sizes.rowHeights;
    Band titleRows;
    for (int r = sizes.headerRows; r < totalRows; ++r) {
        const auto at = static_cast<std::size_t>(r);
        if (at >= sizes.repeatOnEveryPage.size() || !sizes.repeatOnEveryPage[at]) continue;
        if (flowHeights[at] > 0) {
            titleRows.push_back(r);
            headerHeight += flowHeights[at];
        }
        flowHeights[at] = 0;
    }

    if (format.fitToPageWidth) {
        double width = headerWidth;
        for (int c = sizes.headerColumns; c < totalColumns; ++c) {
            width += std::max(0, sizes.columnWidths[static_cast<std::size_t>(c)]);
        }
        // Only ever smaller: a narrow grid keeps its size.
        if (width * scale_ > page.width() && width > 0) scale_ = page.width() / width;
    }
    if (format.fitBreaksToPage) {
        // The tallest stretch of printed rows between two page breaks, below the repeated headers and rows.
        double tallest = 0;
        double stretch = 0;
        for (int r = sizes.headerRows; r < totalRows; ++r) {
            const auto at = static_cast<std::size_t>(r);
            if (at < sizes.breakBefore.size() && sizes.breakBefore[at]) stretch = 0;
            stretch += std::max(0, flowHeights[at]);
            tallest = std::max(tallest, stretch);
        }
        const double needed = tallest + headerHeight;
        if (needed * scale_ > page.height() && needed > 0) {
            // Never below the smallest readable size, unless the width already asked for less.
            const double smallest = std::min(scale_, devicePixelsPerGridPixel * format.smallestFit);
            scale_ = std::max(page.height() / needed, smallest);
        }
    }
    const double pageWidth = page.width() / scale_;
    const double pageHeight = page.height() / scale_;
    const std::vector<Band> columnBands =
        splitIntoBands(sizes.columnWidths, nullptr, nullptr, sizes.headerColumns, totalColumns - 1, pageWidth - headerWidth);
    const std::vector<Band> rowBands = splitIntoBands(flowHeights, &sizes.breakBefore, &sizes.keepWithPrevious, sizes.headerRows,
                                                      totalRows - 1, pageHeight - headerHeight);
    for (const Band& columns : columnBands) {
        for (const Band& rows : rowBands) {
            Page p{headerRows, headerColumns};
            p.rows.insert(p.rows.end(), titleRows.begin(), titleRows.end());
            p.rows.insert(p.rows.end(), rows.begin(), rows.end());
            p.columns.insert(p.columns.end(), columns.begin(), columns.end());
            pages_.push_back(std::move(p));
        }
    }
}

}  // namespace platform::grid
