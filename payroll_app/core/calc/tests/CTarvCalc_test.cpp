/*
 * Exercises CTarvCalc, a payroll calculator that holds its state in public fields and changes it
 * through setters. Several lifecycle tests fill a calculator with sentinel values, copy it as a
 * snapshot, run one operation and compare the two through CalcFieldTable, which also catches
 * writes to fields the operation must leave alone. The other tests work with small amounts: wage
 * lines in groups and the totals derived from them, indices outside the range, setters and
 * getters. Constants depend on the period, so tests that need them set a year first.
 */
#include "payroll_app/core/calc/CTarvCalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "shared/NumericHelpers.h"

using calc_test::ChangedFields;
using calc_test::ElementIsZero;
using calc_test::FakeEnvironment;
using calc_test::FillSentinel;
using calc_test::ReadDouble;
using calc_test::SameElement;
using calc_test::WriteDouble;

namespace {

// The prefix also matches the flag "Aufrollung" itself, so a test that treats the flag differently
// from the amounts has to exclude it by name.
bool IsRecalculationField(std::string_view name) { return name.starts_with("Aufrollung"); }

// The constants that LoadParameter sets for the period.
const std::set<std::string_view> kLoadedConstants = {
    "Hoechstbeitragsgrundlage", "eCardGebuehr", "Aufloesungsabgabe", "SwProzent", "BonusMinderung0",
    "BonusMinderung1", "BonusMinderung2", "SZFreibetrag", "SZFreigrenze", "SZSteuersatz", "SEGFreibetrag",
    "Werbungskostenpauschale", "Sonderausgabenpauschale", "Pauschalabzug", "AllgSteuerabsetzbetrag",
    "Arbeitnehmerabsetzbetrag", "Verkehrsabsetzbetrag", "Alleinverdienerabsetzbetrag", "Pensionistenabsetzbetrag",
    "Landarbeiterfreibetrag", "UeberstundenFreiAnzahl", "UeberstundenFreiBetrag", "PendlereuroJeKm",
    "SozialplanGrenze", "SozialplanProzent", "PensionsabfindungGrenze", "VergleichGrenze", "DBProzent", "DZProzent",
    "KommStProzent", "DBFreibetragGrenze", "DBFreibetrag", "UBahnWoche", "MVProzent", "MVTagesbemessung",
    "WohnbauBundesland"};

}  // namespace

TEST(CTarvCalcLifecycle, ConstructedCalculatorHasNoRulesAndItsDefaults) {
    const CTarvCalc calc;
    EXPECT_EQ(calc.AnzahlBezuege, 14);
    EXPECT_EQ(calc.AdrId, -1);
    EXPECT_EQ(calc.ParamZeitraum, 0);
    EXPECT_EQ(calc.Svmatrix, 0);
    EXPECT_EQ(calc.Bezugstext, "Bezug");
    EXPECT_EQ(calc.Sonderzahlungstext, "SZ LSt u. SV als Sonderzahlung");
    EXPECT_EQ(calc.IsNachtarbeit(), 0);
    EXPECT_EQ(calc.Abrvon, 1);
    // The expected last day is computed from the calculator's own month and year, so the test
    // holds for whatever period the constructor picks.
    EXPECT_EQ(calc.Abrbis, DaysOfMonth(calc.Monat, calc.Jahr));
    EXPECT_EQ(calc.Abfertigung, 1);
}

TEST(CTarvCalcLifecycle, SettingsComeFromItsOwnOrTheDefaultEnvironment) {
    FakeEnvironment program;
    program.settings().SvSymbol = 20;
    FakeEnvironment own;
    own.settings().SvSymbol = 41;
    // The default is set only while the two calculators are built. Clearing it before the checks
    // shows that SvSymbol was stored at construction, and it keeps the static pointer from
    // outliving the local environment. The last check builds a calculator with neither environment
    // and gets 0.
    CTarvCalc::SetDefaultEnvironment(&program);
    const CTarvCalc usesDefault;
    const CTarvCalc usesOwn(&own);
    CTarvCalc::SetDefaultEnvironment(nullptr);
    EXPECT_EQ(usesDefault.SvSymbol, 20);
    EXPECT_EQ(usesOwn.SvSymbol, 41);
    EXPECT_EQ(CTarvCalc().SvSymbol, 0);
}

