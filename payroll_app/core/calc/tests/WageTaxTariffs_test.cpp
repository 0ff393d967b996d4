/*
 * Checks the wage tax tariffs, credits and supplements in two ways: by worked amounts with a known
 * result, and by probing both sides of a table limit for a jump. The worked cases catch a wrong
 * rate or limit, the probes a mistyped figure that breaks the join between neighbouring rows. Two
 * tests also require the dated tables to name the source of their figures. The tests share only
 * constant tables, so they can run in any order.
 */
#include "payroll_app/core/calc/WageTaxTariffs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "payroll_app/core/calc/tests/CertaintyMark.h"

using namespace wage_tax;

namespace {

struct NamedTariff {
    const char* name;
    const BracketTable* table;
};

// The continuity test walks this list, so a bracket table left out of it gets no check of its
// limits there. The name is what a failure message shows.
const NamedTariff kTariffs[] = {
    {"1996-1999", &kBrackets199601}, {"2000-2001", &kBrackets200001}, {"2002-2004", &kBrackets200201},
    {"2005-2008", &kBrackets200501}, {"2009-2015", &kBrackets200901}, {"from 2016", &kBrackets201601},
};

}  // namespace

TEST(WageTaxTariffs, EveryBracketLimitIsContinuousToTheCent) {
    for (const NamedTariff& t : kTariffs) {
        EXPECT_FALSE(t.table->source.empty()) << t.name;
        for (const Bracket& b : t.table->rows) {
            // The kEveryAmount row marks no limit where two brackets meet, so there is nothing to
            // probe on its far side.
            if (b.above == kEveryAmount) continue;
            SCOPED_TRACE(std::string(t.name) + " at " + std::to_string(b.above));
            // The two probes lie 0.002 apart. Even at a rate of 55 % the tax moves by only about
            // 0.0011 between them, so a difference above 0.01 is a real jump at the limit.
            const double below = BracketTax(*t.table, b.above - 0.001);
            const double above = BracketTax(*t.table, b.above + 0.001);
            EXPECT_LE(std::fabs(above - below), 0.01);
        }
    }
}

// The tariffs, credits and commuter raises of 2019 on say how sure their figures are.
TEST(WageTaxTariffs, EveryRowFrom2019CarriesTheCertaintyOfItsSource) {
    for (const DatedBrackets& row : kBrackets2016Periods) {
        EXPECT_FALSE(row.table->source.empty()) << row.from;
        // Rows before kMarkedFrom need only a source that is not empty; the mark is required from
        // that month on.
        if (row.from >= calc_test::kMarkedFrom) {
            EXPECT_TRUE(calc_test::HasCertaintyMark(row.table->source)) << row.from << ": " << row.table->source;
        }
    }
    calc_test::ExpectSourcedRows(kKinderZuschlag);
    calc_test::ExpectSourcedRows(kPendlerZuschlag);
}

