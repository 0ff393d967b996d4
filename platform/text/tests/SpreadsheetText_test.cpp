#include "platform/text/SpreadsheetText.h"

#include <gtest/gtest.h>

// A minus opens a formula unless an amount as the program writes it follows: whole euros with
// points between every three places (or none), a comma and two cents. The files' own tests show the
// other openings of a formula.
TEST(SpreadsheetCell, TakesOnlyAnAmountAsTheProgramWritesItForNoFormula) {
    struct Case {
        const char* cell;
        const char* written;
    };
    const Case cases[] = {
        {"-5", "'-5"},
        {"-166,6", "'-166,6"},
        {"-1.23,45", "'-1.23,45"},
        {"-1.234.,56", "'-1.234.,56"},
        {"-,56", "'-,56"},
        {"-166,68", "-166,68"},
        {"-1.234.567,80", "-1.234.567,80"},
        {"-1234567,80", "-1234567,80"},
        {"166,68", "166,68"},
        {"Wien", "Wien"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(platform::spreadsheetCell(c.cell), c.written);
    }
}
