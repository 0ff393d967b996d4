#include "export_lib/DescriptionRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "export_lib/NumberText.h"

namespace quembra {
namespace {

using Texts = std::array<std::string, DescriptionColumnCount>;

TEST(DescriptionRows, LinesBecomeRowsAsTheEditorShowsThem) {
    struct Case {
        const char* name;
        std::string line;
        Texts texts;
        int kind;
    };
    const Case cases[] = {
        {"an editor line", "3;1;6;2;3;1.5;1;2;K;Betrag;", {"3", "n", "6", "2", "*", "1.5", "kfm", "2", "K", "Betrag"}, 1},
        {"kind code 9 shows as a/n", "1;9;5;0;0;0.;0;0;;Name;", {"1", "a/n", "5", "0", "", "0.", "", "0", "", "Name"}, 0},
        {"a negative kind code too", "1;-1;5", {"1", "a/n", "5", "0", "", "0.", "", "", "", ""}, 0},
        {"numbers rewritten plainly", " 007abc;+2;10x;;4;100;7;x;;",
         {"7", "k a/n", "10", "0", "/", "100.", "", "x", "", ""}, 2},
        {"a comma ends the operand", "1;1;6;2;1;1,5", {"1", "n", "6", "2", "+", "1.", "", "", "", ""}, 1},
        {"an empty line", "", {"0", "a/n", "0", "0", "", "0.", "", "", "", ""}, 0},
        {"tokens after the tenth are dropped", "1;6;4;0;0;0;3;0;INC|SIZE;Lfd;mehr;noch",
         {"1", "num", "4", "0", "", "0.", "auf", "0", "INC|SIZE", "Lfd"}, 6},
        {"Windows-1252 texts stay bytes", "1;0;5;0;0;0;0;0;\xE4;Stra\xDF" "e;",
         {"1", "a/n", "5", "0", "", "0.", "", "0", "\xE4", "Stra\xDF" "e"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DescriptionRow> rows = ParseDescriptionRows(c.line + "\r\n");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].text, c.texts);
        EXPECT_EQ(rows[0].kind, c.kind);
    }
}

TEST(DescriptionRows, EveryLineIsARowWhateverItsEnd) {
    EXPECT_TRUE(ParseDescriptionRows("").empty());
    EXPECT_EQ(ParseDescriptionRows("1;0;5\n2;0;5").size(), 2u);
    const std::vector<DescriptionRow> rows = ParseDescriptionRows("1;0;5;0;0;0;0;0;;a\r\n\n2;0;5;0;0;0;0;0;;b\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text[ColBeschreibung], "a");
    EXPECT_EQ(rows[1].text[ColFeldNr], "0");
    EXPECT_EQ(rows[2].text[ColBeschreibung], "b");
}

TEST(DescriptionRows, OperandsKeepTenSignificantDigitsAndAPointOnWholeNumbers) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {100.0, "100."},
        {1.5, "1.5"},
        {0.0, "0."},
        {-0.0, "0."},
        {-2.0, "-2."},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333"},
        {12345.678901234, "12345.6789"},
        {1e20, "1.e+20"},
        {-1.25e-7, "-1.25e-07"},
        {std::numeric_limits<double>::infinity(), "0."},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatBerWert(c.value), c.text) << c.value;
}

TEST(DescriptionRows, WritingGivesTenTokensEachWithItsSemicolonAndCodesForTexts) {
    const std::string file =
        "1;0;10;0;0;0.;0;0;;Name;\r\n"
        "2;1;6;2;3;1.5;1;2;;Betrag;\r\n"
        "0;4;8;2;0;0.;3;1;+2|-2;Summe;\r\n"
        "0;5;6;0;0;0.;0;0;INC|SIZE;Lfd \xE4;\r\n";
    const std::vector<DescriptionRow> rows = ParseDescriptionRows(file);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].text[ColRund], "auf");
    EXPECT_EQ(WriteDescriptionRows(rows), file);

    EXPECT_EQ(WriteDescriptionRows(ParseDescriptionRows("1;9;5\n0;3;4;0;0;100;;;0\n")),
              "1;0;5;0;0;0.;0;;;;\r\n0;3;4;0;0;100.;0;;0;;\r\n");
}

TEST(NumberText, WholeDoubleTakesOnlyACompleteNumber) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1.5", 1.5},    {" -0.25 ", -0.25}, {"+3", 3.0},         {"1e3", 1000.0},        {"7.", 7.0},
        {"1,5", {}},     {"abc", {}},        {"", {}},             {"   ", {}},            {"inf", {}},
        {"nan", {}},     {"+-1", {}},        {"1e400", {}},        {"1.5x", {}},           {"--1", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(wholeDouble(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace quembra
