/*
 * Builds fixed-width wage slip records for tests, one field at a time. The constructor makes a
 * blank line of the layout's length; text, number, amount and flag look up the field's column in
 * the tables and overwrite it through raw. The tables are written out here on their own, so that
 * tests can compare the program's reading with them. A field that is unknown, or that the layout
 * lacks, throws instead of writing to a wrong place.
 */
#include "payroll_app/wage_slips/tests/RecordBuilder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/text/CodePage.h"

namespace {

// A column in one layout, with offsets counted from 0. An offset of -1 means that the layout lacks
// the field. An amount has its sign in a separate column: KZ210 in layout 2003 has the sign at 295
// and ten digits from 296 on.
struct Spot {
    int offset = -1;
    int width = 0;
    int sign = -1;
    int decimals = -1;  // -1: not an amount
};

// The layouts stand in the order 1003, 2002, 2003, 2001, with 2001 last. The table rows are filled
// by position and must keep to it.
struct Row {
    const char* name;
    Spot s1003, s2002, s2003, s2001;
};

constexpr Spot None{};
constexpr Spot T(int offset, int width) { return {offset, width, -1, -1}; }
// Decimals are implied and not written: 2 means that the digits count hundredths, 0 that they
// count whole units.
constexpr Spot A(int offset, int width, int sign, int decimals) { return {offset, width, sign, decimals}; }

// The employee record, column by column as the layouts are documented: 1003, 2002, 2003, 2001.
const Row kLRows[] = {
    {"KZ210", A(276, 10, 275, 2), A(276, 10, 275, 2), A(296, 10, 295, 2), A(316, 8, 315, 0)},
    {"KZ215", A(287, 10, 286, 2), A(287, 10, 286, 2), A(307, 10, 306, 2), A(325, 8, 324, 0)},
    {"KZ220", A(298, 10, 297, 2), A(298, 10, 297, 2), A(318, 10, 317, 2), A(334, 8, 333, 0)},
    {"SVBeitraege", A(309, 10, 308, 2), A(309, 10, 308, 2), A(329, 10, 328, 2), A(343, 8, 342, 0)},
    {"KZ225", A(320, 10, 319, 2), A(320, 10, 319, 2), A(340, 10, 339, 2), A(653, 8, 652, 0)},
    {"KZ226", A(331, 10, 330, 2), A(331, 10, 330, 2), A(351, 10, 350, 2), A(662, 8, 661, 0)},
    {"KZ230", A(342, 10, 341, 2), A(342, 10, 341, 2), A(362, 10, 361, 2), A(671, 8, 670, 0)},
    {"KZ240", A(353, 10, 352, 2), A(353, 10, 352, 2), A(373, 10, 372, 2), A(352, 8, 351, 0)},
    {"Auslandstaetigkeit", A(364, 10, 363, 2), A(364, 10, 363, 2), A(384, 10, 383, 2), A(361, 8, 360, 0)},
    {"Pendlerpauschale", A(375, 10, 374, 2), A(375, 10, 374, 2), A(395, 10, 394, 2), A(379, 8, 378, 0)},
    {"FreiwilligeBeitraege", A(386, 10, 385, 2), A(386, 10, 385, 2), A(406, 10, 405, 2), A(388, 8, 387, 0)},
    {"BezuegeFesteSaetze", A(397, 10, 396, 2), A(397, 10, 396, 2), A(417, 10, 416, 2), A(397, 8, 396, 0)},
    {"SonstigeSteuerfrei", A(408, 10, 407, 2), A(408, 10, 407, 2), A(428, 10, 427, 2), A(406, 8, 405, 0)},
    {"KZ243", A(419, 10, 418, 2), A(419, 10, 418, 2), A(439, 10, 438, 2), A(415, 8, 414, 0)},
    {"KZ245", A(430, 10, 429, 2), A(430, 10, 429, 2), A(450, 10, 449, 2), A(424, 8, 423, 0)},
    {"LStInsgesamt", A(441, 10, 440, 2), A(441, 10, 440, 2), A(461, 10, 460, 2), A(433, 10, 432, 2)},
    {"LStFesteSaetze", A(452, 10, 451, 2), A(452, 10, 451, 2), A(472, 10, 471, 2), A(444, 10, 443, 2)},
    {"KZ260", A(463, 10, 462, 2), A(463, 10, 462, 2), A(483, 10, 482, 2), A(455, 10, 454, 2)},
    {"SonstigeBezuegeTarif", A(474, 10, 473, 2), A(474, 10, 473, 2), A(494, 10, 493, 2), A(466, 7, 465, 0)},
    {"Freibetrag105", A(485, 10, 484, 2), A(485, 10, 484, 2), A(505, 10, 504, 2), A(500, 7, 499, 0)},
    {"SVGrundlageSZ", A(496, 10, 495, 2), A(496, 10, 495, 2), A(516, 10, 515, 2), A(474, 7, 473, 0)},
    {"Freibetrag63", A(507, 10, 506, 2), A(507, 10, 506, 2), A(527, 10, 526, 2), A(508, 7, 507, 0)},
    {"KirchenOEGB", A(518, 10, 517, 2), A(518, 10, 517, 2), A(538, 10, 537, 2), A(516, 7, 515, 0)},
    {"Freibetrag35", A(529, 10, 528, 2), A(529, 10, 528, 2), A(549, 10, 548, 2), A(484, 7, 483, 0)},
    {"NichtZuErfassen", A(540, 10, 539, 2), A(540, 10, 539, 2), A(560, 10, 559, 2), A(524, 7, 523, 0)},
    {"Pflegegeld", A(555, 10, 554, 2), A(555, 10, 554, 2), A(575, 10, 574, 2), A(492, 7, 491, 0)},
    {"Steuerfrei26", A(566, 10, 565, 2), A(566, 10, 565, 2), A(586, 10, 585, 2), A(532, 7, 531, 0)},
    {"MVGrundlage", A(637, 10, 636, 2), None, A(657, 10, 656, 2), None},
    {"MVBetrag", A(648, 10, 647, 2), None, A(668, 10, 667, 2), None},
    {"AllgBeitragsgrundlage", A(659, 10, 658, 2), None, None, None},
    {"Von", T(99, 4), T(99, 4), T(119, 4), T(98, 4)},
    {"Bis", T(103, 4), T(103, 4), T(123, 4), T(102, 4)},
    {"Jahr", T(107, 4), T(107, 4), T(127, 4), T(106, 4)},
    {"SozialeStellung", T(111, 1), T(111, 1), T(131, 1), T(110, 1)},
    {"VersNr", T(112, 4), T(112, 4), T(132, 4), T(111, 4)},
    {"GebDatum", T(116, 6), T(116, 6), T(136, 6), T(115, 6)},
    {"Name", T(122, 37), T(122, 37), T(142, 37), T(121, 37)},
    {"NameZeile2", T(159, 20), T(159, 20), T(179, 20), T(158, 20)},
    {"Adresse", T(179, 37), T(179, 37), T(199, 37), T(178, 37)},
    {"PLZ", T(219, 10), T(219, 10), T(239, 10), T(215, 10)},
    {"Ort", T(229, 30), T(229, 30), T(249, 30), T(225, 30)},
    {"Geschlecht", T(260, 1), T(260, 1), T(280, 1), None},
    {"Geringfuegig", T(262, 1), T(262, 1), T(282, 1), None},
    {"AVAB", T(263, 1), T(263, 1), T(283, 1), T(650, 1)},
    {"PartnerVersNr", T(264, 4), T(264, 4), T(284, 4), T(255, 4)},
    {"PartnerGebDatum", T(268, 6), T(268, 6), T(288, 6), T(259, 6)},
    {"AEAB", T(274, 1), T(274, 1), T(294, 1), T(651, 1)},
    {"PflegegeldVon", T(550, 2), T(550, 2), T(570, 2), T(679, 2)},
    {"PflegegeldBis", T(552, 2), T(552, 2), T(572, 2), T(681, 2)},
    {"FinanzamtNr", T(618, 2), T(618, 2), T(638, 2), T(547, 2)},
    {"SteuerNr", T(620, 7), T(620, 7), T(640, 7), T(549, 7)},
};

const Row kIRows[] = {
    {"Ausstellungsdatum", T(48, 8), T(48, 8), T(68, 8), T(48, 8)},
    {"Name", T(64, 37), T(64, 37), T(84, 37), T(64, 37)},
    {"PLZ", T(161, 10), T(161, 10), T(181, 10), T(158, 10)},
    {"Ort", T(171, 30), T(171, 30), T(191, 30), T(168, 30)},
    {"Jahr", T(212, 4), T(212, 4), T(232, 4), T(212, 4)},
};

// Any kind other than 'I' is looked up as an employee record. An unknown field name throws, but a
// field the layout lacks, or an unknown layout, returns None, so that has() can answer false.
Spot find(int layout, char kind, std::string_view field) {
    const auto pick = [layout](const Row& row) {
        switch (layout) {
        case 1003: return row.s1003;
        case 2002: return row.s2002;
        case 2003: return row.s2003;
        case 2001: return row.s2001;
        default: return None;
        }
    };
    if (kind == 'I') {
        for (const Row& row : kIRows) {
            if (field == row.name) return pick(row);
        }
    } else {
        for (const Row& row : kLRows) {
            if (field == row.name) return pick(row);
        }
    }
    throw std::invalid_argument("no such field: " + std::string(field));
}

// For writing, a missing column is an error: with an offset of -1 there is no place to put the
// value.
Spot require(int layout, char kind, std::string_view field) {
    const Spot spot = find(layout, kind, field);
    if (spot.offset < 0) throw std::invalid_argument("layout lacks field: " + std::string(field));
    return spot;
}

}  // namespace

