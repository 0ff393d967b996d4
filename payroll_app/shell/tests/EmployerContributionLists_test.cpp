#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/reports/StoredMonthRun.h"
#include "payroll_app/reports/CDgListeView.h"
#include "payroll_app/reports/CDgaListeView.h"
#include "payroll_app/reports/EmployerContributionReports.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "payroll_app/shell/CDnAuswahl.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "payroll_app/shell/MainCommands.h"
#include "platform/grid/GridAddress.h"
#include "platform/testing/PdfInspection.h"
#include "platform/ui/Clock.h"
#include "platform/ui/PdfPrintTarget.h"

using platform::grid::headerColumn;

namespace {

using Strings = std::vector<std::string>;
constexpr int kLabels = headerColumn(2);

class EmployerListsTest : public EmployerContributionTest {
protected:
    std::unique_ptr<CDgaListeView> YearlyList() {
        auto view = std::make_unique<CDgaListeView>(g_Calc, ProgramCalculationRecords(), "Moser Bau GmbH");
        view->resize(900, 700);
        view->OnInitialUpdate();
        return view;
    }
    // The range list on the chosen employees and months, created as its tab does.
    std::unique_ptr<CDgListeView> RangeList(std::vector<unsigned int> ids, int from, int to) {
        CVenzaTabView& tabs = *frame->GetTabView();
        tabs.m_arrSelectedEmployees = std::move(ids);
        tabs.m_nVonMonat = from;
        tabs.m_nBisMonat = to;
        auto view = std::make_unique<CDgListeView>(*frame, g_Calc, ProgramCalculationRecords(), "Moser Bau GmbH", "Wien");
        view->resize(900, 700);
        view->OnInitialUpdate();
        return view;
    }
    // The row of the range list whose label is `label`, from `after` on.
    static int LabelRow(CDgListeView& view, const std::string& label, int after = 1) {
        for (int r = after; r <= view.grid().rowCount(); ++r) {
            if (view.grid().value(kLabels, r) == label) return r;
        }
        return 0;
    }
};

}  // namespace

// The lists read the employees and the severance rows once for their run; each month must still
// take its own employee's farm-worker flag and its own severance row, as the month computed on its
// own does (reading its employee's row and its severance row).
TEST_F(EmployerListsTest, EachMonthOfTheListsTakesItsEmployeesFarmWorkerFlagAndItsSeveranceRow) {
    ChoosePeriod(3, 2015);
    const long plain = AddEmployee("Berger");
    const long farm = AddEmployee("Huber", [](CAdrRs& adr) { adr.Landarbeiter = 1; });
    const long leaver = AddEmployee("Maier");
    const long later = AddEmployee("Zach");
    Store(plain, 2015, 3, 2500);
    Store(farm, 2015, 3, 2500, [](CTarvCalc& c) { c.Landarbeiter = 1; });
    Store(leaver, 2015, 3, 2500, [](CTarvCalc& c) { c.FrwAbfertigung = 5000; });
    // A severance row of another month of the same employee and year must not reach March.
    Store(leaver, 2015, 4, 2500, [](CTarvCalc& c) { c.FrwAbfertigung = 7000; });
    Store(later, 2015, 3, 2500);
    Store(later, 2015, 5, 2500, [](CTarvCalc& c) { c.FrwAbfertigung = 3000; });

    std::map<long, EmployerLevyValues> march;
    CAbrRs rows(g_Db);
    ASSERT_TRUE(rows.OpenSql("SELECT * FROM %s WHERE Jahr = 2015 AND Monat = 3"));
    CalculationRecords records = ProgramCalculationRecords();
    for (bool found = rows.MoveFirstRecord(false); found; found = rows.MoveNextRecord(false)) {
        CTarvCalc c = g_Calc;
        c.Reset();
        LoadCalcFromRecords(rows, nullptr, c, records);
        c.CalcMonat();
        march[rows.AdrId] = EmployerLevyValuesOf(c);
    }
    rows.DoClose(false);
    ASSERT_EQ(march.size(), 4u);
    // The fixture shows both inputs: the farm worker's wage tax and the leaver's pay differ from
    // those of the same pay without them.
    ASSERT_NE(Shown(march[farm].lst), Shown(march[plain].lst));
    ASSERT_NE(Shown(march[leaver].brutto), Shown(march[plain].brutto));
    ASSERT_EQ(Shown(march[later].brutto), Shown(march[plain].brutto));
    EmployerLevyValues all;
    for (const auto& [id, v] : march) all += v;

    const auto yearly = YearlyList();
    const int row = RowOf(yearly->grid(), "03.2015");
    ASSERT_GT(row, 0);
    const struct {
        int column, row;
        Money expected;
    } yearCells[] = {{3, row, Shown(all.lst)}, {3, row + 1, Shown(all.db)}, {3, row + 2, Shown(all.dz)},
                     {5, row, Shown(all.komm)}, {7, row, Shown(all.svDn)}, {7, row + 1, Shown(all.svDg) + Shown(all.n80)}};
    for (const auto& cell : yearCells) {
        EXPECT_EQ(Cents(yearly->grid(), cell.column, cell.row), cell.expected.Cents()) << cell.column << "," << cell.row;
    }

    const std::vector<unsigned int> ids = {static_cast<unsigned int>(plain), static_cast<unsigned int>(farm),
                                           static_cast<unsigned int>(leaver), static_cast<unsigned int>(later)};
    const auto range = RangeList(ids, 3, 3);
    const int db = LabelRow(*range, "   Dienstgeberbeitrag");
    const int gross = LabelRow(*range, "   Bruttobezug");
    ASSERT_GT(db, 0);
    ASSERT_GT(gross, 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const EmployerLevyValues& v = march[static_cast<long>(ids[i])];
        const int column = static_cast<int>(i) + 2;
        EXPECT_EQ(Cents(range->grid(), column, db), Shown(v.db).Cents()) << column;
        EXPECT_EQ(Cents(range->grid(), column, gross), Shown(v.brutto).Cents()) << column;
    }
}

