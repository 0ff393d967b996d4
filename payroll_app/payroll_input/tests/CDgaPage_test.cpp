/*
 * Checks the grid of employer's levies that CDgaPage builds from the global g_Calc, and what is
 * printed and copied from it. Most tests take kPlainMonth, append or change fields, load them with
 * Month(), call OnSetActive() and read the result with Labels() and Amount(). Optional rows push
 * down whatever stands below them, so the literal row numbers of a test hold for its own set of
 * fields only. The page reports such rows in two ways, as extra bits and as block shifts, and the
 * report needs both.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "login_lib/MandantRecord.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "payroll_app/payroll_input/BemessungRows.h"
#include "payroll_app/payroll_input/CDgaPage.h"
#include "payroll_app/reports/CLLPrint.h"
#include "payroll_app/reports/tests/ReportRecording.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"

using calc_test::Fields;
using Strings = std::vector<std::string>;

namespace {

// March 2018: 3,000.00 pay with the employer's levies as the monthly run left them.
const Fields kPlainMonth = {
    {"Bezug", 3000.0},          {"SVBemessungLfd", 3000.0}, {"SVLfd", 543.60},     {"DGSVBemessung", 3000.0},
    {"DGSV", 645.30},           {"MVBemessung", 3000.0},    {"MVBeitrag", 45.90},  {"DBBemessung", 3000.0},
    {"DB", 123.00},             {"DZpflichtig", 1},         {"DZ", 12.60},         {"LSt", 441.64},
    {"KommStBemessung", 3000.0}, {"KommSt", 90.00},         {"UBahnAbgabe", 8.00},
};

// The fund paid DB, DZ and the municipal tax.
const Fields kFundPaid = {{"BuakDb", 20.00}, {"BuakDz", 2.00}, {"BuakKommSt", 15.00}};

// A recalculation month: the old and new values of the recalculated month.
const Fields kRecalculation = {
    {"AufrollungBruttoalt", 3000.0}, {"AufrollungBruttoneu", 3200.0}, {"AufrollungSValt", 543.60},
    {"AufrollungSVneu", 579.84},     {"AufrollungDGSValt", 645.30},   {"AufrollungDGSVneu", 688.32},
    {"AufrollungN80Alt", 0.0},       {"AufrollungN80Neu", 121.00},    {"AufrollungMVKassealt", 45.90},
    {"AufrollungMVKasseneu", 48.96}, {"AufrollungDBalt", 123.00},     {"AufrollungDBneu", 131.20},
    {"AufrollungKomstalt", 90.00},   {"AufrollungKomstneu", 96.00},
};

// Fixture with a shown page. SetUp() loads no month: a test that needs one calls Month() before
// activating the page, and TearDown() clears the calculator for the next test.
class CDgaPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.resize(700, 520);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    void TearDown() override { g_Calc = CTarvCalc(); }

    void Month(int year, const Fields& fields) {
        // This replaces the whole calculator, so the period, and flags such as Aufrollung in a
        // test, have to be set after it.
        g_Calc = calc_test::MonthWith(year, 3, fields);
        g_Calc.SetZeitraum(year, 3, 1, 31);
    }

    TSpread& grid() { return page.Grid(); }

    // Columns 1 and 2 of rows 1 to 25 of the sheet addressed, joined by '|', trailing empty rows
    // left out.
    Strings Labels() {
        // The list counts from 0 and the grid from 1: labels[5] is row 6. Only the two label
        // columns decide whether a row is empty, and empty rows between blocks stay in as "|".
        Strings rows;
        for (int r = 1; r <= grid().rowCount(); ++r) rows.push_back(grid().value(1, r) + "|" + grid().value(2, r));
        while (!rows.empty() && rows.back() == "|") rows.pop_back();
        return rows;
    }

    // A cell without a number yields a value far from the expected amounts, so a missing amount is
    // not taken for zero.
    double Amount(int column, int row) { return grid().number(column, row).value_or(-999999.0); }

    platform::ui::ScriptedMessages messages;
    CDgaPage page;
};

// The 19 rows of a month without optional rows. The blocks start at rows 2, 6, 10 and 13, with an
// empty row between them; the row numbers in the tests below are these plus the optional rows
// above.
const Strings kBaseRows = {
    "Abgabenart|",
    "Sozialversicherung|Dienstnehmeranteil",
    "|Dienstgeberanteil",
    "|BV-Kasse",
    "|",
    "Finanzamt|Dienstgeberbeitrag (DB)",
    "|Zuschlag zum DB (DZ)",
    "|Abzuführende Lohnsteuer",
    "|",
    "Gemeinde|Kommunalsteuer",
    "|U-Bahn Steuer",
    "|",
    "Gesamt Kosten|Bruttobezug",
    "|Aufwandsentschädigung",
    "|Sachbezug",
    "|SV- Dienstgeberanteil",
    "|BV-Kasse",
    "|Finanzamt (ohne Lohnsteuer)",
    "|Gemeinde",
};

TEST_F(CDgaPageTest, APlainMonthShowsTheBaseRowsWithTheirSums) {
    Month(2018, kPlainMonth);
    EXPECT_TRUE(page.OnSetActive());

    EXPECT_EQ(messages.texts(), Strings{});
    EXPECT_EQ(grid().sheetCount(), 1);
    EXPECT_EQ(Labels(), kBaseRows);
    // None of the optional rows is there, so neither the bits nor the shifts count anything.
    EXPECT_EQ(page.GetExtraBits(), 0);
    EXPECT_EQ(page.GetSvBlockShift(), 0);
    EXPECT_EQ(page.GetTotalBlockShift(), 0);
    EXPECT_EQ(grid().value(3, 1) + "|" + grid().value(4, 1) + "|" + grid().value(5, 1), "Bemessung|Beitrag|Summe");

    struct Cell {
        int column, row;
        double amount;
    };
    // Column 5 holds a block's sum on the block's last row. The total is 3,000.00 + 645.30 + 45.90
    // + 135.60 + 98.00 = 3,924.80; the wage tax of 441.64 and the employee's share of 543.60 are
    // not added.
    const Cell cells[] = {
        {3, 2, 3000.00}, {4, 2, 543.60},  {3, 3, 3000.00}, {4, 3, 645.30},
        {3, 4, 3000.00}, {4, 4, 45.90},   {5, 4, 1234.80},  // SV block: 45.90 + 645.30 + 543.60
        {3, 6, 3000.00}, {4, 6, 123.00},  {3, 7, 3000.00}, {4, 7, 12.60},
        {4, 8, 441.64},  {5, 8, 577.24},  // wage tax + DZ + DB
        {3, 10, 3000.00}, {4, 10, 90.00}, {4, 11, 8.00},   {5, 11, 98.00},
        {4, 13, 3000.00}, {4, 16, 645.30}, {4, 17, 45.90}, {4, 18, 135.60}, {4, 19, 98.00},
        {5, 19, 3924.80},  // the employer's total cost
    };
    for (const Cell& cell : cells) {
        EXPECT_NEAR(Amount(cell.column, cell.row), cell.amount, calc_test::kCent)
            << "column " << cell.column << " row " << cell.row;
    }
    EXPECT_EQ(grid().formattedText(5, 19), "3.924,80");
    // The first row of the SV block has no sum; it stands on row 4.
    EXPECT_EQ(grid().value(5, 2), "");
    EXPECT_TRUE(grid().cellFont(1, 2).bold());
    EXPECT_FALSE(grid().cellFont(2, 2).bold());
    EXPECT_TRUE(grid().cellFont(5, 19).bold());
}

// The employer's SV share is kept unrounded (here two shares at 21,48 %, 429,615036 and
// 652,439964, an exact 1.082,055 that the double holds a hair low): the page hands the grid the
// share rounded half away from zero, and its sums add what the rows show.
TEST_F(CDgaPageTest, TheUnroundedEmployerShareIsShownRoundedAndSummedAsShown) {
    Fields fields = kPlainMonth;
    // The share is replaced in place, so the list keeps a single DGSV entry.
    for (auto& [name, value] : fields) {
        if (std::string(name) == "DGSV") value = 2000.07 * 21.48 / 100 + 3037.43 * 21.48 / 100;
    }
    Month(2018, fields);
    EXPECT_TRUE(page.OnSetActive());
    // value() gives the stored number and formattedText() the shown one. Checking both proves that
    // the rounding happens before the grid gets the amount and not just in its display.
    EXPECT_EQ(grid().value(4, 3), "1082.06");
    EXPECT_EQ(grid().formattedText(4, 3), "1.082,06");
    EXPECT_EQ(grid().formattedText(5, 4), "1.671,56");    // 45,90 + 1.082,06 + 543,60
    EXPECT_EQ(grid().formattedText(4, 16), "1.082,06");
    // 3,000.00 + 1,082.06 + 45.90 + 135.60 + 98.00: the total too is built from the rounded share.
    EXPECT_EQ(grid().formattedText(5, 19), "4.361,56");   // the employer's total cost
}

TEST_F(CDgaPageTest, FundPaidLeviesAddNegativeRowsAndTheirBits) {
    Fields fields = kPlainMonth;
    fields.insert(fields.end(), kFundPaid.begin(), kFundPaid.end());
    Month(2018, fields);
    page.OnSetActive();

    // The bits are distinct, so their sum is the value with all three set.
    EXPECT_EQ(page.GetExtraBits(), CDgaPage::kBitDbBuak + CDgaPage::kBitDzBuak + CDgaPage::kBitKommStBuak);
    const Strings labels = Labels();
    // The 19 base rows and one row for each of the three levies the fund paid.
    ASSERT_EQ(labels.size(), 22u);
    struct Row {
        int row;
        const char* label;
        double amount;
    };
    // Each fund row follows its levy and moves the later ones: DB is on 6 and its fund row on 7,
    // which puts DZ on 8 and its fund row on 9. The municipal tax thus moves from 10 to 12, with
    // its fund row on 13.
    for (const Row& row : {Row{7, "|von Buak bezahlt", -20.00}, Row{9, "|von Buak bezahlt", -2.00},
                           Row{13, "|von Buak bezahlt", -15.00}}) {
        EXPECT_EQ(labels[row.row - 1], row.label) << row.row;
        EXPECT_NEAR(Amount(4, row.row), row.amount, calc_test::kCent) << row.row;
        // The number alone would not show whether the cell's format drops the minus sign.
        EXPECT_EQ(grid().formattedText(4, row.row).front(), '-') << "shown negative, row " << row.row;
    }
    EXPECT_EQ(labels[5], "Finanzamt|Dienstgeberbeitrag (DB)");
    EXPECT_EQ(labels[11], "Gemeinde|Kommunalsteuer");
    EXPECT_EQ(labels[15], "Gesamt Kosten|Bruttobezug");
    // The wage-tax and municipal sums leave out what the fund paid.
    EXPECT_NEAR(Amount(5, 10), 441.64 + 12.60 + 123.00 - 20.00 - 2.00, calc_test::kCent);
    // 98.00 less the 15.00 from the fund leaves 83.00, on row 14 instead of 11 because three rows
    // were added above.
    EXPECT_NEAR(Amount(5, 14), 8.00 + 90.00 - 15.00, calc_test::kCent);
}

TEST_F(CDgaPageTest, BadWeatherAndTerminationLevyRowsAreCountedApartFromTheBits) {
    Fields fields = kPlainMonth;
    fields.push_back({"SwRest", 400.0});
    fields.push_back({"SwBeitrag", 6.80});
    fields.push_back({"N80Betrag", 121.00});
    Month(2018, fields);
    page.OnSetActive();

    EXPECT_EQ(page.GetExtraBits(), 0);
    // Both optional rows stand in the SV block, but only the levy has a row in the total block: 2
    // and 1, which makes 22 rows of 19.
    EXPECT_EQ(page.GetSvBlockShift(), 2);
    EXPECT_EQ(page.GetTotalBlockShift(), 1);
    const Strings labels = Labels();
    ASSERT_EQ(labels.size(), 22u);
    EXPECT_EQ(labels[2], "|Schlechtwetter A(13)");
    EXPECT_EQ(labels[4], "|Auflösungsabgabe");
    EXPECT_EQ(labels[18], "|Auflösungsabgabe");
    EXPECT_EQ(labels[21], "|Gemeinde");
    // The SV block sum and the total cost carry the levy and the bad-weather contribution.
    EXPECT_NEAR(Amount(5, 6), 1234.80 + 6.80 + 121.00, calc_test::kCent);
    // Bad weather has no row of its own among the totals; its 6.80 is part of the employer's share
    // there, 652.10 in all.
    EXPECT_NEAR(Amount(4, 18), 645.30 + 6.80, calc_test::kCent);
    EXPECT_NEAR(Amount(5, 22), 3924.80 + 6.80 + 121.00, calc_test::kCent);
}

// The report of the page's grid reaches the total cost also when the rows the bits do not count
// are there.
TEST_F(CDgaPageTest, TheReportOfAGridWithUncountedRowsPrintsUpToTheTotalCost) {
    struct Case {
        const char* name;
        Fields extra;
        const char* lastRow;
    };
    // The last rows hold plain numbers without trailing zeros: 3,924.80 + 121.00 prints as 4045.8
    // and 3,924.80 + 6.80 as 3931.6.
    const Case cases[] = {
        {"termination levy in both blocks", {{"N80Betrag", 121.00}}, "|Gemeinde|98|4045.8"},
        {"bad weather only", {{"SwRest", 400.0}, {"SwBeitrag", 6.80}}, "|Gemeinde|98|3931.6"},
        {"neither", {}, "|Gemeinde|98|3924.8"},
    };
    MandantRecord mandant{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields = kPlainMonth;
        fields.insert(fields.end(), c.extra.begin(), c.extra.end());
        Month(2018, fields);
        page.OnSetActive();
        report_test::RecordedJobs recorded;
        {
            // The printer lives in a block of its own and is gone before the recorded jobs are
            // read.
            CLLPrint printer(recorded.Factory(), g_Calc, mandant);
            // Handed over before Print(), since the extra bits are 0 in these cases and say
            // nothing of the added rows.
            printer.SetDgaShift(page.GetSvBlockShift(), page.GetTotalBlockShift());
            printer.Print(nullptr, CLLPrint::kDga, &grid(), 0, page.GetExtraBits());
        }
        ASSERT_EQ(recorded.jobs.size(), 1u);
        Strings rows = report_test::PrintedRows(recorded.jobs[0], {"BemCol1", "BemCol2", "BemCol4", "BemCol5"});
        // The grid's empty row after its last label closes the report.
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows.back(), "|||");
        EXPECT_EQ(rows[rows.size() - 2], c.lastRow);
        // The number of groups must stay the same whether rows were added or not.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "group  "), 3);
    }
}

// From 2011 the fund's pay leaves the DB base unless the fund paid the DB itself; the DZ base is
// the DB base only for an employer liable to DZ.
TEST_F(CDgaPageTest, TheDbAndDzBasesFollowTheFundAndTheLiability) {
    struct Case {
        const char* name;
        int year;
        Fields extra;
        double dbBase, dzBase;
    };
    // In the first case 3,000.00 - 400.00 - 100.00 leaves 2,500.00 as DB base, while the DZ row
    // keeps 3,000.00. The year before, nothing is taken off.
    const Case cases[] = {
        {"fund pay in 2011", 2011, {{"BuakBezug", 400.0}, {"BuakBezugSz", 100.0}}, 2500.00, 3000.00},
        {"fund pay in 2010", 2010, {{"BuakBezug", 400.0}, {"BuakBezugSz", 100.0}}, 3000.00, 3000.00},
        {"fund paid the DB", 2011, {{"BuakBezug", 400.0}, {"BuakDb", 20.0}}, 3000.00, 3000.00},
        {"not liable to DZ", 2018, {{"DZpflichtig", 0}}, 3000.00, 0.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields = kPlainMonth;
        // Appended fields must win over earlier ones of the same name: in the last case
        // DZpflichtig comes with 1 from the plain month and then with 0.
        fields.insert(fields.end(), c.extra.begin(), c.extra.end());
        Month(c.year, fields);
        page.OnSetActive();
        const int db = 6;
        // DZ stands right after DB, on row 7, or on row 8 when the fund's DB payment has its row
        // between them. The label check below confirms the row before its amount is read.
        const int dz = db + 1 + (page.GetExtraBits() & CDgaPage::kBitDbBuak ? 1 : 0);
        EXPECT_EQ(grid().value(2, dz), "Zuschlag zum DB (DZ)");
        EXPECT_NEAR(Amount(3, db), c.dbBase, calc_test::kCent);
        EXPECT_NEAR(Amount(3, dz), c.dzBase, calc_test::kCent);
    }
}

TEST_F(CDgaPageTest, TheFundLabelFollowsTheYear) {
    // The two years on either side of the change; the label occurs in the SV block and again among
    // the totals.
    for (const auto& [year, label] : {std::pair{2009, "|MV-Kasse"}, std::pair{2010, "|BV-Kasse"}}) {
        SCOPED_TRACE(year);
        Month(year, kPlainMonth);
        page.OnSetActive();
        const Strings labels = Labels();
        ASSERT_EQ(labels.size(), 19u);
        EXPECT_EQ(labels[3], label);
        EXPECT_EQ(labels[16], label);
    }
}

TEST_F(CDgaPageTest, ARecalculationMonthShowsOldCurrentAndDifferenceSheets) {
    Fields fields = kPlainMonth;
    fields.insert(fields.end(), kRecalculation.begin(), kRecalculation.end());
    Month(2018, fields);
    // Set after Month(), which would have reset it.
    g_Calc.Aufrollung = 1;
    page.OnSetActive();
    page.OnSetActive();  // switching back to the page makes the sheets again, no more

    ASSERT_EQ(grid().sheetCount(), 3);
    EXPECT_EQ(grid().sheetName(1), "DG Abgaben vor Aufrollung");
    EXPECT_EQ(grid().sheetName(2), "DG Abgaben nach Aufrollung");
    EXPECT_EQ(grid().sheetName(3), "Differenz");
    EXPECT_EQ(grid().sheet(), 1);

    // The levy of the new values brings its rows into all three sheets.
    struct Expect {
        int sheet;
        double brutto, svSumme, gesamt;
    };
    // The first sheet takes the old values, and its total of 3,904.20 lacks the 12.60 DZ and 8.00
    // U-Bahn levy that the second includes. The second expects the month's own figures, so
    // 3,000.00 and not the recalculated 3,200.00.
    const Expect expects[] = {
        {1, 3000.00, 543.60 + 645.30 + 45.90, 3000.00 + 645.30 + 45.90 + 123.00 + 90.00},
        {2, 3000.00, 1234.80, 3924.80},
        // 200 more pay, and the levy of 121.00 within the SV block's change.
        {3, 200.00, 36.24 + 43.02 + 3.06 + 121.00, g_Calc.GetAufrollungDifferenz()},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.sheet);
        // Labels() and Amount() read the sheet addressed, so it has to be switched first.
        grid().setSheet(e.sheet);
        const Strings labels = Labels();
        // The 19 base rows and the levy's row in both the SV block and the totals. A sheet without
        // a levy amount has these rows as well, so a row number means the same on all three.
        ASSERT_EQ(labels.size(), 21u);
        EXPECT_EQ(labels[3], "|Auflösungsabgabe");
        EXPECT_NEAR(Amount(4, 14), e.brutto, calc_test::kCent);
        EXPECT_NEAR(Amount(5, 5), e.svSumme, calc_test::kCent);
        EXPECT_NEAR(Amount(5, 21), e.gesamt, calc_test::kCent);
    }
    // New less old for each cost, for example 688.32 - 645.30 = 43.02 and 131.20 - 123.00 = 8.20,
    // in all 381.28. The employee's share, up by 36.24, is not part of it.
    EXPECT_NEAR(g_Calc.GetAufrollungDifferenz(), 200.00 + 43.02 + 121.00 + 3.06 + 8.20 + 6.00, calc_test::kCent);

    // Leaving the recalculation must also remove the two additional sheets of the last activation.
    g_Calc.Aufrollung = 0;
    page.OnSetActive();
    EXPECT_EQ(grid().sheetCount(), 1);
}

TEST_F(CDgaPageTest, WithoutACalculationTheInformationIsShownOverAGridOfZeros) {
    g_Calc = CTarvCalc();
    EXPECT_TRUE(page.OnSetActive());
    EXPECT_EQ(messages.texts(), Strings{kKeineBerechnungText});
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].style & platform::ui::MB_ICONINFORMATION, platform::ui::MB_ICONINFORMATION);
    // The rows are built in spite of the message, with zeros for amounts.
    EXPECT_EQ(grid().value(2, 2), "Dienstnehmeranteil");
    EXPECT_EQ(grid().formattedText(5, 19), "0,00");
}

TEST_F(CDgaPageTest, CopyPutsColumnsOneToFiveOfEveryRowOnTheClipboard) {
    Month(2018, kPlainMonth);
    page.OnSetActive();
    QApplication::clipboard()->setText(QStringLiteral("vorher"));

    page.CopyToClipboard();

    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    // Splitting at the final CR LF yields one more, empty, element. All kRows rows are copied, the
    // empty ones after the last label included.
    ASSERT_EQ(lines.size(), CDgaPage::kRows + 1);  // the text ends with CR LF
    EXPECT_EQ(lines[0].toStdString(), "Abgabenart\t\tBemessung\tBeitrag\tSumme");
    EXPECT_EQ(lines[1].toStdString(), "Sozialversicherung\tDienstnehmeranteil\t3.000,00\t543,60\t");
    EXPECT_EQ(lines[18].toStdString(), "\tGemeinde\t\t98,00\t3.924,80");
    EXPECT_FALSE(grid().selection().has_value());
}

TEST_F(CDgaPageTest, F1OpensTheHelpAtThePagesTopic) {
    platform::ui::HelpRecorder help;
    page.setFocus();
    QTest::keyClick(&page, Qt::Key_F1);
    EXPECT_EQ(help.topicIds(), std::vector<int>{CDgaPage::kHelpTopic});
}

TEST_F(CDgaPageTest, TheKeyboardOpensTheMenuFivePixelsInsideTheGrid) {
    Month(2018, kPlainMonth);
    page.OnSetActive();
    QPoint shownAt;
    QStringList items;
    QTimer poll;
    int tries = 0;
    // Runs inside the menu's loop: it notes position and items, then closes the menu so that
    // sendEvent() below can return. If no menu appears, the item list stays empty and the last
    // check fails.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (++tries > 200) poll.stop();
            return;
        }
        poll.stop();
        shownAt = menu->pos();
        // A separator has no text to compare, so a dash marks its place.
        for (QAction* action : menu->actions()) items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        menu->close();
    });
    poll.start(5);
    // The event names the page's corner, so a menu opened at the event's own position would miss
    // the point expected below.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), page.mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(&page, &event);

    EXPECT_EQ(shownAt, grid().mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(items.join(QLatin1Char('|')).toStdString(), "Drucken...|Kopieren|-|Beenden...");
}

}  // namespace
