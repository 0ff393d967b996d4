// The wage-slip forms from 2003 (layouts C, D and E) and the blocks they repeat.
#include "payroll_app/reports/L16FormLayouts.h"

namespace l16_form {
namespace {

// Layouts C, D and E share these widths, so a change here shifts every slip from 2003 on. Columns
// 3 and 7 are also used for the signs of the calculation, and column 8 for the result amounts.
constexpr Width kWidths[] = {{1}, {21}, {8}, {3}, {8}, {7}, {7}, {7}, {8, true}};

// The staff-provision fund is called "BV" on the slip from 2009 and "MV" before.
constexpr int kBv = 2009;
// The last year of a range is included, so the old wording must end one year before the new one
// starts. Deriving it from kBv keeps the two together: 2008 prints "MV", 2009 prints "BV".
constexpr int kMv = kBv - 1;
// The social-insurance part moved from the first page to a page of its own in 2007.
constexpr int kSvPage = 2007;
// Last year with the box on page 1, 2006. Entries ending here and entries starting at kSvPage
// replace each other without a gap.
constexpr int kOldSvBox = kSvPage - 1;
// First year of the pension-payer block with one row a step; PensionPayerBlock compares the slip
// year with it.
constexpr int kOneRowSteps = 2013;
// Last year of the "Sonderausgaben" line. The closing line of the pension-payer block moves up in
// the year after it.
constexpr int kSpecialExpensesLast = 2016;
// The pre-column of the tax-free bonuses with a field of their own: from 2022 the profit share,
// with the Teuerungsprämie of 2022 and 2023, in 2024 with the Mitarbeiterprämie.
constexpr int kBonusField = 2022;
// The next caption range starts at kMitarbeiterpraemieField, which is a constant of its own. The
// two must stay adjacent, 2023 and 2024, or a year would get two captions or none.
constexpr int kTeuerungspraemieLast = 2023;
// Serves as first and last year of one caption, so that caption holds for 2024 alone; the
// following one starts at this value plus 1.
constexpr int kMitarbeiterpraemieField = 2024;

// Holds what the three layouts have in common down to row 21; below it their rows differ. Rows 8
// to 11 are missing because their wording depends on the layout. The signs in column 7 spell out
// the calculation: 210 less 215, 220 and 230, continued in each layout's own texts down to the "="
// at key 245. The signs in column 3 do the same for the pre-column, where 225 and 226 come off the
// withheld contributions.
constexpr Text kCommonTexts[] = {
    {1, 1, nullptr, Font::Title},
    {1, 3, nullptr, Font::Title},
    {4, 3, "Bezugs(Pensions)auszahlende Stelle", Font::Bold},
    {4, 4, "Finanzamts-Nr."},
    {6, 4, "Steuer-Nr."},
    {1, 5, "Arbeitnehmerin/Arbeitnehmer:", Font::Bold},
    {4, 5, "Arbeitnehmerin/Arbeitnehmer:", Font::Bold},
    {4, 6, "Soziale Stellung"},
    {6, 6, "Vers.-Nr."},
    {1, 12, "Bruttobezüge gemäß § 25 (ohne § 26 und ohne Familienbeihilfe)"},
    {6, 12, "210", Font::Bold},
    {1, 13, "Steuerfreie Bezüge gemäß § 68"},
    {6, 13, "215", Font::Bold},
    {7, 13, "-", Font::Bold},
    {1, 14, "Bezüge gemäß § 67 Abs. 1 und 2 (innerhalb des Jahressechstels), vor Abzug der Sozial-"},
    {1, 15, "versicherungsbeiträge (SV-Beiträge)"},
    {6, 15, "220", Font::Bold},
    {7, 15, "-", Font::Bold},
    {1, 16, "Insgesamt einbehaltene SV-Beiträge, Kammer-"},
    {1, 17, "umlage, Wohnbauförderung"},
    {1, 18, "Abzüglich einbehaltene SV-Beiträge:"},
    {1, 19, "für Bezüge gemäß Kennzahl 220"},
    {2, 19, "225", Font::Bold},
    {3, 19, "-"},
    {1, 20, "für Bezüge gemäß § 67 Abs. 3 bis 8, soweit steuerfrei"},
    {1, 21, "bzw. mit festem Steuersatz versteuert"},
    {2, 21, "226", Font::Bold},
    {3, 21, "-"},
    {6, 21, "230", Font::Bold},
    {7, 21, "-"},
};

// The basic cell types of layouts C and D. Column 8 appears in all three blocks, and the layouts'
// own tables add the number cells on top of them.
constexpr TypeBlock kTypes60[] = {
    {Type::Edit, 1, 1, 8, 60},
    {Type::Edit2, 8, 1, 8, 60},
    {Type::Static, 8, 1, 8, 60},
};

// The same for layout E, one row longer, as its lower part stands one row deeper than that of
// layout D.
constexpr TypeBlock kTypes61[] = {
    {Type::Edit, 1, 1, 8, 61},
    {Type::Edit2, 8, 1, 8, 61},
    {Type::Static, 8, 1, 8, 61},
};

// --- Layout C (2003-2012) ---

constexpr Text kTextsC[] = {
    {4, 8, "Der Alleinverdienerabsetzbetrag (AVAB) wurde berücksichtigt"},
    {4, 9, "Wenn AVAB:"},
    {5, 9, "Vers.-Nr des (Ehe) Partners"},
    {4, 10, "Der Alleinerzieherabsetzbetrag (AEAB) wurde berücksichtigt", Font::Normal, kAnyYear, 2003},
    {4, 10, "Wenn Kinderzuschläge: Anzahl der Kinder", Font::Normal, 2004},
    {4, 11, "Der Alleinerzieherabsetzbetrag (AEAB) wurde berücksichtigt", Font::Normal, 2004},
    {1, 22, "Landarbeiterfreibetrag gemäß § 104"},
    {6, 22, "240", Font::Bold},
    {7, 22, "-"},
    {1, 23, "Übrige Abzüge:"},
    {1, 24, "Auslandstätigkeit gemäß § 3 Abs. 1 Z 10 u. 11"},
    {1, 25, "Pendler-Pauschale gemäß § 16 Abs. 1 Z 6"},
    {1, 26, "Einbehaltene freiwillige Beiträge gemäß § 16"},
    {8, 26, "Summe übrige Abzüge", Font::Bold},
    {1, 27, "Abs. 1 Z 3b"},
    {6, 27, "243", Font::Bold},
    {7, 27, "-"},
    {1, 28, "Steuerfreie bzw. mit festen Sätzen versteuerte Bezüge"},
    {1, 29, "gemäß § 67 Abs. 3 bis 8, vor Abzug der SV-Beiträge"},
    {8, 29, "Steuerpflichtige Bezüge", Font::Bold},
    {1, 30, "Sonstige steuerfreie Bezüge"},
    {6, 30, "245", Font::Bold},
    {7, 30, "="},
    {1, 31, "Insgesamt einbehaltene Lohnsteuer"},
    {1, 32, "Abzüglich Lohnsteuer mit festen Sätzen"},
    {8, 32, "Anrechenbare Lohnsteuer", Font::Bold},
    {1, 33, "gemäß § 67 Abs. 3 bis 8"},
    {3, 33, "-"},
    {6, 33, "260", Font::Bold},
    {7, 33, "="},
    {1, 35, "Nach dem Tarif versteuerte sonstige"},
    {5, 35, "Berücksichtigter Freibetrag laut Mit-"},
    {1, 36, "Bezüge (§ 67 Abs. 2, 6, 10)"},
    {5, 36, "teilung gemäß § 63"},
    {1, 37, "Nicht steuerbare Bezüge (§ 26 Z 4) und", Font::Normal, kBv},
    {5, 37, "Bei der Aufrollung berücksichtigte"},
    {1, 38, "Steuerfrei Bezüge gemäß § 26 Z 4", Font::Normal, kAnyYear, kOldSvBox},
    {1, 38, "Nicht steuerbare Bezüge (§ 26 Z 4)", Font::Normal, kSvPage, kMv},
    {1, 38, "steuerfreie Bezüge (§3 Abs. 1 Z 16b)", Font::Normal, kBv},
    {5, 38, "Kirchenbeiträge, ÖGB-Beiträge"},
    {1, 39, "Arbeitgeberbeiträge an ausl. Pensionskassen(§ 26 Z 7)", Font::Normal, kSvPage},
    {5, 39, "Eingez. Übertragungsbetrag an MV", Font::Normal, kSvPage, kMv},
    {5, 39, "Eingez. Übertragungsbetrag an BV", Font::Normal, kBv},
};

// In column 8 the blocks leave out rows 26, 29 and 32, which hold captions. Several entries serve
// the social-insurance box that OldSvBox describes: rows 47 and 48 are its contribution bases, 51
// and 52 its provident-fund amounts, row 42 its account data. The entry for row 39 starts in 2007,
// together with the caption of the foreign pension funds.
constexpr TypeBlock kTypesC[] = {
    {Type::Number, 4, 16, 4, 33},
    {Type::Number, 8, 12, 8, 25},
    {Type::Number, 8, 27, 8, 28},
    {Type::Number, 8, 30, 8, 31},
    {Type::Number, 8, 33, 8, 48},
    {Type::Number, 2, 51, 2, 52},
    {Type::Number, 3, 36, 3, 38},
    {Type::Number, 8, 36, 8, 38},
    {Type::Number, 2, 47, 2, 48, kAnyYear, kOldSvBox},
    {Type::Number, 3, 39, 4, 39, kSvPage},
    {Type::Count, 2, 42, 2, 42},
    {Type::Count, 6, 42, 6, 42},
    {Type::Count, 6, 48, 6, 48},
    {Type::Static, 8, 42, 8, 42},
};

// Row 39 is a mere gap only up to 2006. From 2007 it holds captions and an amount, so it must keep
// its normal height.
constexpr RowHeight kHeightsC[] = {{34, 5, kAnyYear, kOldSvBox}, {39, 5, kAnyYear, kOldSvBox}};

// The line that closes the lower part follows its last row: under row 38 while row 39 is a gap,
// under row 40 once row 39 is in use. The two ranges meet between 2006 and 2007, so each year gets
// exactly one of them.
constexpr Outline kLinesC[] = {
    {Line::Under, 7, 27, 8, 27},
    {Line::Under, 1, 34, 8, 34},
    {Line::Over, 1, 35, 8, 35, kAnyYear, kOldSvBox},
    {Line::Under, 1, 38, 8, 38, kAnyYear, kOldSvBox},
    {Line::Under, 1, 40, 8, 40, kSvPage},
};

// The social-insurance box on the first page, before 2007.
constexpr Text kOldSvBoxTexts[] = {
    {1, 40, "Sozialversicherungsrechtliche Daten:", Font::Bold},
    {1, 42, "Sozialversicherungsträger"},
    {5, 42, "Dienstgeberkontonummer"},
    {1, 44, "Beitragszeitraum (wenn abweichend):"},
    {1, 47, "Allgemeine Beitragsgrundlage"},
    {5, 47, "Beitragsgrundlage Teilentgelt"},
    {1, 48, "Beitragsgrundlage Sonderzahlung"},
    {5, 48, "Anzahl Tage mit Teilentgelt"},
    {1, 50, "Mitarbeitervorsorgekasse:", Font::Bold},
    {1, 51, "MV-Beitragsgrundlage inkl. SZ"},
    {5, 51, "MV-Beitragszeiten von"},
    {1, 52, "Eingezahlter Betrag an MV"},
    {1, 54, "Bezugs(Pensions)auszahlende Stelle", Font::Bold},
    {5, 54, "Die Richtigkeit und Vollständigkeit wird bestätigt:"},
    {5, 59, "Unterschrift"},
};

// Row 40 is made high to set the heading off from the part above; rows 41 and 49 have no captions
// and are narrow gaps. The row numbers are those of the page, matching the cells that kTypesC
// formats.
constexpr RowHeight kOldSvBoxHeights[] = {{40, 35}, {41, 5}, {49, 5}};

// The line for the signature, drawn over the row of the word "Unterschrift".
constexpr Outline kOldSvBoxLines[] = {{Line::Over, 5, 59, 8, 59}};

// The shared table comes first, then the layout's own. The old social-insurance box is not among
// them; it has to be fetched with OldSvBox for slips before 2007.
constexpr Table kTablesC[] = {
    {kCommonTexts, kTypes60},
    {kTextsC, kTypesC, kHeightsC, kLinesC},
};

// --- Layouts D (2013-2016) and E (from 2017) ---

constexpr Text kTextsDE[] = {
    {4, 8, "AVAB wurde berücksichtigt"},
    {7, 8, "erhöhter PAB wurde"},
    {4, 9, "AEAB wurde berücksichtigt"},
    {7, 9, "berücksichtigt"},
    {4, 10, "Wenn Kinderzuschläge: Anzahl der Kinder"},
    {4, 11, "Wenn AVAB/erhöhter PAB: "},
    {6, 11, "Vers.-Nr des (Ehe) Partners"},
};

// Starts at row 22, where the shared texts end. The rows for development workers, § 3 Abs. 1 Z 16c
// and the Pendlereuro push the rest down: key 243 moves from row 27 in layout C to row 30, key 260
// from row 33 to row 36. A row inserted here therefore also means changes in kTypesD and kLinesD.
constexpr Text kTextsD[] = {
    {1, 22, "Landarbeiterfreibetrag gemäß § 104"},
    {6, 22, "240", Font::Bold},
    {7, 22, "-"},
    {1, 23, "Übrige Abzüge:"},
    {1, 24, "Auslandstätigkeit gemäß § 3 Abs. 1 Z 10"},
    {1, 25, "Entwicklungshelfer/innen gemäß § 3 Abs. 1 Z 11"},
    {1, 26, "Steuerfrei gemäß § 3 Abs. 1 Z 16c"},
    {1, 27, "Pendler-Pauschale gemäß § 16 Abs. 1 Z 6"},
    {1, 28, "Berücksichtigter Pendlereuro"},
    {1, 29, "Betrag in Euro (§ 33 Abs. 5 Z 4)"},
    {8, 29, "Summe übrige Abzüge", Font::Bold},
    {1, 30, "Einbehaltene freiwillige Beiträge gemäß § 16 Abs. 1 Z 3b"},
    {6, 30, "243", Font::Bold},
    {7, 30, "-"},
    {1, 31, "Steuerfreie bzw. mit festen Sätzen versteuerte Bezüge"},
    {1, 32, "gemäß § 67 Abs. 3 bis 8, vor Abzug der SV-Beiträge"},
    {8, 32, "Steuerpflichtige Bezüge", Font::Bold},
    {1, 33, "Sonstige steuerfreie Bezüge"},
    {6, 33, "245", Font::Bold},
    {7, 33, "="},
    {1, 34, "Insgesamt einbehaltene Lohnsteuer"},
    {1, 35, "Abzüglich Lohnsteuer mit festen Sätzen"},
    {8, 35, "Anrechenbare Lohnsteuer", Font::Bold},
    {1, 36, "gemäß § 67 Abs. 3 bis 8"},
    {3, 36, "-"},
    {6, 36, "260", Font::Bold},
    {7, 36, "="},
    {1, 38, "Nach dem Tarif versteuerte sonstige"},
    {5, 38, "Berücksichtigter Freibetrag laut Mit-"},
    {1, 39, "Bezüge (§ 67 Abs. 2, 6, 10)"},
    {5, 39, "teilung gemäß § 63"},
    {1, 40, "Nicht steuerbare Bezüge (§ 26 Z 4) und"},
    {5, 40, "Bei der Aufrollung berücksichtigte"},
    {1, 41, "steuerfreie Bezüge (§3 Abs. 1 Z 16b)"},
    {5, 41, "Kirchenbeiträge, ÖGB-Beiträge"},
    {1, 42, "Arbeitgeberbeiträge an ausl. Pensionskassen(§ 26 Z 7)"},
    {5, 42, "Eingez. Übertragungsbetrag an BV"},
    {5, 43, "Überlassung KFZ für Fahrten Wohnung-Arbeit"},
    {1, 44, "Werkverkehr, Anzahl Kalendermonate (§ 26 Z 5)"},
    {5, 44, "Anzahl Kalendermonate (§16 Abs. 1 Z 6b)"},
};

// Column 8 leaves out the caption rows 29, 32 and 35. The Pendlereuro amount of row 29 is placed
// in column 3, since the caption "Summe übrige Abzüge" takes column 8 of that row. The number of
// months in row 44 is Static, not an amount.
constexpr TypeBlock kTypesD[] = {
    {Type::Number, 4, 16, 4, 37},
    {Type::Number, 8, 12, 8, 28},
    {Type::Number, 3, 29, 3, 29},
    {Type::Number, 8, 30, 8, 31},
    {Type::Number, 8, 33, 8, 34},
    {Type::Number, 8, 36, 8, 38},
    {Type::Number, 2, 51, 2, 52},
    {Type::Number, 3, 39, 3, 42},
    {Type::Number, 8, 39, 8, 42},
    {Type::Static, 3, 44, 3, 44},
};

// The lines close the deductions at key 243, the tax calculation, and the whole lower part, in
// this order.
constexpr Outline kLinesD[] = {
    {Line::Under, 7, 30, 8, 30},
    {Line::Under, 1, 37, 8, 37},
    {Line::Under, 1, 44, 8, 44},
};

// The four captions of row 25 have ranges that meet exactly: up to 2021, 2022 to 2023, 2024 alone,
// and from 2025. A slip of 2023 gets the Teuerungsprämie wording, one of 2025 the profit share
// only. When a year is changed, the neighbouring range must change too. Key 240 has no row in this
// layout, so "Übrige Abzüge" moves up to row 22.
constexpr Text kTextsE[] = {
    {1, 22, "Übrige Abzüge:"},
    {1, 23, "Auslandstätigkeit gemäß § 3 Abs. 1 Z 10"},
    {1, 24, "Entwicklungshelfer/innen gemäß § 3 Abs. 1 Z 11 lit. b"},
    // The casual workers' exemption ended with 2019; from 2022 its row carries the tax-free
    // bonuses that have a field of their own.
    {1, 25, "Aushilfskräfte gemäß § 3 Abs. 1 Z 11 lit. a", Font::Normal, kAnyYear, kBonusField - 1},
    {1, 25, "Mitarbeitergewinnbeteiligung (§ 3 Abs. 1 Z 35) und Teuerungsprämie (§ 124b Z 408)", Font::Normal,
     kBonusField, kTeuerungspraemieLast},
    {1, 25, "Mitarbeitergewinnbeteiligung (§ 3 Abs. 1 Z 35) und Mitarbeiterprämie (§ 124b)", Font::Normal,
     kMitarbeiterpraemieField, kMitarbeiterpraemieField},
    {1, 25, "Mitarbeitergewinnbeteiligung gemäß § 3 Abs. 1 Z 35", Font::Normal, kMitarbeiterpraemieField + 1},
    {1, 26, "Steuerfrei gemäß § 3 Abs. 1 Z 16c"},
    {1, 27, "Pendler-Pauschale gemäß § 16 Abs. 1 Z 6"},
    {1, 28, "Werbungskostenpauschbetrag gemäß § 17 Abs. 6 für Expatriates"},
    {1, 29, "Berücksichtigter Pendlereuro"},
    {1, 30, "Betrag in Euro (§ 33 Abs. 5 Z 4)"},
    {8, 30, "Summe übrige Abzüge", Font::Bold},
    {1, 31, "Einbehaltene freiwillige Beiträge gemäß § 16 Abs. 1 Z 3b"},
    {6, 31, "243", Font::Bold},
    {7, 31, "-"},
    {1, 32, "Steuerfreie bzw. mit festen Sätzen versteuerte Bezüge"},
    {1, 33, "gemäß § 67 Abs. 3 bis 8, vor Abzug der SV-Beiträge"},
    {8, 33, "Steuerpflichtige Bezüge", Font::Bold},
    {1, 34, "Sonstige steuerfreie Bezüge"},
    {6, 34, "245", Font::Bold},
    {7, 34, "="},
    {1, 35, "Insgesamt einbehaltene Lohnsteuer"},
    {1, 36, "Abzüglich Lohnsteuer mit festen Sätzen"},
    {8, 36, "Anrechenbare Lohnsteuer", Font::Bold},
    {1, 37, "gemäß § 67 Abs. 3 bis 8"},
    {3, 37, "-"},
    {6, 37, "260", Font::Bold},
    {7, 37, "="},
    {1, 39, "Nach dem Tarif versteuerte sonstige"},
    {5, 39, "Berücksichtigter Freibetrag gemäß"},
    {1, 40, "Bezüge (§ 67 Abs. 2, 6, 10)"},
    {5, 40, "§ 63 oder § 103 Abs. 1a"},
    {1, 41, "Nicht steuerbare Bezüge (§ 26 Z 4) und"},
    {5, 41, "Bei der Aufrollung berücksichtigte"},
    {1, 42, "steuerfreie Bezüge (§3 Abs. 1 Z 16b)"},
    {5, 42, "ÖGB-Beiträge"},
    {1, 43, "Arbeitgeberbeiträge an ausl. Pensionskassen(§ 26 Z 7)"},
    {5, 43, "Eingez. Übertragungsbetrag an BV"},
    {5, 44, "Überlassung KFZ für Fahrten Wohnung-Arbeit"},
    {1, 45, "Werkverkehr, Anzahl Kalendermonate (§ 26 Z 5)"},
    {5, 45, "Anzahl Kalendermonate (§16 Abs. 1 Z 6b)"},
};

// The caption rows left out of column 8 are 30, 33 and 36 here, one lower each than in layout D.
// The Pendlereuro amount follows to row 30 of column 3, and the months to row 45.
constexpr TypeBlock kTypesE[] = {
    {Type::Number, 4, 16, 4, 38},
    {Type::Number, 8, 12, 8, 29},
    {Type::Number, 3, 30, 3, 30},
    {Type::Number, 8, 31, 8, 31},
    {Type::Number, 8, 34, 8, 35},
    {Type::Number, 8, 37, 8, 39},
    {Type::Number, 2, 52, 2, 53},
    {Type::Number, 3, 40, 3, 43},
    {Type::Number, 8, 40, 8, 43},
    {Type::Static, 3, 45, 3, 45},
};

// The same three lines as in layout D, each one row lower: 30, 37 and 44 become 31, 38 and 45.
constexpr Outline kLinesE[] = {
    {Line::Under, 7, 31, 8, 31},
    {Line::Under, 1, 38, 8, 38},
    {Line::Under, 1, 45, 8, 45},
};

// Three tables add up to the layout: the texts common to all, the head rows shared with layout E,
// and its own rows. The empty braces skip the row heights, because the fields are filled by
// position.
constexpr Table kTablesD[] = {
    {kCommonTexts, kTypes60},
    {kTextsDE},
    {kTextsD, kTypesD, {}, kLinesD},
};

// Differs from layout D in the basic types and in the last table; a change to kTextsDE reaches
// both.
constexpr Table kTablesE[] = {
    {kCommonTexts, kTypes61},
    {kTextsDE},
    {kTextsE, kTypesE, {}, kLinesE},
};

// Only the fixed cells belong to a layout. The repeated blocks are separate tables, fetched
// through the functions at the end.
constexpr Layout kLayoutC{60, kWidths, kTablesC};
constexpr Layout kLayoutD{60, kWidths, kTablesD};
constexpr Layout kLayoutE{60, kWidths, kTablesE};

// --- Blocks ---

constexpr Text kWorkplaceTexts[] = {
    {1, 0, "Adresse der Arbeitstätte am 31.12. oder am letzten Beschäftigungstag gemäß § 34 Abs. 2 ASVG", Font::Bold},
    {1, 1, "[Dieser Teil ist nur auszufüllen, wenn die Adresse der Arbeitsstätte von der (Firmen-)Adresse des "
           "Arbeitgebers abweicht]"},
    {1, 3, "Straße"},
    {1, 4, "Hausnummer"},
    {2, 4, "bis"},
    {4, 4, "Stiege"},
    {6, 4, "Tür/Top"},
    {1, 5, "Postleitzahl"},
    {2, 5, "Ortschaft"},
    {1, 6, "Politische Gemeinde bzw. Staat wenn Ausland"},
    {1, 7, "Gemeindekennziffer (entfällt bei Ausland)"},
};
// Row 8 has no caption and exists for this line, which ends the block: it takes nine rows, 0 to 8.
constexpr Outline kWorkplaceLines[] = {{Line::Under, 1, 8, 8, 8}};

// The pension-payer block: two rows a step with values in columns 2 and 6 before 2013, then one
// row a step with values in columns 3 and 8; the "Sonderausgaben" line only from 2013 to 2016.
constexpr const char* kPensionPayerTitle =
    "Dieser Teil ist nur von pensionsauszahlenden Stellen oder Körperschaften öffentlichen Rechts auszufüllen";

// A step is a pair of caption rows, and its value stands beside the second of them, in row 3 or
// row 6.
constexpr Text kPensionPayerTexts2[] = {
    {1, 0, kPensionPayerTitle, Font::Bold},
    {1, 2, "Nicht zu erfassende Bezüge gem."},
    {5, 2, "Berücksichtigter Freibetrag"},
    {1, 3, "§ 25 Abs. 1 Z 2a u. 3a '(75%)'"},
    {5, 3, "gemäß § 35"},
    {5, 5, "Berücksichtigter Freibetrag"},
    {1, 6, "Pflegegeld"},
    {5, 6, "gemäß § 105"},
};
// These are the same four cells that kPensionPayerZeros2 sets to 0. A value moved to another cell
// must be moved in both lists.
constexpr TypeBlock kPensionPayerTypes2[] = {
    {Type::Number, 2, 3, 2, 3}, {Type::Number, 6, 3, 6, 3}, {Type::Number, 2, 6, 2, 6}, {Type::Number, 6, 6, 6, 6}};
constexpr Zero kPensionPayerZeros2[] = {{2, 3}, {6, 3}, {2, 6}, {6, 6}};
// Ends the block in row 7, directly below the last step.
constexpr Outline kPensionPayerLines2[] = {{Line::Under, 1, 7, 8, 7}};

// The two last captions have no first year of their own. The table is only chosen from 2013, so
// they show from 2013 to 2016.
constexpr Text kPensionPayerTexts1[] = {
    {1, 0, kPensionPayerTitle, Font::Bold},
    {1, 1, "Nicht zu erfassende Bezüge gem."},
    {5, 1, "Berücksichtigter Freibetrag"},
    {1, 2, "§ 25 Abs. 1 Z 2a u. 3a '(75%)'"},
    {5, 2, "gemäß § 35"},
    {5, 3, "Berücksichtigter Freibetrag"},
    {1, 4, "Pflegegeld"},
    {5, 4, "gemäß § 105"},
    {5, 5, "Bei der Aufrollung berücksichtigte", Font::Normal, kAnyYear, kSpecialExpensesLast},
    {5, 6, "Sonderausgaben gemäß § 18 Abs. 1 Z 7", Font::Normal, kAnyYear, kSpecialExpensesLast},
};
// The values stand in columns 3 and 8 here, beside the second caption row of each step. The cell
// of row 6 ends with its caption in 2016.
constexpr TypeBlock kPensionPayerTypes1[] = {
    {Type::Number, 3, 2, 3, 2},
    {Type::Number, 8, 2, 8, 2},
    {Type::Number, 3, 4, 3, 4},
    {Type::Number, 8, 4, 8, 4},
    {Type::Number, 8, 6, 8, 6, kAnyYear, kSpecialExpensesLast},
};
// Has the same cells and the same last year as the types above. Without the year limit, a slip of
// 2017 would print a 0 with no caption beside it.
constexpr Zero kPensionPayerZeros1[] = {{3, 2}, {8, 2}, {3, 4}, {8, 4}, {8, 6, kAnyYear, kSpecialExpensesLast}};
// The block becomes shorter when the special expenses fall away: it ends in row 7 up to 2016 and
// in row 5 from 2017. Whatever follows it has to start by the line valid for the year.
constexpr Outline kPensionPayerLines1[] = {
    {Line::Under, 1, 7, 8, 7, kAnyYear, kSpecialExpensesLast},
    {Line::Under, 1, 5, 8, 5, kSpecialExpensesLast + 1},
};

// The rows start at 53, not at 0 as in the workplace block. Captions that changed with the fund's
// name stand in pairs, one ending in 2008 and one starting in 2009, so each cell gets one text a
// year. Rows 56 to 66 repeat the captions of kContinuationBlockTexts 54 rows lower, e.g. row 61
// there is row 7; a new wording belongs in both.
constexpr Text kSvTexts[] = {
    {1, 53, "Sozialversicherungsrechtliche Daten:", Font::Bold},
    {5, 53, "Arbeitnehmerin/Arbeitnehmer:", Font::Bold},
    {7, 54, "Vers.-Nr."},
    {1, 56, "Sozialversicherungsträger"},
    {5, 56, "Dienstgeberkontonummer", Font::Normal, kAnyYear, kMv},
    {5, 56, "Beitragskontonummer", Font::Normal, kBv},
    {1, 58, "Beitragszeitraum (wenn abweichend):", Font::Normal, kAnyYear, kMv},
    {1, 58, "Beitragszeitraum:", Font::Normal, kBv},
    {1, 61, "Allgemeine Beitragsgrundlage"},
    {5, 61, "Beitragsgrundlage Teilentgelt"},
    {1, 62, "Beitragsgrundlage Sonderzahlung"},
    {5, 62, "Anzahl Tage mit Teilentgelt"},
    {1, 64, "Mitarbeitervorsorgekasse:", Font::Normal, kAnyYear, kMv},
    {1, 64, "Vorsorgekasse:", Font::Normal, kBv},
    {1, 65, "MV-Beitragsgrundlage inkl. SZ", Font::Normal, kAnyYear, kMv},
    {1, 65, "BV-Beitragsgrundlage inkl. SZ", Font::Normal, kBv},
    {5, 65, "MV-Beitragszeiten von", Font::Normal, kAnyYear, kMv},
    {5, 65, "BV-Beitragszeiten von", Font::Normal, kBv},
    {1, 66, "Eingezahlter Betrag an MV", Font::Normal, kAnyYear, kMv},
    {1, 66, "Eingezahlter Betrag an BV", Font::Normal, kBv},
};
// The gap between the contribution bases and the provident fund; no caption stands in row 63.
constexpr RowHeight kSvHeights[] = {{63, 5}};
// The main block's amounts show in the number format, as the continuation blocks' do.
constexpr TypeBlock kSvTypes[] = {{Type::Number, 2, 61, 2, 62}, {Type::Number, 2, 65, 2, 66}};

// Both texts end with 2006. From 2007 this table gives the page only its cell types and a line.
constexpr Text kContinuationPageTexts[] = {
    {1, 66, "Arbeitnehmerin/Arbeitnehmer:", Font::Bold, kAnyYear, kOldSvBox},
    {6, 67, "Vers.-Nr.", Font::Normal, kAnyYear, kOldSvBox},
};
// The cells repeat every 15 rows, once per block. Rows 76, 77, 80 and 81 are rows 7, 8, 11 and 12
// of a continuation block that starts at row 69; the next ones start at 84 and 99. Column 7 begins
// earlier, with the part-pay base and days of the main block in rows 61 and 62. Changing the
// height of a block or the distance between two makes these rows wrong.
constexpr TypeBlock kContinuationPageTypes[] = {
    {Type::Number, 2, 76, 2, 77},
    {Type::Number, 2, 91, 2, 92},
    {Type::Number, 2, 106, 2, 107},
    {Type::Number, 2, 80, 2, 81},
    {Type::Number, 2, 95, 2, 96},
    {Type::Number, 2, 110, 2, 111},
    {Type::Number, 2, 116, 2, 120},
    {Type::Number, 6, 116, 6, 120},
    {Type::Number, 7, 61, 7, 61},
    {Type::Number, 7, 76, 7, 76},
    {Type::Number, 7, 91, 7, 91},
    {Type::Days, 7, 62, 7, 62},
    {Type::Days, 7, 77, 7, 77},
    {Type::Days, 7, 92, 7, 92},
    {Type::Edit, 1, 114, 1, 114},
};
// Starts in the year after the two texts of this table end.
constexpr Outline kContinuationPageLines[] = {{Line::Under, 1, 67, 8, 67, kSvPage}};

// Row 0 is the title row and has no text here, so the title must be written separately. The
// captions are those of the main block from its row 56 on, with the same change between 2008 and
// 2009.
constexpr Text kContinuationBlockTexts[] = {
    {1, 2, "Sozialversicherungsträger"},
    {5, 2, "Dienstgeberkontonummer", Font::Normal, kAnyYear, kMv},
    {5, 2, "Beitragskontonummer", Font::Normal, kBv},
    {1, 4, "Beitragszeitraum (wenn abweichend):", Font::Normal, kAnyYear, kMv},
    {1, 4, "Beitragszeitraum:", Font::Normal, kBv},
    {1, 7, "Allgemeine Beitragsgrundlage"},
    {5, 7, "Beitragsgrundlage Teilentgelt"},
    {1, 8, "Beitragsgrundlage Sonderzahlung"},
    {5, 8, "Anzahl Tage mit Teilentgelt"},
    {1, 10, "Mitarbeitervorsorgekasse:", Font::Normal, kAnyYear, kMv},
    {1, 10, "Vorsorgekasse:", Font::Normal, kBv},
    {1, 11, "MV-Beitragsgrundlage inkl. SZ", Font::Normal, kAnyYear, kMv},
    {1, 11, "BV-Beitragsgrundlage inkl. SZ", Font::Normal, kBv},
    {5, 11, "MV-Beitragszeiten von", Font::Normal, kAnyYear, kMv},
    {5, 11, "BV-Beitragszeiten von", Font::Normal, kBv},
    {1, 12, "Eingezahlter Betrag an MV", Font::Normal, kAnyYear, kMv},
    {1, 12, "Eingezahlter Betrag an BV", Font::Normal, kBv},
};
// The same gap as row 63 of the main block, 54 rows higher.
constexpr RowHeight kContinuationBlockHeights[] = {{9, 5}};
// Closes the block one row below its last caption, so that blocks under each other stay apart.
constexpr Outline kContinuationBlockLines[] = {{Line::Under, 1, 13, 8, 13}};

// Rows 3 to 5 stay free between the confirmation text and the word "Unterschrift", which leaves
// room to sign.
constexpr Text kFooterTexts[] = {
    {1, 0, "Bezugs(Pensions)auszahlende Stelle"},
    {5, 0, "Ausstellungsdatum"},
    {5, 2, "Die Richtigkeit und Vollständigkeit wird bestätigt:"},
    {5, 6, "Unterschrift"},
};
// The signature line, over columns 5 to 8 of the last row.
constexpr Outline kFooterLines[] = {{Line::Over, 5, 6, 8, 6}};

// Row 0 is the title and row 1 the head; with ten child rows the children fill rows 2 to 11 and
// the total stands in row 12. The total row is derived from kFamilienbonusRows, so it moves with
// the number of children. L16Familienbonus.h has a separate constant, kChildRows, that must keep
// the same value.
constexpr Text kFamilienbonusTexts[] = {
    {1, 0, "Familienbonus Plus (Formular E 30)", Font::Bold},
    {1, 1, "Name des Kindes"},
    {2, 1, "Geburtsmonat"},
    {4, 1, "Vers.-Nr."},
    {6, 1, "Monate 100 %"},
    {7, 1, "Monate 50 %"},
    {1, kFamilienbonusRows + 2, "Berücksichtigter Familienbonus Plus"},
};
// The months of the children are counts in columns 6 and 7, rows 2 to 11; the only amount is the
// total in row 12.
constexpr TypeBlock kFamilienbonusTypes[] = {
    {Type::Count, 6, 2, 7, kFamilienbonusRows + 1},
    {Type::Number, 8, kFamilienbonusRows + 2, 8, kFamilienbonusRows + 2},
};
// Only the total starts as 0. Child rows are not listed, so this table puts no zeros into the rows
// of a slip with fewer children.
constexpr Zero kFamilienbonusZeros[] = {{8, kFamilienbonusRows + 2}};
// The first line parts the head from the children, the second ends the block below the total.
constexpr Outline kFamilienbonusLines[] = {
    {Line::Under, 1, 1, 8, 1},
    {Line::Under, 1, kFamilienbonusRows + 2, 8, kFamilienbonusRows + 2},
};

// The tables are filled by position: texts, types, heights, lines, zeros. Empty braces keep a
// skipped place, since without them the lines would land in the field for the types.
constexpr Table kWorkplace{kWorkplaceTexts, {}, {}, kWorkplaceLines};
constexpr Table kPensionPayer2{kPensionPayerTexts2, kPensionPayerTypes2, {}, kPensionPayerLines2, kPensionPayerZeros2};
constexpr Table kPensionPayer1{kPensionPayerTexts1, kPensionPayerTypes1, {}, kPensionPayerLines1, kPensionPayerZeros1};
// Has no lines, so unlike the neighbouring blocks it does not close itself with one.
constexpr Table kSv{kSvTexts, kSvTypes, kSvHeights};
constexpr Table kContinuationPage{kContinuationPageTexts, kContinuationPageTypes, {}, kContinuationPageLines};
constexpr Table kContinuationBlock{kContinuationBlockTexts, {}, kContinuationBlockHeights, kContinuationBlockLines};
constexpr Table kFooter{kFooterTexts, {}, {}, kFooterLines};
constexpr Table kFamilienbonus{kFamilienbonusTexts, kFamilienbonusTypes, {}, kFamilienbonusLines, kFamilienbonusZeros};

}  // namespace

// The functions hand out references to constants that live as long as the program; callers need no
// copy and cannot change them.
const Layout& LayoutC() { return kLayoutC; }
const Layout& LayoutD() { return kLayoutD; }
const Layout& LayoutE() { return kLayoutE; }

const Table& OldSvBox() {
    // Static, because a reference to it is returned and must outlive the call.
    static constexpr Table table{kOldSvBoxTexts, {}, kOldSvBoxHeights, kOldSvBoxLines};
    return table;
}
const Table& WorkplaceBlock() { return kWorkplace; }
const Table& PensionPayerBlock(int year) {
    // 2012 still gets two rows a step, 2013 the first single-row form. The chosen table has
    // entries limited by year as well, so the same year must be applied again when it is read.
    return year < kOneRowSteps ? kPensionPayer2 : kPensionPayer1;
}
const Table& SocialInsuranceBlock() { return kSv; }
const Table& ContinuationPage() { return kContinuationPage; }
const Table& ContinuationBlock() { return kContinuationBlock; }
const Table& Footer() { return kFooter; }
const Table& FamilienbonusBlock() { return kFamilienbonus; }

}  // namespace l16_form
