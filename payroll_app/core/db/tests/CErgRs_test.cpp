/*
 * Exercises the record set over Berechnungsergebnis, where an employee has one result row per year
 * and month. The tests make the table through CheckTable, OpenChecked or their own SQL, then
 * compare two views of it: the public fields of rs, filled from the current row, and the stored
 * columns, read past rs by the helpers. Insert also bypasses rs, so a set that is already open is
 * requeried before it looks for such rows. Each test ends on the recorded messages: none after
 * normal work or a plain miss, at least one when the table cannot be made.
 */
#include "payroll_app/core/db/CErgRs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/db/tests/RecordSetTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"

using platform::dao::Value;
using platform::ui::ScriptedMessages;

namespace {

// Name and type in table order. The list is compared whole, so a column added, renamed or moved
// has to change here too. The test of WriteBuffer also builds its table from it and picks out two
// entries by their text, "Id INTEGER" and the one starting with "Ergebnisse".
const std::vector<std::string> kDeclared = {
    "Id INTEGER",
    "AdrId INTEGER",
    "AbrId INTEGER",
    "Jahr SMALLINT",
    "Monat SMALLINT",
    "Abrvon INTEGER",
    "Abrbis INTEGER",
    "Bruttobezug DOUBLE",
    "SV DOUBLE",
    "LSt DOUBLE",
    "Abzuegegesamt DOUBLE",
    "Aufwandentschaedigung DOUBLE",
    "Nettobezug DOUBLE",
    "Sonderzahlungstext VARCHAR(50)",
    "Bezugstext VARCHAR(40)",
    "Text1 VARCHAR(40)",
    "Text2 VARCHAR(40)",
    "Text3 VARCHAR(40)",
    // The month as billed, whole (StoredMonth.h).
    "Ergebnisse BLOB",
};

Value Int(std::int64_t v) { return Value(v); }
Value Str(const char* text) { return Value(std::string(text)); }

// A month's result row of an employee.
ValueRow Result(int adrId, int jahr, int monat, double brutto = 2400.5) {
    // Id and Ergebnisse are left out, so the database numbers the row and the results stay Null.
    // The amounts agree for the default gross: 434.11 + 180.25 = 614.36, and 2400.5 - 614.36 + 55
    // = 1841.14. Another brutto does not change the net; tests pass one only to tell rows apart.
    return {{"AdrId", Int(adrId)},          {"AbrId", Int(3)},           {"Jahr", Int(jahr)},
            {"Monat", Int(monat)},          {"Abrvon", Int(1)},          {"Abrbis", Int(31)},
            {"Bruttobezug", Value(brutto)}, {"SV", Value(434.11)},      {"LSt", Value(180.25)},
            {"Abzuegegesamt", Value(614.36)}, {"Aufwandentschaedigung", Value(55.0)},
            {"Nettobezug", Value(1841.14)}, {"Sonderzahlungstext", Str("Urlaubszuschuss")},
            {"Bezugstext", Str("Gehalt")},  {"Text1", Str("")},          {"Text2", Str("")},
            {"Text3", Str("")}};
}

// The progress variant of the base is used because the check of DeleteEmployee needs the progress
// object.
class CErgRsTest : public RecordSetProgressTest<CErgRs> {
protected:
    // Writes past rs and its buffer and returns the new row's Id. A row that an index refuses
    // comes out as a thrown DatabaseError, not as a message.
    std::int64_t Insert(const ValueRow& row) { return InsertValues(db, "Berechnungsergebnis", row); }

    ValueRow Stored(std::int64_t id) { return StoredValues(db, "Berechnungsergebnis", id); }

    // The year is not part of the pair, so rows of the same month in different years look alike
    // here.
    std::vector<std::pair<int, int>> StoredEmployeesAndMonths() {
        return StoredPairs(db, "Berechnungsergebnis", "AdrId", "Monat");
    }
};

}  // namespace

