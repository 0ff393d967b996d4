/*
 * Exercises the record set over Postleitzahlen, which is filled with nine Austrian towns when it
 * is created and not again later. The tests run CheckTable first, then open a query of their own
 * with OpenSql or a lookup with OpenPostcode, and read rows through the fields Nation, Plz and
 * Ort. Several cases leave an old value in the buffer, or clear it, to tell a real read from a
 * leftover.
 */
#include "payroll_app/core/db/CPlzRs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payroll_app/core/db/tests/RecordSetTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"

using platform::dao::Value;
using platform::ui::ScriptedMessages;

namespace {

// Sorted as the query sorts, by nation and then town, not by postcode. The lookup test also uses
// it as the starting content of the table.
const std::vector<std::string> kCapitalsByTown = {
    "A 6900 Bregenz", "A 7000 Eisenstadt", "A 8020 Graz",     "A 6020 Innsbruck", "A 9020 Klagenfurt",
    "A 4020 Linz",    "A 5020 Salzburg",   "A 3100 St.Pölten", "A 1010 Wien"};

class CPlzRsTest : public RecordSetTest<CPlzRs> {
protected:
    // "Nation Plz Ort" of every row in the order the set visits them.
    std::vector<std::string> Listed(CPlzRs& set) {
        std::vector<std::string> rows;
        // MoveFirstRecord moves and fills the buffer in one call, whereas DoMoveNext only moves,
        // so the loop has to call Exchange itself. An empty set gives an empty list.
        if (!set.MoveFirstRecord(false)) return rows;
        do {
            rows.push_back(set.Nation + " " + set.Plz + " " + set.Ort);
        } while (set.DoMoveNext(false) && set.Exchange(CPlzRs::kRead));
        return rows;
    }
};

}  // namespace

TEST_F(CPlzRsTest, ANewTableHoldsTheNineStateCapitalsListedByNationAndTown) {
    ASSERT_TRUE(rs.CheckTable());
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(DeclaredColumns(db, "Postleitzahlen"),
              (std::vector<std::string>{"Id INTEGER", "Nation VARCHAR(10)", "Plz VARCHAR(15)", "Ort VARCHAR(40)"}));
    EXPECT_TRUE(db.GetDatabase().hasIndex("Postleitzahlen", "Primary"));

    // The set puts its table name in place of %s.
    ASSERT_TRUE(rs.OpenSql("SELECT * FROM %s ORDER BY Nation,Ort"));
    EXPECT_EQ(Listed(rs), kCapitalsByTown);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CPlzRsTest, AnExistingTableIsNeverFilledAgainEvenWhenEmpty) {
    ASSERT_TRUE(rs.CheckTable());
    // An emptied table still exists, so this separates "no table" from "no rows": only the first
    // leads to filling.
    db.GetDatabase().execute("DELETE FROM Postleitzahlen");
    ASSERT_TRUE(rs.CheckTable());
    ASSERT_TRUE(rs.OpenSql("SELECT * FROM %s"));
    EXPECT_FALSE(rs.MoveFirstRecord(false));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CPlzRsTest, ANullCountryReadsEmptyNotAsTheFreshDefault) {
    ASSERT_TRUE(rs.CheckTable());
    db.GetDatabase().execute("DELETE FROM Postleitzahlen");
    InsertValues(db, "Postleitzahlen", {{"Nation", Value{}}, {"Plz", Value("2700")}, {"Ort", Value{}}});
    ASSERT_TRUE(rs.OpenSql("SELECT * FROM %s"));
    rs.Ort = "alt";
    ASSERT_TRUE(rs.MoveFirstRecord(false));
    EXPECT_EQ(rs.Nation, "");
    EXPECT_EQ(rs.Plz, "2700");
    EXPECT_EQ(rs.Ort, "");
    rs.ResetFields();
    // The default "A" belongs to a fresh buffer alone; a Null in the table reads as empty and does
    // not turn into it.
    EXPECT_EQ(rs.Nation, "A");
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CPlzRsTest, ATypedPostcodeIsLookedUpAsPlainTextAndANewOneIsStored) {
    ASSERT_TRUE(rs.CheckTable());
    // The odd inputs would act differently if they were pasted into the SQL, used as a pattern or
    // passed through a format. As a pattern, for instance, "60%" would match 6020; taken as plain
    // text it matches nothing.
    const struct {
        const char* name;
        const char* nation;
        const char* plz;
        const char* found;  // "" when nothing matches
    } cases[] = {
        {"a capital", "A", "6020", "Innsbruck"},
        {"another country", "D", "6020", ""},
        {"a quote in the postcode", "A", "6020' OR '1'='1", ""},
        {"a quote in the country", "A' OR Nation <> '", "6020", ""},
        {"a percent sign", "A", "60%", ""},
        {"a percent sign as the country", "%", "6020", ""},
        {"a format sign", "%s", "%d", ""},
        {"a stored postcode with a quote", "GB", "O'1", "O'Town"},
    };
    CPlzRs page(db);
    page.Nation = "GB";
    page.Plz = "O'1";
    page.Ort = "O'Town";
    // The set has to be open before AddRecord can store the buffer filled above.
    ASSERT_TRUE(page.OpenSql("SELECT * FROM %s"));
    ASSERT_TRUE(page.AddRecord(true));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(page.OpenPostcode(c.nation, c.plz));
        // Without this a town found by an earlier case could remain, and a miss could not be seen
        // to leave the field empty.
        page.Ort.clear();
        EXPECT_EQ(page.MoveFirstRecord(false), *c.found != '\0');
        EXPECT_EQ(page.Ort, c.found);
    }
    // The table holds the capitals and the one row added, nothing else.
    ASSERT_TRUE(rs.OpenSql("SELECT * FROM %s ORDER BY Nation,Ort"));
    std::vector<std::string> expected = kCapitalsByTown;
    // Goes at the end because GB sorts after A.
    expected.push_back("GB O'1 O'Town");
    EXPECT_EQ(Listed(rs), expected);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CPlzRsTest, CheckFailsWithTheBoxWhenTheTableCannotBeMade) {
    ASSERT_TRUE(db.Close(true));
    EXPECT_FALSE(rs.CheckTable());
    EXPECT_FALSE(messages.texts().empty());
}
