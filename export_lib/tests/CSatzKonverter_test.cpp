/*
 * Checks the converter's calculations directly, without files: laying out a field, rounding,
 * computing a value and deriving the log path. ComputeValue turns a text into a computed text with
 * a decimal comma, and FormatField then brings such a text to its width. Both return an empty
 * optional on refusal and leave the reason in the converter, to be read with GetErrors after
 * FormatField and with GetFailure after ComputeValue. The larger tests work out their expected
 * texts in integers, so that they do not share the rounding errors of floating point with what
 * they check.
 */
#include "export_lib/CSatzKonverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "export_lib/tests/ScriptedConverterUi.h"

namespace quembra {
namespace {

using testing::ScriptedConverterUi;

// Error codes as GetErrors returns them. One value can collect several, and their order is part of
// what is compared.
constexpr std::uint16_t kDigits = 3, kDecimals = 4, kAlpha = 6, kSeveralPoints = 7;

// Traces the layout: "12,5" with 2 decimals becomes 1250 and is zero-filled to "001250". An output
// point comes on top of the length, so "0012.50" has 7 characters for a length of 6. Variable
// length drops the filling and ends the field with the separator.
TEST(CSatzKonverter, FormatFieldLaysOutTextsAndNumbers) {
    struct Case {
        const char* name;
        std::string value;
        int length;
        bool isNumber;
        int decimals;
        // A blank means that no decimal character is written and the decimals are only implied by
        // their position.
        char outputDecimal = ' ';
        bool variable = false;
        // Switches both umlaut conversion and upper case. Blanks around a text are removed even
        // when it is off.
        bool textOptions = true;
        // No value means that the field is refused. The refusal is not marked by a special text,
        // which is why "<ERROR>" can pass as ordinary content.
        std::optional<std::string> expected;
        std::vector<std::uint16_t> errors = {};
    };
    // The length counts digits with the decimals filled up: 12345 with 2 decimals needs 7 digits
    // and does not fit into 6. The sign is not checked for its place, so "1-2" passes, and zeros
    // go in front of it, as in "0000-150".
    const Case cases[] = {
        {"12,5 fixed", "12,5", 6, true, 2, ' ', false, true, "001250"},
        {"12,5 with output point", "12,5", 6, true, 2, '.', false, true, "0012.50"},
        {"12,5 variable", "12,5", 6, true, 2, '.', true, true, "12.50;"},
        {"blanks around a number", "  7 ", 3, true, 0, ' ', false, true, "007"},
        {"empty number", "", 6, true, 2, ' ', false, true, "000000"},
        {"empty number with output point", "", 6, true, 2, '.', false, true, "0000.00"},
        {"-150 zero-filled before its sign", "-150", 8, true, 0, ' ', false, true, "0000-150"},
        {"M\xFCller", "M\xFCller", 10, false, 0, ' ', false, true, "MUELLER   "},
        {"Stra\xDF" "e", "Stra\xDF" "e", 10, false, 0, ' ', false, true, "STRASSE   "},
        {"Stra\xDF" "e options off", " Stra\xDF" "e ", 10, false, 0, ' ', false, false, "Stra\xDF" "e    "},
        {"text cut to its length", "Abcdef", 3, false, 0, ' ', false, false, "Abc"},
        {"text cut in variable length", "Abcdef", 3, false, 0, ' ', true, false, "Abc;"},
        {"<ERROR> is an ordinary text", "<ERROR>", 8, false, 0, ' ', false, true, "<ERROR> "},
        {"1.234,5 alphanumeric", "1.234,5", 10, true, 2, ' ', false, true, std::nullopt, {kAlpha}},
        {"1,2,3 two decimal characters", "1,2,3", 10, true, 1, ' ', false, true, std::nullopt,
         {kSeveralPoints, kDecimals}},
        {"12345 too many digits", "12345", 6, true, 2, ' ', false, true, std::nullopt, {kDigits}},
        {"too many decimals", "1,234", 6, true, 2, ' ', false, true, std::nullopt, {kDecimals}},
        {"minus sign anywhere passes", "1-2", 4, true, 0, ' ', false, true, "01-2"},
    };
    for (const Case& c : cases) {
        ScriptedConverterUi ui;
        CSatzKonverter k(ui, ui);
        k.OutputDecimal = c.outputDecimal;
        k.VariableLength = c.variable;
        k.ConvertUmlauts = c.textOptions;
        k.UpperCase = c.textOptions;
        // The last argument is the decimal character of the input. With a comma here, the point in
        // "1.234,5" is no digit grouping but a character that does not belong in a number.
        EXPECT_EQ(k.FormatField(c.value, c.length, c.isNumber, c.decimals, ','), c.expected) << c.name;
        if (!c.expected) {
            EXPECT_EQ(k.GetErrors(), c.errors) << c.name;
        }
    }
}

// Letters from \xE0 on lie 0x20 above their capitals, but \xFF maps to \x9F, and \x9A, \x9C and
// \x9E lie only 0x10 above theirs. The division sign \xF7 sits among the letters and must stay, as
// must \xB5 and \xDF, which have no capital in this code page.
TEST(CSatzKonverter, UpperCaseMapsTheWindows1252Letters) {
    ScriptedConverterUi ui;
    CSatzKonverter k(ui, ui);
    // Left on, the conversion would turn \xDF into two letters, and the text would no longer fit
    // the 11 places.
    k.ConvertUmlauts = 0;
    EXPECT_EQ(k.FormatField("az\xE0\xE9\xF7\xFF\x9A\x9C\x9E\xB5\xDF", 11, false, 0, ','),
              "AZ\xC0\xC9\xF7\x9F\x8A\x8C\x8E\xB5\xDF");
}

TEST(CSatzKonverter, DamagedWidthIsHeldToTheMaximum) {
    ScriptedConverterUi ui;
    CSatzKonverter k(ui, ui);
    // A width beyond the maximum is cut down to it here, whereas Convert refuses a description
    // with such a width. Too many decimals or a negative width are refused, as the two calls below
    // show.
    const auto number = k.FormatField("7", std::numeric_limits<int>::max(), true, 0, ',');
    ASSERT_TRUE(number);
    EXPECT_EQ(*number, std::string(CSatzKonverter::MaxFeldLaenge - 1, '0') + "7");
    EXPECT_EQ(k.FormatField("7", 4, true, std::numeric_limits<int>::max(), ','), std::nullopt);
    EXPECT_EQ(k.FormatField("7", std::numeric_limits<int>::min(), true, 0, ','), std::nullopt);
}

// The thresholds differ by sign. Above 0 a value goes up from 499/1000 at whole numbers and from
// 49/100 of the last place otherwise: 2.499 gives 3, 2.498 gives 2. Below 0 it takes 509/1000 at
// whole numbers, so -2.5 gives -2, and half of the last place otherwise. Infinite, undefined and
// very large values give no result.
TEST(CSatzKonverter, RoundToPlaces) {
    struct Case {
        double x;
        int places;
        std::optional<double> expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {2.499, 0, 3.0},   {2.498, 0, 2.0},    {-2.5, 0, -2.0},    {-2.509, 0, -3.0}, {0.0, 0, 0.0},
        {1.25, 1, 1.3},    {1.248, 1, 1.2},    {-1.26, 1, -1.3},   {-1.24, 1, -1.2},
        {0.125, 2, 0.13},  {-0.1251, 2, -0.13}, {-0.1249, 2, -0.12},
        {2.5, 7, 2.5},     {3e7, 2, 3e7},      {1e17, 2, std::nullopt},            {-1e17, 0, std::nullopt},
        {inf, 0, std::nullopt}, {std::nan(""), 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto result = CSatzKonverter::RoundToPlaces(c.x, c.places);
        ASSERT_EQ(result.has_value(), c.expected.has_value()) << c.x << " to " << c.places;
        if (result) {
            // Compared with a small tolerance, because results such as 1.3 have no exact binary
            // form.
            EXPECT_DOUBLE_EQ(*result, *c.expected) << c.x << " to " << c.places;
        }
    }
}

// The converter's thresholds at every size up to 10^10 cents: a text one digit past its
// threshold and one just short of it, for whole numbers, tenths and cents, on both sides of 0.
// The value is left as it is (an operation code the converter does not know) or has 0,5 added;
// the expected text is worked on the digits in integers.
TEST(CSatzKonverter, ComputedValuesMeetTheirThresholdsAtEverySize) {
    // Digits put behind the kept ones so that the value lies on its threshold or one digit short
    // of it, for one number of places and one sign.
    struct Threshold {
        int places;
        const char* up;    // digits after the kept ones that take the value up (away from 0)
        const char* stay;  // digits that leave it
        bool negative;
    };
    const Threshold thresholds[] = {
        {0, "499", "498", false}, {1, "49", "48", false}, {2, "49", "48", false},
        {0, "509", "508", true},  {1, "5", "49", true},   {2, "5", "49", true},
    };
    ScriptedConverterUi ui;
    CSatzKonverter k(ui, ui);
    CFeldbeschreibung d;
    d.Typ = TypNumerisch;
    // Six decimals leave room behind the rounded places, so the text shows whether anything was
    // left there after rounding.
    d.Dez = 6;
    int checks = 0, wrong = 0;
    std::string firstWrong;
    for (const Threshold& t : thresholds) {
        d.Stellen = t.places;
        // Units in one whole number: 1, 10 or 100 for 0, 1 or 2 places.
        long long unit = 1;
        for (int i = 0; i < t.places; ++i) unit *= 10;
        for (const bool addHalf : {false, true}) {
            d.Op = addHalf ? OpPlus : 9;
            d.BerWert = addHalf ? 0.5 : 0;
            // kept: the value in units of the kept place, up to 10^10 cents
            for (long long kept = 1; kept <= 10000000000LL * unit / 100; kept = kept < 5000 ? kept + 1 : kept + kept / 997 + 7) {
                for (const bool up : {true, false}) {
                    // Builds the text from integers. With 2 places, kept 1234 and the tail 49 give
                    // "12,3449", and the expected result is 1235 units, "12,350000".
                    std::string digits = std::to_string(kept / unit);
                    if (t.places > 0) {
                        std::string part = std::to_string(kept % unit);
                        // Restores the zeros that to_string drops: a rest of 5 at 2 places has to
                        // read "05".
                        part.insert(0, static_cast<std::size_t>(t.places) - part.size(), '0');
                        digits += "," + part;
                    } else {
                        digits += ",";
                    }
                    digits += up ? t.up : t.stay;
                    const std::string value = (t.negative ? "-" : "") + digits;
                    // Adding 0,5 moves the kept value by half a whole number in units of the kept place.
                    long long base = kept;
                    const long long half = unit / 2;
                    if (addHalf && t.places == 0) continue;  // 0,5 would move the whole-number threshold itself
                    // Below 0, adding 0,5 brings the value nearer to 0, so its magnitude shrinks:
                    // -2,34 becomes -1,84, and 234 units become 184.
                    if (addHalf) base = t.negative ? kept - half : kept + half;
                    // Here the sum would reach or cross 0, where the other sign's threshold
                    // applies and the expected text below would no longer hold.
                    if (addHalf && base <= 0) continue;
                    const long long result = base + (up ? 1 : 0);
                    const long long whole = result / unit;
                    std::string part = t.places > 0 ? std::to_string(result % unit) : "";
                    part.insert(0, static_cast<std::size_t>(t.places) - part.size(), '0');
                    const std::string expected =
                        (t.negative ? "-" : "") + std::to_string(whole) + "," + part + std::string(static_cast<std::size_t>(6 - t.places), '0');
                    ++checks;
                    if (k.ComputeValue(value, d) != std::optional<std::string>(expected)) {
                        // Only the first mismatch is kept as text. An assertion for every check
                        // could flood the report when one threshold is off.
                        if (++wrong == 1) firstWrong = value + " -> " + k.ComputeValue(value, d).value_or("(refused)") + ", not " + expected;
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << checks << "; the first: " << firstWrong;
}

// Texts the converter reads on their digits: long texts keep their threshold, exponents and
// operands as written.
TEST(CSatzKonverter, ComputedValuesAreReadOnTheirDigits) {
    struct Case {
        const char* name;
        std::string value;
        int op;
        double berWert;
        int stellen;
        std::optional<std::string> expected;
    };
    // The two texts with a long tail differ from 1234,0049 by far less than a double can hold, yet
    // one must go up and the other must not. The sum 0,1 + 0,2049 = 0,3049 lies exactly on the
    // threshold. With Stellen 3 the quotient 0,6716 is expected as 0,67, so a third place is not
    // kept.
    const Case cases[] = {
        {"the example above 2^29 cents", "5368864.9449", 9, 0, 2, "5368864,950000"},
        {"just short of it", "5368864.9448", 9, 0, 2, "5368864,940000"},
        {"40 digits", "1234,004900000000000000000000000000000001", 9, 0, 2, "1234,010000"},
        {"40 digits short", "1234,004899999999999999999999999999999999", 9, 0, 2, "1234,000000"},
        {"trailing zeros", "1,50000000000000000000000000000000000000000", 9, 0, 0, "2,000000"},
        {"exponent", "5,3688649449e6", 9, 0, 2, "5368864,950000"},
        {"sum of decimals", "0,1", 1, 0.2049, 2, "0,310000"},
        {"product", "100000000,01", 3, 0.49, 2, "49000000,010000"},
        {"quotient", "1", 4, 3, 2, "0,330000"},
        {"a third of the half", "2,0148", 4, 3, 3, "0,670000"},
        {"beyond 64 bits", "100000000000000000", 9, 0, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        ScriptedConverterUi ui;
        CSatzKonverter k(ui, ui);
        CFeldbeschreibung d;
        d.Typ = TypNumerisch;
        d.Op = c.op;
        d.BerWert = c.berWert;
        d.Stellen = c.stellen;
        d.Dez = 6;
        EXPECT_EQ(k.ComputeValue(c.value, d), c.expected) << c.name;
    }
}

// Stellen rounds first, then Dez cuts: 10,5 + 0,456 = 10,956 is rounded to 10,96 and cut to
// "10,9". A text that reads as 0 comes back untouched with its blanks, whatever the operation.
TEST(CSatzKonverter, ComputeValueAppliesTheOperationAndCutsToDez) {
    struct Case {
        const char* name;
        std::string value;
        int op;
        double berWert;
        int stellen;
        int dez;
        std::optional<std::string> expected;
        // Code expected from GetFailure, checked only for refused rows. The value reported with it
        // is the input text, not an intermediate result.
        int failure = 0;
    };
    const Case cases[] = {
        {"multiply", "10,5", 3, 2, 2, 2, "21,00"},
        {"round to whole, then two decimals", "2,499", 1, 0, 0, 2, "3,00"},
        {"decimals cut, not rounded", "10,5", 1, 0.456, 2, 1, "10,9"},
        {"Dez 0 keeps the whole part", "10,5", 3, 2, 2, 0, "21"},
        {"never more than six decimals", "1", 1, 1, 2, 9, "2,000000"},
        {"negative result", "-5", 2, 1, 2, 2, "-6,00"},
        {"abc reads 0 and stays", "abc", 1, 5, 2, 2, "abc"},
        {"0 stays unformatted", " 0,0", 1, 5, 2, 2, " 0,0"},
        {"division by zero", "10,5", 4, 0, 2, 2, std::nullopt, 12},
        {"result beyond 64 bits", "1e300", 3, 1e10, 2, 2, std::nullopt, 3},
    };
    for (const Case& c : cases) {
        ScriptedConverterUi ui;
        CSatzKonverter k(ui, ui);
        CFeldbeschreibung d;
        d.Typ = TypNumerisch;
        d.Op = c.op;
        d.BerWert = c.berWert;
        d.Stellen = c.stellen;
        d.Dez = c.dez;
        EXPECT_EQ(k.ComputeValue(c.value, d), c.expected) << c.name;
        if (!c.expected) {
            EXPECT_EQ(k.GetFailure().code, c.failure) << c.name;
            EXPECT_EQ(k.GetFailure().value, c.value) << c.name;
        }
    }
}

// A number field multiplied by a rate, for every cent from -200.00 to 199.99: the computed
// value rounds by the converter's thresholds (up from .0049 above 0, from the half below 0) on
// the exact product, worked out here in whole units of 1/10,000.
TEST(CSatzKonverter, ComputedValuesRoundTheExactProductOfEveryCent) {
    for (const long long rate : {7LL, 15LL, 245LL}) {  // hundredths
        ScriptedConverterUi ui;
        CSatzKonverter k(ui, ui);
        CFeldbeschreibung d;
        d.Typ = TypNumerisch;
        d.Op = 3;
        // The rate as a double is not exact for 0.07, 0.15 or 2.45, so a plain floating-point
        // product could fall on the wrong side of a threshold.
        d.BerWert = static_cast<double>(rate) / 100;
        d.Stellen = 2;
        d.Dez = 2;
        int wrong = 0;
        for (long long cents = -20000; cents < 20000; ++cents) {
            // A value of 0 is handed back without being computed and would test no rounding.
            // Leaving it out makes 39999 values for each rate.
            if (cents == 0) continue;
            const long long product = cents * rate;  // in 1/10,000
            const long long magnitude = product < 0 ? -product : product;
            // Cents: up from 49/100 of a cent on the positive side, from 50/100 on the negative side.
            const long long rounded = (magnitude + (product > 0 ? 51 : 50)) / 100;
            // Above, 7 cents at 0.07 give 49 units, and (49 + 51) / 100 = 1 cent. For -7 cents,
            // (49 + 50) / 100 = 0, and a result of 0 carries no minus sign in the expected text.
            const long long result = product < 0 ? -rounded : rounded;
            const long long whole = (result < 0 ? -result : result) / 100;
            const long long part = (result < 0 ? -result : result) % 100;
            const std::string expected =
                std::string(result < 0 ? "-" : "") + std::to_string(whole) + "," + (part < 10 ? "0" : "") + std::to_string(part);
            // The sign is written separately because the whole part of -5 cents is 0 and would
            // lose it: the text must be "-0,05".
            const std::string value = std::string(cents < 0 ? "-" : "") + std::to_string((cents < 0 ? -cents : cents) / 100) +
                                      "," + std::to_string((cents < 0 ? -cents : cents) % 100 / 10) +
                                      std::to_string((cents < 0 ? -cents : cents) % 10);
            const std::optional<std::string> computed = k.ComputeValue(value, d);
            // A refused value counts as wrong too, since an empty optional never equals a text.
            // Three examples are reported, while the count goes on.
            if (computed != expected && ++wrong <= 3) {
                ADD_FAILURE() << value << " x " << d.BerWert << ": " << computed.value_or("(none)") << ", exact " << expected;
            }
        }
        EXPECT_EQ(wrong, 0) << "rate " << d.BerWert << ", of 39999";
    }
}

// Shows the two steps together: ComputeValue passes "abc" through without a failure, and only
// FormatField rejects it. A caller that skips the second step would not notice the bad number.
TEST(CSatzKonverter, ComputedAbcStillFailsAsANumber) {
    ScriptedConverterUi ui;
    CSatzKonverter k(ui, ui);
    CFeldbeschreibung d;
    d.Typ = TypNumerisch;
    d.Op = OpPlus;
    d.BerWert = 1;
    const auto value = k.ComputeValue("abc", d);
    ASSERT_EQ(value, "abc");
    EXPECT_EQ(k.FormatField(*value, 6, true, 0, ','), std::nullopt);
    EXPECT_EQ(k.GetErrors(), (std::vector<std::uint16_t>{kAlpha}));
}

// Only a dot in the file name itself starts an extension. The dot in "dir.x/out" belongs to the
// folder, so .err is appended there and not put in place of ".x/out".
TEST(CSatzKonverter, LogPathReplacesOrAppendsTheExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"out.asc", "out.err"},
        {"out", "out.err"},
        {"dir.x/out", "dir.x/out.err"},
        {"/tmp/L0012017.ASC", "/tmp/L0012017.err"},
    };
    for (const auto& [output, log] : cases) EXPECT_EQ(CSatzKonverter::LogPathFor(output), log) << output;
}

}  // namespace
}  // namespace quembra
