#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/TextCollation.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

using namespace platform::dao;

namespace {

TEST(TextCollation, OrdersLikeAGermanDictionaryIgnoringCase) {
    struct Case { const char* a; const char* b; int expected; };
    const Case cases[] = {
        {"abc", "ABC", 0},
        {"Müller", "MÜLLER", 0},
        {"Œuvre", "œuvre", 0},
        {"Muller", "Müller", -1},    // an accent counts only between otherwise equal words
        {"Müller", "Mullerz", -1},   // ü sorts with u
        {"Ärztin", "Bauer", -1},     // Ä sorts with A, not after Z
        {"Arzt", "Ärztin", -1},
        {"Öl", "Om", -1},
        {"Strasse", "Straße", -1},   // ß is ss, but not the same word
        {"Straße", "Strassen", -1},
        {"Éclair", "eclair", 1},
        {"", "a", -1},
        {"a", "a ", -1},
        {"St.Pölten", "Stadt", -1},
        {"\xff", "\xfe", 1},          // bytes that are not UTF-8 stay distinct
        {"\xc3", "\xc3\xa4", 1},      // a cut-off sequence is a bad byte: after the letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(compareGermanText(c.a, c.b), c.expected);
        EXPECT_EQ(compareGermanText(c.b, c.a), -c.expected);
    }
}

class CollatedTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.create(folder / "c.mdb", "k");
        auto def = TableDefinition::create(db, "Adressen");
        def.addColumn({"Id", ColumnType::Integer32, 0, true, false});
        def.addColumn({"Suchname", ColumnType::Text, 30});
        def.createIndex({"Index2", {{"Suchname"}}, false, true});
        def.append();
        for (const char* name : {"Zeh", "ärger", "Oma", "Bauer", "Öl", "müller", "Ärztin", "arzt",
                                 "Muller"}) {
            add(name);
        }
    }

    void add(const std::string& name) {
        auto s = db.prepare("INSERT INTO Adressen (Suchname) VALUES (?)");
        s.bind(1, name);
        s.execute();
    }

    std::vector<std::string> names(const char* sql, const std::string& value = {}) {
        auto s = db.prepare(sql);
        if (!value.empty()) s.bind(1, value);
        std::vector<std::string> result;
        while (s.step()) result.push_back(s.columnText(0));
        return result;
    }

    TempFolder folder;
    Database db;
};

TEST_F(CollatedTableTest, SortsFindsAndIndexesWithoutRegardToCase) {
    EXPECT_EQ(names("SELECT Suchname FROM Adressen ORDER BY Suchname"),
              (std::vector<std::string>{"ärger", "arzt", "Ärztin", "Bauer", "Muller", "müller",
                                        "Öl", "Oma", "Zeh"}));
    EXPECT_EQ(names("SELECT Suchname FROM Adressen WHERE Suchname = ?", "MÜLLER"),
              std::vector<std::string>{"müller"});
    EXPECT_EQ(names("SELECT Suchname FROM Adressen WHERE Suchname = ?", "BAUER"),
              std::vector<std::string>{"Bauer"});
    EXPECT_THROW(add("ZEH"), DatabaseError);  // the unique index sees the same word
}

}  // namespace
