#include "benefit_dialogs_lib/Nebenkosten.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shared/NumericHelpers.h"

using dorvani::ComputeNebenkosten;
using dorvani::NebenkostenInput;
using dorvani::NebenkostenResult;

namespace {

// An employee ("Angestellter") in 2018 with the dialog's defaults, no DZ (state 0).
NebenkostenInput Employee2018() {
    NebenkostenInput in;
    in.year = 2018;
    in.rates = {.db = 3.9, .dz = 0, .ks = 3, .sv = 21.48, .svsz = 20.98, .maxBase = 5130};
    return in;
}

double Cent(double value) { return RoundValue(value, 2); }

}  // namespace

TEST(NebenkostenTest, DefaultsOf2018) {
    const NebenkostenResult r = ComputeNebenkosten(Employee2018());
    EXPECT_NEAR(r.paidHours, 2008.875, 1e-9);
    EXPECT_NEAR(r.absentHours, 278.74, 1e-9);
    EXPECT_DOUBLE_EQ(Cent(r.absenceShare), 16.11);
    EXPECT_DOUBLE_EQ(Cent(r.currentShare), 116.11);
    EXPECT_DOUBLE_EQ(Cent(r.specialShare), 19.35);
    EXPECT_DOUBLE_EQ(Cent(r.directCost), 135.46);
    // The provision fund's 1.53 % counts among the social charges.
    EXPECT_DOUBLE_EQ(Cent(r.socialCurrent), 34.73);
    EXPECT_DOUBLE_EQ(Cent(r.socialSpecial), 5.69);
    EXPECT_EQ(r.otherCosts, 0);
    // Row 10 adds the rounded terms.
    EXPECT_DOUBLE_EQ(Cent(r.total), 16.11 + 19.35 + 34.73 + 5.69);
    EXPECT_DOUBLE_EQ(Cent(r.grossSocial), 34.81);
    EXPECT_DOUBLE_EQ(Cent(r.grossTotal), 16.67 + 34.81);
    EXPECT_EQ(r.hourlyWage, 10);
    EXPECT_DOUBLE_EQ(Cent(r.costPerHour), Cent(r.total * 10 / 100));
    EXPECT_DOUBLE_EQ(Cent(r.labourCostPerHour), 17.59);
}

TEST(NebenkostenTest, SeveranceIsAnOtherCostUntil2002AndASocialChargeFrom2003) {
    NebenkostenInput in = Employee2018();
    in.otherSpecial = 2;
    for (const int year : {2002, 2003}) {
        SCOPED_TRACE(year);
        in.year = year;
        in.severance = 0;
        const NebenkostenResult without = ComputeNebenkosten(in);
        in.severance = year == 2002 ? 4.6 : 1.53;
        const NebenkostenResult with = ComputeNebenkosten(in);
        if (year == 2002) {
            EXPECT_DOUBLE_EQ(with.otherCosts, 6.6);
            EXPECT_DOUBLE_EQ(with.socialCurrent, without.socialCurrent);
            EXPECT_DOUBLE_EQ(with.socialSpecial, without.socialSpecial);
            EXPECT_DOUBLE_EQ(Cent(with.total), Cent(without.total) + 4.6);
        } else {
            EXPECT_DOUBLE_EQ(with.otherCosts, 2);
            EXPECT_NEAR(with.socialCurrent - without.socialCurrent, 1.53 * with.currentShare / 100, 1e-9);
            EXPECT_NEAR(with.socialSpecial - without.socialSpecial, 1.53 * with.specialShare / 100, 1e-9);
            EXPECT_NEAR(with.grossOther, 2 / with.currentShare * 100, 1e-9);
        }
    }
}

