/*
 * Runs the statement's rule functions over tables of cases, one table per test. Periods are
 * written as year times 100 plus month, so 201407 is July 2014, and several rows sit on both sides
 * of a month in which a result changes. The flags of a user-defined symbol come in as a struct;
 * rows for built-in codes pass one left at its defaults.
 */
#include "payroll_app/reports/SvStatementRules.h"

#include <gtest/gtest.h>

using namespace sv_statement;

namespace {

TEST(SvStatementRules, LeviesByBuiltInCodeAndUserFlags) {
    UserSymbolFlags none;
    UserSymbolFlags ieNb;
    ieNb.found = true;
    ieNb.IE = ieNb.NB = 1;
    // user is dereferenced in each row, so built-in codes need a pointer too. In this table LK
    // falls on the farm codes alone, which owe neither KU nor WF, and 1001 owes just what its
    // flags say.
    struct Case {
        const char* name;
        int code;
        const UserSymbolFlags* user;
        bool ku, wf, lk, sw, ie, nb;
    } cases[] = {
        {"salaried 1", 1, &none, true, true, false, false, true, false},
        {"3 owes no IE", 3, &none, true, true, false, false, false, false},
        {"44 no WF", 44, &none, true, false, false, false, false, false},
        {"45 KU and IE", 45, &none, true, false, false, false, true, false},
        {"construction 46", 46, &none, true, true, false, true, true, false},
        {"52 bad weather only", 52, &none, false, false, false, true, false, false},
        {"farm 120", 120, &none, false, false, true, false, true, false},
        {"farm 125", 125, &none, false, false, true, false, false, false},
        {"night work 160", 160, &none, true, true, false, false, true, true},
        {"marginal 10", 10, &none, false, false, false, false, false, false},
        {"user without flags", 1001, &none, false, false, false, false, false, false},
        {"user with IE and NB", 1001, &ieNb, false, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLevyDue(Levy::KU, c.code, *c.user), c.ku) << c.name;
        EXPECT_EQ(IsLevyDue(Levy::WF, c.code, *c.user), c.wf) << c.name;
        EXPECT_EQ(IsLevyDue(Levy::LK, c.code, *c.user), c.lk) << c.name;
        EXPECT_EQ(IsLevyDue(Levy::SW, c.code, *c.user), c.sw) << c.name;
        EXPECT_EQ(IsLevyDue(Levy::IE, c.code, *c.user), c.ie) << c.name;
        EXPECT_EQ(IsLevyDue(Levy::NB, c.code, *c.user), c.nb) << c.name;
    }
}

TEST(SvStatementRules, LevyRatesByPeriod) {
    // The rates are per cents. The tolerance takes up binary rounding only; neighbouring steps
    // such as 0.45 and 0.35 stay far apart.
    struct Case {
        Levy levy;
        int period;
        double rate;
    } cases[] = {
        {Levy::IE, 200707, 0.7},  {Levy::IE, 200801, 0.55}, {Levy::IE, 201501, 0.45}, {Levy::IE, 201601, 0.35},
        {Levy::NB, 201201, 2.0},  {Levy::NB, 201301, 3.7},  {Levy::NB, 201601, 3.4},  {Levy::KU, 201601, 0.5},
        {Levy::WF, 200301, 1.0},  {Levy::LK, 201401, 0.75}, {Levy::SW, 201701, 1.4},
    };
    for (const Case& c : cases) EXPECT_NEAR(LevyRate(c.levy, c.period), c.rate, 1e-9) << LevyCode(c.levy) << " " << c.period;
}

TEST(SvStatementRules, GroupCodeIsTheFirstWordAndN62BecomesN72) {
    // month is passed beside period and can differ from its last two digits: with period 200301
    // the code turns from N62 to N72 between months 5 and 6. Period 200401 gives N72 even in month
    // 2, and a recalculation gives it even for 200201. Leading blanks are skipped, and an empty
    // text gives an empty code.
    struct Case {
        const char* text;
        int period, month;
        bool recalculation;
        const char* code;
    } cases[] = {
        {"N62 geringfügig", 200301, 5, false, "N62"},
        {"N62 geringfügig", 200301, 6, false, "N72"},
        {"N62 geringfügig", 200401, 2, false, "N72"},
        {"N62 geringfügig", 200201, 3, true, "N72"},
        {"  D1 Angestellte", 201801, 3, false, "D1"},
        {"N14", 201801, 3, false, "N14"},
        {"", 201801, 3, false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GroupCode(c.text, c.period, c.month, c.recalculation), c.code) << c.text << c.period << c.month;
}

TEST(SvStatementRules, HeadCountClasses) {
    // The code is read in the light of soz: N14 is GeringfuegigArbeiter for 1, None for 0 and
    // plain Angestellter for 2. Upper and lower case count alike, as n14 and d2 show.
    struct Case {
        int soz;
        const char* code;
        HeadCount expected;
    } cases[] = {
        {1, "A1", HeadCount::Arbeiter},
        {1, "n14", HeadCount::GeringfuegigArbeiter},
        {1, "N72", HeadCount::GeringfuegigArbeiter},
        {0, "A2", HeadCount::ArbLehrling},
        {0, "d2", HeadCount::AngLehrling},
        {0, "N14", HeadCount::None},
        {2, "D1", HeadCount::Angestellter},
        {2, "N24u", HeadCount::GeringfuegigAngestellter},
        {2, "N14", HeadCount::Angestellter},
        {3, "D1", HeadCount::None},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyHeadCount(c.soz, c.code), c.expected) << c.soz << " " << c.code;
}

TEST(SvStatementRules, NewBusinessClasses) {
    // The values are filled in by position, found first, so moving a field in UserSymbolFlags can
    // change these cases without a compile error.
    UserSymbolFlags uv{true, 0, 0, 0, 0, 0, 0, 1};
    UserSymbolFlags uvWf{true, 0, 0, 1, 0, 0, 0, 1};
    UserSymbolFlags wf{true, 0, 0, 1, 0, 0, 0, 0};
    UserSymbolFlags missing;
    // In the periods listed, 1001 with only the last flag gets the classes of code 10, with both
    // flags that of code 1, and with only the fourth that of code 3.
    struct Case {
        int code, period;
        const UserSymbolFlags* user;
        NeuFoeg expected;
    } cases[] = {
        {10, 201406, &missing, NeuFoeg::N63},   {10, 201407, &missing, NeuFoeg::N73},
        {1, 201406, &missing, NeuFoeg::N44_19}, {1, 201407, &missing, NeuFoeg::N44_18},
        {3, 200806, &missing, NeuFoeg::None},   {3, 200807, &missing, NeuFoeg::N69},
        {5, 201501, &missing, NeuFoeg::None},   {1001, 200806, &uv, NeuFoeg::None},
        {1001, 200807, &uv, NeuFoeg::N63},      {1001, 201501, &uv, NeuFoeg::N73},
        {1001, 201501, &uvWf, NeuFoeg::N44_18}, {1001, 201001, &wf, NeuFoeg::N69},
        {1001, 201501, &missing, NeuFoeg::None},
    };
    for (const Case& c : cases) EXPECT_EQ(NeuFoegClass(c.code, c.period, *c.user), c.expected) << c.code << " " << c.period;
}

}  // namespace
