/*
 * Finds and decodes the fields of fixed-width text records that come in four layouts. Tables built
 * at compile time give each field's place per layout, and the lookup functions return that place,
 * or an empty spot where the layout or field is unknown. The reading functions then take a pointer
 * to the field's first character with its width, sign character and decimals, trim the text and
 * turn it into a string, integer or amount. Case folding for Windows-1252 text stands apart from
 * this path. Nothing here keeps state between calls, and the tables are constant.
 */
#include "payroll_app/wage_slips/DGMFields.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <string_view>

namespace dgm {
namespace {

// Count must stay the last enumerator and the others must run from 0 without gaps, since the enum
// values index the tables directly.
constexpr std::size_t kLCount = static_cast<std::size_t>(LField::Count);
constexpr std::size_t kICount = static_cast<std::size_t>(IField::Count);

using LTable = std::array<FieldSpot, kLCount>;
using ITable = std::array<FieldSpot, kICount>;

struct LEntry {
    LField field;
    FieldSpot spot;
};
struct IEntry {
    IField field;
    FieldSpot spot;
};

// A sign of -1 means the field has no sign column; 0 is a valid column, so it can't serve as the
// marker.
constexpr FieldSpot Text(int offset, int width) { return {offset, width, -1, 0}; }
// The sign stands in a column of its own and the last two digits are decimals, with no point in
// the record. KZ210 in layout 1003 has its sign at 275 and its digits at 276 to 285.
constexpr FieldSpot Cents(int offset, int width, int sign) { return {offset, width, sign, 2}; }
constexpr FieldSpot Whole(int offset, int width, int sign) { return {offset, width, sign, 0}; }

// Tables are keyed by field, so a row can't land in another field's slot.
constexpr LTable MakeL(std::initializer_list<LEntry> entries) {
    // Value-initialised, so a field that no row names keeps a default spot, the same state that
    // Without restores.
    LTable table{};
    for (const LEntry& e : entries) table[static_cast<std::size_t>(e.field)] = e.spot;
    return table;
}
constexpr ITable MakeI(std::initializer_list<IEntry> entries) {
    ITable table{};
    for (const IEntry& e : entries) table[static_cast<std::size_t>(e.field)] = e.spot;
    return table;
}
template <class Table>
constexpr Table Shifted(Table table, int by) {
    for (FieldSpot& spot : table) {
        // Absent fields must keep their default spot; moved by 20 they would no longer equal it.
        if (!spot.present()) continue;
        spot.offset += by;
        // Only a real sign column moves. Shifting the marker -1 by 20 would turn it into column 19
        // and give text fields a sign.
        if (spot.sign >= 0) spot.sign += by;
    }
    return table;
}
constexpr LTable Without(LTable table, std::initializer_list<LField> fields) {
    for (LField f : fields) table[static_cast<std::size_t>(f)] = FieldSpot{};
    return table;
}

// Offsets count from 0. Layouts 2002 and 2003 are derived from this table, so a changed row here
// changes them too.
constexpr LTable kL1003 = MakeL({
    {LField::KZ210, Cents(276, 10, 275)},
    {LField::KZ215, Cents(287, 10, 286)},
    {LField::KZ220, Cents(298, 10, 297)},
    {LField::SVBeitraege, Cents(309, 10, 308)},
    {LField::KZ225, Cents(320, 10, 319)},
    {LField::KZ226, Cents(331, 10, 330)},
    {LField::KZ230, Cents(342, 10, 341)},
    {LField::KZ240, Cents(353, 10, 352)},
    {LField::Auslandstaetigkeit, Cents(364, 10, 363)},
    {LField::Pendlerpauschale, Cents(375, 10, 374)},
    {LField::FreiwilligeBeitraege, Cents(386, 10, 385)},
    {LField::BezuegeFesteSaetze, Cents(397, 10, 396)},
    {LField::SonstigeSteuerfrei, Cents(408, 10, 407)},
    {LField::KZ243, Cents(419, 10, 418)},
    {LField::KZ245, Cents(430, 10, 429)},
    {LField::LStInsgesamt, Cents(441, 10, 440)},
    {LField::LStFesteSaetze, Cents(452, 10, 451)},
    {LField::KZ260, Cents(463, 10, 462)},
    {LField::SonstigeBezuegeTarif, Cents(474, 10, 473)},
    {LField::Freibetrag105, Cents(485, 10, 484)},
    {LField::SVGrundlageSZ, Cents(496, 10, 495)},
    {LField::Freibetrag63, Cents(507, 10, 506)},
    {LField::KirchenOEGB, Cents(518, 10, 517)},
    {LField::Freibetrag35, Cents(529, 10, 528)},
    {LField::NichtZuErfassen, Cents(540, 10, 539)},
    {LField::Pflegegeld, Cents(555, 10, 554)},
    {LField::Steuerfrei26, Cents(566, 10, 565)},
    {LField::MVGrundlage, Cents(637, 10, 636)},
    {LField::MVBetrag, Cents(648, 10, 647)},
    {LField::AllgBeitragsgrundlage, Cents(659, 10, 658)},
    {LField::Von, Text(99, 4)},
    {LField::Bis, Text(103, 4)},
    {LField::Jahr, Text(107, 4)},
    {LField::SozialeStellung, Text(111, 1)},
    {LField::VersNr, Text(112, 4)},
    {LField::GebDatum, Text(116, 6)},
    {LField::Name, Text(122, 37)},
    {LField::NameZeile2, Text(159, 20)},
    {LField::Adresse, Text(179, 37)},
    {LField::PLZ, Text(219, 10)},
    {LField::Ort, Text(229, 30)},
    {LField::Geschlecht, Text(260, 1)},
    {LField::Geringfuegig, Text(262, 1)},
    {LField::AVAB, Text(263, 1)},
    {LField::PartnerVersNr, Text(264, 4)},
    {LField::PartnerGebDatum, Text(268, 6)},
    {LField::AEAB, Text(274, 1)},
    {LField::PflegegeldVon, Text(550, 2)},
    {LField::PflegegeldBis, Text(552, 2)},
    {LField::FinanzamtNr, Text(618, 2)},
    {LField::SteuerNr, Text(620, 7)},
});

// 2002 lacks the staff-provision fund and the general base; 2003 lies 20 characters later than
// 1003 and lacks the general base.
constexpr LTable kL2002 = Without(kL1003, {LField::MVGrundlage, LField::MVBetrag, LField::AllgBeitragsgrundlage});
// KZ210 moves from 276 to 296 and its sign from 275 to 295; the record becomes no longer, as both
// layouts have 1000 characters.
constexpr LTable kL2003 = Without(Shifted(kL1003, 20), {LField::AllgBeitragsgrundlage});

// 2001: shorter schilling amounts, KZ 225, 226, 230 and the credit flags behind the others.
constexpr LTable kL2001 = MakeL({
    {LField::KZ210, Whole(316, 8, 315)},
    {LField::KZ215, Whole(325, 8, 324)},
    {LField::KZ220, Whole(334, 8, 333)},
    {LField::SVBeitraege, Whole(343, 8, 342)},
    {LField::KZ225, Whole(653, 8, 652)},
    {LField::KZ226, Whole(662, 8, 661)},
    {LField::KZ230, Whole(671, 8, 670)},
    {LField::KZ240, Whole(352, 8, 351)},
    {LField::Auslandstaetigkeit, Whole(361, 8, 360)},
    {LField::Pendlerpauschale, Whole(379, 8, 378)},
    {LField::FreiwilligeBeitraege, Whole(388, 8, 387)},
    {LField::BezuegeFesteSaetze, Whole(397, 8, 396)},
    {LField::SonstigeSteuerfrei, Whole(406, 8, 405)},
    {LField::KZ243, Whole(415, 8, 414)},
    {LField::KZ245, Whole(424, 8, 423)},
    {LField::LStInsgesamt, Cents(433, 10, 432)},
    {LField::LStFesteSaetze, Cents(444, 10, 443)},
    {LField::KZ260, Cents(455, 10, 454)},
    {LField::SonstigeBezuegeTarif, Whole(466, 7, 465)},
    {LField::Freibetrag105, Whole(500, 7, 499)},
    {LField::SVGrundlageSZ, Whole(474, 7, 473)},
    {LField::Freibetrag63, Whole(508, 7, 507)},
    {LField::KirchenOEGB, Whole(516, 7, 515)},
    {LField::Freibetrag35, Whole(484, 7, 483)},
    {LField::NichtZuErfassen, Whole(524, 7, 523)},
    {LField::Pflegegeld, Whole(492, 7, 491)},
    {LField::Steuerfrei26, Whole(532, 7, 531)},
    {LField::Von, Text(98, 4)},
    {LField::Bis, Text(102, 4)},
    {LField::Jahr, Text(106, 4)},
    {LField::SozialeStellung, Text(110, 1)},
    {LField::VersNr, Text(111, 4)},
    {LField::GebDatum, Text(115, 6)},
    {LField::Name, Text(121, 37)},
    {LField::NameZeile2, Text(158, 20)},
    {LField::Adresse, Text(178, 37)},
    {LField::PLZ, Text(215, 10)},
    {LField::Ort, Text(225, 30)},
    {LField::AVAB, Text(650, 1)},
    {LField::PartnerVersNr, Text(255, 4)},
    {LField::PartnerGebDatum, Text(259, 6)},
    {LField::AEAB, Text(651, 1)},
    {LField::PflegegeldVon, Text(679, 2)},
    {LField::PflegegeldBis, Text(681, 2)},
    {LField::FinanzamtNr, Text(547, 2)},
    {LField::SteuerNr, Text(549, 7)},
});

// Also the source of the 2002 and 2003 tables, so an edit here reaches all three. In 2001 only PLZ
// and Ort differ, each three characters earlier.
constexpr ITable kI1003 = MakeI({
    {IField::Ausstellungsdatum, Text(48, 8)},
    {IField::Name, Text(64, 37)},
    {IField::PLZ, Text(161, 10)},
    {IField::Ort, Text(171, 30)},
    {IField::Jahr, Text(212, 4)},
});
constexpr ITable kI2002 = kI1003;
constexpr ITable kI2003 = Shifted(kI1003, 20);
constexpr ITable kI2001 = MakeI({
    {IField::Ausstellungsdatum, Text(48, 8)},
    {IField::Name, Text(64, 37)},
    {IField::PLZ, Text(158, 10)},
    {IField::Ort, Text(168, 30)},
    {IField::Jahr, Text(212, 4)},
});

// Every spot must lie inside the line of its layout.
template <class Table>
constexpr bool Fits(const Table& table, int length) {
    for (const FieldSpot& s : table) {
        // Offset plus width is one past the last character, so it may equal the length, while the
        // sign is an index and must stay below it.
        if (s.present() && (s.offset + s.width > length || s.sign >= length)) return false;
    }
    return true;
}
// A misplaced row stops the build instead of reading past a line. The lengths repeat those in
// LineLength and must be changed together with them.
static_assert(Fits(kL1003, 1000) && Fits(kL2002, 1000) && Fits(kL2003, 1000) && Fits(kL2001, 700));
static_assert(Fits(kI1003, 1000) && Fits(kI2003, 1000) && Fits(kI2001, 700));

// Plain comparisons don't depend on the locale and accept bytes above 0x7F, which std::isspace
// must not be given as negative char values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Optional sign, digits, optionally a point and more digits; with `fraction` false the point
// ends the number. Empty when there are no digits.
std::string_view LeadingNumber(std::string_view text, bool fraction) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // Counts digits on both sides of the point, so a lone sign or point yields no number, while
    // ".45" and "5." do.
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (fraction && i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    return digits == 0 ? std::string_view{} : text.substr(0, i);
}

// Trimming comes before the sign because LeadingNumber skips no blanks: "  123" with '-' becomes
// "-123". Any sign character other than '-' leaves the text as it is, and a blank field with '-'
// becomes "-", which reads as 0.
std::string SignedText(const char* source, int width, char signChar) {
    std::string text = GetFieldText(source, width);
    if (signChar == '-') text.insert(text.begin(), '-');
    return text;
}

// Values outside the 32-bit range are clamped to its nearest end, and text without a leading
// number gives 0.
std::int32_t ReadInt(std::string_view text) {
    std::string_view number = LeadingNumber(text, false);
    if (number.empty()) return 0;
    const bool negative = number.front() == '-';
    if (number.front() == '-' || number.front() == '+') number.remove_prefix(1);
    long long value = 0;
    // 2147483648 is the magnitude of the smallest 32-bit value, so -2147483648 still reads exactly
    // while +2147483648 is clamped to 2147483647.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1;
    for (char c : number) {
        value = value * 10 + (c - '0');
        // Leaving as soon as the limit is passed keeps the 64-bit value from overflowing on long
        // digit runs; the clamping below needs only to know that it is too large.
        if (value > kLimit) break;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// std::from_chars reads without the process locale (which a Qt program sets from the user's).
double ReadDouble(std::string_view text) {
    std::string_view number = LeadingNumber(text, true);
    if (number.empty()) return 0.0;
    // std::from_chars accepts a leading minus but not a plus.
    if (number.front() == '+') number.remove_prefix(1);
    double value = 0.0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

}  // namespace

// An unknown layout gives 0, a length that no known layout has.
int LineLength(int layout) {
    switch (layout) {
    case kLayout2001: return 700;
    case kLayout2002:
    case kLayout1003:
    case kLayout2003: return 1000;
    default: return 0;
    }
}

FieldSpot LFieldSpot(int layout, LField field) {
    const auto i = static_cast<std::size_t>(field);
    // Rejects Count and anything above it; a negative value becomes a huge one in the cast and is
    // caught by the same test.
    if (i >= kLCount) return {};
    switch (layout) {
    case kLayout1003: return kL1003[i];
    case kLayout2002: return kL2002[i];
    case kLayout2003: return kL2003[i];
    case kLayout2001: return kL2001[i];
    default: return {};
    }
}

FieldSpot IFieldSpot(int layout, IField field) {
    const auto i = static_cast<std::size_t>(field);
    if (i >= kICount) return {};
    switch (layout) {
    case kLayout1003: return kI1003[i];
    case kLayout2002: return kI2002[i];
    case kLayout2003: return kI2003[i];
    case kLayout2001: return kI2001[i];
    default: return {};
    }
}

// Ends at the width or at an earlier NUL, so the source needs that many readable characters or a
// terminator before them. Blanks inside the text stay, the bytes keep their encoding, and a width
// of 0 or less gives an empty string.
std::string GetFieldText(const char* source, int width) {
    std::size_t length = 0;
    while (static_cast<int>(length) < width && source[length] != '\0') ++length;
    std::string_view text(source, length);
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Digits are read up to the first other character, so "0012" with '-' gives -12 and "12.7" gives
// 12.
std::int32_t GetFieldInt(const char* source, int width, char signChar) {
    return ReadInt(SignedText(source, width, signChar));
}

double GetFieldAmount(const char* source, int width, char signChar, int decimals) {
    std::string text = SignedText(source, width, signChar);
    if (decimals > 0 && text.size() >= static_cast<std::size_t>(decimals)) {
        // The place of the point is counted from the end of the trimmed text: "0000012345" with 2
        // decimals becomes "00000123.45" and reads as 123.45. The size test keeps the unsigned
        // subtraction from wrapping; an empty field passes through and reads as 0.
        text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
    }
    return ReadDouble(text);
}

// Expects single-byte Windows-1252 text; in UTF-8 the lead bytes fall into the capitals' range and
// would be altered. The length never changes.
std::string FoldCase1252(std::string text) {
    for (char& c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would miss the range tests
        // below.
        const auto b = static_cast<unsigned char>(c);
        // 0xC0-0xDE are the accented capitals (0xD7 is the multiplication sign); 0x8A, 0x8C and
        // 0x8E are Š, Œ and Ž, 0x9F is Ÿ.
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) {
            // Capitals and small letters lie 0x20 apart in both ranges: 'A' 0x41 becomes 0x61 and
            // Ä 0xC4 becomes 0xE4.
            c = static_cast<char>(b + 0x20);
        } else if (b == 0x8A || b == 0x8C || b == 0x8E) {
            c = static_cast<char>(b + 0x10);
        } else if (b == 0x9F) {
            // Ÿ has its small letter at 0xFF, outside both fixed distances.
            c = static_cast<char>(0xFF);
        }
    }
    return text;
}

}  // namespace dgm
