#pragma once

#include <string_view>
#include <vector>

// The pages of the special-payments sheet and which of them a period key shows. Old periods
// had the burden-percentage page where later ones have notice compensation and settlement; the
// construction-workers' fund page came with 2010.
enum class SZPage { UZWR, Kuent, Vergleich, BelastProc, Ersatz, Abf, Pensionabf, Buak };

struct SZTab {
    SZPage page;
    std::string_view caption;
    bool operator==(const SZTab&) const = default;
};

struct SZSheetLayout {
    std::vector<SZTab> tabs;          // left to right
    std::vector<int> clearActivation;  // tab indexes "Löschen" activates, in this order
    std::vector<SZPage> clearOrder;    // then the pages it clears, in this order
};

// periodKey: the calculator's rule period (yyyymm; 0 when it has none, which counts as old).
SZSheetLayout SZSheetPages(int periodKey);
