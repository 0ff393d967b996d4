/*
 * Checks how the tabbed main view opens, closes, refreshes and orders its report tabs. The fixture
 * registers recording views in place of real reports; they write their calls to a shared log, and
 * the tests compare that log with the tab titles and with the view kept for each report. Most
 * report commands work as a switch: the first call opens the tab, the next one closes it. What a
 * test has left open therefore changes what the following command does.
 */
#include "payroll_app/shell/CVenzaTabView.h"

#include <QTabBar>

#include <gtest/gtest.h>

#include <algorithm>

#include "payroll_app/shell/tests/ShellTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// The order of the members matters. They are destroyed in reverse, so the tabs and their views go
// while the calculator and the log they use still exist. The period 2016/4 set here reappears in
// the refresh entries of the log.
class CVenzaTabViewTest : public ::testing::Test {
protected:
    CVenzaTabViewTest() {
        calc.SetAbrechnungsjahr(2016);
        calc.SetAbrechnungsmonat(4);
        classes.RegisterAll(tabs);
    }

    // Finds an entry anywhere in the log, for checks where its position does not matter.
    bool Logged(const std::string& entry) const {
        return std::find(classes.log.begin(), classes.log.end(), entry) != classes.log.end();
    }

    ViewClasses classes;
    CTarvCalc calc;
    CVenzaTabView tabs{calc, TabCreateContext{}};
};

// One report command with its expected result. The command is held as a pointer to a member
// function, so a single loop can run them all.
struct OpenerRow {
    const char* title;
    void (CVenzaTabView::*open)();
    ReportTab report;
    int image;
    bool secondPressCloses;
};

const OpenerRow kOpeners[] = {
    {"Lohnkonto", &CVenzaTabView::ShowLohnkonto, ReportTab::Lohnkonto, 16, true},
    {"Dienstnehmerliste", &CVenzaTabView::ShowDienstnehmerliste, ReportTab::Dienstnehmerliste, 16, true},
    {"Dienstgeberliste", &CVenzaTabView::ShowDienstgeberliste, ReportTab::Dienstgeberliste, 16, true},
    {"Dienstgeberabgaben Jahresliste", &CVenzaTabView::ShowDgaJahresliste, ReportTab::DgaJahresliste, 11, true},
    {"L16", &CVenzaTabView::ShowL16, ReportTab::L16, 15, true},
    {"SV - Arbeiter u. Angestellte", &CVenzaTabView::ShowBeitragsgrundlagenAA, ReportTab::BeitragsgrundlagenAA, 11, true},
    {"SV - Geringfügig", &CVenzaTabView::ShowBeitragsgrundlagenGfg, ReportTab::BeitragsgrundlagenGfg, 11, true},
    // The statement closes every report tab first, itself included, so it opens anew.
    {"SV - Beitragsnachweis", &CVenzaTabView::ShowBeitragsnachweis, ReportTab::Beitragsnachweis, 11, false},
};

}  // namespace

TEST_F(CVenzaTabViewTest, ReportOpenersOpenTheirTabAndTheSecondPressClosesIt) {
    for (const OpenerRow& row : kOpeners) {
        SCOPED_TRACE(row.title);
        // Every row ends with no tab open and starts with an empty log, so the exact comparisons
        // below see this row's report alone.
        classes.log.clear();
        (tabs.*row.open)();
        ASSERT_EQ(TabTitles(tabs), Strings{row.title});
        EXPECT_EQ(tabs.GetTabImage(0), row.image);
        QWidget* first = tabs.GetView(row.report);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(tabs.widget(0), first);
        EXPECT_EQ(tabs.GetCurSelTab(), 0);
        EXPECT_EQ(static_cast<RecordingReportView*>(first)->report, row.report);
        // Opening only initialises the view; a refresh on top would add a second entry and fail
        // here.
        EXPECT_EQ(classes.log, Strings{std::string(row.title) + " init"});

        (tabs.*row.open)();
        if (row.secondPressCloses) {
            EXPECT_TRUE(TabTitles(tabs).empty());
            EXPECT_EQ(tabs.GetView(row.report), nullptr);
        } else {
            EXPECT_EQ(TabTitles(tabs), Strings{row.title});
            EXPECT_NE(tabs.GetView(row.report), nullptr);
            // The reopened statement would otherwise remain as an extra tab in the next row.
            tabs.CloseReportTabs(true, true);
        }
        // Holds for both kinds of row: the statement's first view was closed too, before the
        // second one opened.
        EXPECT_TRUE(Logged(std::string(row.title) + " closed"));
    }
}

