#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/FileKeys.h"
#include "platform/testing/TempFolder.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using platform::dao::Database;
using platform::dao::FunctionArguments;
using platform::dao::FunctionScope;
using platform::dao::DatabaseError;

namespace {

constexpr const char* kKey = "Schlüssel 1";

// Expects the call to throw a DatabaseError and returns it.
template <typename F>
std::optional<DatabaseError> failureOf(F&& f) {
    try {
        f();
    } catch (const DatabaseError& e) {
        return e;
    }
    return std::nullopt;
}

class DatabaseTest : public ::testing::Test {
protected:
    // A database file holding one table with one row, closed again.
    std::filesystem::path makeFile(const std::string& name, const std::string& key = kKey) {
        const auto file = folder / name;
        Database db;
        db.create(file, key);
        db.execute("CREATE TABLE t (x TEXT)");
        auto insert = db.prepare("INSERT INTO t (x) VALUES (?)");
        insert.bind(1, std::string("Inhalt"));
        insert.execute();
        return file;
    }

    static std::string readOnlyRow(Database& db) {
        auto s = db.prepare("SELECT x FROM t");
        EXPECT_TRUE(s.step());
        return s.columnText(0);
    }

    TempFolder folder;
};

TEST_F(DatabaseTest, CreatedFileReopensWithItsKeyAndIsUnreadableWithoutIt) {
    const auto file = makeFile("a.mdb");

    Database db;
    db.open(file, kKey);
    EXPECT_EQ(readOnlyRow(db), "Inhalt");
    db.close();

    const std::string bytes = readBytes(file);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));

    // The engine itself, given no key, cannot read it either.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr),
              SQLITE_NOTADB);
    sqlite3_close(raw);
}

TEST_F(DatabaseTest, RefusedOpenChangesNothingOnDisk) {
    const auto file = makeFile("a.mdb");
    struct Case { const char* name; std::filesystem::path path; std::string key; int code; };
    const Case cases[] = {
        {"wrong key", file, "falsch", SQLITE_NOTADB},
        {"empty key", file, "", SQLITE_MISUSE},
        {"missing file", folder / "b.mdb", kKey, SQLITE_CANTOPEN},
        {"missing folder", folder / "gibtsnicht" / "a.mdb", kKey, SQLITE_CANTOPEN},
    };
    const std::string before = readBytes(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database db;
        const auto error = failureOf([&] { db.open(c.path, c.key); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code() & 0xFF, c.code);
        EXPECT_FALSE(error->description().empty());
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"a.mdb"});
    }
}

TEST_F(DatabaseTest, RefusedCreateNeverTakesOverOrLeavesAFile) {
    const auto existing = makeFile("a.mdb");
    const std::string before = readBytes(existing);
    struct Case { const char* name; std::filesystem::path path; std::string key; };
    const Case cases[] = {
        {"file exists", existing, kKey},
        {"missing folder", folder / "gibtsnicht" / "b.mdb", kKey},
        {"empty key would not encrypt", folder / "b.mdb", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database db;
        EXPECT_TRUE(failureOf([&] { db.create(c.path, c.key); }).has_value());
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(readBytes(existing), before);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"a.mdb"});
    }
}

TEST_F(DatabaseTest, OpenConnectionRefusesASecondFileAndStaysUsable) {
    const auto file = makeFile("a.mdb");
    Database db;
    db.open(file, kKey);
    EXPECT_TRUE(failureOf([&] { db.create(folder / "b.mdb", kKey); }).has_value());
    EXPECT_TRUE(failureOf([&] { db.open(file, kKey); }).has_value());
    EXPECT_EQ(readOnlyRow(db), "Inhalt");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"a.mdb"});
}

TEST_F(DatabaseTest, ChangedKeyReplacesTheOldOne) {
    const auto file = makeFile("a.mdb");
    {
        Database db;
        db.open(file, kKey);
        db.changeKey("neuer Schlüssel");
    }
    Database db;
    EXPECT_TRUE(failureOf([&] { db.open(file, kKey); }).has_value());
    db.open(file, "neuer Schlüssel");
    EXPECT_EQ(readOnlyRow(db), "Inhalt");
}

// The engine reads a file with a key of its own making: either from the password, or raw.
int engineReadsWith(const std::filesystem::path& file, const std::string& key) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_key(raw, key.data(), static_cast<int>(key.size()));
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "SELECT count(*) FROM t", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return rc;
}

TEST_F(DatabaseTest, KeyDerivedOnceIsTheEnginesOwnAndRightForEachFile) {
    // Two files under one password have salts of their own, so keys of their own.
    const auto first = makeFile("a.mdb");
    const auto second = makeFile("b.mdb");
    const auto firstKey = platform::dao::derivedFileKey(first, kKey);
    const auto secondKey = platform::dao::derivedFileKey(second, kKey);
    ASSERT_TRUE(firstKey && secondKey);
    EXPECT_NE(*firstKey, *secondKey);
    EXPECT_EQ(engineReadsWith(first, *firstKey), SQLITE_OK);
    EXPECT_EQ(engineReadsWith(second, *secondKey), SQLITE_OK);
    EXPECT_EQ(engineReadsWith(first, *secondKey), SQLITE_NOTADB);
    // Asked again, from the cache: the same key.
    EXPECT_EQ(platform::dao::derivedFileKey(first, kKey), firstKey);
    EXPECT_NE(platform::dao::derivedFileKey(first, "falsch"), firstKey);

    // A file that holds no salt yet has no derived key.
    std::ofstream(folder / "leer.mdb").close();
    EXPECT_FALSE(platform::dao::derivedFileKey(folder / "leer.mdb", kKey).has_value());
}

