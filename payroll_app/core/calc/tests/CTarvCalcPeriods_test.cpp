/*
 * Pins the calendar-dependent part of CTarvCalc: which rule period a year and month fall into,
 * which constants that period loads, and how many days the billing period counts. Control runs
 * from year and month to a period code in ParamZeitraum, from there to the constant fields, and on
 * to the day counts and the allowance computed from them. Most tests walk a table of cases on
 * fresh objects, so one case leaves nothing behind for the next. Tests that use the setters rely
 * on them to recompute dependent fields. Tests that write fields directly have to call the
 * calculation themselves.
 */
#include "payroll_app/core/calc/CTarvCalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "shared/NumericHelpers.h"

using calc_test::ChangedFields;
using calc_test::FakeEnvironment;
using calc_test::ReadDouble;

namespace {

// Builds a calculator for a whole month. AdrId is set before the date setters because the period
// code can depend on it: for June 2004 an employee gets 200401, while AdrId -1 gets 200407. The
// setters load the constants and count the days, so callers need no LoadParameter call of their
// own. The environment stays with the caller, and null stands for no settings.
CTarvCalc CalcFor(int year, int month, const CalcEnvironment* environment = nullptr) {
    CTarvCalc calc(environment);
    calc.AdrId = 1;
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(month);
    return calc;
}

// First months of the rule periods as year * 100 + month, so 200210 starts in October 2002. The
// constants test loads each of these. When a code is added, raise the array size too. A size
// larger than the list fills up with zeros, and 0 is itself the code for a year without rules.
constexpr std::array<int, 45> kCodes = {
    199601, 199605, 199701, 199707, 199801, 199804, 199807, 199901, 200001, 200010, 200101, 200201,
    200210, 200301, 200401, 200407, 200501, 200601, 200701, 200707, 200801, 200807, 200901, 200909,
    201001, 201101, 201201, 201206, 201301, 201401, 201407, 201501, 201601, 201701, 201801, 201901,
    202001, 202101, 202201, 202205, 202301, 202307, 202401, 202501, 202601};

}  // namespace

// Where a year is split, the table checks both sides of the change, such as September and October
// 2000. 2004 is the special year, where the employee and the recalculation decide as well as the
// month.
TEST(CTarvCalcRulePeriod, CodeOfEveryYearAndMonth) {
    struct Case {
        const char* what;
        // The last three numbers are the recalculation flag and the year and month in which the
        // recalculation is billed. They matter for 2004: March 2004 billed in August 2004 takes
        // 200407, but billed in May 2004 or in August 2005 it stays at 200401. Without the flag
        // the billing month is ignored.
        int year, month, adrId, aufrollung, abrJahr, abrMonat;
        // Expected code, with 0 for a year outside 1996 to 2026. An out-of-range month is pulled
        // to the nearest end of the year instead, so month 13 of 2000 counts as December and gives
        // 200010.
        int code;
    };
    const Case cases[] = {
        {"1995 has no rules", 1995, 12, 7, 0, 0, 0, 0},
        {"1996 to April", 1996, 4, 7, 0, 0, 0, 199601},
        {"1996 from May", 1996, 5, 7, 0, 0, 0, 199605},
        {"1997 to June", 1997, 6, 7, 0, 0, 0, 199701},
        {"1997 from July", 1997, 7, 7, 0, 0, 0, 199707},
        {"1998 to March", 1998, 3, 7, 0, 0, 0, 199801},
        {"1998 April", 1998, 4, 7, 0, 0, 0, 199804},
        {"1998 June", 1998, 6, 7, 0, 0, 0, 199804},
        {"1998 from July", 1998, 7, 7, 0, 0, 0, 199807},
        {"1999", 1999, 12, 7, 0, 0, 0, 199901},
        {"2000 to September", 2000, 9, 7, 0, 0, 0, 200001},
        {"2000 from October", 2000, 10, 7, 0, 0, 0, 200010},
        {"2001", 2001, 6, 7, 0, 0, 0, 200101},
        {"2002 to September", 2002, 9, 7, 0, 0, 0, 200201},
        {"2002 from October", 2002, 10, 7, 0, 0, 0, 200210},
        {"2003", 2003, 12, 7, 0, 0, 0, 200301},
        {"2004 June, stored employee", 2004, 6, 7, 0, 0, 0, 200401},
        {"2004 June, AdrId 0 is an employee", 2004, 6, 0, 0, 0, 0, 200401},
        {"2004 June, no employee", 2004, 6, -1, 0, 0, 0, 200407},
        {"2004 January, no employee", 2004, 1, -1, 0, 0, 0, 200407},
        {"2004 July", 2004, 7, 7, 0, 0, 0, 200407},
        {"2004 December", 2004, 12, 7, 0, 0, 0, 200407},
        {"2004 March recalculated, billed August 2004", 2004, 3, 7, 1, 2004, 8, 200407},
        {"2004 March recalculated, billed July 2004", 2004, 3, 7, 1, 2004, 7, 200407},
        {"2004 March recalculated, billed May 2004", 2004, 3, 7, 1, 2004, 5, 200401},
        {"2004 March recalculated, billed August 2005", 2004, 3, 7, 1, 2005, 8, 200401},
        {"2004 March, billing month without the flag", 2004, 3, 7, 0, 2004, 8, 200401},
        {"2005", 2005, 6, 7, 0, 0, 0, 200501},
        {"2006", 2006, 1, 7, 0, 0, 0, 200601},
        {"2007 to June", 2007, 6, 7, 0, 0, 0, 200701},
        {"2007 from July", 2007, 7, 7, 0, 0, 0, 200707},
        {"2008 to June", 2008, 6, 7, 0, 0, 0, 200801},
        {"2008 from July", 2008, 7, 7, 0, 0, 0, 200807},
        {"2009 to August", 2009, 8, 7, 0, 0, 0, 200901},
        {"2009 from September", 2009, 9, 7, 0, 0, 0, 200909},
        {"2010", 2010, 12, 7, 0, 0, 0, 201001},
        {"2011", 2011, 1, 7, 0, 0, 0, 201101},
        {"2012 to May", 2012, 5, 7, 0, 0, 0, 201201},
        {"2012 from June", 2012, 6, 7, 0, 0, 0, 201206},
        {"2013", 2013, 3, 7, 0, 0, 0, 201301},
        {"2014 to June", 2014, 6, 7, 0, 0, 0, 201401},
        {"2014 from July", 2014, 7, 7, 0, 0, 0, 201407},
        {"2015", 2015, 2, 7, 0, 0, 0, 201501},
        {"2016", 2016, 2, 7, 0, 0, 0, 201601},
        {"2017", 2017, 2, 7, 0, 0, 0, 201701},
        {"2018 December", 2018, 12, 7, 0, 0, 0, 201801},
        {"2019", 2019, 1, 7, 0, 0, 0, 201901},
        {"2022 to April", 2022, 4, 7, 0, 0, 0, 202201},
        {"2022 from May: commuters' raise", 2022, 5, 7, 0, 0, 0, 202205},
        {"2023 to June", 2023, 6, 7, 0, 0, 0, 202301},
        {"2023 from July: the raise ends", 2023, 7, 7, 0, 0, 0, 202307},
        {"2026 December", 2026, 12, 7, 0, 0, 0, 202601},
        {"2027 has no rules", 2027, 1, 7, 0, 0, 0, 0},
        {"month 0 counts as January", 2000, 0, 7, 0, 0, 0, 200001},
        {"month 13 counts as December", 2000, 13, 7, 0, 0, 0, 200010},
    };
    for (const Case& c : cases) {
        CTarvCalc calc;
        calc.AdrId = c.adrId;
        calc.Aufrollung = c.aufrollung;
        calc.AufrollungAbrJahr = c.abrJahr;
        calc.AufrollungAbrMonat = c.abrMonat;
        // Year and month are written straight to the fields, not through the setters, so the code
        // comes from the explicit CalcParamZeitraum call below and the recalculation fields are
        // already in place when it runs.
        calc.Jahr = c.year;
        calc.Monat = c.month;
        calc.CalcParamZeitraum();
        EXPECT_EQ(calc.ParamZeitraum, c.code) << c.what;
        // GetParamZeitraum leaves the recalculation out of account, so the two methods have to
        // agree only when the flag is off. For March 2004 billed in August 2004 they differ on
        // purpose: 200407 against 200401.
        if (c.aufrollung == 0) {
            EXPECT_EQ(calc.GetParamZeitraum(c.year, c.month), c.code) << c.what;
        }
    }
}