TEST(CTarvCalcLifecycle, ResetKeepsExactlyTheKeptFields) {
    FakeEnvironment environment(
        {.SvSymbol = 20, .Lohnstufen = 1, .Ueberteiler = 170, .Mehrteiler = 160, .Bundesland = 9, .DZ = "0,5"});
    CTarvCalc calc(&environment);
    // Every field must start with a value Reset would not produce, otherwise a field it forgot
    // could not be told from one it set. Year and month are then overwritten because Reset loads
    // the constants for them.
    FillSentinel(calc);
    calc.Jahr = 2005;  // kept: a real period for the constants
    calc.Monat = 3;
    const CTarvCalc before = calc;
    calc.Reset();

    // Reference for the loaded constants: it has the same environment and period but never held
    // sentinels, and it gets there through the setters instead of Reset.
    CTarvCalc fresh(&environment);
    fresh.SetAbrechnungsjahr(2005);
    fresh.SetAbrechnungsmonat(3);

    const std::set<std::string_view> kept = {
        "ZeitraumVontag", "ZeitraumBistag", "ZeitraumMonat", "ZeitraumJahr", "Monat", "Jahr", "Bundesland",
        "Svmatrix", "PendlerpauschaleEinschleifung", "NeuFoeg", "AdrId", "PensionsabfindungOhneDB", "AvBemessungSz",
        "SechstelWerte4", "PABEinkommensgrenze", "PensionistenabsetzbetragErhoeht"};
    // Arrays in which Reset zeroes element 0 and leaves the elements from 1 upwards as they were.
    const std::set<std::string_view> keptExceptFirst = {"AVMinderungErsatz", "AVMinderungKueentTeil"};
    struct Default {
        std::string_view name;
        double value;
    };
    // Values after Reset that are neither kept nor simply zero. SvSymbol 20 and the divisors 170
    // and 160 come from the environment above, while Lohnstufen ends at 0 although the settings
    // hold 1. Abrbis is 31 because the period is March 2005. ParamZeitraum is 200501 even though
    // the month is 3, so it is not just the billing month written as a number.
    const std::vector<Default> defaults = {
        {"AnzahlBezuege", 14}, {"LStpflichtig", 1}, {"DBpflichtig", 1}, {"DZpflichtig", 1}, {"Kompflichtig", 1},
        {"Zumutbar", 1}, {"Unterbrechungsgrund", -1}, {"ErsatzUrlaubstage", 30}, {"ErsatzGesamtUrlaubstage", 30},
        {"ErsatzWerktage", 1}, {"ErsatzRundung", 1}, {"ErsatzWochentageanzahl", 6}, {"Nachtarbeitsfaktor", 1.0},
        {"SvSymbol", 20}, {"Ueberstundenteiler", 170}, {"Mehrstundenteiler", 160}, {"Lohnstufen", 0},
        {"Abrvon", 1}, {"Abrbis", 31}, {"LStTage", 30}, {"SVTage", 30}, {"ParamZeitraum", 200501},
        {"Abfertigung", 1}};
    // Texts and dates that are compared by value after the loop; listing them here keeps them out
    // of the zero check.
    const std::set<std::string_view> ownChecks = {"Sonderzahlungstext", "Bezugstext", "UAUEAusDatum", "UAUEUrlDatum"};

    // Each field takes the first branch that matches, so a name found in two lists is checked only
    // by the earlier one.
    for (const CalcField& field : CalcFieldTable::Fields()) {
        SCOPED_TRACE(std::string(field.name));
        if (kept.contains(field.name) || IsRecalculationField(field.name)) {
            for (int i = 0; i < field.count; ++i) EXPECT_TRUE(SameElement(before, calc, field, i)) << i;
        } else if (keptExceptFirst.contains(field.name)) {
            EXPECT_TRUE(ElementIsZero(calc, field, 0));
            for (int i = 1; i < field.count; ++i) EXPECT_TRUE(SameElement(before, calc, field, i)) << i;
        } else if (kLoadedConstants.contains(field.name)) {
            // Shows that the sentinel differs from the constant, so the match with the reference
            // below can only come from loading.
            EXPECT_FALSE(SameElement(before, calc, field, 0));
            EXPECT_TRUE(SameElement(fresh, calc, field, 0));
        } else if (const auto d = std::find_if(defaults.begin(), defaults.end(),
                                               [&field](const Default& x) { return x.name == field.name; });
                   d != defaults.end()) {
            EXPECT_EQ(ReadDouble(calc, field.name), d->value);
        } else if (!ownChecks.contains(field.name)) {
            // Catches every field not named above. A field added to the table must therefore be
            // zeroed by Reset or be entered in one of the lists.
            for (int i = 0; i < field.count; ++i) EXPECT_TRUE(ElementIsZero(calc, field, i)) << i;
        }
    }
    EXPECT_EQ(calc.Sonderzahlungstext, "SZ LSt u. SV als Sonderzahlung");
    EXPECT_EQ(calc.Bezugstext, "Bezug");
    // One date is the last day of the billing month, the other the first day of the billing year.
    EXPECT_EQ(calc.UAUEAusDatum, VXDateTime(2005, 3, 31));
    EXPECT_EQ(calc.UAUEUrlDatum, VXDateTime(2005, 1, 1));
}

