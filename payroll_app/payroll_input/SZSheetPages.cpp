/*
 * Decides by period key which tabs the sheet shows and in which order they are activated and
 * cleared. The tabs are built first; the clearing lists are then chosen by the same two period
 * bounds.
 */
#include "payroll_app/payroll_input/SZSheetPages.h"

namespace {

// From 2001 notice compensation and settlements have their own pages.
constexpr int kKuentAbZeitraum = 200101;
// The construction-workers' fund page from 2010.
constexpr int kBuakAbZeitraum = 201001;

}  // namespace

// Key 0 falls below both bounds and gets the five old tabs; 200912 gets six, 201001 seven.
SZSheetLayout SZSheetPages(int periodKey) {
    using enum SZPage;
    SZSheetLayout layout;
    layout.tabs.push_back({UZWR, "UZ/WR"});
    if (periodKey >= kKuentAbZeitraum) {
        layout.tabs.push_back({Kuent, "Kündigungsent."});
        layout.tabs.push_back({Vergleich, "Vergleich"});
    } else {
        layout.tabs.push_back({BelastProc, "Kündigungsent."});
    }
    layout.tabs.push_back({Ersatz, "Url.Ersatzl."});
    layout.tabs.push_back({Abf, "Abfertig."});
    layout.tabs.push_back({Pensionabf, "Sozial/PensAbf."});
    if (periodKey >= kBuakAbZeitraum) layout.tabs.push_back({Buak, "Buak"});

    if (periodKey >= kBuakAbZeitraum) {
        // These numbers are positions in the tabs pushed above, so a moved tab needs new ones.
        // Index 6 is Buak, visited before Pensionabf at 5.
        layout.clearActivation = {0, 1, 2, 3, 4, 6, 5};
        layout.clearOrder = {Vergleich, Abf, Pensionabf, Kuent, Ersatz, UZWR, Buak};
    } else if (periodKey >= kKuentAbZeitraum) {
        layout.clearActivation = {0, 1, 2, 3, 4, 5};
        layout.clearOrder = {Vergleich, Abf, Pensionabf, Kuent, Ersatz, UZWR};
    } else {
        layout.clearActivation = {0, 1, 2, 3, 4};
        layout.clearOrder = {Ersatz, BelastProc, Pensionabf, Abf, UZWR};
    }
    return layout;
}
