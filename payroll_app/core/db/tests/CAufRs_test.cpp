/*
 * Exercises the Aufrollung record set against a real table: creating it, reading rows of older
 * versions, copying to and from a calculator, summing a billing month, deleting an employee and
 * opening free SQL. The column lists at the top are the expectation that the tests share. Rows are
 * built from them with a distinct number per column and written directly by SQL, then read back
 * through the record set or calculator and compared as maps keyed by column name. A column added
 * to the table therefore has to be entered in the lists and in BufferOf, at the same position as
 * in the table.
 */
#include "payroll_app/core/db/CAufRs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/tests/RecordSetTestSupport.h"
#include "payroll_app/core/calc/CalcFieldTable.h"
#include "platform/dao/Database.h"
#include "platform/dao/SqlName.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "shared/db/CDb.h"
#include "shared/db/FieldDesc.h"

using platform::dao::Value;
using platform::ui::ScriptedMessages;

namespace {

// An amount column of Aufrollung: whether a billing month sums it and the first row version
// that holds it.
struct AmountColumn {
    // Serves both as the table's column name and as the name looked up in CalcFieldTable, so the
    // two must agree.
    const char* name;
    // False means that the billing month tests expect 0 in the calculator for this column,
    // whatever the rows hold.
    bool summed;
    // A row whose Version is below this number is expected to read as 0 here, even when the column
    // holds a value. With 0 the column counts in rows of every version.
    int since;
};

// In table order, between the six 16-bit columns and Version.
const AmountColumn kAmounts[] = {
    {"AufrollungDBBemalt", true, 0},
    {"AufrollungDZBemalt", true, 0},
    {"AufrollungKomstBemalt", true, 0},
    {"AufrollungDBalt", true, 0},
    {"AufrollungDZalt", true, 0},
    {"AufrollungKomstalt", true, 0},
    {"AufrollungUBahnalt", true, 0},
    {"AufrollungDBBemneu", true, 0},
    {"AufrollungKomstBemneu", true, 0},
    {"AufrollungDZBemneu", true, 0},
    {"AufrollungDBneu", true, 0},
    {"AufrollungDZneu", true, 0},
    {"AufrollungKomstneu", true, 0},
    {"AufrollungUBahnneu", true, 0},
    {"AufrollungLStBemalt", true, 0},
    {"AufrollungLStSZBemalt", true, 0},
    {"AufrollungLStalt", true, 0},
    {"AufrollungLStSZalt", true, 0},
    {"AufrollungLStBemneu", true, 0},
    {"AufrollungLStSZBemneu", true, 0},
    {"AufrollungLStneu", true, 0},
    {"AufrollungLStSZneu", true, 0},
    {"AufrollungSVBemalt", true, 0},
    {"AufrollungSVSZBemalt", true, 0},
    {"AufrollungSValt", true, 0},
    {"AufrollungSVSZalt", true, 0},
    {"AufrollungSVBemneu", true, 0},
    {"AufrollungSVSZBemneu", true, 0},
    {"AufrollungSVneu", true, 0},
    {"AufrollungSVSZneu", true, 0},
    {"AufrollungSVBuakneu", true, 2},
    {"AufrollungSVBuakalt", true, 2},
    {"AufrollungDbBuakneu", true, 4},
    {"AufrollungDbBuakalt", true, 4},
    {"AufrollungDzBuakneu", true, 3},
    {"AufrollungDzBuakalt", true, 3},
    {"AufrollungKommStBuakneu", true, 3},
    {"AufrollungKommStBuakalt", true, 3},
    {"AufrollungAVBemAlt", false, 1},
    {"AufrollungAVSZBemAlt", false, 1},
    {"AufrollungAVBemNeu", false, 1},
    {"AufrollungAVSZBemNeu", false, 1},
    {"AufrollungAVErhAlt", false, 1},
    {"AufrollungAVSZErhAlt", false, 1},
    {"AufrollungAVErhNeu", false, 1},
    {"AufrollungAVSZErhNeu", false, 1},
    {"AufrollungSVDGDGBemAlt", false, 1},
    {"AufrollungSVDGDGSZBemAlt", false, 1},
    {"AufrollungSVDGDGBemNeu", false, 1},
    {"AufrollungSVDGDGSZBemNeu", false, 1},
    {"AufrollungN25aAlt", false, 1},
    {"AufrollungN25aNeu", false, 1},
    {"AufrollungN25bAlt", false, 1},
    {"AufrollungN25bNeu", false, 1},
    {"AufrollungN25cAlt", false, 1},
    {"AufrollungN25cNeu", false, 1},
    {"AufrollungN25dAlt", false, 7},
    {"AufrollungN25dNeu", false, 7},
    {"AufrollungN25eAlt", false, 7},
    {"AufrollungN25eNeu", false, 7},
    {"AufrollungDGSVSZneu", true, 0},
    {"AufrollungDGSVneu", true, 0},
    {"AufrollungDGSVSZalt", true, 0},
    {"AufrollungDGSValt", true, 0},
    {"AufrollungDGSVBemalt", true, 0},
    {"AufrollungDGSVSZBemalt", true, 0},
    {"AufrollungDGSVBemneu", true, 0},
    {"AufrollungDGSVSZBemneu", true, 0},
    {"AufrollungN80Neu", true, 6},
    {"AufrollungN80Alt", true, 6},
    {"AufrollungMVKassealt", true, 0},
    {"AufrollungMVKasseBemalt", true, 0},
    {"AufrollungMVKasseneu", true, 0},
    {"AufrollungMVKasseBemneu", true, 0},
    {"AufrollungSwBemalt", true, 0},
    {"AufrollungSwalt", true, 0},
    {"AufrollungSwBemneu", true, 0},
    {"AufrollungSwneu", true, 0},
    {"AufrollungSachbezugalt", true, 0},
    {"AufrollungSachbezugneu", true, 0},
    {"AufrollungAufwandLStFreialt", true, 0},
    {"AufrollungAufwandLStFreineu", true, 0},
    {"AufrollungBruttoalt", true, 0},
    {"AufrollungBruttoneu", true, 0},
    {"AufrollungNettoalt", true, 0},
    {"AufrollungNettoneu", true, 0},
    {"AufrollungNeuFoegBemAlt", true, 5},
    {"AufrollungNeuFoegSZBemAlt", true, 5},
    {"AufrollungNeuFoegBemNeu", true, 5},
    {"AufrollungNeuFoegSZBemNeu", true, 5},
    {"AufrollungPVBonusBemAlt", true, 8},
    {"AufrollungPVBonusSZBemAlt", true, 8},
    {"AufrollungPVBonusBemNeu", true, 8},
    {"AufrollungPVBonusSZBemNeu", true, 8},
};

// Kept apart from the amounts because the calculator holds them as int and the table as SMALLINT.
// They identify a row or carry a symbol, so a sum over several rows is expected to leave them at
// 0.
const char* const kShorts[] = {"AufrollungJahr",        "AufrollungMonat",      "AufrollungAbrJahr",
                               "AufrollungAbrMonat",    "AufrollungSVSymbolalt", "AufrollungSVSymbolneu"};

// Pairs a column with its declared type; the type is compared with the schema and also decides in
// NumberedRow whether a value may have a fraction.
struct Column {
    std::string name;
    const char* type;
};

// Every column in table order with the type a new table declares.
std::vector<Column> TableColumns() {
    // The order of these appends is part of the expectation: the schema test compares the list
    // element by element, and NumberedRow derives its values from the positions. Inserting a
    // column in the middle shifts the value of all columns behind it.
    std::vector<Column> columns = {{"Id", "INTEGER"}, {"AdrId", "INTEGER"}};
    for (const char* name : kShorts) columns.push_back({name, "SMALLINT"});
    for (const AmountColumn& c : kAmounts) columns.push_back({c.name, "DOUBLE"});
    columns.push_back({"Version", "SMALLINT"});
    return columns;
}

// One row by column name; a Null reads as NaN, which equals nothing.

// The buffer under the names of the columns it is stored in (Version has no member).
Row BufferOf(const CAufRs& r) {
    // Written out member by member, so that the pairing of column and member does not depend on
    // the code under test. The result is compared as a whole map, which means that a name missing
    // here fails the version test just as a wrong value does.
    return {
        {"Id", r.Id},
        {"AdrId", r.AdrId},
        {"AufrollungJahr", r.AufrollungJahr},
        {"AufrollungMonat", r.AufrollungMonat},
        {"AufrollungAbrJahr", r.AufrollungAbrJahr},
        {"AufrollungAbrMonat", r.AufrollungAbrMonat},
        {"AufrollungSVSymbolalt", r.AufrollungSVSymbolalt},
        {"AufrollungSVSymbolneu", r.AufrollungSVSymbolneu},
        {"AufrollungDBBemalt", r.AufrollungDBBemalt},
        {"AufrollungDZBemalt", r.AufrollungDZBemalt},
        {"AufrollungKomstBemalt", r.AufrollungKomstBemalt},
        {"AufrollungDBalt", r.AufrollungDBalt},
        {"AufrollungDZalt", r.AufrollungDZalt},
        {"AufrollungKomstalt", r.AufrollungKomstalt},
        {"AufrollungUBahnalt", r.AufrollungUBahnalt},
        {"AufrollungDBBemneu", r.AufrollungDBBemneu},
        {"AufrollungKomstBemneu", r.AufrollungKomstBemneu},
        {"AufrollungDZBemneu", r.AufrollungDZBemneu},
        {"AufrollungDBneu", r.AufrollungDBneu},
        {"AufrollungDZneu", r.AufrollungDZneu},
        {"AufrollungKomstneu", r.AufrollungKomstneu},
        {"AufrollungUBahnneu", r.AufrollungUBahnneu},
        {"AufrollungLStBemalt", r.AufrollungLStBemalt},
        {"AufrollungLStSZBemalt", r.AufrollungLStSZBemalt},
        {"AufrollungLStalt", r.AufrollungLStalt},
        {"AufrollungLStSZalt", r.AufrollungLStSZalt},
        {"AufrollungLStBemneu", r.AufrollungLStBemneu},
        {"AufrollungLStSZBemneu", r.AufrollungLStSZBemneu},
        {"AufrollungLStneu", r.AufrollungLStneu},
        {"AufrollungLStSZneu", r.AufrollungLStSZneu},
        {"AufrollungSVBemalt", r.AufrollungSVBemalt},
        {"AufrollungSVSZBemalt", r.AufrollungSVSZBemalt},
        {"AufrollungSValt", r.AufrollungSValt},
        {"AufrollungSVSZalt", r.AufrollungSVSZalt},
        {"AufrollungSVBemneu", r.AufrollungSVBemneu},
        {"AufrollungSVSZBemneu", r.AufrollungSVSZBemneu},
        {"AufrollungSVneu", r.AufrollungSVneu},
        {"AufrollungSVSZneu", r.AufrollungSVSZneu},
        {"AufrollungSVBuakneu", r.AufrollungSVBuakneu},
        {"AufrollungSVBuakalt", r.AufrollungSVBuakalt},
        {"AufrollungDbBuakneu", r.AufrollungDbBuakneu},
        {"AufrollungDbBuakalt", r.AufrollungDbBuakalt},
        {"AufrollungDzBuakneu", r.AufrollungDzBuakneu},
        {"AufrollungDzBuakalt", r.AufrollungDzBuakalt},
        {"AufrollungKommStBuakneu", r.AufrollungKommStBuakneu},
        {"AufrollungKommStBuakalt", r.AufrollungKommStBuakalt},
        {"AufrollungAVBemAlt", r.AufrollungAVBemAlt},
        {"AufrollungAVSZBemAlt", r.AufrollungAVSZBemAlt},
        {"AufrollungAVBemNeu", r.AufrollungAVBemNeu},
        {"AufrollungAVSZBemNeu", r.AufrollungAVSZBemNeu},
        {"AufrollungAVErhAlt", r.AufrollungAVErhAlt},
        {"AufrollungAVSZErhAlt", r.AufrollungAVSZErhAlt},
        {"AufrollungAVErhNeu", r.AufrollungAVErhNeu},
        {"AufrollungAVSZErhNeu", r.AufrollungAVSZErhNeu},
        {"AufrollungSVDGDGBemAlt", r.AufrollungSVDGDGBemAlt},
        {"AufrollungSVDGDGSZBemAlt", r.AufrollungSVDGDGSZBemAlt},
        {"AufrollungSVDGDGBemNeu", r.AufrollungSVDGDGBemNeu},
        {"AufrollungSVDGDGSZBemNeu", r.AufrollungSVDGDGSZBemNeu},
        {"AufrollungN25aAlt", r.AufrollungN25aAlt},
        {"AufrollungN25aNeu", r.AufrollungN25aNeu},
        {"AufrollungN25bAlt", r.AufrollungN25bAlt},
        {"AufrollungN25bNeu", r.AufrollungN25bNeu},
        {"AufrollungN25cAlt", r.AufrollungN25cAlt},
        {"AufrollungN25cNeu", r.AufrollungN25cNeu},
        {"AufrollungN25dAlt", r.AufrollungN25dAlt},
        {"AufrollungN25dNeu", r.AufrollungN25dNeu},
        {"AufrollungN25eAlt", r.AufrollungN25eAlt},
        {"AufrollungN25eNeu", r.AufrollungN25eNeu},
        {"AufrollungDGSVSZneu", r.AufrollungDGSVSZneu},
        {"AufrollungDGSVneu", r.AufrollungDGSVneu},
        {"AufrollungDGSVSZalt", r.AufrollungDGSVSZalt},
        {"AufrollungDGSValt", r.AufrollungDGSValt},
        {"AufrollungDGSVBemalt", r.AufrollungDGSVBemalt},
        {"AufrollungDGSVSZBemalt", r.AufrollungDGSVSZBemalt},
        {"AufrollungDGSVBemneu", r.AufrollungDGSVBemneu},
        {"AufrollungDGSVSZBemneu", r.AufrollungDGSVSZBemneu},
        {"AufrollungN80Neu", r.AufrollungN80Neu},
        {"AufrollungN80Alt", r.AufrollungN80Alt},
        {"AufrollungMVKassealt", r.AufrollungMVKassealt},
        {"AufrollungMVKasseBemalt", r.AufrollungMVKasseBemalt},
        {"AufrollungMVKasseneu", r.AufrollungMVKasseneu},
        {"AufrollungMVKasseBemneu", r.AufrollungMVKasseBemneu},
        {"AufrollungSwBemalt", r.AufrollungSwBemalt},
        {"AufrollungSwalt", r.AufrollungSwalt},
        {"AufrollungSwBemneu", r.AufrollungSwBemneu},
        {"AufrollungSwneu", r.AufrollungSwneu},
        {"AufrollungSachbezugalt", r.AufrollungSachbezugalt},
        {"AufrollungSachbezugneu", r.AufrollungSachbezugneu},
        {"AufrollungAufwandLStFreialt", r.AufrollungAufwandLStFreialt},
        {"AufrollungAufwandLStFreineu", r.AufrollungAufwandLStFreineu},
        {"AufrollungBruttoalt", r.AufrollungBruttoalt},
        {"AufrollungBruttoneu", r.AufrollungBruttoneu},
        {"AufrollungNettoalt", r.AufrollungNettoalt},
        {"AufrollungNettoneu", r.AufrollungNettoneu},
        {"AufrollungNeuFoegBemAlt", r.AufrollungNeuFoegBemAlt},
        {"AufrollungNeuFoegSZBemAlt", r.AufrollungNeuFoegSZBemAlt},
        {"AufrollungNeuFoegBemNeu", r.AufrollungNeuFoegBemNeu},
        {"AufrollungNeuFoegSZBemNeu", r.AufrollungNeuFoegSZBemNeu},
        {"AufrollungPVBonusBemAlt", r.AufrollungPVBonusBemAlt},
        {"AufrollungPVBonusSZBemAlt", r.AufrollungPVBonusSZBemAlt},
        {"AufrollungPVBonusBemNeu", r.AufrollungPVBonusBemNeu},
        {"AufrollungPVBonusSZBemNeu", r.AufrollungPVBonusSZBemNeu},
    };
}

// Every recalculation value of a calculator, read by field name.
Row CalcValues(const CTarvCalc& calc) {
    // The std::get calls also check the field types: a short column not exposed as int, or an
    // amount not exposed as double, throws instead of being converted silently.
    Row row;
    for (const char* name : kShorts) row[name] = *std::get<const int*>(CalcFieldTable::Find(name)->constAt(calc, 0));
    for (const AmountColumn& c : kAmounts) {
        row[c.name] = *std::get<const double*>(CalcFieldTable::Find(c.name)->constAt(calc, 0));
    }
    return row;
}

// Writes through the pointer that the field table hands out, so the caller's calculator changes
// directly. The name has to be one that the table knows, which is why callers skip AdrId and
// Version.
void SetCalcValue(CTarvCalc& calc, const std::string& name, double value) {
    const CalcFieldPtr field = CalcFieldTable::Find(name)->at(calc, 0);
    // Int fields drop any fraction in the cast. Values for the short columns are whole numbers
    // anyway, so nothing is lost there.
    if (const auto* i = std::get_if<int*>(&field)) **i = static_cast<int>(value);
    else *std::get<double*>(field) = value;
}

// A row whose every column holds a value of its own: its position in the table, plus `fraction`
// in the amount columns, so that a value landing in another member shows.
Row NumberedRow(int adrId, int version, double fraction = 0.25) {
    // Positions count from 1 over the full table, Id included. AufrollungJahr is third and gets 3,
    // while AufrollungDBBemalt is ninth and gets 9.25 with the default fraction. The fractions
    // used in these tests are exact in binary, so sums can be compared with plain equality.
    Row row;
    int position = 0;
    for (const Column& c : TableColumns()) {
        // Counting before the assignment keeps 0 out of the values, so a 0 read back means that
        // the column was skipped or cleared.
        ++position;
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        row[c.name] = position + (c.type == std::string("DOUBLE") ? fraction : 0);
    }
    // Without an Id in the insert, the database assigns the key, and several numbered rows can
    // stand in one table. AdrId and Version then replace their position values with the caller's.
    row.erase("Id");
    row["AdrId"] = adrId;
    row["Version"] = version;
    return row;
}

// A recalculation of one month of an employee, billed in another month.
Row Recalculation(int adrId, int jahr, int monat, int abrJahr, int abrMonat, double fraction = 0.25) {
    // Takes the current version, so no column is expected to be blanked by age; a test that wants
    // an older row overwrites Version afterwards. The four period columns lose their position
    // numbers, and the other columns keep theirs.
    Row row = NumberedRow(adrId, CAufRs::kVersion, fraction);
    row["AufrollungJahr"] = jahr;
    row["AufrollungMonat"] = monat;
    row["AufrollungAbrJahr"] = abrJahr;
    row["AufrollungAbrMonat"] = abrMonat;
    return row;
}

// Checks in one direction: names that occur only in the actual row are ignored. This lets a stored
// row carry an Id that the expectation does not mention. A column that is Null in the table reads
// as NaN and fails the comparison.
void ExpectValues(const Row& actual, const Row& expected) {
    // The ASSERT leaves the function at the first missing name, because the iterator could not be
    // dereferenced after it. A wrong value is only recorded, and the loop goes on to report
    // further ones.
    for (const auto& [name, value] : expected) {
        const auto found = actual.find(name);
        ASSERT_NE(found, actual.end()) << name;
        EXPECT_EQ(found->second, value) << name;
    }
}

// The database, the record set, the recorded messages and the progress come from the base fixture;
// this class just binds the helpers to the Aufrollung table.
class CAufRsTest : public RecordSetProgressTest<CAufRs> {
protected:
    // Writes a row behind the record set's back, as an older release left it.
    std::int64_t Insert(const Row& values) { return InsertRow(db, "Aufrollung", values); }