// The query asks about a different month than the one the object is set to, with recalculation
// fields that would turn March 2004 into 200407 if they counted. The answer 200401 shows that they
// don't.
TEST(CTarvCalcRulePeriod, GetParamZeitraumIgnoresTheRecalculationAndChangesNothing) {
    CTarvCalc calc = CalcFor(2010, 3);
    calc.AdrId = 5;
    calc.Aufrollung = 1;
    calc.AufrollungAbrJahr = 2004;
    calc.AufrollungAbrMonat = 8;
    // The copy is taken after the recalculation fields are set, so a difference found by
    // ChangedFields can only come from the query itself.
    const CTarvCalc before = calc;
    EXPECT_EQ(calc.GetParamZeitraum(2004, 3), 200401);
    EXPECT_TRUE(ChangedFields(before, calc).empty());
    // The employee still counts in the query, unlike the recalculation: with AdrId -1 even March
    // 2004 belongs to the second 2004 period.
    calc.AdrId = -1;
    EXPECT_EQ(calc.GetParamZeitraum(2004, 3), 200407);
}

// ParamZeitraum stays 0 although usable constants are loaded, so the code still shows that the
// year has no rules. 3750 is the value that identifies 2006, because 2005 has 3630 and 2007 has
// 3840. The fee of 10 holds from 2005 through 2012.
TEST(CTarvCalcRulePeriod, YearBeforeTheRulesFallsBackTo2006Values) {
    const CTarvCalc calc = CalcFor(1995, 5);
    EXPECT_EQ(calc.ParamZeitraum, 0);
    EXPECT_EQ(calc.Hoechstbeitragsgrundlage, 3750);
    EXPECT_EQ(calc.eCardGebuehr, 10);
}

// A later year must not borrow a known year's values (2006's or the last one's).
TEST(CTarvCalcRulePeriod, YearAfterTheRulesTakesNoKnownYearsValues) {
    // 2027 gets the same code 0 as 1995 but must not get the same constants, so the code alone
    // cannot tell the two apart and the year has to be considered as well. 3750 is the 2006 value
    // and 6930 the 2026 value.
    const CTarvCalc calc = CalcFor(2027, 5);
    EXPECT_EQ(calc.ParamZeitraum, 0);
    EXPECT_NE(calc.Hoechstbeitragsgrundlage, 3750);
    EXPECT_NE(calc.Hoechstbeitragsgrundlage, 6930);
}

// 199805 is not the start of a period, yet it is kept unchanged and each constant takes the latest
// value that starts at or before it. 42000 applies from 199801 and 42600 only from 199901, so
// 42000 is loaded. Loading also clears PensionistenabsetzbetragWirksam, while Jahr stays at 2010
// and so no longer matches the loaded period.
TEST(CTarvCalcRulePeriod, ExplicitCodeIsStoredAsGiven) {
    CTarvCalc calc = CalcFor(2010, 1);
    calc.PensionistenabsetzbetragWirksam = 400;
    calc.LoadParameter(199805);
    EXPECT_EQ(calc.ParamZeitraum, 199805);
    EXPECT_EQ(calc.Hoechstbeitragsgrundlage, 42000);
    EXPECT_EQ(calc.PensionistenabsetzbetragWirksam, 0);
    EXPECT_EQ(calc.Jahr, 2010);
}

