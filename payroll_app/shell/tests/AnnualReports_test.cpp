/*
 * Tests the yearly reports of the payroll program: the payroll account, the contribution-base
 * statement and the journal, together with the rules that sort statement lines into classes. Most
 * tests store months through the fixture, then build a view directly or open its tab by command,
 * and compare grid cells, list rows or the text of a printed PDF. The views read the program's
 * global calculator and record sets, so the order of storing, choosing a period and filling
 * matters. The last two tests call the rules without a database.
 */
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <memory>

#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/payroll_input/CBatchDlg.h"
#include "payroll_app/payroll_input/CBerechPage.h"
#include "payroll_app/payroll_input/CQELJahreskontoerstellungDlg.h"
#include "payroll_app/reports/AnnualReports.h"
#include "payroll_app/reports/CJournalView.h"
#include "payroll_app/reports/CLohnkontoBaseView.h"
#include "payroll_app/reports/CLohnkontoView.h"
#include "payroll_app/reports/CL16BaseView.h"
#include "payroll_app/reports/CL16View.h"
#include "payroll_app/reports/CSVBeitragsgrundlagennachweisView.h"
#include "payroll_app/reports/ContributionBaseLines.h"
#include "payroll_app/reports/L16Views.h"
#include "payroll_app/reports/PayrollAccountValues.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "payroll_app/reports/CDnAuswahlView.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainFrameCalcCommands.h"
#include "payroll_app/shell/CTarvFrame.h"
#include "payroll_app/reports/EmployeeSplitView.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "payroll_app/shell/MainCommands.h"
#include "platform/grid/GridAddress.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/AmountFormat.h"
#include "shared/db/CDb.h"
#include "shared/ui/CCurrencyEdit.h"
#include "shared/ui/ListHelpers.h"

using calc_test::ChangedFields;
using platform::ui::testing::WhenDialogShown;
using platform::grid::headerColumn;
using platform::grid::headerRow;

namespace {

// The grid's row captions stand in this header column, so a test can check a row's meaning beside
// its amounts.
constexpr int kCaption = headerColumn(2);

// The SV symbol code whose group code (the first word of its text) is `group`.
int SymbolOf(const std::string& group) {
    // Tries the codes 0 to 999 in ascending order and returns the first match, so a group shared
    // by several codes yields the lowest. An unknown group records a failure and returns 0, and
    // the calling test runs on.
    for (int code = 0; code < 1000; ++code) {
        std::string text;
        if (contribution_base::GroupCodeOf(GetSVSymbolText(text, code, g_Calc)) == group) return code;
    }
    ADD_FAILURE() << "no symbol " << group;
    return 0;
}

class AnnualReportsTest : public EmployerContributionTest {
protected:
    void SetUp() override {
        EmployerContributionTest::SetUp();
        // Copied after the base fixture has set the period, so that later differences come from
        // the test. A test that itself changes g_Calc cannot use the comparison below.
        before = g_Calc;
    }
    void ExpectProgramCalculatorUntouched() { EXPECT_EQ(ChangedFields(before, g_Calc), std::vector<std::string>{}); }

    // The account of the employee, laid out and filled as its tab does.
    std::unique_ptr<CLohnkontoView> Account(long adrId) {
        // Places the global employee record on this employee before the view is built and filled.
        // Later lookups through g_AdrRs move it again.
        EXPECT_TRUE(g_AdrRs.FindById(adrId, false));
        auto view = std::make_unique<CLohnkontoView>(g_Calc, ProgramCalculationRecords());
        view->OnInitialUpdate();
        return view;
    }
    std::unique_ptr<CSVBeitragsgrundlagennachweisView> Statement(bool marginal) {
        auto view = std::make_unique<CSVBeitragsgrundlagennachweisView>(
            g_Calc, ProgramCalculationRecords(),
            CSVBeitragsgrundlagennachweisView::Client{"Moser Bau GmbH", "Zweigstelle", "4711", "Wien"}, marginal);
        // Called by hand because the view is built here without a tab around it; the grid is
        // filled once this returns.
        view->OnInitialUpdate();
        return view;
    }
    // The grid rows from `first` whose column 1 is not empty, up to the totals.
    static std::vector<std::string> Names(const TSpread& g) {
        std::vector<std::string> names;
        // Stops at the totals or at the end of the grid, whichever comes first. Page-sum rows lie
        // before the totals and would be taken as names, so this suits statements of a single
        // page.
        for (int r = 1; r <= g.rowCount() && g.value(1, r) != "Gesamtsummen:"; ++r) names.push_back(g.value(1, r));
        return names;
    }

