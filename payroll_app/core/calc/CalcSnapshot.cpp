#include "payroll_app/core/calc/CalcSnapshot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <variant>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcFieldTable.h"
#include "platform/text/DateTime.h"

namespace calc_snapshot {

namespace {

// The type byte of an entry; fixed here, whatever the enum's order becomes.
enum TypeCode : unsigned char { kInt = 1, kDouble = 2, kFlag8 = 3, kText = 4, kDate = 5 };

constexpr TypeCode CodeOf(CalcFieldType type) {
    switch (type) {
    case CalcFieldType::Int: return kInt;
    case CalcFieldType::Double: return kDouble;
    case CalcFieldType::Flag8: return kFlag8;
    case CalcFieldType::Text: return kText;
    case CalcFieldType::Date: return kDate;
    }
    return kInt;
}

constexpr bool IsMonthFieldName(std::string_view name) {
    if (name.starts_with("Aufrollung")) return false;
    return name != "ZeitraumVontag" && name != "ZeitraumBistag" && name != "ZeitraumMonat" && name != "ZeitraumJahr" &&
           name != "Bundesland";
}

// A bounded reader: every read says whether the bytes hold it. A month's run has a hundred and
// more entries and every list reads it for each month shown: the fixed-size values are taken
// whole rather than byte by byte.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : m_at(bytes.data()), m_end(bytes.data() + bytes.size()) {}
    bool AtEnd() const { return m_at == m_end; }
    bool U8(std::uint32_t& v) {
        if (m_end - m_at < 1) return false;
        v = *m_at++;
        return true;
    }
    bool U16(std::uint32_t& v) {
        std::uint16_t raw = 0;
        if (!Take(raw)) return false;
        v = raw;
        return true;
    }
    bool U32(std::uint32_t& v) { return Take(v); }
    bool U64(std::uint64_t& v) { return Take(v); }
    bool Bytes(std::size_t n, std::span<const unsigned char>& out) {
        if (static_cast<std::size_t>(m_end - m_at) < n) return false;
        out = std::span<const unsigned char>(m_at, n);
        m_at += n;
        return true;
    }

private:
    // A little-endian unsigned value of T's size.
    template <class T>
    bool Take(T& v) {
        if (static_cast<std::size_t>(m_end - m_at) < sizeof(T)) return false;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, m_at, sizeof(T));
        } else {
            v = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<T>(m_at[i]) << (8 * i));
        }
        m_at += sizeof(T);
        return true;
    }

    const unsigned char* m_at;
    const unsigned char* m_end;
};

template <class T>
bool IsCleared(const T& value) {
    if constexpr (std::is_same_v<T, double>) {
        // Bit for bit: -0.0 is kept as it is.
        return std::bit_cast<std::uint64_t>(value) == 0;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.empty();
    } else if constexpr (std::is_same_v<T, VXDateTime>) {
        return value == VXDateTime();
    } else {
        return value == T{};
    }
}

}  // namespace

bool IsMonthField(std::string_view name) { return IsMonthFieldName(name); }

