/*
 * Checks the dialog for ancillary wage costs, whose figures stand in a locked grid of numbered
 * rows. Tests change the wage, the hours, the symbol or the year and read the cells as displayed
 * text. The rows build on one another: absence pay and special payments raise the base, the
 * charges follow from it, and the sums in rows 10 and 17 collect them. One wrong figure near the
 * top therefore shows up further down. Environment, help and messages are replaced by test objects
 * where a test needs them.
 */
#include "benefit_dialogs_lib/CNebenkostenDlg.h"

#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <optional>

#include "benefit_dialogs_lib/NebenkostenCalc.h"
#include "benefit_dialogs_lib/tests/DorvaniTestSupport.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "platform/grid/CFPSpreadView.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "shared/ui/CExComboBox.h"

using namespace dorvani_test;

namespace {

constexpr int kSymbol = 30030, kMonthly = 30027, kHourly = 30029, kWageLabel = 30028;
constexpr int kWage = 30011, kWeeklyHours = 30013, kSick = 30018, kSeverance = 30020;

// The column comes first, then the row, and both count from 1.
std::string Cell(const CNebenkostenDlg& dialog, int column, int row) { return dialog.Grid().formattedText(column, row); }
QString WageLabel(CNebenkostenDlg& dialog) { return Control<QLabel>(dialog, kWageLabel).text(); }

// Stands in for the settings of the main program. Its DZ of 0,5 is there so that a dialog which
// wrongly used it would show different charges.
class ProgramEnvironment : public CalcEnvironment {
public:
    CalcSettings Settings() const override {
        CalcSettings settings;
        settings.Bundesland = 9;
        settings.DZ = "0,5";
        settings.Ueberteiler = 167;
        settings.Mehrteiler = 173;
        return settings;
    }
    std::optional<UserSvSymbol> FindUserSvSymbol(int) const override { return std::nullopt; }
};

}  // namespace

