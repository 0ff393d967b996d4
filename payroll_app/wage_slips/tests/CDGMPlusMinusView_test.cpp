/*
 * Checks how wage tax and levies are recalculated after amounts are added to slips already
 * imported. Four slips go from a CDGMIO into the import view and from there into the view under
 * test; a test then writes additions into the import grid with Add and calls Recalc, which takes
 * them over and works out the new tax, the levies and the totals row. Results are compared with
 * direct QELGetLohnsteuer calls and with levies worked by hand, and EngineCallLog tells which
 * engine steps ran and in what order. The last tests start without the tax-office file.
 */
#include "payroll_app/wage_slips/CDGMPlusMinusView.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CDGMImportView.h"
#include "payroll_app/wage_slips/DGMEngine.h"
#include "payroll_app/wage_slips/tests/ImportViewTestSupport.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;
using V = CDGMPlusMinusView;
using I = CDGMImportView;
using dgm::EngineStep;

constexpr double kCent = 0.005;
constexpr int kWien = 9;  // DB 4.5 %, DZ 0.40 % in 2010 and 2011

fs::path BinDir() {
    const char* bin = std::getenv("TARV_BIN_DIR");
    // An unset variable gives null, from which no path may be built. With the empty path, "Param"
    // is looked up relative to the working directory.
    return bin != nullptr ? fs::path(bin) : fs::path();
}

// Four whole-year slips of 2010 with bases from well below to well above the tax-free amount.
CDGMIO FourSlips() {
    // Grid rows 1 to 4 follow this order and the tests count on it: row 2 has the base 30000, and
    // row 3, with 5000, pays no tax.
    return MakeImportIo({{"1234010180", "Berger Anna", "0101", "3112", 24000.0},
                         {"2345020281", "Huber Karl", "0101", "3112", 30000.0},
                         {"3456030382", "Klein Otto", "0101", "3112", 5000.0},
                         {"4567040483", "Wolf Eva", "0101", "3112", 40000.0}});
}

struct Additions {
    double zuschlag1 = 0.0, zuschlag2 = 0.0, sachbezug = 0.0, kfz = 0.0, wohnung = 0.0;
    // dbZuschlaege governs the two zuschlag amounts and dbSachbezuege the other three. A cleared
    // box keeps its group out of DB and DZ, but not out of the taxed base.
    bool dbZuschlaege = true, dbSachbezuege = true;
};

struct PlusMinusTest : ::testing::Test {
    // The order matters: the import view gets its calc and its slips first, because the view under
    // test copies its rows from the filled import grid. The folder is a parameter so that a
    // derived fixture can supply other tables.
    explicit PlusMinusTest(const fs::path& folder = BinDir()) : view(folder, 2010) {
        import.SetCalc(calc);
        import.OnInitialUpdate();
        import.FillEmployer(io, 1);
        view.OnInitialUpdate();
        view.FillFromImport(io, 1, import);
    }
    // Writes all seven cells, so a second Add on the same row replaces the first instead of adding
    // to it. The view under test learns of it at the next Recalc.
    void Add(int row, const Additions& a) {
        CFPSpreadBaseWnd& g = import.grid();
        g.setNumber(I::Zuschlag1, row, a.zuschlag1);
        g.setNumber(I::Zuschlag2, row, a.zuschlag2);
        g.setNumber(I::Sachbezug, row, a.sachbezug);
        g.setNumber(I::KFZ, row, a.kfz);
        g.setNumber(I::Wohnung, row, a.wohnung);
        g.SetCellCheck(I::DBZuschlaege, row, a.dbZuschlaege);
        g.SetCellCheck(I::DBSachbezuege, row, a.dbSachbezuege);
    }
    void Recalc(int year = 2010) { ASSERT_TRUE(view.RecalcNachversteuerung(import, year, kWien)); }
    double At(int column, int row) const { return view.grid().GetCellDouble(column, row); }
    // Rows count from 1, so the row count is also the number of the last row, which holds the
    // totals.
    int Totals() const { return view.grid().rowCount(); }
    std::vector<std::string> Values() const {
        std::vector<std::string> all;
        for (int row = 1; row <= Totals(); ++row) {
            for (int column = 1; column <= V::kColumns; ++column) all.push_back(view.grid().value(column, row));
        }
        return all;
    }