TEST(CTarvCalcLifecycle, CopyHoldsEveryFieldAndOwnsItsTexts) {
    CTarvCalc source;
    FillSentinel(source);
    const CTarvCalc copy(source);
    CTarvCalc assigned;
    assigned = source;
    EXPECT_TRUE(ChangedFields(source, copy).empty());
    EXPECT_TRUE(ChangedFields(source, assigned).empty());

    // Resetting the source after copying shows that neither copy shares text storage with it: its
    // DZFirma[3] becomes empty while the copies still read their sentinels.
    source.Reset();
    EXPECT_EQ(copy.Bezugstext, "sentinel Bezugstext0");
    EXPECT_EQ(copy.DZFirma[3], "sentinel DZFirma3");
    EXPECT_EQ(assigned.DZBis[9], "sentinel DZBis9");
    EXPECT_EQ(source.DZFirma[3], "");
}

TEST(CTarvCalcLifecycle, ClearSonderdatenClearsItsBlockOnly) {
    CTarvCalc calc;
    FillSentinel(calc);
    const CTarvCalc before = calc;
    calc.ClearSonderdaten();

    // The exact set of names that may differ afterwards. It is compared for equality, so both a
    // field left uncleared and a field cleared in excess fail the test.
    const std::set<std::string> cleared = {
        "Abfertigung", "UA", "UE", "MVTage", "MVAbTag", "MVAbMonat", "MVAbJahr", "JVMonat", "JVJahr", "JVBezug",
        "DZFirma", "DZVon", "DZBis", "DZAbfErhalten", "VergleichMVAnwartschaft", "Jahresviertel",
        "JahresviertelRest", "JahresviertelUeberhang", "TarifAlt", "JahreGesamt", "Jahreaktuell", "Jahrebisher",
        "GesMonatsentgelte", "AbfertigungMonate", "LfdBezug", "AbfSachbezug", "UZ", "WR", "SonstSZ", "Schmutz",
        "Aufwand", "LStpflichtigSVfrei", "LStSVpflichtig", "LSt68pflichtig", "Monatsentgelt", "LStBemessungMonat",
        "ErhalteneAbfertigung", "GesAbfertigung", "FrwAbfertigung", "Zulagen", "Provision", "AndererBezug",
        "Ueberstunden", "AbfertigungAnspruch", "FrwAbfertigungAnspruch", "FrwAbfertigungUeberViertel",
        "FrwAbfertigungRest", "FrwAbfertigungViertel", "UAUEArbeitstage", "UAUEWochen", "UAUEUeberstunden",
        "UAUEZulagen", "UAUEAnderebezuege", "UEUEUrlaubstage", "UEUEGesamtUrlaubstage", "UEUEVerbrauchtUrlaubstage",
        "UAUEBrutto1Bezug", "UAUEBrutto2Bezug", "UAUEDavonSz", "UAUESVTage"};
    const std::vector<std::string> changed = ChangedFields(before, calc);
    EXPECT_EQ(std::set<std::string>(changed.begin(), changed.end()), cleared);
    for (const std::string& name : cleared) {
        const CalcField* field = CalcFieldTable::Find(name);
        // Stops the test here when a name is not in the table, since the loop below dereferences
        // the pointer.
        ASSERT_NE(field, nullptr) << name;
        for (int i = 0; i < field->count; ++i) {
            // The one field of the block that goes back to 1 instead of zero.
            if (name == "Abfertigung") {
                EXPECT_EQ(calc.Abfertigung, 1);
            } else {
                EXPECT_TRUE(ElementIsZero(calc, *field, i)) << name << '[' << i << ']';
            }
        }
    }
}