TEST_F(DatabaseTest, OpensAgainAndAgainAndStillRefusesAWrongKey) {
    const auto file = makeFile("a.mdb");
    for (const char* step : {"first", "from the cache", "again"}) {
        SCOPED_TRACE(step);
        Database db;
        db.open(file, kKey);
        EXPECT_EQ(readOnlyRow(db), "Inhalt");
    }
    Database db;
    const auto error = failureOf([&] { db.open(file, "falsch"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code() & 0xFF, SQLITE_NOTADB);
    EXPECT_FALSE(db.isOpen());
    db.open(file, kKey);
    EXPECT_EQ(readOnlyRow(db), "Inhalt");
}

// The engine's default derivation of a file key, for the whole process, while it lives.
class EngineKeyDerivationRounds {
public:
    explicit EngineKeyDerivationRounds(int rounds) { set(rounds); }
    ~EngineKeyDerivationRounds() { set(64000); }

private:
    static void set(int rounds) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
        const std::string pragma = "PRAGMA cipher_default_kdf_iter = " + std::to_string(rounds);
        EXPECT_EQ(sqlite3_exec(raw, pragma.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
};

// An engine that derives keys otherwise than by its old defaults (a newer version does) makes
// files the key derived here does not fit: they open with the password itself.
TEST_F(DatabaseTest, FileWithOtherKeyDerivationStillOpensWithItsPassword) {
    EngineKeyDerivationRounds otherEngine(4000);
    const auto file = makeFile("a.mdb");
    EXPECT_EQ(engineReadsWith(file, *platform::dao::derivedFileKey(file, kKey)), SQLITE_NOTADB);
    for (const char* step : {"first", "again"}) {
        SCOPED_TRACE(step);
        Database db;
        db.open(file, kKey);
        EXPECT_EQ(readOnlyRow(db), "Inhalt");
    }
    Database db;
    EXPECT_TRUE(failureOf([&] { db.open(file, "falsch"); }).has_value());
}

TEST_F(DatabaseTest, CloseFinalizesStatementsThatOutliveIt) {
    const auto file = makeFile("a.mdb");
    std::optional<platform::dao::Statement> left;
    {
        Database db;
        db.open(file, kKey);
        left.emplace(db.prepare("SELECT x FROM t"));
        ASSERT_TRUE(left->step());
        db.close();
        EXPECT_FALSE(left->isValid());
        EXPECT_TRUE(failureOf([&] { left->step(); }).has_value());
        EXPECT_FALSE(db.isOpen());
        db.close();  // closing twice is harmless
    }
    left.reset();  // the database is gone; the statement must not touch it
}

TEST_F(DatabaseTest, PrepareTakesExactlyOneStatement) {
    const auto file = makeFile("a.mdb");
    Database db;
    db.open(file, kKey);
    EXPECT_TRUE(failureOf([&] { db.prepare("SELECT 1; DROP TABLE t"); }).has_value());
    EXPECT_TRUE(failureOf([&] { db.prepare("  "); }).has_value());
    EXPECT_TRUE(db.hasTable("t"));
}

// A function of SQL gathers from every row inside the engine while its scope lives: the newest
// scope answers, even while another statement of the connection is running; outside a scope, or
// when its body throws, the statement fails; a connection opened anew defines it anew.
TEST_F(DatabaseTest, AFunctionScopeAnswersForEveryRowWhileItLives) {
    const auto file = makeFile("a.mdb");
    Database db;
    db.open(file, kKey);
    db.execute("INSERT INTO t (x) VALUES ('zweiter'), (NULL), ('dritter')");
    const auto countWhere = [&db](const std::string& condition) {
        auto s = db.prepare("SELECT count(*) FROM t WHERE " + condition);
        EXPECT_TRUE(s.step());
        return s.columnInt64(0);
    };
    for (int opening = 0; opening < 2; ++opening) {
        std::vector<std::string> seen;
        {
            const FunctionScope gather(db, "Sammle", 2, [&seen](const FunctionArguments& row) -> std::int64_t {
                const auto bytes = row.bytes(0);
                seen.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                return row.int64(1) != 0 && !bytes.empty() ? 1 : 0;
            });
            // The first row read before the second scope begins: the statement is running.
            auto running = db.prepare("SELECT x FROM t WHERE Sammle(x, 1)");
            ASSERT_TRUE(running.step());
            {
                int calls = 0;
                const FunctionScope inner(db, "Sammle", 2, [&calls](const FunctionArguments&) -> std::int64_t {
                    ++calls;
                    return 0;
                });
                EXPECT_EQ(countWhere("Sammle(x, 1)"), 0);
                EXPECT_EQ(calls, 4);
            }
            std::vector<std::string> chosen{running.columnText(0)};
            while (running.step()) chosen.push_back(running.columnText(0));
            EXPECT_EQ(chosen, (std::vector<std::string>{"Inhalt", "zweiter", "dritter"}));
            EXPECT_EQ(seen, (std::vector<std::string>{"Inhalt", "zweiter", "", "dritter"}));
            EXPECT_EQ(countWhere("Sammle(x, x = 'dritter')"), 1);
            const FunctionScope throwing(db, "Sammle", 2, [](const FunctionArguments&) -> std::int64_t {
                throw std::runtime_error("kaputt");
            });
            EXPECT_TRUE(failureOf([&] { countWhere("Sammle(x, 1)"); }).has_value());
        }
        EXPECT_TRUE(failureOf([&] { countWhere("Sammle(x, 1)"); }).has_value());
        db.close();
        db.open(file, kKey);
    }
}

}  // namespace
