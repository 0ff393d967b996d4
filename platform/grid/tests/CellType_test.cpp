#include "platform/grid/CellType.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace platform::grid;

namespace {

const CellType kAmount = CellType::floatNumber(CellType::kFloatSeparators, 9, 2, -999999999.99, 999999999.99);
const CellType kPlainNumber = CellType::number(2, 0, 99999999999.0, false);
const CellType kDots = CellType::numberEx(2, -1e9, 1e9, true, '.', ',');
const CellType kDays = CellType::integer(0, 366);
const CellType kDate = CellType::date(0, "01.01.1996", "31.12.2018");
const CellType kInsuranceNumber = CellType::maskedText(0, "XXXX XXXXXX");
const CellType kDigitsMask = CellType::maskedText(0, "99.99");
const CellType kUpperCode = CellType::editText(4, 0, LetterCase::Upper);

}  // namespace

TEST(CellType, KeepsValueTextsInTheirOwnForm) {
    struct Case { const char* name; CellType type; const char* value; const char* stored; const char* shown; };
    const Case cases[] = {
        {"amount", kAmount, "1234.5", "1234.5", "1.234,50"},
        {"amount rounded to its decimals", kAmount, "1234.567", "1234.57", "1.234,57"},
        // Extra decimals round half away from zero as the number reads, not as the binary
        // value below it happens to lie.
        {"0.125 (held as 0.1250...) rounds up", kAmount, "0.125", "0.13", "0,13"},
        {"2.675 (held as 2.67499...) rounds up", kAmount, "2.675", "2.68", "2,68"},
        {"1.005 (held as 1.00499...) rounds up", kAmount, "1.005", "1.01", "1,01"},
        {"negative half rounds away from zero", kAmount, "-2.675", "-2.68", "-2,68"},
        {"carry into the whole number", kAmount, "9.995", "10", "10,00"},
        {"below the half rounds down", kAmount, "2.674999", "2.67", "2,67"},
        {"amount from %lf", kAmount, "1234.500000", "1234.5", "1.234,50"},
        {"negative amount", kAmount, "-1234567.8", "-1234567.8", "-1.234.567,80"},
        {"tiny negative shows as zero", kAmount, "-0.001", "0", "0,00"},
        {"text in a number cell", kAmount, "abc", "", ""},
        {"empty number", kAmount, "", "", ""},
        {"no grouping", kPlainNumber, "1234.5", "1234.5", "1234,50"},
        {"explicit separator characters", kDots, "1234.5", "1234.5", "1,234.50"},
        {"whole number cut", kDays, "12.7", "12", "12"},
        {"date", kDate, "5.3.2010", "05.03.2010", "05.03.2010"},
        {"impossible date", kDate, "31.02.2009", "", ""},
        {"masked raw", kInsuranceNumber, "1234010170", "1234010170", "1234 010170"},
        {"masked with literal", kInsuranceNumber, "1234 010170", "1234010170", "1234 010170"},
        {"masked short", kInsuranceNumber, "12345", "12345", "1234 5"},
        {"plain text keeps blanks", CellType{}, " 1.5 ", " 1.5 ", " 1.5 "},
        {"button shows its caption", CellType::button(0, "..."), "", "", "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type.normalize(c.value), c.stored) << c.name;
        EXPECT_EQ(c.type.display(c.type.normalize(c.value)), c.shown) << c.name;
    }
}

TEST(CellType, TakesWhatAUserTypesOrRefusesIt) {
    struct Case { const char* name; CellType type; const char* typed; std::optional<std::string> stored; };
    const Case cases[] = {
        {"German amount", kAmount, "1234,5", "1234.5"},
        {"grouped amount", kAmount, "1.234,56", "1234.56"},
        {"more decimals are rounded", kAmount, "0,126", "0.13"},
        {"pasted 0,125 rounds as it reads", kAmount, "0,125", "0.13"},
        {"pasted 2,675 rounds as it reads", kAmount, "2,675", "2.68"},
        {"empty clears", kAmount, "", ""},
        {"letters", kAmount, "12a", std::nullopt},
        {"point as decimal", kAmount, "12.5", std::nullopt},
        {"above the range", kPlainNumber, "100000000000", std::nullopt},
        {"below the range", kPlainNumber, "-1", std::nullopt},
        {"too many integer digits", kAmount, "1234567890", std::nullopt},
        {"explicit separators", kDots, "1,234.5", "1234.5"},
        {"whole number", kDays, "366", "366"},
        {"fraction in a whole number", kDays, "1,5", std::nullopt},
        {"whole number out of range", kDays, "367", std::nullopt},
        {"date", kDate, "1.2.2005", "01.02.2005"},
        {"date before the range", kDate, "31.12.1995", std::nullopt},
        {"not a date", kDate, "32.01.2005", std::nullopt},
        {"mask with literal", kInsuranceNumber, "1234 010170", "1234010170"},
        {"mask too long", kInsuranceNumber, "12340101701", std::nullopt},
        {"digit mask refuses letters", kDigitsMask, "1a", std::nullopt},
        {"digit mask", kDigitsMask, "12.34", "1234"},
        {"upper case", kUpperCode, "ab", "AB"},
        {"longer than allowed", kUpperCode, "abcde", std::nullopt},
        {"static text takes no input", CellType::staticText(CellType::kAlignLeft), "x", std::nullopt},
        {"check box takes no input", CellType::checkBox(0), "1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.type.parseInput(c.typed), c.stored) << c.name;
}

TEST(CellType, EditorsStartWithTheUngroupedGermanNumber) {
    EXPECT_EQ(kAmount.editorText("1234.5"), "1234,50");
    EXPECT_EQ(kDots.editorText("1234.5"), "1234.50");
    EXPECT_EQ(kAmount.editorText(""), "");
}

TEST(CellType, PartialInputThatCanStillBecomeValid) {
    EXPECT_TRUE(kAmount.acceptsPartialInput("-"));
    EXPECT_TRUE(kAmount.acceptsPartialInput("1.23"));
    EXPECT_FALSE(kAmount.acceptsPartialInput("1x"));
    // No more decimals are typed than the cell has.
    EXPECT_TRUE(kAmount.acceptsPartialInput("0,12"));
    EXPECT_FALSE(kAmount.acceptsPartialInput("0,125"));
    EXPECT_FALSE(kAmount.acceptsPartialInput("1.234,567"));
    EXPECT_FALSE(kDots.acceptsPartialInput("1,234.567"));
    EXPECT_TRUE(kDots.acceptsPartialInput("1,234.56"));
    EXPECT_FALSE(kPlainNumber.acceptsPartialInput("-"));  // the range starts at 0
    EXPECT_TRUE(kDate.acceptsPartialInput("31.1"));
    EXPECT_FALSE(kDate.acceptsPartialInput("31/1"));
}

TEST(CellType, StaticTextAlignsByItsStyleBits) {
    EXPECT_EQ(CellType::staticText(CellType::kAlignLeft).alignment(), HorizontalAlignment::Left);
    EXPECT_EQ(CellType::staticText(CellType::kAlignRight).alignment(), HorizontalAlignment::Right);
    EXPECT_EQ(CellType::staticText(CellType::kAlignCenter).alignment(), HorizontalAlignment::Center);
    EXPECT_EQ(kAmount.alignment(), HorizontalAlignment::Right);
}