    // Declared first so that it is in place before the views are built and filled: a table that
    // fails to load there already raises a message.
    platform::ui::ScriptedMessages messages;
    CTarvCalc calc;
    CDGMIO io = FourSlips();
    CDGMImportView import;
    V view;
};

TEST_F(PlusMinusTest, FillCopiesTheImportRowsUnderATotalsRow) {
    ASSERT_EQ(Totals(), 5);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(view.grid().value(V::Name, 2), "Huber Karl");
    EXPECT_EQ(view.grid().value(V::Tage, 1), import.grid().value(I::LStTage, 1));
    EXPECT_NEAR(At(V::Bemessung, 2), 30000.0, kCent);
    EXPECT_NEAR(At(V::LStAlt, 2), import.grid().GetCellDouble(I::LStNeu, 2), kCent);
    // 24000 + 30000 + 5000 + 40000 = 99000.
    EXPECT_NEAR(At(V::Bemessung, Totals()), 99000.0, kCent);
}

TEST_F(PlusMinusTest, RowsWithoutAdditionsKeepTheirTaxAndCallNoEngine) {
    dgm::EngineCallLog log;
    Recalc();
    EXPECT_TRUE(log.calls().empty());
    for (int row = 1; row < Totals(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_NEAR(At(V::LStNeu, row), At(V::LStAlt, row), kCent);
        EXPECT_NEAR(At(V::BemessungNeu, row), At(V::Bemessung, row), kCent);
        for (int column : {V::Hinzurechnung, V::LStProzent, V::LStNF, V::DBNF, V::DZNF}) EXPECT_EQ(At(column, row), 0.0);
    }
    // One row with additions: its two tax runs and the levies, nothing for the others.
    Add(2, {.zuschlag1 = 1000.0});
    log.clear();
    Recalc();
    EXPECT_EQ(log.count(EngineStep::LSt), 2);
    EXPECT_EQ(log.count(EngineStep::DGAbgaben), 1);
    EXPECT_EQ(log.count(EngineStep::Kommunalsteuer), 1);
}

// The levy base is the additions under a ticked box; the tax follows all of them.
TEST_F(PlusMinusTest, AdditionsGiveTheTaxOnTheNewBaseAndTheLeviesOnTheTickedOnes) {
    struct Case {
        const char* name;
        Additions additions;
        double db, dz;
    };
    // The additions come to 1000 in each case, so the new base is 31000 throughout and just the
    // levies differ. With 600 under a ticked box, 4.5 % gives 27.00 and 0.40 % gives 2.40; in the
    // last case 600 + 300 = 900 gives 40.50 and 3.60.
    const Case cases[] = {
        {"both boxes clear", {.zuschlag1 = 600.0, .sachbezug = 400.0, .dbZuschlaege = false, .dbSachbezuege = false}, 0.0, 0.0},
        {"both boxes ticked", {.zuschlag1 = 600.0, .sachbezug = 400.0}, 45.00, 4.00},
        {"additions only", {.zuschlag1 = 600.0, .sachbezug = 400.0, .dbSachbezuege = false}, 27.00, 2.40},
        {"benefits only", {.zuschlag2 = 100.0, .kfz = 600.0, .wohnung = 300.0, .dbZuschlaege = false}, 40.50, 3.60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Add(2, c.additions);
        Recalc();
        EXPECT_NEAR(At(V::Hinzurechnung, 2), 1000.0, kCent);
        EXPECT_NEAR(At(V::BemessungNeu, 2), 31000.0, kCent);
        const double expected = QELGetLohnsteuer(2010, 1, 360, 31000.0, 0, 0, 0, 0);
        EXPECT_GT(At(V::LStNeu, 2), At(V::LStAlt, 2));
        EXPECT_NEAR(At(V::LStNeu, 2), expected, kCent);
        EXPECT_NEAR(At(V::LStNF, 2), At(V::LStNeu, 2) - At(V::LStAlt, 2), kCent);
        // The rate is the extra tax as a percentage of the added 1000, not of the new base.
        const double rate = (expected - QELGetLohnsteuer(2010, 1, 360, 30000.0, 0, 0, 0, 0)) / 1000.0 * 100.0;
        // Shown to two decimals.
        EXPECT_NEAR(At(V::LStProzent, 2), rate, 0.01);
        EXPECT_NEAR(At(V::DBNF, 2), c.db, kCent);
        EXPECT_NEAR(At(V::DZNF, 2), c.dz, kCent);
    }
}

TEST_F(PlusMinusTest, AdditionsThatLeaveTheTaxUnchangedGiveRateZero) {
    // 5000 + 100 still bears no tax, so the rate is 0 of 100. The levy is due all the same: 4.5 %
    // of 100 is 4.50.
    Add(3, {.zuschlag1 = 100.0});
    Recalc();
    EXPECT_EQ(At(V::LStAlt, 3), 0.0);
    EXPECT_EQ(At(V::LStNeu, 3), 0.0);
    EXPECT_EQ(At(V::LStProzent, 3), 0.0);
    EXPECT_NEAR(At(V::DBNF, 3), 4.50, kCent);
}

TEST_F(PlusMinusTest, HiddenImportRowsAreHiddenAndLeftOutOfTheTotalsAndTheRateIsTheMeanOfThePositiveOnes) {
    Add(1, {.zuschlag1 = 1000.0});
    Add(2, {.zuschlag1 = 3000.0});
    Add(3, {.zuschlag1 = 100.0});  // rate 0
    Add(4, {.zuschlag1 = 500.0});
    import.grid().setRowHidden(4, true);
    Recalc();
    EXPECT_TRUE(view.grid().isRowHidden(4));
    EXPECT_FALSE(view.grid().isRowHidden(1));
    const int totals = Totals();
    // 1000 + 3000 + 100; the 500 of hidden row 4 is missing. DB on it is 4.5 % of 4100, or 184.50.
    EXPECT_NEAR(At(V::Hinzurechnung, totals), 4100.0, kCent);
    EXPECT_NEAR(At(V::DBNF, totals), 4.5 * 41.0, kCent);
    EXPECT_NEAR(At(V::LStNeu, totals), At(V::LStNeu, 1) + At(V::LStNeu, 2) + At(V::LStNeu, 3), kCent);
    ASSERT_GT(At(V::LStProzent, 1), 0.0);
    ASSERT_GT(At(V::LStProzent, 2), 0.0);
    // Row 4 is computed although it is hidden. Its rate is positive, so it stays out of the mean
    // for being hidden and not for being zero.
    ASSERT_GT(At(V::LStProzent, 4), 0.0);
    // Divided by 2 and not 3, as row 3 with rate 0 doesn't count. The additions of 1000 and 3000
    // don't weight the rates.
    const double mean = (At(V::LStProzent, 1) + At(V::LStProzent, 2)) / 2.0;
    EXPECT_NEAR(At(V::LStProzent, totals), mean, kCent);

    // Shown again in the import grid: shown and counted here at the next run.
    import.grid().setRowHidden(4, false);
    Recalc();
    EXPECT_FALSE(view.grid().isRowHidden(4));
    EXPECT_NEAR(At(V::Hinzurechnung, totals), 4600.0, kCent);
}

TEST_F(PlusMinusTest, AChangeOfYearReloadsBothTablesBeforeTheFirstRowAndRunsRepeatAlike) {
    Add(1, {.zuschlag1 = 1000.0});
    dgm::EngineCallLog log;
    // The view was opened for 2010, so the tables of that year are already loaded and must not be
    // read again.
    Recalc(2010);
    EXPECT_EQ(log.count(EngineStep::LoadBundeslaender), 0);
    EXPECT_EQ(log.count(EngineStep::LoadFinanzaemter), 0);
    const std::vector<std::string> first = Values();
    Recalc(2010);
    // A run has to start from the import grid; one that built on its own last result would add the
    // 1000 twice here.
    EXPECT_EQ(Values(), first);

    log.clear();
    Recalc(2011);
    ASSERT_GE(log.calls().size(), 3u);
    // Both tables have to be in place before the first tax run. The first load carries year 0, the
    // second the new year.
    EXPECT_EQ(log.calls()[0], (dgm::EngineCall{EngineStep::LoadBundeslaender, 0}));
    EXPECT_EQ(log.calls()[1], (dgm::EngineCall{EngineStep::LoadFinanzaemter, 2011}));
    EXPECT_EQ(log.calls()[2], (dgm::EngineCall{EngineStep::LSt, 2011}));
    EXPECT_NEAR(At(V::LStNeu, 1), QELGetLohnsteuer(2011, 1, 360, 25000.0, 0, 0, 0, 0), kCent);
    EXPECT_NEAR(At(V::DBNF, 1), 45.0, kCent);
    log.clear();
    Recalc(2011);
    EXPECT_EQ(log.count(EngineStep::LoadFinanzaemter), 0);
}

TEST_F(PlusMinusTest, SelectionCommandsAndTheContextMenu) {
    Add(2, {.zuschlag1 = 1000.0});
    Recalc();
    EXPECT_TRUE(view.OnCommand(V::SelectAdditionRows));
    EXPECT_FALSE(view.ShowsUnselectedRows());
    EXPECT_TRUE(view.grid().GetCellCheck(V::Auswahl, 2));
    EXPECT_TRUE(view.grid().isRowHidden(1));
    // The totals cover the visible rows, here row 2 alone: its base of 30000 instead of 99000.
    EXPECT_NEAR(At(V::Hinzurechnung, Totals()), 1000.0, kCent);
    EXPECT_NEAR(At(V::Bemessung, Totals()), 30000.0, kCent);

    EXPECT_TRUE(view.OnCommand(V::SelectNone));
    EXPECT_FALSE(view.grid().isRowHidden(1));
    EXPECT_FALSE(view.grid().GetCellCheck(V::Auswahl, 2));
    EXPECT_TRUE(view.OnCommand(V::SelectInvert));
    EXPECT_TRUE(view.grid().GetCellCheck(V::Auswahl, 1));
    // The totals row holds a blank in place of a box, and inverting must leave it so.
    EXPECT_EQ(view.grid().value(V::Auswahl, Totals()), " ");

    std::unique_ptr<QMenu> menu(view.BuildContextMenu(nullptr));
    std::vector<std::string> texts;
    for (QAction* a : menu->actions()) texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Kopieren...", "Speichern", "-", "Zeilen mit Nachversteuerung auswählen",
                                               "Nur ausgewählte &Zeilen anzeigen", "-", "&Alle auswählen",
                                               "Auswahl &umkehren", "Auswahl &entfernen"}));
}