// Each cell of the constant table: the field, the rule period from which it holds, the value.
TEST(CTarvCalcConstants, EveryConstantAtEveryRulePeriod) {
    // A row is needed only where a value changes, and it holds until the next row of the same
    // field. Rows of one field must stand in ascending order of their start, because the lookup
    // below keeps the last match. Amounts up to 2001 are in schillings and those from 200201 in
    // euros, which explains drops such as 44400 to 3270.
    struct Cell {
        std::string_view field;
        int from;
        double value;
    };
    const std::vector<Cell> cells = {
        {"Hoechstbeitragsgrundlage", 199601, 39000}, {"Hoechstbeitragsgrundlage", 199701, 40800},
        {"Hoechstbeitragsgrundlage", 199801, 42000}, {"Hoechstbeitragsgrundlage", 199901, 42600},
        {"Hoechstbeitragsgrundlage", 200001, 43200}, {"Hoechstbeitragsgrundlage", 200101, 44400},
        {"Hoechstbeitragsgrundlage", 200201, 3270},  {"Hoechstbeitragsgrundlage", 200301, 3360},
        {"Hoechstbeitragsgrundlage", 200401, 3450},  {"Hoechstbeitragsgrundlage", 200501, 3630},
        {"Hoechstbeitragsgrundlage", 200601, 3750},  {"Hoechstbeitragsgrundlage", 200701, 3840},
        {"Hoechstbeitragsgrundlage", 200801, 3930},  {"Hoechstbeitragsgrundlage", 200901, 4020},
        {"Hoechstbeitragsgrundlage", 201001, 4110},  {"Hoechstbeitragsgrundlage", 201101, 4200},
        {"Hoechstbeitragsgrundlage", 201201, 4230},  {"Hoechstbeitragsgrundlage", 201301, 4440},
        {"Hoechstbeitragsgrundlage", 201401, 4530},  {"Hoechstbeitragsgrundlage", 201501, 4650},
        {"Hoechstbeitragsgrundlage", 201601, 4860},  {"Hoechstbeitragsgrundlage", 201701, 4980},
        {"Hoechstbeitragsgrundlage", 201801, 5130},  {"Hoechstbeitragsgrundlage", 201901, 5220},
        {"Hoechstbeitragsgrundlage", 202001, 5370},  {"Hoechstbeitragsgrundlage", 202101, 5550},
        {"Hoechstbeitragsgrundlage", 202201, 5670},  {"Hoechstbeitragsgrundlage", 202301, 5850},
        {"Hoechstbeitragsgrundlage", 202401, 6060},  {"Hoechstbeitragsgrundlage", 202501, 6450},
        {"Hoechstbeitragsgrundlage", 202601, 6930},
        {"Geringfuegigkeitsgrenze", 199601, 0}, {"Geringfuegigkeitsgrenze", 201901, 446.81},
        {"Geringfuegigkeitsgrenze", 202001, 460.66}, {"Geringfuegigkeitsgrenze", 202101, 475.86},
        {"Geringfuegigkeitsgrenze", 202201, 485.85}, {"Geringfuegigkeitsgrenze", 202301, 500.91},
        {"Geringfuegigkeitsgrenze", 202401, 518.44}, {"Geringfuegigkeitsgrenze", 202501, 551.10},
        {"SZFreibetrag", 199601, 8500}, {"SZFreibetrag", 200201, 620},
        {"SZFreigrenze", 199601, 23000}, {"SZFreigrenze", 200201, 1680}, {"SZFreigrenze", 200401, 1900},
        {"SZFreigrenze", 200407, 1950}, {"SZFreigrenze", 200501, 2000}, {"SZFreigrenze", 200901, 2100},
        {"SZFreigrenze", 202501, 2570},
        {"SZSteuersatz", 199601, 6},
        {"SEGFreibetrag", 199601, 4940}, {"SEGFreibetrag", 200201, 360}, {"SEGFreibetrag", 202401, 400},
        {"Werbungskostenpauschale", 199601, 1800}, {"Werbungskostenpauschale", 200201, 132},
        {"Sonderausgabenpauschale", 199601, 1638}, {"Sonderausgabenpauschale", 199701, 819},
        {"Sonderausgabenpauschale", 200201, 60}, {"Sonderausgabenpauschale", 202101, 0},
        {"Pauschalabzug", 199601, 7400}, {"Pauschalabzug", 199701, 9400}, {"Pauschalabzug", 200201, 0},
        {"AllgSteuerabsetzbetrag", 199601, 8840}, {"AllgSteuerabsetzbetrag", 200001, 12200},
        {"AllgSteuerabsetzbetrag", 200201, 887}, {"AllgSteuerabsetzbetrag", 200401, 1264},
        {"Arbeitnehmerabsetzbetrag", 199601, 1500}, {"Arbeitnehmerabsetzbetrag", 200101, 750},
        {"Arbeitnehmerabsetzbetrag", 200201, 54}, {"Arbeitnehmerabsetzbetrag", 201601, 0},
        {"Verkehrsabsetzbetrag", 199601, 4000}, {"Verkehrsabsetzbetrag", 200201, 291},
        {"Verkehrsabsetzbetrag", 201601, 400}, {"Verkehrsabsetzbetrag", 202301, 421},
        {"Verkehrsabsetzbetrag", 202401, 463}, {"Verkehrsabsetzbetrag", 202501, 487},
        {"Verkehrsabsetzbetrag", 202601, 496},
        {"Alleinverdienerabsetzbetrag", 199601, 5000}, {"Alleinverdienerabsetzbetrag", 200201, 364},
        {"Pensionistenabsetzbetrag", 199601, 0}, {"Pensionistenabsetzbetrag", 200001, 5500},
        {"Pensionistenabsetzbetrag", 200201, 400},
        {"Landarbeiterfreibetrag", 199601, 2340}, {"Landarbeiterfreibetrag", 200201, 171},
        {"Landarbeiterfreibetrag", 201601, 0},
        {"PABEinkommensgrenze", 201101, 13100}, {"PABEinkommensgrenze", 201201, 19930},
        {"UeberstundenFreiAnzahl", 199601, 5}, {"UeberstundenFreiAnzahl", 200901, 10},
        {"UeberstundenFreiAnzahl", 202401, 18}, {"UeberstundenFreiAnzahl", 202601, 15},
        {"UeberstundenFreiBetrag", 199601, 999999999}, {"UeberstundenFreiBetrag", 199605, 590},
        {"UeberstundenFreiBetrag", 200201, 43}, {"UeberstundenFreiBetrag", 200901, 86},
        {"UeberstundenFreiBetrag", 202401, 200}, {"UeberstundenFreiBetrag", 202601, 170},
        {"SozialplanGrenze", 199601, 999999999}, {"SozialplanGrenze", 200001, 300000},
        {"SozialplanGrenze", 200201, 22000},
        {"PensionsabfindungGrenze", 199601, 999999999}, {"PensionsabfindungGrenze", 200101, 125000},
        {"PensionsabfindungGrenze", 200201, 9300}, {"PensionsabfindungGrenze", 200501, 9600},
        {"PensionsabfindungGrenze", 200601, 9900}, {"PensionsabfindungGrenze", 200801, 10200},
        {"PensionsabfindungGrenze", 200901, 10500}, {"PensionsabfindungGrenze", 201101, 10800},
        {"PensionsabfindungGrenze", 201201, 11100}, {"PensionsabfindungGrenze", 201301, 11400},
        {"PensionsabfindungGrenze", 201501, 11700}, {"PensionsabfindungGrenze", 201601, 12000},
        {"PensionsabfindungGrenze", 201801, 12300},
        {"VergleichGrenze", 199601, 0}, {"VergleichGrenze", 200301, 7500},
        {"SozialplanProzent", 199601, 0}, {"SozialplanProzent", 200301, 15},
        {"DBProzent", 199601, 4.5}, {"DBProzent", 201701, 4.1}, {"DBProzent", 201801, 3.9},
        {"DBProzent", 202501, 3.7}, {"DBProzentVereinbart", 199601, 0}, {"DBProzentVereinbart", 202301, 3.7},
        {"KommStProzent", 199601, 3},
        {"DBFreibetragGrenze", 199601, 20000}, {"DBFreibetragGrenze", 200201, 1460},
        {"DBFreibetrag", 199601, 15000}, {"DBFreibetrag", 200201, 1095},
        {"UBahnWoche", 199601, 10}, {"UBahnWoche", 200201, 0.72}, {"UBahnWoche", 201206, 2},
        {"SwProzent", 199601, 7.9}, {"SwProzent", 200101, 7.6}, {"SwProzent", 200401, 7.4},
        {"SwProzent", 200501, 7.5}, {"SwProzent", 200801, 7.65},
        {"BonusMinderung0", 199601, 0}, {"BonusMinderung1", 199601, 0}, {"BonusMinderung2", 199601, 0},
        {"BonusMinderung0", 199605, 0}, {"BonusMinderung1", 199605, 1.5}, {"BonusMinderung2", 199605, 3},
        {"MVProzent", 199601, 0}, {"MVProzent", 200301, 1.53},
        {"MVTagesbemessung", 199601, 0}, {"MVTagesbemessung", 200301, 14.53},
        {"eCardGebuehr", 199601, 0}, {"eCardGebuehr", 200501, 10}, {"eCardGebuehr", 201301, 10.3},
        {"eCardGebuehr", 201401, 10.55}, {"eCardGebuehr", 201501, 10.85}, {"eCardGebuehr", 201601, 11.1},
        {"eCardGebuehr", 201701, 11.35}, {"eCardGebuehr", 201801, 11.7}, {"eCardGebuehr", 201901, 11.95},
        {"eCardGebuehr", 202001, 12.3}, {"eCardGebuehr", 202101, 12.7}, {"eCardGebuehr", 202201, 12.95},
        {"eCardGebuehr", 202301, 13.35}, {"eCardGebuehr", 202401, 13.8}, {"eCardGebuehr", 202501, 25},
        {"eCardGebuehr", 202601, 26.85},
        {"Aufloesungsabgabe", 199601, 0}, {"Aufloesungsabgabe", 201301, 113}, {"Aufloesungsabgabe", 201401, 115},
        {"Aufloesungsabgabe", 201501, 118}, {"Aufloesungsabgabe", 201601, 121}, {"Aufloesungsabgabe", 201701, 124},
        {"Aufloesungsabgabe", 201801, 128}, {"Aufloesungsabgabe", 201901, 131}, {"Aufloesungsabgabe", 202001, 0},
        {"PendlereuroJeKm", 199601, 0}, {"PendlereuroJeKm", 201301, 2}, {"PendlereuroJeKm", 202205, 8},
        {"PendlereuroJeKm", 202307, 2}, {"PendlereuroJeKm", 202601, 6},
        {"FamilienbonusUnter18", 199601, 0}, {"FamilienbonusUnter18", 201901, 125},
        {"FamilienbonusUnter18", 202201, 166.68},
        {"FamilienbonusAb18", 199601, 0}, {"FamilienbonusAb18", 201901, 41.68}, {"FamilienbonusAb18", 202201, 54.18},
        {"FamilienbonusAb18", 202401, 58.34},
    };
    // PABEinkommensgrenze has no row before 201101, and loading an earlier period must leave the
    // field as it was. A negative marker that occurs nowhere in the table makes a stray write
    // visible. The other fields have a row at 199601, so the marker is not expected for them.
    constexpr double kUntouched = -4711;  // PABEinkommensgrenze before its first period
    // Collects each field name once, in order of first appearance, so that a field is checked once
    // per code however many rows it has. The views refer to string literals and therefore stay
    // valid.
    std::vector<std::string_view> fields;
    for (const Cell& cell : cells) {
        if (std::find(fields.begin(), fields.end(), cell.field) == fields.end()) fields.push_back(cell.field);
    }
    std::vector<int> codes(kCodes.begin(), kCodes.end());
    codes.push_back(0);  // a year without rules: the values of 200601
    for (const int code : codes) {
        // A new object for each code keeps a value loaded for one period from hiding a field that
        // the next period fails to set.
        CTarvCalc calc;  // its own year (1970) has no rules
        calc.PABEinkommensgrenze = kUntouched;
        calc.LoadParameter(code);
        // Stops the test on a mismatch, since comparing constants makes no sense if a different
        // period was stored. Code 0 must also come back as 0 and not as 200601, whose values it
        // borrows.
        ASSERT_EQ(calc.ParamZeitraum, code);
        const int period = code == 0 ? 200601 : code;
        for (std::string_view field : fields) {
            // Keeps the last row that has already started. For SZFreigrenze at 200407 the rows
            // 199601, 200201, 200401 and 200407 qualify and 200501 does not, so 1950 is expected.
            double expected = kUntouched;
            for (const Cell& cell : cells) {
                if (cell.field == field && cell.from <= period) expected = cell.value;
            }
            // The comparison is exact, without tolerance, so a constant computed by a formula
            // could fail on its last bit where the plain literal passes.
            EXPECT_EQ(ReadDouble(calc, field), expected) << field << " at " << code;
        }
    }
}

