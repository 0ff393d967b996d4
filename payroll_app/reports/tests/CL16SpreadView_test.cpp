#include <QApplication>
#include <QClipboard>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/SvSymbolTables.h"
#include "payroll_app/reports/CL16SpreadView.h"
#include "platform/grid/CellType.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/PdfPrintTarget.h"

namespace {

using platform::grid::CellKind;

// What a table row expects of a cell's look besides its text.
enum class Look { Any, Normal, Bold, Title, Number };

struct CellCheck {
    int column, row;
    std::string text;
    Look look = Look::Any;
};

void SetBytes(char* slot, std::size_t size, const char* bytes) {
    std::memset(slot, 0, size);
    std::strncpy(slot, bytes, size - 1);
}
#define SET_CLIENT(field, bytes) SetBytes(g_CurrentMandant.field, sizeof g_CurrentMandant.field, bytes)

// A form view with its own calculator, an employee and a client; the globals are put back after.
class L16Form : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedClient = g_CurrentMandant;
        m_savedName = g_AdrRs.Suchname;
        m_savedSvNumber = g_AdrRs.Svnummer;
        m_savedFund = g_AdrRs.MVKasse;
        m_savedSymbol = g_AdrRs.Svsymbol;
        SET_CLIENT(Name1, "Huber Holzbau GmbH");
        SET_CLIENT(Strasse, "Hauptstra\xDF" "e 12");
        SET_CLIENT(Plz, "2340");
        SET_CLIENT(Ort, "M\xF6" "dling");
        SET_CLIENT(KKLeitzahl, "13");
        SET_CLIENT(Name3, "0815471");
        g_AdrRs.Suchname = "Gruber Anna";
        g_AdrRs.Svnummer = "1234150380";
        g_AdrRs.MVKasse = 1;
        g_AdrRs.Svsymbol = 0;
        m_calc.MVProzent = 1.53;
        m_calc.Monat = 12;
        m_view.SetCalc(m_calc);
        m_view.resize(1200, 900);
    }
    void TearDown() override {
        g_CurrentMandant = m_savedClient;
        g_AdrRs.Suchname = m_savedName;
        g_AdrRs.Svnummer = m_savedSvNumber;
        g_AdrRs.MVKasse = m_savedFund;
        g_AdrRs.Svsymbol = m_savedSymbol;
    }

    void Layout(int year) {
        m_calc.Jahr = year;
        m_calc.ParamZeitraum = year * 100 + 1;
        m_view.m_nJahr = year;
        m_view.LayoutForm(year);
    }

    TSpread& Grid() { return m_view.grid(); }
    std::string Text(int column, int row) { return Grid().value(column, row); }
    double Amount(int column, int row) { return Grid().number(column, row).value_or(-999999); }

    void ExpectCell(const CellCheck& c, int year) {
        SCOPED_TRACE(testing::Message() << year << " (" << c.column << "," << c.row << ")");
        EXPECT_EQ(Text(c.column, c.row), c.text);
        const QFont font = Grid().cellFont(c.column, c.row);
        switch (c.look) {
        case Look::Any: break;
        case Look::Normal: EXPECT_EQ(font, m_view.viewFont(CFPSpreadView::Arial14)); break;
        case Look::Bold: EXPECT_EQ(font, m_view.viewFont(CFPSpreadView::Arial14Bold)); break;
        case Look::Title: EXPECT_EQ(font, m_view.viewFont(CFPSpreadView::Arial20Bold)); break;
        case Look::Number: EXPECT_EQ(Grid().cellType(c.column, c.row).kind, CellKind::Number); break;
        }
    }

    bool GridHolds(const std::string& text) {
        for (int r = 1; r <= Grid().rowCount(); ++r) {
            for (int c = 1; c <= Grid().columnCount(); ++c) {
                if (Text(c, r) == text) return true;
            }
        }
        return false;
    }

    CTarvCalc m_calc;
    CL16SpreadView m_view;

private:
    MandantRecord m_savedClient;
    std::string m_savedName, m_savedSvNumber;
    std::int16_t m_savedFund = 0;
    std::int32_t m_savedSymbol = 0;
};

