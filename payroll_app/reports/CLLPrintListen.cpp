// The list reports of the report printer that print a grid: employer contributions of one
// employee (type 1) and of all employees (type 6), assessment bases (type 2), the annual
// gross/net sheet (type 3).
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/reports/CLLPrint.h"
#include "payroll_app/reports/ReportYesNo.h"
#include "platform/grid/TSpread.h"
#include "platform/report/ReportJob.h"
#include "shared/NumericHelpers.h"

namespace {

using platform::report::ReportJob;

// The order follows the grid columns: entry c - 1 receives grid column c in PrintGridRow.
const char* const kBemCols[] = {"BemCol1", "BemCol2", "BemCol3", "BemCol4", "BemCol5"};
const char* const kSpalten[] = {"Spalte1", "Spalte2", "Spalte3", "Spalte4"};
// Holds only the address variables; SVNummer, SVSymbol and Alleinverdiener are defined separately
// because the annual sheet does not define them.
const char* const kPersonVariables[] = {"Name1", "Name2", "Strasse", "Plz", "Ort"};

// The assessment-bases report reads this far down the grid whatever rows it holds.
constexpr int kBemessungLetzteZeile = 55;
// Compared with the whole text of column 1, so it has to match the grid's cell exactly for
// PrintBemessung to find where the wage-tax section starts.
const char kLohnsteuerLaufend[] = "Lohnsteuer laufender Bezug";

// Schilling years print the annual net and the total cost in euro as well, at the fixed rate.
constexpr int kEuroAb = 2002;
constexpr double kSchillingJeEuro = 13.7603;

// The page builders call this before job.Print, so the table fields already exist, without
// content, when the page starts; the row loops fill them afterwards. count must not exceed the
// length of names.
void DefineEmptyFields(ReportJob& job, const char* const* names, int count) {
    for (int i = 0; i < count; ++i) job.DefineField(names[i], "");
}

// The five table fields of the employer-contribution reports, with their sample contents.
void DefineSampleBemCols(ReportJob& job, bool textSecondColumn) {
    job.DefineFieldStart();
    job.DefineField("BemCol1", "SPALTE - 1");
    // Both contribution reports pass true and show text in this column; the assessment bases pass
    // false and show an amount.
    job.DefineField("BemCol2", textSecondColumn ? "SPALTE - 2" : "99.999.999,99-");
    job.DefineField("BemCol3", "99.999.999,99-");
    job.DefineField("BemCol4", "99.999.999,99-");
    job.DefineField("BemCol5", "99.999.999.99-");
}

// Each variable gets its own name as sample content.
void DefineSamplePerson(ReportJob& job) {
    for (const char* name : {"Name1", "Name2", "Strasse", "Plz", "Ort", "SVSymbol", "Alleinverdiener", "SVNummer"}) {
        job.DefineVariable(name, name);
    }
}

// Columns 1 to 5 of a grid row into the five fields, then the row.
int PrintGridRow(ReportJob& job, const TSpread& grid, int row) {
    // Grid columns count from 1 and the array from 0, hence c - 1. All five fields are set for
    // each row, so nothing of the previous row remains. The result is that of PrintFields; callers
    // stop at any value other than 0.
    for (int c = 1; c <= 5; ++c) job.DefineField(kBemCols[c - 1], grid.value(c, row));
    return job.PrintFields();
}

// An amount of the annual grid as the annual sheet prints it: up to ten significant digits,
// a decimal comma, at least two decimals, no grouping.
std::string JahrBetrag(std::string text) {
    // Expects plain number text with at most one point, the decimal one. "1500" becomes "1500,00",
    // "12." becomes "12,00" and "1234.5" becomes "1234,50". Further decimals are kept, not
    // rounded: "0.125" becomes "0,125".
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return text + ",00";
    text[point] = ',';
    if (point + 1 == text.size()) return text + "00";
    if (point + 2 == text.size()) return text + "0";
    return text;
}

std::string JahrBetrag(double amount) {
    // "%.10g" with a point whatever the process locale.
    char text[40];
    // The general format drops trailing zeros, so 1500.0 arrives as "1500" and the text overload
    // adds the decimals again. to_chars writes no terminating zero, so the end of the text has to
    // come from printed.ptr. Ten significant digits with sign, point and exponent take at most 17
    // characters, well within the buffer.
    const auto printed = std::to_chars(text, text + sizeof text, amount, std::chars_format::general, 10);
    return JahrBetrag(std::string(text, printed.ec == std::errc{} ? printed.ptr : text));
}

}  // namespace