// A run over stored months reads the months and their kept results in one plain statement and
// sets each month up from its kept results alone when it can. Field for field, and with the client
// symbol's rates it was billed with, each must be the month its row read through the record set, a
// reset and then its kept results give, in one calculator that has held other months before: a
// farm worker, a leaver with a severance row, a client symbol, a plain month; a month whose kept
// results are damaged, one that keeps none and one without a result row (computed from their rows);
// a number stored as text and whole-number columns holding fractions (read as the record set reads
// them).
TEST_F(EmployerListsTest, ARunSetsEachMonthUpAsBilledFieldForField) {
    ChoosePeriod(3, 2015);
    g_SVSymboleRs.ResetFields();
    g_SVSymboleRs.Jahr = 2010;
    g_SVSymboleRs.Monat = 1;
    g_SVSymboleRs.Text = "G01 Gruppe";
    g_SVSymboleRs.DNSV = g_SVSymboleRs.DNSVSZ = 15;
    g_SVSymboleRs.DGSV = g_SVSymboleRs.DGSVSZ = 20;
    ASSERT_TRUE(g_SVSymboleRs.AddRecord(true));
    const int clientSymbol = 1000 + static_cast<int>(g_Db.GetDatabase().lastInsertId());
    struct Month {
        const char* name;
        const char* change;  // SQL on the stored month, "%" the employee's Id; empty: none
    } const months[] = {
        {"Huber", ""},  // farm worker
        {"Maier", ""},  // leaver
        {"Gruber", ""},  // client symbol
        {"Berger", ""},
        {"Danzer", "UPDATE Berechnungsergebnis SET Ergebnisse = X'01010000' WHERE AdrId = %"},
        {"Bauer", "UPDATE Berechnungsergebnis SET Ergebnisse = NULL WHERE AdrId = %"},
        {"Doppler", "DELETE FROM Berechnungsergebnis WHERE AdrId = %"},
        {"Ebner", "UPDATE Berechnungsbasis SET Gewerkschaft = 'keine' WHERE AdrId = %"},
        {"Frank", "UPDATE Berechnungsbasis SET Kinder = 0.4, Pendlerpauschale = 2.6 WHERE AdrId = %"},
        // Both computed from the row as the record set reads it.
        {"Egger", "UPDATE Berechnungsbasis SET Gewerkschaft = 'keine' WHERE AdrId = %; "
                  "UPDATE Berechnungsergebnis SET Ergebnisse = NULL WHERE AdrId = %"},
        {"Fink", "UPDATE Berechnungsbasis SET Kinder = 0.4, Pendlerpauschale = 2.6 WHERE AdrId = %; "
                 "UPDATE Berechnungsergebnis SET Ergebnisse = NULL WHERE AdrId = %"},
    };
    std::map<long, int> expected;
    int n = 0;
    for (const Month& month : months) {
        const std::string name = month.name;
        const long id = AddEmployee(name, [&name](CAdrRs& adr) { adr.Landarbeiter = name == "Huber" ? 1 : 0; });
        Store(id, 2015, 3, 1800 + 111.11 * n++, [&name, clientSymbol](CTarvCalc& c) {
            if (name == "Huber") c.Landarbeiter = 1;
            if (name == "Maier") c.FrwAbfertigung = 5000;
            if (name == "Gruber") c.SvSymbol = clientSymbol;
        });
        std::string sql = month.change;
        for (std::size_t at = sql.find('%'); at != std::string::npos; at = sql.find('%')) sql.replace(at, 1, std::to_string(id));
        for (std::size_t from = 0; from < sql.size();) {
            const std::size_t end = std::min(sql.find("; ", from), sql.size());
            g_Db.GetDatabase().execute(sql.substr(from, end - from));
            from = end + 2;
        }
        expected[id] = 3;
    }
    // The client symbol's rates change after billing: the month keeps those it was billed with.
    ASSERT_TRUE(g_SVSymboleRs.FindById(clientSymbol - 1000, false));
    g_SVSymboleRs.DNSV = 11;
    ASSERT_TRUE(g_SVSymboleRs.UpdateRecord(true));

    const auto sameSymbol = [](const CTarvCalc& a, const CTarvCalc& b) {
        const auto& x = a.HandedUserSvSymbol();
        const auto& y = b.HandedUserSvSymbol();
        if (x.has_value() != y.has_value()) return false;
        if (!x) return true;
        return x->first == y->first && x->second.Text == y->second.Text && x->second.DNSV == y->second.DNSV &&
               x->second.DNSVSZ == y->second.DNSVSZ && x->second.DGSV == y->second.DGSV &&
               x->second.DGSVSZ == y->second.DGSVSZ && x->second.KU == y->second.KU && x->second.WF == y->second.WF &&
               x->second.LKU == y->second.LKU && x->second.SW == y->second.SW && x->second.AV == y->second.AV &&
               x->second.UV == y->second.UV;
    };
    CalculationRecords records = ProgramCalculationRecords();
    StoredMonthSource source(records);
    CTarvCalc shared = g_Calc;
    std::map<long, int> seen;
    // Three times over, so that each month also follows every other one in the shared calculator,
    // once in the table's order and once by symbol.
    for (const std::string order : {"", "Svsymbol", ""}) {
        StoredMonthRun run(source, 2015);
        ASSERT_TRUE(run.OpenMonths(3, 3, order));
        int lastSymbol = -1;
        while (run.NextMonth()) {
            const std::int32_t id = run.Month().AdrId;
            SCOPED_TRACE("employee " + std::to_string(id) + ", order " + order);
            if (!order.empty()) {
                EXPECT_LE(lastSymbol, run.Month().Svsymbol);
                lastSymbol = run.Month().Svsymbol;
            }
            run.Load(run.Month(), shared);
            CAbrRs row(records.db);
            ASSERT_TRUE(row.OpenSql("SELECT * FROM %s WHERE AdrId = ? AND Jahr = 2015 AND Monat = 3",
                                    {platform::dao::Value(std::int64_t{id})}));
            ASSERT_TRUE(row.MoveFirstRecord(false));
            CTarvCalc billed = g_Calc;
            billed.Reset();
            LoadStoredMonth(row, nullptr, billed, records);
            row.DoClose(false);
            EXPECT_EQ(calc_test::ChangedFields(billed, shared), Strings{});
            EXPECT_TRUE(sameSymbol(billed, shared));
            ++seen[id];
        }
    }
    EXPECT_EQ(seen, expected);
    messages.clear();  // the damaged month and the text in a number column, as the record set names them
}