RecordBuilder::RecordBuilder(int layout, char kind)
    : layout_(layout), kind_(kind), line_(layout == 2001 ? 700 : 1000, ' ') {
    line_[0] = kind;
    // Layout 2003 has 20 more characters in front, which is why its offsets in the tables are
    // those of 1003 plus 20. The kind is therefore repeated at 20.
    if (layout == 2003) line_[20] = kind;
}

RecordBuilder& RecordBuilder::raw(int offset, std::string_view bytes) {
    // As many bytes are replaced as are put in, so the line keeps its length as long as the value
    // ends within it.
    line_.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
    return *this;
}

RecordBuilder& RecordBuilder::text(std::string_view field, std::string_view value) {
    const Spot spot = require(layout_, kind_, field);
    // Converted before it is cut to width, because the width counts bytes of the record: "Söhne"
    // has six bytes in UTF-8 but five in Windows-1252.
    std::string bytes = platform::fromUtf8(value, platform::CodePage::Windows1252);
    // Pads a short value with blanks and cuts a long one at the column's end, so the next column
    // is never touched.
    bytes.resize(static_cast<std::size_t>(spot.width), ' ');
    return raw(spot.offset, bytes);
}

RecordBuilder& RecordBuilder::number(std::string_view field, long long value) {
    const Spot spot = require(layout_, kind_, field);
    char digits[32];
    // Fills with zeros from the left: 7 in a column of four becomes "0007". Of a value too long
    // for the column the leading digits are kept, so 12345 becomes "1234".
    std::snprintf(digits, sizeof digits, "%0*lld", spot.width, value);
    return raw(spot.offset, std::string_view(digits).substr(0, static_cast<std::size_t>(spot.width)));
}