TEST_F(CVenzaTabViewTest, TheJournalComesFirstWithTheImageOfALoneOrAnAddedTab) {
    tabs.ShowJournal();
    EXPECT_EQ(TabTitles(tabs), Strings{"Berechnungsjournal"});
    // The image depends on what is open at that moment: 11 when the journal is the only tab, 20
    // when it joins others, as further down.
    EXPECT_EQ(tabs.GetTabImage(0), 11);
    tabs.ShowJournal();
    EXPECT_TRUE(TabTitles(tabs).empty());
    EXPECT_EQ(tabs.GetView(ReportTab::Journal), nullptr);

    tabs.ShowLohnkonto();
    tabs.ShowL16();
    tabs.ShowJournal();
    // The journal was opened last, but it is inserted in front of the others and selected.
    EXPECT_EQ(TabTitles(tabs), (Strings{"Berechnungsjournal", "Lohnkonto", "L16"}));
    EXPECT_EQ(tabs.GetTabImage(0), 20);
    EXPECT_EQ(tabs.GetCurSelTab(), 0);
    EXPECT_EQ(tabs.widget(0), tabs.GetView(ReportTab::Journal));
}

TEST_F(CVenzaTabViewTest, TheContributionStatementClosesEveryOtherReport) {
    tabs.ShowJournal();
    tabs.ShowLohnkonto();
    tabs.ShowDienstnehmerliste();
    tabs.ShowBeitragsnachweis();
    EXPECT_EQ(TabTitles(tabs), Strings{"SV - Beitragsnachweis"});
    // The views must be forgotten along with their tabs, or a later refresh would still reach for
    // them.
    for (ReportTab closed : {ReportTab::Journal, ReportTab::Lohnkonto, ReportTab::Dienstnehmerliste}) {
        EXPECT_EQ(tabs.GetView(closed), nullptr);
    }
}

TEST_F(CVenzaTabViewTest, AnAnnualBaseStatementLeavesTheEmployeeListOpenButNoLongerRefreshed) {
    tabs.ShowJournal();
    tabs.ShowDienstnehmerliste();
    tabs.ShowBeitragsgrundlagenGfg();
    EXPECT_EQ(TabTitles(tabs), (Strings{"Dienstnehmerliste", "SV - Geringfügig"}));
    // The tab is still there, but no view is kept for the report any more. That is why the refresh
    // below logs the statement alone.
    EXPECT_EQ(tabs.GetView(ReportTab::Dienstnehmerliste), nullptr);

    classes.log.clear();
    tabs.RefreshViews();
    EXPECT_EQ(classes.log, Strings{"SV - Geringfügig refresh 2016/4"});

    // The list command closes the statement and its own tab.
    tabs.ShowDienstnehmerliste();
    EXPECT_TRUE(TabTitles(tabs).empty());
    EXPECT_EQ(tabs.GetView(ReportTab::BeitragsgrundlagenGfg), nullptr);
}

TEST_F(CVenzaTabViewTest, APeriodChangeReloadsTheOpenReportsAndKeepsTheSelectedTab) {
    // Opened in this order, the journal still takes position 0 and L16 moves to 1, so selecting
    // tab 1 selects L16.
    tabs.ShowL16();
    tabs.ShowJournal();
    tabs.SetActiveTab(1);
    classes.log.clear();
    calc.SetAbrechnungsmonat(9);
    tabs.RefreshViews();
    // The new month appears in both entries, so the views get the period at the time of the
    // refresh, not the one they were opened with.
    EXPECT_EQ(classes.log, (Strings{"Berechnungsjournal refresh 2016/9", "L16 refresh 2016/9"}));
    EXPECT_EQ(tabs.GetCurSelTab(), 1);
}

TEST_F(CVenzaTabViewTest, TabsAreFoundWhateverTheCaseOfTheirTitle) {
    // Position -1 appends. These plain widgets were not opened by a report command, so only their
    // titles can identify them.
    tabs.InsertTab(-1, new QWidget, "lohnkonto", 16);
    tabs.InsertTab(-1, new QWidget, "L16", 15);
    EXPECT_EQ(tabs.FindTab("Lohnkonto"), 0);
    EXPECT_EQ(tabs.FindTab("l16"), 1);
    EXPECT_EQ(tabs.FindTab("Dienstnehmerliste"), -1);
    // The command recognises the lower-case tab as its own and closes it instead of opening a
    // second one.
    tabs.ShowLohnkonto();
    EXPECT_EQ(TabTitles(tabs), Strings{"L16"});
}

