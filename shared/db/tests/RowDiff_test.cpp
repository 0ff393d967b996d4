// What the change logs keep of a row: its values as texts, the columns a new row was given and
// the columns a write changed.

#include "shared/db/RowDiff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/testing/TempFolder.h"

using platform::dao::Value;

namespace {

std::vector<std::string> Texts(const std::vector<row_diff::Change>& changes) {
    std::vector<std::string> texts;
    for (const row_diff::Change& c : changes) texts.push_back(c.column + ": " + c.oldValue + " -> " + c.newValue);
    return texts;
}

}  // namespace

TEST(RowDiffTest, AValueReadsInGermanWithEveryPlaceItHas) {
    struct Case {
        Value value;
        const char* text;
    };
    const Case cases[] = {
        {Value{}, ""},
        {Value(std::int64_t{-42}), "-42"},
        {Value(1234.5), "1.234,50"},
        {Value(1234567.89), "1.234.567,89"},
        {Value(-0.01), "-0,01"},
        {Value(0.0765), "0,0765"},  // a rate keeps its places
        {Value(0.1 + 0.2), "0,30000000000000004"},  // not an amount of cents: shown as it is
        {Value(std::string("Linz")), "Linz"},
    };
    for (const Case& c : cases) EXPECT_EQ(row_diff::ValueText(c.value), c.text) << c.text;
}

TEST(RowDiffTest, ANewRowGivesItsColumnsSetAndAWriteTheColumnsItChanged) {
    const row_diff::Row before{{"Id", Value(std::int64_t{7})},   {"Name", Value(std::string("Lena"))},
                               {"Prozent", Value(std::int64_t{100})}, {"Bis", Value{}},
                               {"Betrag", Value(3000.0)},          {"Text", Value(std::string())}};
    const row_diff::Row after{{"Id", Value(std::int64_t{7})},   {"Name", Value(std::string("Lena Maria"))},
                              {"Prozent", Value(100.0)},          {"Bis", Value(std::int64_t{0})},
                              {"Betrag", Value(3000.5)},          {"Text", Value{}}};
    EXPECT_EQ(Texts(row_diff::ColumnsSet(before, {"Id"})),
              (std::vector<std::string>{"Name:  -> Lena", "Prozent:  -> 100", "Betrag:  -> 3.000,00"}));
    // Nothing, zero and an empty text are the same; so are a whole number and the same fraction.
    EXPECT_EQ(Texts(row_diff::ColumnsChanged(before, after, {"Id"})),
              (std::vector<std::string>{"Name: Lena -> Lena Maria", "Betrag: 3.000,00 -> 3.000,50"}));
    EXPECT_EQ(Texts(row_diff::ColumnsChanged(before, before, {})), std::vector<std::string>{});
}

TEST(RowDiffTest, ARowIsReadByItsKeyAsTheFileHoldsIt) {
    TempFolder folder;
    platform::dao::Database db;
    db.create(folder / "t.db", "Schluessel");
    db.execute("CREATE TABLE Konten (Id INTEGER PRIMARY KEY, AdrId INTEGER, IBAN TEXT)");
    db.execute("INSERT INTO Konten (AdrId, IBAN) VALUES (5, 'AT611904300234573201')");
    const std::optional<row_diff::Row> row = row_diff::ReadRow(db, "Konten", 5, "AdrId");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row_diff::ValueText(*row_diff::Find(*row, "IBAN")), "AT611904300234573201");
    EXPECT_FALSE(row_diff::ReadRow(db, "Konten", 6, "AdrId").has_value());
}