RecordBuilder& RecordBuilder::amount(std::string_view field, double value) {
    const Spot spot = require(layout_, kind_, field);
    // Has to come before the sign is written, since text columns have a sign offset of -1.
    if (spot.decimals < 0) throw std::invalid_argument("not an amount: " + std::string(field));
    // Rounding is needed because the product can fall just below the whole number: 0.29 * 100 is
    // 28.999999999999996 and must give 29. For KZ245 in layout 2003, 24000.0 becomes 2400000 and
    // is written as "0002400000" with "+" ahead of it; in 2001, without decimals, it is
    // "00024000".
    const long long units = std::llround(std::fabs(value) * std::pow(10.0, spot.decimals));
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*lld", spot.width, units);
    raw(spot.sign, value < 0 ? "-" : "+");
    return raw(spot.offset, std::string_view(digits).substr(0, static_cast<std::size_t>(spot.width)));
}

RecordBuilder& RecordBuilder::flag(std::string_view field, bool yes) {
    // Writes a single character, whatever the width of the column.
    return raw(require(layout_, kind_, field).offset, yes ? "J" : "N");
}

// False means that the layout lacks a known field; a misspelt name throws in find.
bool RecordBuilder::has(int layout, char kind, std::string_view field) { return find(layout, kind, field).offset >= 0; }

// Gives 0 for a field that the layout lacks.
int RecordBuilder::width(int layout, char kind, std::string_view field) { return find(layout, kind, field).width; }

// Gives -1 both for text columns and for fields that the layout lacks.
int RecordBuilder::decimals(int layout, char kind, std::string_view field) {
    return find(layout, kind, field).decimals;
}

std::string JoinLines(std::initializer_list<std::string> lines, bool crlf) {
    std::string file;
    // The last line gets its line break too, so the file ends with one.
    for (const std::string& line : lines) file += line + (crlf ? "\r\n" : "\n");
    return file;
}