    Row Stored(std::int64_t id) { return StoredRow(db, "Aufrollung", id); }

    std::vector<std::pair<int, int>> StoredEmployeesAndMonths() {
        return StoredPairs(db, "Aufrollung", "AdrId", "AufrollungMonat");
    }
};

}  // namespace

// The loop compares the same schema twice, with a second CheckTable between the passes. A check
// that added a column or an index again, or changed the order, would show in the pass named
// "checked again".
TEST_F(CAufRsTest, CheckCreatesEveryColumnInTableOrderAndTheThreeIndexesOnce) {
    using Index = StoredIndex;
    // Each entry holds the index name, its columns in key order and whether it is unique. Id
    // closes the key of Index1, so an employee can have several rows for the same recalculated
    // month.
    const std::vector<Index> expectedIndexes = {
        {"Index1", {"AdrId", "AufrollungJahr", "AufrollungMonat", "Id"}, true},
        {"Index2", {"AufrollungJahr", "AufrollungMonat"}, false},
        {"Primary", {"Id"}, true},
    };
    ASSERT_TRUE(rs.CheckTable());
    for (int pass = 0; pass < 2; ++pass) {  // the second check finds everything in place
        SCOPED_TRACE(pass == 0 ? "created" : "checked again");
        std::vector<std::string> actual, expected;
        // In SQLite's table_info, result column 1 is the name and column 2 the declared type; rows
        // come in table order, which makes the comparison sensitive to order.
        auto info = db.GetDatabase().prepare("PRAGMA table_info(Aufrollung)");
        while (info.step()) actual.push_back(info.columnText(1) + " " + info.columnText(2));
        for (const Column& c : TableColumns()) expected.push_back(c.name + " " + c.type);
        EXPECT_EQ(actual, expected);

        const std::vector<Index> indexes = StoredIndexes(db, "Aufrollung", {"Index1", "Index2", "Primary"});
        EXPECT_EQ(indexes, expectedIndexes);
        if (pass == 0) {
            ASSERT_TRUE(rs.CheckTable());
        }
    }
    // Checking the table must leave the record set closed.
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(messages.texts().empty());
}

