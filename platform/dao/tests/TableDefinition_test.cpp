#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/TableDefinition.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace platform::dao;

namespace {

ColumnDefinition idColumn() { return {"Id", ColumnType::Integer32, 0, true, false}; }
ColumnDefinition textColumn(const char* name, int size, bool allowZeroLength = true) {
    return {name, ColumnType::Text, size, false, allowZeroLength};
}
IndexDefinition primaryOnId() { return {"Primary", {{"Id"}}, true, false}; }

class TableDefinitionTest : public ::testing::Test {
protected:
    void SetUp() override { db.create(folder / "t.mdb", "k"); }

    // A new table with an auto-increment Id, a text column Name of 10 characters and the
    // index "Primary".
    void makeTable(const char* table) {
        auto def = TableDefinition::create(db, table);
        def.addColumn(idColumn());
        def.addColumn(textColumn("Name", 10));
        def.createIndex(primaryOnId());
        def.append();
    }

    std::int64_t addRow(const char* table, const std::string& name) {
        auto s = db.prepare(std::string("INSERT INTO ") + table + " (Name) VALUES (?)");
        s.bind(1, name);
        s.execute();
        return db.lastInsertId();
    }

    TempFolder folder;
    Database db;
};

TEST_F(TableDefinitionTest, NewTableComesIntoBeingAtAppendWithItsColumnsAndIndexes) {
    auto def = TableDefinition::create(db, "Adressen");
    def.addColumn(idColumn());
    def.addColumn(textColumn("Suchname", 30));
    def.addColumn({"Art", ColumnType::Integer16});
    def.createIndex({"Index2", {{"Suchname"}, {"Id"}}, false, true});
    EXPECT_TRUE(def.hasColumn("SUCHNAME"));
    EXPECT_TRUE(def.hasIndex("index2"));
    EXPECT_FALSE(db.hasTable("Adressen"));

    def.append();
    EXPECT_FALSE(def.isNew());
    EXPECT_TRUE(db.hasTable("adressen"));
    EXPECT_EQ(db.columnNames("Adressen"), (std::vector<std::string>{"Id", "Suchname", "Art"}));
    EXPECT_TRUE(db.hasIndex("Adressen", "Index2"));
    EXPECT_FALSE(db.hasIndex("Adressen", "Primary"));

    auto again = TableDefinition::open(db, "Adressen");
    EXPECT_TRUE(again.hasIndex("INDEX2"));
    EXPECT_THROW(TableDefinition::create(db, "ADRESSEN"), DatabaseError);
    EXPECT_THROW(TableDefinition::open(db, "Texte"), DatabaseError);
}

TEST_F(TableDefinitionTest, SameIndexNameInTwoTablesDoesNotCollide) {
    makeTable("Postleitzahlen");
    makeTable("Texte");
    EXPECT_TRUE(db.hasIndex("Postleitzahlen", "Primary"));
    EXPECT_TRUE(db.hasIndex("Texte", "Primary"));
    EXPECT_FALSE(db.hasIndex("SVSymbole", "Primary"));
}

TEST_F(TableDefinitionTest, IdsAreNeverReused) {
    makeTable("SVSymbole");
    addRow("SVSymbole", "a");
    const std::int64_t highest = addRow("SVSymbole", "b");
    auto remove = db.prepare("DELETE FROM SVSymbole WHERE Id = ?");
    remove.bind(1, highest);
    remove.execute();
    EXPECT_GT(addRow("SVSymbole", "c"), highest);
    db.execute("DELETE FROM SVSymbole");
    EXPECT_GT(addRow("SVSymbole", "d"), highest + 1);
}

TEST_F(TableDefinitionTest, ExistingTableGainsColumnsAndIndexesAtOnce) {
    makeTable("Texte");
    addRow("Texte", "alt");
    auto def = TableDefinition::open(db, "Texte");
    def.addColumn({"Version", ColumnType::Integer16});
    def.createIndex({"Index1", {{"Name", true}}, false, false});
    EXPECT_EQ(db.columnNames("Texte"), (std::vector<std::string>{"Id", "Name", "Version"}));
    EXPECT_TRUE(db.hasIndex("Texte", "Index1"));

    auto s = db.prepare("SELECT Version FROM Texte");
    ASSERT_TRUE(s.step());
    EXPECT_TRUE(s.columnIsNull(0));  // rows written before keep Null

    // The row id can only be made with its table; a column or index exists only once.
    EXPECT_THROW(def.addColumn({"Nr", ColumnType::Integer32, 0, true}), DatabaseError);
    EXPECT_THROW(def.addColumn({"name", ColumnType::Double}), DatabaseError);
    EXPECT_THROW(def.createIndex({"INDEX1", {{"Id"}}}), DatabaseError);
}

TEST_F(TableDefinitionTest, TextColumnsKeepTheirLengthAndEmptyTextRules) {
    auto def = TableDefinition::create(db, "Werte");
    def.addColumn(textColumn("Kurz", 4));
    def.addColumn(textColumn("Pflicht", 0, false));
    def.append();
    struct Case { const char* name; std::string kurz; std::string pflicht; bool stored; };
    const Case cases[] = {
        {"fits", "abcd", "x", true},
        {"length counts characters", "Äöüß", "x", true},
        {"too long", "abcde", "x", false},
        {"empty where allowed", "", "x", true},
        {"empty where not allowed", "a", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = db.prepare("INSERT INTO Werte (Kurz, Pflicht) VALUES (?, ?)");
        s.bind(1, c.kurz);
        s.bind(2, c.pflicht);
        if (c.stored) {
            EXPECT_NO_THROW(s.execute());
        } else {
            try {
                s.execute();
                ADD_FAILURE() << "stored";
            } catch (const DatabaseError& e) {
                EXPECT_EQ(e.code() & 0xFF, 19);  // constraint
            }
        }
    }
}

TEST_F(TableDefinitionTest, NamesThatAreNotPlainAreRefused) {
    const char* names[] = {"", "1abc", "a b", "x\"; DROP TABLE y; --", "sqlite_master", "Straße",
                           "a.b"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_THROW(TableDefinition::create(db, name), DatabaseError);
        auto def = TableDefinition::create(db, "Gut");
        EXPECT_THROW(def.addColumn(textColumn(name, 5)), DatabaseError);
        EXPECT_THROW(def.createIndex({name, {{"Id"}}}), DatabaseError);
        EXPECT_THROW(def.createIndex({"Index1", {{name}}}), DatabaseError);
    }
    EXPECT_THROW(db.hasTable("a;b"), DatabaseError);
}

TEST_F(TableDefinitionTest, IndexNeedsColumnsOfItsTable) {
    auto def = TableDefinition::create(db, "Neu");
    def.addColumn(idColumn());
    EXPECT_THROW(def.createIndex({"Index1", {{"Fehlt"}}}), DatabaseError);
    EXPECT_THROW(def.createIndex({"Index1", {}}), DatabaseError);
    def.append();
    EXPECT_THROW(def.createIndex({"Index1", {{"Fehlt"}}}), DatabaseError);
    EXPECT_FALSE(db.hasIndex("Neu", "Index1"));
}

TEST_F(TableDefinitionTest, FailedAppendLeavesNoTable) {
    // A stray object under the name the new index needs makes the last step fail.
    db.execute("CREATE TABLE Fremd (x)");
    db.execute("CREATE INDEX [Halb.Index1] ON Fremd (x)");
    auto def = TableDefinition::create(db, "Halb");
    def.addColumn(idColumn());
    def.createIndex({"Index1", {{"Id"}}});
    EXPECT_THROW(def.append(), DatabaseError);
    EXPECT_FALSE(db.hasTable("Halb"));
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(TableDefinitionTest, IndexReadsBackItsFieldsAndWhetherItIsUnique) {
    makeTable("Texte");
    auto def = TableDefinition::open(db, "Texte");
    def.addColumn({"Nr", ColumnType::Integer16});
    def.createIndex({"Index1", {{"Name"}, {"Nr", true}}, false, false});
    def.createIndex({"Index2", {{"Nr"}}, false, true});

    const auto index1 = def.index("INDEX1");
    ASSERT_TRUE(index1.has_value());
    EXPECT_EQ(index1->name, "INDEX1");
    EXPECT_FALSE(index1->unique);
    ASSERT_EQ(index1->fields.size(), 2u);
    EXPECT_EQ(index1->fields[0].column, "Name");
    EXPECT_FALSE(index1->fields[0].descending);
    EXPECT_EQ(index1->fields[1].column, "Nr");
    EXPECT_TRUE(index1->fields[1].descending);
    EXPECT_TRUE(def.index("Index2")->unique);
    EXPECT_TRUE(def.index("Primary")->unique);
    EXPECT_FALSE(def.index("Index3").has_value());

    def.deleteIndex("index1");
    EXPECT_FALSE(db.hasIndex("Texte", "Index1"));
    EXPECT_THROW(def.deleteIndex("Index1"), DatabaseError);

    auto fresh = TableDefinition::create(db, "Neu");
    fresh.addColumn(idColumn());
    fresh.createIndex({"Index1", {{"Id"}}, false, true});
    EXPECT_TRUE(fresh.index("Index1")->unique);
    EXPECT_FALSE(fresh.index("Index2").has_value());
}

// A payroll-like table: Id, employee, month and an amount.
class UniqueIndexTest : public TableDefinitionTest {
protected:
    void SetUp() override {
        TableDefinitionTest::SetUp();
        auto def = TableDefinition::create(db, "Monate");
        def.addColumn(idColumn());
        def.addColumn({"AdrId", ColumnType::Integer32});
        def.addColumn({"Monat", ColumnType::Integer16});
        def.addColumn({"Betrag", ColumnType::Double});
        def.addColumn(textColumn("Text", 20));
        def.createIndex(primaryOnId());
        def.createIndex(periodIndex(false));
        def.append();
    }

    static IndexDefinition periodIndex(bool unique) { return {"Periode", {{"AdrId"}, {"Monat"}}, false, unique}; }

    void add(std::optional<int> adrId, int monat, double betrag, const std::string& text = "t") {
        auto s = db.prepare("INSERT INTO Monate (AdrId, Monat, Betrag, Text) VALUES (?, ?, ?, ?)");
        s.bind(1, adrId ? Value(std::int64_t{*adrId}) : Value{});
        s.bind(2, std::int64_t{monat});
        s.bind(3, betrag);
        s.bind(4, text);
        s.execute();
    }

    // "Id AdrId Monat Betrag Text" of every row in Id order; an empty column reads "-".
    std::vector<std::string> rows(const char* table) {
        auto s = db.prepare(std::string("SELECT Id, AdrId, Monat, Betrag, Text FROM ") + table + " ORDER BY Id");
        std::vector<std::string> result;
        while (s.step()) {
            std::string line;
            for (int i = 0; i < 5; ++i) line += (i ? " " : "") + (s.columnIsNull(i) ? "-" : s.columnText(i));
            result.push_back(line);
        }
        return result;
    }
};

TEST_F(UniqueIndexTest, SurplusRowsOfAKeyMoveAsideAndTheFirstStays) {
    add(1, 1, 10.5, "erste");
    add(1, 1, 11.5, "zweite");
    add(2, 1, 20);
    add(1, 1, 12.5, "dritte");
    add(std::nullopt, 1, 30);
    add(std::nullopt, 1, 31);
    add(1, 2, 40);

    auto def = TableDefinition::open(db, "Monate");
    EXPECT_EQ(def.makeUniqueIndex(periodIndex(false), "MonateDoppelt"), 2);
    EXPECT_EQ(rows("Monate"),
              (std::vector<std::string>{"1 1 1 10.5 erste", "3 2 1 20.0 t", "5 - 1 30.0 t", "6 - 1 31.0 t",
                                        "7 1 2 40.0 t"}));
    EXPECT_EQ(rows("MonateDoppelt"), (std::vector<std::string>{"2 1 1 11.5 zweite", "4 1 1 12.5 dritte"}));
    EXPECT_TRUE(def.index("Periode")->unique);
    EXPECT_THROW(add(2, 1, 21), DatabaseError);
    add(std::nullopt, 1, 32);  // an empty key breaks nothing

    // Checked again: nothing left to move, the index stays.
    EXPECT_EQ(def.makeUniqueIndex(periodIndex(false), "MonateDoppelt"), 0);
    EXPECT_EQ(rows("MonateDoppelt"), (std::vector<std::string>{"2 1 1 11.5 zweite", "4 1 1 12.5 dritte"}));
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(UniqueIndexTest, AnAsideTableOfAnEarlierCheckGainsTheColumnsItLacks) {
    db.execute("CREATE TABLE MonateDoppelt (Id INTEGER, AdrId INTEGER)");
    add(3, 4, 1.25, "a");
    add(3, 4, 2.25, "b");
    auto def = TableDefinition::open(db, "Monate");
    EXPECT_EQ(def.makeUniqueIndex(periodIndex(true), "MonateDoppelt"), 1);
    EXPECT_EQ(rows("MonateDoppelt"), (std::vector<std::string>{"2 3 4 2.25 b"}));
}

TEST_F(UniqueIndexTest, AFailedMoveLeavesTableAndIndexAsTheyWere) {
    // An aside table that refuses the rows makes the move fail half way.
    db.execute("CREATE TABLE MonateDoppelt (Id INTEGER, AdrId INTEGER, Monat INTEGER, Betrag DOUBLE, "
               "Text TEXT CHECK (Text IS NULL))");
    add(5, 6, 1, "a");
    add(5, 6, 2, "b");
    auto def = TableDefinition::open(db, "Monate");
    EXPECT_THROW(def.makeUniqueIndex(periodIndex(false), "MonateDoppelt"), DatabaseError);
    EXPECT_EQ(rows("Monate"), (std::vector<std::string>{"1 5 6 1.0 a", "2 5 6 2.0 b"}));
    EXPECT_TRUE(rows("MonateDoppelt").empty());
    ASSERT_TRUE(def.index("Periode").has_value());
    EXPECT_FALSE(def.index("Periode")->unique);
    EXPECT_FALSE(db.inTransaction());

    EXPECT_THROW(def.makeUniqueIndex(periodIndex(false), "Monate"), DatabaseError);
    EXPECT_THROW(def.makeUniqueIndex({"Periode", {{"Fehlt"}}}, "MonateDoppelt"), DatabaseError);
}

}  // namespace
