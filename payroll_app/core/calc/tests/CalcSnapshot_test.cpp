#include "payroll_app/core/calc/CalcSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcFieldTable.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"

namespace {

using calc_test::ChangedFields;
using calc_test::FillSentinel;

// The numbers a file that met the fields in table order gives them: 1, 2, 3, ...
std::vector<std::uint32_t> NumbersInTableOrder() {
    std::vector<std::uint32_t> numbers(CalcFieldTable::Fields().size());
    std::iota(numbers.begin(), numbers.end(), 1u);
    return numbers;
}

// Number n -> position of the field that number names, from the numbers the encoder used.
std::vector<int> PositionsOf(const std::vector<std::uint32_t>& numbers) {
    const std::uint32_t top = numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
    std::vector<int> positions(top + 1, -1);
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        if (numbers[k] != 0) positions[numbers[k]] = static_cast<int>(k);
    }
    return positions;
}

std::span<const unsigned char> Bytes(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// The month fields that differ; the others belong to the calculator that shows the month.
std::vector<std::string> ChangedMonthFields(const CTarvCalc& a, const CTarvCalc& b) {
    std::vector<std::string> changed = ChangedFields(a, b);
    std::erase_if(changed, [](const std::string& name) { return !calc_snapshot::IsMonthField(name); });
    return changed;
}

// Every field of the table, arrays, texts and dates filled: read back field by field the same,
// into a calculator that held other values before.
TEST(CalcSnapshotTest, AFullyPopulatedCalculatorReadsBackFieldByField) {
    CTarvCalc full;
    FillSentinel(full);
    // Values that only a bit-exact copy keeps, and the dates' other states.
    full.LSt = 0.1 + 0.2;
    full.DGSV = -0.0;
    full.Bruttobezug = std::numeric_limits<double>::denorm_min();
    full.Sonderzahlungstext = std::string("mit \0 Null und Umlaut \xC3\xA4", 25);
    const auto numbers = NumbersInTableOrder();
    const std::string blob = calc_snapshot::Encode(full, numbers);

    CTarvCalc back;
    back.Reset();
    back.Bezugstext = "anderer Text";
    back.Praemie[4] = 123;
    ASSERT_TRUE(calc_snapshot::Decode(Bytes(blob), PositionsOf(numbers), back));
    EXPECT_EQ(ChangedMonthFields(full, back), std::vector<std::string>{});
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.DGSV), std::bit_cast<std::uint64_t>(-0.0));
    EXPECT_EQ(back.Sonderzahlungstext.size(), 25u);

    // The screen's period and a recalculation's halves are left as the showing calculator holds them.
    CTarvCalc shown;
    shown.ZeitraumMonat = 7;
    shown.Bundesland = 3;
    shown.AufrollungLStalt = 11.5;
    ASSERT_TRUE(calc_snapshot::Decode(Bytes(blob), PositionsOf(numbers), shown));
    EXPECT_EQ(shown.ZeitraumMonat, 7);
    EXPECT_EQ(shown.Bundesland, 3);
    EXPECT_EQ(shown.AufrollungLStalt, 11.5);
    EXPECT_EQ(shown.LSt, full.LSt);

    // Cleared values take no room: a fresh calculator is the format byte alone.
    CTarvCalc cleared;
    calc_snapshot::ClearMonthFields(cleared);
    EXPECT_EQ(calc_snapshot::Encode(cleared, numbers).size(), 1u);
}