// Stores full rows under each version number, including one above the current version, and expects
// the version to decide what is read. At version 3, AufrollungDzBuakneu (since 3) keeps its
// number, while AufrollungDbBuakneu (since 4) reads as 0 although the row holds 41.25.
TEST_F(CAufRsTest, EveryRowVersionReadsWithTheColumnsItLackedAtZero) {
    OpenChecked();
    for (int version = 0; version <= CAufRs::kVersion + 1; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        // Leaves one row per round, so that the first record is certain to be the one of this
        // version.
        db.GetDatabase().execute("DELETE FROM Aufrollung");
        const Row stored = NumberedRow(7, version);
        const std::int64_t id = Insert(stored);
        // The row was written by SQL past the open record set, so it has to be queried again
        // before moving to the first record.
        ASSERT_TRUE(rs.DoRequery(true));
        ASSERT_TRUE(rs.MoveFirstRecord(false));

        Row expected = stored;
        // The buffer has an Id but no Version, the stored row the reverse; both are evened out
        // before the whole maps are compared.
        expected.erase("Version");
        expected["Id"] = static_cast<double>(id);
        for (const AmountColumn& c : kAmounts) {
            if (version < c.since) expected[c.name] = 0;
        }
        EXPECT_EQ(BufferOf(rs), expected);
    }
    {
        SCOPED_TRACE("a row without a version reads as version 0");
        db.GetDatabase().execute("DELETE FROM Aufrollung");
        Row stored = NumberedRow(7, 0);
        // Leaves the column out of the insert altogether, so that no version number is written for
        // the row.
        stored.erase("Version");
        Insert(stored);
        ASSERT_TRUE(rs.DoRequery(true));
        ASSERT_TRUE(rs.MoveFirstRecord(false));
        // One column since version 1 and one since version 8 must be blank, whereas an amount
        // present from version 0 must still come through.
        EXPECT_EQ(rs.AufrollungAVBemAlt, 0);
        EXPECT_EQ(rs.AufrollungPVBonusBemNeu, 0);
        EXPECT_EQ(rs.AufrollungBruttoneu, stored.at("AufrollungBruttoneu"));
    }
    EXPECT_TRUE(messages.texts().empty());
}