TEST_F(EmployerListsTest, TheYearlyListSumsEachMonthAndTheYear) {
    ChoosePeriod(3, 2015);
    const long a = AddEmployee("Berger");
    const long b = AddEmployee("Maier");
    const CTarvCalc a1 = Store(a, 2015, 1, 2500);
    const CTarvCalc b1 = Store(b, 2015, 1, 1800);
    const CTarvCalc a2 = Store(a, 2015, 2, 2600);
    const CTarvCalc before = g_Calc;
    platform::ui::FixedClock clock(QDate(2016, 2, 9));
    const auto view = YearlyList();
    const TSpread& g = view->grid();
    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), Strings{});

    EXPECT_EQ(g.value(4, 1), "Dienstgeberabgaben 2015");
    EXPECT_EQ(g.value(1, 2), "Moser Bau GmbH");
    EXPECT_EQ(g.value(7, 2), "Druckdatum: 09.02.2016");
    EXPECT_EQ(g.value(2, 5), "01.2015");
    EXPECT_EQ(g.value(2, 9), "02.2015");
    EXPECT_EQ(g.value(6, 7), "BV-Kasse");
    EXPECT_EQ(g.value(2, CDgaListeView::kSumRow), "Summe");

    struct Cell {
        const char* name;
        int column, offset;
        double (*of)(const CTarvCalc&);
    };
    const Cell cells[] = {
        {"LSt", 3, 0, [](const CTarvCalc& c) { return c.LSt + c.GetLStSZ() + c.LStSonstBezuege; }},
        {"KSt", 5, 0, [](const CTarvCalc& c) { return c.KommSt; }},
        {"DN-Anteil", 7, 0, [](const CTarvCalc& c) { return c.GetSVGesamt(); }},
        {"DB", 3, 1, [](const CTarvCalc& c) { return c.DB; }},
        {"UBahn", 5, 1, [](const CTarvCalc& c) { return c.UBahnAbgabe; }},
        {"DG-Anteil", 7, 1, [](const CTarvCalc& c) { return c.DGSV + c.DGSVSZ + c.SwBeitrag + c.N80Betrag; }},
        {"DZ", 3, 2, [](const CTarvCalc& c) { return c.DZ; }},
        {"BV-Kasse", 7, 2, [](const CTarvCalc& c) { return c.MVBeitrag; }},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.name);
        const double jan = cell.of(a1) + cell.of(b1);
        const double feb = cell.of(a2);
        EXPECT_EQ(Cents(g, cell.column, 5 + cell.offset), Cents(jan));
        EXPECT_EQ(Cents(g, cell.column, 9 + cell.offset), Cents(feb));
        EXPECT_EQ(Cents(g, cell.column, 13 + cell.offset), 0);
        EXPECT_EQ(Cents(g, cell.column, CDgaListeView::kSumRow + cell.offset), Cents(jan + feb));
    }
    EXPECT_GT(Cents(g, 3, 5), 0);
    EXPECT_GT(Cents(g, 7, 6), 0);
    EXPECT_EQ(g.value(1, CDgaListeView::kNoteRow), "");
}