TEST_F(CErgRsTest, CheckCreatesTheNineteenColumnsAndBothIndexesOnce) {
    // The second pass meets the table the first one made and must leave the same columns and
    // indexes, so CheckTable can be called repeatedly.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "created" : "checked again");
        ASSERT_TRUE(rs.CheckTable());
        EXPECT_EQ(DeclaredColumns(db, "Berechnungsergebnis"), kDeclared);
        EXPECT_TRUE(db.GetDatabase().hasIndex("Berechnungsergebnis", "Primary"));
        EXPECT_TRUE(db.GetDatabase().hasIndex("Berechnungsergebnis", CErgRs::kPeriodIndex));
    }
    // CheckTable leaves the set closed; opening it is a separate step.
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CErgRsTest, APeriodStoredTwiceByAnEarlierReleaseKeepsItsFirstRowAndTheOthersGoAside) {
    // Earlier releases had no period index at all.
    ASSERT_TRUE(rs.CheckTable());
    // Without this the second row for employee 6 would be refused, just as the last Insert of this
    // test is.
    db.GetDatabase().execute("DROP INDEX [Berechnungsergebnis.AdrIdJahrMonat]");
    const std::int64_t first = Insert(Result(6, 2017, 12, 2000));
    const std::int64_t second = Insert(Result(6, 2017, 12, 2100));
    Insert(Result(7, 2017, 12, 2200));
    // Read before the check runs, because the row is gone from the table afterwards.
    const ValueRow secondRow = Stored(second);

    OpenChecked();
    // One row is left for each period: the second row of employee 6 has gone, and employee 7, who
    // had no duplicate, is untouched.
    EXPECT_EQ(StoredEmployeesAndMonths(), (std::vector<std::pair<int, int>>{{6, 12}, {7, 12}}));
    ASSERT_TRUE(rs.FindPeriod(6, 2017, 12, false));
    // The row stored first wins, with its gross of 2000 and not 2100, and it keeps its Id.
    EXPECT_EQ(rs.Id, first);
    EXPECT_EQ(rs.Bruttobezug, 2000);
    auto aside = db.GetDatabase().prepare("SELECT * FROM BerechnungsergebnisDoppelt");
    ValueRow asideRow;
    ASSERT_TRUE(aside.step());
    for (int i = 0; i < aside.columnCount(); ++i) asideRow[aside.columnName(i)] = aside.columnValue(i);
    // Comparing maps by column name means the row set aside has the same columns and values as
    // before, its old Id included.
    EXPECT_EQ(asideRow, secondRow);
    // Just the surplus row was moved; neither the kept row nor that of employee 7 was copied.
    EXPECT_FALSE(aside.step());
    // The check has put the period index back, and it is unique: employee 7 already has December
    // 2017.
    EXPECT_THROW(Insert(Result(7, 2017, 12)), platform::dao::DatabaseError);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CErgRsTest, AFreshBufferAndAnEmptyStoredTextHaveTheirTwoDifferentDefaults) {
    // The two defaults differ in one word: a fresh buffer says "und", while a row stored with an
    // empty or Null text reads back with "u.".
    EXPECT_EQ(rs.GetSonderzahlungstext(), "SZ LSt und SV als Sonderzahlung");
    EXPECT_EQ(rs.GetBezugstext(), "Bezug");

    const struct {
        const char* name;
        Value sonderzahlungstext, bezugstext, text1;
        std::string expectedSonderzahlungstext, expectedBezugstext;
    } cases[] = {
        {"empty texts", Str(""), Str(""), Str("x"), "SZ LSt u. SV als Sonderzahlung", "Bezug"},
        {"Null texts", Value{}, Value{}, Value{}, "SZ LSt u. SV als Sonderzahlung", "Bezug"},
        {"texts of their own", Str("Weihnachtsremuneration"), Str("Lohn"), Str("Notiz"), "Weihnachtsremuneration",
         "Lohn"},
    };
    OpenChecked();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the row of this case as the only one, so that DoMoveFirst cannot land on an
        // earlier case.
        db.GetDatabase().execute("DELETE FROM Berechnungsergebnis");
        ValueRow row = Result(1, 2018, 5);
        row["Sonderzahlungstext"] = c.sonderzahlungstext;
        row["Bezugstext"] = c.bezugstext;
        row["Text1"] = c.text1;
        row["Text2"] = Str("zwei");
        row["Text3"] = Str("drei");
        Insert(row);
        ASSERT_TRUE(rs.DoRequery(true));
        ASSERT_TRUE(rs.DoMoveFirst(false));
        rs.Exchange(CErgRs::kRead);
        EXPECT_EQ(rs.GetSonderzahlungstext(), c.expectedSonderzahlungstext);
        EXPECT_EQ(rs.GetBezugstext(), c.expectedBezugstext);
        // Text2 and Text3 are stored as "zwei" and "drei" in each case, yet read back blank. The
        // joined string is empty only if all three are.
        EXPECT_EQ(rs.Text1 + rs.Text2 + rs.Text3, "");
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CErgRsTest, AWriteStoresEveryColumnWithTheTextDefaultsAndBlankExtraTexts) {
    OpenChecked();
    // This Id is ignored: the table numbers the row itself, so it is stored as 1.
    rs.Id = 77;
    rs.AdrId = 4;
    rs.AbrId = 9;
    rs.Jahr = 2018;
    rs.Monat = 6;
    rs.Abrvon = 1;
    rs.Abrbis = 15;
    rs.Bruttobezug = 1200.1;
    rs.SV = 217.06;
    rs.LSt = 12.34;
    rs.Abzuegegesamt = 229.4;
    rs.Aufwandentschaedigung = 30.5;
    rs.Nettobezug = 1001.2;
    // Empty texts are replaced by their defaults on writing, while the values given to Text1 and
    // Text3 are dropped and stored blank.
    rs.Sonderzahlungstext = "";
    rs.Bezugstext = "";
    rs.Text1 = "eins";
    rs.Text3 = "drei";
    ASSERT_TRUE(rs.AddRecord(true));

    // The whole row is compared, so a column that is not written shows up as well. Ergebnisse
    // stays Null because AddRecord is given no results.
    const ValueRow expected = {
        {"Id", Int(1)},                   {"AdrId", Int(4)},          {"AbrId", Int(9)},
        {"Jahr", Int(2018)},              {"Monat", Int(6)},          {"Abrvon", Int(1)},
        {"Abrbis", Int(15)},              {"Bruttobezug", Value(1200.1)}, {"SV", Value(217.06)},
        {"LSt", Value(12.34)},            {"Abzuegegesamt", Value(229.4)}, {"Aufwandentschaedigung", Value(30.5)},
        {"Nettobezug", Value(1001.2)},    {"Sonderzahlungstext", Str("SZ LSt u. SV als Sonderzahlung")},
        {"Bezugstext", Str("Bezug")},     {"Text1", Str("")},          {"Text2", Str("")},
        {"Text3", Str("")},               {"Ergebnisse", Value()},
    };
    EXPECT_EQ(Stored(1), expected);

    // An edit writes the buffer again.
    ASSERT_TRUE(rs.FindPeriod(4, 2018, 6, true));
    rs.Bezugstext = "Lohn";
    rs.Nettobezug = 999.99;
    ASSERT_TRUE(rs.UpdateRecord(true));
    EXPECT_EQ(Stored(1).at("Bezugstext"), Str("Lohn"));
    EXPECT_EQ(Stored(1).at("Nettobezug"), Value(999.99));
    EXPECT_TRUE(messages.texts().empty());
}