// ---- Types 1 and 6

void CLLPrint::DefineSamplesDga(ReportJob& job) {
    DefineSamplePerson(job);
    DefineSampleBemCols(job, true);
}

// This report covers all employees, so it has no person variables; Bagatell is defined instead.
void CLLPrint::DefineSamplesDgaGesamt(ReportJob& job) {
    job.DefineVariable("Bagatell", "Bagatellregelung");
    DefineSampleBemCols(job, true);
}

void CLLPrint::DefinePageDga(ReportJob& job) {
    job.DefineVariable("Titel", "Dienstgeberabgaben");
    DefinePeriodVariables(job);
    DefineEmptyFields(job, kBemCols, 5);
    // With own data the person comes from m_employee. Without it the same variables are still
    // defined, as empty texts, and Alleinverdiener comes from the calculation. A variable added to
    // one branch belongs in the other as well.
    if (m_nOwnData != 0) {
        job.DefineVariable("Name1", m_employee.Name1);
        job.DefineVariable("Name2", m_employee.Name2);
        job.DefineVariable("Strasse", m_employee.Strasse);
        job.DefineVariable("Plz", m_employee.Plz);
        job.DefineVariable("Ort", m_employee.Ort);
        job.DefineVariable("SVSymbol", SvSymbolText());
        job.DefineVariable("SVNummer", m_employee.Svnummer);
        job.DefineVariable("Alleinverdiener", JaNein(m_employee.Alleinverdiener));
        // Has to follow the definition above: a nonzero Alleinerzieher puts "Ja" in place of
        // whatever Alleinverdiener gave.
        if (m_employee.Alleinerzieher != 0) job.DefineVariable("Alleinverdiener", "Ja");
    } else {
        for (const char* name : kPersonVariables) job.DefineVariable(name, "");
        job.DefineVariable("SVNummer", "");
        job.DefineVariable("SVSymbol", SvSymbolText());
        job.DefineVariable("Alleinverdiener", JaNein(m_calc.Alleinverdiener));
    }
}

void CLLPrint::DefinePageDgaGesamt(ReportJob& job) {
    job.DefineVariable("Titel", "Dienstgeberabgaben gesamt");
    // Without the rule the variable is still defined, as an empty text.
    job.DefineVariable("Bagatell", m_nBagatell != 0 ? "mit Bagatellregelung" : "");
    DefinePeriodVariables(job);
    DefineEmptyFields(job, kBemCols, 5);
}

void CLLPrint::PrintDga(ReportJob& job, QWidget* window, int extra) {
    if (!CommonPreparation(job, window, kDga, &CLLPrint::DefineSamplesDga)) return;
    DefinePageDga(job);
    // The page is printed even when there is no grid; only the rows are left out then.
    if (job.Print() != 0 || m_pGrid == nullptr) return;
    PrintDgaRows(job, *m_pGrid, extra);
}

// Takes its grid from the caller, where PrintDga uses m_pGrid; the row layout is the same, so both
// share PrintDgaRows.
void CLLPrint::PrintDgaGesamt(ReportJob& job, QWidget* window, TSpread* grid, int extra) {
    if (!CommonPreparation(job, window, kDgaGesamt, &CLLPrint::DefineSamplesDgaGesamt)) return;
    DefinePageDgaGesamt(job);
    if (job.Print() != 0 || grid == nullptr) return;
    PrintDgaRows(job, *grid, extra);
}

