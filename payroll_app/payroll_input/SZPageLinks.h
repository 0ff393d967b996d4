#pragma once

#include <functional>

class CSZAbfPage;
class CSZErsatzPage;

// The base amounts that the severance and holiday-compensation pages keep equal.
struct SZBaseAmounts {
    double lfdBezug = 0, sachbezug = 0, uz = 0, uzZwoelftel = 0, wr = 0, wrZwoelftel = 0, sonstSZ = 0,
           sonstSZZwoelftel = 0;
};

// How the pages of one special-payments sheet reach each other. Owned by the sheet, which fills
// it as it creates the pages; a page missing from the sheet stays empty and receives nothing.
struct SZPageLinks {
    CSZAbfPage* abf = nullptr;
    CSZErsatzPage* ersatz = nullptr;
    // The social-plan page's quarter-base field.
    std::function<void(double)> pensionQuarter;
};