TEST(CNebenkostenDlgTest, DefaultsOf2018ForAnEmployee) {
    CNebenkostenDlg dialog(2018, 3, 0, false);
    ShowActive(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Lohn- und Gehaltsnebenkosten");
    EXPECT_EQ(Control<CExComboBox>(dialog, kSymbol).currentData().toInt(), 0);
    EXPECT_TRUE(Control<QRadioButton>(dialog, kHourly).isChecked());
    EXPECT_EQ(Shown(dialog, kWage), "10,00");
    EXPECT_EQ(Shown(dialog, kSeverance), "1,53");
    EXPECT_FALSE(Control<CNumEdit>(dialog, kSeverance).isEnabled());
    EXPECT_EQ(WageLabel(dialog), "Stundenlohn in EURO");

    EXPECT_EQ(Cell(dialog, 2, 2), "100,00");
    EXPECT_EQ(Cell(dialog, 3, 3), "16,11");
    EXPECT_EQ(Cell(dialog, 2, 4), "116,11");
    // One sixth of the 116.11 above: 19.35. Added to it, this gives the 135.46 of the next row.
    EXPECT_EQ(Cell(dialog, 3, 5), "19,35");
    EXPECT_EQ(Cell(dialog, 2, 6), "135,46");
    EXPECT_EQ(Cell(dialog, 3, 7), "34,73");
    EXPECT_EQ(Cell(dialog, 3, 8), "5,69");
    EXPECT_EQ(Cell(dialog, 3, 9), "0,00");
    // The 1,53 of the severance field does not appear here, and the field itself is locked. For
    // 2001 the field is open and its 4,60 does reach this row.
    EXPECT_EQ(Cell(dialog, 3, 10), "75,88");
    // The sum of rows 3 and 5 to 9: 16.11 + 19.35 + 34.73 + 5.69 + 0.00 = 75.88.
    EXPECT_EQ(Cell(dialog, 3, 13), "16,67");
    EXPECT_EQ(Cell(dialog, 2, 14), "116,67");
    EXPECT_EQ(Cell(dialog, 3, 15), "34,81");
    // The second block is summed in the same way: 16.67 + 34.81 = 51.48.
    EXPECT_EQ(Cell(dialog, 3, 17), "51,48");
    EXPECT_EQ(Cell(dialog, 3, 19), "10,00");
    EXPECT_EQ(Cell(dialog, 2, 20), "75,88");
    // The percentage of row 10 applied to the hourly wage: 75.88 % of 10.00 is 7.59, which makes
    // 17.59 with the wage.
    EXPECT_EQ(Cell(dialog, 3, 20), "7,59");
    EXPECT_EQ(Cell(dialog, 3, 21), "17,59");
    EXPECT_EQ(dialog.Grid().value(3, 18), "EURO");
    EXPECT_EQ(dialog.Grid().value(1, 3), "   Nichtanwesenheits - Entgelt");
}

TEST(CNebenkostenDlgTest, WageKindSetsTheDefaultAndTheLabel) {
    CNebenkostenDlg dialog(2001, 6, 9, true);
    ShowActive(dialog);
    EXPECT_EQ(WageLabel(dialog), "Stundenlohn in ATS");
    EXPECT_EQ(Shown(dialog, kWage), "100,00");
    EXPECT_EQ(Shown(dialog, kSeverance), "4,60");
    EXPECT_TRUE(Control<CNumEdit>(dialog, kSeverance).isEnabled());
    EXPECT_EQ(dialog.Grid().value(3, 18), "ATS");
    Click(dialog, kMonthly);
    EXPECT_EQ(WageLabel(dialog), "Monatslohn in ATS");
    EXPECT_EQ(Shown(dialog, kWage), "15.000,00");
    // A monthly wage is brought down to the hour through 13 weeks in three months, so the grid
    // always works with an hourly figure.
    EXPECT_EQ(Cell(dialog, 3, 19), "89,91");  // 15,000 / 38.5 x 3/13
    EXPECT_EQ(Cell(dialog, 3, 9), "4,60");
    Click(dialog, kHourly);
    // Switching the kind of wage puts in its default again, because an amount per month makes no
    // sense as an amount per hour.
    EXPECT_EQ(Shown(dialog, kWage), "100,00");

    CNebenkostenDlg euro(2018, 1, 0, false);
    ShowActive(euro);
    Click(euro, kMonthly);
    EXPECT_EQ(WageLabel(euro), "Monatslohn in EURO");
    // The same conversion applied to 1,000 a month: 1,000 / 38.5 x 3/13 = 5.99.
    EXPECT_EQ(Cell(euro, 3, 19), "5,99");
}

// Entries that leave nothing to divide by or to pay must give 0,00 in the dependent cells, not a
// negative or endless figure. The state is kept from step to step, and a valid entry brings the
// figures back.
TEST(CNebenkostenDlgTest, ImpossibleEntriesShowZero) {
    CNebenkostenDlg dialog(2018, 1, 0, true);
    ShowActive(dialog);
    Enter(dialog, kSick, "400");
    for (const auto& [column, row] : {std::pair{3, 3}, {2, 4}, {3, 5}, {2, 6}, {3, 7}, {3, 10}, {3, 16}, {3, 21}}) {
        EXPECT_EQ(Cell(dialog, column, row), "0,00") << column << "/" << row;
    }
    Enter(dialog, kSick, "0");
    EXPECT_EQ(Cell(dialog, 3, 3), "16,11");
    Enter(dialog, kWeeklyHours, "0");
    EXPECT_EQ(Cell(dialog, 2, 4), "0,00");
    Control<CNumEdit>(dialog, kWage).clear();
    // The hours are valid again at this point, so the zeros that follow come from the emptied wage
    // alone. Entering them also starts the calculation, which clear() is not relied on to do.
    Enter(dialog, kWeeklyHours, "38,5");
    EXPECT_EQ(Cell(dialog, 3, 7), "0,00");
    EXPECT_EQ(Cell(dialog, 3, 19), "0,00");
}

TEST(CNebenkostenDlgTest, TheGridIsALockedReport) {
    CNebenkostenDlg dialog(2018, 1, 0, false);
    ShowActive(dialog);
    const TSpread& grid = dialog.Grid();
    const QPalette colours;
    EXPECT_FALSE(grid.isEnabled());
    for (int row = 1; row <= CNebenkostenDlg::kGridRows; ++row) {
        SCOPED_TRACE(row);
        // Rows 1, 11 and 18 head the three blocks, and 10, 17 and 21 close them with their sums.
        // The expected colours come from the palette in use, so the test holds under any colour
        // scheme.
        const bool heading = row == 1 || row == 11 || row == 18;
        const bool total = row == 10 || row == 17 || row == 21;
        const QPalette::ColorRole background = heading ? QPalette::Highlight : total ? QPalette::Button : QPalette::ToolTipBase;
        const QPalette::ColorRole text = heading ? QPalette::HighlightedText : total ? QPalette::ButtonText : QPalette::ToolTipText;
        for (int column = 1; column <= CNebenkostenDlg::kGridColumns; ++column) {
            EXPECT_TRUE(grid.isLocked(column, row));
            EXPECT_EQ(grid.backgroundColor(column, row), colours.color(background));
            EXPECT_EQ(grid.foregroundColor(column, row), colours.color(text));
        }
        EXPECT_EQ(grid.cellFont(1, row).bold(), heading || total);
        EXPECT_EQ(grid.cellFont(1, row).family(), CFPSpreadView::systemFont(false).family());
    }
}

TEST(CNebenkostenDlgTest, F1AsksTheProfessionalFileThenTheProgramsFile) {
    const std::filesystem::path folder = QCoreApplication::applicationDirPath().toStdString();
    // Both helpers are in place before the key is pressed: one records the help requests in order,
    // the other would catch a message box, and none may appear.
    platform::ui::HelpRecorder help;
    platform::ui::ScriptedMessages messages;
    CNebenkostenDlg dialog(2018, 1, 0, false);
    ShowActive(dialog);
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(help.requests().size(), 2u);
    EXPECT_EQ(help.requests()[0].file, folder / "Feltaron.chm");
    EXPECT_EQ(help.requests()[0].topicId, 1007);
    EXPECT_EQ(help.requests()[1].file, folder / "Tarvenz.chm");
    EXPECT_EQ(help.requests()[1].topicId, 450);
    EXPECT_TRUE(messages.shown().empty());
}

// The environment is set only while the first dialog is built and is taken back at once. The
// optional allows this: the dialog is created between the two calls and lives on after them. The
// second dialog is then built without the program's settings, for comparison.
TEST(CNebenkostenDlgTest, UnderTheProgramsSettingsItListsTheSymbolsOfItsPeriod) {
    const ProgramEnvironment program;
    CTarvCalc::SetDefaultEnvironment(&program);
    std::optional<CNebenkostenDlg> dialog;
    dialog.emplace(2018, 3, 0, true);
    CTarvCalc::SetDefaultEnvironment(nullptr);
    const auto& box = Control<CExComboBox>(*dialog, kSymbol);
    const auto listed = SvSymbolListe(201801);
    ASSERT_EQ(box.count(), static_cast<int>(listed.size()));
    for (int i = 0; i < box.count(); ++i) EXPECT_EQ(box.itemData(i).toInt(), listed[static_cast<std::size_t>(i)].code) << i;
    // No DZ of the program's hand entry: the same figures as without its settings.
    CNebenkostenDlg plain(2018, 3, 0, true);
    EXPECT_EQ(Cell(*dialog, 3, 7), Cell(plain, 3, 7));
    EXPECT_EQ(Cell(*dialog, 3, 7), "35,21");  // with 4 weeks of levy in March
}

// The state alone moves the figure: 35.28 is 0.47 above the 34.81 shown for state 0, which is the
// DZ of 0.40 times 7/6.
TEST(CNebenkostenDlgTest, ASymbolAndAStateChangeTheSocialCharges) {
    CNebenkostenDlg dialog(2018, 1, 9, false);
    ShowActive(dialog);
    // Vienna: DZ 0.40 on top of DB 3.9, municipal tax 3 and the provision fund's 1.53.
    EXPECT_EQ(Cell(dialog, 3, 15), "35,28");
    auto& box = Control<CExComboBox>(dialog, kSymbol);
    const int pensioner = box.findData(200);
    ASSERT_GE(pensioner, 0);
    box.setCurrentIndex(pensioner);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it itself to start the recalculation.
    emit box.activated(pensioner);
    EXPECT_EQ(Cell(dialog, 3, 15), "10,30");  // no SV: 8.83 x 7/6
}

// Built for a year whose law is not known, the dialog shows no figure rather than another year's.
TEST(CNebenkostenDlgTest, AYearWithoutRulesShowsNoFigure) {
    CNebenkostenDlg dialog(2027, 3, 9, true);
    ShowActive(dialog);
    // The rows that depend on the law of the year. They must be empty, with no number behind them,
    // since a 0,00 could be taken for a real result.
    for (const int row : {3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17, 20, 21}) {
        EXPECT_EQ(Cell(dialog, 3, row), "") << row;
        EXPECT_EQ(dialog.Grid().number(3, row), std::nullopt) << row;
    }
    // The counter-check with a known year: without it, a grid that never filled would pass as
    // well.
    CNebenkostenDlg known(2026, 3, 9, true);
    ShowActive(known);
    EXPECT_NE(Cell(known, 3, 10), "");
}