// With TarifAlt set, the codes from 200901 to 201001 keep 2000 where the normal tariff has 2100.
// 201101 ends the exception and gives 2100 either way.
TEST(CTarvCalcConstants, OldTariffKeepsTheThresholdOf2008For2009And2010) {
    struct Case {
        int code;
        int tarifAlt;
        double freigrenze;
    };
    // The element type of the list is deduced from its first entry, so that one has to name Case
    // while the others can be plain braces.
    for (const Case c : {Case{200807, 1, 2000}, {200901, 1, 2000}, {200909, 1, 2000}, {201001, 1, 2000},
                         {201101, 1, 2100}, {200901, 0, 2100}, {201001, 0, 2100}}) {
        CTarvCalc calc;
        // Has to be set before loading, because LoadParameter picks the threshold while it runs.
        calc.TarifAlt = c.tarifAlt;
        calc.LoadParameter(c.code);
        EXPECT_EQ(calc.SZFreigrenze, c.freigrenze) << c.code << " TarifAlt " << c.tarifAlt;
    }
}

// The setting for wage steps takes effect for 2000 and earlier, and from 2001 the field is 0
// whatever the setting says. A change of year must derive the field again from the setting: after
// a reset in 2005 it would otherwise still be 0 when 2000 is computed, and after a reset in 1999
// it would still be 1 in 2001.
TEST(CTarvCalcConstants, WageStepsFollowThePeriodBeingComputed) {
    FakeEnvironment environment({.Lohnstufen = 1, .DZ = ""});
    struct Case {
        const char* what;
        int resetYear;
        int year;
        int lohnstufen;
    };
    const Case cases[] = {
        {"reset in 2005, computing 2000", 2005, 2000, 1},
        {"reset in 1999, computing 2001", 1999, 2001, 0},
        {"reset in 1999, computing 1996", 1999, 1996, 1},
        {"reset in 2000, computing 2000", 2000, 2000, 1},
        {"reset in 2000, computing 2019", 2000, 2019, 0},
    };
    for (const Case& c : cases) {
        CTarvCalc calc(&environment);
        // Written directly so that Reset already sees the reset year. The setter call after it is
        // then the step that has to correct Lohnstufen.
        calc.Jahr = c.resetYear;
        calc.Monat = 6;
        calc.Reset();
        calc.SetAbrechnungsjahr(c.year);
        EXPECT_EQ(calc.Lohnstufen, c.lohnstufen) << c.what;
    }
    // With the setting off, even 1999, a year that allows wage steps, gives 0.
    environment.settings().Lohnstufen = 0;
    EXPECT_EQ(CalcFor(1999, 1, &environment).Lohnstufen, 0);
}

