#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/Transaction.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

using namespace platform::dao;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = folder / "t.mdb";
        db.create(file, "k");
        db.execute("CREATE TABLE t (x INTEGER)");
    }

    void add(std::int64_t x) {
        auto s = db.prepare("INSERT INTO t (x) VALUES (?)");
        s.bind(1, x);
        s.execute();
    }

    std::int64_t count() {
        auto s = db.prepare("SELECT count(*) FROM t");
        s.step();
        return s.columnInt64(0);
    }

    TempFolder folder;
    std::filesystem::path file;
    Database db;
};

TEST_F(TransactionTest, RolledBackTransactionLeavesNoRow) {
    db.beginTransaction();
    EXPECT_TRUE(db.inTransaction());
    add(1);
    db.rollback();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(), 0);

    // A store that fails half-way through rolls back as its scope ends.
    try {
        Transaction store(db);
        add(2);
        throw std::runtime_error("second table failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(count(), 0);

    // So does a table appended within it.
    {
        Transaction store(db);
        auto def = TableDefinition::create(db, "Neu");
        def.addColumn({"Id", ColumnType::Integer32, 0, true});
        def.append();
        store.rollback();
    }
    EXPECT_FALSE(db.hasTable("Neu"));
}

TEST_F(TransactionTest, CommittedRowsSurviveReopening) {
    {
        Transaction store(db);
        add(1);
        add(2);
        store.commit();
    }
    db.close();
    db.open(file, "k");
    EXPECT_EQ(count(), 2);
}

TEST_F(TransactionTest, InsideAnOuterTransactionItIsASavepoint) {
    Transaction outer(db);
    add(1);
    {
        Transaction failed(db);
        EXPECT_TRUE(failed.isSavepoint());
        add(2);
    }  // rolled back alone
    {
        Transaction kept(db);
        add(3);
        kept.commit();
    }
    {
        Transaction undone(db);
        add(4);
        undone.rollback();
    }
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(count(), 2);
    outer.commit();
    EXPECT_FALSE(db.inTransaction());

    auto s = db.prepare("SELECT group_concat(x) FROM (SELECT x FROM t ORDER BY x)");
    s.step();
    EXPECT_EQ(s.columnText(0), "1,3");
}

TEST_F(TransactionTest, ASavepointKeptIsLostWhenTheOuterTransactionRollsBack) {
    {
        Transaction outer(db);
        {
            Transaction inner(db);
            add(1);
            inner.commit();
        }
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(), 0);

    // Alone, the same scope is a transaction of its own and commits.
    {
        Transaction alone(db);
        EXPECT_FALSE(alone.isSavepoint());
        add(1);
        alone.commit();
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(TransactionTest, ASavepointWhoseOuterTransactionEndedRollsBackQuietly) {
    Transaction outer(db);
    Transaction inner(db);
    add(1);
    outer.rollback();  // ends the savepoint too
    EXPECT_NO_THROW(inner.rollback());
    EXPECT_EQ(count(), 0);
}

// The transaction mark tells a caller whether what it noted inside a write transaction still
// holds: it moves with every begin, end and rollback, however they are run, and with nothing else.
TEST_F(TransactionTest, TheMarkMovesWithEveryBeginEndAndRollbackAndNothingElse) {
    struct Step {
        const char* name;
        std::function<void()> run;
        bool moves;
    };
    std::optional<Transaction> outer, inner;
    const Step steps[] = {
        {"a row written outside a transaction", [&] { add(1); }, false},
        {"a read", [&] { count(); }, false},
        {"BEGIN IMMEDIATE", [&] { db.beginTransaction(); }, true},
        {"a row written inside", [&] { add(2); }, false},
        {"a savepoint begun", [&] { db.execute("SAVEPOINT s"); }, false},
        {"a savepoint kept", [&] { db.execute("RELEASE s"); }, false},
        {"a savepoint rolled back in lower case", [&] { db.execute("SAVEPOINT s"); db.execute("  rollback to s"); db.execute("RELEASE s"); }, true},
        {"COMMIT", [&] { db.commit(); }, true},
        {"a savepoint begun outside a transaction, which begins one", [&] { db.execute("SAVEPOINT alone"); }, true},
        {"a row written in it", [&] { add(5); }, false},
        {"its release, which commits", [&] { db.execute("release alone"); }, true},
        {"a deferred BEGIN and END", [&] { db.execute("BEGIN"); db.execute("END"); }, true},
        {"a Transaction begun", [&] { outer.emplace(db); }, true},
        {"its savepoint begun", [&] { inner.emplace(db); add(3); }, false},
        {"its savepoint kept", [&] { inner->commit(); inner.reset(); }, false},
        {"its savepoint rolled back", [&] { inner.emplace(db); add(4); inner->rollback(); inner.reset(); }, true},
        {"the Transaction rolled back", [&] { outer->rollback(); outer.reset(); }, true},
        {"a statement prepared to roll back", [&] { db.beginTransaction(); db.prepare("ROLLBACK").execute(); }, true},
    };
    for (const Step& step : steps) {
        const std::uint64_t before = db.transactionMark();
        step.run();
        EXPECT_EQ(db.transactionMark() != before, step.moves) << step.name;
    }
}

// An engine that ends the transaction itself after an error leaves the connection outside any:
// the next write begins a new one, which moves the mark.
TEST_F(TransactionTest, AfterTheEngineEndedTheTransactionTheNextBeginMovesTheMark) {
    db.beginTransaction();
    add(1);
    db.execute("PRAGMA max_page_count = 1");  // every new page now fails: the engine ends the transaction
    bool failed = false;
    try {
        db.execute("CREATE TABLE grow (x TEXT)");
        for (int i = 0; i < 200; ++i) db.execute("INSERT INTO grow VALUES (hex(randomblob(400)))");
    } catch (const DatabaseError&) {
        failed = true;
    }
    ASSERT_TRUE(failed);
    if (db.inTransaction()) GTEST_SKIP() << "this engine keeps the transaction after a full file";
    const std::uint64_t ended = db.transactionMark();
    Transaction next(db);
    EXPECT_NE(db.transactionMark(), ended);
}

}  // namespace
