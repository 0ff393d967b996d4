#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

using platform::CodePage;
using platform::fromUtf8;
using platform::toUtf8;

class CodePageRoundTrip : public ::testing::TestWithParam<CodePage> {};

TEST_P(CodePageRoundTrip, EveryByteSurvivesUtf8AndBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    bool lossy = true;
    EXPECT_EQ(fromUtf8(toUtf8(all, GetParam()), GetParam(), &lossy), all);
    EXPECT_FALSE(lossy);
}

INSTANTIATE_TEST_SUITE_P(BothPages, CodePageRoundTrip, ::testing::Values(CodePage::Windows1252, CodePage::Cp850));

TEST(CodePage, GermanLettersSitWhereEachPageKeepsThem) {
    struct Case { const char* name; CodePage page; std::string bytes; const char* utf8; };
    const Case cases[] = {
        {"1252 umlauts", CodePage::Windows1252, "\xC4\xD6\xDC\xE4\xF6\xFC\xDF", "ÄÖÜäöüß"},
        {"1252 euro sign", CodePage::Windows1252, "\x80", "€"},
        {"1252 quotes", CodePage::Windows1252, "\x84\x93", "„“"},
        {"850 umlauts", CodePage::Cp850, "\x8E\x99\x9A\x84\x94\x81\xE1", "ÄÖÜäöüß"},
        {"850 paragraph", CodePage::Cp850, "\xF5", "§"},
        {"ascii unchanged", CodePage::Cp850, "Lohn 2010", "Lohn 2010"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf8(c.bytes, c.page), c.utf8) << c.name;
        EXPECT_EQ(fromUtf8(c.utf8, c.page), c.bytes) << c.name;
    }
}

TEST(CodePage, UnmappableAndMalformedTextBecomesQuestionMarks) {
    struct Case { const char* name; CodePage page; std::string utf8; std::string expected; };
    const Case cases[] = {
        {"euro not in 850", CodePage::Cp850, "5 €", "5 ?"},
        {"cyrillic", CodePage::Windows1252, "Ж", "?"},
        {"truncated sequence", CodePage::Windows1252, "a\xC3", "a?"},
        {"stray continuation", CodePage::Windows1252, "\x80x", "?x"},
        {"overlong slash", CodePage::Windows1252, "\xC0\xAF", "??"},
        {"surrogate", CodePage::Windows1252, "\xED\xA0\x80", "???"},
    };
    for (const Case& c : cases) {
        bool lossy = false;
        EXPECT_EQ(fromUtf8(c.utf8, c.page, &lossy), c.expected) << c.name;
        EXPECT_TRUE(lossy) << c.name;
    }
}