TEST(CTarvCalcConstants, DZPercentageByStateAndPeriod) {
    // One row holds from its start until the next row begins. The nine rates belong to states 1 to
    // 9, so state n is found at index n - 1.
    struct Row {
        int from;
        std::array<double, 9> percent;
    };
    const Row rows[] = {
        {199501, {0.45, 0.53, 0.53, 0.50, 0.48, 0.53, 0.53, 0.53, 0.53}},
        {200001, {0.44, 0.52, 0.52, 0.47, 0.45, 0.52, 0.51, 0.51, 0.52}},
        {200101, {0.43, 0.51, 0.51, 0.46, 0.43, 0.51, 0.50, 0.50, 0.51}},
        {200201, {0.39, 0.45, 0.47, 0.42, 0.39, 0.47, 0.46, 0.46, 0.44}},
        {200301, {0.39, 0.44, 0.45, 0.42, 0.38, 0.44, 0.46, 0.46, 0.42}},
        {200401, {0.39, 0.44, 0.43, 0.42, 0.38, 0.42, 0.44, 0.44, 0.40}},
        {200501, {0.39, 0.44, 0.43, 0.42, 0.36, 0.42, 0.42, 0.44, 0.40}},
        {200801, {0.39, 0.44, 0.43, 0.41, 0.36, 0.42, 0.41, 0.44, 0.40}},
        {200901, {0.39, 0.43, 0.43, 0.41, 0.36, 0.41, 0.40, 0.44, 0.40}},
        {201001, {0.39, 0.43, 0.42, 0.41, 0.36, 0.40, 0.40, 0.44, 0.40}},
        {201201, {0.39, 0.43, 0.42, 0.41, 0.36, 0.40, 0.39, 0.44, 0.40}},
    };
    // The expected row is written out instead of searched for, so the test does not repeat the
    // lookup it checks. Period 200701, for example, lies between the rows 200501 and 200801 and
    // must use index 6, the 200501 row.
    struct Probe {
        int period;
        int row;  // index into rows
    };
    const Probe probes[] = {{199501, 0}, {199601, 0}, {199807, 0}, {200001, 1}, {200101, 2}, {200201, 3},
                            {200210, 3}, {200301, 4}, {200401, 5}, {200407, 5}, {200501, 6}, {200601, 6},
                            {200701, 6}, {200707, 6}, {200801, 7}, {200901, 8}, {201001, 9}, {201101, 9},
                            {201201, 10}, {201801, 10}};
    // 0.61 appears nowhere in the table, so getting it back proves that the hand-entered rate was
    // used.
    FakeEnvironment environment({.DZ = "0,61"});
    CTarvCalc calc(&environment);
    for (const Probe& probe : probes) {
        // Set directly because GetDZProzent works from the stored period code. This also reaches
        // 199501, which the calendar cannot produce since 1995 gives code 0.
        calc.ParamZeitraum = probe.period;
        for (int state = 1; state <= 9; ++state) {
            EXPECT_EQ(calc.GetDZProzent(state), rows[probe.row].percent[state - 1])
                << "state " << state << " at " << probe.period;
        }
        // A state outside 1 to 9 falls back to the hand-entered rate in each probed period, and
        // the table must not be indexed with it.
        for (const int outside : {0, -1, 10}) EXPECT_EQ(calc.GetDZProzent(outside), 0.61) << outside;
    }
    calc.ParamZeitraum = 199412;  // before the table: the hand-entered rate
    EXPECT_EQ(calc.GetDZProzent(5), 0.61);
    calc.ParamZeitraum = 0;
    EXPECT_EQ(calc.GetDZProzent(5), 0.61);
}

