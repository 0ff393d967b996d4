#include "shared/ui/FormatNumberLocale.h"

#include <QLocale>

#include <gtest/gtest.h>

class FormatNumberLocaleTest : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// The program's German format, whatever locale the machine (and so Qt) is set to.
TEST_F(FormatNumberLocaleTest, IsGermanWhateverTheUsersLocale) {
    struct Case { double value; int digits; const char* expected; };
    const Case cases[] = {
        {1234.5, 2, "1.234,50"}, {-1234567.891, 2, "-1.234.567,89"}, {79.51, 2, "79,51"},
        {0.5, 0, "1"},           {2.5, -1, "2,500000"},
    };
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::German, QLocale::Austria),
                                  QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            EXPECT_EQ(FormatNumberLocale(c.value, c.digits), c.expected) << locale.name().toStdString() << " " << c.value;
        }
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