TEST(WageTaxTariffs, BracketTaxAtKnownAmounts) {
    struct Case {
        const char* name;
        const BracketTable* table;
        double e, tax;
    };
    // The 2018 case crosses two bands: 7,000 at 25 % is 1,750 and 11,284.80 at 35 % is 3,949.68,
    // together 5,699.68. Cases of 2001 and earlier are in schilling, hence their larger amounts.
    const Case cases[] = {
        {"2017: 11,000 is free", &kBrackets201601, 11000, 0},
        {"2017: 11,001 pays 0.25", &kBrackets201601, 11001, 0.25},
        {"2018: March 2018 salary of 3,000", &kBrackets201601, 29284.80, 5699.68},
        {"2016: top bracket", &kBrackets201601, 1100000, 542880},
        {"2009: 25,000", &kBrackets200901, 25000, 5110},
        {"2009: 60,000", &kBrackets200901, 60000, 20235},
        {"2005: 51,000", &kBrackets200501, 51000, 17085},
        {"2002: 14,208", &kBrackets200201, 14208, 2913.08},
        {"2002: 3,640 is free", &kBrackets200201, 3640, 0},
        {"2000: 177,400", &kBrackets200001, 177400, 34494},
        {"1997: 177,400", &kBrackets199601, 177400, 35768},
        {"1997: 10 % band", &kBrackets199601, 40000, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(BracketTax(*c.table, c.e), c.tax, 0.005);
    }
}

TEST(WageTaxTariffs, PhasedGeneralCredit) {
    struct Case {
        const char* name;
        double allg;
        std::array<CreditSegments, 2> parts;
        double e, credit;
    };
    // Fills the second place where a year has just one table, since each case holds two parts.
    const CreditSegments none{};
    const Case cases[] = {
        {"2004: full up to 10,000", 1264, {kCredit200401, none}, 10000, 1264},
        {"2004: 889 at 15,000", 1264, {kCredit200401, none}, 15000, 889},
        {"2004: 617 at 21,800", 1264, {kCredit200401, none}, 21800, 617},
        {"2004: 0 from 35,511", 1264, {kCredit200401, none}, 35511, 0},
        {"2004: 0 above", 1264, {kCredit200401, none}, 80000, 0},
        {"2002 sole earner: 887 up to 6,177", 887, {kCredit200201Allein, kCredit200201Beide}, 6177, 887},
        {"2002 sole earner: 502 at 7,270", 887, {kCredit200201Allein, kCredit200201Beide}, 7270, 502},
        {"2002 sole earner: 1,116 at 9,920", 887, {kCredit200201Allein, kCredit200201Beide}, 9920, 1116},
        {"2002 sole earner: 0 from 35,421", 887, {kCredit200201Allein, kCredit200201Beide}, 35421, 0},
        {"2002 without: 829 at 14,535", 887, {kCredit200201Ohne, kCredit200201Beide}, 14535, 829},
        {"2002 without: 0 from 35,421", 887, {kCredit200201Ohne, kCredit200201Beide}, 40000, 0},
        {"2000 sole earner, income tax: 11,400 at 200,000", 12200, {kCredit200001AlleinESt, kCreditPhaseOut2000}, 200000, 11400},
        {"2000 sole earner, wage tax: 11,400 at 200,000", 12200, {kCredit200001AlleinLSt, kCreditPhaseOut2000}, 200000, 11400},
        {"2000 without, income tax: 11,400 at 200,000", 12200, {kCredit200001OhneESt, kCreditPhaseOut2000}, 200000, 11400},
        {"2000 without, wage tax: 11,400 at 200,000", 12200, {kCredit200001OhneLSt, kCreditPhaseOut2000}, 200000, 11400},
        {"2000: 500 left above 700,000", 12200, {kCredit200001OhneLSt, kCreditPhaseOut2000}, 800000, 500},
        {"2001: 0 from 487,400", 12200, {kCredit200001OhneLSt, kCreditPhaseOut2001}, 487400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // PhasedCredit gives the change to the full credit, not the credit itself, so allg is
        // added first. For 2004 at 15,000 it must give -375, as 1,264 - 375 = 889.
        EXPECT_NEAR(c.allg + PhasedCredit(c.parts, c.e), c.credit, 1e-6);
    }
}

TEST(WageTaxTariffs, PhasedCreditIsContinuousAtEverySegmentEnd) {
    const CreditSegments* all[] = {&kCredit200401,         &kCredit200201Allein,    &kCredit200201Ohne,
                                   &kCredit200201Beide,    &kCredit200001AlleinESt, &kCredit200001AlleinLSt,
                                   &kCredit200001OhneESt,  &kCredit200001OhneLSt,   &kCreditPhaseOut2000,
                                   &kCreditPhaseOut2001};
    for (const CreditSegments* part : all) {
        EXPECT_FALSE(part->source.empty());
        for (const CreditSegment& s : part->rows) {
            // Both ends are probed, so a segment must also join smoothly to whatever lies outside
            // it, even where no other segment follows.
            for (double limit : {s.lo, s.hi}) {
                SCOPED_TRACE(limit);
                // Each table is passed alone, so that a jump in one can't be offset by another.
                const std::array parts = {*part};
                EXPECT_LE(std::fabs(PhasedCredit(parts, limit + 0.001) - PhasedCredit(parts, limit - 0.001)), 0.01);
            }
        }
    }
}

TEST(WageTaxTariffs, SmallTaxesArePhasedIn) {
    struct Case {
        const char* name;
        double tax, result;
    };
    // Below the limit of 9,400 the expected result is twice the tax less the limit, never under 0:
    // 6,000 gives 12,000 - 9,400 = 2,600, while 4,000 would give -1,400 and so becomes 0. From
    // 9,400 on the tax stays as it is.
    const Case cases[] = {
        {"1998: 4,000 becomes 0", 4000, 0},        {"1998: 6,000 becomes 2,600", 6000, 2600},
        {"1998: 9,400 stays", 9400, 9400},         {"1998: 12,000 stays", 12000, 12000},
        {"1998: a negative tax gives 0", -500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(PhaseInSmallTax(c.tax, 9400), c.result);
    }
    EXPECT_DOUBLE_EQ(PhaseInSmallTax(-5, 0), 0) << "no phase-in from 2002 still clamps";
}

TEST(WageTaxTariffs, CommuterSupplement2016) {
    struct Case {
        const char* name;
        double e, supplement;
    };
    // Between 12,200 and 13,000 the 290 falls evenly to 0: at 12,600 half of the 800 is used up,
    // which leaves 145.
    const Case cases[] = {
        {"full below 12,200", 9000, 290}, {"full at 12,200", 12200, 290}, {"145 at 12,600", 12600, 145},
        {"0 at 13,000", 13000, 0},        {"none at 13,001", 13001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PendlerZuschlag2016(201601, c.e), c.supplement, 1e-9);
    }
}
