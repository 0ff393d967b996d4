#include "payroll_app/core/db/LoadCalcFromRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/db/tests/CalculationTestSupport.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"

namespace {

class LoadCalcFromRecordsTest : public CalculationTest {
protected:
    // Stores a row as an earlier store or release left it, and loads it into a fresh calculator.
    CTarvCalc LoadRow(Row row, const CErgRs* result = nullptr) {
        row.emplace("Version", CAbrRs::kVersion);
        InsertRow(db, "Berechnungsbasis", row);
        EXPECT_TRUE(abr.DoRequery(true));
        EXPECT_TRUE(abr.FindPeriod(static_cast<int>(row.at("AdrId")), static_cast<int>(row.at("Jahr")),
                                   static_cast<int>(row.at("Monat")), false));
        CTarvCalc c(&Vienna());
        LoadCalcFromRecords(abr, result, c, records);
        return c;
    }
};

}  // namespace

TEST_F(LoadCalcFromRecordsTest, ColumnsLoadByTheRulesOfTheirPeriod) {
    struct Case {
        const char* name;
        Row row;
        std::function<void(const CTarvCalc&)> check;
    };
    const std::vector<Case> cases = {
        {"SV symbol 30 loads as 10", {{"Jahr", 2015}, {"Monat", 4}, {"Svsymbol", 30}},
         [](const CTarvCalc& c) { EXPECT_EQ(c.SvSymbol, 10); }},
        {"no commuter allowance: no distance band, whatever the columns hold",
         {{"Jahr", 2015}, {"Monat", 4}, {"Pendlerpauschale", 0}, {"Zumutbar", 1}, {"Kilometer", 3},
          {"PendlerpauschaleEinschleifung", 2}, {"KilometerPendlereuro", 50}},
         [](const CTarvCalc& c) {
             EXPECT_EQ(c.Kilometer, -1);
             EXPECT_EQ(c.Zumutbar, 0);
             EXPECT_EQ(c.PendlerpauschaleEinschleifung, 0);
             EXPECT_EQ(c.KilometerPendlereuro, 0);
         }},
        {"commuter allowance: the four columns",
         {{"Jahr", 2015}, {"Monat", 4}, {"Pendlerpauschale", 1}, {"Zumutbar", 1}, {"Kilometer", 3},
          {"PendlerpauschaleEinschleifung", 2}, {"KilometerPendlereuro", 50}},
         [](const CTarvCalc& c) {
             EXPECT_EQ(c.Kilometer, 3);
             EXPECT_EQ(c.Zumutbar, 1);
             EXPECT_EQ(c.PendlerpauschaleEinschleifung, 2);
             EXPECT_EQ(c.KilometerPendlereuro, 50);
         }},
        {"BUAK before 2012 loads as 0, holiday pay as the plain kind",
         {{"Jahr", 2011}, {"Monat", 12}, {"Buak", 1}, {"SZVarTab000", 900}},
         [](const CTarvCalc& c) {
             EXPECT_EQ(c.Buak, 0);
             EXPECT_EQ(c.SZVarTab000, 900);
             EXPECT_EQ(c.SZVarTab000Buak, 0);
         }},
        {"BUAK from 2012, holiday pay as the BUAK kind",
         {{"Jahr", 2012}, {"Monat", 1}, {"Buak", 1}, {"SZVarTab000", 900}},
         [](const CTarvCalc& c) {
             EXPECT_EQ(c.Buak, 1);
             EXPECT_EQ(c.SZVarTab000, 0);
             EXPECT_EQ(c.SZVarTab000Buak, 900);
         }},
        {"2003: no future provision, no MV fund",
         {{"Jahr", 2003}, {"Monat", 6}, {"Zukunftssicherung", 25}, {"AvBemessung", 100}, {"MVKasse", 1},
          {"MVAbJahr", 2003}, {"MVAbMonat", 2}, {"MVAbTag", 1}},
         [](const CTarvCalc& c) {
             EXPECT_EQ(c.Zukunftssicherung, 0);
             EXPECT_EQ(c.AvBemessung, 0);
             EXPECT_EQ(c.MVKasse, 1);
             EXPECT_EQ(c.MVAbMonat, 2);
         }},
        {"2002: the MV fields stay 0",
         {{"Jahr", 2002}, {"Monat", 6}, {"MVKasse", 1}, {"MVAbJahr", 2002}, {"MVAbMonat", 2}, {"MVAbTag", 1},
          {"Unterbrechung", 1}, {"Unterbrechungjahr", 2002}},
         [](const CTarvCalc& c) {
             EXPECT_EQ(c.MVKasse, 0);
             EXPECT_EQ(c.MVAbJahr, 0);
             EXPECT_EQ(c.MVAbMonat, 0);
             EXPECT_EQ(c.MVAbTag, 0);
             EXPECT_EQ(c.Unterbrechung, 0);
             EXPECT_EQ(c.Unterbrechungjahr, 0);
         }},
        {"2004: future provision and the MV fund with its interruption",
         {{"Jahr", 2004}, {"Monat", 6}, {"Zukunftssicherung", 25}, {"MVKasse", 7}, {"MVAbJahr", 2004},
          {"MVAbMonat", 2}, {"MVAbTag", 1}, {"Unterbrechung", 5}, {"Unterbrechungjahr", 2004},
          {"Unterbrechungmonat", 6}, {"Unterbrechungtag", 10}, {"Unterbrechungsgrund", 2},
          {"Unterbrechungsbemessung", 1500.5}},
         [](const CTarvCalc& c) {
             EXPECT_EQ(c.Zukunftssicherung, 25);
             EXPECT_EQ(c.MVKasse, 1);
             EXPECT_EQ(c.MVAbJahr, 2004);
             EXPECT_EQ(c.Unterbrechung, 1);
             EXPECT_EQ(c.Unterbrechungtag, 10);
             EXPECT_EQ(c.Unterbrechungsgrund, 2);
             EXPECT_EQ(c.Unterbrechungsbemessung, 1500.5);
         }},
        {"unemployment base from 07.2008", {{"Jahr", 2008}, {"Monat", 7}, {"AvBemessung", 100}, {"AvBemessungSz", 50}},
         [](const CTarvCalc& c) {
             EXPECT_EQ(c.AvBemessung, 100);
             EXPECT_EQ(c.AvBemessungSz, 50);
         }},
        {"not before", {{"Jahr", 2008}, {"Monat", 6}, {"AvBemessung", 100}, {"AvBemessungSz", 50}},
         [](const CTarvCalc& c) {
             EXPECT_EQ(c.AvBemessung, 0);
             EXPECT_EQ(c.AvBemessungSz, 0);
         }},
        {"2000: notice compensation by the burden percentage, no settlement",
         {{"Jahr", 2000}, {"Monat", 3}, {"BPTage", 20}, {"BPLStbisher", 4000}, {"BPLStbgbisher", 30000},
          {"BPKueent", 12000}, {"BPKueentszanteil", 2000}, {"SZVarTab300", 12000}, {"Vergleichtage", 15},
          {"Vergleichlfdbezug", 5000}},
         [](const CTarvCalc& c) {
             EXPECT_EQ(c.BPTage, 20);
             EXPECT_EQ(c.BPLStbisher, 4000);
             EXPECT_EQ(c.BPLStbgbisher, 30000);
             EXPECT_EQ(c.BPKueent, 12000);
             EXPECT_EQ(c.BPKueentszanteil, 2000);
             EXPECT_EQ(c.KueentTage, 0);
             EXPECT_EQ(c.Vergleichtage, 0);
             EXPECT_EQ(c.Vergleichlfdbezug, 0);
         }},
        {"2001: notice compensation and settlement, the month's days again",
         {{"Jahr", 2001}, {"Monat", 3}, {"Abrvon", 1}, {"Abrbis", 31}, {"BPTage", 20}, {"BPLStbisher", 4000},
          {"BPKueent", 3000}, {"BPKueentszanteil", 500}, {"Vergleichtage", 15}, {"Vergleichlfdbezug", 5000},
          {"Vergleichsz", 700}, {"VergleichMVAnwartschaft", 1}},
         [](const CTarvCalc& c) {
             EXPECT_EQ(c.KueentTage, 20);
             EXPECT_EQ(c.Kueent, 3000);
             EXPECT_EQ(c.KueentSZAnteil, 500);
             EXPECT_EQ(c.KueentLStBisher, 4000);
             EXPECT_EQ(c.Vergleichtage, 15);
             EXPECT_EQ(c.Vergleichlfdbezug, 5000);
             EXPECT_EQ(c.Vergleichsz, 700);
             EXPECT_EQ(c.VergleichMVAnwartschaft, 1);
             EXPECT_GT(c.KueentGesamt, 0);
             EXPECT_GT(c.VergleichBetrag, 0);
             EXPECT_EQ(c.Jahr, 2001);
             EXPECT_EQ(c.Monat, 3);
             EXPECT_EQ(c.Abrbis, 31);
         }},
        {"bad-weather pay: its 60 % part and the rest",
         {{"Jahr", 2016}, {"Monat", 2}, {"SwStunden", 7}, {"SwStundenlohn", 12.34}, {"SwBezug", 120}},
         [](const CTarvCalc& c) {
             EXPECT_NEAR(c.SwAnteil, 51.83, 1e-9);  // 12.34 x 0.6 x 7 = 51.828
             EXPECT_NEAR(c.SwRest, 68.17, 1e-9);
         }},
        {"pay lines, their totals and the allowance lines",
         {{"Jahr", 2016}, {"Monat", 2}, {"LStSvpflichtig00", 100}, {"LStSvpflichtig03", 50},
          {"LStSvpflichtig10", 150}, {"Sachbezug01", 80}, {"Sachbezug10", 80}, {"SonstAbzuege02", 12},
          {"SonstAbzuege10", 12}, {"AufwandLStfrei00", 30}, {"AufwandLStpflichtig09", 20},
          {"AufwandLStfrei10", 5}},
         [](const CTarvCalc& c) {
             EXPECT_EQ(c.GetLohnart(1, 3), 50);
             EXPECT_EQ(c.LStSvpflichtigGesamt, 150);
             EXPECT_EQ(c.GetLohnart(3, 1), 80);
             EXPECT_EQ(c.SachbezugGesamt, 80);
             EXPECT_EQ(c.GetSonstAbzug(2), 12);
             EXPECT_EQ(c.SonstAbzuegeGesamt, 12);
             EXPECT_EQ(c.GetAufwandLStfrei(0), 30);
             EXPECT_EQ(c.GetAufwandLStpflichtig(9), 20);
             EXPECT_EQ(c.Aufwandentschaedigung, 50);  // the tenth lines count only in the sums
         }},
        {"a row of version 18 keeps the old tariff", {{"Jahr", 2009}, {"Monat", 2}, {"Version", 18}},
         [](const CTarvCalc& c) { EXPECT_EQ(c.TarifAlt, 1); }},
    };
    std::int32_t adrId = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Row row = k.row;
        row["AdrId"] = ++adrId;
        const CTarvCalc c = LoadRow(row);
        EXPECT_EQ(c.AdrId, adrId);
        EXPECT_EQ(c.Jahr, static_cast<int>(row.at("Jahr")));
        EXPECT_EQ(c.Monat, static_cast<int>(row.at("Monat")));
        k.check(c);
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(LoadCalcFromRecordsTest, TheFarmWorkerFlagIsTheOneTheMonthWasBilledWith) {
    const std::int32_t farmer = AddEmployee("Bauer", 1);
    const std::int32_t clerk = AddEmployee("Schreiber", 0);
    struct Case {
        const char* name;
        std::int32_t loaded;
        int billedWith;  // the month row's flag
    };
    // The master data say otherwise in every case: the month keeps what it was billed with.
    const std::vector<Case> cases = {
        {"a farm worker's month billed before he was one", farmer, 0},
        {"a clerk's month billed while he was a farm worker", clerk, 1},
        {"no row of the employee", 99, 1},
    };
    int month = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(adr.FindById(farmer, true));
        CTarvCalc c = LoadRow({{"AdrId", k.loaded}, {"Jahr", 2017}, {"Monat", ++month}, {"Landarbeiter", k.billedWith}});
        EXPECT_EQ(c.Landarbeiter, k.billedWith);
        EXPECT_EQ(adr.Id, farmer);  // the program's set stays on its employee
    }
    EXPECT_TRUE(messages.texts().empty());
}

