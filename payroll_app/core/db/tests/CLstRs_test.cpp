/*
 * Exercises the record set over Hinzurechnung: making the table, adding a column an older one
 * lacks, carrying a row through the buffer and back, and deleting one employee's rows. Values
 * travel between the public fields and the current row only through Exchange, with kWrite towards
 * the row and kRead towards the fields. Moving to a row therefore does not refresh the fields by
 * itself, and the tests call Exchange after each move whose values they inspect.
 */
#include "payroll_app/core/db/CLstRs.h"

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

// Memo stands last, where a column added to an existing table ends up, so a new table and an
// upgraded one can be compared with the same list.
const std::vector<std::string> kDeclared = {
    "Id INTEGER",       "AdrId INTEGER",       "Jahr SMALLINT",    "Zeitraum SMALLINT",
    "LSttage SMALLINT", "Alleinverdiener SMALLINT", "Steuerpflicht SMALLINT", "Pension SMALLINT",
    "Bemessung DOUBLE", "Hinzurechnung DOUBLE", "Memo TEXT",
};

class CLstRsTest : public RecordSetProgressTest<CLstRs> {
protected:
    // Sets just the two columns the delete check looks at; the others stay Null.
    std::int64_t Insert(int adrId, int zeitraum) {
        return InsertValues(db, "Hinzurechnung",
                            {{"AdrId", Value(std::int64_t{adrId})}, {"Zeitraum", Value(std::int64_t{zeitraum})}});
    }

    std::vector<std::pair<int, int>> StoredEmployeesAndPeriods() {
        return StoredPairs(db, "Hinzurechnung", "AdrId", "Zeitraum");
    }
};

}  // namespace

TEST_F(CLstRsTest, CheckCreatesTheElevenColumnsAndThePrimaryIndexOnce) {
    ASSERT_TRUE(rs.CheckTable());
    EXPECT_EQ(DeclaredColumns(db, "Hinzurechnung"), kDeclared);
    EXPECT_TRUE(db.GetDatabase().hasIndex("Hinzurechnung", "Primary"));
    // The second call finds a complete table and must change nothing.
    ASSERT_TRUE(rs.CheckTable());
    EXPECT_EQ(DeclaredColumns(db, "Hinzurechnung"), kDeclared);
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CLstRsTest, AnOlderTableWithoutMemoGainsItAndKeepsItsRows) {
    // Built by hand to get the layout without Memo; CheckTable would create the full one.
    db.GetDatabase().execute(
        "CREATE TABLE Hinzurechnung (Id INTEGER PRIMARY KEY AUTOINCREMENT, AdrId INTEGER, Jahr SMALLINT, "
        "Zeitraum SMALLINT, LSttage SMALLINT, Alleinverdiener SMALLINT, Steuerpflicht SMALLINT, "
        "Pension SMALLINT, Bemessung DOUBLE, Hinzurechnung DOUBLE)");
    InsertValues(db, "Hinzurechnung", {{"AdrId", Value(std::int64_t{4})}, {"Bemessung", Value(1234.56)}});
    ASSERT_TRUE(rs.CheckTable());
    EXPECT_EQ(DeclaredColumns(db, "Hinzurechnung"), kDeclared);
    ASSERT_TRUE(rs.OpenTable());
    ASSERT_TRUE(rs.DoMoveFirst(false));
    // Puts an old value in the buffer, so the test shows that reading a Null memo clears it; an
    // untouched field would otherwise pass unnoticed.
    rs.Memo = "vorher";
    rs.Exchange(CLstRs::kRead);
    EXPECT_EQ(rs.AdrId, 4);
    EXPECT_EQ(rs.Bemessung, 1234.56);
    EXPECT_EQ(rs.Memo, "");
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CLstRsTest, ARowWrittenFromTheBufferReadsBackWholeWithALongNote) {
    ASSERT_TRUE(rs.CheckTable());
    ASSERT_TRUE(rs.OpenTable());
    const std::string note(1000, 'x');  // a memo has no length limit
    rs.Id = 99;
    rs.AdrId = 7;
    rs.Jahr = 2018;
    rs.Zeitraum = 3;
    rs.LSttage = 30;
    rs.Alleinverdiener = 1;
    rs.Pension = 1;
    rs.Steuerpflicht = 2;
    rs.Bemessung = 2500.12;
    rs.Hinzurechnung = 120.34;
    rs.Memo = note;
    // The order matters: DoAddNew starts the new row, Exchange copies the buffer into it, and
    // DoUpdate stores it.
    ASSERT_TRUE(rs.DoAddNew(true));
    rs.Exchange(CLstRs::kWrite);
    ASSERT_TRUE(rs.DoUpdate(true));

    // Clears the buffer so that the values compared below can only have come from the table.
    rs.ResetFields();
    ASSERT_TRUE(rs.DoMoveFirst(false));
    rs.Exchange(CLstRs::kRead);
    EXPECT_EQ(rs.Id, 1);  // the database numbers the row
    EXPECT_EQ(rs.AdrId, 7);
    EXPECT_EQ(rs.Jahr, 2018);
    EXPECT_EQ(rs.Zeitraum, 3);
    EXPECT_EQ(rs.LSttage, 30);
    EXPECT_EQ(rs.Alleinverdiener, 1);
    EXPECT_EQ(rs.Pension, 1);
    EXPECT_EQ(rs.Steuerpflicht, 2);
    EXPECT_EQ(rs.Bemessung, 2500.12);
    EXPECT_EQ(rs.Hinzurechnung, 120.34);
    EXPECT_EQ(rs.Memo, note);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CLstRsTest, DeleteEmployeeRemovesEveryRowOfTheEmployeeAndNoOther) {
    ASSERT_TRUE(rs.CheckTable());
    // The position is stored as Zeitraum, and the last callback reports the same pair from the
    // buffer.
    CheckDeleteEmployee(
        db, rs, "Hinzurechnung", "Zeitraum", progress, [&](int adrId, int position) { Insert(adrId, position); },
        [&] { return std::pair<int, int>(rs.AdrId, rs.Zeitraum); });
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CLstRsTest, CheckFailsWithTheBoxWhenTheTableCannotBeMade) {
    // Closing the database first makes creating the table impossible, which must give both a false
    // result and a message.
    ASSERT_TRUE(db.Close(true));
    EXPECT_FALSE(rs.CheckTable());
    EXPECT_FALSE(messages.texts().empty());
}