void ClearMonthFields(CTarvCalc& c) {
#define TARV_CALC_FIELD(type, name, policy) \
    if constexpr (IsMonthFieldName(#name)) c.name = {};
#define TARV_CALC_ARRAY(type, name, count, policy) \
    if constexpr (IsMonthFieldName(#name)) c.name = {};
#include "payroll_app/core/calc/CTarvCalcFields.def"
#undef TARV_CALC_FIELD
#undef TARV_CALC_ARRAY
}

namespace {

template <class T>
constexpr TypeCode CodeOfValue() {
    if constexpr (std::is_same_v<T, int>) return kInt;
    else if constexpr (std::is_same_v<T, double>) return kDouble;
    else if constexpr (std::is_same_v<T, std::uint8_t>) return kFlag8;
    else if constexpr (std::is_same_v<T, std::string>) return kText;
    else {
        static_assert(std::is_same_v<T, VXDateTime>);
        return kDate;
    }
}

// The bytes written so far, in a string with room beyond them: each entry makes its room once and
// is written in place, instead of byte by byte.
class Bytes {
public:
    Bytes() { m_out.resize(4096); }
    char* Room(std::size_t n) {
        if (m_out.size() - m_used < n) m_out.resize(std::max(2 * m_out.size(), m_used + n));
        char* at = m_out.data() + m_used;
        m_used += n;
        return at;
    }
    std::string Take() {
        m_out.resize(m_used);
        return std::move(m_out);
    }

private:
    std::string m_out;
    std::size_t m_used = 0;
};

void Le16(char* at, std::uint32_t v) {
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>((v >> 8) & 0xFF);
}

void Le32(char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Le64(char* at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// One element's entry, unless it holds its cleared value.
template <class T>
void PutEntry(Bytes& out, std::uint32_t number, std::uint32_t index, const T& value) {
    if (IsCleared(value)) return;
    constexpr std::size_t kHead = 5;  // number, index, type
    std::size_t size = kHead;
    if constexpr (std::is_same_v<T, int>) size += 4;
    else if constexpr (std::is_same_v<T, double>) size += 8;
    else if constexpr (std::is_same_v<T, std::uint8_t>) size += 1;
    else if constexpr (std::is_same_v<T, std::string>) size += 4 + value.size();
    else size += 9;
    char* at = out.Room(size);
    Le16(at, number);
    Le16(at + 2, index);
    at[4] = static_cast<char>(CodeOfValue<T>());
    at += kHead;
    if constexpr (std::is_same_v<T, int>) {
        Le32(at, static_cast<std::uint32_t>(value));
    } else if constexpr (std::is_same_v<T, double>) {
        Le64(at, std::bit_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        at[0] = static_cast<char>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        Le32(at, static_cast<std::uint32_t>(value.size()));
        if (!value.empty()) std::memcpy(at + 4, value.data(), value.size());
    } else {
        at[0] = static_cast<char>(value.status());
        Le64(at + 1, std::bit_cast<std::uint64_t>(value.dayCount()));
    }
}

// The file's number of the field at `position` in the table, 0 when it has none.
std::uint32_t NumberAt(std::span<const std::uint32_t> numberOfField, std::size_t position) {
    if (position >= numberOfField.size()) return 0;
    const std::uint32_t number = numberOfField[position];
    return number > kMaxNumber ? 0 : number;
}

}  // namespace

std::string Encode(const CTarvCalc& c, std::span<const std::uint32_t> numberOfField) {
    // Walks the fields straight from their list, in the table's order (the positions of
    // numberOfField), with each member's own type: the store writes this for every month.
    Bytes out;
    *out.Room(1) = static_cast<char>(kFormat);
    std::size_t position = 0;
    std::uint32_t number = 0;
#define TARV_CALC_FIELD(type, name, policy)                                                 \
    if constexpr (IsMonthFieldName(#name)) {                                                \
        if ((number = NumberAt(numberOfField, position)) != 0) PutEntry(out, number, 0, c.name); \
    }                                                                                       \
    ++position;
#define TARV_CALC_ARRAY(type, name, count, policy)                                              \
    if constexpr (IsMonthFieldName(#name)) {                                                    \
        if ((number = NumberAt(numberOfField, position)) != 0) {                                \
            for (std::size_t i = 0; i < c.name.size() && i <= kMaxNumber; ++i) {                \
                PutEntry(out, number, static_cast<std::uint32_t>(i), c.name[i]);                 \
            }                                                                                   \
        }                                                                                       \
    }                                                                                           \
    ++position;
#include "payroll_app/core/calc/CTarvCalcFields.def"
#undef TARV_CALC_FIELD
#undef TARV_CALC_ARRAY
    return out.Take();
}

namespace {

// One entry read whole; its value is whatever the type holds.
struct Entry {
    std::uint32_t number = 0;
    std::uint32_t index = 0;
    std::uint32_t type = 0;
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    std::uint32_t status = 0;
    std::span<const unsigned char> text;
};

bool ReadEntry(Reader& in, Entry& e) {
    if (!in.U16(e.number) || !in.U16(e.index) || !in.U8(e.type)) return false;
    switch (e.type) {
    case kInt: return in.U32(e.u32);
    case kDouble: return in.U64(e.u64);
    case kFlag8: return in.U8(e.u32);
    case kText: return in.U32(e.u32) && in.Bytes(e.u32, e.text);
    case kDate:
        return in.U8(e.status) && e.status <= static_cast<std::uint32_t>(platform::DateTime::Status::Null) &&
               in.U64(e.u64);
    default: return false;
    }
}

// A value no computed month holds: an amount that is no number or infinite, a date whose day
// count no date has (its calendar parts could not be taken from it).
bool ValueFits(const Entry& e) {
    if (e.type == kDouble) return std::isfinite(std::bit_cast<double>(e.u64));
    if (e.type == kDate) return platform::DateTime::fromDayCount(std::bit_cast<double>(e.u64)).isValid();
    return true;
}

// The element of c the entry sets; none for a number this program does not know, a field that is
// not the month's, another type or an index the field no longer has.
CalcFieldPtr ElementOf(const Entry& e, std::span<const int> fieldOfNumber, std::span<const CalcField> fields,
                       CTarvCalc& c) {
    if (e.number >= fieldOfNumber.size()) return {};
    const int position = fieldOfNumber[e.number];
    if (position < 0 || static_cast<std::size_t>(position) >= fields.size()) return {};
    const CalcField& field = fields[static_cast<std::size_t>(position)];
    if (CodeOf(field.type) != e.type || !IsMonthFieldName(field.name)) return {};
    return field.at(c, static_cast<int>(e.index));
}

void Apply(const Entry& e, std::span<const int> fieldOfNumber, std::span<const CalcField> fields, CTarvCalc& c) {
    const CalcFieldPtr element = ElementOf(e, fieldOfNumber, fields, c);
    if (auto* p = std::get_if<int*>(&element)) {
        **p = static_cast<int>(e.u32);
    } else if (auto* p = std::get_if<double*>(&element)) {
        **p = std::bit_cast<double>(e.u64);
    } else if (auto* p = std::get_if<std::uint8_t*>(&element)) {
        **p = static_cast<std::uint8_t>(e.u32);
    } else if (auto* p = std::get_if<std::string*>(&element)) {
        (*p)->assign(reinterpret_cast<const char*>(e.text.data()), e.text.size());
    } else if (auto* p = std::get_if<VXDateTime*>(&element)) {
        platform::DateTime date = platform::DateTime::fromDayCount(std::bit_cast<double>(e.u64));
        date.setStatus(static_cast<platform::DateTime::Status>(e.status));
        **p = VXDateTime(date);
    }
}

// Whether two amounts are the same to the cent; an amount beyond any a month has never is.
bool SameCents(double a, double b) {
    if (a == b) return true;
    constexpr double kLargest = 1e13;
    if (!(std::fabs(a) < kLargest) || !(std::fabs(b) < kLargest)) return false;
    return std::llround(a * 100) == std::llround(b * 100);
}

bool SameTotals(const MonthTotals& a, const MonthTotals& b) {
    return SameCents(a.bruttobezug, b.bruttobezug) && SameCents(a.sv, b.sv) && SameCents(a.lst, b.lst) &&
           SameCents(a.abzuegegesamt, b.abzuegegesamt) &&
           SameCents(a.aufwandentschaedigung, b.aufwandentschaedigung) && SameCents(a.nettobezug, b.nettobezug);
}

// A calculator the checking pass puts a record's numbers into, to see whose month the record is
// and what its totals are before anything of the caller's is touched. Only the elements a record
// set are put back to zero afterwards: a month's record sets a hundred-odd of several thousand.
class NumbersOfRecord {
public:
    NumbersOfRecord() { ClearMonthFields(m_calc); }
    void Set(const Entry& e, std::span<const int> fieldOfNumber, std::span<const CalcField> fields) {
        const CalcFieldPtr element = ElementOf(e, fieldOfNumber, fields, m_calc);
        if (auto* p = std::get_if<int*>(&element)) {
            **p = static_cast<int>(e.u32);
            m_ints.push_back(*p);
        } else if (auto* p = std::get_if<double*>(&element)) {
            **p = std::bit_cast<double>(e.u64);
            m_doubles.push_back(*p);
        }
    }
    const CTarvCalc& Calc() const { return m_calc; }
    void Clear() {
        for (int* p : m_ints) *p = 0;
        for (double* p : m_doubles) *p = 0;
        m_ints.clear();
        m_doubles.clear();
    }

private:
    CTarvCalc m_calc;
    std::vector<int*> m_ints;
    std::vector<double*> m_doubles;
};

// Reads the whole run; false for bytes off the format or a value no month holds. With `month`,
// also false for a record whose employee, period or totals are not the row's.
bool Check(std::span<const unsigned char> run, std::span<const int> fieldOfNumber, const MonthOfRecord* month) {
    Reader in(run);
    Entry e;
    if (month == nullptr) {
        while (!in.AtEnd()) {
            if (!ReadEntry(in, e) || !ValueFits(e)) return false;
        }
        return true;
    }
    thread_local NumbersOfRecord numbers;
    const auto fields = CalcFieldTable::Fields();
    bool fits = true;
    while (fits && !in.AtEnd()) {
        fits = ReadEntry(in, e) && ValueFits(e);
        if (fits) numbers.Set(e, fieldOfNumber, fields);
    }
    const CTarvCalc& record = numbers.Calc();
    fits = fits && record.AdrId == month->adrId && record.Jahr == month->jahr && record.Monat == month->monat &&
           SameTotals(TotalsOf(record), month->totals);
    numbers.Clear();
    return fits;
}

bool DecodeChecked(std::span<const unsigned char> bytes, std::span<const int> fieldOfNumber,
                   const MonthOfRecord* month, CTarvCalc& c) {
    if (bytes.empty() || bytes[0] != kFormat) return false;
    // The whole run checked before anything is set: a refused one leaves c as it was.
    if (!Check(bytes.subspan(1), fieldOfNumber, month)) return false;
    ClearMonthFields(c);
    const auto fields = CalcFieldTable::Fields();
    Reader in(bytes.subspan(1));
    Entry e;
    while (!in.AtEnd() && ReadEntry(in, e)) Apply(e, fieldOfNumber, fields, c);
    return true;
}

}  // namespace

MonthTotals TotalsOf(const CTarvCalc& c) {
    MonthTotals totals;
    totals.bruttobezug = c.Bruttobezug;
    totals.sv = c.GetSVGesamt();
    totals.lst = c.GetLStSZ() + c.LStSonstBezuege + c.LSt;
    totals.abzuegegesamt = c.Abzuegegesamt;
    totals.aufwandentschaedigung = c.GetAufwandLStpflichtigGesamt() + c.GetAufwandLStfreiGesamt();
    totals.nettobezug = c.Nettobezug;
    return totals;
}

bool Decode(std::span<const unsigned char> bytes, std::span<const int> fieldOfNumber, CTarvCalc& c) {
    return DecodeChecked(bytes, fieldOfNumber, nullptr, c);
}

bool Decode(std::span<const unsigned char> bytes, std::span<const int> fieldOfNumber, const MonthOfRecord& month,
            CTarvCalc& c) {
    return DecodeChecked(bytes, fieldOfNumber, &month, c);
}

}  // namespace calc_snapshot