TEST_F(CVenzaTabViewTest, AReportWithoutAViewClassOpensNoTab) {
    // Shares the calculator but has no view classes registered, unlike the fixture's tabs.
    CVenzaTabView bare(calc, TabCreateContext{});
    EXPECT_FALSE(bare.HasViewClass(ReportTab::Lohnkonto));
    bare.ShowLohnkonto();
    bare.ShowJournal();
    // The second way to end up without a view: a class is registered, but its factory returns
    // null. The result must be the same, with no tab and no view kept.
    bare.SetViewClass(ReportTab::L16, [](ReportTab, const TabCreateContext&) -> QWidget* { return nullptr; });
    bare.ShowL16();
    EXPECT_EQ(bare.count(), 0);
    EXPECT_EQ(bare.GetView(ReportTab::Lohnkonto), nullptr);
    EXPECT_EQ(bare.GetView(ReportTab::L16), nullptr);
}

TEST_F(CVenzaTabViewTest, ThePayrollAccountOpensForOneEmployee) {
    tabs.ShowJournal();
    // Unlike the plain command, this one is no switch. The call for 43 keeps the open tab and
    // shows the other employee in it, hence a single init entry in the log. The journal stays open
    // as well.
    tabs.ShowLohnkontoFor(42);
    EXPECT_EQ(TabTitles(tabs), (Strings{"Berechnungsjournal", "Lohnkonto"}));
    EXPECT_EQ(tabs.GetCurSelTab(), 1);
    tabs.ShowLohnkontoFor(43);
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(classes.log, (Strings{"Berechnungsjournal init", "Lohnkonto init", "Lohnkonto employee 42 shown",
                                    "Lohnkonto employee 43 shown"}));
}

TEST_F(CVenzaTabViewTest, TheWageSlipModuleOpensOnceAndImportsOrOpensAProject) {
    tabs.ShowJournal();
    tabs.ShowLohnkonto();
    // A file path makes the module import that file. With an empty path it opens a project instead
    // and passes on the flag, logged as 0 or 1.
    tabs.ShowDienstgebermeldung(true, "/daten/L16_2017.asc");
    EXPECT_EQ(TabTitles(tabs), Strings{"Dienstgebermeldung"});
    EXPECT_EQ(tabs.GetTabImage(0), 15);
    ASSERT_NE(tabs.GetWageSlipModule(), nullptr);

    tabs.ShowDienstgebermeldung(false, "");
    tabs.ShowDienstgebermeldung(true, "");
    EXPECT_EQ(tabs.count(), 1);
    // Only the last four entries are compared, as the log begins with those of the journal and the
    // payroll account. A single init shows that the later calls reused the module.
    EXPECT_EQ(Strings(classes.log.end() - 4, classes.log.end()),
              (Strings{"module init", "module import /daten/L16_2017.asc", "module open 0", "module open 1"}));

    // Other reports close the module.
    tabs.ShowL16();
    EXPECT_EQ(TabTitles(tabs), Strings{"L16"});
    EXPECT_EQ(tabs.GetWageSlipModule(), nullptr);
}

TEST_F(CVenzaTabViewTest, ClosingReportTabsKeepsJournalAndPayrollAccountWhenAsked) {
    struct Row {
        bool closeJournal, closeLohnkonto;
        Strings left;
    };
    // The first two values say whether the journal and the payroll account are closed too. The
    // annual list opened below has no such choice and is gone in every row.
    const Row rows[] = {
        {false, false, {"Berechnungsjournal", "Lohnkonto"}},
        {false, true, {"Berechnungsjournal"}},
        {true, false, {"Lohnkonto"}},
        {true, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.closeJournal << row.closeLohnkonto);
        // Needed because the commands are switches: the first row leaves the journal open, and
        // without this line the next ShowJournal would close it.
        tabs.CloseReportTabs(true, true);
        tabs.ShowJournal();
        tabs.ShowLohnkonto();
        tabs.ShowDgaJahresliste();
        tabs.CloseReportTabs(row.closeJournal, row.closeLohnkonto);
        EXPECT_EQ(TabTitles(tabs), row.left);
        EXPECT_EQ(tabs.GetView(ReportTab::Journal) != nullptr, !row.closeJournal);
        EXPECT_EQ(tabs.GetView(ReportTab::Lohnkonto) != nullptr, !row.closeLohnkonto);
        EXPECT_EQ(tabs.GetView(ReportTab::DgaJahresliste), nullptr);
    }
}

TEST_F(CVenzaTabViewTest, TheMainTabViewIsKnownWhileItLives) {
    QWidget frame;
    {
        // A frame in the context makes this view the main one. The fixture's own tabs have an
        // empty context and do not register, so both globals are empty again once this view is
        // destroyed. The frame is declared outside the block and outlives the view.
        CVenzaTabView main(calc, TabCreateContext{&frame});
        EXPECT_EQ(g_pMainTabView, &main);
        EXPECT_EQ(g_MainTabCreateContext.frame, &frame);
    }
    EXPECT_EQ(g_pMainTabView, nullptr);
    EXPECT_EQ(g_MainTabCreateContext.frame, nullptr);
}
