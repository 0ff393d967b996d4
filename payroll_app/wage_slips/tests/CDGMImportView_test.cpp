/*
 * Drives the import view over a small set of wage slips and checks that grid, records and totals
 * stay in step. The view is given its calculator, then initialised, then filled with one employer
 * of a CDGMIO; from then on it writes changes back into that object's records. Row 0 of the grid
 * holds the headings, the slips follow from row 1, and the last row holds the totals, so with the
 * fixture's slips row r belongs to m_LSaetze[r - 1]. The tests act through direct calls, commands,
 * scripted dialogs and typed keys. Most of them also check g_bDGMModified, which follows changed
 * amounts and DB marks but not the selection.
 */
#include "payroll_app/wage_slips/CDGMImportView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/payroll_input/tests/SZTestSupport.h"
#include "payroll_app/core/ui/BenefitDialogs.h"
#include "payroll_app/wage_slips/CDGMAutoausfuellenDlg.h"
#include "payroll_app/wage_slips/CDGMFilterDlg.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/tests/ImportViewTestSupport.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Profile.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/ui/CNumEdit.h"

namespace {

using C = CDGMImportView;
using platform::ui::testing::WhenDialogShown;

// Half a cent: computed amounts are doubles, and a smaller difference than this does not count.
constexpr double kCent = 0.005;

using KfzDialog = decltype(BenefitDialogFunctions::QELShowKfzModal);
using WohnungDialog = decltype(BenefitDialogFunctions::QELShowWohnungModal);
// The parameter types are taken from the members, so they follow any change there. Leaving out
// wohnung gives an empty function for the official flat.
BenefitDialogFunctions Benefits(KfzDialog kfz, WohnungDialog wohnung = {}) {
    BenefitDialogFunctions f;
    f.QELShowKfzModal = std::move(kfz);
    f.QELShowWohnungModal = std::move(wohnung);
    return f;
}

// Four slips: a whole year, half a year, an empty period and a whole year again.
CDGMIO FourSlips() {
    // Each entry is insurance number, name, start and end as day and month, and the base amount.
    // The bases add up to 67000, the total that later tests rely on.
    return MakeImportIo({{"1234010180", "Berger Anna", "0101", "3112", 24000.0},
                         {"2345020281", "Huber Karl", "0107", "3112", 12000.0},
                         {"3456030382", "Leer Otto", "0000", "0000", 1000.0},
                         {"4567040483", "Wolf Eva", "0101", "3112", 30000.0}});
}

struct ImportViewTest : ::testing::Test {
    ImportViewTest() {
        // The flag is global and would otherwise carry over from the test before.
        g_bDGMModified = false;
        view.SetCalc(calc);
        view.OnInitialUpdate();
    }
    void Fill() { view.FillEmployer(io, 1); }
    double At(int column, int row) const { return view.grid().GetCellDouble(column, row); }
    // Row 0 is the heading, so the row count is also the index of the last row: four slips give 5,
    // the totals row.
    int Totals() const { return view.grid().rowCount(); }
    // Writes the cell directly, without the key events of an edit. A test that needs typing uses
    // TypeIntoCell.
    void Set(int column, int row, double value) {
        view.grid().setActiveCell(column, row);
        view.grid().setNumber(column, row, value);
    }

