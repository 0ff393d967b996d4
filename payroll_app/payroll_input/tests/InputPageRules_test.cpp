#include "payroll_app/payroll_input/InputPageRules.h"

#include <gtest/gtest.h>

#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"

namespace {

constexpr double kCent = 0.005;

CTarvCalc MonthOf(int year, int month) {
    CTarvCalc calc;
    calc.AdrId = 1;
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(month);
    calc.Reset();
    return calc;
}

// A salaried employee with every amount and liability of the master data set apart from the
// neutral values, so that each can be seen to come through or not.
EmployeeMasterData Salaried() {
    EmployeeMasterData e;
    e.Id = 4;
    e.Svsymbol = 0;
    e.Lohnsteuer = 0;
    e.DBpflichtig = 0;
    e.DZpflichtig = 0;
    e.Kompflichtig = 0;
    e.Landarbeiter = 1;
    e.Bezug = 2450.50;
    e.Stunden = 38.5;
    e.Stdlohn = 15.25;
    e.Sachbezug = 100;
    e.KFZ = 360;
    e.Wohnung = 210.40;
    e.FiktiveFahrtkosten = 55;
    e.Trinkgeldpauschale = 40;
    e.NeuFoeg = 1;
    e.MVKasse = 1;
    e.MVAbJahr = 2010;
    e.MVAbMonat = 4;
    e.MVAbTag = 1;
    e.Unterbrechung = 1;
    e.Unterbrechungjahr = 2018;
    e.Unterbrechungmonat = 2;
    e.Unterbrechungtag = 12;
    e.Unterbrechnungsgrund = 3;
    e.Unterbrechungsmvbemessung = 812.34;
    e.Eintritt = "01.04.2010";
    e.EintrittJahr = 2010;
    e.EintrittMonat = 4;
    e.EintrittTag = 1;
    return e;
}

}  // namespace

