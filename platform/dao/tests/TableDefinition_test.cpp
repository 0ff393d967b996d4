#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/TableDefinition.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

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

}  // namespace