    // The order matters: the view is declared last and so destroyed first, while the calculator
    // and the records it works on still exist. Assigning to io replaces the records inside the
    // same object, so Fill has to follow.
    platform::ui::ScriptedMessages messages;
    CTarvCalc calc;
    CDGMIO io = FourSlips();
    CDGMImportView view;
};

TEST_F(ImportViewTest, FillShowsTheEmployersSlipsAndMovesThePeriod) {
    // The second slip gets values that differ from its neighbours, so a mix-up of rows or of the
    // two DB marks would show in the checks below.
    io.m_LSaetze[1].m_dZuschlag1 = 100.0;
    io.m_LSaetze[1].m_bAusgewaehlt = true;
    io.m_LSaetze[1].m_bDBSachbezuege = false;
    // A slip of another employer stays out.
    CDGMIO other = MakeImportIo({{"9999090909", "Fremd", "0101", "3112"}}, 2);
    io.m_LSaetze.push_back(other.m_LSaetze[0]);
    Fill();

    const CFPSpreadBaseWnd& g = view.grid();
    ASSERT_EQ(g.columnCount(), 17);
    ASSERT_EQ(Totals(), 5);
    EXPECT_EQ(g.value(C::BemessungNeu, 0), "LStBemessung neu");
    // The cell keeps the bare digits, and the blank after the fourth is added for display only.
    EXPECT_EQ(g.value(C::SVNr, 1), "1234010180");
    EXPECT_EQ(g.formattedText(C::SVNr, 1), "1234 010180");
    EXPECT_EQ(g.value(C::Name, 1), "Berger Anna");
    EXPECT_EQ(g.value(C::Von, 2), "01.07");
    EXPECT_EQ(g.value(C::Bis, 2), "31.12");
    // Months count 30 days: the whole year is 12 * 30 = 360, July to December 6 * 30 = 180, and
    // the period 0000 to 0000 gives 0.
    EXPECT_EQ(g.value(C::LStTage, 1), "360");
    EXPECT_EQ(g.value(C::LStTage, 2), "180");
    EXPECT_EQ(g.value(C::LStTage, 3), "0");
    EXPECT_NEAR(At(C::Bemessung, 1), 24000.0, kCent);
    // The new base is the old one plus the additions: 12000 + 100 = 12100.
    EXPECT_NEAR(At(C::BemessungNeu, 2), 12100.0, kCent);
    EXPECT_TRUE(g.GetCellCheck(C::Auswahl, 2));
    EXPECT_FALSE(g.GetCellCheck(C::Auswahl, 1));
    EXPECT_FALSE(g.GetCellCheck(C::DBSachbezuege, 2));
    EXPECT_TRUE(g.GetCellCheck(C::DBZuschlaege, 2));
    // Computed columns are locked in every slip row checked here; an addition is open for a slip
    // but locked in the totals row.
    EXPECT_TRUE(g.isLocked(C::LStNeu, 1));
    EXPECT_FALSE(g.isLocked(C::Zuschlag1, 1));
    EXPECT_TRUE(g.isLocked(C::Zuschlag1, 5));
    // The totals row holds a blank instead of a check box, so code that walks over check boxes has
    // to stop before it.
    EXPECT_EQ(g.value(C::Auswahl, 5), " ");
    EXPECT_NEAR(At(C::Bemessung, 5), 67000.0, kCent);
    EXPECT_NEAR(At(C::BemessungNeu, 5), 67100.0, kCent);
    EXPECT_NEAR(At(C::LStNeu, 5), At(C::LStNeu, 1) + At(C::LStNeu, 2) + At(C::LStNeu, 3) + At(C::LStNeu, 4), kCent);
    // Rows count from 1 and records from 0, so row 4 is record 3. The totals row has no record and
    // gives -1.
    EXPECT_EQ(view.RecordOfRow(4), 3);
    EXPECT_EQ(view.RecordOfRow(5), -1);

    EXPECT_EQ(io.m_nPLZ, 6020);
    EXPECT_EQ(io.m_nJahr, 2010);
    // Filling moves the calculator to the year of the slips and to month 1, which the benefit
    // dialogs are later asked with.
    EXPECT_EQ(calc.Jahr, 2010);
    EXPECT_EQ(calc.Monat, 1);
}

// With no slips the grid still has row 1, but as an ordinary open row showing 0 and not as a
// locked totals row.
TEST_F(ImportViewTest, AnEmployerWithoutRecordKeepsOneUnmarkedRow) {
    view.FillEmployer(io, 7);
    EXPECT_EQ(Totals(), 1);
    EXPECT_FALSE(view.grid().isLocked(C::Zuschlag1, 1));
    EXPECT_EQ(view.grid().value(C::Bemessung, 1), "0");
}

TEST_F(ImportViewTest, BenefitDialogsWriteTheAmountForTheDays) {
    struct Row {
        const char* name;
        int command;
        int row;
        double returned;
        int column;
        double expected;
        bool modified;
    };
    // The dialogs return an amount per month, which is scaled by days / 30: 300 * 360 / 30 = 3600,
    // 300 * 180 / 30 = 1800, and 0 for 0 days. The flat gives 123.45 * 12 = 1481.40. A result of
    // -1 for the car or 0 for the flat changes nothing.
    const Row rows[] = {
        {"company car, whole year", C::CompanyCar, 1, 300.0, C::KFZ, 3600.0, true},
        {"company car, half year", C::CompanyCar, 2, 300.0, C::KFZ, 1800.0, true},
        {"company car, 0 days", C::CompanyCar, 3, 300.0, C::KFZ, 0.0, true},
        {"company car cancelled", C::CompanyCar, 1, -1.0, C::KFZ, 12.0, false},
        {"official flat, whole year", C::OfficialFlat, 1, 123.45, C::Wohnung, 1481.4, true},
        {"official flat of 0", C::OfficialFlat, 1, 0.0, C::Wohnung, 12.0, false},
    };
    for (const Row& r : rows) {
        io = FourSlips();
        // Both benefits start at 12, which shows whether a cancelled dialog left its value alone
        // and whether the other benefit was touched.
        for (DGMLSatz& s : io.m_LSaetze) s.m_dFirmenPKW = s.m_dDienstwohnung = 12.0;
        g_bDGMModified = false;
        Fill();
        std::vector<int> asked;
        calc.SetAbrechnungsmonat(1);
        ScopedBenefitDialogs dialogs(Benefits(
            [&](int year, int month, double* costs, bool takeOver) {
                // Records the arguments so that the year, the month and the take-over mark handed
                // to the dialog can be checked afterwards.
                asked = {year, month, takeOver ? 1 : 0};
                *costs = 55.0;
                return r.returned;
            },
            [&](int year, bool takeOver) {
                asked = {year, takeOver ? 1 : 0};
                return r.returned;
            }));
        // The cursor stands in a column in which both commands are enabled. The amount still goes
        // to the column of its own benefit, not to the active cell.
        view.grid().setActiveCell(C::Sachbezug, r.row);
        ASSERT_TRUE(view.OnCommand(r.command)) << r.name;
        EXPECT_EQ(asked, (r.command == C::CompanyCar ? std::vector<int>{2010, 1, 1} : std::vector<int>{2010, 1}))
            << r.name;
        EXPECT_NEAR(At(r.column, r.row), r.expected, kCent) << r.name;
        const DGMLSatz& s = io.m_LSaetze[static_cast<std::size_t>(r.row - 1)];
        EXPECT_NEAR(r.column == C::KFZ ? s.m_dFirmenPKW : s.m_dDienstwohnung, r.expected, kCent) << r.name;
        EXPECT_EQ(g_bDGMModified, r.modified) << r.name;
        // Both benefits enter the new base: for the first case 24000 + 3600 + 12 = 27612.
        EXPECT_NEAR(At(C::BemessungNeu, r.row), At(C::Bemessung, r.row) + r.expected + 12.0, kCent) << r.name;
    }
}

TEST_F(ImportViewTest, AutofillWithoutAmountAsksBeforeClearingAndRefusesToAdd) {
    const std::string ask = "Es wurde kein Betrag eingegeben. Sollen die Beträge in der ausgewählten Spalte "
                            "gelöscht werden?";
    const std::string refuse = "Es wurde kein Betrag eingegeben. Es weden keine Änderungen durchgeführt";
    struct Row {
        const char* name;
        bool add;
        int answer;
        std::string message;
        double expected;
    };
    // An amount of 0 when replacing means clearing the column, so the user is asked first. When
    // adding it would have no effect and is refused, and the queued Yes must not change that.
    const Row rows[] = {
        {"No keeps", false, platform::ui::IDNO, ask, 50.0},
        {"Yes clears", false, platform::ui::IDYES, ask, 0.0},
        {"adding nothing refused", true, platform::ui::IDYES, refuse, 50.0},
    };
    for (const Row& r : rows) {
        io = FourSlips();
        for (DGMLSatz& s : io.m_LSaetze) s.m_dSachbezug = 50.0;
        Fill();
        messages.clear();
        messages.queueAnswer(r.answer);
        // The column is an index into the choices of the autofill dialog, not a grid column: 2
        // stands for Sachbezug.
        view.ApplyAutofill({.column = 2, .amount = 0.0, .add = r.add});
        ASSERT_EQ(messages.texts(), std::vector<std::string>{r.message}) << r.name;
        for (int row = 1; row < Totals(); ++row) {
            EXPECT_NEAR(At(C::Sachbezug, row), r.expected, kCent) << r.name << row;
            EXPECT_NEAR(io.m_LSaetze[static_cast<std::size_t>(row - 1)].m_dSachbezug, r.expected, kCent) << r.name;
        }
    }
}

TEST_F(ImportViewTest, AutofillReachesEveryVisibleRowOfItsScope) {
    struct Row {
        const char* name;
        DGMAutofillChoice::Scope scope;
        bool add;
        std::vector<double> expected;  // column 12 of rows 1-4; row 2 is hidden
    };
    // Row 2 keeps its 10 in every case, even under "all", because it is hidden. Rows 1 and 4 are
    // selected, so "not selected" reaches row 3 alone. Adding gives 10 + 25 = 35.
    const Row rows[] = {
        {"all", DGMAutofillChoice::All, false, {25.0, 10.0, 25.0, 25.0}},
        {"all, added", DGMAutofillChoice::All, true, {35.0, 10.0, 35.0, 35.0}},
        {"selected", DGMAutofillChoice::Selected, false, {25.0, 10.0, 10.0, 25.0}},
        {"not selected", DGMAutofillChoice::NotSelected, false, {10.0, 10.0, 25.0, 10.0}},
    };
    for (const Row& r : rows) {
        io = FourSlips();
        for (DGMLSatz& s : io.m_LSaetze) s.m_dZuschlag2 = 10.0;
        io.m_LSaetze[0].m_bAusgewaehlt = io.m_LSaetze[3].m_bAusgewaehlt = true;
        Fill();
        // Hidden directly and without a filter, so that visibility alone decides and not the
        // selection.
        view.grid().setRowHidden(2, true);
        view.ApplyAutofill({.column = 1, .amount = 25.0, .add = r.add, .scope = r.scope});
        for (int row = 1; row <= 4; ++row) {
            const double want = r.expected[static_cast<std::size_t>(row - 1)];
            EXPECT_NEAR(At(C::Zuschlag2, row), want, kCent) << r.name << " row " << row;
            EXPECT_NEAR(io.m_LSaetze[static_cast<std::size_t>(row - 1)].m_dZuschlag2, want, kCent) << r.name;
        }
        // The totals count the visible rows only.
        EXPECT_NEAR(At(C::Zuschlag2, 5), r.expected[0] + r.expected[2] + r.expected[3], kCent) << r.name;
        EXPECT_TRUE(g_bDGMModified) << r.name;
    }
}

TEST_F(ImportViewTest, SelectAdditionRowsKeepsExactlyTheRowsWithAnAmount) {
    io = MakeImportIo({{"1000000001", "A", "0101", "3112"}, {"1000000002", "B", "0101", "3112"},
                       {"1000000003", "C", "0101", "3112"}, {"1000000004", "D", "0101", "3112"},
                       {"1000000005", "E", "0101", "3112"}, {"1000000006", "F", "0101", "3112"}});
    // One amount in each of the five addition columns, each in a row of its own, so a column the
    // command overlooked would lose its row.
    io.m_LSaetze[0].m_dZuschlag1 = 1.0;
    io.m_LSaetze[1].m_dZuschlag2 = 2.0;
    io.m_LSaetze[2].m_dSachbezug = 3.0;
    io.m_LSaetze[3].m_dFirmenPKW = 4.0;
    io.m_LSaetze[4].m_dDienstwohnung = 5.0;
    io.m_LSaetze[5].m_bAusgewaehlt = true;  // selected, but without an amount
    Fill();
    ASSERT_TRUE(view.OnCommand(C::SelectAdditionRows));
    const CFPSpreadBaseWnd& g = view.grid();
    for (int row = 1; row <= 6; ++row) {
        const bool kept = row <= 5;
        EXPECT_EQ(g.GetCellCheck(C::Auswahl, row), kept) << row;
        EXPECT_EQ(g.isRowHidden(row), !kept) << row;
        EXPECT_EQ(io.m_LSaetze[static_cast<std::size_t>(row - 1)].m_bAusgewaehlt, kept) << row;
    }
    // The totals row is not a slip, so it stays visible and keeps its blank.
    EXPECT_FALSE(g.isRowHidden(7));
    EXPECT_EQ(g.value(C::Auswahl, 7), " ");
    // Five visible slips of 24000 and additions of 1 + 2 + 3 + 4 + 5 = 15 give 120015. The sixth
    // slip is hidden and does not count.
    EXPECT_NEAR(At(C::BemessungNeu, 7), 5 * 24000.0 + 15.0, kCent);
    EXPECT_FALSE(view.ShowsUnselectedRows());
    // The selection changed, but no amount did, so there is nothing to mark as modified.
    EXPECT_FALSE(g_bDGMModified);
}

TEST_F(ImportViewTest, FilterComparesExactlyAndSelectionShowsRowsButKeepsTotals) {
    Fill();
    Set(C::Zuschlag1, 1, 100.0);
    Set(C::Zuschlag1, 2, 99.99);
    view.UpdateSums();
    struct Row {
        const char* name;
        DGMFilterChoice choice;
        std::vector<bool> selected;
    };
    // A choice is kind, comparison, from, to and whether to hide the rest. Equal has no tolerance,
    // so 99.999999 does not match 100, and Range includes both of its ends. On the new base, rows
    // 1 and 4 have 24100 and 30000 and pass 24000. An unknown comparison matches nothing, so all
    // four slips are hidden.
    const Row rows[] = {
        {"gleich 100", {2, CDGMFilterDlg::Equal, 100.0, 0.0, true}, {true, false, false, false}},
        {"gleich 99.999999", {2, CDGMFilterDlg::Equal, 99.999999, 0.0, true}, {false, false, false, false}},
        {"Bereich", {2, CDGMFilterDlg::Range, 99.99, 100.0, true}, {true, true, false, false}},
        {"kleiner gleich", {1, CDGMFilterDlg::LessEqual, 99.99, 0.0, false}, {false, true, true, true}},
        {"größer gleich on the new base", {8, CDGMFilterDlg::GreaterEqual, 24000.0, 0.0, true}, {true, false, false, true}},
        {"unknown comparison", {2, 9, 0.0, 0.0, true}, {false, false, false, false}},
    };
    for (const Row& r : rows) {
        view.ApplyFilter(r.choice);
        for (int row = 1; row <= 4; ++row) {
            const bool want = r.selected[static_cast<std::size_t>(row - 1)];
            EXPECT_EQ(view.grid().GetCellCheck(C::Auswahl, row), want) << r.name << row;
            // Rows are hidden only if the choice asks for it; otherwise the filter just sets the
            // check marks.
            EXPECT_EQ(view.grid().isRowHidden(row), r.choice.onlySelected && !want) << r.name << row;
            EXPECT_EQ(io.m_LSaetze[static_cast<std::size_t>(row - 1)].m_bAusgewaehlt, want) << r.name << row;
        }
    }
    view.ApplyFilter({2, CDGMFilterDlg::Equal, 100.0, 0.0, true});
    const double totalsBefore = At(C::Zuschlag1, 5);
    EXPECT_NEAR(totalsBefore, 100.0, kCent);
    EXPECT_FALSE(g_bDGMModified);
    // A command on a DB column brings the hidden rows back into view but does not recompute the
    // totals. They stay at the 100 of the one filtered row and do not become 199.99, and the view
    // still counts as showing selected rows only.
    ASSERT_TRUE(view.OnCommand(C::DBZuschlaegeNone));
    for (int row = 1; row <= 4; ++row) {
        EXPECT_FALSE(view.grid().isRowHidden(row));
        EXPECT_FALSE(io.m_LSaetze[static_cast<std::size_t>(row - 1)].m_bDBZuschlaege);
    }
    EXPECT_NEAR(At(C::Zuschlag1, 5), totalsBefore, kCent);
    EXPECT_EQ(view.grid().value(C::DBZuschlaege, 5), " ");
    EXPECT_FALSE(view.ShowsUnselectedRows());
    // The filters before left the flag down; changing the DB marks is a change to the data and
    // raises it.
    EXPECT_TRUE(g_bDGMModified);
}

TEST_F(ImportViewTest, SelectionCommandsSetTheirColumnInTheDataRows) {
    struct Row {
        int command;
        int column;
        std::vector<bool> expected;  // rows 1-4 from a start of row 1 checked only
    };
    // Starting from true, false, false, false, "all", "invert" and "none" each give a different
    // result, so one cannot pass for another.
    const Row rows[] = {
        {C::SelectAll, C::Auswahl, {true, true, true, true}},
        {C::SelectInvert, C::Auswahl, {false, true, true, true}},
        {C::SelectNone, C::Auswahl, {false, false, false, false}},
        {C::DBZuschlaegeAll, C::DBZuschlaege, {true, true, true, true}},
        {C::DBZuschlaegeInvert, C::DBZuschlaege, {false, true, true, true}},
        {C::DBSachbezuegeInvert, C::DBSachbezuege, {false, true, true, true}},
        {C::DBSachbezuegeNone, C::DBSachbezuege, {false, false, false, false}},
    };
    for (const Row& r : rows) {
        io = FourSlips();
        // The three marks start out alike in every slip, so the same expectations fit whichever
        // column a command works on.
        for (DGMLSatz& s : io.m_LSaetze) s.m_bAusgewaehlt = s.m_bDBZuschlaege = s.m_bDBSachbezuege = false;
        io.m_LSaetze[0].m_bAusgewaehlt = io.m_LSaetze[0].m_bDBZuschlaege = io.m_LSaetze[0].m_bDBSachbezuege = true;
        Fill();
        ASSERT_TRUE(view.OnCommand(r.command)) << r.command;
        for (int row = 1; row <= 4; ++row) {
            const DGMLSatz& s = io.m_LSaetze[static_cast<std::size_t>(row - 1)];
            // Picks the record field behind the column, so that the grid and the stored record are
            // both compared with the expectation.
            const bool stored = r.column == C::Auswahl        ? s.m_bAusgewaehlt
                                : r.column == C::DBZuschlaege ? s.m_bDBZuschlaege
                                                              : s.m_bDBSachbezuege;
            EXPECT_EQ(view.grid().GetCellCheck(r.column, row), r.expected[static_cast<std::size_t>(row - 1)]) << r.command;
            EXPECT_EQ(stored, r.expected[static_cast<std::size_t>(row - 1)]) << r.command << " row " << row;
        }
    }
}

TEST_F(ImportViewTest, AProjectWrittenAfterTheCommandsShowsTheSameGrid) {
    // Two records with one number, as a hand-edited project may hold them.
    io.m_LSaetze[2].m_nNummer = io.m_LSaetze[1].m_nNummer;
    Fill();
    view.ApplyFilter({0, CDGMFilterDlg::GreaterEqual, 20000.0, 0.0, false});
    view.ApplyAutofill({.column = 3, .amount = 40.0, .add = false, .scope = DGMAutofillChoice::Selected});
    view.grid().setNumber(C::Zuschlag2, 3, 7.5);
    view.ApplyAutofill({.column = 1, .amount = 2.5, .add = true, .scope = DGMAutofillChoice::All});
    ASSERT_TRUE(view.OnCommand(C::SelectAdditionRows));
    EXPECT_NEAR(io.m_LSaetze[1].m_dZuschlag2, 2.5, kCent);
    // Row 3 had 7.5 typed in and 2.5 added, while its twin in row 2 has just the 2.5. Each record
    // kept its own amount.
    EXPECT_NEAR(io.m_LSaetze[2].m_dZuschlag2, 10.0, kCent);

    TempFolder folder;
    // SaveProject is called without a path, so the name has to be set in the object first.
    io.m_strProjektDatei = (folder.path() / "p.vzp").string();
    ASSERT_TRUE(io.SaveProject());
    CDGMIO read;
    ASSERT_TRUE(read.ReadProjectFile(io.m_strProjektDatei));
    CDGMImportView again;
    again.SetCalc(calc);
    again.OnInitialUpdate();
    // A second view on the records read back starts without any state of the first, so whatever
    // matches below came through the file.
    again.FillEmployer(read, 1);
    ASSERT_EQ(again.grid().rowCount(), view.grid().rowCount());
    for (int row = 1; row < view.grid().rowCount(); ++row) {
        for (int column : {C::Auswahl, C::DBZuschlaege, C::Zuschlag1, C::Zuschlag2, C::DBSachbezuege, C::Sachbezug,
                           C::KFZ, C::Wohnung, C::BemessungNeu}) {
            EXPECT_EQ(again.grid().value(column, row), view.grid().value(column, row)) << column << "/" << row;
        }
    }
}

TEST_F(ImportViewTest, CommandsFollowTheirEnablingRules) {
    // The commands are not run here. The dialogs are present because the benefit commands are
    // enabled only when there is a dialog to open.
    ScopedBenefitDialogs dialogs(
        Benefits([](int, int, double*, bool) { return -1.0; }, [](int, bool) { return -1.0; }));
    struct Row {
        const char* name;
        bool filled;
        int column, row;
        int command;
        bool enabled;
    };
    // Autofill is tested at both edges of its column range: 11 and 16 are in, 10 and 17 are out.
    // On the totals row the commands for a single cell are off even in a permitted column.
    const Row rows[] = {
        {"selection without slips", false, 11, 1, C::SelectAll, false},
        {"filter without slips", false, 11, 1, C::Filter, false},
        {"show selected with slips", true, 1, 1, C::ShowSelectedOnly, true},
        {"selection with slips", true, 1, 1, C::DBSachbezuegeNone, true},
        {"autofill in 11", true, 11, 1, C::Autofill, true},
        {"autofill in 16", true, 16, 4, C::Autofill, true},
        {"autofill in 10", true, 10, 1, C::Autofill, false},
        {"autofill in 17", true, 17, 1, C::Autofill, false},
        {"autofill on the totals row", true, 11, 5, C::Autofill, false},
        {"company car in 14", true, 14, 2, C::CompanyCar, true},
        {"company car in 13", true, 13, 2, C::CompanyCar, false},
        {"company car in 11", true, 11, 2, C::CompanyCar, false},
        {"official flat in 16", true, 16, 2, C::OfficialFlat, true},
        {"official flat on the totals row", true, 16, 5, C::OfficialFlat, false},
        {"a command of another view", true, 11, 1, 32894, false},
    };
    for (const Row& r : rows) {
        if (r.filled) Fill();
        else view.LayoutGrid();
        view.grid().setActiveCell(r.column, r.row);
        EXPECT_EQ(view.IsCommandEnabled(r.command), r.enabled) << r.name;
    }
    // The cell is a permitted one, so the lack of a dialog is what disables the command now.
    ScopedBenefitDialogs none(BenefitDialogFunctions{});
    view.grid().setActiveCell(14, 1);
    EXPECT_FALSE(view.IsCommandEnabled(C::CompanyCar));
}

TEST_F(ImportViewTest, TheMainWindowsBenefitCommandsReachTheActiveImportView) {
    Fill();
    int calls = 0;
    // Counts the call and returns 300; the comma operator makes the double the result of the
    // lambda.
    ScopedBenefitDialogs dialogs(Benefits([&](int, int, double*, bool) { return ++calls, 300.0; }));
    view.grid().setActiveCell(C::KFZ, 1);
    // Not taken without an active view, nor for Filter, which is not among the commands passed on
    // by the main window. The unchanged count shows that no dialog was opened.
    EXPECT_FALSE(C::RouteMainWindowCommand(nullptr, C::CompanyCar));
    EXPECT_FALSE(C::RouteMainWindowCommand(&view, C::Filter));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(C::RouteMainWindowCommand(&view, C::CompanyCar));
    EXPECT_EQ(calls, 1);
    // The first slip covers 360 days, so 300 a month becomes 300 * 12 = 3600.
    EXPECT_NEAR(io.m_LSaetze[0].m_dFirmenPKW, 3600.0, kCent);
    // Outside the view's rule the command is taken and nothing runs.
    view.grid().setActiveCell(C::Zuschlag1, 1);
    EXPECT_TRUE(C::RouteMainWindowCommand(&view, C::CompanyCar));
    EXPECT_EQ(calls, 1);
}

// Offscreen, through the widgets.

void ShowActive(QWidget& widget) {
    // Typed keys reach a widget once its window is active, so this waits for the activation before
    // a test types anything.
    widget.resize(1200, 400);
    widget.show();
    widget.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
}

TEST_F(ImportViewTest, ATypedAdditionUpdatesTheNewBaseTotalsFlagAndRecord) {
    Fill();
    ShowActive(view);
    // The decimal comma is typed as a user would type it and has to arrive as 250.5. Nothing else
    // is called afterwards: ending the edit alone must update the new base, the totals, the flag
    // and the record.
    TypeIntoCell(view.grid(), C::Zuschlag1, 2, "250,5");
    EXPECT_NEAR(At(C::Zuschlag1, 2), 250.5, kCent);
    EXPECT_NEAR(At(C::BemessungNeu, 2), 12250.5, kCent);
    EXPECT_NEAR(At(C::Zuschlag1, 5), 250.5, kCent);
    EXPECT_NEAR(At(C::BemessungNeu, 5), 67250.5, kCent);
    EXPECT_TRUE(g_bDGMModified);
    EXPECT_NEAR(io.m_LSaetze[1].m_dZuschlag1, 250.5, kCent);
}

// Menu entries carry their command number in data(). The search also covers nested children, so
// entries of submenus are found. An entry without a number reads as 0, so 0 is no usable id.
QAction* FindAction(QMenu& menu, int id) {
    for (QAction* a : menu.findChildren<QAction*>()) {
        if (a->data().toInt() == id) return a;
    }
    return nullptr;
}

TEST_F(ImportViewTest, ShowSelectedOnlyTogglesAndItsMenuItemCarriesTheCheck) {
    io.m_LSaetze[0].m_bAusgewaehlt = true;
    Fill();
    // The first pass hides the unselected rows and the second shows them again, both through the
    // same menu entry.
    for (bool hidden : {true, false}) {
        // No parent is passed, so the test owns the menu and has to delete it.
        std::unique_ptr<QMenu> menu(view.BuildContextMenu(nullptr));
        QAction* item = FindAction(*menu, C::ShowSelectedOnly);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isChecked(), !hidden);
        item->trigger();
        EXPECT_EQ(view.grid().isRowHidden(2), hidden);
        EXPECT_FALSE(view.grid().isRowHidden(1));
        // With only the first slip visible the total is its own 24000; with all four it is 67000
        // again.
        EXPECT_NEAR(At(C::Bemessung, 5), hidden ? 24000.0 : 67000.0, kCent);
        // The check mark is read from a newly built menu, which has to take it from the state of
        // the view.
        std::unique_ptr<QMenu> after(view.BuildContextMenu(nullptr));
        EXPECT_EQ(FindAction(*after, C::ShowSelectedOnly)->isChecked(), hidden);
    }
    EXPECT_FALSE(g_bDGMModified);
}