void CLLPrint::PrintDgaRows(ReportJob& job, const TSpread& grid, int extra) {
    // The bits name the fund-paid rows; a value they cannot hold gives the rows of a grid without.
    const int bits = extra >= 0 && extra <= 15 ? extra : 0;
    // Each bit stands for one additional row, and each position below adds the bits whose rows lie
    // above it. For extra = 5, b0 and b2 are 1 and b1 and b3 are 0.
    const int b0 = bits & 1, b1 = (bits >> 1) & 1, b2 = (bits >> 2) & 1, b3 = (bits >> 3) & 1;
    // The bad-weather and termination-levy rows move the blocks below them as well, so that the
    // last rows up to the total cost are printed.
    const int sv = m_nDgaSvShift;
    // g1, g2 and g3 are the rows that open a new group. Without additional rows or shifts they are
    // 6, 10 and 13; with extra = 5 they are 7, 11 and 15, since b2 counts only from g3 on.
    const int g1 = 6 + b0 + sv;
    const int g2 = 10 + b0 + b1 + b3 + sv;
    const int g3 = 13 + b0 + b1 + b2 + b3 + sv;
    // The first row no longer printed. Without shifts the last printed row is 20, with extra = 5
    // it is 22. m_nDgaTotalShift moves this end alone, not the group starts.
    const int end = 21 + b0 + b1 + b2 + b3 + sv + m_nDgaTotalShift;
    // Row 1 is skipped. The group has to begin before its first row is printed.
    for (int r = 2; r < end; ++r) {
        if ((r == g1 || r == g2 || r == g3) && job.PrintBeginGroup(" ") != 0) return;
        if (PrintGridRow(job, grid, r) != 0) return;
    }
}

// ---- Type 2

void CLLPrint::DefineSamplesBemessung(ReportJob& job) {
    DefineSamplePerson(job);
    DefineSampleBemCols(job, false);
}

void CLLPrint::DefinePageBemessung(ReportJob& job) {
    job.DefineVariable("Titel", "Bemessungsgrundlagen");
    DefinePeriodVariables(job);
    DefineEmptyFields(job, kBemCols, 5);
    // Taken from the calculation whether or not own data is used, unlike in DefinePageDga.
    job.DefineVariable("Alleinverdiener", JaNein(m_calc.Alleinverdiener));
    if (m_nOwnData != 0) {
        job.DefineVariable("Name1", m_employee.Name1);
        job.DefineVariable("Name2", m_employee.Name2);
        job.DefineVariable("Strasse", m_employee.Strasse);
        job.DefineVariable("Plz", m_employee.Plz);
        job.DefineVariable("Ort", m_employee.Ort);
        job.DefineVariable("SVSymbol", SvSymbolText());
        job.DefineVariable("SVNummer", m_employee.Svnummer);
    } else {
        for (const char* name : kPersonVariables) job.DefineVariable(name, "");
        job.DefineVariable("SVNummer", "");
        job.DefineVariable("SVSymbol", SvSymbolText());
    }
}

void CLLPrint::PrintBemessung(ReportJob& job, QWidget* window) {
    if (!CommonPreparation(job, window, kBemessung, &CLLPrint::DefineSamplesBemessung)) return;
    DefinePageBemessung(job);
    if (job.Print() != 0 || m_pGrid == nullptr) return;
    const TSpread& grid = *m_pGrid;

    // The SV section ends with an empty row before the wage-tax heading; neither is printed.
    int heading = 1;
    while (heading <= grid.rowCount() && grid.value(1, heading) != kLohnsteuerLaufend) ++heading;
    // With the heading in row 12, rows 2 to 10 are printed, row 11 is the empty one, and the
    // wage-tax part starts at row 13.
    for (int r = 2; r <= heading - 2; ++r) {
        if (PrintGridRow(job, grid, r) != 0) return;
    }
    if (job.PrintGroupLine() != 0 || job.PrintBeginGroup("") != 0 || job.PrintGroupHeader() != 0) return;
    int r = heading + 1;
    do {
        // Column 5 serves as a marker here: "LSt" turns the row into a heading instead of an
        // ordinary line.
        if (grid.value(5, r) == "LSt") {
            // A section heading of the wage tax: a block of its own, its title alone.
            if (job.PrintGroupLine() != 0 || job.PrintBeginGroup("") != 0) return;
            job.DefineField("BemCol1", grid.value(1, r));
            // The fields keep their contents between lines, so the other four are blanked;
            // otherwise the amounts of the row before would stand beside the title.
            for (int c = 2; c <= 5; ++c) job.DefineField(kBemCols[c - 1], " ");
            if (job.PrintFields() != 0) return;
        } else if (PrintGridRow(job, grid, r) != 0) {
            return;
        }
        ++r;
    } while (r <= kBemessungLetzteZeile);
}