TEST(ApplyMasterData, AmountsAndLiabilitiesComeFromTheMasterDataOnlyWithAmounts) {
    struct Row {
        const char* name;
        bool withAmounts;
        int liability, landarbeiter;
        double bezug, stunden, stundenlohn, sachbezugGesamt, trinkgeld;
    };
    const Row rows[] = {
        {"with amounts", true, 0, 1, 2450.50, 38.5, 15.25, 670.40, 40},
        {"without amounts", false, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTarvCalc calc = MonthOf(2018, 3);
        calc.Svmatrix = 201801;
        ApplyMasterDataToCalc(Salaried(), row.withAmounts, calc);
        EXPECT_EQ(calc.LStpflichtig, row.liability);
        EXPECT_EQ(calc.DBpflichtig, row.liability);
        EXPECT_EQ(calc.DZpflichtig, row.liability);
        EXPECT_EQ(calc.Kompflichtig, row.liability);
        EXPECT_EQ(calc.Landarbeiter, row.landarbeiter);
        EXPECT_NEAR(calc.Bezug, row.bezug, kCent);
        EXPECT_NEAR(calc.Stunden, row.stunden, kCent);
        EXPECT_NEAR(calc.Stundenlohn, row.stundenlohn, kCent);
        EXPECT_NEAR(calc.SachbezugGesamt, row.sachbezugGesamt, kCent);
        EXPECT_NEAR(calc.Trinkgeldpauschale, row.trinkgeld, kCent);
        // The company car and the apartment stand on their own benefit lines either way.
        EXPECT_NEAR(calc.GetLohnart(3, 8), 360, kCent);
        EXPECT_NEAR(calc.GetLohnart(3, 9), 210.40, kCent);
        EXPECT_NEAR(calc.FiktiveFahrtkosten, 55, kCent);
        EXPECT_EQ(calc.Svmatrix, 0);
    }
}

TEST(ApplyMasterData, TheBvFundAndItsInterruptionExistFrom2003) {
    CTarvCalc before = MonthOf(2002, 12);
    before.MVKasse = 1;
    ApplyMasterDataToCalc(Salaried(), true, before);
    EXPECT_EQ(before.MVKasse, 0);
    EXPECT_EQ(before.Unterbrechung, 0);

    CTarvCalc from = MonthOf(2003, 1);
    ApplyMasterDataToCalc(Salaried(), true, from);
    EXPECT_EQ(from.MVKasse, 1);
    EXPECT_EQ(from.MVAbJahr, 2010);
    EXPECT_EQ(from.MVAbMonat, 4);
    EXPECT_EQ(from.Unterbrechung, 1);
    EXPECT_EQ(from.Unterbrechungtag, 12);
    EXPECT_EQ(from.Unterbrechungsgrund, 3);
    EXPECT_NEAR(from.Unterbrechungsbemessung, 812.34, kCent);
}

TEST(ApplyMasterData, TheInputsFollowTheMasterDataAndTheNewBusinessSetting) {
    EmployeeMasterData e = Salaried();
    e.Alleinverdiener = 0;
    e.Alleinerzieher = 1;
    e.Pendlerpauschale = 1;
    e.Oeffentlich = 1;
    e.Kilometer = 2;
    e.PendlerpauschaleEinschleifung = 1;
    e.KilometerPendlereuro = 42;
    e.Lstfreibetrag = 120;

    const PageInputs with = InputsFromMasterData(e, true, 2018);
    EXPECT_TRUE(with.neuFoeg);
    EXPECT_TRUE(with.alleinverdiener) << "a single parent counts as sole earner";
    EXPECT_TRUE(with.bvKasse);
    EXPECT_TRUE(with.nichtZumutbar);
    EXPECT_EQ(with.kilometer, 2);
    EXPECT_EQ(with.einschleifung, 1);
    EXPECT_EQ(with.kilometerPendlereuro, 42);
    EXPECT_NEAR(with.lstFrei, 120, kCent);

    EXPECT_FALSE(InputsFromMasterData(e, false, 2018).neuFoeg) << "without the setting Neufoeg";
    EXPECT_FALSE(InputsFromMasterData(e, true, 2002).bvKasse);
    e.Pendlerpauschale = 0;
    const PageInputs without = InputsFromMasterData(e, true, 2018);
    EXPECT_FALSE(without.nichtZumutbar);
    EXPECT_EQ(without.kilometer, -1);
}

TEST(WriteInputs, TheBvFundStartAndInterruptionComeFromThePagesEmployee) {
    PageInputs in;
    in.svSymbol = 0;
    in.bvKasse = true;
    in.toDay = 31;
    const EmployeeMasterData employee = Salaried();

    CTarvCalc calc = MonthOf(2018, 3);
    CTarvCalc calcJahr = MonthOf(2018, 3);
    WriteInputs(in, &employee, calc, calcJahr);
    EXPECT_EQ(calc.MVKasse, 1);
    EXPECT_EQ(calc.MVAbJahr, 2010);
    EXPECT_EQ(calc.MVAbMonat, 4);
    EXPECT_EQ(calc.Unterbrechung, 1);
    EXPECT_EQ(calc.Unterbrechungmonat, 2);
    EXPECT_NEAR(calc.Unterbrechungsbemessung, 812.34, kCent);
    // The annual view runs a whole year of membership.
    EXPECT_EQ(calcJahr.MVAbJahr, 2018);
    EXPECT_EQ(calcJahr.MVAbMonat, 1);

    CTarvCalc none = MonthOf(2018, 3);
    none.Unterbrechung = 1;
    WriteInputs(in, nullptr, none, calcJahr);
    EXPECT_EQ(none.MVAbJahr, 2018);
    EXPECT_EQ(none.MVAbMonat, 1);
    EXPECT_EQ(none.MVAbTag, 1);
    EXPECT_EQ(none.Unterbrechung, 0);
}

TEST(WriteInputs, BuakMembershipCountsOnlyUnderTheRulesFrom2012) {
    PageInputs in;
    in.buak = true;
    for (const auto& [year, expected] : {std::pair{2011, 0}, std::pair{2012, 1}}) {
        SCOPED_TRACE(year);
        CTarvCalc calc = MonthOf(year, 5);
        CTarvCalc calcJahr = MonthOf(year, 5);
        WriteInputs(in, nullptr, calc, calcJahr);
        EXPECT_EQ(calc.Buak, expected);
        EXPECT_EQ(calcJahr.Buak, expected);
    }
}

TEST(ECardFee, NovemberFeeByEntryExitExemptSymbolsAndInterruption) {
    struct Row {
        const char* name;
        int month;
        int svSymbol;
        int entryYear, entryMonth, entryDay;
        int interruption;  // 1 with the date below
        int breakYear, breakMonth, breakDay;
        int count;
        int expectedCount;
        int exitYear, exitMonth, exitDay;  // left on that day when exitYear is set
    };
    const Row rows[] = {
        {"insured on 15 November", 11, 2, 2009, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0},
        {"entry on 20 November", 11, 2, 2010, 11, 20, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {"entry on 15 November", 11, 2, 2010, 11, 15, 0, 0, 0, 0, 1, 1, 0, 0, 0},
        {"symbol 200", 11, 200, 2009, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {"symbol 10", 11, 10, 2009, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {"interruption on 20 March", 11, 2, 2009, 1, 1, 1, 2010, 3, 20, 1, 0, 0, 0, 0},
        {"interruption the year before", 11, 2, 2009, 1, 1, 1, 2009, 12, 20, 1, 0, 0, 0, 0},
        {"interruption on 20 November", 11, 2, 2009, 1, 1, 1, 2010, 11, 20, 1, 1, 0, 0, 0},
        {"negative count", 11, 2, 2009, 1, 1, 0, 0, 0, 0, -2, 0, 0, 0, 0},
        {"exit on 14 November", 11, 2, 2009, 1, 1, 0, 0, 0, 0, 1, 0, 2010, 11, 14},
        {"exit on 15 November", 11, 2, 2009, 1, 1, 0, 0, 0, 0, 1, 1, 2010, 11, 15},
        {"exit on 30 November", 11, 2, 2009, 1, 1, 0, 0, 0, 0, 1, 1, 2010, 11, 30},
        {"exit in March", 11, 2, 2009, 1, 1, 0, 0, 0, 0, 1, 0, 2010, 3, 31},
        {"exit of an earlier employment", 11, 2, 2010, 6, 1, 0, 0, 0, 0, 1, 1, 2008, 5, 31},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTarvCalc calc = MonthOf(2010, row.month);
        calc.SvSymbol = row.svSymbol;
        EmployeeMasterData e;
        e.EintrittJahr = row.entryYear;
        e.EintrittMonat = row.entryMonth;
        e.EintrittTag = row.entryDay;
        e.Unterbrechung = row.interruption;
        e.Unterbrechungjahr = row.breakYear;
        e.Unterbrechungmonat = row.breakMonth;
        e.Unterbrechungtag = row.breakDay;
        e.eCardAnzahl = row.count;
        if (row.exitYear != 0) {
            e.Ausgetreten = 1;
            e.AustrittJahr = row.exitYear;
            e.AustrittMonat = row.exitMonth;
            e.AustrittTag = row.exitDay;
        }
        ApplyECardFee(e, calc);
        EXPECT_EQ(calc.eCardAnzahl, row.expectedCount);
        EXPECT_NEAR(calc.eCardBetrag, row.expectedCount * calc.eCardGebuehr, kCent);
        if (row.expectedCount != 0) {
            EXPECT_GT(calc.eCardBetrag, 0);
        }
    }

    CTarvCalc october = MonthOf(2010, 10);
    october.eCardAnzahl = 0;
    EmployeeMasterData e;
    e.eCardAnzahl = 1;
    ApplyECardFee(e, october);
    EXPECT_EQ(october.eCardAnzahl, 0);
    EXPECT_EQ(october.eCardBetrag, 0);
}

TEST(ConstructionWorkerRule, ChoosesTheBuakOrTheBvFund) {
    const CTarvCalc calc = MonthOf(2018, 3);
    // Symbol 40 is a construction worker's, 0 a salaried employee's.
    ASSERT_TRUE(calc.IsBauarbeiter(40));
    ASSERT_FALSE(calc.IsBauarbeiter(0));
    EmployeeMasterData buak;
    buak.Buak = 1;
    EmployeeMasterData fund;
    fund.MVKasse = 1;
    struct Row {
        const char* name;
        int symbol;
        const EmployeeMasterData* employee;
        FundChoice current, expected;
    };
    const Row rows[] = {
        {"worker without employee", 40, nullptr, {false, true}, {true, false}},
        {"worker, master data Buak", 40, &buak, {false, true}, {true, false}},
        {"worker, master data BV fund", 40, &fund, {false, true}, {false, true}},
        {"salaried without employee", 0, nullptr, {true, false}, {false, true}},
        {"salaried, master data Buak", 0, &buak, {true, false}, {true, false}},
        {"salaried, master data BV fund", 0, &fund, {true, false}, {false, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FundChoice choice = ConstructionWorkerRule(row.symbol, row.employee, calc, row.current);
        EXPECT_EQ(choice.buak, row.expected.buak);
        EXPECT_EQ(choice.bvKasse, row.expected.bvKasse);
    }
}

TEST(Aufrollung, BothHalvesOfAnUnchangedMonthAreEqualAndAChangeShows) {
    CTarvCalc calc = MonthOf(2018, 3);
    calc.SvSymbol = 0;
    calc.SetBezug(3000);
    calc.CalcMonat();
    FillAufrollungHeader(calc, 3, 2018, 6, 2018);
    FillAufrollungAlt(calc);
    FillAufrollungNeu(calc);
    EXPECT_EQ(calc.AufrollungMonat, 3);
    EXPECT_EQ(calc.AufrollungAbrMonat, 6);
    EXPECT_NEAR(calc.AufrollungBruttoalt, 3000, kCent);
    EXPECT_NEAR(calc.AufrollungNettoalt, calc.Nettobezug, kCent);
    EXPECT_GT(calc.AufrollungSValt, 0);
    EXPECT_GT(calc.AufrollungLStalt, 0);
    EXPECT_GT(calc.AufrollungDBalt, 0);
    EXPECT_EQ(calc.GetAufrollungDifferenz(), 0);

    calc.SetBezug(3100);
    calc.CalcMonat();
    FillAufrollungNeu(calc);
    EXPECT_NEAR(calc.AufrollungBruttoneu - calc.AufrollungBruttoalt, 100, kCent);
    EXPECT_NE(calc.GetAufrollungDifferenz(), 0);
}

TEST(EmploymentDates, LeftByAndEntersAfterCompareMonths) {
    EmployeeMasterData e;
    e.Ausgetreten = 1;
    e.AustrittJahr = 2018;
    e.AustrittMonat = 3;
    e.EintrittJahr = 2018;
    e.EintrittMonat = 6;
    EXPECT_FALSE(HasLeftBy(e, 2018, 2));
    EXPECT_TRUE(HasLeftBy(e, 2018, 3));
    EXPECT_TRUE(HasLeftBy(e, 2018, 4));
    EXPECT_TRUE(HasLeftBy(e, 2019, 1));
    EXPECT_TRUE(EntersAfter(e, 2018, 5));
    EXPECT_FALSE(EntersAfter(e, 2018, 6));
    EXPECT_TRUE(EntersAfter(e, 2017, 12));
    e.Ausgetreten = 0;
    EXPECT_FALSE(HasLeftBy(e, 2018, 4)) << "an exit date without the flag";
}

namespace {

// The working pensioner's PV relief reaches the month's calculator from the master data for the
// months from the first of the month after the day the pension age is reached (that month when
// the day is its first) to the end's month; without the field, or outside them, never.
TEST(ApplyMasterData, ThePensionerPvReliefHoldsFromTheMonthAfterThePensionAgeToItsEndMonth) {
    struct Case {
        int pv;
        const char* from;
        const char* to;
        int year, month;
        int expected;
    };
    const Case cases[] = {
        {1, "15.03.2024", "", 2024, 3, 0},   {1, "15.03.2024", "", 2024, 4, 1},
        {1, "15.03.2024", "", 2024, 2, 0},   {1, "01.03.2024", "", 2024, 3, 1},
        {1, "15.03.2024", "", 2025, 12, 1},  {1, "", "", 2024, 1, 1},
        {1, "01.01.2024", "30.06.2025", 2025, 6, 1}, {1, "01.01.2024", "30.06.2025", 2025, 7, 0},
        {0, "01.01.2024", "", 2024, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " - " + c.to + " in " + std::to_string(c.month) + "/" + std::to_string(c.year));
        EmployeeMasterData e = Salaried();
        e.AlterspensionPV = c.pv;
        e.AlterspensionVon = c.from;
        e.AlterspensionBis = c.to;
        for (const bool withAmounts : {true, false}) {
            CTarvCalc calc = MonthOf(c.year, c.month);
            calc.AlterspensionPV = 1 - c.expected;
            ApplyMasterDataToCalc(e, withAmounts, calc);
            EXPECT_EQ(calc.AlterspensionPV, c.expected);
        }
        CTarvCalc stored = MonthOf(c.year, c.month);
        ApplyEmployeeStatusToCalc(e, stored);
        EXPECT_EQ(stored.AlterspensionPV, c.expected);
    }
}

}  // namespace