    CTarvCalc before;
    // Fixes the current day, because the account prints it as "Druckdatum: 11.02.2019" and the
    // statement as "Wien, den 11.02.2019".
    platform::ui::FixedClock today{QDate(2019, 2, 11)};
};

// --- Payroll account ---

TEST_F(AnnualReportsTest, AccountShowsANegativeNetAsZeroAndLeavesItOutOfTheTotal) {
    const long huber = AddEmployee("Huber");
    const CTarvCalc january = Store(huber, 2018, 1, 2000);
    // A deduction of 3,000.00 from a pay of 1,000.00 pushes February's net below zero; the
    // assertion below makes sure of that before the display is judged.
    const CTarvCalc february = Store(huber, 2018, 2, 1000, [](CTarvCalc& c) { c.SetSonstAbzug(0, 3000); });
    ASSERT_LT(CTarvCalc(february).CalcNettobezug(), 0);
    auto view = Account(huber);
    const TSpread& g = view->grid();
    EXPECT_EQ(g.value(kCaption, 23), "Netto Auszahlung");
    // Column 1 holds the year's total and month m stands in column m + 1, so January is column 2
    // and February column 3.
    EXPECT_EQ(Cents(g, 2, 23), Cents(CTarvCalc(january).CalcNettobezug()));
    EXPECT_EQ(Cents(g, 3, 23), 0);
    // The total equals January alone: February enters as the zero it shows, not as its negative
    // net.
    EXPECT_EQ(Cents(g, 1, 23), Cents(g, 2, 23));
    EXPECT_EQ(Cents(g, 1, 2), 300000);  // "Bezug" of both months
    EXPECT_EQ(Cents(g, 1, 19), 300000);  // the other deductions
    ExpectProgramCalculatorUntouched();
}

// The account reads its year as of one moment: another user's store of two months in one
// transaction, made while the account is being filled, shows in it whole or not at all.
TEST_F(AnnualReportsTest, AnotherUsersStoreOfTwoMonthsDuringTheAccountsFillShowsWholeOrNotAtAll) {
    // The view works on a calculator of its own with this environment, which the helpers below
    // also receive so that they can act in the middle of a fill.
    CountingEnvironment settings;
    CTarvCalc program(&settings);
    long huber = 0;
    ASSERT_NO_FATAL_FAILURE(ChooseEmployeeBilledThrough2026(program, huber));
    CLohnkontoView view(program, ProgramCalculationRecords());
    view.OnInitialUpdate();
    const TSpread& g = view.grid();
    ASSERT_EQ(Cents(g, 1, 2), 3600000);  // "Bezug" of the year

    // Halfway through the next fill the other user bills January and December again at 4,000.00.
    OtherUserOnFile other(g_Db.GetDbFile(), kDbPassword);
    ASSERT_TRUE(other.ok);
    // Tells whether the other user's store went through during the fill. Either outcome is
    // allowed, and the expected total depends on it.
    bool stored = false;
    ASSERT_NO_FATAL_FAILURE(BillTwoMonthsHalfwayThroughNextFill(settings, other, huber, stored));
    view.FillYear(2026);
    // Twelve months at 3,000.00 give 36,000.00. With January and December at 4,000.00 the year
    // comes to 38,000.00, so 37,000.00 would mean that the fill mixed both states.
    EXPECT_EQ(Cents(g, 1, 2), stored ? 3800000 : 3600000) << "one of the two months shows the other user's store";
    // Stored after the fill, both show at the next.
    ASSERT_NO_FATAL_FAILURE(BillTwoMonthsAfterTheFill(settings, other, huber, stored));
    view.FillYear(2026);
    EXPECT_EQ(Cents(g, 1, 2), 3800000);
    EXPECT_EQ(Cents(g, 2, 2), 400000);
    EXPECT_EQ(Cents(g, 13, 2), 400000);
    EXPECT_TRUE(other.db.Close(true));
}

// The account is wider than its tab: below its grid lies the horizontal scroll bar, across the
// grid's whole width. An empty bar of sheet tabs beside it paints nothing, so the yearly list's
// amounts shown there before stayed on screen below every employee's account.
TEST_F(AnnualReportsTest, AccountOpenedAfterTheYearlyListLeavesNothingOfTheListBelowItsGrid) {
    const long huber = AddEmployee("Huber");
    Store(huber, 2018, 2, 2500);
    Store(huber, 2018, 3, 2500);
    // At this size the account does not fit its tab, which the horizontal scroll bar checked at
    // the end depends on.
    frame->resize(1024, 768);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    Run(cmd::DgaJahresliste);
    ASSERT_NE(frame->GetTabView()->GetView(ReportTab::DgaJahresliste), nullptr);
    // Lets the list really be painted before the account takes its place; otherwise there would be
    // nothing on screen that could be left behind.
    QApplication::processEvents();
    Run(cmd::Lohnkonto);
    auto* base = dynamic_cast<CLohnkontoBaseView*>(frame->GetTabView()->GetView(ReportTab::Lohnkonto));
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(frame->GetTabView()->currentWidget(), base);
    QApplication::processEvents();

    // Every tab bar the window shows has tabs to paint.
    for (const QTabBar* tabs : frame->findChildren<QTabBar*>()) {
        // Only a visible bar without tabs counts, as a hidden one covers no part of the window.
        // The position in the message helps to find the widget.
        EXPECT_FALSE(tabs->isVisible() && tabs->count() == 0) << "an empty tab bar at "
                                                              << tabs->mapTo(frame, QPoint()).x() << ","
                                                              << tabs->mapTo(frame, QPoint()).y();
    }
    const auto* view = base->Account()->grid().findChild<QAbstractScrollArea*>();
    ASSERT_NE(view, nullptr);
    const QScrollBar* bar = view->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // A bar as wide as its container leaves no strip beside it that could go unpainted.
    EXPECT_EQ(bar->width(), bar->parentWidget()->width());
}

// A report tab paints its whole area: where it leaves a gap between its widgets (the bar between
// the employee list and the payroll account), the texts of the tab shown before (the SV
// statement's) stayed on screen. Each view is drawn over a colour no report uses, after the
// statement's tab was shown.
TEST_F(AnnualReportsTest, EveryReportTabPaintsItsWholeArea) {
    RegisterAnnualReports(*frame, g_Calc);
    RegisterL16View(*frame, g_Calc);
    const long huber = AddEmployee("Huber");
    Store(huber, 2018, 3, 2100);
    frame->resize(1024, 768);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    const struct {
        const char* name;
        int command;
        ReportTab tab;
    } tabs[] = {
        {"SV statement", 32881, ReportTab::BeitragsgrundlagenAA},
        {"payroll account", cmd::Lohnkonto, ReportTab::Lohnkonto},
        {"marginal SV statement", 32884, ReportTab::BeitragsgrundlagenGfg},
        {"L16", cmd::L16, ReportTab::L16},
        {"journal", 32886, ReportTab::Journal},
        {"yearly employer-levy list", cmd::DgaJahresliste, ReportTab::DgaJahresliste},
    };
    // The SV statement comes first in the table, so the other reports are opened after its tab has
    // been shown.
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.name);
        Run(t.command);
        QWidget* view = frame->GetTabView()->GetView(t.tab);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(frame->GetTabView()->currentWidget(), view);
        QApplication::processEvents();
        // This format has no transparency, so a pixel left alone reads back exactly as the opaque
        // magenta it was filled with.
        QImage shot(view->size(), QImage::Format_RGB32);
        shot.fill(Qt::magenta);
        view->render(&shot);
        int unpainted = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixel(x, y) != QColor(Qt::magenta).rgb()) continue;
                // The scan runs row by row from the top, and the old count is compared before it
                // goes up, so first keeps the topmost unpainted pixel for the message.
                if (unpainted++ == 0) first = QPoint(x, y);
            }
        }
        EXPECT_EQ(unpainted, 0) << "first at " << first.x() << "," << first.y() << " of " << view->width() << "x"
                                << view->height();
    }
}

TEST_F(AnnualReportsTest, AccountWithoutStoredMonthsShowsZerosAndNein) {
    const long huber = AddEmployee("Huber", [](CAdrRs& a) { a.Svnummer = "1234010180"; });
    auto view = Account(huber);
    const TSpread& g = view->grid();
    EXPECT_EQ(g.value(kCaption, headerRow(1)), "Lohnkonto für 2018");
    EXPECT_EQ(g.value(kCaption, headerRow(2)), "Huber");
    EXPECT_EQ(g.value(4, headerRow(3)), "1234010180");
    EXPECT_EQ(g.value(13, headerRow(4)), "Druckdatum: 11.02.2019");
    EXPECT_EQ(g.value(1, 1), "Gesamt");
    EXPECT_EQ(g.value(13, 1), "Dezember");
    for (int column = 1; column <= 13; ++column) {
        for (int row = 2; row <= 44; ++row) {
            // Row 43 has no yearly total, so it is checked for zero in the month columns only; its
            // total cell is expected to be blank further down.
            if (payroll_account::IsAmountRow(row) && (row != 43 || column > 1)) {
                EXPECT_EQ(Cents(g, column, row), 0) << column << "," << row;
            }
        }
        if (column > 1) {
            EXPECT_EQ(g.value(column, 25), "Nein") << column;
        }
    }
    // Yes-or-no answers belong to single months, so the total column stays blank where the months
    // say "Nein".
    EXPECT_EQ(g.value(1, 25), "");
    EXPECT_EQ(g.value(1, 43), "");
    ExpectProgramCalculatorUntouched();
}

TEST_F(AnnualReportsTest, AccountNamesTheFundByYear) {
    const long huber = AddEmployee("Huber");
    struct Case {
        int year;
        const char* base;
        const char* contribution;
    } cases[] = {{2009, "   MV-Kasse Bemessung", "   MV-Kasse Beitrag"}, {2010, "   BV-Kasse Bemessung", "   BV-Kasse Beitrag"}};
    for (const Case& c : cases) {
        ChoosePeriod(3, c.year);
        auto view = Account(huber);
        EXPECT_EQ(view->grid().value(kCaption, 38), c.base) << c.year;
        EXPECT_EQ(view->grid().value(kCaption, 39), c.contribution) << c.year;
        // The export uses the same caption without the three blanks that indent it on screen,
        // which substr(3) takes off: "   BV-Kasse Bemessung" becomes "BV-Kasse Bemessung".
        EXPECT_EQ(payroll_account::ExportCaption(31, c.year), std::string(c.base).substr(3));
    }
}

TEST_F(AnnualReportsTest, AccountTakesTheFundPayOffTheDbBaseButNotOffTheDzBase) {
    const long huber = AddEmployee("Huber", [](CAdrRs& a) { a.SozStellung = 1; });
    Store(huber, 2018, 4, 2500, [](CTarvCalc& c) {
        // The two payments add up to 500.00, which is the 50000 cents expected as the difference
        // between rows 34 and 33.
        c.BuakBezug = 400;
        c.BuakBezugSz = 100;
        c.BuakDb = 0;
    });
    auto view = Account(huber);
    const TSpread& g = view->grid();
    // Makes sure that taking off 500.00 still leaves an amount above zero, so the difference below
    // can be seen in full. April is column 5.
    ASSERT_GT(Cents(g, 5, 34), 50000);
    EXPECT_EQ(Cents(g, 5, 33), Cents(g, 5, 34) - 50000);
    // April is the only stored month, so the year's total must equal it.
    EXPECT_EQ(Cents(g, 1, 33), Cents(g, 5, 33));
}