// One decimal separator, point or comma, is accepted, and so are blanks around the number. The
// whole text has to be a plain unsigned decimal, otherwise the rate is 0 and not the part that
// could be read: "0,4x" gives 0, not 0.4. Signs, exponents, "nan", "inf" and a thousands separator
// are refused in the same way.
TEST(CTarvCalcConstants, HandEnteredDZRateIsReadWithPointOrComma) {
    struct Case {
        const char* text;
        double percent;
    };
    const Case cases[] = {
        {"0,45", 0.45}, {"0.53", 0.53}, {" 0,4 ", 0.4}, {"1", 1.0},   {"", 0},       {"abc", 0},
        {"0,4x", 0},    {"1.234,5", 0}, {"nan", 0},     {"inf", 0},   {"-0,5", 0},   {"1e-1", 0},
    };
    for (const Case& c : cases) {
        // State 0 is outside the table, which is what makes the hand-entered text count for both
        // the query and the DZProzent field.
        FakeEnvironment environment({.Bundesland = 0, .DZ = c.text});
        const CTarvCalc calc = CalcFor(2010, 4, &environment);
        EXPECT_DOUBLE_EQ(calc.GetDZProzent(0), c.percent) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(calc.DZProzent, c.percent) << '"' << c.text << '"';
    }
    // A state within the table wins over the text: state 5 in 2010 takes 0.36 from the row
    // starting at 201001, and the entered 0,45 is ignored.
    FakeEnvironment oberoesterreich({.Bundesland = 5, .DZ = "0,45"});
    EXPECT_EQ(CalcFor(2010, 4, &oberoesterreich).DZProzent, 0.36);
    EXPECT_EQ(CalcFor(2010, 4).DZProzent, 0);  // no settings at all
}