TEST(CTarvCalcLifecycle, ClearAufrollungKeepsTheFlagAndTheNewBusinessBases) {
    CTarvCalc calc;
    FillSentinel(calc);
    const CTarvCalc before = calc;
    // Switching the flag on is what triggers the clearing; the value passed in must survive it.
    calc.SetAufrollung(1);

    const std::set<std::string_view> stay = {"AufrollungNeuFoegBemAlt", "AufrollungNeuFoegSZBemAlt",
                                             "AufrollungNeuFoegBemNeu", "AufrollungNeuFoegSZBemNeu"};
    EXPECT_EQ(calc.Aufrollung, 1);
    // First direction: whatever changed must be a recalculation field outside the four that stay.
    // The loop after it checks the other direction, that the remaining recalculation fields really
    // are zero.
    for (const std::string& name : ChangedFields(before, calc)) {
        EXPECT_TRUE(IsRecalculationField(name)) << name;
        EXPECT_FALSE(stay.contains(name)) << name;
    }
    for (const CalcField& field : CalcFieldTable::Fields()) {
        if (!IsRecalculationField(field.name) || field.name == "Aufrollung" || stay.contains(field.name)) continue;
        EXPECT_TRUE(ElementIsZero(calc, field, 0)) << field.name;
    }
}

TEST(CTarvCalcLifecycle, SetZeitraumStoresOnlyPositiveParts) {
    CTarvCalc calc;
    calc.SetZeitraum(2009, 4, 3, 20);
    const CTarvCalc before = calc;
    // The arguments are year, month, first day and last day. The zeros for month and last day mean
    // "leave as is", so 4 and 20 survive from the first call.
    calc.SetZeitraum(2010, 0, 5, 0);
    // Compared as a vector, so the order of the names counts too.
    EXPECT_EQ(ChangedFields(before, calc), (std::vector<std::string>{"ZeitraumVontag", "ZeitraumJahr"}));
    EXPECT_EQ(calc.ZeitraumJahr, 2010);
    EXPECT_EQ(calc.ZeitraumVontag, 5);
    EXPECT_EQ(calc.ZeitraumMonat, 4);
    EXPECT_EQ(calc.ZeitraumBistag, 20);
}

TEST(CTarvCalcLifecycle, RestoreZeitraumTakesThePeriodBackWithoutReloadingConstants) {
    CTarvCalc calc;
    calc.SetAbrechnungsjahr(2012);
    calc.SetAbrechnungsmonat(6);
    calc.SetZeitraum(2008, 2, 10, 29);
    calc.RestoreZeitraum();
    EXPECT_EQ(calc.Jahr, 2008);
    EXPECT_EQ(calc.Monat, 2);
    EXPECT_EQ(calc.Abrvon, 10);
    EXPECT_EQ(calc.Abrbis, 29);
    // Both ends count: 29 - 10 + 1 = 20 days.
    EXPECT_EQ(calc.SVTage, 20);
    // Still the period set through the setters, June 2012, although year and month now read
    // February 2008. The constants therefore belong to another period than the fields until they
    // are loaded again.
    EXPECT_EQ(calc.ParamZeitraum, 201206);
    EXPECT_EQ(calc.UBahnWoche, 2);
}