const std::string kGross = "Bruttobezüge gemäß § 25 (ohne § 26 und ohne Familienbeihilfe)";
const std::string kSingleParent = "Der Alleinerzieherabsetzbetrag (AEAB) wurde berücksichtigt";
const std::string kPensionPayer =
    "Dieser Teil ist nur von pensionsauszahlenden Stellen oder Körperschaften öffentlichen Rechts auszufüllen";
const std::string kWorkplace =
    "Adresse der Arbeitstätte am 31.12. oder am letzten Beschäftigungstag gemäß § 34 Abs. 2 ASVG";
const std::string kSvTitle = "Sozialversicherungsrechtliche Daten:";

struct LayoutCase {
    const char* name;
    int year;
    int rows;
    std::vector<CellCheck> cells;
    std::vector<int> pageBreaks;
    std::vector<std::string> absent;  // texts the form of that year does not hold anywhere
};

TEST_F(L16Form, EachYearDrawsItsLayout) {
    const LayoutCase cases[] = {
        {"1999 layout A", 1999, 69,
         {{1, 12, kGross, Look::Normal}, {6, 12, "210", Look::Bold}, {1, 1, "", Look::Title},
          {4, 60, "Steuerfreie Bezüge gemäß § 26"}, {4, 69, "Unterschrift"}},
         {}, {"Beitragskontonummer"}},
        {"2001 layout A", 2001, 69,
         {{1, 12, kGross}, {6, 12, "210", Look::Bold}, {4, 47, "Sonstige Bezüge gemäß § 67 (2, 6, 10) "}},
         {}, {}},
        {"2002 layout B", 2002, 58,
         {{1, 12, kGross}, {1, 3, "Arbeitnehmerin/Arbeitnehmer:", Look::Title}, {8, 12, "", Look::Number},
          {4, 48, "Steuerfreie Bezüge gemäß § 26 Z 4"}, {4, 58, "Unterschrift"}},
         {}, {}},
        {"2003 single-parent line in row 10", 2003, 120,
         {{4, 10, kSingleParent}, {4, 11, ""}, {1, 38, "Steuerfrei Bezüge gemäß § 26 Z 4"}},
         {65}, {}},
        {"2004 children line in row 10", 2004, 120,
         {{4, 10, "Wenn Kinderzuschläge: Anzahl der Kinder"}, {4, 11, kSingleParent}}, {65}, {}},
        {"2006 old SV box and three continuations", 2006, 120,
         {{1, 40, kSvTitle, Look::Bold},
          {5, 42, "Dienstgeberkontonummer"},
          {1, 50, "Mitarbeitervorsorgekasse:", Look::Bold},
          {5, 59, "Unterschrift"},
          {1, 66, "Arbeitnehmerin/Arbeitnehmer:", Look::Bold},
          {1, 69, "Sozialversicherungsrechtliche Daten: '(Fortsetzung 1)'", Look::Bold},
          {1, 84, "Sozialversicherungsrechtliche Daten: '(Fortsetzung 2)'"},
          {1, 99, "Sozialversicherungsrechtliche Daten: '(Fortsetzung 3)'"},
          {1, 110, "MV-Beitragsgrundlage inkl. SZ"},
          {1, 114, kPensionPayer, Look::Bold},
          {2, 117, "0", Look::Number},
          {6, 120, "0", Look::Number}},
         {65}, {"Ausstellungsdatum", kWorkplace}},
        {"2007 workplace block and SV part in the MV wording", 2007, 120,
         {{1, 42, kWorkplace, Look::Bold},
          {1, 39, "Arbeitgeberbeiträge an ausl. Pensionskassen(§ 26 Z 7)"},
          {5, 39, "Eingez. Übertragungsbetrag an MV"},
          {1, 53, kSvTitle, Look::Bold},
          {5, 56, "Dienstgeberkontonummer"},
          {1, 58, "Beitragszeitraum (wenn abweichend):"},
          {1, 64, "Mitarbeitervorsorgekasse:"},
          {5, 65, "MV-Beitragszeiten von"},
          {1, 66, "Eingezahlter Betrag an MV"},
          {1, 80, "MV-Beitragsgrundlage inkl. SZ"}},
         {52}, {"Sozialversicherungsrechtliche Daten: '(Fortsetzung 3)'", "BV-Beitragsgrundlage inkl. SZ"}},
        {"2009 BV wording", 2009, 120,
         {{5, 39, "Eingez. Übertragungsbetrag an BV"},
          {1, 38, "steuerfreie Bezüge (§3 Abs. 1 Z 16b)"},
          {5, 56, "Beitragskontonummer"},
          {1, 58, "Beitragszeitraum:"},
          {1, 64, "Vorsorgekasse:"},
          {1, 65, "BV-Beitragsgrundlage inkl. SZ"},
          {5, 80, "BV-Beitragszeiten von"},
          {1, 73, "Beitragszeitraum:"}},
         {52}, {"MV-Beitragsgrundlage inkl. SZ", "Dienstgeberkontonummer"}},
        {"2012 continuations end with the pension-payer block", 2012, 120,
         {{1, 99, kPensionPayer, Look::Bold},
          {1, 101, "Nicht zu erfassende Bezüge gem."},
          {1, 102, "§ 25 Abs. 1 Z 2a u. 3a '(75%)'"},
          {2, 102, "0", Look::Number},
          {6, 102, "0", Look::Number},
          {1, 105, "Pflegegeld"},
          {2, 105, "0", Look::Number},
          {6, 105, "0", Look::Number},
          {1, 108, "Bezugs(Pensions)auszahlende Stelle"},
          {5, 108, "Ausstellungsdatum"},
          {5, 114, "Unterschrift"}},
         {52}, {"Sonderausgaben gemäß § 18 Abs. 1 Z 7"}},
        {"2013 pension-payer block at row 46, workplace at the end", 2013, 123,
         {{1, 46, kPensionPayer, Look::Bold},
          {1, 47, "Nicht zu erfassende Bezüge gem."},
          {3, 48, "0", Look::Number},
          {8, 48, "0", Look::Number},
          {1, 50, "Pflegegeld"},
          {5, 52, "Sonderausgaben gemäß § 18 Abs. 1 Z 7"},
          {8, 52, "0", Look::Number},
          {1, 56, kSvTitle},
          {1, 102, kWorkplace},
          {1, 112, "Bezugs(Pensions)auszahlende Stelle"},
          {5, 118, "Unterschrift"}},
         {55}, {}},
        {"2017 without box 240", 2017, 123,
         {{1, 22, "Übrige Abzüge:"}, {6, 22, ""}, {1, 47, kPensionPayer}, {5, 53, ""}, {1, 56, kSvTitle}},
         {55}, {"240", "Landarbeiterfreibetrag gemäß § 104", "Sonderausgaben gemäß § 18 Abs. 1 Z 7"}},
        {"2018 is the last year with the social-insurance part", 2018, 123, {{1, 22, "Übrige Abzüge:"}, {1, 56, kSvTitle}},
         {55}, {"Familienbonus Plus (Formular E 30)"}},
        // From 2019 the tax part only, with the Familienbonus Plus per child on a page of its own.
        {"2026 tax part and the Familienbonus block", 2026, 74,
         {{1, 22, "Übrige Abzüge:"},
          {1, 47, kPensionPayer},
          {1, 54, "Familienbonus Plus (Formular E 30)", Look::Bold},
          {1, 55, "Name des Kindes"},
          {6, 55, "Monate 100 %"},
          {7, 55, "Monate 50 %"},
          {1, 66, "Berücksichtigter Familienbonus Plus"},
          {8, 66, "0", Look::Number},
          {1, 68, "Bezugs(Pensions)auszahlende Stelle"},
          {5, 74, "Unterschrift"}},
         {54}, {kSvTitle, "Sozialversicherungsrechtliche Daten: '(Fortsetzung 1)'", "Beitragskontonummer"}},
        {"1990 draws layout A", 1990, 69, {{6, 27, "240", Look::Bold}}, {}, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Layout(c.year);
        EXPECT_EQ(Grid().rowCount(), c.rows);
        EXPECT_EQ(Grid().columnCount(), 8);
        for (const CellCheck& cell : c.cells) ExpectCell(cell, c.year);
        for (int row = 1; row <= Grid().rowCount(); ++row) {
            const bool expected = std::find(c.pageBreaks.begin(), c.pageBreaks.end(), row) != c.pageBreaks.end();
            EXPECT_EQ(Grid().pageBreak(row), expected) << "row " << row;
        }
        for (const std::string& text : c.absent) EXPECT_FALSE(GridHolds(text)) << text;
    }
}

TEST_F(L16Form, TheLookIsThePaperForms) {
    Layout(2001);
    EXPECT_EQ(Grid().rowHeight(11), 5);
    EXPECT_EQ(Grid().rowHeight(13), 1);
    EXPECT_EQ(Grid().columnWidth(1), 20 * m_view.grid().GetLetterWidth());
    EXPECT_EQ(Grid().columnWidth(8), 9 * m_view.grid().GetDigitWidth());
    // The outline round the tax part, its left line on the row-header column.
    EXPECT_EQ(Grid().cellType(8, 34).kind, CellKind::StaticText);
    const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
    for (auto [c, r] : {std::pair{1, 1}, {8, 69}, {4, 30}}) {
        EXPECT_TRUE(Grid().isLocked(c, r));
        EXPECT_EQ(Grid().backgroundColor(c, r), info);
    }
    Layout(2006);
    EXPECT_EQ(Grid().rowHeight(40), 35);
    EXPECT_EQ(Grid().rowHeight(41), 5);
    // A second layout leaves nothing of the first one's sizes behind.
    Layout(2017);
    EXPECT_NE(Grid().rowHeight(40), 35);
    EXPECT_FALSE(Grid().pageBreak(65));
}

TEST_F(L16Form, TheSchillingFormWritesWholeAmounts) {
    Layout(2001);
    m_view.m_dWert[0] = 1234.50;  // gross: .50 rounds down
    m_view.m_dWert[1] = 5678.91;
    m_view.m_dWert[2] = 120.35;
    m_view.m_dWert[3] = 5558.56;
    m_view.m_dWert[4] = 10.50;
    m_view.m_dWert[5] = 100.49;
    m_view.m_dWert[22] = 0.5;
    m_view.m_dWert[9] = 20.51;
    m_view.m_dWert[13] = 3.49;
    m_view.m_dWert[18] = 7.5;
    m_view.WriteValues2001();
    struct Case {
        int column, row;
        double value;
    } cases[] = {
        {8, 12, 1234},   {8, 14, 11},     {8, 17, 100},   {8, 27, 1},     {8, 26, 21}, {8, 35, 3},
        {8, 60, 8},      {4, 42, 5678.91}, {4, 45, 120.35}, {8, 45, 5558.56}, {8, 49, 0}, {4, 40, 0},
        {8, 40, 1234 - 11 - 100 - 1 - 21 - 3},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Amount(c.column, c.row), c.value) << c.column << "," << c.row;
    EXPECT_EQ(Grid().formattedText(8, 12), "1.234,00");
    m_view.m_dWert[0] = 1234.51;
    m_view.WriteValues2001();
    EXPECT_DOUBLE_EQ(Amount(8, 12), 1235);
}

// A year paid back (more overpaid than paid) gives negative boxes; they round as positive ones do.
TEST_F(L16Form, TheSchillingFormRoundsNegativeAmountsAsPositiveOnes) {
    Layout(2001);
    const struct Case {
        int slot, column, row;
        double value, shown;
    } cases[] = {
        {0, 8, 12, -1234.50, -1234}, {0, 8, 12, -1234.51, -1235}, {4, 8, 14, -10.50, -11},
        {5, 8, 17, -100.49, -100},   {6, 4, 20, -148.60, -149},   {7, 4, 23, -0.6, -1},
        {8, 4, 26, -20.51, -21},     {22, 8, 27, -7.5, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        std::fill(std::begin(m_view.m_dWert), std::end(m_view.m_dWert), 0.0);
        m_view.m_dWert[c.slot] = c.value;
        m_view.WriteValues2001();
        EXPECT_DOUBLE_EQ(Amount(c.column, c.row), c.shown);
    }
}

struct TaxCase {
    const char* name;
    int year;
    void (CL16SpreadView::*writer)();
    std::vector<std::pair<int, int>> slotCells;  // cells of slots 0, 1, 4, 22, 23
    int taxableColumn, taxableRow;
    bool farmWorkerCounts;
};

TEST_F(L16Form, TheEuroFormsWriteCentsIntoTheirLayouts) {
    const TaxCase cases[] = {
        {"2002", 2002, &CL16SpreadView::WriteValues2002, {{8, 12}, {4, 31}, {8, 13}, {8, 22}, {0, 0}}, 8, 30, true},
        {"2005", 2005, &CL16SpreadView::WriteValues2003, {{8, 12}, {4, 31}, {8, 13}, {8, 22}, {4, 30}}, 8, 30, true},
        {"2010", 2010, &CL16SpreadView::WriteValues2003, {{8, 12}, {4, 31}, {8, 13}, {8, 22}, {4, 30}}, 8, 30, true},
        {"2013", 2013, &CL16SpreadView::WriteValues2013, {{8, 12}, {4, 34}, {8, 13}, {8, 22}, {4, 33}}, 8, 33, true},
        {"2017", 2017, &CL16SpreadView::WriteValues2017, {{8, 12}, {4, 35}, {8, 13}, {0, 0}, {4, 34}}, 8, 34, false},
    };
    const int slotNumbers[] = {0, 1, 4, 22, 23};
    const double values[] = {32456.78, 4321.09, 150.25, 300.10, 77.70};
    for (const TaxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Layout(c.year);
        std::fill(std::begin(m_view.m_dWert), std::end(m_view.m_dWert), 0.0);
        for (int i = 0; i < 5; ++i) m_view.m_dWert[slotNumbers[i]] = values[i];
        m_view.m_dWert[5] = 2000.00;
        m_view.m_dWert[9] = 5000.40;
        m_view.m_dWert[13] = 12.34;
        (m_view.*c.writer)();
        for (int i = 0; i < 5; ++i) {
            const auto [column, row] = c.slotCells[static_cast<std::size_t>(i)];
            if (column != 0) {
                EXPECT_DOUBLE_EQ(Amount(column, row), values[i]) << "slot " << slotNumbers[i];
            }
        }
        EXPECT_EQ(Grid().formattedText(8, 12), "32.456,78");
        const double taxable = 32456.78 - 150.25 - 2000.00 - (c.farmWorkerCounts ? 300.10 : 0.0) - 5000.40 - 12.34;
        EXPECT_NEAR(Amount(c.taxableColumn, c.taxableRow), taxable, 0.005);
        if (!c.farmWorkerCounts) {
            EXPECT_EQ(Text(8, 22), "");
        }
    }
}

TEST_F(L16Form, TheOldSvBoxTakesTheValuesBefore2007) {
    Layout(2006);
    m_view.m_nVonMonat = 3;
    m_view.m_nBisMonat = 11;
    m_view.m_dWert[19] = 0;
    m_view.m_dWert[16] = 4000.00;
    m_view.m_dWert[20] = 28000.00;
    m_view.m_dWert[21] = 428.40;
    m_view.WriteValues2003();
    EXPECT_EQ(Text(2, 42), "13");
    EXPECT_EQ(Text(5, 44), "SZ-Anspruch  J");
    EXPECT_EQ(Text(7, 44), "Beitragsgrundlage  J");
    EXPECT_DOUBLE_EQ(Amount(2, 48), 4000.00);
    EXPECT_DOUBLE_EQ(Amount(2, 52), 428.40);
    EXPECT_EQ(Text(7, 51), "03 bis 11");
    for (int row : {71, 86, 101}) {
        EXPECT_EQ(Text(7, row), "0815471");
        EXPECT_EQ(Text(5, row + 2), "SZ-Anspruch");
    }
}

struct SvCase {
    const char* name;
    int year;
    int d;
    void (CL16SpreadView::*writer)();
    bool secondPeriod;
    bool fund;
    bool fundFromThatYear = true;  // else the period starts with the employment
};

TEST_F(L16Form, TheSvPartFollowsTheContributionPeriods) {
    const SvCase cases[] = {
        {"2009 one period", 2009, 0, &CL16SpreadView::WriteValues2003, false, true},
        {"2009 second period", 2009, 0, &CL16SpreadView::WriteValues2003, true, true},
        {"2011 no fund", 2011, 0, &CL16SpreadView::WriteValues2003, false, false},
        {"2014 second period", 2014, 3, &CL16SpreadView::WriteValues2013, true, true},
        {"2018 one period", 2018, 3, &CL16SpreadView::WriteValues2017, false, true},
        {"2016 fund from an earlier year", 2016, 3, &CL16SpreadView::WriteValues2013, false, true, false},
        {"2018 second period no fund", 2018, 3, &CL16SpreadView::WriteValues2017, true, false},
    };
    for (const SvCase& c : cases) {
        SCOPED_TRACE(c.name);
        Layout(c.year);
        g_AdrRs.MVKasse = c.fund ? 1 : 0;
        m_calc.MVAbJahr = c.fundFromThatYear ? c.year : c.year - 3;
        m_calc.MVAbMonat = 4;
        m_view.m_nVonMonat = 2;
        m_view.m_nBisMonat = 9;
        std::fill(std::begin(m_view.m_dWert), std::end(m_view.m_dWert), 0.0);
        double* s = m_view.m_dWert;
        s[16] = 3100.00;
        s[19] = 27500.00;
        s[25] = 500.00;
        s[24] = 14;
        s[20] = 30600.00;
        s[21] = 468.18;
        s[26] = 4;
        s[27] = 7;
        s[28] = c.secondPeriod ? 8200.00 : 0.0;
        s[29] = c.secondPeriod ? 9000.00 : 0.0;
        (m_view.*c.writer)();
        const int d = c.d;
        EXPECT_DOUBLE_EQ(Amount(2, d + 61), 27500.00 - 500.00 - s[28]);
        EXPECT_DOUBLE_EQ(Amount(2, d + 76), s[28]);
        EXPECT_DOUBLE_EQ(Amount(2, d + 62), 3100.00);
        // The fund's blocks split the year as the SV blocks do: the first holds this year's part of
        // the base beside this year's contribution, the continuation the part of the next year.
        EXPECT_DOUBLE_EQ(Amount(2, d + 65), 30600.00 - s[29]);
        EXPECT_DOUBLE_EQ(Amount(2, d + 80), s[29]);
        EXPECT_NEAR(Amount(2, d + 66), 468.18 - 1.53 * s[29] / 100, 0.005);
        EXPECT_NEAR(Amount(2, d + 81), 1.53 * s[29] / 100, 0.005);
        EXPECT_DOUBLE_EQ(Amount(7, d + 62), 14);
        EXPECT_EQ(Text(5, d + 58), "SZ-Anspruch  J");
        EXPECT_EQ(Text(7, d + 58), "Beitragsgrundlage  N");
        EXPECT_EQ(Text(5, d + 59), "freier Dienstnehmer   N");
        EXPECT_EQ(Text(7, d + 59), "geringfügig beschäftigt  N");
        EXPECT_EQ(Text(2, d + 56), "13");
        EXPECT_EQ(Text(7, d + 86), "0815471");
        EXPECT_EQ(Text(5, d + 54), "Gruber Anna");
        EXPECT_EQ(Text(8, d + 54), "1234150380");
        EXPECT_EQ(Text(2, d + 58), c.secondPeriod ? "04 bis 12" : "04 bis 07");
        EXPECT_EQ(Text(2, d + 73), c.secondPeriod ? "01 bis 07" : "");
        for (int offset : {15, 30}) {
            // A second period repeats the main block's answers, else the continuation shows labels.
            EXPECT_EQ(Text(5, d + 58 + offset), c.secondPeriod ? "SZ-Anspruch  J" : "SZ-Anspruch");
            EXPECT_EQ(Text(7, d + 58 + offset), c.secondPeriod ? "Beitragsgrundlage  N" : "Beitragsgrundlage");
            EXPECT_EQ(Text(5, d + 59 + offset), c.secondPeriod ? "freier Dienstnehmer   N" : "freier Dienstnehmer");
            EXPECT_EQ(Text(7, d + 59 + offset),
                      c.secondPeriod ? "geringfügig beschäftigt  N" : "geringfügig beschäftigt");
            EXPECT_EQ(Text(7, d + 57 + offset), "SZ ohne allgemeine");
        }
        const std::string first = c.fundFromThatYear ? "04" : "02";
        const std::string period = !c.fund ? " " : first + (c.secondPeriod ? " bis 12" : " bis 09");
        EXPECT_EQ(Text(7, d + 65), period);
        EXPECT_EQ(Text(7, d + 80), c.fund && c.secondPeriod ? "01 bis 07" : "");
        EXPECT_EQ(Text(5, d + 66), c.year >= 2017 ? "Beschäftigung kürzer als ein Monat vereinbart   N" : "");
    }
}

// A year of 24.000,00 and 367,20 in the fund, 150,00 or 150,01 of it in the next year: the next
// year's contribution is rounded once (2,295: 2,30), and the printed parts add up to the year.
TEST_F(L16Form, TheFundsNextYearPartIsRoundedOnceAndThePartsAddUpToTheYear) {
    const struct {
        double next, nextShare, thisBase, thisShare;
    } cases[] = {{150.00, 2.30, 23850.00, 364.90}, {150.01, 2.30, 23849.99, 364.90}, {1234.57, 18.89, 22765.43, 348.31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        Layout(2018);
        g_AdrRs.MVKasse = 1;
        m_calc.MVAbJahr = 2015;
        m_view.m_nVonMonat = 1;
        m_view.m_nBisMonat = 12;
        std::fill(std::begin(m_view.m_dWert), std::end(m_view.m_dWert), 0.0);
        double* s = m_view.m_dWert;
        s[19] = 24000.00;
        s[20] = 24000.00;
        s[21] = 367.20;
        s[27] = 1;
        s[28] = c.next;
        s[29] = c.next;
        m_view.WriteValues2017();
        constexpr int d = 3;
        EXPECT_DOUBLE_EQ(Amount(2, d + 65), c.thisBase);
        EXPECT_DOUBLE_EQ(Amount(2, d + 80), c.next);
        EXPECT_DOUBLE_EQ(Amount(2, d + 66), c.thisShare);
        EXPECT_DOUBLE_EQ(Amount(2, d + 81), c.nextShare);
        EXPECT_DOUBLE_EQ(Amount(2, d + 61), c.thisBase);
    }
}

TEST_F(L16Form, BeforeTheBvWordingThePeriodStaysOpen) {
    Layout(2008);
    m_view.m_dWert[26] = 4;
    m_view.m_dWert[27] = 7;
    m_view.m_dWert[28] = 100;
    m_view.WriteValues2003();
    EXPECT_EQ(Text(2, 58), "");
    EXPECT_EQ(Text(2, 73), "");
    EXPECT_DOUBLE_EQ(Amount(2, 76), 100);
}

TEST_F(L16Form, AMarginalSymbolMarksTheSlip) {
    struct Case {
        const char* text;
        int period, month;
        bool marginal;
    } cases[] = {
        {"N62 - Geringfügig beschäftigt", 200301, 6, true},  // read as N72 from June 2003
        {"N62 - Geringfügig beschäftigt", 200301, 5, true},
        {"N72 - Geringfügig beschäftigt", 201001, 1, true},
        {"n24u - eigene Geringfügigkeit", 201501, 3, true},
        {"  N14U  ", 201501, 3, true},
        {"N74", 201501, 3, true},
        {"D1 - Angestellter", 201001, 1, false},
        {"N62x - anders", 201001, 1, false},
        {"", 201001, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CL16SpreadView::IsMarginalSymbolText(c.text, c.period, c.month), c.marginal)
            << c.text << " " << c.period << " " << c.month;
    }
    Layout(2010);
    m_calc.Monat = 12;
    g_AdrRs.Svsymbol = calc_legal::kGeringfuegigCode;
    m_view.WriteValues2003();
    EXPECT_EQ(Text(7, 59), "geringfügig beschäftigt  J");
}

TEST_F(L16Form, TheFooterShowsTheDayAndTheClient) {
    struct Case {
        QDate today;
        const char* shown;
    } cases[] = {{QDate(2011, 3, 5), "05.03.2011"}, {QDate(), "-1.-1.  -1"}};
    for (const Case& c : cases) {
        platform::ui::FixedClock clock(c.today);
        Layout(2011);
        EXPECT_EQ(Text(7, 108), c.shown);
        EXPECT_EQ(Text(1, 110), "Huber Holzbau GmbH");
        EXPECT_EQ(Text(1, 111), "Hauptstraße 12");
        EXPECT_EQ(Text(1, 112), "2340 Mödling");
    }
}

TEST_F(L16Form, ResetClearsTheSlotsAndDrawsTheCalculatorsYear) {
    m_view.m_dWert[0] = 99;
    m_view.m_dWert[99] = 1;
    m_calc.Jahr = 2002;
    m_view.ResetForm();
    EXPECT_EQ(Grid().rowCount(), 58);
    for (double v : m_view.m_dWert) EXPECT_EQ(v, 0.0);
    m_calc.Jahr = 2000;
    m_view.OnInitialUpdate();
    EXPECT_EQ(Grid().rowCount(), 69);
    EXPECT_EQ(m_view.m_nLayoutJahr, 0);
}

// The first line of each printed page.
std::vector<std::string> PageHeads(const std::filesystem::path& pdf) {
    std::vector<std::string> heads;
    const int pages = std::stoi(pdfInfo(pdf, "Pages"));
    for (int p = 1; p <= pages; ++p) {
        const std::vector<std::string> lines = pageLines(pdf, p);
        heads.push_back(lines.empty() ? std::string{} : lines.front());
    }
    return heads;
}

bool SomeHeadStartsWith(const std::vector<std::string>& heads, const std::string& text) {
    for (const std::string& head : heads) {
        if (head.rfind(text, 0) == 0) return true;
    }
    return false;
}

TEST_F(L16Form, PrintingBreaksWhereTheFormDoes) {
    struct Case {
        int year;
        const char* pageBegins;
    } cases[] = {{2007, "Sozialversicherungsrechtliche Daten:"}, {2006, "Arbeitnehmerin/Arbeitnehmer:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        TempFolder folder;
        const auto pdf = folder / "lohnzettel.pdf";
        Layout(c.year);
        platform::ui::PdfPrintTarget target(pdf);
        ASSERT_TRUE(m_view.PrintForm());
        EXPECT_EQ(pdfInfo(pdf, "Title"), "Lohnzettel L16");
        // One printed page per stretch between the form's page breaks, each starting where the form does.
        int breaks = 0;
        for (int row = 1; row <= Grid().rowCount(); ++row) breaks += Grid().pageBreak(row) ? 1 : 0;
        const std::vector<std::string> heads = PageHeads(pdf);
        ASSERT_EQ(heads.size(), static_cast<std::size_t>(breaks + 1));
        EXPECT_FALSE(SomeHeadStartsWith({heads.front()}, c.pageBegins));
        EXPECT_TRUE(SomeHeadStartsWith({heads[1]}, c.pageBegins)) << heads[1];
    }
}

// Pixels that differ clearly from the background colour.
int InkIn(const QImage& image, const QRect& rect, const QColor& background) {
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - background.red()) + std::abs(p.green() - background.green()) +
                    std::abs(p.blue() - background.blue()) > 120) {
                ++ink;
            }
        }
    }
    return ink;
}

