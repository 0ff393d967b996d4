#include "shared/AmountFormat.h"

#include <gtest/gtest.h>

TEST(AmountFormat, Betrag) {
    struct Case { double amount; const char* text; };
    const Case cases[] = {
        {-1234.5, "-1.234,50"}, {999.999, "1.000,00"}, {1234567.891, "1.234.567,89"},
        {-123.45, "-123,45"},   {0.5, "0,50"},         {0.0, "0,00"},
        {-999999.99, "-999.999,99"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatBetrag(c.amount), c.text) << c.amount;
}

TEST(AmountFormat, ZahlAndStunden) {
    EXPECT_EQ(FormatZahl(1000), "1.000");
    EXPECT_EQ(FormatZahl(1234567), "1.234.567");
    EXPECT_EQ(FormatZahl(-999), "-999");
    EXPECT_EQ(FormatZahl(12), "12");
    EXPECT_EQ(FormatStunden(38.5), "38,50h");
    EXPECT_EQ(FormatStunden(1500), "1.500,00h");
}
