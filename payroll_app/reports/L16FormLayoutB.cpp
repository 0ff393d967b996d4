// The wage-slip form of 2002, the first euro year.
#include "payroll_app/reports/L16FormLayouts.h"

namespace l16_form {
namespace {

// Nine columns as in the schilling form, but with other widths, so each layout carries its own
// list. The amount column is eight digits wide here.
constexpr Width kWidths[] = {{2}, {21}, {7}, {1}, {10}, {9}, {9}, {9}, {8, true}};

// The captions are close to those of the schilling form, but stand without spacer rows between the
// groups: key 260 is in row 33 here and in row 45 there. The entries without text, (1, 1), (1, 5),
// (7, 13) and (7, 15), only set a font, so the cells need their words or signs from a writer.
constexpr Text kTexts[] = {
    {1, 1, nullptr, Font::Title},
    {1, 3, "Arbeitnehmerin/Arbeitnehmer:", Font::Title},
    {4, 3, "Bezugs(Pensions)auszahlende Stelle", Font::Bold},
    {4, 4, "Finanzamts-Nr."},
    {6, 4, "Steuer-Nr."},
    {1, 5, nullptr, Font::Bold},
    {4, 5, "Arbeitnehmerin/Arbeitnehmer:", Font::Bold},
    {4, 6, "Soziale Stellung"},
    {6, 6, "Vers.-Nr."},
    {4, 8, "Der Alleinverdienerabsetzbetrag (AVAB) wurde berücksichtigt"},
    {4, 9, "Wenn AVAB:"},
    {5, 9, "Vers.-Nr des (Ehe) Partners"},
    {4, 10, "Der Alleinerzieherabsetzbetrag (AEAB) wurde berücksichtigt"},
    {1, 12, "Bruttobezüge gemäß § 25 (ohne § 26 und ohne Familienbeihilfe)"},
    {6, 12, "210", Font::Bold},
    {1, 13, "Steuerfreie Bezüge gemäß § 68"},
    {6, 13, "215", Font::Bold},
    {7, 13, nullptr, Font::Bold},
    {1, 14, "Bezüge gemäß § 67 Abs. 1 und 2 (innerhalb des Jahressechstels), vor Abzug der Sozial-"},
    {1, 15, "versicherungsbeiträge (SV-Beiträge)"},
    {6, 15, "220", Font::Bold},
    {7, 15, nullptr, Font::Bold},
    {1, 16, "Insgesamt einbehaltene SV-Beiträge, Kammer-"},
    {1, 17, "umlage, Wohnbauförderung"},
    {1, 18, "Abzüglich einbehaltene SV-Beiträge:"},
    {1, 19, "für Bezüge gemäß Kennzahl 220"},
    {2, 19, "225", Font::Bold},
    {1, 20, "für Bezüge gemäß § 67 Abs. 3 bis 8, soweit steuerfrei"},
    {1, 21, "bzw. mit festem Steuersatz versteuert"},
    {2, 21, "226", Font::Bold},
    {6, 21, "230", Font::Bold},
    {1, 22, "Landarbeiterfreibetrag gemäß § 104"},
    {6, 22, "240", Font::Bold},
    {1, 23, "Übrige Abzüge:"},
    {1, 24, "Auslandstätigkeit gemäß § 3 Abs. 1 Z 10 u. 11"},
    {1, 25, "Pendler-Pauschale gemäß § 16 Abs. 1 Z 6"},
    {1, 26, "Einbehaltene freiwillige Beiträge gemäß § 16"},
    {8, 26, "Summe übrige Abzüge", Font::Bold},
    {1, 27, "Abs. 1 Z 3b"},
    {6, 27, "243", Font::Bold},
    {1, 28, "Steuerfreie bzw. mit festen Sätzen versteuerte Bezüge"},
    {1, 29, "gemäß § 67 Abs. 3 bis 8, vor Abzug der SV-Beiträge"},
    {8, 29, "Steuerpflichtige Bezüge", Font::Bold},
    {1, 30, "Sonstige steuerfreie Bezüge"},
    {6, 30, "245", Font::Bold},
    {1, 31, "Insgesamt einbehaltene Lohnsteuer"},
    {1, 32, "Abzüglich Lohnsteuer mit festen Sätzen"},
    {8, 32, "Anrechenbare Lohnsteuer", Font::Bold},
    {1, 33, "gemäß § 67 Abs. 3 bis 8"},
    {6, 33, "260", Font::Bold},
    {4, 35, "Sonstige Bezüge gemäß § 67 (2, 6, 10) "},
    {4, 36, "laut Lohnsteuertarif versteuert"},
    {4, 37, "Berücksichtigter Freibetrag gemäß § 105"},
    {4, 38, "Verbrauchte SV-Bemessungsgrundlage"},
    {4, 39, "für Sonderzahlungen"},
    {4, 40, "Berücksichtigter Freibetrag laut Mit-"},
    {4, 41, "teilung gemäß § 63"},
    {4, 42, "Bei der Aufrollung berücksichtigte"},
    {4, 43, "Kirchenbeiträge, ÖGB-Beiträge"},
    {4, 44, "Berücksichtigter Freibetrag gemäß § 35"},
    {4, 45, "Nicht zu erfassende Bezüge gemäß § 25 "},
    {4, 46, "Abs. 1 Z 2a und 3a (75%)"},
    {4, 47, "Pflegegeld"},
    {4, 48, "Steuerfreie Bezüge gemäß § 26 Z 4"},
    {1, 51, "Bezugs(Pensions)auszahlende Stelle", Font::Bold},
    {4, 51, "Ausstellungsdatum", Font::Bold},
    {4, 53, "Die Richtigkeit und Vollständigkeit wird bestätigt:"},
    {4, 58, "Unterschrift"},
};

// Column 8 takes the number format in pieces: rows 26, 29 and 32 are left out because they hold
// the captions of the three sums. A caption moved to another row needs the neighbouring blocks
// changed with it. Column 4 holds the pre-column amounts of rows 16 to 33.
constexpr TypeBlock kTypes[] = {
    {Type::Edit, 1, 1, 8, 47},
    {Type::Static, 8, 1, 8, 58},
    {Type::Number, 4, 16, 4, 33},
    {Type::Number, 8, 12, 8, 25},
    {Type::Number, 8, 27, 8, 28},
    {Type::Number, 8, 30, 8, 31},
    {Type::Number, 8, 33, 8, 48},
};

// These four rows carry no caption and serve as gaps: after the head, after the amounts, before
// the payer and date row, and below it.
constexpr RowHeight kHeights[] = {{11, 5}, {34, 5}, {49, 5}, {52, 5}};

// This form has no boxes. One line closes the deductions under key 243 in row 27; the other is
// drawn over the word "Unterschrift" in row 58 for the signature.
constexpr Outline kLines[] = {
    {Line::Under, 7, 27, 8, 27},
    {Line::Over, 4, 58, 6, 58},
};

// A single table again, since the layout serves one year and its entries need no year range.
constexpr Table kTables[] = {{kTexts, kTypes, kHeights, kLines}};
// The row count equals the signature row, the last one with a caption; a row added below it needs
// a higher count.
constexpr Layout kLayout{58, kWidths, kTables};

}  // namespace

const Layout& LayoutB() { return kLayout; }

}  // namespace l16_form