// The children, the earlier tax-free bonuses and the client symbol's rates come from the month's
// row as it was billed, whatever the client file holds now.
TEST_F(LoadCalcFromRecordsTest, TheMonthsInputsFromOutsideItsRowAreTheOnesItWasBilledWith) {
    const std::int32_t adrId = AddEmployee("Huber");
    struct Case {
        const char* name;
        int jahr;
        std::string kinder;
        std::vector<int> geburt, prozent;
    };
    const std::vector<Case> cases = {
        {"billed without children", 2026, "", {0}, {0}},
        {"billed with two", 2026, "200805:100;201511:50", {200805, 201511, 0}, {100, 50, 0}},
        {"a month before 2019 has none", 2018, "200805:100", {0}, {0}},
    };
    int month = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ++month;
        InsertRow(db, "Berechnungsbasis",
                  {{"AdrId", adrId}, {"Jahr", k.jahr}, {"Monat", month}, {"PraemieFreiBisher03", 1234.5},
                   {"Version", CAbrRs::kVersion}});
        platform::dao::Statement texts = db.GetDatabase().prepare(
            "UPDATE Berechnungsbasis SET FbKinder = ?, SvGruppe = ? WHERE AdrId = ? AND Jahr = ? AND Monat = ?");
        texts.bind(1, platform::dao::Value(k.kinder));
        texts.bind(2, platform::dao::Value(std::string("1;17.5;16.5;21.2;21.1;1;0;1;0;1;1;Gruppe A")));
        texts.bind(3, platform::dao::Value(std::int64_t{adrId}));
        texts.bind(4, platform::dao::Value(std::int64_t{k.jahr}));
        texts.bind(5, platform::dao::Value(std::int64_t{month}));
        texts.execute();
        ASSERT_TRUE(abr.DoRequery(true));
        ASSERT_TRUE(abr.FindPeriod(adrId, k.jahr, month, false));
        CTarvCalc c(&Vienna());
        LoadCalcFromRecords(abr, nullptr, c, records);
        for (std::size_t i = 0; i < k.geburt.size(); ++i) {
            EXPECT_EQ(c.FamilienbonusKindGeburt[i], k.geburt[i]) << i;
            EXPECT_EQ(c.FamilienbonusKindProzent[i], k.prozent[i]) << i;
        }
        EXPECT_EQ(c.PraemieFreiBisher[3], 1234.5);
        const std::optional<UserSvSymbol> symbol = c.FindUserSvSymbol(1);
        ASSERT_TRUE(symbol.has_value());
        EXPECT_EQ(symbol->DNSV, 17.5);
        EXPECT_EQ(symbol->DGSVSZ, 21.1);
        EXPECT_EQ(symbol->Text, "Gruppe A");
    }
}