// On paper the year's sums and the note go with December's block: from its second row on, each
// row keeps with the row before it, so DB and DZ never start a page without the rows above them.
TEST_F(EmployerListsTest, TheYearsSumsKeepWithDecemberOnPaper) {
    ChoosePeriod(3, 2015);
    const auto view = YearlyList();
    const TSpread& g = view->grid();
    ASSERT_EQ(g.value(2, 49), "12.2015");
    ASSERT_EQ(g.value(1, CDgaListeView::kSumRow + 1), "DB");
    ASSERT_EQ(g.value(1, CDgaListeView::kSumRow + 2), "DZ");
    for (int r = 1; r <= g.rowCount(); ++r) EXPECT_EQ(g.keepsWithPrevious(r), r >= 50 && r <= CDgaListeView::kNoteRow) << "row " << r;
}

TEST_F(EmployerListsTest, ATerminationLevyCountsInTheEmployerShareAndIsNoted) {
    ChoosePeriod(3, 2015);
    const long a = AddEmployee("Berger");
    const CTarvCalc c = Store(a, 2015, 4, 2500, [](CTarvCalc& m) { m.N80Anzahl = 1; });
    ASSERT_GT(c.N80Betrag, 0);
    const auto view = YearlyList();
    EXPECT_EQ(Cents(view->grid(), 7, 18), Cents(c.DGSV + c.DGSVSZ + c.SwBeitrag + c.N80Betrag));
    EXPECT_EQ(view->grid().value(1, CDgaListeView::kNoteRow), "SV: DG-Anteil inklusive Auflösungsabgabe");
}