// The bytes, entry by entry, as the field table describes each field (name, type, elements),
// walked here independently of the encoder: every month field's non-cleared element once, in table
// order, under the number the file gives it; fields the file does not number left out.
std::string EncodeByTable(const CTarvCalc& c, const std::vector<std::uint32_t>& numbers) {
    const auto put = [](std::string& out, std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string out(1, '\x01');
    const auto fields = CalcFieldTable::Fields();
    for (std::size_t k = 0; k < fields.size() && k < numbers.size(); ++k) {
        if (numbers[k] == 0 || !calc_snapshot::IsMonthField(fields[k].name)) continue;
        for (int i = 0; i < fields[k].count; ++i) {
            std::string value;
            unsigned char type = 0;
            const CalcFieldConstPtr element = fields[k].constAt(c, i);
            if (auto* p = std::get_if<const int*>(&element); p && **p != 0) {
                type = 1;
                put(value, static_cast<std::uint32_t>(**p), 4);
            } else if (auto* d = std::get_if<const double*>(&element); d && std::bit_cast<std::uint64_t>(**d) != 0) {
                type = 2;
                put(value, std::bit_cast<std::uint64_t>(**d), 8);
            } else if (auto* f = std::get_if<const std::uint8_t*>(&element); f && **f != 0) {
                type = 3;
                put(value, **f, 1);
            } else if (auto* t = std::get_if<const std::string*>(&element); t && !(*t)->empty()) {
                type = 4;
                put(value, (*t)->size(), 4);
                value += **t;
            } else if (auto* dt = std::get_if<const VXDateTime*>(&element); dt && !(**dt == VXDateTime())) {
                type = 5;
                put(value, static_cast<std::uint64_t>((*dt)->status()), 1);
                put(value, std::bit_cast<std::uint64_t>((*dt)->dayCount()), 8);
            }
            if (type == 0) continue;
            put(out, numbers[k], 2);
            put(out, static_cast<std::uint64_t>(i), 2);
            out.push_back(static_cast<char>(type));
            out += value;
        }
    }
    return out;
}

// The encoder writes exactly the table's walk: a full calculator, one with a few values, and a
// file that numbers only some fields (every third left out) or fewer than the table holds.
TEST(CalcSnapshotTest, EncodesEveryFieldAsTheFieldTableDescribesIt) {
    CTarvCalc full;
    FillSentinel(full);
    full.DGSV = -0.0;
    full.Sonderzahlungstext = std::string("mit \0 Null", 10);
    CTarvCalc few;
    few.Reset();
    few.LSt = 12.34;
    few.Praemie[2] = 3000;
    few.Bezugstext = "Gehalt";
    std::vector<std::uint32_t> some = NumbersInTableOrder();
    for (std::size_t k = 0; k < some.size(); k += 3) some[k] = 0;
    std::vector<std::uint32_t> shorter = NumbersInTableOrder();
    shorter.resize(shorter.size() / 2);
    std::vector<std::uint32_t> reversed = NumbersInTableOrder();
    std::reverse(reversed.begin(), reversed.end());
    for (const CTarvCalc* c : {&full, &few}) {
        for (const auto& numbers : {NumbersInTableOrder(), some, shorter, reversed}) {
            EXPECT_EQ(calc_snapshot::Encode(*c, numbers), EncodeByTable(*c, numbers));
        }
    }
}

// A file whose dictionary met the fields in another order, and one that knows a field this
// program does not (a later program's): the fields read back by name, the unknown one skipped.
TEST(CalcSnapshotTest, ReorderedAndForeignNumbersReadRight) {
    CTarvCalc full;
    FillSentinel(full);
    std::vector<std::uint32_t> reordered = NumbersInTableOrder();
    std::reverse(reordered.begin(), reordered.end());
    for (auto& n : reordered) n += 5;  // numbers 1-5 belong to fields of a later program
    const std::string blob = calc_snapshot::Encode(full, reordered);
    // Entries of those foreign fields, each type once, written as a later program would.
    std::string foreign = blob;
    const auto entry = [&foreign](unsigned number, unsigned char type, std::string value) {
        foreign += static_cast<char>(number);
        foreign += '\0';
        foreign += '\3';
        foreign += '\0';
        foreign += static_cast<char>(type);
        foreign += value;
    };
    entry(1, 1, std::string(4, '\x7f'));
    entry(2, 2, std::string(8, '\x11'));
    entry(3, 3, "\x01");
    entry(4, 4, std::string("\x03\0\0\0abc", 7));
    entry(5, 5, std::string(9, '\0'));

    CTarvCalc back;
    ASSERT_TRUE(calc_snapshot::Decode(Bytes(foreign), PositionsOf(reordered), back));
    EXPECT_EQ(ChangedMonthFields(full, back), std::vector<std::string>{});

    // A number the file's dictionary has but this program's table does not map.
    std::vector<int> positions = PositionsOf(reordered);
    const std::size_t lstPosition = static_cast<std::size_t>(
        std::find_if(CalcFieldTable::Fields().begin(), CalcFieldTable::Fields().end(),
                     [](const CalcField& f) { return f.name == "LSt"; }) -
        CalcFieldTable::Fields().begin());
    positions[reordered[lstPosition]] = -1;
    CTarvCalc without;
    ASSERT_TRUE(calc_snapshot::Decode(Bytes(blob), positions, without));
    EXPECT_EQ(ChangedMonthFields(full, without), std::vector<std::string>{"LSt"});
    EXPECT_EQ(without.LSt, 0.0);
}

// Bytes that do not follow the format are refused, whatever they are cut to or made of, without
// setting anything, and the decoder never reads past their end (the sanitizer build sees every read).
TEST(CalcSnapshotTest, TruncatedAndGarbageBytesAreRefused) {
    CTarvCalc full;
    FillSentinel(full);
    const auto numbers = NumbersInTableOrder();
    const std::string blob = calc_snapshot::Encode(full, numbers);
    const std::vector<int> positions = PositionsOf(numbers);

    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string header(1, static_cast<char>(calc_snapshot::kFormat));
    std::vector<Case> cases = {
        {"empty", ""},
        {"unknown format", std::string(1, '\x02') + blob.substr(1)},
        {"entry head cut", header + std::string("\x01\x00\x00", 3)},
        {"int cut", header + std::string("\x01\x00\x00\x00\x01\x05\x00", 7)},
        {"double cut", header + std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00", 12)},
        {"flag missing", header + std::string("\x01\x00\x00\x00\x03", 5)},
        {"text longer than the bytes", header + std::string("\x01\x00\x00\x00\x04\xff\xff\xff\xff" "abc", 12)},
        {"text length cut", header + std::string("\x01\x00\x00\x00\x04\x03\x00", 7)},
        {"date of an unknown state", header + std::string("\x01\x00\x00\x00\x05\x07", 6) + std::string(8, '\0')},
        {"date cut", header + std::string("\x01\x00\x00\x00\x05\x00\x00\x00", 8)},
        {"unknown type", header + std::string("\x01\x00\x00\x00\x09\x00\x00\x00\x00", 9)},
        {"type zero", header + std::string("\x01\x00\x00\x00\x00", 5)},
    };
    // The real bytes cut at every length that ends inside an entry.
    int cuts = 0;
    for (std::size_t n = 2; n < blob.size() && cuts < 400; n += 7, ++cuts) {
        std::string cut = blob.substr(0, n);
        CTarvCalc probe;
        // A cut that happens to fall between two entries is a shorter, well-formed month.
        if (calc_snapshot::Decode(Bytes(cut), positions, probe)) continue;
        cases.push_back({"cut", cut});
    }
    ASSERT_GT(cases.size(), 12u + 50u) << "most cuts fall inside an entry";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of its own, exactly as long as the case: a read past it is a fault the sanitizer sees.
        const std::vector<unsigned char> bytes(c.bytes.begin(), c.bytes.end());
        CTarvCalc into;
        into.LSt = 5.25;
        EXPECT_FALSE(calc_snapshot::Decode(bytes, positions, into));
        EXPECT_EQ(into.LSt, 5.25) << "a refused run sets nothing";
    }

    // Pseudo-random bytes behind a valid format byte: refused or read, never beyond the end.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::vector<unsigned char> bytes(1 + round % 64);
        bytes[0] = calc_snapshot::kFormat;
        for (std::size_t i = 1; i < bytes.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            bytes[i] = static_cast<unsigned char>(seed >> 16);
        }
        CTarvCalc into;
        (void)calc_snapshot::Decode(bytes, positions, into);
    }
}

}  // namespace