TEST(NebenkostenTest, MonthlyWageAndUndergroundLevy) {
    NebenkostenInput in = Employee2018();
    in.monthlyWage = true;
    in.wage = 1000;
    EXPECT_DOUBLE_EQ(Cent(ComputeNebenkosten(in).hourlyWage), 5.99);

    in = Employee2018();
    const NebenkostenResult none = ComputeNebenkosten(in);
    EXPECT_EQ(none.uBahnPercent, 0);
    // Four weeks at 2 euro: 8 / 38.5 x 3/13 an hour, of a wage of 10.
    in.uBahnMonth = 8;
    const NebenkostenResult levied = ComputeNebenkosten(in);
    EXPECT_DOUBLE_EQ(Cent(levied.uBahnPercent), 0.48);
    EXPECT_NEAR(levied.socialCurrent - none.socialCurrent, levied.uBahnPercent, 1e-9);
}

TEST(NebenkostenTest, PayAboveTheMaximumBaseLowersTheSvPart) {
    NebenkostenInput in = Employee2018();
    in.wage = 50;  // 100,443.75 a year against 12 x 5,130; 16,740.63 special against 2 x 5,130
    const NebenkostenResult r = ComputeNebenkosten(in);
    const double rl = 21.48 * 61560 / 100443.75 + 6.9 + 1.53;
    const double rs = 20.98 * 10260 / (100443.75 / 6) + 6.9 + 1.53;
    EXPECT_NEAR(r.grossSocial, rl + rs / 6, 1e-9);
    EXPECT_DOUBLE_EQ(Cent(r.grossSocial), 25.14);
    EXPECT_NEAR(r.socialCurrent, rl * r.currentShare / 100, 1e-9);
}

TEST(NebenkostenTest, ImpossibleHoursOrAZeroWageShowZero) {
    struct Case {
        const char* name;
        double sick, weeklyHours, days, wage;
        bool monthly;
    };
    const Case cases[] = {
        {"400 days of absence", 400, 38.5, 5, 10, false},
        {"weekly hours 0", 0, 0, 5, 10, false},
        {"weekly hours 0, monthly wage", 0, 0, 5, 1000, true},
        {"no working days", 0, 38.5, 0, 10, false},
        {"wage 0", 0, 38.5, 5, 0, false},
        {"monthly wage 0", 0, 38.5, 5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NebenkostenInput in = Employee2018();
        in.sickDays = c.sick;
        in.weeklyHours = c.weeklyHours;
        in.daysPerWeek = c.days;
        in.wage = c.wage;
        in.monthlyWage = c.monthly;
        in.uBahnMonth = 8;
        in.otherSpecial = 1;
        const NebenkostenResult r = ComputeNebenkosten(in);
        for (const double value : {r.hourlyWage, r.uBahnPercent, r.absenceShare, r.currentShare, r.specialShare,
                                   r.directCost, r.socialCurrent, r.socialSpecial, r.otherCosts, r.total, r.grossSocial,
                                   r.grossOther, r.grossTotal, r.costPerHour, r.labourCostPerHour}) {
            EXPECT_TRUE(std::isfinite(value) && value >= 0) << value;
        }
    }
    NebenkostenInput in = Employee2018();
    in.sickDays = 400;
    const NebenkostenResult absent = ComputeNebenkosten(in);
    EXPECT_EQ(absent.absenceShare, 0);
    EXPECT_EQ(absent.currentShare, 0);
    EXPECT_EQ(absent.directCost, 0);
    EXPECT_EQ(absent.total, 0);
    EXPECT_EQ(absent.grossOther, 0);
    EXPECT_EQ(absent.hourlyWage, 10);  // no division on its way
    EXPECT_EQ(absent.labourCostPerHour, 0);

    in = Employee2018();
    in.wage = 0;
    const NebenkostenResult unpaid = ComputeNebenkosten(in);
    EXPECT_DOUBLE_EQ(Cent(unpaid.currentShare), 116.11);  // the hours still divide
    EXPECT_EQ(unpaid.socialCurrent, 0);
    EXPECT_EQ(unpaid.grossSocial, 0);
}