TEST_F(EmployerListsTest, YearsAfterTheLastRuleYearLabelTheMonthsWithIt) {
    const auto view = YearlyList();
    view->FillYear(2027, 1);
    EXPECT_EQ(view->grid().value(2, 5), "01.2026");
    EXPECT_EQ(view->grid().value(4, 1), "Dienstgeberabgaben 2018") << "the heading names the program's year";
    platform::ui::FixedClock clock(QDate(2012, 6, 1));
    view->FillYear(0, 0);
    EXPECT_EQ(view->grid().value(2, 5), "01.2012");
    EXPECT_EQ(view->grid().value(6, 7), "BV-Kasse");
    view->FillYear(2009, 0);
    EXPECT_EQ(view->grid().value(6, 7), "MV-Kasse");
}

TEST_F(EmployerListsTest, TheRangeListHasAColumnPerEmployeeAndTheTotalInFront) {
    ChoosePeriod(6, 2015);
    const long a = AddEmployee("Berger");
    const long b = AddEmployee("Maier");
    const long idle = AddEmployee("Leer");
    const CTarvCalc a3 = Store(a, 2015, 3, 2500);
    const CTarvCalc a5 = Store(a, 2015, 5, 2500);
    const CTarvCalc b4 = Store(b, 2015, 4, 1800);
    Store(b, 2015, 6, 1800);  // outside the range
    const CTarvCalc before = g_Calc;
    const auto view = RangeList({unsigned(a), unsigned(b), unsigned(idle), 9999}, 3, 5);
    const TSpread& g = view->grid();
    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), Strings{});
    EXPECT_EQ(g.value(kLabels, 0), "Dienstgeberabgaben 03 bis 05.2015");
    EXPECT_EQ(g.columnCount(), 5);
    EXPECT_EQ((Strings{g.value(1, 1), g.value(2, 1), g.value(3, 1), g.value(4, 1), g.value(5, 1)}),
              (Strings{"Gesamt", "Berger", "Maier", "Leer", "Unbekannt"}));

    const int db = LabelRow(*view, "   Dienstgeberbeitrag");
    const int gesamt = LabelRow(*view, "   Gesamtkosten");
    ASSERT_GT(db, 0);
    EXPECT_EQ(Cents(g, 2, db), Cents(a3.DB + a5.DB));
    EXPECT_EQ(Cents(g, 3, db), Cents(b4.DB));
    EXPECT_EQ(Cents(g, 1, db), Cents(a3.DB + a5.DB + b4.DB));
    for (int column : {4, 5}) {
        EXPECT_EQ(Cents(g, column, db), 0);
        EXPECT_EQ(Cents(g, column, gesamt), 0);
    }
    const auto cost = [](CTarvCalc c) {
        const double svDg = c.DGSV + c.DGSVSZ + c.SwBeitrag;
        return c.CalcBruttobezug(false) + c.GetAufwandLStfreiGesamt() + c.GetLohnart(3, CTarvCalc::kZeilen) + svDg +
               c.N80Betrag + c.DB + c.DZ + c.KommSt + c.UBahnAbgabe + c.MVBeitrag;
    };
    EXPECT_EQ(Cents(g, 1, gesamt), Cents(cost(a3) + cost(a5) + cost(b4)));
}

TEST_F(EmployerListsTest, TheRangeListFixesItsRowsByTheYearItWasCreatedIn) {
    struct Case {
        int year;
        int rows;
        const char* date;  // the label of the print-date row
        int dateRow;
    };
    platform::ui::FixedClock clock(QDate(2016, 2, 9));
    for (const Case& c : {Case{2012, 30, "Tarvenza Druckdatum: 09.02.2016", 29},
                          Case{2013, 32, "Tarvenza Druckdatum: 09.02.2016", 31}}) {
        SCOPED_TRACE(c.year);
        ChoosePeriod(3, c.year);
        const auto view = RangeList({}, 3, 3);
        EXPECT_EQ(view->ValueRows(), c.rows);
        EXPECT_EQ(view->grid().rowCount(), c.rows + 1);
        EXPECT_EQ(view->grid().value(kLabels, c.dateRow), c.date);
        EXPECT_EQ(view->grid().value(kLabels, 0), "Dienstgeberabgaben für 03." + std::to_string(c.year));
        EXPECT_EQ(LabelRow(*view, "   Auflösungsabgabe") != 0, c.year >= 2013);
    }
}