TEST_F(LoadCalcFromRecordsTest, ThePayslipTextsComeWithTheResultRowOnly) {
    const std::int32_t adrId = AddEmployee("Huber");
    CTarvCalc stored = MakeMonth(adrId, 2018, 6);
    stored.SetBezug(2000);
    stored.Bezugstext = "Lohn Juni";
    stored.Sonderzahlungstext = "Urlaubszuschuss";
    stored.CalcMonat();
    ASSERT_TRUE(StoreCalculation(adrId, stored, records));
    ASSERT_TRUE(abr.FindPeriod(adrId, 2018, 6, false));
    ASSERT_TRUE(erg.FindPeriod(adrId, 2018, 6, false));

    CTarvCalc withTexts(&Vienna());
    LoadCalcFromRecords(abr, &erg, withTexts, records);
    EXPECT_EQ(withTexts.Bezugstext, "Lohn Juni");
    EXPECT_EQ(withTexts.Sonderzahlungstext, "Urlaubszuschuss");

    CTarvCalc withoutTexts(&Vienna());
    withoutTexts.Bezugstext = "Gehalt";
    withoutTexts.Sonderzahlungstext = "";
    LoadCalcFromRecords(abr, nullptr, withoutTexts, records);
    EXPECT_EQ(withoutTexts.Bezugstext, "Gehalt");
    EXPECT_EQ(withoutTexts.Sonderzahlungstext, "");
    EXPECT_EQ(withoutTexts.Bezug, 2000);
}

