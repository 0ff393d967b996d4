/*
 * Puts wage-slip records into a slip view and reads back what the view wrote into its spreadsheet
 * cells. The records come from a fixture file, from a project written and read again, or from a
 * builder that sets single fields; a CDGMIO holds them, and ShowLohnzettel picks a slip by a
 * number whose upper half names the employer. A test keeps one view for its whole length, so a
 * second call starts from the form the first one left, and several tests depend on that order. The
 * last ones check printing, help and the context menu.
 */
#include "payroll_app/wage_slips/CDGML16View.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/WageSlipHost.h"
#include "payroll_app/wage_slips/tests/RecordBuilder.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PdfPrintTarget.h"

namespace {

namespace fs = std::filesystem;

constexpr double kCent = 0.005;
// Employer 1 in the upper 16 bits, with the lower 16 left free for the slip: kEmployer | 1 is
// 65537, slip 1 of employer 1, and 2 * kEmployer | 1 is 131073, slip 1 of employer 2.
constexpr std::int32_t kEmployer = 1 << 16;

fs::path Fixture(const char* name) { return fs::path(WAGE_SLIP_FIXTURES) / name; }

// A cell the form must hold: a text, or an amount to the cent.
struct CellCheck {
    // Both count from 1 and the column comes first: {8, 12} is column 8 in row 12.
    int column, row;
    std::string text;
    // Left empty, it selects the text comparison; once set, the text is ignored. {1, 111, ""}
    // therefore asks for an empty cell, but {4, 31, "", 0} for one that holds the number zero.
    std::optional<double> amount = std::nullopt;
};

// An employer record of a layout with its billing year, issued on 15.02.2011 unless told.
DGMISatz Employer(int layout, int year, std::int32_t number, const char* name, const char* issued = "20110215") {
    DGMISatz satz;
    const std::string line = RecordBuilder(layout, 'I')
                                 .text("Ausstellungsdatum", issued)
                                 .text("Name", name)
                                 .text("PLZ", "6020")
                                 .text("Ort", "Innsbruck")
                                 .number("Jahr", year)
                                 .line();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and don't
    // compile in a function that returns a record.
    EXPECT_TRUE(satz.SetSatz(layout, year, number, line));
    return satz;
}

// A whole-year employee record of a layout.
RecordBuilder Slip(int layout, int year, const char* name) {
    RecordBuilder b(layout, 'L');
    // Von and Bis are day and month without a separator, so 0101 to 3112 is the whole year; the
    // year has its own field.
    b.text("Von", "0101").text("Bis", "3112").number("Jahr", year).text("Name", name).text("VersNr", "1234");
    b.text("GebDatum", "010170").text("SozialeStellung", "2");
    // Handed back unfinished, so that a test can add fields or set one again: a later
    // SozialeStellung has to replace the "2" given here.
    return b;
}

DGMLSatz Record(int layout, std::int32_t number, const RecordBuilder& b) {
    DGMLSatz satz;
    EXPECT_TRUE(satz.SetSatz(layout, number, b.line()));
    return satz;
}

class SlipForm : public ::testing::Test {
protected:
    SlipForm() { m_view.resize(1200, 900); }
    // The flag is global and outlives the fixture; clearing it keeps what one test set from
    // reaching the next.
    ~SlipForm() override { g_bDGMModified = false; }

    // Returns void because ASSERT_TRUE needs that; a failure leaves Read, not the test that called
    // it.
    void Read(CDGMIO& io, const char* fixture) { ASSERT_TRUE(io.ReadTransferFile(Fixture(fixture))); }
    // Finds the key by name, so tests need not know the numbers in the fixture file. The first
    // match wins if a name occurs twice; a miss fails the test and yields 0.
    static std::int32_t NumberOf(const CDGMIO& io, const std::string& name) {
        for (const DGMLSatz& l : io.m_LSaetze) {
            if (l.GetName() == name) return l.m_nNummer;
        }
        ADD_FAILURE() << "no slip of " << name;
        return 0;
    }
    void Show(CDGMIO& io, const std::string& name) { m_view.ShowLohnzettel(io, NumberOf(io, name)); }