// The month's store writes the buffer as AddRecord and UpdateRecord do (text defaults, blank extra
// texts, texts cut to their column) with the kept results beside them in the same row; a table of an
// older file without their column takes the rest, and the caller is told to write them itself.
TEST_F(CErgRsTest, TheStoresWriteCarriesTheKeptResultsWhereTheTableHasTheirColumn) {
    for (const bool withColumn : {true, false}) {
        SCOPED_TRACE(withColumn);
        // The table is built by hand so that one pass can lack Ergebnisse. Dropping the old one
        // also restarts the numbering, which is why both passes expect Id 1.
        db.GetDatabase().execute("DROP TABLE IF EXISTS Berechnungsergebnis");
        std::string columns;
        for (const std::string& c : kDeclared) {
            if (!withColumn && c.starts_with("Ergebnisse")) continue;
            // The declared list has only name and type, so the key and its numbering are added
            // here.
            columns += (columns.empty() ? "" : ", ") + (c == "Id INTEGER" ? c + " PRIMARY KEY AUTOINCREMENT" : c);
        }
        db.GetDatabase().execute("CREATE TABLE Berechnungsergebnis (" + columns + ")");
        ASSERT_TRUE(rs.OpenTable());
        // On the second pass the buffer still holds the values of the first.
        rs.ResetFields();
        rs.AdrId = 4;
        rs.AbrId = 9;
        rs.Jahr = 2026;
        rs.Monat = 6;
        rs.Abrvon = 1;
        rs.Abrbis = 30;
        rs.Bruttobezug = 1200.1;
        rs.SV = 217.06;
        rs.LSt = 12.34;
        rs.Abzuegegesamt = 229.4;
        rs.Aufwandentschaedigung = 30.5;
        rs.Nettobezug = 1001.2;
        rs.Sonderzahlungstext = "";
        // 45 characters for a VARCHAR(40) column: the row is expected to hold 40.
        rs.Bezugstext = std::string(45, 'B');
        rs.Text2 = "zwei";
        // The length is given because the data contains a zero byte; built from the literal alone,
        // the string would end after its first byte.
        const std::string results("\x01\x00\x07kept", 7);
        // Starts as the opposite of the expected answer, so a call that never sets it fails the
        // test.
        bool carried = !withColumn;
        // The first argument is false here, where a new row is added, and true further down, where
        // the found row is overwritten.
        ASSERT_TRUE(rs.WriteBuffer(false, true, results, carried));
        EXPECT_EQ(carried, withColumn);

        ValueRow expected = {
            {"Id", Int(1)},                {"AdrId", Int(4)},          {"AbrId", Int(9)},
            {"Jahr", Int(2026)},           {"Monat", Int(6)},          {"Abrvon", Int(1)},
            {"Abrbis", Int(30)},           {"Bruttobezug", Value(1200.1)}, {"SV", Value(217.06)},
            {"LSt", Value(12.34)},         {"Abzuegegesamt", Value(229.4)}, {"Aufwandentschaedigung", Value(30.5)},
            {"Nettobezug", Value(1001.2)}, {"Sonderzahlungstext", Str("SZ LSt u. SV als Sonderzahlung")},
            {"Bezugstext", Value(std::string(40, 'B'))}, {"Text1", Str("")}, {"Text2", Str("")},
            {"Text3", Str("")},
        };
        if (withColumn) expected["Ergebnisse"] = Value(results);
        EXPECT_EQ(Stored(1), expected);

        // The month stored again writes the row found, and the results with it.
        ASSERT_TRUE(rs.FindPeriod(4, 2026, 6, true));
        rs.Nettobezug = 999.99;
        rs.Bezugstext = "Lohn";
        carried = !withColumn;
        ASSERT_TRUE(rs.WriteBuffer(true, true, "neu", carried));
        EXPECT_EQ(carried, withColumn);
        expected["Nettobezug"] = Value(999.99);
        expected["Bezugstext"] = Str("Lohn");
        if (withColumn) expected["Ergebnisse"] = Str("neu");
        EXPECT_EQ(Stored(1), expected);
        // Still a single row: the second write replaced the first and did not add another.
        EXPECT_EQ(StoredEmployeesAndMonths(), (std::vector<std::pair<int, int>>{{4, 6}}));
        // The set must be closed before the next pass drops the table it is open on.
        ASSERT_TRUE(rs.DoClose(true));
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CErgRsTest, FindPeriodReadsTheEmployeesMonthAndAMissLeavesTheBuffer) {
    OpenChecked();
    Insert(Result(1, 2018, 5, 100));
    Insert(Result(2, 2018, 5, 200));
    Insert(Result(2, 2018, 6, 300));
    Insert(Result(2, 2017, 6, 400));
    ASSERT_TRUE(rs.DoRequery(true));
    // The cases share one buffer and depend on their order. After a miss the gross of the last hit
    // must remain: employee 2 has no July 2018, so the 400 read for June 2017 is still there.
    const struct {
        const char* name;
        int adrId, jahr, monat;
        bool found;
        double brutto;  // the buffer afterwards
    } cases[] = {
        {"the employee's month", 2, 2018, 6, true, 300},
        {"the same month of the year before", 2, 2017, 6, true, 400},
        {"a month without a row", 2, 2018, 7, false, 400},
        {"another employee's month", 1, 2018, 5, true, 100},
        {"an employee without rows", 3, 2018, 5, false, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rs.FindPeriod(c.adrId, c.jahr, c.monat, false), c.found);
        EXPECT_EQ(rs.Bruttobezug, c.brutto);
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CErgRsTest, DeleteCurrentLeavesTheFirstRowCurrent) {
    OpenChecked();
    Insert(Result(1, 2018, 5, 100));
    Insert(Result(2, 2018, 5, 200));
    ASSERT_TRUE(rs.DoRequery(true));
    ASSERT_TRUE(rs.FindPeriod(2, 2018, 5, false));
    ASSERT_TRUE(rs.DeleteCurrent(true));
    EXPECT_EQ(StoredEmployeesAndMonths(), (std::vector<std::pair<int, int>>{{1, 5}}));
    std::int32_t current = 0;
    // Reads the current row directly, not the buffer, so it shows where the set stands after the
    // delete.
    ASSERT_TRUE(rs.GetFieldLong("AdrId", current));
    EXPECT_EQ(current, 1);
    // No move is needed in between, as the first row is already current. Deleting it empties the
    // table, and DoMoveFirst then finds nothing.
    ASSERT_TRUE(rs.DeleteCurrent(true));
    EXPECT_FALSE(rs.DoMoveFirst(false));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CErgRsTest, DeleteEmployeeRemovesEveryRowOfTheEmployeeAndNoOther) {
    ASSERT_TRUE(rs.CheckTable());
    CheckDeleteEmployee(
        db, rs, "Berechnungsergebnis", "Monat", progress,
        [&](int adrId, int position) { Insert(Result(adrId, 2018, position)); },
        [&] { return std::pair<int, int>(rs.AdrId, rs.Monat); });
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CErgRsTest, CheckFailsWithTheBoxWhenTheTableCannotBeMade) {
    // With the database closed the table cannot be reached; CheckTable must return false and also
    // show a message.
    ASSERT_TRUE(db.Close(true));
    EXPECT_FALSE(rs.CheckTable());
    EXPECT_FALSE(messages.texts().empty());
}
