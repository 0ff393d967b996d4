#include "platform/text/GermanFormat.h"

#include <gtest/gtest.h>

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
