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

// Clears the month fields of c and sets those the bytes hold. `fieldOfNumber[n]` is the position
// in CalcFieldTable::Fields() of the field the file numbers n, or -1 for a name this program does
// not know: such entries are skipped, as are entries whose type or index no longer fit the field.
// Bytes that do not follow the format (an unknown format, a cut entry, an unknown type, a length
// beyond the end) give false and leave c as it was. Never reads outside `bytes`.
bool Decode(std::span<const unsigned char> bytes, std::span<const int> fieldOfNumber, CTarvCalc& c);

}  // namespace calc_snapshot
