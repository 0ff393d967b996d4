#include "shared/ui/FormatNumberLocale.h"

#include <QLocale>

#include <gtest/gtest.h>

class FormatNumberLocaleTest : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(FormatNumberLocaleTest, FollowsTheUsersSeparators) {
    struct Case { QLocale locale; double value; int digits; const char* expected; };
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), 1234.5, 2, "1.234,50"},
        {QLocale(QLocale::German, QLocale::Germany), -1234567.891, 2, "-1.234.567,89"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 1234.5, 2, "1,234.50"},
        {QLocale(QLocale::German, QLocale::Germany), 0.5, 0, "1"},
        {QLocale(QLocale::German, QLocale::Germany), 2.5, -1, "2,500000"},
    };
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(FormatNumberLocale(c.value, c.digits), c.expected) << c.value;
    }
}

TEST_F(FormatNumberLocaleTest, RoundsThePrintedTextHalfUp) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 0.125 and 2.675 print as 0.125000 and 2.675000; the text is rounded, not the binary value.
    EXPECT_EQ(FormatNumberLocale(0.125, 2), "0,13");
    EXPECT_EQ(FormatNumberLocale(2.675, 2), "2,68");
    EXPECT_EQ(FormatNumberLocale(-0.125, 2), "-0,13");
    EXPECT_EQ(FormatNumberLocale(9.9999996, 2), "10,00");
}
