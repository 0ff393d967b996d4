#include "payroll_app/core/db/CachedStatements.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/dao/Value.h"
#include "platform/testing/TempFolder.h"

using platform::dao::Database;

namespace {

const std::string kRead = "SELECT v FROM t";

// A file holding one row whose value names it.
std::filesystem::path MakeFile(const TempFolder& folder, const std::string& name) {
    const std::filesystem::path file = folder / (name + ".mdb");
    Database db;
    db.create(file, "k");
    db.execute("CREATE TABLE t (v TEXT)");
    auto add = db.prepare("INSERT INTO t (v) VALUES (?)");
    add.bind(1, platform::dao::Value(name));
    add.execute();
    db.close();
    return file;
}

std::string ReadThrough(CachedStatements& cache, Database& db) {
    platform::dao::Statement& read = cache.Get(db, 0, kRead);
    const std::string value = read.step() ? read.columnText(0) : std::string("(none)");
    read.reset();
    return value;
}

TEST(CachedStatementsTest, AFileOpenedInTheSameDatabaseIsReadThroughStatementsOfItsOwn) {
    TempFolder folder;
    const auto first = MakeFile(folder, "first");
    const auto second = MakeFile(folder, "second");
    CachedStatements cache;

    // The same Database closed and opened on another file.
    Database db;
    db.open(first, "k");
    EXPECT_EQ(ReadThrough(cache, db), "first");
    db.close();
    db.open(second, "k");
    EXPECT_EQ(ReadThrough(cache, db), "second");
    db.close();

    // A Database made anew where the last one lived.
    std::optional<Database> at;
    at.emplace();
    at->open(first, "k");
    EXPECT_EQ(ReadThrough(cache, *at), "first");
    const Database* address = &*at;
    at.reset();
    at.emplace();
    ASSERT_EQ(&*at, address);
    at->open(second, "k");
    EXPECT_EQ(ReadThrough(cache, *at), "second");
}

TEST(CachedStatementsTest, KeepsStatementsOnlyForConnectionsStillOpen) {
    TempFolder folder;
    const auto file = MakeFile(folder, "file");
    CachedStatements cache;
    // Each file open of a long session is a connection of its own, in a Database of its own.
    std::vector<std::unique_ptr<Database>> sessions;
    for (int open = 0; open < 4; ++open) {
        sessions.push_back(std::make_unique<Database>());
        sessions.back()->open(file, "k");
        EXPECT_EQ(ReadThrough(cache, *sessions.back()), "file");
        sessions.back()->close();
    }
    EXPECT_EQ(cache.KeptConnections(), 1u);

    // Two connections open at once keep theirs, each its own.
    Database one, two;
    one.open(file, "k");
    two.open(file, "k");
    platform::dao::Statement& ofOne = cache.Get(one, 0, kRead);
    platform::dao::Statement& ofTwo = cache.Get(two, 0, kRead);
    EXPECT_NE(&ofOne, &ofTwo);
    EXPECT_EQ(&cache.Get(one, 0, kRead), &ofOne);
    EXPECT_EQ(cache.KeptConnections(), 2u);
}

// A reader holds one statement while it prepares the next: the first stays where it is, valid,
// with its row.
TEST(CachedStatementsTest, AStatementHandedOutStaysUsableWhileOthersArePrepared) {
    TempFolder folder;
    const auto file = MakeFile(folder, "file");
    Database db;
    db.open(file, "k");
    CachedStatements cache;
    platform::dao::Statement& first = cache.Get(db, 0, kRead);
    ASSERT_TRUE(first.step());
    for (std::size_t slot = 1; slot < 40; ++slot) cache.Get(db, slot, "SELECT count(*) FROM t");
    EXPECT_EQ(&cache.Get(db, 0, kRead), &first);
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(first.step());
    EXPECT_EQ(first.columnText(0), "file");
}

}  // namespace