TEST_F(LoadCalcFromRecordsTest, TheMonthsSeveranceRowIsTakenOverAndSplit) {
    const std::int32_t adrId = AddEmployee("Huber");
    CTarvCalc stored = MakeMonth(adrId, 2015, 9);
    stored.SetBezug(3000);
    stored.Abfertigung = 1;
    stored.Jahreaktuell = 10;
    stored.LfdBezug = 3000;
    stored.GesAbfertigung = 12000;
    stored.CalcMonat();
    ASSERT_TRUE(StoreCalculation(adrId, stored, records));
    CTarvCalc other = MakeMonth(adrId, 2015, 10);
    other.SetBezug(3000);
    other.CalcMonat();
    ASSERT_TRUE(StoreCalculation(adrId, other, records));

    ASSERT_TRUE(abr.FindPeriod(adrId, 2015, 9, false));
    CTarvCalc c(&Vienna());
    LoadCalcFromRecords(abr, nullptr, c, records);
    EXPECT_EQ(c.GesAbfertigung, 12000);
    EXPECT_EQ(c.GesAbfertigung2, 12000);
    EXPECT_EQ(c.Jahreaktuell, 10);
    EXPECT_EQ(c.AbfertigungMonate, 4);  // split: ten years give four monthly pays
    EXPECT_GT(c.LStBemessungMonat, 0);

    ASSERT_TRUE(abr.FindPeriod(adrId, 2015, 10, false));
    CTarvCalc next(&Vienna());
    LoadCalcFromRecords(abr, nullptr, next, records);
    EXPECT_EQ(next.GesAbfertigung, 0);
    EXPECT_EQ(next.AbfertigungMonate, 0);
}

