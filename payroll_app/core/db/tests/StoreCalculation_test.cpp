#include "payroll_app/core/db/StoreCalculation.h"
#include "platform/dao/Transaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "payroll_app/core/calc/CalcFieldTable.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/core/db/tests/CalculationTestSupport.h"

using platform::dao::Value;

namespace {

// What a stored month does not hold: the saved period of the calculation window, and the
// recalculation block, which the store clears once it has its row. Before 2013 the special-payment
// column 04 keeps the holiday compensation's SV days, which no step of those years reads back.
bool NotStored(std::string_view field, int year) {
    return field.starts_with("Zeitraum") || field.starts_with("Aufrollung") || (field == "SZFixTab04" && year < 2013);
}

// Fields whose two values differ: amounts by a cent or more, everything else at all.
std::vector<std::string> Differences(const CTarvCalc& a, const CTarvCalc& b) {
    std::vector<std::string> names;
    for (const CalcField& field : CalcFieldTable::Fields()) {
        if (NotStored(field.name, a.Jahr)) continue;
        for (int i = 0; i < field.count; ++i) {
            const CalcFieldConstPtr x = field.constAt(a, i);
            const CalcFieldConstPtr y = field.constAt(b, i);
            bool same = true;
            if (const auto* p = std::get_if<const double*>(&x)) {
                same = std::fabs(**p - *std::get<const double*>(y)) < 0.005;
            } else {
                same = calc_test::SameElement(a, b, field, i);
            }
            if (!same) {
                names.push_back(std::string(field.name) + (field.count > 1 ? "[" + std::to_string(i) + "]" : ""));
            }
        }
    }
    return names;
}

struct MonthCase {
    const char* name;
    int year;
    int month;
    bool severanceRow;
    bool recalculationRow;
    // The calculator and the program's, whose period the severance block reads.
    std::function<void(CTarvCalc&, const CTarvCalc&)> inputs;
};

// Months as the calculation window leaves them before saving: inputs set, the month computed.
const std::vector<MonthCase>& Months() {
    static const std::vector<MonthCase> months = {
        {"current pay with overtime, commuting and allowances, 03.2018",
         2018, 3, false, false, [](CTarvCalc& c, const CTarvCalc&) {
             c.SetBezug(3200);
             c.Kinder = 2;
             c.Alleinverdiener = 1;
             c.SetLohnart(1, 0, 150);
             c.SetLohnart(3, 0, 120);
             c.Ueberstundengrundlohn = 18.5;
             c.Ueberstunden50 = 10;
             c.Ueberstundenfrei = 5;
             c.Ueberstundenfreiproc = 50;
             c.Pendlerpauschale = 1;
             c.Kilometer = 2;
             c.KilometerPendlereuro = 40;
             c.UBahn = 1;
             c.Gewerkschaft = 15.4;
             c.SetAufwandLStfrei(0, 60);
             c.SetAufwandLStpflichtig(1, 40);
             c.SetSonstAbzug(0, 25);
             c.MVKasse = 1;
             c.MVAbJahr = 2010;
             c.MVAbMonat = 1;
             c.MVAbTag = 1;
         }},
        {"holiday pay and a one-off payment, 06.2016",
         2016, 6, false, false, [](CTarvCalc& c, const CTarvCalc&) {
             c.SetBezug(2800);
             c.SZFixTab00 = 5600;
             c.SZVarTab000 = 2800;
             c.SZVarTab401 = 500;
         }},
        {"Christmas pay after earlier special payments, 11.2014",
         2014, 11, false, false, [](CTarvCalc& c, const CTarvCalc&) {
             c.SetBezug(2500);
             c.SZFixTab00 = 5000;
             c.SZFixTab01 = 2500;
             c.SZFixTab03 = 2500;
             c.SZFixTab04 = 430.25;
             c.SZVarTab001 = 2500;
         }},
        {"statutory and voluntary severance, 09.2015",
         2015, 9, true, false, [](CTarvCalc& c, const CTarvCalc& program) {
             c.SetBezug(3000);
             c.Abfertigung = 1;
             c.Jahreaktuell = 10;
             c.LfdBezug = 3000;
             c.UZ = 3000;
             c.WR = 3000;
             c.Jahresviertel = 9000;
             c.GesAbfertigung = 12000;
             c.GesAbfertigung2 = 12000;
             c.FrwAbfertigung = 4000;
             // As the severance page leaves the block: taken over as a stored block is (with the
             // full-month base) and split.
             CAbfRs page(program);
             page.CopyFromCalc(c);
             page.CopyToCalc(c);
             c.CalcAbfertigung();
         }},
        {"schilling month with an old notice compensation, 05.1999",
         1999, 5, false, false, [](CTarvCalc& c, const CTarvCalc&) {
             c.SetBezug(28000);
             c.BPKueent = 20000;
             c.BPTage = 30;
             c.BPLStbisher = 45000;
             c.BPLStbgbisher = 310000;
         }},
        {"recalculated past month billed later, 04.2017 in 09.2017",
         2017, 4, false, true, [](CTarvCalc& c, const CTarvCalc&) {
             c.SetBezug(3100);
             c.SetAufrollung(1);
             c.AufrollungJahr = 2017;
             c.AufrollungMonat = 4;
             c.AufrollungAbrJahr = 2017;
             c.AufrollungAbrMonat = 9;
         }},
    };
    return months;
}

// The recalculation block as the calculation window fills it: the month as first stored (a pay
// of 3,000.00) against the month now.
void FillRecalculation(CTarvCalc& c) {
    c.AufrollungBruttoalt = 3000;
    c.AufrollungBruttoneu = c.Bruttobezug;
    c.AufrollungSValt = 544.5;
    c.AufrollungSVneu = c.SVLfd;
    c.AufrollungLStalt = 430.1;
    c.AufrollungLStneu = c.LSt;
    c.AufrollungNettoalt = 2025.4;
    c.AufrollungNettoneu = c.Nettobezug;
    c.AufrollungSVSymbolalt = c.AufrollungSVSymbolneu = c.SvSymbol;
}

class StoreCalculationTest : public CalculationTest {
protected:
    int RecalculationRows(std::int32_t adrId) {
        auto count = db.GetDatabase().prepare("SELECT count(*) FROM Aufrollung WHERE AdrId = ?");
        count.bind(1, Value(std::int64_t{adrId}));
        count.step();
        return static_cast<int>(count.columnInt64(0));
    }