TEST_F(AnnualReportsTest, AccountRowsCountThePartialRetirementIncreaseButNotTheFlatRateOne) {
    // Works on a copy, so the amounts set here do not reach the program's calculator.
    CTarvCalc c = g_Calc;
    c.SVBemessungLfd = 2000;
    c.SVBemessungAltersteilzeit = 300;
    c.SVBemZuschlagPauschaliert = 150;
    c.SVSZBemessungGesamt = 1000;
    c.SVSZBemessungATZ = 50;
    const payroll_account::AccountMonth m = payroll_account::AccountMonthOf(c);
    // The current base is 2,000.00 + 300.00 = 2,300.00, without the flat-rate 150.00; the
    // special-payment base is 1,000.00 + 50.00 = 1,050.00.
    EXPECT_EQ(Cents(m.value[36]), 230000);
    EXPECT_EQ(Cents(m.value[37]), 105000);
    const auto e = payroll_account::ExportMonthOf(c);
    // The export takes the plain bases of 2,000.00 and 1,000.00, without either increase.
    EXPECT_EQ(Cents(e[29]), 200000);
    EXPECT_EQ(Cents(e[30]), 100000);
    // The statement's general base counts both increases.
    EXPECT_EQ(Cents(payroll_account::GeneralContributionBase(c)), 245000);
}

TEST_F(AnnualReportsTest, AccountGivesAClientWithoutPayoutTextTheDefault) {
    std::memset(g_CurrentMandant.Auszahlungstext, 0, sizeof g_CurrentMandant.Auszahlungstext);
    const long huber = AddEmployee("Huber");
    auto view = Account(huber);
    // Filling the account writes the default into the global client record itself, not only into
    // the grid.
    EXPECT_STREQ(g_CurrentMandant.Auszahlungstext, "Die Auszahlung erfolgt bis zum letzten des Monats");
    EXPECT_EQ(view->grid().value(8, headerRow(4)), "Die Auszahlung erfolgt bis zum letzten des Monats");
}

TEST_F(AnnualReportsTest, TheAnnualAccountCommandOpensTheAccountOnItsEmployee) {
    RegisterAnnualReports(*frame, g_Calc);
    // Aigner comes before Huber both by entry and by alphabet, so an account that merely opened on
    // the first employee would not pass.
    AddEmployee("Aigner");
    const long huber = AddEmployee("Huber", [](CAdrRs& a) { a.Bezug = 1800; });
    // The command as the program connects it, its dialog answered as a user would: the year's
    // account of Huber is created from his master data.
    MainFrameCalcCommands commands(*frame);
    ConnectAnnualAccount(commands, g_Calc);
    // Has to be in place before the command is triggered, because the dialog holds the program in
    // its modal loop until it is answered.
    WhenDialogShown chosen(CQELJahreskontoerstellungDlg::staticMetaObject, [huber](QDialog& d) {
        auto* employees = d.findChild<QComboBox*>(QStringLiteral("employeeBox"));
        ASSERT_NE(employees, nullptr);
        const int index = employees->findData(static_cast<int>(huber));
        ASSERT_GE(index, 0);
        employees->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, the signal Qt sends when a user picks an
        // entry.
        emit employees->activated(index);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    frame->GetCommand(cmd::Jahreslohnkonto)->trigger();
    ASSERT_TRUE(chosen.ran());
    auto* base = dynamic_cast<CLohnkontoBaseView*>(frame->GetTabView()->GetView(ReportTab::Lohnkonto));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(frame->GetTabView()->currentWidget(), base);
    ASSERT_NE(base->List()->currentItem(), nullptr);
    EXPECT_EQ(base->List()->currentItem()->data(0, Qt::UserRole).toLongLong(), huber);
    const TSpread& g = base->Account()->grid();
    EXPECT_EQ(g.value(kCaption, headerRow(2)), "Huber");
    // Positions the global result record on February, whose amounts the account shows in column 3.
    // The month was stored by the annual account, not by this test.
    ASSERT_TRUE(g_ErgRs.FindPeriod(static_cast<std::int32_t>(huber), 2018, 2, false));
    EXPECT_GT(g_ErgRs.Bruttobezug, 0);
    // The stored amount is a floating-point number; rounding to cents keeps a value such as
    // 1799.9999 from being cut to 179999.
    EXPECT_EQ(Cents(g, 3, 2), std::llround(g_ErgRs.Bruttobezug * 100));
    // The main window's "Kopieren" takes the block from the header corner.
    std::unique_ptr<QMenu> menu(frame->BuildContextMenu(nullptr));
    QAction* copy = nullptr;
    for (QAction* item : menu->actions()) {
        // Menu items are told apart by the command number in their data, so the test does not
        // depend on caption or position.
        if (item->data().toInt() == 32859) copy = item;
    }
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    const QString copied = QApplication::clipboard()->text();
    // The heading comes from the header rows and "Netto Auszahlung" from the caption column, which
    // together show that the copied block includes both kinds of header.
    EXPECT_TRUE(copied.contains("Lohnkonto für 2018")) << copied.toStdString();
    EXPECT_TRUE(copied.contains("Netto Auszahlung"));
}

// The employee list beside a report keeps its 200 pixels and the report takes the rest of the
// window, at the small screen's size as at a larger one.
TEST_F(AnnualReportsTest, TheEmployeeListBesideAReportIs200PixelsWide) {
    RegisterAnnualReports(*frame, g_Calc);
    RegisterL16View(*frame, g_Calc);
    AddEmployee("Huber");
    const struct {
        const char* name;
        int command;
        ReportTab tab;
    } rows[] = {{"payroll account", cmd::Lohnkonto, ReportTab::Lohnkonto}, {"L16", cmd::L16, ReportTab::L16}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        frame->resize(1024, 768);
        frame->show();
        Run(row.command);
        auto* view = dynamic_cast<EmployeeSplitView*>(frame->GetTabView()->GetView(row.tab));
        ASSERT_NE(view, nullptr);
        for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
            frame->resize(size);
            // The new size reaches the splitter and its children through the event loop, so the
            // widths are read only afterwards.
            QCoreApplication::processEvents();
            auto* splitter = view->findChild<QSplitter*>();
            ASSERT_NE(splitter, nullptr);
            EXPECT_EQ(view->List()->width(), 200) << size.width();
            // What remains after the list's 200 pixels and the handle belongs to the report. In a
            // splitter 1000 pixels wide with a handle of 5, that would be 795.
            EXPECT_EQ(splitter->sizes().value(1), splitter->width() - 200 - splitter->handleWidth()) << size.width();
        }
        Run(row.command);  // closes the tab
    }
}

// The main window's accelerators work while a report tab has the focus, in its list or in its
// report: Ctrl+P prints the report, F1 in the list opens the main window's help.
TEST_F(AnnualReportsTest, AcceleratorsWorkFromAReportTab) {
    RegisterAnnualReports(*frame, g_Calc);
    const long huber = AddEmployee("Huber");
    Store(huber, 2018, 3, 2100);
    Run(cmd::Lohnkonto);
    auto* tab = dynamic_cast<CLohnkontoBaseView*>(frame->GetTabView()->GetView(ReportTab::Lohnkonto));
    ASSERT_NE(tab, nullptr);
    frame->show();
    frame->activateWindow();
    // Key focus needs an active window; without the wait, hasFocus below could fail for reasons
    // that have nothing to do with the accelerators.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    struct Row {
        const char* name;
        QWidget* focus;
        std::vector<int> topics;
    };
    // The expected help topic depends on the focused widget: 340 inside the report, 10 in the
    // list.
    const Row rows[] = {{"the report", tab->Account()->findChild<QAbstractItemView*>(), {340}},
                        {"the list", tab->List(), {10}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.focus, nullptr);
        row.focus->setFocus();
        ASSERT_TRUE(row.focus->hasFocus());
        if (!row.topics.empty()) {
            // Lives only for this block, so it records just the help request of this row.
            platform::ui::HelpRecorder help;
            QTest::keySequence(row.focus, QKeySequence(Qt::Key_F1));
            EXPECT_EQ(help.topicIds(), row.topics);
        }
        TempFolder folder;
        const auto pdf = folder / "konto.pdf";
        {
            // The print target exists only while the key is sent and is gone before the file is
            // looked for and read.
            platform::ui::PdfPrintTarget target(pdf);
            QTest::keySequence(row.focus, QKeySequence(Qt::CTRL | Qt::Key_P));
        }
        ASSERT_TRUE(std::filesystem::exists(pdf));
        // The text is read back with the pdftotext program, which has to be installed where the
        // tests run. Finding the name shows that the account was printed, not an empty page.
        EXPECT_NE(commandOutput("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null").find("Huber"), std::string::npos);
    }
}