namespace {

// A computed month's record, as a store keeps it: its entries walked to the first value of `type`
// (for a date its day count), whose eight bytes are then replaced.
std::string WithValue(std::string bytes, unsigned char type, double value) {
    std::size_t at = 1;
    while (at + 5 <= bytes.size()) {
        const auto entryType = static_cast<unsigned char>(bytes[at + 4]);
        at += 5;
        if (entryType == type) {
            const auto bits = std::bit_cast<std::uint64_t>(value);
            for (int i = 0; i < 8; ++i) bytes[at + (type == 5 ? 1 : 0) + i] = static_cast<char>(bits >> (8 * i));
            return bytes;
        }
        std::uint32_t length = 0;
        if (entryType == 4) std::memcpy(&length, bytes.data() + at, 4);
        at += entryType == 1 ? 4 : entryType == 2 ? 8 : entryType == 3 ? 1 : entryType == 4 ? 4 + length : 9;
    }
    ADD_FAILURE() << "no value of type " << int{type};
    return bytes;
}

}  // namespace

// A record is taken only for its own month: the employee, year and month it names and the totals
// its row keeps, to the cent; and only with values a computed month holds. Anything else is refused
// without setting anything.
TEST(CalcSnapshotTest, ARecordIsTakenOnlyForItsOwnMonthAndOnlyWithValuesAMonthHolds) {
    CTarvCalc may;
    may.SetAbrechnungsjahr(2026);
    may.SetAbrechnungsmonat(5);
    may.Reset();
    may.AdrId = 7;
    may.SetBezug(3000);
    may.CalcMonat();
    may.CalcBruttobezug(false);
    may.CalcAbzuegeGesamt();
    may.CalcNettobezug();
    const auto numbers = NumbersInTableOrder();
    const std::vector<int> positions = PositionsOf(numbers);
    const std::string blob = calc_snapshot::Encode(may, numbers);
    const calc_snapshot::MonthOfRecord own{7, 2026, 5, calc_snapshot::TotalsOf(may)};

    CTarvCalc back;
    ASSERT_TRUE(calc_snapshot::Decode(Bytes(blob), positions, own, back));
    EXPECT_EQ(ChangedMonthFields(may, back), std::vector<std::string>{});

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::string bytes;
        calc_snapshot::MonthOfRecord month;
    };
    std::vector<Case> cases = {
        {"another employee's", blob, {8, 2026, 5, own.totals}},
        {"another year's", blob, {7, 2025, 5, own.totals}},
        {"another month's", blob, {7, 2026, 4, own.totals}},
        {"a date whose day count is NaN", WithValue(blob, 5, nan), own},
        {"a date whose day count is infinite", WithValue(blob, 5, -inf), own},
        {"a date whose day count is 1e300", WithValue(blob, 5, 1e300), own},
        {"a date beyond the year 9999", WithValue(blob, 5, 3e6), own},
        {"an amount NaN", WithValue(blob, 2, nan), own},
        {"an amount infinite", WithValue(blob, 2, inf), own},
    };
    double calc_snapshot::MonthTotals::*const totals[] = {
        &calc_snapshot::MonthTotals::bruttobezug,   &calc_snapshot::MonthTotals::sv,
        &calc_snapshot::MonthTotals::lst,           &calc_snapshot::MonthTotals::abzuegegesamt,
        &calc_snapshot::MonthTotals::aufwandentschaedigung, &calc_snapshot::MonthTotals::nettobezug};
    for (double calc_snapshot::MonthTotals::*total : totals) {
        Case c{"a total a cent off the row's", blob, own};
        c.month.totals.*total += 0.01;
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc into;
        into.LSt = 5.25;
        EXPECT_FALSE(calc_snapshot::Decode(Bytes(c.bytes), positions, c.month, into));
        EXPECT_EQ(into.LSt, 5.25) << "a refused record sets nothing";
        if (c.bytes != blob) {
            EXPECT_FALSE(calc_snapshot::Decode(Bytes(c.bytes), positions, into));
        }
    }
}
