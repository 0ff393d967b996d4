#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>
#include <limits>

using platform::dao::Database;
using platform::dao::DatabaseError;
using platform::dao::Value;

namespace {

class StatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.create(folder / "s.mdb", "k");
        db.execute("CREATE TABLE t (Id INTEGER PRIMARY KEY AUTOINCREMENT, v)");
    }

    std::int64_t insert(const Value& v) {
        auto s = db.prepare("INSERT INTO t (v) VALUES (?)");
        s.bind(1, v);
        s.execute();
        return db.lastInsertId();
    }

    TempFolder folder;
    Database db;
};

TEST_F(StatementTest, BoundValuesRoundTripAndFindThemselves) {
    struct Case { const char* name; Value value; };
    const Case cases[] = {
        {"apostrophe", std::string("O'Brien")},
        {"percent sign", std::string("100 %")},
        {"format characters", std::string("%s %d %n")},
        {"statement text", std::string("'); DROP TABLE t; --")},
        {"umlauts", std::string("Straße Ärger Öl")},
        {"empty text", std::string()},
        {"embedded zero", std::string("a\0b", 3)},
        {"null", std::monostate{}},
        {"largest long", std::numeric_limits<std::int64_t>::max()},
        {"negative", std::int64_t{-32768}},
        {"double", 1234.56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t id = insert(c.value);

        auto byId = db.prepare("SELECT v FROM t WHERE Id = ?");
        byId.bind(1, id);
        ASSERT_TRUE(byId.step());
        EXPECT_EQ(byId.columnValue(0), c.value);
        EXPECT_EQ(byId.columnIsNull(0), std::holds_alternative<std::monostate>(c.value));

        if (!std::holds_alternative<std::monostate>(c.value)) {
            auto byValue = db.prepare("SELECT Id FROM t WHERE v = ?");
            byValue.bind(1, c.value);
            ASSERT_TRUE(byValue.step());
            EXPECT_EQ(byValue.columnInt64(0), id);
            EXPECT_FALSE(byValue.step());
        }
    }
    EXPECT_TRUE(db.hasTable("t"));
}

// A statement run for many rows binds each row's text and bytes without a copy: every row keeps
// what was bound for it, though the caller's buffers are overwritten for the next; bytes are read
// back as bytes, a text as a text, and an empty value of either is no Null.
TEST_F(StatementTest, ValuesBoundWithoutACopyAreStoredRowByRow) {
    auto add = db.prepare("INSERT INTO t (Id, v) VALUES (?, ?)");
    std::string text;
    std::vector<unsigned char> bytes;
    struct Case { bool asBytes; std::string value; };
    const Case cases[] = {{false, "Straße"}, {true, std::string("\0\x01\xff", 3)}, {false, ""}, {true, ""},
                          {false, std::string(300, 'x')}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        add.bindInt64(1, static_cast<std::int64_t>(i + 1));
        if (cases[i].asBytes) {
            bytes.assign(cases[i].value.begin(), cases[i].value.end());
            add.bindBlobKept(2, bytes);
        } else {
            text = cases[i].value;
            add.bindTextKept(2, text);
        }
        add.execute();
        text.assign(text.size(), '?');  // the caller's buffers change once the row is written
        std::fill(bytes.begin(), bytes.end(), 0x55);
    }
    auto read = db.prepare("SELECT v FROM t ORDER BY Id");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.size());
        ASSERT_TRUE(read.step());
        EXPECT_EQ(read.columnIsBlob(0), c.asBytes);
        EXPECT_FALSE(read.columnIsNull(0));
        const auto stored = read.columnBlob(0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.data()), stored.size()), c.value);
    }
    EXPECT_FALSE(read.step());
}

TEST_F(StatementTest, ColumnsAreFoundByNameWithoutRegardToCase) {
    auto s = db.prepare("SELECT Id, v FROM t");
    EXPECT_EQ(s.columnIndex("ID"), 0);
    EXPECT_EQ(s.columnIndex("V"), 1);
    EXPECT_EQ(s.columnIndex("w"), -1);
    EXPECT_EQ(s.columnName(1), "v");
}

TEST_F(StatementTest, ReadingNeedsACurrentRow) {
    insert(std::int64_t{1});
    auto s = db.prepare("SELECT v FROM t");
    EXPECT_THROW(s.columnInt64(0), DatabaseError);  // before the first step
    ASSERT_TRUE(s.step());
    EXPECT_THROW(s.columnInt64(1), DatabaseError);  // no such column
    EXPECT_FALSE(s.step());
    EXPECT_THROW(s.columnInt64(0), DatabaseError);  // past the end
    s.reset();
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.columnInt64(0), 1);
}

TEST_F(StatementTest, FailedStepReportsTheEngineErrorAndCanRunAgain) {
    db.execute("CREATE TABLE u (x INTEGER NOT NULL)");
    auto s = db.prepare("INSERT INTO u (x) VALUES (?)");
    s.bind(1, std::monostate{});
    try {
        s.execute();
        FAIL() << "a Null in a NOT NULL column was stored";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code() & 0xFF, 19);  // constraint
        EXPECT_NE(e.context().find("INSERT INTO u"), std::string::npos);
        EXPECT_FALSE(e.engineMessage().empty());
    }
    s.bind(1, std::int64_t{5});
    s.execute();
    EXPECT_EQ(db.changes(), 1);
}

}  // namespace