// A year whose list holds nobody shows no one's header, though the employee record set still
// holds the last employee read (one who left before that year).
TEST_F(AnnualReportsTest, AnEmployeeTabWithNobodyChosenShowsAnEmptyHeader) {
    RegisterAnnualReports(*frame, g_Calc);
    RegisterL16View(*frame, g_Calc);
    const long leaver = AddEmployee("Pichler", [](CAdrRs& a) {
        a.Svnummer = "1231150385";
        a.Eintritt = "01.02.2010";
        // He left in the middle of 2016, so the list of 2016 still holds him and the list of 2018
        // does not.
        a.Austritt = "30.06.2016";
        a.Ausgetreten = 1;
    });
    Store(leaver, 2016, 3, 2100);
    struct Cell {
        int column, row;
        const char* shown;  // in 2016, when he is chosen
    };
    struct Row {
        const char* name;
        int command;
        ReportTab tab;
        // The two tabs keep their grids in different classes. The reference casts throw on a view
        // of the wrong type, so a mix-up ends the test instead of reading through a null pointer.
        std::function<const TSpread&(QWidget&)> grid;
        std::vector<Cell> header;
    };
    const Row rows[] = {
        {"payroll account", cmd::Lohnkonto, ReportTab::Lohnkonto,
         [](QWidget& v) -> const TSpread& { return dynamic_cast<CLohnkontoBaseView&>(v).Account()->grid(); },
         {{kCaption, headerRow(2), "Pichler"}, {4, headerRow(3), "1231150385"}, {9, headerRow(2), "01.02.2010"},
          {9, headerRow(3), "30.06.2016"}}},
        {"L16", cmd::L16, ReportTab::L16,
         [](QWidget& v) -> const TSpread& { return dynamic_cast<CL16BaseView&>(v).Form()->grid(); },
         {{1, 6, "Pichler"}, {8, 6, "1231150385"}, {5, 6, "3"}, {4, 7, "Männlich"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts each row without tabs, so that the command opens its tab instead of closing one
        // left open.
        frame->GetTabView()->CloseReportTabs(true, true);
        ChoosePeriod(3, 2016);
        ASSERT_TRUE(g_AdrRs.FindById(leaver, false));
        Run(row.command);
        QWidget* view = frame->GetTabView()->GetView(row.tab);
        ASSERT_NE(view, nullptr);
        const TSpread& g = row.grid(*view);
        // Shows first that these cells are filled while he is chosen; otherwise finding them empty
        // later would prove nothing.
        for (const Cell& cell : row.header) EXPECT_EQ(g.value(cell.column, cell.row), cell.shown);

        // The period change empties the list; the record set keeps him.
        ChoosePeriod(3, 2018);
        // A precondition of the case: the header has to be empty although the global record is
        // still on him.
        ASSERT_EQ(g_AdrRs.Id, leaver);
        for (const Cell& cell : row.header) {
            EXPECT_EQ(g.value(cell.column, cell.row), "") << cell.column << "/" << cell.row;
        }

        // Opened on the empty year.
        frame->GetTabView()->CloseReportTabs(true, true);
        Run(row.command);
        // The old tab was closed, so the view is fetched again and its grid is read through
        // row.grid. The reference g belongs to the closed tab and must not be used from here on.
        view = frame->GetTabView()->GetView(row.tab);
        ASSERT_NE(view, nullptr);
        for (const Cell& cell : row.header) {
            EXPECT_EQ(row.grid(*view).value(cell.column, cell.row), "") << cell.column << "/" << cell.row;
        }
    }
}

// --- Annual contribution-base statement ---

TEST_F(AnnualReportsTest, StatementSplitsAWorkerWhoBecomesSalariedAndSortsTheClassesApart) {
    const int a1 = SymbolOf("A1");
    const int d1 = SymbolOf("D1");
    const long huber = AddEmployee("Huber", [](CAdrRs& a) { a.SozStellung = 1; });
    const long berger = AddEmployee("Berger", [](CAdrRs& a) { a.SozStellung = 2; });
    for (int month = 1; month <= 12; ++month) {
        // Months 1 to 5 carry the worker's symbol and 6 to 12 the salaried one, while the master
        // data stay at SozStellung 1. The split therefore comes from the symbol stored with each
        // month.
        Store(huber, 2018, month, 2000, [&](CTarvCalc& c) { c.SvSymbol = month < 6 ? a1 : d1; });
    }
    Store(berger, 2018, 3, 1500, [&](CTarvCalc& c) { c.SvSymbol = d1; });
    auto view = Statement(false);
    const TSpread& g = view->grid();
    // Columns are name, class, first month, last month and running number. "ARB" lines come before
    // "ANG" lines, which puts Huber's second line behind Berger although his first one leads the
    // list.
    const std::vector<std::string> expected[] = {{"Huber", "ARB", "01.2018", "05.2018", "1"},
                                                 {"Berger", "ANG", "03.2018", "03.2018", "2"},
                                                 {"Huber", "ANG", "06.2018", "12.2018", "3"}};
    for (int r = 1; r <= 3; ++r) {
        const auto& e = expected[r - 1];
        EXPECT_EQ((std::vector<std::string>{g.value(1, r), g.value(3, r), g.value(4, r), g.value(5, r), g.value(6, r)}), e);
        // With no special payments stored, the lines show "KA" in this column, while the totals
        // row below shows zero.
        EXPECT_EQ(g.value(8, r), "KA");
    }
    EXPECT_EQ(Cents(g, 7, 1), 1000000);
    EXPECT_EQ(Cents(g, 7, 3), 1400000);
    EXPECT_EQ(g.value(1, 4), "Gesamtsummen:");
    // Five months give 10,000.00 and seven give 14,000.00; with Berger's 1,500.00 the total is
    // 25,500.00.
    EXPECT_EQ(Cents(g, 7, 4), 2550000);
    EXPECT_EQ(Cents(g, 8, 4), 0);
    // Three lines and the totals fill rows 1 to 4, and the place, date and signature follow in row
    // 9.
    EXPECT_EQ(g.rowCount(), 9);
    EXPECT_EQ(g.value(1, 9), "Wien, den 11.02.2019");
    EXPECT_EQ(g.value(8, 9), "Firmenstempel und Unterschrift");
    EXPECT_EQ(g.value(3, headerRow(3)), "Für das Jahr 2018");
    EXPECT_EQ(g.value(8, headerRow(1)), "DG-Konto-Nr. 4711");
    ExpectProgramCalculatorUntouched();
}

TEST_F(AnnualReportsTest, StatementMonthsWithoutGrossPayOpenALineButDoNotExtendIt) {
    const int d1 = SymbolOf("D1");
    const long huber = AddEmployee("Huber");
    const auto salaried = [d1](CTarvCalc& c) { c.SvSymbol = d1; };
    // January has no gross pay but still sets the start of the line to 01.2018. April has none
    // either, and the line ends with March.
    Store(huber, 2018, 1, 0, salaried);
    Store(huber, 2018, 2, 2000, salaried);
    Store(huber, 2018, 3, 2000, salaried);
    Store(huber, 2018, 4, 0, salaried);
    auto view = Statement(false);
    const TSpread& g = view->grid();
    EXPECT_EQ(g.value(4, 1), "01.2018");
    EXPECT_EQ(g.value(5, 1), "03.2018");
    // Only February and March add to the base, 2 x 2,000.00.
    EXPECT_EQ(Cents(g, 7, 1), 400000);
}

TEST_F(AnnualReportsTest, StatementShowsSpecialPaymentsAloneWithAGeneralBaseOfZero) {
    const int d1 = SymbolOf("D1");
    const long huber = AddEmployee("Huber");
    // The month has no current pay, only a special payment of 1,000.00, so a line must appear on
    // the strength of that payment alone.
    Store(huber, 2018, 12, 0, [d1](CTarvCalc& c) {
        c.SvSymbol = d1;
        c.SZVarTab001 = 1000;
    });
    auto view = Statement(false);
    const TSpread& g = view->grid();
    ASSERT_EQ(g.value(1, 1), "Huber");
    EXPECT_EQ(Cents(g, 7, 1), 0);
    EXPECT_EQ(Cents(g, 8, 1), 100000);
    EXPECT_EQ(Cents(g, 8, 2), 100000);  // totals
}

TEST_F(AnnualReportsTest, TheMarginalTabListsOnlyMarginalGroups) {
    struct Person {
        const char* name;
        const char* group;
        int sozStellung;
        bool marginal;
    } people[] = {{"Arnold", "N14", 1, true},  {"Bauer", "N24", 2, true}, {"Czerny", "N72", 2, true},
                  {"Dorn", "N72", 1, true},    {"Egger", "D1", 2, false}, {"Fuchs", "A1", 1, false}};
    for (const Person& p : people) {
        const int code = SymbolOf(p.group);
        const long id = AddEmployee(p.name, [&p](CAdrRs& a) { a.SozStellung = static_cast<std::int16_t>(p.sozStellung); });
        Store(id, 2018, 5, 400, [code](CTarvCalc& c) { c.SvSymbol = code; });
    }
    for (const bool marginal : {true, false}) {
        auto view = Statement(marginal);
        std::vector<std::string> expected;
        // Listed "ARB" first, then "ANG".
        for (const char* name : marginal ? std::vector<const char*>{"Arnold", "Dorn", "Bauer", "Czerny"}
                                         : std::vector<const char*>{"Fuchs", "Egger"}) {
            expected.push_back(name);
        }
        EXPECT_EQ(Names(view->grid()), expected) << marginal;
        EXPECT_EQ(view->grid().value(1, headerRow(2)), marginal ? "Geringfügig Beschäftigte" : "");
    }
}

TEST_F(AnnualReportsTest, StatementPutsPageSumsAfterFortyEightLines) {
    const int d1 = SymbolOf("D1");
    for (int i = 1; i <= 49; ++i) {
        char name[16];
        // Two digits keep alphabetical order equal to the order of entry, so DN49 is sure to be
        // the last line.
        std::snprintf(name, sizeof name, "DN%02d", i);
        const long id = AddEmployee(name);
        // Pay differs by employee, from 1,001.00 to 1,049.00, so a line counted on the wrong page
        // would change the sums.
        Store(id, 2018, 1, 1000 + i, [d1](CTarvCalc& c) { c.SvSymbol = d1; });
        // At 48 employees the lines just fill the first page: the totals follow directly in row 49
        // and no page sum may appear.
        if (i == 48) {
            auto view = Statement(false);
            const TSpread& g = view->grid();
            EXPECT_EQ(g.value(1, 49), "Gesamtsummen:");
            for (int r = 1; r <= g.rowCount(); ++r) EXPECT_NE(g.value(1, r), "Seitensummen:") << r;
        }
    }
    auto view = Statement(false);
    const TSpread& g = view->grid();
    EXPECT_EQ(g.value(1, 48), "DN48");
    EXPECT_EQ(g.value(1, 49), "Seitensummen:");
    long long firstPage = 0;
    // In cents: 48 x 100000 plus 100 x (1 + ... + 48), which is 4800000 + 117600 = 4917600.
    for (int i = 1; i <= 48; ++i) firstPage += 100000 + 100 * i;
    EXPECT_EQ(Cents(g, 7, 49), firstPage);
    EXPECT_TRUE(g.pageBreak(50));
    EXPECT_EQ(g.value(1, 50), "DN49");
    // The running number counts lines, not grid rows, so the page sum in row 49 does not shift it.
    EXPECT_EQ(g.value(6, 50), "49");
    EXPECT_EQ(g.value(1, 51), "Seitensummen:");
    EXPECT_EQ(Cents(g, 7, 51), 104900);
    // With more than one page the last page gets a sum of its own, ahead of the totals, even when
    // it holds a single line of 1,049.00.
    EXPECT_EQ(g.value(1, 52), "Gesamtsummen:");
    EXPECT_EQ(Cents(g, 7, 52), firstPage + 104900);

    TempFolder folder;
    const auto pdf = folder / "nachweis.pdf";
    {
        platform::ui::PdfPrintTarget target(pdf);
        // The command prints the view to the PDF target that is active in this block.
        ASSERT_TRUE(view->OnCommand(701));
    }
    const std::string all = commandOutput("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null");
    std::size_t sums = 0;
    // Searching again from at + 1 finds the next occurrence. Two are expected, one for each page,
    // so neither may be lost or repeated in print.
    for (std::size_t at = all.find("Seitensummen:"); at != std::string::npos; at = all.find("Seitensummen:", at + 1)) ++sums;
    EXPECT_EQ(sums, 2u);
    // Page 2 starts with the repeated heading, then line 49.
    const std::vector<std::string> page2 = pageLines(pdf, 2);
    std::string firstLine;
    bool headingSeen = false;
    for (const std::string& line : page2) {
        if (line.find("Beitragsgrundlagennachweis") != std::string::npos) headingSeen = true;
        // The loop ends at the first employee line, so headingSeen can only become true if the
        // heading stands above it.
        if (line.find("DN") != std::string::npos) {
            firstLine = line;
            break;
        }
    }
    EXPECT_TRUE(headingSeen);
    EXPECT_NE(firstLine.find("DN49"), std::string::npos) << firstLine;
}

// From 2019 the contribution bases go to the social insurance month by month in the mBGM and the
// annual statement is gone: both annual tabs tell the clerk so for such a year, on screen and on
// paper, and show nothing of the old form; a year up to 2018 keeps its statement. Each tab is
// opened on the year and also reached from the other year by the period change.
TEST_F(AnnualReportsTest, FromTwentyNineteenTheAnnualTabsSayTheBasesAreReportedMonthly) {
    RegisterAnnualReports(*frame, g_Calc);
    const int d1 = SymbolOf("D1");
    const int n24 = SymbolOf("N24");
    const long huber = AddEmployee("Huber");
    const long bauer = AddEmployee("Bauer");
    for (const int year : {2018, 2026}) {
        // May is left out on purpose: the 2018 line is still expected to run from 03.2018 to
        // 06.2018 without a split.
        for (const int month : {3, 4, 6}) {
            Store(huber, year, month, 2500, [&](CTarvCalc& c) {
                c.SvSymbol = d1;
                if (month == 6) c.SZVarTab001 = 2500;
            });
            // The marginal symbol puts Bauer on the second tab, so in 2018 each tab has exactly
            // one line, with a different name.
            Store(bauer, year, month, 400, [&](CTarvCalc& c) { c.SvSymbol = n24; });
        }
    }
    // The two strings are the two header rows of the notice, so both grid and paper are compared
    // row by row.
    const std::string note[] = {"Ab 2019 werden die Beitragsgrundlagen monatlich mit der mBGM gemeldet;",
                                "ein jährlicher Beitragsgrundlagennachweis entfällt. Die Monatswerte zeigt \"SV - "
                                "Beitragsnachweis\"."};
    struct Tab {
        int command;
        ReportTab tab;
        const char* employee;  // the one line of 2018
    } tabs[] = {{32881, ReportTab::BeitragsgrundlagenAA, "Huber"}, {32884, ReportTab::BeitragsgrundlagenGfg, "Bauer"}};
    struct Path {
        const char* name;
        int openOn;  // the year the tab is opened on; then the period moves to `year`
        int year;
    } paths[] = {{"opened on 2026", 2026, 2026},
                 {"2018 to 2026", 2018, 2026},
                 {"opened on 2018", 2018, 2018},
                 {"2026 to 2018", 2026, 2018}};
    for (const Tab& t : tabs) {
        for (const Path& p : paths) {
            SCOPED_TRACE(std::string(t.employee) + ", " + p.name);
            frame->GetTabView()->CloseReportTabs(true, true);
            // The year has to be set before the command, as the tab fills itself for the period
            // chosen at that moment.
            ChoosePeriod(6, p.openOn);
            Run(t.command);
            auto* view = dynamic_cast<CSVBeitragsgrundlagennachweisView*>(frame->GetTabView()->GetView(t.tab));
            ASSERT_NE(view, nullptr);
            // Runs only for the two paths that switch years. The open view is refilled in place,
            // so the pointer fetched above is still used afterwards.
            if (p.year != p.openOn) ChoosePeriod(6, p.year);
            const TSpread& g = view->grid();
            EXPECT_EQ(g.value(3, headerRow(3)), "Für das Jahr " + std::to_string(p.year));

            TempFolder folder;
            const auto pdf = folder / "nachweis.pdf";
            {
                platform::ui::PdfPrintTarget target(pdf);
                ASSERT_TRUE(view->OnCommand(701));
            }
            const std::string paper = commandOutput("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null");
            if (p.year >= 2019) {
                EXPECT_EQ(g.value(1, headerRow(5)), note[0]);
                EXPECT_EQ(g.value(1, headerRow(6)), note[1]);
                // Both employees have stored months in 2026 too, so an empty grid comes from the
                // year and not from a lack of data.
                EXPECT_EQ(g.rowCount(), 0);
                EXPECT_EQ(g.value(8, headerRow(3)), "");
                for (const std::string& line : note) EXPECT_NE(paper.find(line), std::string::npos) << paper;
                // Captions, totals, sheet number, signature and both names must be gone from the
                // paper, not just covered by the notice.
                for (const char* old : {"Dienstnehmer", "Gesamtsummen", "Blatt-Nr.", "Huber", "Bauer", "Firmenstempel"}) {
                    EXPECT_EQ(paper.find(old), std::string::npos) << old << "\n" << paper;
                }
            } else {
                EXPECT_EQ(g.value(1, 1), t.employee);
                EXPECT_EQ(g.value(4, 1), "03.2018");
                EXPECT_EQ(g.value(5, 1), "06.2018");
                EXPECT_EQ(g.value(1, 2), "Gesamtsummen:");
                EXPECT_EQ(g.value(6, headerRow(6)), "Lfd.Nr.");
                EXPECT_EQ(g.value(8, headerRow(3)), "Blatt-Nr. 1");
                for (const char* old : {"Dienstnehmer", "Gesamtsummen:", "Blatt-Nr. 1", t.employee, "Firmenstempel"}) {
                    EXPECT_NE(paper.find(old), std::string::npos) << old << "\n" << paper;
                }
                // The reverse check: after switching back from 2026, nothing of the notice may
                // remain on the 2018 form.
                EXPECT_EQ(paper.find("mBGM"), std::string::npos) << paper;
            }
        }
    }
}

TEST_F(AnnualReportsTest, TheRegisteredCommandsOpenTheirTabsAndThePeriodChangeRefillsThem) {
    RegisterAnnualReports(*frame, g_Calc);
    const long huber = AddEmployee("Huber");
    Store(huber, 2018, 3, 2100, [](CTarvCalc& c) { c.SvSymbol = SymbolOf("D1"); });
    struct Case {
        int command;
        ReportTab tab;
        const char* title;
    } cases[] = {{32881, ReportTab::BeitragsgrundlagenAA, "SV - Arbeiter u. Angestellte"},
                 {32884, ReportTab::BeitragsgrundlagenGfg, "SV - Geringfügig"},
                 {32816, ReportTab::Lohnkonto, "Lohnkonto"},
                 {32886, ReportTab::Journal, "Berechnungsjournal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Brings the enabled state of the commands up to date before it is read.
        frame->UpdateCommands();
        ASSERT_TRUE(frame->GetCommand(c.command)->isEnabled());
        Run(c.command);
        QWidget* view = frame->GetTabView()->GetView(c.tab);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(frame->GetTabView()->tabText(frame->GetTabView()->indexOf(view)), QString::fromUtf8(c.title));
        if (auto* statement = dynamic_cast<CSVBeitragsgrundlagennachweisView*>(view)) {
            EXPECT_EQ(statement->IsMarginal(), c.tab == ReportTab::BeitragsgrundlagenGfg);
            // Huber has the symbol of group D1, so the marginal statement has no line of his to
            // compare.
            if (statement->IsMarginal()) continue;
            EXPECT_EQ(statement->grid().value(1, 1), "Huber");
            ChoosePeriod(3, 2017);
            EXPECT_EQ(statement->grid().value(3, headerRow(3)), "Für das Jahr 2017");
            // Nothing is stored for 2017, so the refilled grid has no rows, not even totals. Going
            // back to 2018 must bring the line back and also restores the period for the next
            // case.
            EXPECT_EQ(statement->grid().rowCount(), 0);
            ChoosePeriod(3, 2018);
            EXPECT_EQ(statement->grid().value(1, 1), "Huber");
        }
        if (auto* account = dynamic_cast<CLohnkontoBaseView*>(view)) {
            const TSpread& g = account->Account()->grid();
            // March stands in column 4, and row 2 holds the gross pay of 2,100.00.
            EXPECT_EQ(Cents(g, 4, 2), 210000);
            ChoosePeriod(3, 2017);
            EXPECT_EQ(g.value(kCaption, headerRow(1)), "Lohnkonto für 2017");
            EXPECT_EQ(Cents(g, 4, 2), 0);
            ChoosePeriod(3, 2018);
            EXPECT_EQ(Cents(g, 4, 2), 210000);
        }
    }
}

// --- Payroll journal ---

class JournalTest : public AnnualReportsTest {
protected:
    std::unique_ptr<CJournalView> Journal() {
        auto view = std::make_unique<CJournalView>(g_Calc, ProgramCalculationRecords());
        view->OnInitialUpdate();
        return view;
    }
    static QTreeWidgetItem* Row(CJournalView& view, const std::string& name) {
        for (int i = 0; i < view.topLevelItemCount(); ++i) {
            if (view.topLevelItem(i)->text(0).toStdString() == name) return view.topLevelItem(i);
        }
        // A null result means that the employee is not listed; some tests expect that, so callers
        // that go on to read amounts need the row to exist.
        return nullptr;
    }
    static std::vector<std::string> Amounts(const QTreeWidgetItem* item) {
        std::vector<std::string> texts;
        // Columns 2 to 7 are the six amounts from gross to net pay. Name and exit before them and
        // the two columns after them are left out.
        for (int c = 2; c < 8; ++c) texts.push_back(item->text(c).toStdString());
        return texts;
    }
    static std::vector<std::string> Stored(const CTarvCalc& month) {
        // Only the employee, year and month of the argument are used as the key. The call moves
        // the global result record to that month and returns formatted copies, which stay as they
        // are when the month is stored again.
        EXPECT_TRUE(g_ErgRs.FindPeriod(month.AdrId, month.Jahr, month.Monat, false));
        // The order has to match the journal's columns 2 to 7, because the two lists are compared
        // element by element.
        return {FormatBetrag(g_ErgRs.Bruttobezug), FormatBetrag(g_ErgRs.SV), FormatBetrag(g_ErgRs.LSt),
                FormatBetrag(g_ErgRs.Abzuegegesamt), FormatBetrag(g_ErgRs.Aufwandentschaedigung),
                FormatBetrag(g_ErgRs.Nettobezug)};
    }
};

TEST_F(JournalTest, ListsTheYearsLeaversWithTheirExitAndLeavesEarlierOnesOut) {
    AddEmployee("Aktiv");
    AddEmployee("Frueher", [](CAdrRs& a) {
        a.Ausgetreten = 1;
        a.Austritt = "30.06.2017";
    });
    AddEmployee("Heuer", [](CAdrRs& a) {
        a.Ausgetreten = 1;
        a.Austritt = "31.01.2018";
    });
    auto view = Journal();
    ASSERT_EQ(view->topLevelItemCount(), 2);
    EXPECT_EQ(Row(*view, "Frueher"), nullptr);
    const QTreeWidgetItem* active = Row(*view, "Aktiv");
    const QTreeWidgetItem* left = Row(*view, "Heuer");
    ASSERT_TRUE(active && left);
    // The exit cell of an active employee holds a single blank, not an empty text.
    EXPECT_EQ(active->text(1), " ");
    // The row's picture follows the exit: 0 for someone still employed, 1 for someone who has
    // left.
    EXPECT_EQ(active->data(0, ListImageRole).toInt(), 0);
    EXPECT_EQ(left->text(1), "31.01.2018");
    EXPECT_EQ(left->data(0, ListImageRole).toInt(), 1);
    // An employee without a stored month is still listed, with six zero amounts.
    EXPECT_EQ(Amounts(active), std::vector<std::string>(6, "0,00"));
    QStringList heads;
    for (int c = 0; c < view->columnCount(); ++c) heads << view->headerItem()->text(c);
    EXPECT_EQ(heads.join(","), "Dienstnehmer,Austritt,Bruttobezug,SV,LSt,Abzüge gesamt,Aufwandent.,Nettobezug,"
                               "Familienbonus,Prämien LSt-frei");
}

TEST_F(JournalTest, ShowsTheStoredResultsAndLooksUpTheLastRuleYearForLaterYears) {
    const long huber = AddEmployee("Huber");
    const CTarvCalc march = Store(huber, 2026, 3, 2345.67);
    const std::vector<std::string> stored = Stored(march);
    auto view = Journal();
    view->FillJournal(2026, 3);
    EXPECT_EQ(Amounts(Row(*view, "Huber")), stored);
    EXPECT_EQ(stored[0], "2.345,67");
    EXPECT_EQ(Row(*view, "Huber")->data(0, Qt::UserRole).toLongLong(), huber);
    // Nothing was stored under 2027, yet the row shows the amounts of March 2026, because the
    // lookup goes to the last year that has rules.
    view->FillJournal(2027, 3);
    EXPECT_EQ(Amounts(Row(*view, "Huber")), stored);
    // A month without a result goes back to zeros; March's amounts must not stay in the row.
    view->FillJournal(2026, 4);
    EXPECT_EQ(Amounts(Row(*view, "Huber")), std::vector<std::string>(6, "0,00"));
    // Master data changed later: the journal still shows what was stored.
    ASSERT_TRUE(g_AdrRs.FindById(huber, false));
    // The record found above is put into edit mode before its fields are set, and UpdateRecord
    // then writes them.
    ASSERT_TRUE(g_AdrRs.DoEdit(true));
    g_AdrRs.Alleinverdiener = 1;
    g_AdrRs.Pendlerpauschale = 1;
    ASSERT_TRUE(g_AdrRs.UpdateRecord(true));
    view->FillJournal(2026, 3);
    EXPECT_EQ(Amounts(Row(*view, "Huber")), stored);
}

// The journal shows the employees as the file holds them when it is filled: one another user
// deleted since the program read its employee list no longer cuts the list short at his place,
// and one he entered since is there.
TEST_F(JournalTest, ShowsTheEmployeesAnotherUserDeletedOrEnteredAsTheFileHoldsThem) {
    const long huber = AddEmployee("Huber");
    // Maier sorts between the other two, so a fill that stopped at the deleted employee would lose
    // Pichler as well.
    const long maier = AddEmployee("Maier");
    const long pichler = AddEmployee("Pichler");
    Store(huber, 2018, 3, 2100);
    const CTarvCalc march = Store(pichler, 2018, 3, 2345.67);
    const std::vector<std::string> stored = Stored(march);
    auto view = Journal();
    ASSERT_EQ(view->topLevelItemCount(), 3);
    {
        // The second user gets a connection and a record set of his own, so the program's global
        // employee list learns nothing of the changes by itself.
        CDb other;
        other.SetPassword(kDbPassword);
        ASSERT_TRUE(other.Open(ClientDatabase()));
        other.GetDatabase().execute("DELETE FROM Adressen WHERE Id = " + std::to_string(maier));
        CAdrRs employees;
        employees.SetDatabase(other);
        ASSERT_TRUE(employees.OpenTable());
        employees.ResetFields();
        employees.Suchname = "Zach";
        ASSERT_TRUE(employees.AddRecord(true));
        // The record set is closed before the database it works on.
        employees.DoClose(true);
        ASSERT_TRUE(other.Close(true));
    }
    view->FillJournal(2018, 3);
    QStringList names;
    for (int i = 0; i < view->topLevelItemCount(); ++i) names << view->topLevelItem(i)->text(0);
    EXPECT_EQ(names.join(",").toStdString(), "Huber,Pichler,Zach");
    ASSERT_NE(Row(*view, "Pichler"), nullptr);
    EXPECT_EQ(Amounts(Row(*view, "Pichler")), stored);
    EXPECT_EQ(Row(*view, "Pichler")->data(0, Qt::UserRole).toLongLong(), pichler);
    ASSERT_NE(Row(*view, "Zach"), nullptr);
    EXPECT_EQ(Amounts(Row(*view, "Zach")), std::vector<std::string>(6, "0,00"));
    // The fill must cope with the deleted employee without showing a message.
    EXPECT_EQ(messages.texts(), std::vector<std::string>{});
}

TEST_F(JournalTest, TheBatchRunOpensTheJournalAndRefillsItAfterOk) {
    RegisterAnnualReports(*frame, g_Calc);
    const long huber = AddEmployee("Huber", [](CAdrRs& a) { a.Bezug = 1800; });
    ASSERT_EQ(frame->GetTabView()->GetView(ReportTab::Journal), nullptr);
    std::vector<std::string> shownDuringRun;
    // The command as the program connects it; the batch dialog computes every employee.
    CMainFrame* owner = frame;
    // The frame pointer is copied into a local, so the stored command does not hold on to the test
    // object. OnSchnellabrechnung receives the dialog as a callable, which lets it open the
    // journal before the batch run starts.
    frame->SetApplicationCommand(cmd::Schnellabrechnung,
                                 [owner] { owner->OnSchnellabrechnung([owner] { return RunBatchDialog(owner); }); });
    WhenDialogShown batch(CBatchDlg::staticMetaObject, [&](QDialog& d) {
        // Runs while the dialog is open: the journal must be there already, still showing the
        // amounts from before the run.
        auto* open = dynamic_cast<CJournalView*>(frame->GetTabView()->GetView(ReportTab::Journal));
        EXPECT_NE(open, nullptr);
        if (open) shownDuringRun = Amounts(Row(*open, "Huber"));
        d.findChild<QRadioButton*>(QStringLiteral("allRadio"))->click();
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    frame->GetCommand(cmd::Schnellabrechnung)->trigger();
    ASSERT_TRUE(batch.ran());
    EXPECT_EQ(shownDuringRun, std::vector<std::string>(6, "0,00"));
    auto* journal = dynamic_cast<CJournalView*>(frame->GetTabView()->GetView(ReportTab::Journal));
    ASSERT_NE(journal, nullptr);
    // The journal shows what the run stored for March.
    CTarvCalc march;
    // These three key fields are all that Stored needs to find the month; the calculator itself
    // computes nothing here.
    march.AdrId = static_cast<std::int32_t>(huber);
    march.Jahr = 2018;
    march.Monat = 3;
    const std::vector<std::string> shown = Amounts(Row(*journal, "Huber"));
    // Guards the next comparison, which would also hold if the run had stored nothing but zeros.
    EXPECT_NE(shown, std::vector<std::string>(6, "0,00"));
    EXPECT_EQ(shown, Stored(march));
}

// The journal stays open beside the calculation window: a month stored there again shows in the
// journal at once, not only after another month is chosen.
TEST_F(JournalTest, AMonthStoredAgainInTheCalculationWindowShowsInTheOpenJournal) {
    const long huber = AddEmployee("Huber", [](CAdrRs& a) { a.Bezug = 2400; });
    Run(cmd::Lohnberechnung);
    ASSERT_TRUE(frame->GetCalcWindow() != nullptr && frame->GetCalcWindow()->isVisible());
    auto* page = frame->GetCalcWindow()->findChild<CBerechPage*>();
    ASSERT_NE(page, nullptr);
    auto* employees = page->findChild<QComboBox*>(QStringLiteral("employeeBox"));
    ASSERT_NE(employees, nullptr);
    const int index = employees->findData(static_cast<int>(huber));
    ASSERT_GE(index, 0);
    employees->setCurrentIndex(index);
    emit employees->activated(index);
    auto* taxFree = page->findChild<CCurrencyEdit*>(QStringLiteral("lstFreiEdit"));
    ASSERT_NE(taxFree, nullptr);
    const auto storeWithTaxFree = [&](const char* amount) {
        taxFree->selectAll();
        QTest::keyClicks(taxFree, QString::fromLatin1(amount));
        // Takes the typed amount over into the page's input before the month is saved.
        page->ApplyInputs(1);
        Run(cmd::Save);
    };
    CTarvCalc march;
    march.AdrId = static_cast<std::int32_t>(huber);
    march.Jahr = 2018;
    march.Monat = 3;

    storeWithTaxFree("0");
    // Read from the result record before the journal is opened, so the expected amounts do not
    // come from the view under test.
    const std::vector<std::string> first = Stored(march);
    Run(cmd::Journal);
    auto* journal = dynamic_cast<CJournalView*>(frame->GetTabView()->GetView(ReportTab::Journal));
    ASSERT_NE(journal, nullptr);
    ASSERT_TRUE(frame->GetCalcWindow()->isVisible());
    ASSERT_NE(Row(*journal, "Huber"), nullptr);
    EXPECT_EQ(Amounts(Row(*journal, "Huber")), first);

    // A lower wage tax: the journal's row follows the new store.
    if (page->State().employeeId != huber) {
        employees->setCurrentIndex(index);
        emit employees->activated(index);
    }
    storeWithTaxFree("500");
    const std::vector<std::string> second = Stored(march);
    // The two stores must differ; with equal amounts a journal that had not been refreshed would
    // pass as well.
    ASSERT_NE(second, first);
    ASSERT_NE(Row(*journal, "Huber"), nullptr);
    EXPECT_EQ(Amounts(Row(*journal, "Huber")), second);
    EXPECT_EQ(journal->topLevelItemCount(), 1);
}

TEST(ContributionBaseRules, ClassPredicatesAndPageSums) {
    using namespace contribution_base;
    struct Case {
        int code;
        const char* group;
        int soz;
        bool arb, ang, gArb, gAng;
    } cases[] = {
        {20, "A1", 2, true, false, false, false},     {1, "D1", 1, false, true, false, false},
        {170, "N14", 1, false, false, true, false},   {169, "N24", 2, false, true, false, true},
        {300, "N72", 1, false, false, true, false},   {300, "N72", 2, false, false, false, true},
        {300, "N72", 0, false, false, false, false},  {301, "N11", 1, true, false, false, false},
        {301, "n11", 2, false, true, false, false},   {1000, "X", 1, true, false, false, false},
        {1000, "X", 2, false, false, false, false},    {1000, "D1", 1, true, true, false, false},
        {1001, "D1", 1, true, false, false, false},   {1001, "N14u", 2, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.group + " " + std::to_string(c.soz));
        EXPECT_EQ(IsArbeiterBGN(c.code, c.group, c.soz), c.arb);
        EXPECT_EQ(IsAngestellterBGN(c.code, c.group, c.soz), c.ang);
        // The marginal predicates see only the group and soz, so the symbol's code cannot change
        // their answer.
        EXPECT_EQ(IsGeringfuegigArbeiterBGN(c.group, c.soz), c.gArb);
        EXPECT_EQ(IsGeringfuegigAngestellterBGN(c.group, c.soz), c.gAng);
    }
    // Leading blanks are skipped and the code ends at the next blank.
    EXPECT_EQ(GroupCodeOf("  N14 Arbeiter gering"), "N14");
    EXPECT_EQ(PageSumsAfter(48), std::vector<int>{});
    EXPECT_EQ(PageSumsAfter(49), std::vector<int>{48});
    EXPECT_EQ(PageSumsAfter(97), std::vector<int>{48});
    EXPECT_EQ(PageSumsAfter(98), (std::vector<int>{48, 97}));
}

TEST(ContributionBaseRules, AClassTextWithoutAnAnswerStaysAndTheLastLineIsKept) {
    using namespace contribution_base;
    const auto employee = [](long id) { return Employee{id == 1 ? "Eins" : "Zwei", "", 1}; };
    // Code 1 gives a worker's group, code 2 a group that belongs to no class, and any other code,
    // such as 1001 below, a marginal one.
    const auto group = [](int code) { return std::string(code == 1 ? "A1" : code == 2 ? "XX" : "N14"); };
    const auto pay = [](double general) {
        // The bases are handed over as a function, so the collector can decide for itself whether
        // it needs them; the second value is zero throughout.
        return [general]() -> std::optional<Bases> { return Bases{general, 0}; };
    };
    LineCollector collector(false, employee, group);
    // The arguments are employee, month, symbol code and pay. A new employee number starts a new
    // line, so the rows of one employee have to follow one another.
    collector.Add(1, 1, 1, pay(100));
    collector.Add(2, 1, 2, pay(50));  // neither class: keeps "ARB"
    collector.Add(2, 2, 1, pay(60));
    // A user symbol of a worker that is also marginal joins the line but adds nothing; as the
    // year's last row it must not lose the line.
    collector.Add(2, 3, 1001, pay(70));
    const std::vector<Line> lines = collector.Finish();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "Eins");
    EXPECT_EQ(lines[1].name, "Zwei");
    EXPECT_EQ(lines[1].classText, "ARB");
    EXPECT_EQ(lines[1].firstMonth, 1);
    // The third month adds no pay and does not move the end of the line, which stays at February.
    EXPECT_EQ(lines[1].lastMonth, 2);
    // 50.00 + 60.00 = 110.00; the 70.00 of the marginal user symbol is left out.
    EXPECT_EQ(lines[1].general, Money::FromCents(11000));
}

}  // namespace
