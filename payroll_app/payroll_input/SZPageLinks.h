#pragma once

#include <functional>

#include "payroll_app/payroll_input/SZAbfRules.h"

class CSZAbfPage;
class CSZErsatzPage;

// How the pages of one special-payments sheet reach each other. Owned by the sheet, which fills
// it as it creates the pages; a page missing from the sheet stays empty and receives nothing.
struct SZPageLinks {
    CSZAbfPage* abf = nullptr;
    CSZErsatzPage* ersatz = nullptr;
    // The social-plan page's quarter-base field.
    std::function<void(double)> pensionQuarter;
};
