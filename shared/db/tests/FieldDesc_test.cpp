#include "shared/db/FieldDesc.h"

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

using namespace platform::dao;

namespace {

// A column list in the form the tables write them, ended by kind -1.
const FieldDesc kTexte[] = {
    {0, "Id", dbLong, 0, dbAutoIncrField, 0},
    {0, "Art", dbInteger, 0, dbFixedField, 0},
    {0, "Text", dbText, 30, dbVariableField, 1},
    {0, "Betrag", dbDouble, 0, dbFixedField, 0},
    {-1, "", 0, 0, 0, 0},
};

TEST(FieldDesc, ColumnListBuildsItsTable) {
    TempFolder folder;
    Database db;
    db.create(folder / "f.mdb", "k");
    auto def = TableDefinition::create(db, "Texte");
    for (const FieldDesc* d = kTexte; d->kind != -1; ++d) def.addColumn(columnFromDao(*d));
    def.append();
    EXPECT_EQ(db.columnNames("Texte"),
              (std::vector<std::string>{"Id", "Art", "Text", "Betrag"}));

    auto add = db.prepare("INSERT INTO Texte (Art, Text, Betrag) VALUES (?, ?, ?)");
    add.bind(1, std::int64_t{3});
    add.bind(2, std::string(30, 'x'));
    add.bind(3, std::int64_t{2});  // a whole number in a double column reads back as a double
    add.execute();
    auto read = db.prepare("SELECT Id, typeof(Art), typeof(Betrag) FROM Texte");
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.columnInt64(0), 1);
    EXPECT_EQ(read.columnText(1), "integer");
    EXPECT_EQ(read.columnText(2), "real");

    add.reset();
    add.bind(2, std::string(31, 'x'));
    EXPECT_THROW(add.execute(), DatabaseError);  // longer than the list allows
}

TEST(FieldDesc, TypeTheLayerDoesNotHoldIsRefused) {
    const FieldDesc boolean = {0, "Aktiv", 1, 0, dbFixedField, 0};  // DAO's dbBoolean
    EXPECT_THROW(columnFromDao(boolean), DatabaseError);
}

}  // namespace
