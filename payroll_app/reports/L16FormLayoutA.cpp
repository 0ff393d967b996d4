// The wage-slip form before 2002 (schilling amounts, whole numbers).
#include "payroll_app/reports/L16FormLayouts.h"

namespace l16_form {
namespace {

// The position in the list is the column number, 0 to 8. Only the last column, which holds the
// amounts, is measured in digits: it is nine times as wide as "0".
constexpr Width kWidths[] = {{2}, {20}, {6}, {1}, {12}, {9}, {9}, {9}, {9, true}};

// Each entry gives column, row, text and font. The title cell has a null text, so it only gets its
// font here. No caption stands in a row that kHeights thins, such as 13, 15 or 18; one moved there
// would be squeezed into a few pixels.
constexpr Text kTexts[] = {
    {1, 1, nullptr, Font::Title},
    {1, 3, "Arbeitnehmerin/Arbeitnehmer:", Font::Bold},
    {4, 3, "Bezugs(Pensions)auszahlende Stelle", Font::Bold},
    {4, 4, "Finanzamts-Nr."},
    {6, 4, "Steuer-Nr."},
    {4, 6, "Arbeitnehmerin/Arbeitnehmer:", Font::Bold},
    {4, 7, "Soziale Stellung"},
    {6, 7, "Vers.-Nr."},
    {4, 8, "Der Alleinverdienerabsetzbetrag (AVAB) wurde berücksichtigt"},
    {4, 9, "Wenn AVAB: Vers.-Nr des (Ehe) Partners"},
    {4, 10, "Der Alleinerzieherabsetzbetrag (AEAB) wurde berücksichtigt"},
    {1, 12, "Bruttobezüge gemäß § 25 (ohne § 26 und ohne Familienbeihilfe)"},
    {6, 12, "210", Font::Bold},
    {1, 14, "Steuerfreie Bezüge gemäß § 68"},
    {6, 14, "215", Font::Bold},
    {1, 16, "Bezüge gemäß § 67 Abs. 1 und 2 (innerhalb des Jahressechstels), vor Abzug der Sozial-"},
    {1, 17, "versicherungsbeiträge (SV-Beiträge)"},
    {6, 17, "220", Font::Bold},
    {1, 19, "Insgesamt einbehaltene SV-Beiträge, Kammer-"},
    {1, 20, "umlage, Wohnbauförderung"},
    {1, 22, "Abzüglich einbehaltene SV-Beiträge:"},
    {1, 23, "für Bezüge gemäß Kennzahl 220"},
    {2, 23, "225", Font::Bold},
    {1, 25, "für Bezüge gemäß § 67 Abs. 3 bis 8, soweit steuerfrei"},
    {1, 26, "bzw. mit festem Steuersatz versteuert"},
    {2, 26, "226", Font::Bold},
    {6, 26, "230", Font::Bold},
    {1, 27, "Landarbeiterfreibetrag gemäß § 104"},
    {6, 27, "240", Font::Bold},
    {1, 29, "Übrige Abzüge:"},
    {1, 31, "Auslandstätigkeit gemäß § 3 Abs. 1 Z 10 u. 11"},
    {1, 32, "Pendler-Pauschale gemäß § 16 Abs. 1 Z 6"},
    {1, 34, "Einbehaltene freiwillige Beiträge gemäß § 16"},
    {8, 34, "Summe übrige Abzüge", Font::Bold},
    {1, 35, "Abs. 1 Z 3b"},
    {6, 35, "243", Font::Bold},
    {1, 37, "Steuerfreie bzw. mit festen Sätzen versteuerte Bezüge"},
    {1, 38, "gemäß § 67 Abs. 3 bis 8, vor Abzug der SV-Beiträge"},
    {8, 38, "Steuerpflichtige Bezüge", Font::Bold},
    {1, 40, "Sonstige steuerfreie Bezüge"},
    {6, 40, "245", Font::Bold},
    {1, 42, "Insgesamt einbehaltene Lohnsteuer"},
    {1, 44, "Abzüglich Lohnsteuer mit festen Sätzen"},
    {8, 44, "Anrechenbare Lohnsteuer", Font::Bold},
    {1, 45, "gemäß § 67 Abs. 3 bis 8"},
    {6, 45, "260", Font::Bold},
    {4, 47, "Sonstige Bezüge gemäß § 67 (2, 6, 10) "},
    {4, 48, "laut Lohnsteuertarif versteuert"},
    {4, 49, "Berücksichtigter Freibetrag gemäß § 105"},
    {4, 50, "Verbrauchte SV-Bemessungsgrundlage"},
    {4, 51, "für Sonderzahlungen"},
    {4, 52, "Berücksichtigter Freibetrag laut Mit-"},
    {4, 53, "teilung gemäß § 63"},
    {4, 54, "Bei der Aufrollung berücksichtigte"},
    {4, 55, "Kirchenbeiträge, ÖGB-Beiträge"},
    {4, 56, "Berücksichtigter Freibetrag gemäß § 35"},
    {4, 57, "Nicht zu erfassende Bezüge gemäß § 25 "},
    {4, 58, "Abs. 1 Z 2a und 3a (75%)"},
    {4, 59, "Pflegegeld"},
    {4, 60, "Steuerfreie Bezüge gemäß § 26"},
    {1, 62, "Bezugs(Pensions)auszahlende Stelle", Font::Bold},
    {4, 62, "Ausstellungsdatum", Font::Bold},
    {4, 64, "Die Richtigkeit und Vollständigkeit wird bestätigt."},
    {4, 69, "Unterschrift"},
};

// The blocks overlap: cell (8, 12) lies in the Edit, the Static and a Number block, listed from
// wide to narrow. The Number blocks of column 8 leave out rows 34, 38 and 44, because these hold
// the captions of the sums and not amounts.
constexpr TypeBlock kTypes[] = {
    {Type::Edit, 1, 1, 8, 60},
    {Type::Static, 8, 1, 8, 69},
    {Type::Number, 4, 19, 4, 45},
    {Type::Number, 8, 12, 8, 33},
    {Type::Number, 8, 35, 8, 35},
    {Type::Number, 8, 37, 8, 37},
    {Type::Number, 8, 39, 8, 43},
    {Type::Number, 8, 45, 8, 60},
};

// The 1-pixel rows part the groups of amounts. The 5-pixel rows part the larger sections: 11
// follows the head, 46 the amounts, and 63 stands before the confirmation text.
constexpr RowHeight kHeights[] = {
    {11, 5}, {13, 1}, {15, 1}, {18, 1}, {21, 1}, {24, 1}, {28, 1}, {30, 1},
    {33, 1}, {36, 1}, {39, 1}, {41, 1}, {43, 1}, {46, 5}, {63, 5},
};

// The two upper boxes frame the head, the third the amounts down to key 260 in row 45, the fourth
// the additional details. The line over row 36 closes the deductions above the taxable amount, and
// the one over row 69 is for the signature.
constexpr Outline kLines[] = {
    {Line::BoxFromHeader, 1, 3, 2, 10},
    {Line::Box, 4, 3, 8, 10},
    {Line::BoxFromHeader, 1, 12, 8, 45},
    {Line::Box, 4, 47, 8, 60},
    {Line::Over, 7, 36, 8, 36},
    {Line::Over, 4, 69, 6, 69},
};

// One table is enough, as nothing in this layout depends on the year; the zeros stay empty by
// default.
constexpr Table kTables[] = {{kTexts, kTypes, kHeights, kLines}};
constexpr Layout kLayout{69, kWidths, kTables};

}  // namespace

// The layout and the arrays its spans point to are constants with static storage, so the reference
// stays valid for the whole run.
const Layout& LayoutA() { return kLayout; }

}  // namespace l16_form