TEST(CTarvCalcLohnarten, GroupTotalFollowsPositiveLineSumsOnly) {
    CTarvCalc calc;
    EXPECT_EQ(calc.SetLohnart(1, 3, 100), 0);
    EXPECT_EQ(calc.LStSvpflichtigGesamt, 100);
    calc.SetLohnart(1, 5, 20.5);
    // Indices 0 to 9 are the lines of a group and index 10 reads its total, here 100 + 20.5.
    EXPECT_EQ(calc.GetLohnart(1, 10), 120.5);
    calc.SetLohnart(1, 5, 0);
    calc.SetLohnart(1, 3, -100);  // the lines now sum to less than 0: the total stays
    EXPECT_EQ(calc.LStSvpflichtigGesamt, 100);
    EXPECT_EQ(calc.HasLohnarten(1), 0);
    EXPECT_EQ(calc.GetLohnart(1, 3), -100);
}

TEST(CTarvCalcLohnarten, TotalSetDirectlyStaysWhileItsLinesAreEmpty) {
    CTarvCalc calc;
    calc.SetLStSVpflichtigGesamt(500);
    // Setting a line in another group recomputes group 1 as well. Its lines sum to 0, which is not
    // positive, so the 500 set directly is not overwritten.
    calc.SetLohnart(2, 0, 10);
    calc.SetLohnart(3, 1, 7);
    EXPECT_EQ(calc.LStSvpflichtigGesamt, 500);
    EXPECT_EQ(calc.GetLohnart(2, 10), calc.LSt68SvpflichtigGesamt);
    EXPECT_EQ(calc.LSt68SvpflichtigGesamt, 10);
    EXPECT_EQ(calc.SachbezugGesamt, 7);
}

TEST(CTarvCalcLohnarten, EverySetLohnartRecomputesAllGroupsAndReportsGroupFour) {
    CTarvCalc calc;
    calc.Sachbezug[2] = 50;  // a direct write: no total yet
    calc.LStpflichtigSvfrei[9] = 30;
    // The result tells whether group 4 holds lines, not whether the group being set does. Here it
    // is 1 because of the 30 written directly to element 9, and the same call brings the totals of
    // groups 3 and 4 up to date.
    EXPECT_EQ(calc.SetLohnart(1, 0, 10), 1);
    EXPECT_EQ(calc.SachbezugGesamt, 50);
    EXPECT_EQ(calc.LStpflichtigSvfreiGesamt, 30);
    // Emptying the last line of group 4 turns the result to 0, but its total stays at 30 because a
    // sum of 0 does not replace it.
    EXPECT_EQ(calc.SetLohnart(4, 9, 0), 0);
    EXPECT_EQ(calc.LStpflichtigSvfreiGesamt, 30);
}

TEST(CTarvCalcLohnarten, ClearingLinesKeepsTotalsClearingAllDoesNot) {
    CTarvCalc calc;
    calc.SetLohnart(2, 1, 40);
    calc.SetFiktiveFahrtkosten(12);
    calc.ClearLohnarten(2);
    EXPECT_EQ(calc.GetLohnart(2, 1), 0);
    EXPECT_EQ(calc.LSt68SvpflichtigGesamt, 40);

    calc.SetLohnart(3, 0, 8);
    calc.ClearAllLohnarten();
    for (int group = 1; group <= 4; ++group) {
        // Index 10 is included on purpose, so the group totals must be gone as well as the lines.
        for (int index = 0; index <= 10; ++index) EXPECT_EQ(calc.GetLohnart(group, index), 0) << group << '/' << index;
    }
    EXPECT_EQ(calc.FiktiveFahrtkosten, 0);
}

