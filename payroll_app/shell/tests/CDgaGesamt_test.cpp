#include "payroll_app/reports/CDgaGesamt.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/reports/EmployerContributionReports.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "payroll_app/reports/tests/ReportRecording.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/PdfPrintTarget.h"

namespace {

using Strings = std::vector<std::string>;

class DgaGesamtTest : public EmployerContributionTest {
protected:
    void TearDown() override { g_IniFile.m_nNeufoeg = 0; }

    // Column 3 (base) and 4 (amount) of a line of the sheet addressed.
    static long long Base(CDgaGesamt& d, const std::string& label) {
        return Cents(d.Grid(), 3, RowOf(d.Grid(), label));
    }
    static long long Amount(CDgaGesamt& d, const std::string& label) {
        return Cents(d.Grid(), 4, RowOf(d.Grid(), label));
    }
    static void Tick(CDgaGesamt& d) { QTest::mouseClick(&d.BagatellBox(), Qt::LeftButton, {}, QPoint(4, 4)); }

    // A recalculation billed in March 2018 for an employee with a stored March.
    long RecalculatedMarch(const Change& fill) {
        const long berger = AddEmployee("Berger");
        Store(berger, 2018, 3, 2500);
        AddRecalculation(berger, 2018, 3, fill);
        return berger;
    }

    report_test::RecordedJobs recorded;
};

constexpr const char* kDb = "Dienstgeberbeitrag (DB)";
constexpr const char* kDz = "Zuschlag zum DB (DZ)";
constexpr const char* kKomm = "Kommunalsteuer";
constexpr const char* kBuak = "von Buak bezahlt";

}  // namespace

// 2010: threshold 1,460.00, deduction 1,095.00; DB 4.5 %, DZ in Vienna 0.43 %, municipal tax 3 %.
TEST_F(DgaGesamtTest, TheMinorAmountRuleReducesTheBasesUpToTheThreshold) {
    struct Case {
        const char* name;
        std::vector<double> pays;
        bool dzLiable;
        bool neufoeg;
        long long dbBase;  // before ticking
        long long dbBaseTicked, dbTicked, dzBaseTicked, dzTicked, kommBaseTicked, kommTicked;
    };
    const Case cases[] = {
        {"three employees, 1.200,00", {400, 300, 500}, true, false, 120000, 10500, 473, 10500, 45, 10500, 315},
        {"exactly the threshold", {1460}, true, false, 146000, 36500, 1643, 36500, 157, 36500, 1095},
        {"a cent above it stays", {1460.01}, false, false, 146001, 146001, 6570, 0, 0, 146001, 4380},
        {"new business: no DB and DZ", {400, 300, 500}, true, true, 120000, 10500, 0, 10500, 0, 10500, 315},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Db.GetDatabase().execute("DELETE FROM Berechnungsbasis");
        g_IniFile.m_nNeufoeg = c.neufoeg ? 1 : 0;
        for (const double pay : c.pays) {
            Store(AddEmployee("Muster"), 2010, 5, pay, [&](CTarvCalc& calc) { calc.DZpflichtig = c.dzLiable ? 1 : 0; });
        }
        ChoosePeriod(5, 2010);
        CDgaGesamt d(g_Calc, nullptr, recorded.Factory());
        d.show();
        const long long db = Amount(d, kDb);
        ASSERT_EQ(Base(d, kDb), c.dbBase);
        EXPECT_EQ(Base(d, kDz), c.dzLiable ? c.dbBase : 0);
        ASSERT_TRUE(d.BagatellBox().isEnabled());

        Tick(d);
        ASSERT_TRUE(d.BagatellBox().isChecked());
        EXPECT_EQ(Base(d, kDb), c.dbBaseTicked);
        EXPECT_EQ(Amount(d, kDb), c.dbTicked);
        EXPECT_EQ(Base(d, kDz), c.dzBaseTicked);
        EXPECT_EQ(Amount(d, kDz), c.dzTicked);
        EXPECT_EQ(Base(d, kKomm), c.kommBaseTicked);
        EXPECT_EQ(Amount(d, kKomm), c.kommTicked);
        const int last = RowOf(d.Grid(), "Gemeinde", RowOf(d.Grid(), "Bruttobezug"));
        EXPECT_EQ(Cents(d.Grid(), 4, RowOf(d.Grid(), "Finanzamt (ohne Lohnsteuer)")), c.dbTicked + c.dzTicked);
        EXPECT_EQ(Cents(d.Grid(), 4, last), c.kommTicked + Amount(d, "U-Bahn Steuer"));

        Tick(d);
        EXPECT_EQ(Base(d, kDb), c.dbBase) << "cleared: the month as stored";
        EXPECT_EQ(Amount(d, kDb), db);
    }
}