TEST_F(L16Form, LongLabelsRunIntoTheEmptyCellsBesideThem) {
    Layout(2001);
    m_view.show();
    QCoreApplication::processEvents();
    TSpread& g = Grid();
    ASSERT_EQ(Text(2, 16), "");
    const QImage shot = g.grab().toImage();
    const QColor background = g.backgroundColor(2, 16);
    const QRect beside = g.cellRect(2, 16).adjusted(2, 2, -2, -2);
    ASSERT_FALSE(beside.isEmpty());
    EXPECT_GT(InkIn(shot, g.cellRect(1, 16).adjusted(2, 2, -2, -2), background), 0);
    EXPECT_GT(InkIn(shot, beside, background), 0) << "the label of (1,16) is cut at its column";
    // The ink beside it is the label's: without the overflow the cell stays blank.
    g.setTextOverflow(false);
    EXPECT_EQ(InkIn(g.grab().toImage(), beside, background), 0);
}

TEST_F(L16Form, CopyTakesTheWholeForm) {
    Layout(2001);
    QApplication::clipboard()->clear();
    ASSERT_TRUE(m_view.CopyForm());
    const QString text = QApplication::clipboard()->text();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 69);
    EXPECT_TRUE(lines[11].contains(QString::fromStdString(kGross))) << lines[11].toStdString();
    EXPECT_TRUE(lines[11].contains(QStringLiteral("\t210\t")));
    EXPECT_TRUE(lines[68].contains(QStringLiteral("Unterschrift")));
}

}  // namespace
