#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/ReadScope.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

using platform::dao::Database;
using platform::dao::DatabaseError;
using platform::dao::ReadScope;
using platform::dao::Rewound;

namespace {

// One file, the reader's connection and another user's.
class ReadScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto file = folder / "r.mdb";
        reader.create(file, "k");
        reader.execute("CREATE TABLE t (x INTEGER)");
        reader.execute("INSERT INTO t (x) VALUES (1)");
        other.open(file, "k");
        // The other user does not wait long for a lock the reader holds.
        other.setBusyTimeout(std::chrono::milliseconds(20));
    }

    std::int64_t count() {
        auto s = reader.prepare("SELECT count(*) FROM t");
        s.step();
        return s.columnInt64(0);
    }

    TempFolder folder;
    Database reader;
    Database other;
};

TEST_F(ReadScopeTest, ReadsAsOfOneMomentWithoutTakingTheWriteLock) {
    {
        ReadScope scope(reader);
        EXPECT_EQ(count(), 1);
        // The other user may begin a store meanwhile: the read holds no write lock ...
        other.beginTransaction();
        other.execute("INSERT INTO t (x) VALUES (2)");
        // ... but commits it only once the read is done.
        EXPECT_THROW(other.commit(), DatabaseError);
        EXPECT_EQ(count(), 1);
        scope.commit();
        EXPECT_FALSE(reader.inTransaction());
    }
    other.commit();
    EXPECT_EQ(count(), 2);

    // A scope left without its commit ends its read all the same.
    {
        ReadScope scope(reader);
        EXPECT_EQ(count(), 2);
    }
    EXPECT_FALSE(reader.inTransaction());
    other.execute("INSERT INTO t (x) VALUES (3)");
    EXPECT_EQ(count(), 3);
}

TEST_F(ReadScopeTest, InsideAStoreItLeavesTheTransactionToTheStore) {
    reader.beginTransaction();
    reader.execute("INSERT INTO t (x) VALUES (2)");
    {
        ReadScope scope(reader);
        EXPECT_EQ(count(), 2);
        scope.commit();
    }
    EXPECT_TRUE(reader.inTransaction());
    { ReadScope left(reader); }
    EXPECT_TRUE(reader.inTransaction());
    reader.rollback();
    EXPECT_EQ(count(), 1);
}

TEST_F(ReadScopeTest, RewoundStatementHoldsNoReadOnceItsScopeEnds) {
    reader.execute("INSERT INTO t (x) VALUES (2)");
    auto read = reader.prepare("SELECT x FROM t ORDER BY x");
    ASSERT_TRUE(read.step());
    ASSERT_TRUE(read.step());
    {
        // Before its first row again, whatever the last use left.
        Rewound rewound(read);
        ASSERT_TRUE(read.step());
        EXPECT_EQ(read.columnInt64(0), 1);
    }
    // The statement stopped half-way holds no lock: the other user's write goes through at once.
    EXPECT_NO_THROW(other.execute("INSERT INTO t (x) VALUES (3)"));
    EXPECT_EQ(count(), 3);

    // A statement whose connection closed is left as it is.
    auto stale = reader.prepare("SELECT x FROM t");
    {
        Rewound rewound(stale);
        reader.close();
    }
    EXPECT_FALSE(stale.isValid());
}

}  // namespace
