#include "payroll_app/core/db/CTextRs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/db/tests/RecordSetTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"

using platform::dao::Value;
using platform::ui::ScriptedMessages;

namespace {

using Text = std::pair<int, std::string>;  // Art, Text

// The texts of a new table in the order they are added, which is also their order by Art.
const std::vector<Text> kDefaults = {
    {1, "Provision lfd. Bezug"},
    {1, "Prämie lfd. Bezug"},
    {2, "Erschwerniszulage"},
    {2, "Gefahrenzulage"},
    {3, "Freie Verpflegung"},
    {3, ""},
    {3, ""},
    {3, ""},
    {3, ""},
    {3, ""},
    {3, ""},
    {3, ""},
    {3, "Kfz Privatnutzung"},
    {3, "Dienstwohnung"},
    {4, "Fahrkosten Wohnung - Arbeit"},
    {4, "Mankogeld SV. frei"},
    {5, "Akontozahlung"},
    {5, "Darlehens Rückzahlung"},
    {10, "Kilometergeld"},
    {10, "Tagesgeld"},
    {10, "Nächtigungsgeld"},
    {11, "Tagesgeld pflichtig"},
};

class CTextRsTest : public RecordSetTest<CTextRs> {
protected:
    std::vector<Text> Listed() {
        std::vector<Text> rows;
        for (bool more = rs.MoveFirstRecord(false); more; more = rs.MoveNextRecord(false)) {
            rows.emplace_back(rs.Art, rs.Text);
        }
        return rows;
    }

    // Whether a stored row's Version is Null, read behind the record set's back.
    std::vector<bool> VersionsNull() {
        auto select = db.GetDatabase().prepare("SELECT Version FROM Texte ORDER BY Id");
        std::vector<bool> nulls;
        while (select.step()) nulls.push_back(select.columnIsNull(0));
        return nulls;
    }
};

}  // namespace

TEST_F(CTextRsTest, ANewTableHoldsTheDefaultTextsEmptyOnesIncludedListedByKind) {
    ASSERT_TRUE(rs.CheckTable());
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(DeclaredColumns(db, "Texte"),
              (std::vector<std::string>{"Id INTEGER", "Art SMALLINT", "Text VARCHAR(30)", "Version SMALLINT"}));
    EXPECT_TRUE(db.GetDatabase().hasIndex("Texte", "Primary"));

    ASSERT_TRUE(rs.OpenSql("SELECT * FROM %s ORDER BY Art"));
    EXPECT_EQ(Listed(), kDefaults);
    EXPECT_EQ(VersionsNull(), std::vector<bool>(kDefaults.size(), true));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CTextRsTest, AnExistingTableIsNeverFilledAgainEvenWhenEmpty) {
    ASSERT_TRUE(rs.CheckTable());
    db.GetDatabase().execute("DELETE FROM Texte");
    ASSERT_TRUE(rs.CheckTable());
    ASSERT_TRUE(rs.OpenSql("SELECT * FROM %s ORDER BY Art"));
    EXPECT_EQ(Listed(), std::vector<Text>{});
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CTextRsTest, TheTextsOfOneKindAndTheUsersOwnLeaveVersionNull) {
    ASSERT_TRUE(rs.CheckTable());
    db.GetDatabase().execute("DELETE FROM Texte");
    ASSERT_TRUE(rs.OpenSql("SELECT * FROM %s ORDER BY Art"));
    for (const Text& t : {Text{5, "Akontozahlung"}, Text{3, "Essensbon"}, Text{3, ""}}) {
        rs.Art = static_cast<std::int16_t>(t.first);
        rs.Text = t.second;
        ASSERT_TRUE(rs.AddRecord(true));
    }
    ASSERT_TRUE(rs.DoRequery(true));
    ASSERT_TRUE(rs.MoveFirstRecord(false));
    ASSERT_TRUE(rs.MoveNextRecord(false));
    EXPECT_EQ(rs.Text, "");
    rs.Text = "Garage";
    ASSERT_TRUE(rs.UpdateRecord(true));

    CTextRs page(db);
    ASSERT_TRUE(page.OpenSql("SELECT * FROM %s WHERE Art = ?", {Value(std::int64_t{3})}));
    std::vector<Text> kind3;
    for (bool more = page.MoveFirstRecord(false); more; more = page.MoveNextRecord(false)) {
        kind3.emplace_back(page.Art, page.Text);
    }
    EXPECT_EQ(kind3, (std::vector<Text>{{3, "Essensbon"}, {3, "Garage"}}));
    EXPECT_EQ(VersionsNull(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CTextRsTest, CheckFailsWithTheBoxWhenTheTableCannotBeMade) {
    ASSERT_TRUE(db.Close(true));
    EXPECT_FALSE(rs.CheckTable());
    EXPECT_FALSE(messages.texts().empty());
}