TEST_F(LoadCalcFromRecordsTest, TheAnnualSixthRowIsTheStoredMonthComputedAfresh) {
    const std::int32_t adrId = AddEmployee("Huber");
    CTarvCalc june = MakeMonth(adrId, 2016, 6);
    june.SetBezug(2800);
    june.SZVarTab000 = 2800;
    june.SZVarTab401 = 300;
    june.SZFixTab00 = 5600;
    june.CalcMonat();
    CTarvCalc expected = june;
    ASSERT_TRUE(StoreCalculation(adrId, june, records));
    ASSERT_TRUE(abr.FindPeriod(adrId, 2016, 6, false));

    // A calculator that still holds another month, with a severance, computes only the row.
    CTarvCalc c = MakeMonth(adrId, 2016, 2);
    c.SetBezug(99999);
    c.GesAbfertigung = 5000;
    for (const bool details : {false, true}) {
        SCOPED_TRACE(details ? "with details" : "without");
        RecordingGrid grid;
        abr.FillSechstelRow(grid, c, details, 0, records);
        std::vector<std::string> cells;
        for (const RecordingGrid::Cell& cell : grid.cells) {
            cells.push_back(std::to_string(cell.column) + "," + std::to_string(cell.row) + " " +
                            std::to_string(RoundValue(cell.value, 2)));
        }
        std::vector<std::string> wanted = {"2,7 " + std::to_string(RoundValue(expected.GetBruttobezugGesamt(), 2))};
        if (details) {
            wanted.push_back("3,7 " + std::to_string(RoundValue(expected.SZAnteilMonat, 2)));
            wanted.push_back("4,7 " + std::to_string(RoundValue(expected.SVSZBemessungGesamt, 2)));
            wanted.push_back("5,7 300.000000");
        }
        EXPECT_EQ(cells, wanted);
    }
}