    // A salaried month of 3,000.00, computed.
    CTarvCalc Salary(std::int32_t adrId, int year, int month) {
        CTarvCalc c = MakeMonth(adrId, year, month);
        c.SetBezug(3000);
        c.CalcMonat();
        return c;
    }
};

}  // namespace

TEST_F(StoreCalculationTest, AStoredMonthLoadsIntoAFreshCalculatorAndStoresAgainUnchanged) {
    for (const MonthCase& m : Months()) {
        SCOPED_TRACE(m.name);
        const std::int32_t adrId = AddEmployee(m.name, 1);
        CTarvCalc first = MakeMonth(adrId, m.year, m.month);
        first.Landarbeiter = 1;  // as the window takes it from the employee's master data
        m.inputs(first, program);
        first.CalcMonat();
        if (first.Aufrollung != 0) FillRecalculation(first);
        const CTarvCalc computed = first;
        ASSERT_TRUE(StoreCalculation(adrId, first, records));
        const StoredTables stored = Tables();
        EXPECT_EQ(abf.FindPeriod(adrId, m.year, m.month), m.severanceRow);
        EXPECT_EQ(RecalculationRows(adrId), m.recalculationRow ? 1 : 0);

        CTarvCalc again(&Vienna());
        ASSERT_TRUE(abr.FindPeriod(adrId, m.year, m.month, false));
        ASSERT_TRUE(erg.FindPeriod(adrId, m.year, m.month, false));
        LoadCalcFromRecords(abr, &erg, again, records);
        again.CalcMonat();
        EXPECT_EQ(Differences(computed, again), std::vector<std::string>{});

        // The month as billed, its results as stored, stores again unchanged, its kept results too.
        CTarvCalc billed(&Vienna());
        billed.Reset();
        LoadStoredMonth(abr, &erg, billed, records);
        EXPECT_EQ(Differences(computed, billed), std::vector<std::string>{});
        ASSERT_TRUE(StoreCalculation(adrId, billed, records));
        EXPECT_EQ(Changes(stored, Tables()), std::vector<std::string>{});
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(StoreCalculationTest, TheResultRowHoldsTheMonthsTotals) {
    const std::int32_t adrId = AddEmployee("Huber");
    CTarvCalc c = MakeMonth(adrId, 2013, 11);
    c.SetBezug(2600);
    c.SZVarTab001 = 2600;
    c.SZFixTab00 = 5200;
    c.eCardAnzahl = 1;
    c.SetAufwandLStfrei(0, 26.4);
    c.SetAufwandLStpflichtig(0, 13.2);
    c.SetSonstAbzug(0, 50);
    c.CalcMonat();
    CTarvCalc expected = c;
    ASSERT_TRUE(StoreCalculation(adrId, c, records));

    ASSERT_TRUE(erg.FindPeriod(adrId, 2013, 11, false));
    EXPECT_EQ(erg.AdrId, adrId);
    EXPECT_EQ(erg.Abrvon, 1);
    EXPECT_EQ(erg.Abrbis, 30);
    EXPECT_NEAR(erg.Bruttobezug, expected.CalcBruttobezug(false), 0.005);
    EXPECT_NEAR(erg.SV, expected.eCardBetrag + expected.SVZusatz3 + expected.SVZusatz2 + expected.SVZusatz1 +
                            expected.SVLfd + expected.SVSZ, 0.005);
    EXPECT_GT(expected.eCardBetrag, 0);
    EXPECT_GT(expected.SVSZ, 0);
    EXPECT_NEAR(erg.LSt, RoundValue(expected.LStSZ, 2) + expected.LStSonstBezuege + expected.LSt, 0.005);
    EXPECT_NEAR(erg.Abzuegegesamt, expected.Abzuegegesamt, 0.005);
    EXPECT_NEAR(erg.Aufwandentschaedigung, 39.6, 0.005);
    EXPECT_NEAR(erg.Nettobezug, expected.Nettobezug, 0.005);
    EXPECT_EQ(erg.Bezugstext, "Gehalt");
    EXPECT_EQ(erg.Sonderzahlungstext, "Sonderzahlung");
    ASSERT_TRUE(abr.FindPeriod(adrId, 2013, 11, false));
    EXPECT_EQ(abr.SZVarTab0[1], 2600);
    EXPECT_EQ(abr.AufwandLStfrei[0], 26.4);
    EXPECT_NEAR(abr.Aufwandentschaedigung, 39.6, 0.005);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(StoreCalculationTest, ARowOfThePeriodThatIsNotThereStartsFromFreshValues) {
    // The program has just read another employee's month with columns the store does not set.
    const std::int32_t other = AddEmployee("Huber");
    const std::int32_t adrId = AddEmployee("Maier");
    InsertRow(db, "Berechnungsbasis", {{"AdrId", other}, {"Jahr", 2018}, {"Monat", 2}, {"UserSVSymbol", 1005},
                                       {"BPJahr", 1999}, {"AufwandLStfrei10", 77}, {"IsUeberstundenteiler", 0},
                                       {"IsMehrstundenteiler", 1}, {"VergleichSVBemVerbraucht", 300},
                                       {"Version", CAbrRs::kVersion}});
    InsertRow(db, "Berechnungsergebnis", {{"AdrId", other}, {"Jahr", 2018}, {"Monat", 2}, {"AbrId", 41}});
    ASSERT_TRUE(abr.DoRequery(true) && erg.DoRequery(true));
    ASSERT_TRUE(abr.FindPeriod(other, 2018, 2, false));
    ASSERT_TRUE(erg.FindPeriod(other, 2018, 2, false));

    CTarvCalc c = Salary(adrId, 2018, 2);
    ASSERT_TRUE(StoreCalculation(adrId, c, records));
    ASSERT_TRUE(abr.FindPeriod(adrId, 2018, 2, false));
    EXPECT_EQ(abr.UserSVSymbol, 0);
    EXPECT_EQ(abr.BPJahr, 0);
    EXPECT_EQ(abr.AufwandLStfrei[10], 0);
    EXPECT_EQ(abr.IsUeberstundenteiler, 1);
    EXPECT_EQ(abr.IsMehrstundenteiler, 0);
    EXPECT_EQ(abr.VergleichSVBemVerbraucht, 0);
    ASSERT_TRUE(erg.FindPeriod(adrId, 2018, 2, false));
    EXPECT_EQ(erg.AbrId, 0);

    // A row that is there keeps what the store does not set.
    ASSERT_TRUE(StoreCalculation(other, c, records));
    ASSERT_TRUE(abr.FindPeriod(other, 2018, 2, false));
    EXPECT_EQ(abr.UserSVSymbol, 1005);
    EXPECT_EQ(abr.AufwandLStfrei[10], 77);
    EXPECT_EQ(abr.Bezug, 3000);
    ASSERT_TRUE(erg.FindPeriod(other, 2018, 2, false));
    EXPECT_EQ(erg.AbrId, 41);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(StoreCalculationTest, NoEmployeeChosenStoresNothingAndFails) {
    const std::int32_t adrId = AddEmployee("Huber");
    CTarvCalc c = Salary(adrId, 2018, 5);
    c.GesAbfertigung = 1000;
    const StoredTables before = Tables();
    EXPECT_FALSE(StoreCalculation(-1, c, records));
    EXPECT_EQ(Tables(), before);
    EXPECT_TRUE(messages.texts().empty());
}

// A month is stored only for an employee the master data hold: no path writes rows that belong
// to nobody, also when the employee goes inside the caller's transaction.
TEST_F(StoreCalculationTest, AnIdWithoutAnEmployeeRowIsRefusedAndNothingIsStored) {
    const std::int32_t kept = AddEmployee("Huber");
    const std::int32_t deleted = AddEmployee("Moser");
    db.GetDatabase().execute("DELETE FROM Adressen WHERE Id = " + std::to_string(deleted));
    struct Case {
        const char* name;
        std::int32_t adrId;
        StoreErrors errors;
        bool nested;
        bool deletedInTransaction;
    };
    const std::vector<Case> cases = {
        {"a deleted employee", deleted, StoreErrors::ShowBox, false, false},
        {"an Id never given", kept + 100, StoreErrors::ShowBox, false, false},
        {"a deleted employee, quietly in a caller's transaction", deleted, StoreErrors::Quiet, true, false},
        {"deleted in the caller's transaction", kept, StoreErrors::Quiet, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::optional<platform::dao::Transaction> outer;
        if (k.nested) outer.emplace(db.GetDatabase());
        if (k.deletedInTransaction) db.GetDatabase().execute("DELETE FROM Adressen WHERE Id = " + std::to_string(k.adrId));
        CTarvCalc c = Salary(k.adrId, 2018, 4);
        c.GesAbfertigung = 1000;
        c.SetAufrollung(1);
        c.AufrollungAbrJahr = 2018;
        c.AufrollungAbrMonat = 6;
        c.AufrollungBruttoalt = 2900;
        c.AufrollungBruttoneu = 3000;
        const StoredTables before = Tables();
        messages.clear();
        EXPECT_FALSE(StoreCalculation(k.adrId, c, records, k.errors));
        EXPECT_EQ(Changes(before, Tables()), std::vector<std::string>{});
        EXPECT_EQ(messages.texts().size(), k.errors == StoreErrors::ShowBox ? 1u : 0u);
        EXPECT_EQ(db.GetDatabase().inTransaction(), k.nested);
        EXPECT_EQ(c.AufrollungBruttoneu, 3000) << "kept as it was";
    }
    messages.clear();
    CTarvCalc c = Salary(kept, 2018, 4);
    EXPECT_TRUE(StoreCalculation(kept, c, records));
    EXPECT_EQ(TableRows(db, "Berechnungsbasis").size(), 1u);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(StoreCalculationTest, TheSeveranceRowFollowsTheTerminationPaymentsOfTheMonth) {
    const std::int32_t adrId = AddEmployee("Huber");
    struct Case {
        const char* name;
        std::function<void(CTarvCalc&)> payment;
        bool row;
    };
    const std::vector<Case> cases = {
        {"statutory severance", [](CTarvCalc& c) { c.GesAbfertigung = 9000; }, true},
        {"voluntary severance", [](CTarvCalc& c) { c.FrwAbfertigung = 1500; }, true},
        {"holiday compensation within the quarter base", [](CTarvCalc& c) { c.UAUEJahresviertel = 700; }, true},
        {"holiday compensation above it", [](CTarvCalc& c) { c.UAUEUeberhang = 300; }, true},
        {"current part of a holiday compensation", [](CTarvCalc& c) { c.ErsatzBrutto1Bezug = 450; }, true},
        {"special-payment part of a holiday compensation", [](CTarvCalc& c) { c.ErsatzDavonSz = 120; }, true},
        {"none: an existing row goes", [](CTarvCalc&) {}, false},
        {"none again: nothing to delete", [](CTarvCalc&) {}, false},
        {"a negative current part is none", [](CTarvCalc& c) { c.ErsatzBrutto1Bezug = -5; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTarvCalc c = Salary(adrId, 2016, 10);
        k.payment(c);
        ASSERT_TRUE(StoreCalculation(adrId, c, records));
        const std::vector<ValueRow> rows = TableRows(db, "Abfertigung");
        ASSERT_EQ(rows.size(), k.row ? 1u : 0u);
        if (k.row) {
            EXPECT_EQ(rows[0].at("AdrId"), Value(std::int64_t{adrId}));
            EXPECT_EQ(rows[0].at("Jahr"), Value(std::int64_t{2016}));
            EXPECT_EQ(rows[0].at("Monat"), Value(std::int64_t{10}));
            EXPECT_EQ(rows[0].at("GesAbfertigung"), Value(c.GesAbfertigung));
            EXPECT_EQ(rows[0].at("FrwAbfertigung"), Value(c.FrwAbfertigung));
        }
    }
    EXPECT_TRUE(messages.texts().empty());
}

// Another user stores a month with a severance while this program's sets have read no rows of
// the tables: loading the month shows his severance, and a store of it overwrites or deletes his
// rows instead of adding beside them or leaving them.
TEST_F(StoreCalculationTest, AMonthAnotherUserStoredIntoTablesThisProgramReadEmptyIsShownAndStoredOver) {
    const std::int32_t adrId = AddEmployee("Huber");
    const MonthCase& severance = Months()[3];
    ASSERT_EQ(std::string(severance.name), "statutory and voluntary severance, 09.2015");
    struct Case {
        const char* name;
        bool withSeverance;  // the store of this program keeps the severance
    };
    const Case cases[] = {{"stored again with the severance", true}, {"stored without the severance", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis", "Abfertigung", "Aufrollung"}) {
            db.GetDatabase().execute(std::string("DELETE FROM ") + table);
        }
        for (CRs* set : std::initializer_list<CRs*>{&abr, &erg, &abf, &auf}) ASSERT_TRUE(set->DoRequery(true));
        {
            ClientFileRecordSets otherUser(&Vienna());
            ASSERT_TRUE(otherUser.OpenFile(folder / "Tarv001.mdb"));
            ASSERT_TRUE(otherUser.OpenTables());
            CalculationRecords& other = otherUser.records;
            CTarvCalc his = MakeMonth(adrId, severance.year, severance.month);
            severance.inputs(his, program);
            his.CalcMonat();
            ASSERT_GT(his.GesAbfertigung, 0);
            ASSERT_TRUE(StoreCalculation(adrId, his, other));
            EXPECT_TRUE(otherUser.db.Close(true));
        }
        ASSERT_EQ(TableRows(db, "Abfertigung").size(), 1u);

        CTarvCalc shown = MakeMonth(adrId, severance.year, severance.month);
        ASSERT_TRUE(abr.FindPeriod(adrId, severance.year, severance.month, false));
        ASSERT_TRUE(erg.FindPeriod(adrId, severance.year, severance.month, false));
        LoadCalcFromRecords(abr, &erg, shown, records);
        shown.CalcMonat();
        EXPECT_EQ(shown.GesAbfertigung, 12000) << "his severance is on the page";
        if (!k.withSeverance) {
            shown.GesAbfertigung = shown.GesAbfertigung2 = shown.FrwAbfertigung = 0;
            shown.CalcMonat();
        }
        ASSERT_TRUE(StoreCalculation(adrId, shown, records));
        const std::vector<ValueRow> rows = TableRows(db, "Abfertigung");
        ASSERT_EQ(rows.size(), k.withSeverance ? 1u : 0u);
        if (k.withSeverance) {
            EXPECT_EQ(rows[0].at("GesAbfertigung"), Value(12000.0));
        }
        EXPECT_EQ(TableRows(db, "Berechnungsbasis").size(), 1u);
        EXPECT_EQ(TableRows(db, "Berechnungsergebnis").size(), 1u);
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(StoreCalculationTest, ARecalculationAddsItsRowOnlyWhenAnAmountChangedAndIsClearedEitherWay) {
    const std::int32_t adrId = AddEmployee("Huber");
    struct Case {
        const char* name;
        std::function<void(CTarvCalc&)> change;
        bool row;
    };
    const std::vector<Case> cases = {
        {"all old and new values equal", [](CTarvCalc&) {}, false},
        {"gross pay", [](CTarvCalc& c) { c.AufrollungBruttoneu += 10; }, true},
        {"U-Bahn levy", [](CTarvCalc& c) { c.AufrollungUBahnneu = 2; }, true},
        {"wage tax on special payments", [](CTarvCalc& c) { c.AufrollungLStSZalt = 3; }, true},
        {"employee SV", [](CTarvCalc& c) { c.AufrollungSVneu = 4; }, true},
        {"BUAK SV", [](CTarvCalc& c) { c.AufrollungSVBuakneu = 5; }, true},
        {"BUAK DZ", [](CTarvCalc& c) { c.AufrollungDzBuakalt = 6; }, true},
        {"BUAK DB", [](CTarvCalc& c) { c.AufrollungDbBuakneu = 7; }, true},
        {"BUAK municipal tax", [](CTarvCalc& c) { c.AufrollungKommStBuakalt = 8; }, true},
        {"an SV base alone", [](CTarvCalc& c) { c.AufrollungSVBemneu = 900; }, false},
    };
    int expectedRows = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTarvCalc c = Salary(adrId, 2017, 3);
        c.SetAufrollung(1);
        c.AufrollungJahr = 2017;
        c.AufrollungMonat = 3;
        c.AufrollungAbrJahr = 2017;
        c.AufrollungAbrMonat = 8;
        c.AufrollungBruttoalt = c.AufrollungBruttoneu = 3000;
        k.change(c);
        const double bruttoneu = c.AufrollungBruttoneu;
        ASSERT_TRUE(StoreCalculation(adrId, c, records));
        EXPECT_EQ(c.Aufrollung, 1);
        EXPECT_EQ(c.AufrollungBruttoneu, 0);
        EXPECT_EQ(c.AufrollungAbrMonat, 0);
        if (k.row) ++expectedRows;
        const std::vector<ValueRow> rows = TableRows(db, "Aufrollung");
        ASSERT_EQ(static_cast<int>(rows.size()), expectedRows);  // always added, never updated
        if (k.row) {
            EXPECT_EQ(rows.back().at("AdrId"), Value(std::int64_t{adrId}));
            EXPECT_EQ(rows.back().at("AufrollungAbrMonat"), Value(std::int64_t{8}));
            EXPECT_EQ(rows.back().at("AufrollungBruttoneu"), Value(bruttoneu));
        }
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(StoreCalculationTest, SpecialPaymentColumnsFourToSixChangeTheirMeaningIn2013) {
    const std::int32_t adrId = AddEmployee("Huber");
    struct Case {
        int year;
        double fix04, fix05, fix06;
    };
    for (const Case& k : {Case{2012, 12, 250.5, 80.25}, Case{2013, 430.75, 0, 0}}) {
        SCOPED_TRACE(k.year);
        CTarvCalc c = Salary(adrId, k.year, 12);
        c.SZFixTab04 = 430.75;
        c.UAUESVTageSZ = 12;
        c.UAUEJahresviertelSz = 250.5;
        c.UAUEUeberhangSz = 80.25;
        ASSERT_TRUE(StoreCalculation(adrId, c, records));
        ASSERT_TRUE(abr.FindPeriod(adrId, k.year, 12, false));
        EXPECT_EQ(abr.SZFixTab[4], k.fix04);
        EXPECT_EQ(abr.SZFixTab[5], k.fix05);
        EXPECT_EQ(abr.SZFixTab[6], k.fix06);
    }
}

TEST_F(StoreCalculationTest, AStoreThatFailsHalfWayLeavesTheDatabaseAsItWas) {
    const std::int32_t adrId = AddEmployee("Huber");
    // Each case: the month stored before, the month to store, and the write that fails.
    struct Case {
        const char* name;
        bool storedBefore;
        bool severance;
        const char* failingWrite;  // a trigger event on a table
    };
    const std::vector<Case> cases = {
        {"adding the severance row", false, true, "INSERT ON Abfertigung"},
        {"deleting the severance row", true, false, "DELETE ON Abfertigung"},
        {"adding the payroll-basis row after the severance row", false, true, "INSERT ON Berechnungsbasis"},
        {"updating the payroll-basis row", true, true, "UPDATE ON Berechnungsbasis"},
        {"adding the result row after two others", false, true, "INSERT ON Berechnungsergebnis"},
        {"updating the result row", true, false, "UPDATE ON Berechnungsergebnis"},
        {"adding the recalculation row last", true, true, "INSERT ON Aufrollung"},
    };
    // Alone with its error box, and quietly inside a caller's transaction, which the failure
    // leaves open with the caller's own rows.
    for (const bool nested : {false, true}) {
        const int year = nested ? 2017 : 2016;
        int month = 0;
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (nested ? ", nested" : ", alone"));
            ++month;
            std::optional<platform::dao::Transaction> outer;
            if (nested) outer.emplace(db.GetDatabase());
            if (k.storedBefore) {
                CTarvCalc before = Salary(adrId, year, month);
                before.GesAbfertigung = 5000;
                ASSERT_TRUE(StoreCalculation(adrId, before, records));
            }
            const StoredTables tables = Tables();
            db.GetDatabase().execute(std::string("CREATE TEMP TRIGGER Fehler BEFORE ") + k.failingWrite +
                                     " BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
            CTarvCalc c = MakeMonth(adrId, year, month);
            c.SetBezug(3300);
            if (k.severance) c.GesAbfertigung = 6000;
            c.CalcMonat();
            c.SetAufrollung(1);
            c.AufrollungAbrJahr = 2016;
            c.AufrollungAbrMonat = 12;
            c.AufrollungBruttoneu = 3300;
            c.AufrollungBruttoalt = 3000;
            messages.clear();
            EXPECT_FALSE(StoreCalculation(adrId, c, records, nested ? StoreErrors::Quiet : StoreErrors::ShowBox));
            EXPECT_EQ(Changes(tables, Tables()), std::vector<std::string>{});
            EXPECT_EQ(messages.texts().empty(), nested);  // only the store alone showed its error
            EXPECT_EQ(db.GetDatabase().inTransaction(), nested);
            EXPECT_EQ(c.AufrollungBruttoneu, 3300);  // kept for the next try

            // The sets see the rows as they are, so the next try goes through in full.
            db.GetDatabase().execute("DROP TRIGGER Fehler");
            messages.clear();
            ASSERT_TRUE(StoreCalculation(adrId, c, records));
            if (outer) outer->commit();
            ASSERT_TRUE(abr.FindPeriod(adrId, year, month, false));
            EXPECT_EQ(abr.Bezug, 3300);
            ASSERT_TRUE(erg.FindPeriod(adrId, year, month, false));
            EXPECT_NEAR(erg.Bruttobezug, c.CalcBruttobezug(false), 0.005);
            EXPECT_EQ(abf.FindPeriod(adrId, year, month), k.severance);
            EXPECT_TRUE(messages.texts().empty());
        }
    }
}

TEST_F(StoreCalculationTest, AStoreInsideACallersTransactionLastsOnlyIfTheCallerCommits) {
    const std::int32_t adrId = AddEmployee("Huber");
    {
        platform::dao::Transaction outer(db.GetDatabase());
        CTarvCalc c = Salary(adrId, 2018, 1);
        ASSERT_TRUE(StoreCalculation(adrId, c, records));
        EXPECT_TRUE(db.GetDatabase().inTransaction());
    }  // rolled back
    for (CRs* set : std::initializer_list<CRs*>{&abr, &erg}) set->DoRequery(false);
    EXPECT_TRUE(TableRows(db, "Berechnungsbasis").empty());
    EXPECT_TRUE(TableRows(db, "Berechnungsergebnis").empty());

    CTarvCalc c = Salary(adrId, 2018, 1);
    ASSERT_TRUE(StoreCalculation(adrId, c, records));
    EXPECT_FALSE(db.GetDatabase().inTransaction());
    db.Close(true);
    ASSERT_TRUE(db.Open());
    EXPECT_EQ(TableRows(db, "Berechnungsbasis").size(), 1u);
}

TEST_F(StoreCalculationTest, AClosedDatabaseFailsWithTheBoxAndChangesNothing) {
    const std::int32_t adrId = AddEmployee("Huber");
    CTarvCalc c = Salary(adrId, 2018, 1);
    ASSERT_TRUE(db.Close(true));
    EXPECT_FALSE(StoreCalculation(adrId, c, records));
    EXPECT_FALSE(messages.texts().empty());
    ASSERT_TRUE(db.Open());
    EXPECT_TRUE(TableRows(db, "Berechnungsbasis").empty());
}

// A run over many employees stores into its own transaction and hands over what it read there:
// the month is stored over whatever of it is on file (nothing, another user's severance row alone,
// a whole month stored before), never beside it or leaving a row behind; and the closed months are
// read again unless the caller found this very period open in the transaction the store writes into.
TEST_F(StoreCalculationTest, AStoreIntoARunsTransactionFindsTheMonthOnFileAndReadsTheClosedMonthsUnlessTheRunDid) {
    const std::int32_t adrId = AddEmployee("Huber");
    const auto count = [this](const char* table) {
        auto rows = db.GetDatabase().prepare(std::string("SELECT count(*) FROM ") + table +
                                             " WHERE Jahr = 2018 AND Monat = 3");
        rows.step();
        return rows.columnInt64(0);
    };
    struct OnFile {
        const char* name;
        std::function<void()> before;
    };
    const std::vector<OnFile> cases = {
        {"nothing", [] {}},
        {"a severance row alone, written by another user",
         [&] {
             CDb other;
             ASSERT_TRUE(other.Open(db.GetDbFile()));
             other.GetDatabase().execute("INSERT INTO Abfertigung (AdrId, Jahr, Monat, GesAbfertigung) VALUES (" +
                                         std::to_string(adrId) + ", 2018, 3, 500)");
         }},
        {"the month stored before", [&] {
             CTarvCalc c = Salary(adrId, 2018, 3);
             c.GesAbfertigung = 900;
             ASSERT_TRUE(StoreCalculation(adrId, c, records));
         }},
    };
    CheckedInCallersTransaction run;
    run.openJahr = 2018;
    run.openMonat = 3;
    run.setsUnused = true;
    for (const OnFile& k : cases) {
        SCOPED_TRACE(k.name);
        for (const char* table : {"Berechnungsbasis", "Berechnungsergebnis", "Abfertigung"}) {
            db.GetDatabase().execute(std::string("DELETE FROM ") + table);
        }
        k.before();
        platform::dao::Transaction transaction(db.GetDatabase());
        CTarvCalc c = Salary(adrId, 2018, 3);
        ASSERT_TRUE(StoreCalculation(adrId, c, records, StoreErrors::Quiet, StoreScope::CallersTransaction, run));
        transaction.commit();
        EXPECT_EQ(count("Berechnungsbasis"), 1);
        EXPECT_EQ(count("Berechnungsergebnis"), 1);
        EXPECT_EQ(count("Abfertigung"), 0);
    }

    // March closed: a store the run found March open for is one the run read in its transaction;
    // for any other store the closed month is read again and refuses it.
    closed_months::AddClosedMonthTable(db.GetDatabase());
    ASSERT_EQ(closed_months::Close(db.GetDatabase(), "Prüfer", 2018, 3), closed_months::Result::Done);
    ASSERT_EQ(closed_months::Close(db.GetDatabase(), "Prüfer", 2018, 4), closed_months::Result::Done);
    CheckedInCallersTransaction otherPeriod = run;
    otherPeriod.openMonat = 2;
    struct Refused {
        const char* name;
        int month;
        StoreScope scope;
        CheckedInCallersTransaction checked;
    };
    const std::vector<Refused> refused = {
        {"another period than the one found open", 3, StoreScope::CallersTransaction, otherPeriod},
        {"the period found open, but a month of April", 4, StoreScope::CallersTransaction, run},
        {"a savepoint of the store's own", 3, StoreScope::OwnSavepoint, run},
        {"nothing handed over", 3, StoreScope::CallersTransaction, {}},
    };
    for (const Refused& k : refused) {
        SCOPED_TRACE(k.name);
        platform::dao::Transaction transaction(db.GetDatabase());
        CTarvCalc c = Salary(adrId, 2018, k.month);
        c.SetBezug(4000);
        c.CalcMonat();
        EXPECT_FALSE(StoreCalculation(adrId, c, records, StoreErrors::Quiet, k.scope, k.checked));
    }
    for (CRs* set : std::initializer_list<CRs*>{&abr, &erg, &abf}) set->DoRequery(false);
    ASSERT_TRUE(erg.FindPeriod(adrId, 2018, 3, false));
    EXPECT_EQ(erg.Bruttobezug, 3000);
    EXPECT_FALSE(erg.FindPeriod(adrId, 2018, 4, false));
    EXPECT_TRUE(messages.texts().empty());
}

// Two users bill Corona bonuses of one employee in one year, each on a connection of his own: the
// one who set his month up before the other's earlier month was stored finds it at his store, so
// that the year's 3,000.00 is free of wage tax once, in 2020 as in 2021.
TEST_F(StoreCalculationTest, CoronaBonusesTwoUsersBillInOneYearAreFreedOnce) {
    const std::int32_t adrId = AddEmployee("Huber");
    for (const int year : {2020, 2021}) {
        SCOPED_TRACE(year);
        // The second user: his own connection to the file and the record sets his store writes through.
        ClientFileRecordSets otherUser(&Vienna());
        ASSERT_TRUE(otherUser.OpenFile(db.GetDbFile()));
        ASSERT_TRUE(otherUser.OpenTables());
        CalculationRecords& other = otherUser.records;

        // A month with a Corona bonus of 3,000.00, set up as the page sets it up: the year's
        // earlier bonuses read from the file now.
        const auto setUp = [&](CDb& on, CTarvCalc& program, int month) {
            CTarvCalc c = StartMonth(program, adrId, year, month);
            c.SetBezug(3000);
            c.Praemie[calc_legal::kCoronapraemie] = 3000;
            MonthInputReader reader(on.GetDatabase());
            c.PraemieFreiBisher = reader.ReadPraemieFreiBisher(adrId, year, month);
            c.CalcMonat();
            return c;
        };
        // The first user sets up June while May is not billed yet: all of the year's 3,000.00 free.
        CTarvCalc june = setUp(db, program, 6);
        ASSERT_EQ(june.PraemieLStFrei[calc_legal::kCoronapraemie], 3000);
        // Meanwhile the second user bills May with the same bonus.
        CTarvCalc may = setUp(otherUser.db, otherUser.program, 5);
        ASSERT_TRUE(StoreCalculation(adrId, may, other));
        ASSERT_TRUE(StoreCalculation(adrId, june, records));

        auto freed = db.GetDatabase().prepare("SELECT Monat, PraemieLStFrei04 FROM Berechnungsbasis WHERE AdrId = ? AND "
                                              "Jahr = ? ORDER BY Monat");
        freed.bind(1, Value(std::int64_t{adrId}));
        freed.bind(2, Value(std::int64_t{year}));
        std::vector<std::pair<std::int64_t, double>> months;
        while (freed.step()) months.emplace_back(freed.columnInt64(0), freed.columnDouble(1));
        EXPECT_EQ(months, (std::vector<std::pair<std::int64_t, double>>{{5, 3000.0}, {6, 0.0}}));
        EXPECT_EQ(june.PraemieLStFrei[calc_legal::kCoronapraemie], 0) << "June computed again with May's part";
        EXPECT_EQ(june.PraemieFreiBisher[calc_legal::kCoronapraemie], 3000);
    }
    EXPECT_TRUE(messages.texts().empty());
}