TEST(CTarvCalcLohnarten, DeductionAndAllowanceTotalsAreTheLineSums) {
    CTarvCalc calc;
    calc.SetSonstAbzug(0, 12.5);
    calc.SetSonstAbzug(9, 7.5);
    EXPECT_EQ(calc.SonstAbzuegeGesamt, 20);
    calc.SetSonstAbzug(9, -12.5);
    EXPECT_EQ(calc.HasSonstAbzuege(), 0);  // the lines sum to exactly 0
    // The sum is now -0.5 and still counts as present. Wage line groups differ here: they report
    // nothing for a negative sum.
    calc.SetSonstAbzug(9, -13);
    EXPECT_EQ(calc.HasSonstAbzuege(), 1);
    calc.ClearSonstAbzuege();
    EXPECT_EQ(calc.SonstAbzuegeGesamt, 0);
    EXPECT_EQ(calc.GetSonstAbzug(0), 0);

    // A total set directly does not survive the next line: it is replaced by the sum of the
    // tax-free and taxable lines, 30 + 45 = 75.
    calc.SetAufwandGesamt(999);
    calc.SetAufwandLStfrei(2, 30);
    calc.SetAufwandLStpflichtig(4, 45);
    EXPECT_EQ(calc.Aufwandentschaedigung, 75);
    EXPECT_EQ(calc.GetAufwandLStfreiGesamt(), 30);
    EXPECT_EQ(calc.GetAufwandLStpflichtigGesamt(), 45);
    EXPECT_EQ(calc.HasAufwandLStfrei(), 1);
    calc.SetAufwandLStfrei(2, 0);
    EXPECT_EQ(calc.HasAufwandLStfrei(), 0);
    EXPECT_EQ(calc.HasAufwandLStpflichtig(), 1);
    EXPECT_EQ(calc.Aufwandentschaedigung, 45);
}

TEST(CTarvCalcLohnarten, IndicesOutOfRangeReadZeroAndWriteNothing) {
    CTarvCalc calc;
    // Edge slots and totals get real values first, so that a stray write or a wrongly accepted
    // clear would show up in the comparison.
    calc.SetLohnart(1, 0, 11);
    calc.SetLohnart(4, 9, 44);
    calc.SetSonstAbzug(9, 5);
    calc.SetAufwandLStfrei(0, 6);
    calc.SetAufwandLStpflichtig(9, 7);
    const CTarvCalc before = calc;

    // Index 10 is readable as the total but cannot be written; for writing, 9 is the highest
    // index.
    calc.SetLohnart(1, 10, 1);
    calc.SetLohnart(1, -1, 1);
    calc.SetLohnart(0, 0, 1);
    calc.SetLohnart(5, 0, 1);
    calc.SetSonstAbzug(10, 1);
    calc.SetSonstAbzug(-1, 1);
    calc.SetAufwandLStfrei(10, 1);
    calc.SetAufwandLStpflichtig(-3, 1);
    calc.ClearLohnarten(0);
    calc.ClearLohnarten(5);
    EXPECT_TRUE(ChangedFields(before, calc).empty());

    EXPECT_EQ(calc.GetLohnart(1, 11), 0);
    EXPECT_EQ(calc.GetLohnart(1, -1), 0);
    EXPECT_EQ(calc.GetLohnart(0, 0), 0);
    EXPECT_EQ(calc.GetLohnart(5, 10), 0);
    EXPECT_EQ(calc.GetSonstAbzug(10), 0);
    EXPECT_EQ(calc.GetAufwandLStfrei(-1), 0);
    EXPECT_EQ(calc.GetAufwandLStpflichtig(10), 0);
    EXPECT_EQ(calc.HasLohnarten(0), 0);
    EXPECT_EQ(calc.HasLohnarten(5), 0);
}