// ---- Type 3

void CLLPrint::DefineSamplesJahr(ReportJob& job) {
    for (const char* name : kPersonVariables) job.DefineVariable(name, name);
    job.DefineFieldStart();
    job.DefineField("Spalte1", "SPALTE - 1");
    job.DefineField("Spalte2", "SPALTE - 2");
    job.DefineField("Spalte3", "SPALTE - 3");
    job.DefineField("Spalte4", "SPALTE - 4");
}

void CLLPrint::DefinePageJahr(ReportJob& job) {
    job.DefineVariable("Titel", "Jahresbruttonettoberechnung");
    DefinePeriodVariables(job);
    char year[32];
    std::snprintf(year, sizeof year, "Abrechnungsjahr %4d", m_calc.Jahr);
    // Set after DefinePeriodVariables, so the year is the last text given to this variable before
    // the page prints.
    job.DefineVariable("Abrechnungszeitraum", year);
    DefineEmptyFields(job, kSpalten, 4);
    // The person goes through OwnData value by value instead of the m_nOwnData branch of the other
    // two pages.
    job.DefineVariable("Name1", OwnData(m_employee.Name1));
    job.DefineVariable("Name2", OwnData(m_employee.Name2));
    job.DefineVariable("Strasse", OwnData(m_employee.Strasse));
    job.DefineVariable("Plz", OwnData(m_employee.Plz));
    job.DefineVariable("Ort", OwnData(m_employee.Ort));
}