    TSpread& Grid() { return m_view.grid(); }
    std::string Text(int column, int row) { return Grid().value(column, row); }
    void Expect(const std::vector<CellCheck>& cells) {
        for (const CellCheck& c : cells) {
            SCOPED_TRACE(testing::Message() << "(" << c.column << "," << c.row << ")");
            // A cell without a number counts as -1e9, far from the expected amounts, so an empty
            // cell can't pass as 0.
            if (c.amount) EXPECT_NEAR(Grid().number(c.column, c.row).value_or(-1e9), *c.amount, kCent);
            else EXPECT_EQ(Text(c.column, c.row), c.text);
        }
    }
    std::vector<std::string> Snapshot() {
        std::vector<std::string> cells;
        for (int r = 1; r <= Grid().rowCount(); ++r) {
            for (int c = 1; c <= Grid().columnCount(); ++c) cells.push_back(Text(c, r));
        }
        return cells;
    }

    platform::ui::ScriptedMessages m_messages;
    CDGML16View m_view;
};

// From 2007 the social-insurance part has a page of its own: the texts of the old box move there
// and to the form's footer.
TEST_F(SlipForm, ASlipOf2010FillsTheFormOf2007To2012) {
    CDGMIO io;
    Read(io, "layout_2003_two_employers.txt");
    Show(io, "Meier Franz");
    EXPECT_EQ(m_view.m_nLayoutJahr, 2010);
    // Several cells are put together from more than one field: column 8, row 6 is the insurance
    // number followed by the birth date, and row 9 joins postcode and town. Missing dates leave
    // "Pflegegeld von  bis " with its words and blanks.
    Expect({
        {1, 1, "Lohnzettel und Beitragsgrundlagennachweis für den Zeitraum"},
        {1, 3, "vom 01.01 bis 31.12.2010"},
        {1, 6, "Meier Franz"},
        {1, 9, "6020 Innsbruck"},
        {5, 6, "", 2},
        {8, 6, "3456120480"},
        {4, 7, "Weiblich"},  // the file leaves the sex blank
        {8, 8, "N"},
        {8, 11, "N"},  // from 2004 the children's row stands above it
        {4, 10, "Wenn Kinderzuschläge: Anzahl der Kinder"},
        {1, 59, "Arbeiterin"},
        {7, 59, "geringfügig beschäftigt  N"},
        {8, 12, "", 36600.00},
        {8, 30, "", 28000.00},
        {4, 31, "", 0},
        {1, 110, "Gamma Bau GmbH"},
        {1, 111, ""},
        {1, 112, "Innsbruck"},
        {5, 108, "Ausstellungsdatum"},
        {7, 108, "15.02.2011"},
        {5, 54, "Meier Franz"},
        {8, 54, "3456120480"},
        {1, 105, "Pflegegeld von  bis "},
        // The labels the 2003 form's cells would have covered.
        {1, 45, "Straße"},
        {5, 53, "Arbeitnehmerin/Arbeitnehmer:"},
    });
}

TEST_F(SlipForm, SlipsOfOneYearShareTheLayoutAndAnotherYearRedrawsIt) {
    CDGMIO io;
    Read(io, "layout_2003_two_employers.txt");
    Show(io, "Meier Franz");
    // A mark in a label cell survives only while the form is not laid out again.
    const std::string label = Text(1, 12);
    // If this cell were empty, a redraw might leave the mark alone and the comparisons below would
    // prove nothing.
    ASSERT_FALSE(label.empty());
    Grid().setValue(1, 12, "Marke");
    Show(io, "Wolf Anton");
    EXPECT_EQ(Text(1, 12), "Marke");
    Expect({{1, 3, "vom 01.03 bis 30.06.2010"}, {1, 6, "Wolf Anton"}, {8, 12, "", 17500.00}});
    Show(io, "Berger Eva");  // the other employer of the same year
    EXPECT_EQ(Text(1, 12), "Marke");
    Expect({{1, 110, "Delta Transporte"}, {1, 112, "Bregenz"}, {8, 8, "J"}});

    // Another data object but the same view: the standing form belongs to the view, so the step
    // from 2010 to 2002 has to be noticed across files.
    CDGMIO older;
    Read(older, "layout_2002.txt");
    Show(older, "Berger Karl");
    EXPECT_EQ(m_view.m_nLayoutJahr, 2002);
    EXPECT_NE(Text(1, 12), "Marke");
    // On the 2002 form the sentence breaks after "vom", so row 3 begins with the date, and the
    // employer stands in rows 53 and 54 instead of 110 and 112.
    Expect({{1, 1, "Lohnzettel für den Zeitraum vom"},
            {1, 3, "01.01 bis 31.12.2002"},
            {1, 6, "Berger Karl"},
            {1, 53, "Alpha Bau GmbH"},
            {1, 54, "Innsbruck"},
            {6, 51, "15.02.2011"},
            {8, 12, "", 39000.00}});
}

// The person rows of the 2003 form from the employee record's flags and codes.
TEST_F(SlipForm, PersonRowsFollowTheRecordsFlags) {
    struct Row {
        const char* name;
        const char* status;
        bool male, soleEarner, marginal;
        std::vector<CellCheck> cells;
    };
    // Each row lists just the cells its flags decide. Status 3 appears for both sexes because the
    // flag changes the word, Angestellter or Angestellte; status 9 has no text of its own and gets
    // the catch-all, while the number 9 still shows.
    const Row rows[] = {
        {"status 3 male", "3", true, false, false,
         {{1, 59, "Angestellter"}, {5, 6, "", 3}, {4, 7, "Männlich"}, {7, 59, "geringfügig beschäftigt  N"}}},
        {"status 3 female", "3", false, false, false, {{1, 59, "Angestellte"}, {4, 7, "Weiblich"}}},
        {"status 9", "9", true, false, false, {{1, 59, "Sonstige / unbekannt"}, {5, 6, "", 9}}},
        {"status 5 female", "5", false, false, true,
         {{1, 59, "Vertragsbedienstete"}, {7, 59, "geringfügig beschäftigt  J"}}},
        {"sole earner", "2", true, true, false, {{8, 8, "J"}, {8, 9, "5555120375"}}},
        {"no sole earner: the partner cell is not written", "2", true, false, false,
         {{8, 8, "N"}, {8, 9, "vorher"}}},
    };
    CDGMIO io;
    io.m_ISaetze.push_back(Employer(2003, 2010, kEmployer, "Gamma Bau GmbH", "20110228"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordBuilder b = Slip(2003, 2010, "Huber Anna");
        b.text("SozialeStellung", row.status).flag("Geschlecht", row.male).flag("AVAB", row.soleEarner);
        // Partner data is present in each case, even without AVAB, so a partner cell left alone is
        // due to the flag and not to missing data.
        b.flag("Geringfuegig", row.marginal).text("PartnerVersNr", "5555").text("PartnerGebDatum", "120375");
        io.m_LSaetze = {Record(2003, kEmployer | 1, b)};
        m_view.ShowLohnzettel(io, kEmployer | 1);  // lays out once
        // Written between two calls for the same year: the form already stands, so this text
        // disappears only if the slip itself writes the cell. With AVAB it becomes 5555120375,
        // without it "vorher" stays.
        Grid().setValue(8, 9, "vorher");
        m_view.ShowLohnzettel(io, kEmployer | 1);
        Expect(row.cells);
        EXPECT_EQ(Text(7, 108), "28.02.2011");
    }
}

// Each Kennzahl's amount stands beside its label on every layout from 2003, in German format.
TEST_F(SlipForm, EveryKennzahlStandsBesideItsLabelOnTheFormOfItsYear) {
    struct Box {
        const char* kennzahl;
        const char* field;
        double amount;
        const char* shown;
        int labelColumn, valueColumn;
    };
    // The amounts all differ, so one that lands beside the wrong label is noticed. A value stands
    // two columns to the right of its label, 6 to 8 or 2 to 4.
    const Box boxes[] = {
        {"210", "KZ210", 36600.00, "36.600,00", 6, 8}, {"215", "KZ215", 101.00, "101,00", 6, 8},
        {"220", "KZ220", 5200.00, "5.200,00", 6, 8},   {"225", "KZ225", 912.34, "912,34", 2, 4},
        {"226", "KZ226", 12.30, "12,30", 2, 4},        {"230", "KZ230", 6543.21, "6.543,21", 6, 8},
        {"243", "KZ243", 144.00, "144,00", 6, 8},      {"245", "KZ245", 7451.08, "7.451,08", 6, 8},
        {"260", "KZ260", 1353.58, "1.353,58", 6, 8},
    };
    for (const int year : {2003, 2010, 2015, 2018}) {
        SCOPED_TRACE(year);
        // 2003 takes records of layout 1003 and the later years those of layout 2003, so both are
        // covered.
        const int layout = year == 2003 ? 1003 : 2003;
        CDGMIO io;
        io.m_ISaetze.push_back(Employer(layout, year, kEmployer, "Gamma Bau GmbH"));
        RecordBuilder b = Slip(layout, year, "Huber Anna");
        for (const Box& box : boxes) b.amount(box.field, box.amount);
        io.m_LSaetze = {Record(layout, kEmployer | 1, b)};
        m_view.ShowLohnzettel(io, kEmployer | 1);
        for (const Box& box : boxes) {
            SCOPED_TRACE(box.kennzahl);
            // Rows start at 1, so 0 means not found yet and also ends the loop at the first match.
            // Searching for the label keeps the test independent of the row a form gives it.
            int row = 0;
            for (int r = 1; r <= Grid().rowCount() && row == 0; ++r) {
                if (Text(box.labelColumn, r) == box.kennzahl) row = r;
            }
            ASSERT_NE(row, 0);
            EXPECT_EQ(Grid().formattedText(box.valueColumn, row), box.shown);
        }
    }
}

TEST_F(SlipForm, DatesAndStatusTexts) {
    EXPECT_EQ(CDGML16View::FormatDatumYYYYMMDD("20110228", '.'), "28.02.2011");
    EXPECT_EQ(CDGML16View::FormatDatumYYYYMMDD("20110228", '/'), "28/02/2011");
    EXPECT_EQ(CDGML16View::FormatDatumYYYYMMDD("", '.'), "..");  // a blank issue date
    // The dot follows the first two characters: 3112 becomes 31.12, and a lone 1 gets it at the
    // end.
    EXPECT_EQ(CDGML16View::InsertPunkt("3112"), "31.12");
    EXPECT_EQ(CDGML16View::InsertPunkt("1"), "1.");
    const char* male[] = {"Lehrling", "Arbeiter", "Angestellter", "Beamter", "Vertragsbediensteter",
                          "ASVG-Pensionist", "Beamter i.R.", "sonstiger Pensionist"};
    const char* female[] = {"Lehrling", "Arbeiterin", "Angestellte", "Beamtin", "Vertragsbedienstete",
                            "ASVG-Pensionistin", "Beamtin i.R.", "sonstige Pensionistin"};
    for (int code = 1; code <= 8; ++code) {
        // Codes count from 1 and the arrays from 0, hence code - 1. The second argument is 1 for
        // the male text and 0 for the female.
        EXPECT_EQ(CDGML16View::SozialeStellungText(code, 1), male[code - 1]);
        EXPECT_EQ(CDGML16View::SozialeStellungText(code, 0), female[code - 1]);
    }
    for (int code : {0, 9, -1}) EXPECT_EQ(CDGML16View::SozialeStellungText(code, 1), "Sonstige / unbekannt");
}

TEST_F(SlipForm, ALayout2002SlipOnThe2003FormShowsZeroInTheFieldsItLacks) {
    CDGMIO io;
    // A 2003 employer in the layout that has the general contribution base and the fund fields,
    // and one whose slips are in the older layout.
    io.m_ISaetze.push_back(Employer(1003, 2003, kEmployer, "Beta Handel KG"));
    io.m_ISaetze.push_back(Employer(2002, 2003, 2 * kEmployer, "Alpha Bau GmbH"));
    RecordBuilder full = Slip(1003, 2003, "Huber Anna");
    full.amount("AllgBeitragsgrundlage", 111.11).amount("MVGrundlage", 222.22).amount("MVBetrag", 3.40);
    RecordBuilder old = Slip(2002, 2003, "Berger Karl");
    old.amount("KZ210", 1234.56);
    io.m_LSaetze = {Record(1003, kEmployer | 1, full), Record(2002, 2 * kEmployer | 1, old)};

    // The fuller slip has to come first. Both are of 2003 and share one form, so 111.11, 222.22
    // and 3.40 would still stand in these cells if the call for the older record merely skipped
    // the fields it lacks.
    m_view.ShowLohnzettel(io, kEmployer | 1);
    Expect({{2, 47, "", 111.11}, {2, 51, "", 222.22}, {2, 52, "", 3.40}});
    m_view.ShowLohnzettel(io, 2 * kEmployer | 1);
    // The form follows the slip's year, 2003, not the layout of its record, 2002.
    EXPECT_EQ(m_view.m_nLayoutJahr, 2003);
    Expect({{1, 1, "Lohnzettel und Beitragsgrundlagennachweis für den Zeitraum"},
            {1, 6, "Berger Karl"},
            {8, 12, "", 1234.56},
            {2, 47, "", 0},
            {2, 51, "", 0},
            {2, 52, "", 0}});
}

TEST_F(SlipForm, AKeyWithoutItsRecordsChangesNothing) {
    CDGMIO io;
    Read(io, "layout_2003_two_employers.txt");
    m_view.ShowLohnzettel(io, 7 * kEmployer | 1);  // before any form: none is laid out
    EXPECT_EQ(m_view.m_nLayoutJahr, 0);
    EXPECT_EQ(Grid().rowCount(), 0);

    Show(io, "Meier Franz");
    // Taken while a slip is on show, since a failed call that cleared the form could not be told
    // from a harmless one on an empty grid.
    const std::vector<std::string> before = Snapshot();
    // The first key has 7 as its employer half; the second keeps employer 1 and asks for slip
    // 32767. The employer and the slip are thus missed in turn, and either miss must be found
    // before a cell is written.
    for (std::int32_t key : {7 * kEmployer | 1, kEmployer | 0x7FFF}) {
        SCOPED_TRACE(key);
        m_view.ShowLohnzettel(io, key);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(m_view.m_nLayoutJahr, 2010);
    }
}

TEST_F(SlipForm, ALayout2001SlipFromAProjectFillsThe2001Form) {
    TempFolder folder;
    CDGMIO written;
    written.m_ISaetze.push_back(Employer(2001, 2001, kEmployer, "Alpha Bau GmbH", "20020131"));
    RecordBuilder b(2001, 'L');
    b.text("Von", "0103").text("Bis", "3112").number("Jahr", 2001).text("Name", "Huber Anna");
    b.text("SozialeStellung", "3").text("VersNr", "1234").text("GebDatum", "010170").text("PLZ", "6020");
    b.text("Ort", "Innsbruck").flag("AVAB", true).text("PartnerVersNr", "5555").text("PartnerGebDatum", "120375");
    // AVAB is true and AEAB false, so rows 8 and 10 must show J and N; swapped flags would be
    // noticed.
    b.flag("AEAB", false).number("FinanzamtNr", 81).number("SteuerNr", 1234567);
    b.amount("KZ210", 350000).amount("KZ245", 280000).amount("SVBeitraege", 63000);
    b.amount("LStInsgesamt", 41234.56).amount("LStFesteSaetze", 1250.5).amount("KZ260", 39984.06);
    written.m_LSaetze.push_back(Record(2001, kEmployer | 1, b));
    // WriteProject takes no path but uses this member, so it has to be set first.
    written.m_strProjektDatei = (folder / "alt.vzp").string();
    ASSERT_TRUE(written.WriteProject());
    // A fresh object, so the slip shown below can hold only what came through the file.
    CDGMIO io;
    ASSERT_TRUE(io.ReadProjectFile(written.m_strProjektDatei));
    ASSERT_EQ(io.m_nLayout, 2001);

    m_view.ShowLohnzettel(io, kEmployer | 1);
    EXPECT_EQ(m_view.m_nLayoutJahr, 2001);
    // On the 2001 form the whole period is part of the title, and the name stands in row 4 instead
    // of 6. Von 0103 turns into 01.03. Whole schilling are compared as texts, because 350000 must
    // appear without decimals; amounts with a fraction are compared as numbers.
    Expect({{1, 1, "Lohnzettel für den Zeitraum vom 01.03 bis 31.12.2001"},
            {5, 4, "81"},
            {8, 4, "1234567"},
            {1, 4, "Huber Anna"},
            {1, 7, "6020 Innsbruck"},
            {5, 7, "3"},
            {8, 7, "1234010170"},
            {8, 8, "J"},
            {8, 9, "5555120375"},
            {8, 10, "N"},
            {8, 12, "350000"},  // whole schilling
            {8, 40, "280000"},
            {4, 20, "63000"},
            {4, 42, "", 41234.56},
            {4, 45, "", 1250.50},
            {8, 45, "", 39984.06},
            {1, 64, "Alpha Bau GmbH"},
            {1, 65, "Innsbruck"},
            {6, 62, "31.01.2002"}});
    // The label beside the value cell stays the form's.
    EXPECT_EQ(Text(6, 12), "210");
}

TEST_F(SlipForm, PrintWritesTheFormToThePdfTarget) {
    TempFolder folder;
    CDGMIO io;
    Read(io, "layout_2003_two_employers.txt");
    Show(io, "Meier Franz");
    const fs::path pdf = folder / "lohnzettel.pdf";
    // Neither the clock nor the target is handed to the view, so both have to exist before the
    // Print command runs.
    platform::ui::FixedClock clock(QDate(2011, 3, 1));
    platform::ui::PdfPrintTarget target(pdf);
    ASSERT_TRUE(m_view.IsCommandEnabled(cmd::Print));
    ASSERT_TRUE(m_view.OnCommand(cmd::Print));
    EXPECT_EQ(pdfInfo(pdf, "Title"), "Lohnzettel L16");
    // The "-" sends the text to standard output and -layout keeps the columns in place. Error
    // output is dropped: if the tool is absent, the text comes back empty and the searches below
    // fail.
    const std::string text = commandOutput("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null");
    for (const char* expected : {"Lohnzettel und Beitragsgrundlagennachweis", "vom 01.01 bis 31.12.2010", "Meier Franz",
                                 "36.600,00"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

TEST_F(SlipForm, HelpAndContextMenu) {
    platform::ui::HelpRecorder help;
    m_view.show();
    // The key goes to the grid and the command to the view; both must end at topic 2000, hence two
    // entries.
    QTest::keyClick(&Grid(), Qt::Key_F1);
    EXPECT_TRUE(m_view.OnCommand(cmd::Help));
    EXPECT_EQ(help.topicIds(), (std::vector<int>{2000, 2000}));

    std::unique_ptr<QMenu> menu(m_view.BuildContextMenu(nullptr));
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 4);
    const std::vector<std::pair<QString, int>> expected = {
        {"Kopieren...", cmd::Copy}, {"Speichern", cmd::Save}, {"", 0}, {"Drucken", cmd::Print}};
    for (int i = 0; i < 4; ++i) {
        // Index 2 is the separator, which has no text and no command to compare.
        EXPECT_EQ(items[i]->isSeparator(), i == 2);
        EXPECT_EQ(items[i]->text(), expected[static_cast<std::size_t>(i)].first);
        if (i != 2) {
            EXPECT_EQ(items[i]->data().toInt(), expected[static_cast<std::size_t>(i)].second);
        }
    }
}

// A window that only records the commands it is asked to run.
class CommandRecordingHost : public WageSlipHost {
public:
    QComboBox* YearBox() const override { return nullptr; }
    QComboBox* MonthBox() const override { return nullptr; }
    QSize WindowSize() const override { return {1024, 720}; }
    void WatchCurrentTab(QObject*, std::function<void(QWidget*)>) override {}
    // Appends, so order and repeated runs both show in the list.
    void RunCommand(int id) override { ran.push_back(id); }
    void OfferViewCommands(const std::vector<WageSlipViewCommand>&) override {}

    std::vector<int> ran;
};

TEST_F(SlipForm, ContextMenuRunsTheWindowsCommandsOnlyThroughItsHost) {
    std::unique_ptr<QMenu> menu(m_view.BuildContextMenu(nullptr));
    for (QAction* item : menu->actions()) item->trigger();  // no host yet: nothing runs, nothing breaks

    CommandRecordingHost host;
    m_view.SetHost(&host);
    // Built again after SetHost, so the result doesn't depend on an earlier menu noticing the new
    // host.
    menu.reset(m_view.BuildContextMenu(nullptr));
    for (QAction* item : menu->actions()) {
        if (!item->isSeparator()) item->trigger();
    }
    // A view that ran one of these commands itself would leave a gap in this list.
    EXPECT_EQ(host.ran, (std::vector<int>{cmd::Copy, cmd::Save, cmd::Print}));
}

}  // namespace