TEST(CTarvCalcSetters, BonusAndNightWork) {
    CTarvCalc calc;
    calc.SetAbrechnungsjahr(2010);
    struct Case {
        int type;
        double minderung;
    };
    // Types 1 and 2 take their reduction from the loaded constants, while 0, 3 and -1 give 0. The
    // type itself is stored unchanged even when it is outside that range.
    for (const Case c : {Case{0, 0}, {1, 1.5}, {2, 3}, {3, 0}, {-1, 0}}) {
        // A stale value, so that the cases expecting 0 pass only if the setter really writes it.
        calc.BonusMinderung = 99;
        calc.SetBonus(c.type);
        EXPECT_EQ(calc.BonusMinderung, c.minderung) << c.type;
        EXPECT_EQ(calc.Bonus, c.type);
    }
    // A value other than 0 or 1 still gives the factor 1.5 and reads back as plain 1.
    calc.SetNachtarbeit(7);
    EXPECT_EQ(calc.Nachtarbeitsfaktor, 1.5);
    EXPECT_EQ(calc.IsNachtarbeit(), 1);
    calc.SetNachtarbeit(0);
    EXPECT_EQ(calc.Nachtarbeitsfaktor, 1.0);
    EXPECT_EQ(calc.IsNachtarbeit(), 0);
    calc.SetNachtarbeit(1);
    calc.Reset();
    EXPECT_EQ(calc.IsNachtarbeit(), 0);
}

TEST(CTarvCalcGetters, SumsCountEachOfTheirTermsOnce) {
    // A getter with the fields it adds and the fields it subtracts. A term added to a getter needs
    // an entry here to be covered.
    struct Sum {
        const char* name;
        double (CTarvCalc::*get)() const;
        std::vector<std::string_view> plus;
        std::vector<std::string_view> minus;
    };
    const Sum sums[] = {
        {"GetSVGesamt", &CTarvCalc::GetSVGesamt, {"eCardBetrag", "SVZusatz3", "SVZusatz2", "SVZusatz1", "SVLfd", "SVSZ"}, {}},
        {"GetAufrollungDifferenz",
         &CTarvCalc::GetAufrollungDifferenz,
         {"AufrollungBruttoneu", "AufrollungAufwandLStFreineu", "AufrollungSachbezugneu", "AufrollungSwneu",
          "AufrollungMVKasseneu", "AufrollungN80Neu", "AufrollungDGSVneu", "AufrollungDGSVSZneu", "AufrollungUBahnneu",
          "AufrollungKomstneu", "AufrollungDZneu", "AufrollungDBneu"},
         {"AufrollungBruttoalt", "AufrollungAufwandLStFreialt", "AufrollungSachbezugalt", "AufrollungSwalt",
          "AufrollungMVKassealt", "AufrollungN80Alt", "AufrollungDGSValt", "AufrollungDGSVSZalt", "AufrollungUBahnalt",
          "AufrollungKomstalt", "AufrollungDZalt", "AufrollungDBalt"}},
    };
    for (const Sum& sum : sums) {
        for (const auto& [terms, sign] : {std::pair{sum.plus, 1.0}, std::pair{sum.minus, -1.0}}) {
            for (std::string_view term : terms) {
                // A new calculator for each term, so only this one field is nonzero. A term left
                // out would give 0 and one counted twice 5, instead of 2.5 or -2.5.
                CTarvCalc calc;
                WriteDouble(calc, term, 2.5);
                EXPECT_EQ((calc.*sum.get)(), sign * 2.5) << sum.name << ' ' << term;
            }
        }
    }
    // Values outside the sums do not count.
    CTarvCalc calc;
    calc.AufrollungLStneu = 100;
    calc.SVSZBuak = 100;
    EXPECT_EQ(calc.GetAufrollungDifferenz(), 0);
    EXPECT_EQ(calc.GetSVGesamt(), 0);
}

TEST(CTarvCalcGetters, RoundedTaxAndHolidayPay) {
    CTarvCalc calc;
    calc.LStSZ = 12.345;
    calc.LStSZBemessung = 99.994;
    // The getters round to two decimals: 12.345 becomes 12.35 and 99.994 becomes 99.99.
    EXPECT_DOUBLE_EQ(calc.GetLStSZ(), 12.35);
    EXPECT_DOUBLE_EQ(calc.GetLStSZBemessung(), 99.99);

    calc.SZVarTab000 = 800;
    calc.SZVarTab000Buak = 650;
    EXPECT_EQ(calc.GetUrlaubsgeld(), 800);
    // The flag switches which of the two stored amounts is returned; they are not added.
    calc.Buak = 1;
    EXPECT_EQ(calc.GetUrlaubsgeld(), 650);
}
