#include "platform/text/GermanFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

using namespace platform;

TEST(GermanFormat, Numbers) {
    struct Case { double value; int decimals; bool grouped; const char* expected; };
    const Case cases[] = {
        {1234.56, 2, true, "1.234,56"},
        {-1234.5, 2, true, "-1.234,50"},
        {-123.45, 2, true, "-123,45"},
        {0.5, 2, true, "0,50"},
        {999.999, 2, true, "1.000,00"},
        {1234567.891, 2, true, "1.234.567,89"},
        {1234567.891, 2, false, "1234567,89"},
        {12.6, 0, true, "13"},
        {0.0, 3, true, "0,000"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatGermanNumber(c.value, c.decimals, c.grouped), c.expected) << c.value;
}

namespace {

// The exact text: the shortest correct conversion of the binary value, rounded as "%.Nf" rounds,
// with a decimal comma and dots between the thousands of its integer digits.
std::string ExactGerman(double value, int decimals, bool grouped) {
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
    std::string text(buffer, end);
    std::size_t point = text.find('.');
    if (point != std::string::npos) text[point] = ',';
    else point = text.size();
    const std::size_t first = text[0] == '-' ? 1 : 0;
    if (grouped) {
        for (std::size_t at = point; at > first + 3; at -= 3) text.insert(at - 3, 1, '.');
    }
    return text;
}

}  // namespace

// Every cent from -50.000,00 to 50.000,00, values a hair either side of each half-way point, and
// values of every size from 10^-7 to 10^16 with 0 to 9 places: each gives the exact text.
TEST(GermanFormat, EveryValueGivesTheExactTextOfItsRoundedValue) {
    int wrong = 0;
    const auto check = [&](double value, int decimals, bool grouped) {
        const std::string expected = ExactGerman(value, decimals, grouped);
        const std::string shown = formatGermanNumber(value, decimals, grouped);
        if (shown != expected && ++wrong <= 10) {
            ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " (" << value << ") with " << decimals
                          << " places: " << shown << " instead of " << expected;
        }
    };
    for (long long cents = -5'000'000; cents <= 5'000'000; ++cents) check(static_cast<double>(cents) / 100, 2, true);
    for (long long half = -200'000; half <= 200'000; ++half) {
        const double middle = (static_cast<double>(half) + 0.5) / 100;
        for (double v : {middle, std::nextafter(middle, 1e300), std::nextafter(middle, -1e300), middle + 1e-9,
                         middle - 1e-9, middle + 1e-6, middle - 1e-6}) {
            for (int decimals : {1, 2, 3}) check(v, decimals, decimals != 3);
        }
    }
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> exponent(-7, 16);
    for (int i = 0; i < 1'000'000; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        const double value = (random() & 1) != 0 ? -magnitude : magnitude;
        check(value, static_cast<int>(random() % 10), (random() & 2) != 0);
    }
    for (double v : {0.0, -0.0, -0.001, -0.004999, 0x1p40 / 100, -0x1p40 / 100, std::nextafter(0x1p40, 0.0) / 100,
                     1e15, 123456789012.345, 0.125, 0.375, 2.675, 1.005}) {
        for (int decimals = 0; decimals <= 9; ++decimals) {
            check(v, decimals, true);
            check(v, decimals, false);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(GermanFormat, IntegersGroupFromTheEnd) {
    EXPECT_EQ(formatGermanInteger(1234567), "1.234.567");
    EXPECT_EQ(formatGermanInteger(-999), "-999");
    EXPECT_EQ(formatGermanInteger(-1000), "-1.000");
    EXPECT_EQ(formatGermanInteger(0), "0");
}

TEST(GermanFormat, ParsesGermanNumbers) {
    struct Case { const char* text; std::optional<double> expected; };
    const Case cases[] = {
        {"1.234,56", 1234.56},
        {"1234,56", 1234.56},
        {" -0,5 ", -0.5},
        {"12", 12.0},
        {"1.234.567", 1234567.0},
        {",5", 0.5},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1,2,3", std::nullopt},
        {"12.34", std::nullopt},
        {"1.2345", std::nullopt},
        {"1234.567", std::nullopt},
        {".123", std::nullopt},
        {"12a", std::nullopt},
        {"1e5", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseGermanNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(GermanFormat, Dates) {
    EXPECT_EQ(formatGermanDate(DateTime(2010, 3, 5)), "05.03.2010");
    EXPECT_EQ(formatGermanDate(DateTime::invalid()), "");

    struct Case { const char* text; bool valid; int year, month, day; };
    const Case cases[] = {
        {"05.03.2010", true, 2010, 3, 5},
        {"5.3.2010", true, 2010, 3, 5},
        {"29.02.2008", true, 2008, 2, 29},
        {"29.02.2009", false, 0, 0, 0},
        {"31.04.2010", false, 0, 0, 0},
        {"05.03.10", false, 0, 0, 0},
        {"05.03.2010x", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto date = parseGermanDate(c.text);
        ASSERT_EQ(date.has_value(), c.valid) << c.text;
        if (date) {
            EXPECT_EQ(formatGermanDate(*date), formatGermanDate(DateTime(c.year, c.month, c.day))) << c.text;
        }
    }
}