// Follows one block of values from a calculator into the buffer, into the table, back into the
// buffer and on into a second calculator. Each station is compared with the source, so a pair of
// swapped members is caught even if the way back would swap them again.
TEST_F(CAufRsTest, ARowAddedFromACalculatorStoresItsBlockAndGivesItBackUnchanged) {
    OpenChecked();
    CTarvCalc source;
    const Row values = Recalculation(0, 2017, 11, 2018, 2);
    for (const auto& [name, value] : values) {
        // AdrId and Version belong to the row and not to the calculator's block, so they are not
        // set there.
        if (name != "AdrId" && name != "Version") SetCalcValue(source, name, value);
    }
    SetCalcValue(source, "AufrollungSVSymbolalt", -1);  // widened again with its sign
    // Guards the test data: the two fields sit at positions 41 and 43 and hold 41.25 and 43.25. If
    // they were equal, the later checks could not notice one being stored in the other.
    ASSERT_NE(source.AufrollungDbBuakneu, source.AufrollungDzBuakneu);

    // Arbitrary marks that show whether CopyFromCalc touches the key members; the caller sets the
    // employee, and the copy has to leave it alone.
    rs.Id = 55;
    rs.AdrId = 12;
    rs.CopyFromCalc(source);
    EXPECT_EQ(rs.Id, 55);
    EXPECT_EQ(rs.AdrId, 12);
    ASSERT_TRUE(rs.AddRecord(true));

    const std::int64_t id = db.GetDatabase().lastInsertId();
    // Read from the source calculator and not from the values map, because the symbol was changed
    // to -1 after the map was built.
    Row expected = CalcValues(source);
    expected["AdrId"] = 12;
    expected["Version"] = CAufRs::kVersion;
    ExpectValues(Stored(id), expected);

    ASSERT_TRUE(rs.MoveFirstRecord(false));
    // The 55 set earlier is gone by now: the buffer carries the key that the database assigned on
    // insert.
    EXPECT_EQ(rs.Id, id);
    EXPECT_EQ(rs.AufrollungDbBuakneu, source.AufrollungDbBuakneu);
    EXPECT_EQ(rs.AufrollungDzBuakneu, source.AufrollungDzBuakneu);
    // A fresh calculator, so that matching values can only have come from the record set.
    CTarvCalc copy;
    rs.CopyToCalc(copy);
    EXPECT_EQ(CalcValues(copy), CalcValues(source));
    EXPECT_EQ(copy.AufrollungSVSymbolalt, -1);
    EXPECT_TRUE(messages.texts().empty());
}

