#include "tax_engine/ParamTokenizer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "tax_engine/CQELParamFinanzaemter.h"
#include "tax_engine/tests/ErrorText.h"

namespace {

const char kFile[] = "QELFiamt.dat";

std::string errorOf(const std::string& message) {
    return std::string("FileCrypt ERROR: File ") + kFile + " holds no valid parameters: " + message + "!";
}

}  // namespace

TEST(ParamTokenizer, SplitsAtTheFiveSeparatorsButNotAtBlanks) {
    ParamTokenizer tokens("\n\r 1 \t\vSt. P\xF6lten\f\n2\r\n", kFile);
    ASSERT_TRUE(tokens.NextRecord());
    EXPECT_EQ(tokens.IntegerField("number", 0, 9), 1);
    EXPECT_EQ(tokens.TextField("name"), "St. P\xC3\xB6lten");
    ASSERT_TRUE(tokens.NextRecord());
    EXPECT_EQ(tokens.IntegerField("number", 0, 9), 2);
    EXPECT_EQ(tokens.TextField("name"), "");  // missing at the end
    EXPECT_EQ(tokens.RateField("rate"), 0.0);
    EXPECT_FALSE(tokens.NextRecord());
}

TEST(ParamTokenizer, ReadsRatesStrictly) {
    struct Case { const char* token; double value; const char* error; };
    const Case cases[] = {
        {"4.5", 4.5, nullptr},
        {"0.42", 0.42, nullptr},
        {"4.546", 4.55, nullptr},
        {"4.544", 4.54, nullptr},
        {" +3.9 ", 3.9, nullptr},
        {"100", 100.0, nullptr},
        {"0,42", 0, "is no number"},
        {"4.5x", 0, "is no number"},
        {"x", 0, "is no number"},
        {"nan", 0, "is no number"},
        {"inf", 0, "is no number"},
        {"+-1", 0, "is no number"},
        {"-0.01", 0, "is out of range"},
        {"100.5", 0, "is out of range"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("1\t") + c.token;
        ParamTokenizer tokens(text, kFile);
        ASSERT_TRUE(tokens.NextRecord());
        tokens.TextField("first");
        if (c.error == nullptr) {
            EXPECT_DOUBLE_EQ(tokens.RateField("DB rate"), c.value) << c.token;
        } else {
            EXPECT_EQ(errorText([&] { tokens.RateField("DB rate"); }), errorOf(std::string("record 1, DB rate ") + c.error))
                << c.token;
        }
    }
}

TEST(ParamTokenizer, ReadsWholeNumbersWithinTheirRange) {
    struct Case { const char* token; long value; const char* error; };
    const Case cases[] = {
        {"2018", 2018, nullptr},
        {" 1996 ", 1996, nullptr},
        {"2018.0", 0, "is no whole number"},
        {"20l8", 0, "is no whole number"},
        {"99999999999999999999999", 0, "is no whole number"},
        {"1899", 0, "is out of range"},
        {"2100", 0, "is out of range"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("\n") + c.token;
        ParamTokenizer tokens(text, kFile);
        ASSERT_TRUE(tokens.NextRecord());
        if (c.error == nullptr) {
            EXPECT_EQ(tokens.IntegerField("year", 1900, 2099), c.value) << c.token;
        } else {
            EXPECT_EQ(errorText([&] { tokens.IntegerField("year", 1900, 2099); }),
                      errorOf(std::string("record 1, year ") + c.error))
                << c.token;
        }
    }
}

TEST(ParamTokenizer, RefusesControlCharactersInText) {
    ParamTokenizer tokens("1\tWien\n2\tGra\x01z\n", kFile);
    ASSERT_TRUE(tokens.NextRecord());
    tokens.IntegerField("number", 0, 9);
    EXPECT_EQ(tokens.TextField("name"), "Wien");
    ASSERT_TRUE(tokens.NextRecord());
    tokens.IntegerField("number", 0, 9);
    EXPECT_EQ(errorText([&] { tokens.TextField("name"); }), errorOf("record 2, name holds a control character"));
}

TEST(ParamTokenizer, NumbersDoNotFollowTheLocale) {
    // de_AT writes 0,42; a reader through strtod or a stream with the global locale gets 0.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_AT.UTF-8"), nullptr) << "LOCPATH must name the test locales";
    const std::locale previousGlobal = std::locale::global(std::locale("de_AT.UTF-8"));

    const auto offices = CQELParamFinanzaemter::ParseFinanzaemter("2018\t9\tWien\t3.9\t0.42\t9\n", kFile, 2018);

    std::locale::global(previousGlobal);
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(offices.size(), 1u);
    EXPECT_DOUBLE_EQ(offices.front().DB, 3.9);
    EXPECT_DOUBLE_EQ(offices.front().DZ, 0.42);
}
