/*
 * Checks two sets of rules behind the special payments without opening a window. The first is the
 * layout of the sheet, where a period key decides which tabs exist, how they are captioned and in
 * which orders they are activated and cleared. The second is the arithmetic of the annual sixth:
 * spans in weeks, the contribution on the part inside the sixth, and the overhang and contribution
 * summed from a grid of months. Expected contributions are written as base times rate, so that the
 * base chosen can be read from each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payroll_app/payroll_input/SZSheetPages.h"
#include "payroll_app/payroll_input/SechstelRules.h"

namespace {

using enum SZPage;

// One period and the layout expected for it. The key is year × 100 + month, 0 when there is no
// period. The numbers in activation are positions in tabs, while clearOrder names the pages
// themselves.
struct LayoutCase {
    const char* name;
    int key;
    std::vector<SZTab> tabs;
    std::vector<int> activation;
    std::vector<SZPage> clearOrder;
};

}  // namespace

TEST(SZSheetPages, TabsAndClearOrderByPeriodKey) {
    // The caption "Kündigungsent." stands on two different pages: BelastProc up to 2000 and Kuent
    // from 2001. Comparing page and caption together keeps the two apart.
    const std::vector<SZTab> old = {{UZWR, "UZ/WR"}, {BelastProc, "Kündigungsent."}, {Ersatz, "Url.Ersatzl."},
                                    {Abf, "Abfertig."}, {Pensionabf, "Sozial/PensAbf."}};
    const std::vector<SZTab> from2001 = {{UZWR, "UZ/WR"},     {Kuent, "Kündigungsent."}, {Vergleich, "Vergleich"},
                                         {Ersatz, "Url.Ersatzl."}, {Abf, "Abfertig."},
                                         {Pensionabf, "Sozial/PensAbf."}};
    std::vector<SZTab> from2010 = from2001;
    from2010.push_back({Buak, "Buak"});
    const std::vector<SZPage> oldClear = {Ersatz, BelastProc, Pensionabf, Abf, UZWR};
    const std::vector<SZPage> clear2001 = {Vergleich, Abf, Pensionabf, Kuent, Ersatz, UZWR};
    // Buak is cleared last although its tab, position 6, is activated before position 5.
    // Activation and clearing are separate orders, and a new page needs its place in both.
    const std::vector<SZPage> clear2010 = {Vergleich, Abf, Pensionabf, Kuent, Ersatz, UZWR, Buak};

    // The cases sit on both sides of each change, 200012 and 200101, 200912 and 201001. Key 0
    // falls to the oldest layout.
    const LayoutCase cases[] = {
        {"December 2000: burden percentage under the notice caption", 200012, old, {0, 1, 2, 3, 4}, oldClear},
        {"no period key", 0, old, {0, 1, 2, 3, 4}, oldClear},
        {"January 2001", 200101, from2001, {0, 1, 2, 3, 4, 5}, clear2001},
        {"December 2009", 200912, from2001, {0, 1, 2, 3, 4, 5}, clear2001},
        {"January 2010: Buak last", 201001, from2010, {0, 1, 2, 3, 4, 6, 5}, clear2010},
        {"2018", 201806, from2010, {0, 1, 2, 3, 4, 6, 5}, clear2010},
    };
    for (const LayoutCase& c : cases) {
        const SZSheetLayout layout = SZSheetPages(c.key);
        EXPECT_EQ(layout.tabs, c.tabs) << c.name;
        EXPECT_EQ(layout.clearActivation, c.activation) << c.name;
        EXPECT_EQ(layout.clearOrder, c.clearOrder) << c.name;
    }
}

TEST(SechstelRules, WeeksAndRemainingDays) {
    struct Case { int days; SpanWeeks weeks; };
    // The expected values are the days, the whole weeks and the days left over: 365 is 52 × 7 + 1.
    for (const Case& c : {Case{3, {3, 0, 3}}, Case{7, {7, 1, 0}}, Case{10, {10, 1, 3}}, Case{365, {365, 52, 1}}}) {
        EXPECT_EQ(WeeksOfDays(c.days), c.weeks) << c.days << " days";
    }
}

TEST(SechstelRules, ContributionInsideTheSixthTakesTheSmallestBase) {
    // 2018: maximum monthly base 5,130.00; SV percentage on special payments 17.12.
    struct Case { const char* name; double svBase, sz, overhang, expected; };
    // The base is the smallest of the SV base, twice the monthly maximum (2 × 5130 = 10260) and
    // the payment less its overhang. In the last case 7000 - 2500 = 4500 lies below the SV base of
    // 6000.
    const Case cases[] = {
        {"SV base smallest", 4000, 9000, 1000, 4000 * 17.12 * 0.01},
        {"cap of two maximum bases reached", 12000, 15000, 1000, 10260 * 17.12 * 0.01},
        {"what stayed inside the sixth smallest", 6000, 7000, 2500, 4500 * 17.12 * 0.01},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ContributionInsideSixth(c.svBase, c.sz, c.overhang, 5130, 17.12), c.expected) << c.name;
    }
    EXPECT_DOUBLE_EQ(ContributionInsideSixth(1000, 5000, 0, 5130, 17.12), 171.2) << "not rounded";
    // Gives 57.066096, where rounding to cents would give 57.07. The line before could not show
    // this, as 171.2 has no fraction of a cent.
    EXPECT_DOUBLE_EQ(ContributionInsideSixth(333.33, 5000, 0, 5130, 17.12), 333.33 * 0.1712) << "not rounded";
}

TEST(SechstelRules, OverhangAndContributionFromTheGrid) {
    // January: 3,000.00 pay, 2,000.00 holiday pay inside the sixth of 6,000.00, all SV as special payment.
    // February: 3,000.00 pay, the sixth so far 6,000.00 less the 2,000.00 paid: 5,000.00 paid is 1,000.00
    // above; of the 4,000.00 inside, 3,000.00 SV as special payment, the last 1,000.00 SV as current pay.
    SixthGrid grid;
    grid.pay = {3000, 3000, 3000};
    grid.szLSt = {2000, 5000};
    grid.szSVSZ = {2000, 3000};
    grid.szSVLfd = {0, 1500};
    const double sz = 17.12;
    const double lfd = 18.12;

    struct Case { const char* name; int month; double overhang, contribution; };
    // The month asked for is itself left out: February counts January's payment alone, though the
    // grid already holds 5,000.00 for February. March adds up both months, 342.40 + 513.60 +
    // 181.20 = 1,037.20. Of February's 1,500.00 with SV as current pay just 1,000.00 count, as the
    // special part fills the sixth first.
    const Case cases[] = {
        {"January: no earlier months", 1, 0, 0},
        {"February: January inside the sixth", 2, 0, 2000 * 0.1712},
        {"March: February above the running sixth", 3, 1000, 2000 * 0.1712 + 3000 * 0.1712 + 1000 * 0.1812},
    };
    for (const Case& c : cases) {
        const OverhangAndContribution r = OverhangFromGrid(grid, c.month, 5130, sz, lfd);
        EXPECT_NEAR(r.overhang, c.overhang, 1e-9) << c.name;
        EXPECT_NEAR(r.contribution, c.contribution, 1e-9) << c.name;
    }
}

TEST(SechstelRules, TheGridsContributionStopsAtTheMaximumBases) {
    // Twice the monthly pay of 6000 gives a sixth of 12000, so the payment fits exactly and the
    // overhang is 0. Only the maximum bases can then limit the contribution.
    SixthGrid grid;
    grid.pay = {6000, 6000};
    grid.szLSt = {12000};
    grid.szSVSZ = {12000};
    const OverhangAndContribution asSpecial = OverhangFromGrid(grid, 2, 5130, 17.12, 18.12);
    EXPECT_NEAR(asSpecial.contribution, 10260 * 0.1712, 1e-9) << "two maximum bases";
    EXPECT_NEAR(asSpecial.overhang, 0, 1e-9);

    // The grid is used again, so the special part has to be emptied before the same 12000 go in as
    // current pay; otherwise both would count.
    grid.szSVSZ = {};
    grid.szSVLfd = {12000};
    const OverhangAndContribution asCurrent = OverhangFromGrid(grid, 2, 5130, 17.12, 18.12);
    EXPECT_NEAR(asCurrent.contribution, 5130 * 0.1812, 1e-9) << "one maximum base";
}

TEST(SechstelRules, SpecialPaymentsWithoutAnnualSixth) {
    struct Case { const char* name; UZWRAmounts amounts; bool lacks; };
    UZWRAmounts holiday;
    holiday.urlaubsgeld = 1500;
    UZWRAmounts withSixth = holiday;
    withSixth.jahressechstel = 6000;
    UZWRAmounts premiums;
    premiums.praemien = 100;
    UZWRAmounts partTime;
    partTime.altersteilzeit = 400;
    // Holiday pay or premiums call for a sixth, and any of them with the sixth at 0 is reported.
    // The part-time surcharge does not call for one, so alone it passes, as does an empty record.
    const Case cases[] = {
        {"holiday pay without sixth", holiday, true},
        {"holiday pay with sixth", withSixth, false},
        {"premiums without sixth", premiums, true},
        {"part-time surcharge alone", partTime, false},
        {"nothing", UZWRAmounts{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LacksAnnualSixth(c.amounts), c.lacks) << c.name;
}