// Checks that the sum selects by billing year and month, optionally by employee, and respects each
// row's version. For AufrollungDBBemalt the three April rows hold 9.25, 9.5 and 9.75: all
// employees give 28.5, employee 1 gives 18.75 and employee 2 gives 9.75.
TEST_F(CAufRsTest, ABillingMonthSumsItsRecalculatedMonthsIntoTheCalculator) {
    ASSERT_TRUE(rs.CheckTable());
    // Three months of 2018 recalculated and billed in April: two of employee 1, one of
    // employee 2 stored by an older release (version 4: no NeuFoeg, N80, N25d/e or PV bonus).
    const Row january = Recalculation(1, 2018, 1, 2018, 4, 0.25);
    // A different fraction per row lets the total reveal which rows went into it.
    const Row february = Recalculation(1, 2018, 2, 2018, 4, 0.5);
    Row march = Recalculation(2, 2018, 3, 2018, 4, 0.75);
    // The amounts newer than version 4 stay filled in the stored row, so adding them up without
    // looking at the version would give a wrong total.
    march["Version"] = 4;
    Insert(january);
    Insert(Recalculation(1, 2018, 3, 2018, 5));  // billed in May
    Insert(march);
    Insert(Recalculation(1, 2017, 2, 2017, 4));  // billed in April of the year before
    Insert(february);

    // Works out the expected calculator contents independently of the record set. Columns not
    // summed, and the short ones, stay in the map with 0, since CalcValues returns them as well.
    // An empty list yields zeros throughout.
    const auto sumOf = [](const std::vector<const Row*>& rows) {
        Row sums;
        for (const char* name : kShorts) sums[name] = 0;
        for (const AmountColumn& c : kAmounts) {
            double total = 0;
            for (const Row* row : rows) {
                // The version is tested per row, not per billing month: for AufrollungN80Neu
                // (since 6), January and February count and March is passed over.
                if (c.summed && row->at("Version") >= c.since) total += row->at(c.name);
            }
            sums[c.name] = total;
        }
        return sums;
    };
    const struct {
        const char* name;
        int adrId;  // 0: every employee
        int abrMonat;
        bool found;
        Row sums;
    } cases[] = {
        {"every employee", 0, 4, true, sumOf({&january, &february, &march})},
        {"employee 1", 1, 4, true, sumOf({&january, &february})},
        {"employee 2 (older row)", 2, 4, true, sumOf({&march})},
        {"employee without rows", 3, 4, false, sumOf({})},
        {"month without rows", 0, 6, false, sumOf({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc;
        // A calculator that held another month's recalculation; the NeuFoeg bases are left out
        // because the calculator keeps them when its block is cleared.
        for (const auto& [name, value] : NumberedRow(9, CAufRs::kVersion, 0.125)) {
            // Stale values expose a missing reset: a leftover 9.125 in AufrollungDBBemalt would
            // turn 28.5 into 37.625.
            if (name != "AdrId" && name != "Version" && name.find("NeuFoeg") == std::string::npos) {
                SetCalcValue(calc, name, value);
            }
        }
        // Set to a non-zero value beforehand, so that the 0 expected after the call proves that it
        // was cleared.
        calc.Aufrollung = 1;

        const bool found = c.adrId == 0 ? rs.AddPeriodToCalc(calc, 2018, c.abrMonat)
                                         : rs.AddEmployeePeriodToCalc(calc, c.adrId, 2018, c.abrMonat);
        // With no matching row the return value is false, yet the calculator must still be
        // emptied: the sums of those two cases are all zero. A caller therefore cannot count on
        // its old block surviving a false result.
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(CalcValues(calc), c.sums);
        EXPECT_EQ(calc.Aufrollung, 0);
        // Both methods have to leave the record set closed, whether or not they found rows.
        EXPECT_FALSE(rs.IsOpen());
    }
    EXPECT_TRUE(messages.texts().empty());
}

// A single row, recalculating January 2018 and billed in April 2018, is asked for in five ways.
// Only the billing year and month together may match, plus the employee where one is given;
// January finds nothing although the row is about January.
TEST_F(CAufRsTest, HasPeriodAsksForARowOfTheBillingMonth) {
    const struct {
        const char* name;
        int adrId;  // 0: every employee
        int abrJahr, abrMonat;
        bool found;
    } cases[] = {
        {"the billing month", 0, 2018, 4, true},
        {"a recalculated month is no billing month", 0, 2018, 1, false},
        {"the same month of another year", 0, 2017, 4, false},
        {"the employee's billing month", 5, 2018, 4, true},
        {"another employee", 6, 2018, 4, false},
    };
    ASSERT_TRUE(rs.CheckTable());
    Insert(Recalculation(5, 2018, 1, 2018, 4));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called on the class with just the database, so no record set has to be opened for the
        // question.
        const bool found = c.adrId == 0 ? CAufRs::HasPeriod(db, c.abrJahr, c.abrMonat)
                                        : CAufRs::HasEmployeePeriod(db, c.adrId, c.abrJahr, c.abrMonat);
        EXPECT_EQ(found, c.found);
    }
    EXPECT_TRUE(messages.texts().empty());
}

// The shared check drives the deletion; the two lambdas tell it how to add a row and how to
// identify the current one. The recalculated month serves as the row's position, so the pair of
// employee and month read from the buffer matches what was inserted.
TEST_F(CAufRsTest, DeleteEmployeeRemovesEveryRowOfTheEmployeeAndNoOtherUnderOneProgress) {
    ASSERT_TRUE(rs.CheckTable());
    CheckDeleteEmployee(
        db, rs, "Aufrollung", "AufrollungMonat", progress,
        [&](int adrId, int position) { Insert(Recalculation(adrId, 2018, position, 2018, 12)); },
        [&] { return std::pair<int, int>(rs.AdrId, rs.AufrollungMonat); });
    EXPECT_TRUE(messages.texts().empty());
}

// Both texts must open the same rows, so a statement without the placeholder has to pass through
// as it stands.
TEST_F(CAufRsTest, OpenSqlPutsTheTableNameIntoTheTextOrOpensItUnchanged) {
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        {"with %s", "SELECT * FROM %s WHERE AufrollungAbrMonat = 4 ORDER BY AufrollungSVSymbolalt"},
        {"without %s", "SELECT * FROM Aufrollung WHERE AufrollungAbrMonat = 4 ORDER BY AufrollungSVSymbolalt"},
    };
    ASSERT_TRUE(rs.CheckTable());
    // Employee 1 is inserted first but has the higher symbol, 5 against 1, and employee 3 is
    // billed in May. The expected result of 2 and then 1 therefore shows that both the WHERE and
    // the ORDER BY took effect.
    for (const auto& [adrId, symbol, abrMonat] : {std::tuple{1, 5, 4}, std::tuple{2, 1, 4}, std::tuple{3, 3, 5}}) {
        Row row = Recalculation(adrId, 2018, 1, 2018, abrMonat);
        row["AufrollungSVSymbolalt"] = symbol;
        Insert(row);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rs.OpenSql(c.sql));
        std::vector<int> employees;
        // The moves return false once no record is left, which ends the loop; an empty result
        // would skip the body and leave the list empty.
        for (bool more = rs.MoveFirstRecord(false); more; more = rs.MoveNextRecord(false)) employees.push_back(rs.AdrId);
        EXPECT_EQ(employees, (std::vector<int>{2, 1}));
    }
    EXPECT_TRUE(messages.texts().empty());
}

// Closing the database first makes the creation fail. The failure has to reach the caller as false
// and the user as at least one message; the wording is left open.
TEST_F(CAufRsTest, CheckFailsWithTheBoxWhenTheTableCannotBeMade) {
    ASSERT_TRUE(db.Close(true));
    EXPECT_FALSE(rs.CheckTable());
    EXPECT_FALSE(messages.texts().empty());
}