// A parameter folder that lacks the tax-office file.
struct MissingTaxOffices {
    MissingTaxOffices() {
        // copy_file doesn't create the folder it copies into, so Param has to exist first.
        fs::create_directories(folder.path() / "Param");
        fs::copy_file(BinDir() / "Param" / "QELBland.dat", folder.path() / "Param" / "QELBland.dat");
    }
    TempFolder folder;
};

// Bases are built from left to right, so the folder exists before PlusMinusTest opens the view on
// it, and it goes away after the view. Swapping the two would break this.
struct PlusMinusWithoutTaxOffices : MissingTaxOffices, PlusMinusTest {
    PlusMinusWithoutTaxOffices() : PlusMinusTest(MissingTaxOffices::folder.path()) {}
};

TEST_F(PlusMinusWithoutTaxOffices, OneMessageNoLeviesAndTheTaxStillComputed) {
    // Raised while the fixture was being built, before the first Recalc.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.texts()[0].find("FileCrypt ERROR"), std::string::npos) << messages.texts()[0];
    Add(2, {.zuschlag1 = 1000.0});
    Recalc();
    Recalc();
    // Two more runs without the file add no message: a failure that persists is reported once.
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_NEAR(At(V::LStNeu, 2), QELGetLohnsteuer(2010, 1, 360, 31000.0, 0, 0, 0, 0), kCent);
    EXPECT_EQ(At(V::DBNF, 2), 0.0);
    EXPECT_EQ(At(V::DZNF, 2), 0.0);
}

TEST_F(PlusMinusWithoutTaxOffices, TheNextRecalculationTriesAgainAndAFailureAfterASuccessIsShownAgain) {
    const fs::path file = MissingTaxOffices::folder.path() / "Param" / "QELFiamt.dat";
    Add(2, {.zuschlag1 = 1000.0});
    // The year stays 2010, yet the next run must load the table: a failed load may not count as
    // done for its year.
    fs::copy_file(BinDir() / "Param" / "QELFiamt.dat", file);
    dgm::EngineCallLog log;
    Recalc();
    EXPECT_EQ(log.count(EngineStep::LoadFinanzaemter), 1);
    EXPECT_NEAR(At(V::DBNF, 2), 45.0, kCent);
    EXPECT_NEAR(At(V::DZNF, 2), 4.0, kCent);
    EXPECT_EQ(messages.shown().size(), 1u);

    fs::remove(file);
    // A new year forces another load, which now fails. The success in between ended the silence,
    // so a second message appears, and DB falls back to 0 instead of keeping 45.
    Recalc(2011);
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(At(V::DBNF, 2), 0.0);
}

}  // namespace