// Days are counted inclusively, so the 5th to the 20th gives 16, and a start after the end gives
// 0. A whole month counts 30 whatever its length, which lifts February 2009 from 28 to 30 and cuts
// January from 31 to 30. The two results then go separate ways, as SVTage and LStTage take
// different corrections.
TEST(CTarvCalcDays, BillingDaysOfAPeriod) {
    struct Case {
        const char* what;
        int year, month, von, bis;
        // Replacement days are added to SVTage only, with no cap at 30: a whole month plus 10
        // gives 40, and an empty period plus 10 gives 10.
        int ersatzSVTage = 0;
        // These change SVTage only, and fractions are cut off. Notice days count only together
        // with a notice base: 5.7 days give 30 + 5 = 35 with one and 30 without. SV-free partial
        // days are subtracted: 4.9 gives 30 - 4 = 26, and 40 stops at 0 instead of going negative.
        double kueentSVBemessung = 0, kueentTage = 0, teilentgeltTagesvfrei = 0;
        // Subtracted from LStTage only, from 2010 on and not below 0: a whole month less 5 gives
        // 25, and a period of 3 days less 5 gives 0. In December 2009 the same 5 days change
        // nothing.
        int buakLStTage = 0;
        // Either amount raises LStTage to a full 30 even for a period of 10 days, while SVTage
        // stays at 10. For the settlement this starts in 2000, so March 1999 keeps 10.
        double vergleichTarif = 0, ersatzBrutto2Bezug = 0;
        int svTage, lstTage;
    };
    // Designated initializers must follow the order in which the members are declared, so a new
    // input belongs before the two expected results if rows are to keep ending with them.
    const Case cases[] = {
        {.what = "leap February whole", .year = 2008, .month = 2, .von = 1, .bis = 29, .svTage = 30, .lstTage = 30},
        {.what = "leap February, last day 0", .year = 2008, .month = 2, .von = 1, .bis = 0, .svTage = 30, .lstTage = 30},
        {.what = "leap February from the 10th", .year = 2008, .month = 2, .von = 10, .bis = 29, .svTage = 20, .lstTage = 20},
        {.what = "February 2009 whole", .year = 2009, .month = 2, .von = 1, .bis = 28, .svTage = 30, .lstTage = 30},
        {.what = "part month", .year = 2010, .month = 1, .von = 5, .bis = 20, .svTage = 16, .lstTage = 16},
        {.what = "1st to 30th of 31", .year = 2010, .month = 1, .von = 1, .bis = 30, .svTage = 30, .lstTage = 30},
        {.what = "2nd to 31st", .year = 2010, .month = 1, .von = 2, .bis = 31, .svTage = 30, .lstTage = 30},
        {.what = "start after the end", .year = 2010, .month = 1, .von = 20, .bis = 10, .svTage = 0, .lstTage = 0},
        {.what = "start after the end, replacement days", .year = 2010, .month = 1, .von = 20, .bis = 10,
         .ersatzSVTage = 10, .svTage = 10, .lstTage = 0},
        {.what = "SV-free partial pay of 40 days", .year = 2010, .month = 1, .von = 1, .bis = 31,
         .teilentgeltTagesvfrei = 40, .svTage = 0, .lstTage = 30},
        {.what = "SV-free partial days truncated", .year = 2010, .month = 1, .von = 1, .bis = 31,
         .teilentgeltTagesvfrei = 4.9, .svTage = 26, .lstTage = 30},
        {.what = "replacement days beyond 30", .year = 2010, .month = 1, .von = 1, .bis = 31, .ersatzSVTage = 10,
         .svTage = 40, .lstTage = 30},
        {.what = "notice days without a notice base", .year = 2010, .month = 1, .von = 1, .bis = 31,
         .kueentTage = 5.7, .svTage = 30, .lstTage = 30},
        {.what = "notice days with a notice base", .year = 2010, .month = 1, .von = 1, .bis = 31,
         .kueentSVBemessung = 100, .kueentTage = 5.7, .svTage = 35, .lstTage = 30},
        {.what = "BUAK days from 2010", .year = 2010, .month = 1, .von = 1, .bis = 31, .buakLStTage = 5,
         .svTage = 30, .lstTage = 25},
        {.what = "BUAK days before 2010", .year = 2009, .month = 12, .von = 1, .bis = 31, .buakLStTage = 5,
         .svTage = 30, .lstTage = 30},
        {.what = "BUAK days beyond the period", .year = 2010, .month = 1, .von = 1, .bis = 3, .buakLStTage = 5,
         .svTage = 3, .lstTage = 0},
        {.what = "settlement by tariff from 2000", .year = 2000, .month = 3, .von = 1, .bis = 10,
         .vergleichTarif = 100, .svTage = 10, .lstTage = 30},
        {.what = "settlement by tariff before 2000", .year = 1999, .month = 3, .von = 1, .bis = 10,
         .vergleichTarif = 100, .svTage = 10, .lstTage = 10},
        {.what = "holiday compensation part by tariff", .year = 2005, .month = 3, .von = 1, .bis = 10,
         .ersatzBrutto2Bezug = 1, .svTage = 10, .lstTage = 30},
        {.what = "1993 counts wage-tax days by weeks", .year = 1993, .month = 3, .von = 1, .bis = 31, .svTage = 30,
         .lstTage = 26},
    };
    for (const Case& c : cases) {
        CTarvCalc calc = CalcFor(c.year, c.month);
        // The corrections go in before the two day setters, because those setters compute SVTage
        // and LStTage and nothing recomputes them afterwards.
        calc.ErsatzSVTage = c.ersatzSVTage;
        calc.KueentSVBemessung = c.kueentSVBemessung;
        calc.KueentTage = c.kueentTage;
        calc.TeilentgeltTagesvfrei = c.teilentgeltTagesvfrei;
        calc.BuakLStTage = c.buakLStTage;
        calc.VergleichTarif = c.vergleichTarif;
        calc.ErsatzBrutto2Bezug = c.ersatzBrutto2Bezug;
        calc.SetAbrechnungsvontag(c.von);
        calc.SetAbrechnungsbistag(c.bis);
        EXPECT_EQ(calc.SVTage, c.svTage) << c.what;
        EXPECT_EQ(calc.LStTage, c.lstTage) << c.what;
        // A last day of 0 means the end of the month, and the setter replaces it in Abrbis with
        // the real day, here 29 for February 2008.
        if (c.bis == 0) {
            EXPECT_EQ(calc.Abrbis, DaysOfMonth(c.month, c.year)) << c.what;
        }
    }
}

// The day count has to use the rules of the year just set, not those of the previous one, so the 5
// BUAK days drop out for 2009 and return for 2011.
TEST(CTarvCalcDays, ChangingTheYearCountsDaysByTheNewPeriod) {
    CTarvCalc calc = CalcFor(2010, 1);
    calc.BuakLStTage = 5;
    // Sets the year it already has: the setter must recount even then, or the BuakLStTage written
    // just before would not be noticed.
    calc.SetAbrechnungsjahr(2010);
    EXPECT_EQ(calc.LStTage, 25);
    calc.SetAbrechnungsjahr(2009);
    EXPECT_EQ(calc.LStTage, 30);
    calc.SetAbrechnungsjahr(2011);
    EXPECT_EQ(calc.LStTage, 25);
}