// Ticking the rule and clearing it again refills the one sheet in place: the grid is then cell for
// cell (text, type, font, colours, lock) and line for line the grid of a dialog opened afresh, with
// nothing left of the lines the ticked rule showed.
TEST_F(DgaGesamtTest, ARefilledSheetIsTheSheetOfAFreshDialog) {
    for (const double pay : {400.0, 300.0, 500.0}) Store(AddEmployee("Muster"), 2010, 5, pay);
    ChoosePeriod(5, 2010);
    CDgaGesamt refilled(g_Calc, nullptr, recorded.Factory());
    refilled.show();
    const std::string before = refilled.Grid().value(3, RowOf(refilled.Grid(), kDb));
    Tick(refilled);
    ASSERT_NE(refilled.Grid().value(3, RowOf(refilled.Grid(), kDb)), before) << "the rule changes the sheet";
    Tick(refilled);
    CDgaGesamt fresh(g_Calc, nullptr, recorded.Factory());
    fresh.show();
    const CFPSpreadBaseWnd& a = refilled.Grid();
    const CFPSpreadBaseWnd& b = fresh.Grid();
    ASSERT_EQ(a.sheetCount(), b.sheetCount());
    ASSERT_EQ(a.columnCount(), b.columnCount());
    ASSERT_EQ(a.rowCount(), b.rowCount());
    EXPECT_EQ(a.frozenColumns(), b.frozenColumns());
    EXPECT_EQ(a.frozenRows(), b.frozenRows());
    for (int c = 1; c <= a.columnCount(); ++c) {
        EXPECT_EQ(a.columnWidth(c), b.columnWidth(c)) << "column " << c;
        for (int r = 1; r <= a.rowCount(); ++r) {
            SCOPED_TRACE("column " + std::to_string(c) + ", row " + std::to_string(r));
            EXPECT_EQ(a.formattedText(c, r), b.formattedText(c, r));
            EXPECT_TRUE(a.cellType(c, r) == b.cellType(c, r));
            EXPECT_EQ(a.cellFont(c, r), b.cellFont(c, r));
            EXPECT_EQ(a.backgroundColor(c, r), b.backgroundColor(c, r));
            EXPECT_EQ(a.foregroundColor(c, r), b.foregroundColor(c, r));
            EXPECT_EQ(a.isLocked(c, r), b.isLocked(c, r));
            EXPECT_EQ(a.isRowHidden(r), b.isRowHidden(r));
        }
    }
}

TEST_F(DgaGesamtTest, AboveTheThresholdTheRuleIsOfferedOnlyWithoutDzLiableEmployees) {
    const long a = AddEmployee("Ohne DZ");
    Store(a, 2010, 5, 3000, [](CTarvCalc& c) { c.DZpflichtig = 0; });
    ChoosePeriod(5, 2010);
    {
        CDgaGesamt d(g_Calc, nullptr, recorded.Factory());
        EXPECT_EQ(Base(d, kDz), 0);
        EXPECT_TRUE(d.BagatellBox().isEnabled()) << "a DZ base of 0 is below the threshold";
    }
    Store(a, 2010, 6, 3000);
    ChoosePeriod(6, 2010);
    CDgaGesamt d(g_Calc, nullptr, recorded.Factory());
    EXPECT_EQ(Base(d, kDz), 300000);
    EXPECT_FALSE(d.BagatellBox().isEnabled());
}