TEST_F(EmployerListsTest, TheRangeListsSumsHoldTheTerminationLevy) {
    ChoosePeriod(4, 2015);
    const long a = AddEmployee("Berger");
    const CTarvCalc c = Store(a, 2015, 4, 2500, [](CTarvCalc& m) { m.N80Anzahl = 1; });
    const auto view = RangeList({unsigned(a)}, 4, 4);
    const TSpread& g = view->grid();
    const int levy = LabelRow(*view, "   Auflösungsabgabe");
    const int sum = LabelRow(*view, "   Summe");
    EXPECT_EQ(Cents(g, 2, levy), Cents(c.N80Betrag));
    EXPECT_EQ(Cents(g, 2, sum), Cents(c.GetSVGesamt() + c.DGSV + c.DGSVSZ + c.SwBeitrag + c.N80Betrag + c.MVBeitrag));
}

TEST_F(EmployerListsTest, TheCommandsOpenCloseAndRefreshTheLists) {
    RegisterEmployerContributionReports(*frame, g_Calc);
    CVenzaTabView& tabs = *frame->GetTabView();
    const long a = AddEmployee("Berger");
    Store(a, 2017, 3, 2500);
    Store(a, 2018, 3, 2700);

    Run(cmd::DgaJahresliste);
    auto* yearly = qobject_cast<CDgaListeView*>(tabs.GetView(ReportTab::DgaJahresliste));
    ASSERT_NE(yearly, nullptr);
    {
        WhenDialogShown shown(CDnAuswahl::staticMetaObject, [&](QDialog& d) {
            auto& dialog = static_cast<CDnAuswahl&>(d);
            QListWidget& available = *dialog.AvailableList();
            for (int row = 0; row < available.count(); ++row) {
                if (available.item(row)->data(Qt::UserRole).toUInt() == static_cast<unsigned int>(a)) {
                    available.setCurrentRow(row);
                }
            }
            dialog.findChild<QPushButton*>("addButton")->click();
            dialog.findChild<QPushButton*>("okButton")->click();
        });
        Run(cmd::Dienstgeberliste);
        EXPECT_TRUE(shown.ran());
    }
    auto* range = qobject_cast<CDgListeView*>(tabs.GetView(ReportTab::Dienstgeberliste));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(yearly->grid().value(4, 1), "Dienstgeberabgaben 2018");
    const long long march2018 = Cents(yearly->grid(), 3, 14);  // DB of March

    ChoosePeriod(3, 2017);
    EXPECT_EQ(yearly->grid().value(4, 1), "Dienstgeberabgaben 2017");
    EXPECT_NE(Cents(yearly->grid(), 3, 14), march2018);
    EXPECT_EQ(range->grid().value(kLabels, 0), "Dienstgeberabgaben für 03.2017");

    // The list printed through the application printer.
    TempFolder folder;
    const std::filesystem::path pdf = folder.path() / "jahresliste.pdf";
    frame->GetTabView()->SetActiveTab(frame->GetTabView()->FindTab(ReportTabTitle(ReportTab::DgaJahresliste)));
    {
        platform::ui::PdfPrintTarget target(pdf);
        ASSERT_TRUE(yearly->OnCommand(701));
    }
    std::string text;
    for (const std::string& line : pageLines(pdf, 1)) text += line + "\n";
    EXPECT_NE(text.find("Dienstgeberabgaben 2017"), std::string::npos) << text;
    // The sums stand on the page of December's block, wherever the page breaks.
    const int pages = std::stoi(pdfInfo(pdf, "Pages"));
    std::string last;
    for (const std::string& line : pageLines(pdf, pages)) last += line + "\n";
    EXPECT_NE(last.find("Summe"), std::string::npos) << last;
    EXPECT_NE(last.find("12.2017"), std::string::npos) << last;

    Run(cmd::DgaJahresliste);
    EXPECT_EQ(tabs.GetView(ReportTab::DgaJahresliste), nullptr);
}