void CLLPrint::PrintJahr(ReportJob& job, QWidget* window) {
    if (!CommonPreparation(job, window, kJahr, &CLLPrint::DefineSamplesJahr)) return;
    DefinePageJahr(job);
    if (job.Print() != 0 || m_pGrid == nullptr) return;
    const TSpread& grid = *m_pGrid;
    const CTarvCalc& c = m_calc;
    // From 2002 on the grid amounts are labelled as euro and printed once. For 2001 the net and
    // the total cost are labelled ATS, and each gets a second line in euro.
    const bool euro = c.Jahr >= kEuroAb;
    // Amounts stand in column 2. A cell that yields no number counts as 0 and prints as "0,00".
    auto row = [&grid](int r) { return grid.number(2, r).value_or(0.0); };
    auto amount = [&row](int r) { return JahrBetrag(row(r)); };
    // Rounds before formatting, because JahrBetrag would keep further decimals. 275206 schillings
    // divided by 13.7603 print as "20000,00".
    auto inEuro = [&row](int r) { return JahrBetrag(RoundValue(row(r) / kSchillingJeEuro, 2)); };

    // A field a line leaves out keeps the text it had.
    auto print = [&job](std::initializer_list<std::pair<const char*, std::string>> fields) {
        for (const auto& [name, value] : fields) job.DefineField(name, value);
        return job.PrintFields() == 0;
    };
    // Without the allowance the line still prints, because its right half holds the union dues.
    // Its left cells are set to empty texts, since leaving them out would repeat those of the line
    // above.
    const bool pendler = c.Pendlerpauschale != 0;
    // The && chain prints the lines in order and stops at the first that fails. Grid rows 1 to 10
    // supply the right half. The Betriebsratsumlage line empties the left half, which lets the
    // lines after it define Spalte3 and Spalte4 only.
    const bool ok =
        print({{"Spalte1", "SV Symbol"}, {"Spalte2", SvSymbolText()}, {"Spalte3", "Jahresbruttobezug"},
               {"Spalte4", amount(1)}}) &&
        print({{"Spalte1", "Alleinverdiener/-erzieher"}, {"Spalte2", GetAlleinverdienerJaNein(c)},
               {"Spalte3", "Incl. Überstunden"}, {"Spalte4", amount(2)}}) &&
        print({{"Spalte1", "Überwiegend Nachtarbeit"}, {"Spalte2", GetNachtarbeitJaNein(c)},
               {"Spalte3", "Zuzüglich Sachbezug"}, {"Spalte4", amount(3)}}) &&
        print({{"Spalte1", "Lohnsteuerfrei (monatlich)"}, {"Spalte2", JahrBetrag(m_strJahrLStFrei)},
               {"Spalte3", "Sozialversicherung"}, {"Spalte4", amount(4)}}) &&
        print({{"Spalte1", "Pendlerpauschale"}, {"Spalte2", GetPendlerpauschaleJaNein(c)},
               {"Spalte3", "Lohnsteuer"}, {"Spalte4", amount(5)}}) &&
        print({{"Spalte1", pendler ? "Öffentliche VKM. zumutbar" : ""},
               {"Spalte2", pendler ? GetZumutbarJaNein(c) : ""},
               {"Spalte3", "Gewerkschaftsbeitrag"},
               {"Spalte4", amount(6)}}) &&
        print({{"Spalte1", ""}, {"Spalte2", ""}, {"Spalte3", "Betriebsratsumlage"}, {"Spalte4", amount(7)}}) &&
        print({{"Spalte3", "Abzüge gesamt"}, {"Spalte4", amount(8)}}) &&
        print({{"Spalte3", "Aufwandsentschädigung"}, {"Spalte4", amount(9)}}) &&
        print({{"Spalte3", euro ? "Jahresnetto in EURO" : "Jahresnetto in ATS"}, {"Spalte4", amount(10)}}) &&
        (euro || print({{"Spalte3", "Jahresnetto in EURO"}, {"Spalte4", inEuro(10)}}));
    if (!ok || job.PrintBeginGroup("Gesamtkosten") != 0) return;

    // Clears the net amount left from the first block; otherwise it would appear beside each cost
    // line until the last one sets these fields again.
    job.DefineField("Spalte3", "");
    job.DefineField("Spalte4", "");
    char bezuege[40];
    std::snprintf(bezuege, sizeof bezuege, "mit %d Bezügen", static_cast<int>(g_CalcJahr.AnzahlBezuege));
    // The costs come from grid rows 13 to 20 and fill the left half; the total from row 20 shares
    // the last line with Gemeindesteuern.
    const bool costs =
        print({{"Spalte1", "Jahresbruttobezug"}, {"Spalte2", ""}}) &&
        print({{"Spalte1", bezuege}, {"Spalte2", amount(13)}}) &&
        print({{"Spalte1", "Aufwandsentschädigung"}, {"Spalte2", amount(14)}}) &&
        print({{"Spalte1", "Zuzüglich Sachbezug"}, {"Spalte2", amount(15)}}) &&
        print({{"Spalte1", "SV Dienstgeberanteil"}, {"Spalte2", amount(16)}}) &&
        print({{"Spalte1", "MV Kasse"}, {"Spalte2", amount(17)}}) &&
        print({{"Spalte1", "Finanzamt (DB/DZ)"}, {"Spalte2", amount(18)}}) &&
        print({{"Spalte1", "Gemeindesteuern"}, {"Spalte2", amount(19)},
               {"Spalte3", euro ? "Gesamtkosten in EURO" : "Gesamtkosten in ATS"}, {"Spalte4", amount(20)}});
    if (costs && !euro) {
        // The left half is emptied so that the Gemeindesteuern line is not repeated next to the
        // converted total.
        print({{"Spalte1", ""}, {"Spalte2", ""}, {"Spalte3", "Gesamtkosten in EURO"}, {"Spalte4", inEuro(20)}});
    }
}
