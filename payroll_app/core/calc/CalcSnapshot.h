#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class CTarvCalc;

// The calculator's state after a month is computed, kept with the month as a compact run of
// bytes: what was billed, shown later without computing the month again. Each entry names its
// field by a number the client file's own dictionary gives the field's name (so that a later
// program that adds or reorders fields reads it right), then the array index, the type and the
// value; only values that differ from a cleared calculator (zero, empty text, the zero date) are
// written. Doubles are kept bit for bit.
//
//   format byte, then entries until the end:
//     u16 field number, u16 index, u8 type, value
//     value: Int i32 | Double 8 bytes | Flag8 1 byte | Text u32 length + bytes | Date u8 status + 8 bytes
//   all little endian.
namespace calc_snapshot {

inline constexpr unsigned char kFormat = 1;
// The largest field number and array index an entry can name.
inline constexpr std::uint32_t kMaxNumber = 0xFFFF;

// Whether the field is part of the month as billed. The period the screens remember, the
// federal state chosen there and both halves of a recalculation are not: they belong to the
// calculator that shows the month, never to the month.
bool IsMonthField(std::string_view name);

// Sets every field of the month (IsMonthField) to its cleared value; the others stay.
void ClearMonthFields(CTarvCalc& c);

// The month fields of c. `numberOfField[k]` is the file's number of CalcFieldTable::Fields()[k]
// (0 for none: the field is then not written).
std::string Encode(const CTarvCalc& c, std::span<const std::uint32_t> numberOfField);

// The totals of a computed month as its row of Berechnungsergebnis keeps them, from the fields the
// month's computation set (CalcBruttobezug, CalcAbzuegeGesamt and CalcNettobezug have run).
struct MonthTotals {
    double bruttobezug = 0;
    double sv = 0;
    double lst = 0;
    double abzuegegesamt = 0;
    double aufwandentschaedigung = 0;
    double nettobezug = 0;
};
MonthTotals TotalsOf(const CTarvCalc& c);

// The month a record is taken for, as its row names it: the employee, the period and the totals
// the row's columns keep.
struct MonthOfRecord {
    std::int32_t adrId = 0;
    int jahr = 0;
    int monat = 0;
    MonthTotals totals;
};

// Clears the month fields of c and sets those the bytes hold. `fieldOfNumber[n]` is the position
// in CalcFieldTable::Fields() of the field the file numbers n, or -1 for a name this program does
// not know: such entries are skipped, as are entries whose type or index no longer fit the field.
// Bytes that do not follow the format (an unknown format, a cut entry, an unknown type, a length
// beyond the end) give false and leave c as it was. Never reads outside `bytes`. So do values no
// computed month holds: an amount that is NaN or infinite, a date whose day count lies outside
// the years a date can have (which its calendar parts could not be taken from).
bool Decode(std::span<const unsigned char> bytes, std::span<const int> fieldOfNumber, CTarvCalc& c);
// As above, and only when the record is `month`'s: its employee, year and month are the row's and
// its totals are the row's to the cent. A record of another row, copied or left there, gives false
// with c as it was.
bool Decode(std::span<const unsigned char> bytes, std::span<const int> fieldOfNumber, const MonthOfRecord& month,
            CTarvCalc& c);

}  // namespace calc_snapshot