// The dates come in as arguments, but the BUAK days are read from the object. First and last day 0
// mean the whole month, so January 2010 with 5 BUAK days gives 30 - 5 = 25, and the 1st to the 3rd
// stops at 0.
TEST(CTarvCalcDays, CalcTage) {
    struct Case {
        int year, month, from, to, buak, days;
    };
    const Case cases[] = {
        {2010, 2, 0, 0, 0, 30},  {2010, 2, 1, 14, 0, 14}, {2010, 1, 10, 31, 0, 22}, {2010, 1, 1, 31, 0, 30},
        {2010, 1, 20, 10, 0, 0}, {2010, 1, 0, 0, 5, 25},  {2010, 1, 1, 3, 5, 0},    {2008, 2, 1, 29, 0, 30},
    };
    for (const Case& c : cases) {
        CTarvCalc calc;
        calc.BuakLStTage = c.buak;
        EXPECT_EQ(calc.CalcTage(c.year, c.month, c.from, c.to), c.days)
            << c.year << '/' << c.month << ' ' << c.from << '-' << c.to << " buak " << c.buak;
    }
}

// Fund days exist from 2003 on and only for a member. If membership begins inside the billing
// period, counting starts on that day: from 15 March to the 31st is 31 - 15 + 1 = 17. A start
// after the period gives 0. Replacement days do not lift the result above 30, so 10 days plus 30
// replacement days give 30.
TEST(CTarvCalcDays, StaffProvisionFundDays) {
    struct Case {
        const char* what;
        int year, month, von, bis, ersatzSVTage;
        int kasse, abTag, abMonat, abJahr;
        int mvTage;
    };
    const Case cases[] = {
        {"before 2003", 2002, 6, 1, 30, 0, 1, 1, 1, 2000, 0},
        {"member all month", 2005, 3, 1, 31, 0, 1, 1, 1, 2004, 30},
        {"no membership", 2005, 3, 1, 31, 0, 0, 1, 1, 2004, 0},
        {"membership starts next month", 2005, 3, 1, 31, 0, 1, 1, 4, 2005, 0},
        {"membership starts next year", 2005, 3, 1, 31, 0, 1, 1, 1, 2006, 0},
        {"membership from the 15th", 2005, 3, 1, 31, 0, 1, 15, 3, 2005, 17},
        {"membership from the 10th of a leap February", 2008, 2, 1, 29, 0, 1, 10, 2, 2008, 20},
        {"part month of a member", 2005, 3, 1, 10, 0, 1, 1, 1, 2004, 10},
        {"part month with replacement days, member from a 1st", 2005, 3, 1, 10, 30, 1, 1, 1, 2004, 30},
        {"part month ending before the membership starts", 2005, 3, 1, 10, 0, 1, 20, 3, 2005, 0},
    };
    for (const Case& c : cases) {
        CTarvCalc calc = CalcFor(c.year, c.month);
        calc.ErsatzSVTage = c.ersatzSVTage;
        calc.SetAbrechnungsvontag(c.von);
        calc.SetAbrechnungsbistag(c.bis);
        calc.MVKasse = static_cast<std::uint8_t>(c.kasse);
        calc.MVAbTag = c.abTag;
        calc.MVAbMonat = c.abMonat;
        calc.MVAbJahr = c.abJahr;
        // The membership fields were written directly after the last setter had run, so the fund
        // days have to be computed by an explicit call.
        calc.CalcMVTage();
        EXPECT_EQ(calc.MVTage, c.mvTage) << c.what;
    }
}

// An interruption starting on the 10th of the billed month leaves 21 days, which fits a 30-day
// month (30 - 9) and not the 22 calendar days up to the 31st. One that began in an earlier month
// covers the full 30. In a part month the result equals the fund days, here 12.
TEST(CTarvCalcDays, StaffProvisionFundDaysOfAnInterruption) {
    struct Case {
        const char* what;
        int bis;
        int unterbrechungMonat;
        int before;
        int expected;
    };
    const Case cases[] = {
        {"interruption from the 10th of this month", 31, 3, 0, 21},
        {"interruption of an earlier month", 31, 1, 0, 30},
        {"interruption already counted", 31, 3, 12, 12},
        {"part month gives the fund days", 12, 3, 0, 12},
        {"interruption of a later month", 31, 4, 7, 7},
    };
    for (const Case& c : cases) {
        CTarvCalc calc = CalcFor(2005, 3);
        calc.SetAbrechnungsbistag(c.bis);
        calc.MVKasse = 1;
        calc.MVAbTag = 1;
        calc.MVAbMonat = 1;
        calc.MVAbJahr = 2004;
        calc.Unterbrechung = 1;
        calc.Unterbrechungtag = 10;
        calc.Unterbrechungmonat = c.unterbrechungMonat;
        calc.Unterbrechungjahr = 2005;
        // Starting value of the result. A count of 12 that is already there must survive the call
        // instead of being replaced by 21, and an interruption that begins only next month leaves
        // the 7 alone.
        calc.MVTageUnterbrechung = c.before;
        calc.CalcMVTage();
        EXPECT_EQ(calc.MVTageUnterbrechung, c.expected) << c.what;
    }
}

// The allowance in LStfrei covers 30 days and is scaled to the days of the period: 100 / 30 * 7 =
// 23.333... Only the last day is set, so the period runs from the 1st to the 7th. In May 2001 the
// result is rounded to two decimals.
TEST(CTarvCalcDays, WageTaxAllowanceForTheDays) {
    CTarvCalc schilling = CalcFor(2001, 5);
    schilling.LStfrei = 100;
    schilling.SetAbrechnungsbistag(7);
    EXPECT_DOUBLE_EQ(schilling.CalcLStFreibetrag(), 23.33);

    CTarvCalc euro = CalcFor(2002, 5);
    euro.LStfrei = 100;
    euro.SetAbrechnungsbistag(7);
    // In May 2002 the same input must come back unrounded. The comparison tolerates only a few
    // units in the last place, so a result rounded to 23.33 would fail here.
    EXPECT_DOUBLE_EQ(euro.CalcLStFreibetrag(), 100.0 / 30.0 * 7);
}