TEST_F(DgaGesamtTest, RecalculationsGiveThreeSheetsPrintedIntoOneOutput) {
    RecalculatedMarch([](CTarvCalc& c) {
        c.AufrollungDBalt = 100, c.AufrollungDBneu = 112.5;
        c.AufrollungDZalt = 8, c.AufrollungDZneu = 9;
        c.AufrollungDbBuakneu = 2;
        c.AufrollungDzBuakneu = 0.5;
        c.AufrollungBruttoalt = 2500, c.AufrollungBruttoneu = 2800;
    });
    CDgaGesamt d(g_Calc, nullptr, recorded.Factory());
    d.show();
    CFPSpreadBaseWnd& grid = d.Grid();
    ASSERT_EQ(grid.sheetCount(), 3);
    EXPECT_EQ(grid.sheetName(3), "Differenz");
    EXPECT_EQ(d.GetExtraBits(), 2) << "the tax-office fund row";

    std::vector<long long> db, fund, gesamt;
    for (int s = 1; s <= 3; ++s) {
        grid.setSheet(s);
        db.push_back(Amount(d, kDb));
        const int fundRow = RowOf(grid, kBuak);
        ASSERT_EQ(fundRow, RowOf(grid, kDz) + 1) << "sheet " << s;
        fund.push_back(Cents(grid, 4, fundRow));
        gesamt.push_back(Cents(grid, 5, RowOf(grid, "Gemeinde", RowOf(grid, "Bruttobezug"))));
    }
    EXPECT_EQ(db[2], 1250);
    EXPECT_EQ(db[1], db[0] + 1250);
    EXPECT_EQ(fund, (std::vector<long long>{0, -250, -250})) << "both fund pairs change the row";
    EXPECT_EQ(gesamt[2], 30000 + 1250 + 100);
    EXPECT_EQ(gesamt[1], gesamt[0] + gesamt[2]);

    grid.setActiveSheet(2);
    d.OnPrint();
    ASSERT_EQ(recorded.jobs.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        const Strings rows = report_test::PrintedRows(recorded.jobs[s], {"BemCol2", "BemCol4"});
        EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(kBuak) + "|" + (s == 0 ? "0" : "-2.5")),
                  rows.end())
            << ::testing::PrintToString(rows);
    }
    EXPECT_EQ(grid.activeSheet(), 2) << "the sheet shown before";
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(DgaGesamtTest, TheThreeSheetsGoIntoOnePdf) {
    RecalculatedMarch([](CTarvCalc& c) { c.AufrollungDBalt = 1, c.AufrollungDBneu = 2; });
    TempFolder folder;
    const std::filesystem::path pdf = folder.path() / "dga.pdf";
    {
        platform::ui::PdfPrintTarget target(pdf);
        CDgaGesamt d(g_Calc, nullptr);
        d.OnPrint();
    }
    EXPECT_EQ(pdfInfo(pdf, "Pages"), "3");
}

// Every sheet shows its amount columns in the dialog as it is shown and whenever it is resized, not
// only the sheet addressed last: the sheets after and with the recalculation are what the clerk
// checks the month's transfer file against.
TEST_F(DgaGesamtTest, EverySheetShowsItsAmountColumns) {
    RecalculatedMarch([](CTarvCalc& c) { c.AufrollungDBalt = 100, c.AufrollungDBneu = 112.5; });
    CDgaGesamt d(g_Calc, nullptr, recorded.Factory());
    d.show();
    CFPSpreadBaseWnd& grid = d.Grid();
    ASSERT_EQ(grid.sheetCount(), 3);
    for (const QSize size : {QSize(760, 560), QSize(900, 600)}) {
        d.resize(size);
        QCoreApplication::processEvents();
        for (int s = 1; s <= 3; ++s) {
            grid.setSheet(s);
            grid.setActiveSheet(s);
            for (int c = 1; c <= CDgaGesamt::kColumns; ++c) {
                EXPECT_GT(grid.columnWidth(c), 20) << "sheet " << s << ", column " << c << ", width " << size.width();
            }
        }
        grid.setSheet(1);
        grid.setActiveSheet(1);
    }
}