TEST_F(ImportViewTest, TheDialogsDriveFilterAndAutofill) {
    Fill();
    Set(C::Wohnung, 3, 80.0);
    {
        // The handler has to be in place before the command, because the command does not return
        // until the dialog is closed.
        const WhenDialogShown answer(CDGMFilterDlg::staticMetaObject, [](QDialog& d) {
            auto& dialog = static_cast<CDGMFilterDlg&>(d);
            EXPECT_EQ(dialog.KindBox().currentText(), "Hinzurechnung gesamt");
            EXPECT_FALSE(dialog.ToEdit().isEnabled());
            // The upper limit has a meaning for a range only, so its field and label are opened by
            // this choice.
            dialog.ComparisonBox().setCurrentIndex(CDGMFilterDlg::Range);
            EXPECT_TRUE(dialog.ToEdit().isEnabled());
            EXPECT_TRUE(dialog.ToLabel().isEnabled());
            // The kind chosen here has to find the 80 in the Wohnung column of row 3, which lies
            // between 50 and 100. The other slips have 0 there and are hidden.
            dialog.KindBox().setCurrentIndex(7);
            dialog.FromEdit().setValue(50);
            dialog.ToEdit().setValue(100);
            dialog.OkButton().click();
        });
        ASSERT_TRUE(view.OnCommand(C::Filter));
        // Without this check a command that opened no dialog could go unnoticed.
        ASSERT_TRUE(answer.ran());
    }
    EXPECT_TRUE(view.grid().GetCellCheck(C::Auswahl, 3));
    EXPECT_TRUE(view.grid().isRowHidden(1));
    {
        // The preset follows the active cell (column 15: "KFZ").
        view.grid().setActiveCell(C::KFZ, 3);
        const WhenDialogShown answer(CDGMAutoausfuellenDlg::staticMetaObject, [](QDialog& d) {
            auto& dialog = static_cast<CDGMAutoausfuellenDlg&>(d);
            EXPECT_EQ(dialog.ColumnBox().currentText(), "KFZ");
            EXPECT_TRUE(dialog.AllButton().isChecked());
            dialog.AmountEdit().setValue(99.5);
            // Row 3 is the one the filter left selected, so 99.5 goes into its record and the
            // first slip keeps 0.
            dialog.SelectedButton().click();
            dialog.OkButton().click();
        });
        ASSERT_TRUE(view.OnCommand(C::Autofill));
        ASSERT_TRUE(answer.ran());
    }
    EXPECT_NEAR(io.m_LSaetze[2].m_dFirmenPKW, 99.5, kCent);
    EXPECT_NEAR(io.m_LSaetze[0].m_dFirmenPKW, 0.0, kCent);
    {
        const WhenDialogShown cancel(CDGMAutoausfuellenDlg::staticMetaObject, [](QDialog& d) { d.reject(); });
        // The autofill before has raised the flag, so it is lowered here to show that a cancelled
        // dialog leaves it alone.
        g_bDGMModified = false;
        ASSERT_TRUE(view.OnCommand(C::Autofill));
        EXPECT_FALSE(g_bDGMModified);
    }
}

}  // namespace