TEST_F(DgaGesamtTest, AFundChangeOnTheDbPairAloneShowsTheFundRow) {
    RecalculatedMarch([](CTarvCalc& c) { c.AufrollungDbBuakalt = 1, c.AufrollungDbBuakneu = 4; });
    CDgaGesamt d(g_Calc, nullptr, recorded.Factory());
    d.Grid().setSheet(3);
    ASSERT_NE(RowOf(d.Grid(), kBuak), 0);
    EXPECT_EQ(Cents(d.Grid(), 4, RowOf(d.Grid(), kBuak)), -300);
    EXPECT_EQ(Cents(d.Grid(), 5, RowOf(d.Grid(), "Abzuführende Lohnsteuer")), -300) << "and in the block sum";
}

TEST_F(DgaGesamtTest, TheProgramCalculatorInRecalculationModeStaysUntouched) {
    const long other = RecalculatedMarch([](CTarvCalc& c) { c.AufrollungDBalt = 1, c.AufrollungDBneu = 2; });
    // April: no stored month, but a recalculation billed in it.
    AddRecalculation(other, 2018, 4, [](CTarvCalc& c) { c.AufrollungDBalt = 5, c.AufrollungDBneu = 7; });
    g_Calc.AdrId = static_cast<std::int32_t>(AddEmployee("Fremd"));
    g_Calc.SetAbrechnungsvontag(5);
    g_Calc.SetAbrechnungsbistag(20);
    g_Calc.SetBezug(1800);
    g_Calc.SetAufrollung(1);
    g_Calc.AufrollungDBalt = 40, g_Calc.AufrollungDBneu = 77;
    const CTarvCalc before = g_Calc;
    {
        CDgaGesamt d(g_Calc, nullptr, recorded.Factory());
        d.OnPrint();
        EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), Strings{}) << "after printing";
    }
    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), Strings{}) << "after closing";

    g_Calc.SetAbrechnungsmonat(4);
    CDgaGesamt april(g_Calc, nullptr, recorded.Factory());
    ASSERT_EQ(april.Grid().sheetCount(), 3);
    for (int s = 1; s <= 3; ++s) {
        april.Grid().setSheet(s);
        EXPECT_EQ(Amount(april, kDb), 0) << "sheet " << s;
    }
}

TEST_F(DgaGesamtTest, CopyTakesEveryRowOfTheSheetShown) {
    // The fund row pushes the total cost to row 20.
    RecalculatedMarch([](CTarvCalc& c) { c.AufrollungDbBuakneu = 4; });
    CDgaGesamt d(g_Calc, nullptr, recorded.Factory());
    CFPSpreadBaseWnd& grid = d.Grid();
    grid.setActiveSheet(3);
    grid.setSheet(3);
    const int last = RowOf(grid, "Gemeinde", RowOf(grid, "Bruttobezug"));
    ASSERT_EQ(last, 20);
    grid.setSheet(1);
    d.OnCopy();
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), grid.rowCount());
    EXPECT_TRUE(lines[last - 1].startsWith(QStringLiteral("\tGemeinde"))) << lines[last - 1].toStdString();
    const QString fundLine = lines[RowOf(grid, kBuak) - 1];
    EXPECT_TRUE(fundLine.contains(QStringLiteral("-4,00"))) << "sheet 3, the one shown: " << fundLine.toStdString();
}

TEST_F(DgaGesamtTest, TheCommandOpensTheDialogUnderItsHelpContext) {
    RegisterEmployerContributionReports(*frame, g_Calc, recorded.Factory());
    int context = 0;
    WhenDialogShown shown(CDgaGesamt::staticMetaObject, [&](QDialog& d) {
        context = g_nHelpContext;
        d.findChild<QPushButton*>("cancelButton")->click();
    });
    Run(cmd::DgaGesamt);
    EXPECT_TRUE(shown.ran());
    EXPECT_EQ(context, 140);
    EXPECT_EQ(g_nHelpContext, 10);
    EXPECT_TRUE(recorded.jobs.empty());
}
