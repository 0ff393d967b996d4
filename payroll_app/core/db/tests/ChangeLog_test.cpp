// The change log: rows appended with the change they record, a chain that finds every edited or
// removed row, personal values that can be blanked without breaking it.

#include "payroll_app/core/db/ChangeLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"
#include "platform/testing/TempFolder.h"
#include "shared/db/LogChain.h"

using platform::dao::Database;
using platform::dao::Value;

namespace {

constexpr const char* kKey = "Ahorn-17";

class ChangeLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.create(folder.path() / "Tarv001.mdb", kKey);
        db.execute("CREATE TABLE Werte (Id INTEGER PRIMARY KEY, Wert TEXT)");
        change_log::AddTables(db);
    }
    void TearDown() override { change_log::SetSummaryKeeper({}); }

    // A change and its rows in one transaction, as a store writes them.
    void StoreValue(int id, const std::string& value, const change_log::Entry& entry, const std::string& user = "Anna") {
        platform::dao::Transaction t(db);
        platform::dao::Statement put = db.prepare("INSERT OR REPLACE INTO Werte (Id, Wert) VALUES (?, ?)");
        put.bind(1, Value(std::int64_t{id}));
        put.bind(2, Value(value));
        put.execute();
        change_log::Append(db, user, entry);
        t.commit();
    }

    static change_log::Entry MonthEntry(const std::string& whose, std::vector<change_log::Field> fields) {
        change_log::Entry e;
        e.kind = "Monat";
        e.action = change_log::kChanged;
        e.adrId = 7;
        e.whose = whose;
        e.jahr = 2026;
        e.monat = 3;
        e.fields = std::move(fields);
        return e;
    }

    // As the release before the numbers were named removed: the rows blanked, then the count row, in
    // one transaction. That release kept no secrets: the employees it removed have none.
    void PreviousRemoval(const std::string& adrIds, int count) {
        platform::dao::Transaction t(db);
        db.execute(kBlank + "WHERE AdrId IN (" + adrIds + ")");
        db.execute(std::string("DELETE FROM ") + change_log::kKeyTableName + " WHERE AdrId IN (" + adrIds + ")");
        change_log::Append(db, "Carla", CountRow(count));
        t.commit();
    }
    // As this release removes: the naming row, then the count row.
    void Removal(const std::set<std::int32_t>& adrIds) {
        platform::dao::Transaction t(db);
        change_log::BlankPersonalValues(db, adrIds, "Carla");
        change_log::Append(db, "Carla", CountRow(static_cast<int>(adrIds.size())));
        t.commit();
    }
    static change_log::Entry CountRow(int count) {
        change_log::Entry counted;
        counted.kind = "Aufbewahrung";
        counted.action = "entfernt";
        counted.fields.push_back({"Anzahl Dienstnehmer", "", std::to_string(count)});
        return counted;
    }
    // One row of employee adrId.
    void RowOf(std::int32_t adrId) {
        change_log::Entry e = MonthEntry(adrId == 7 ? "Huber Eva" : "Berger Max", {{"Bezug", "1,00", "2,00"}});
        e.adrId = adrId;
        StoreValue(2, "x", e);
    }
    // The employees' master data, as far as the check asks for them: their numbers.
    void OnFile(std::initializer_list<std::int32_t> adrIds) {
        db.execute("CREATE TABLE IF NOT EXISTS Adressen (Id INTEGER PRIMARY KEY)");
        for (const std::int32_t id : adrIds) db.execute("INSERT INTO Adressen (Id) VALUES (" + std::to_string(id) + ")");
    }

    inline static const std::string kBlank =
        "UPDATE Aenderungsprotokoll SET Wessen = NULL, Alt = NULL, Neu = NULL, Grund = NULL ";

    // Five rows: one act and two changes of two fields each.
    void FillFive() {
        change_log::Entry begun;
        begun.kind = change_log::kKindProtokoll;
        begun.action = change_log::kActionBegun;
        change_log::Append(db, "Anna", begun);
        StoreValue(1, "a", MonthEntry("Huber Eva", {{"Bezug", "2.000,00", "2.100,00"}, {"Stunden", "38,50", "40,00"}}));
        StoreValue(1, "b", MonthEntry("Huber Eva", {{"Bezug", "2.100,00", "2.200,00"}, {"Kinder", "0", "1"}}), "Bernd");
    }

    TempFolder folder;
    Database db;
};

// The check finds the log whole (firstBad 0), or its first changed row at firstBad.
void ExpectChangedRow(const change_log::CheckResult& check, std::int64_t firstBad) {
    if (firstBad == 0) {
        EXPECT_TRUE(check.whole) << check.problem;
        return;
    }
    EXPECT_FALSE(check.whole);
    ASSERT_TRUE(check.firstBad.has_value());
    EXPECT_EQ(check.firstBad->nr, firstBad);
    EXPECT_EQ(check.problem, "Ein Wert der Zeile wurde verändert.");
}

TEST_F(ChangeLogTest, EachFieldIsOneRowWithUserPeriodAndValuesInOrder) {
    FillFive();
    const std::vector<change_log::Row> rows = change_log::ReadRows(db);
    ASSERT_EQ(rows.size(), 5u);
    struct Expected {
        const char* user;
        const char* kind;
        const char* action;
        const char* field;
        const char* oldValue;
        const char* newValue;
    };
    const Expected expected[] = {
        {"Anna", "Protokoll", "Protokoll begonnen", "", "", ""},
        {"Anna", "Monat", "geändert", "Bezug", "2.000,00", "2.100,00"},
        {"Anna", "Monat", "geändert", "Stunden", "38,50", "40,00"},
        {"Bernd", "Monat", "geändert", "Bezug", "2.100,00", "2.200,00"},
        {"Bernd", "Monat", "geändert", "Kinder", "0", "1"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].nr, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(rows[i].user, expected[i].user);
        EXPECT_EQ(rows[i].kind, expected[i].kind);
        EXPECT_EQ(rows[i].action, expected[i].action);
        EXPECT_EQ(rows[i].field, expected[i].field);
        EXPECT_EQ(rows[i].oldValue.value_or("NULL"), expected[i].oldValue);
        EXPECT_EQ(rows[i].newValue.value_or("NULL"), expected[i].newValue);
        EXPECT_EQ(rows[i].time.size(), 20u);
        EXPECT_EQ(rows[i].time.back(), 'Z');
        EXPECT_EQ(rows[i].hash.size(), 64u);
        if (i > 0) {
            EXPECT_EQ(rows[i].adrId, 7);
            EXPECT_EQ(rows[i].whose.value_or(""), "Huber Eva");
            EXPECT_EQ(rows[i].jahr, 2026);
            EXPECT_EQ(rows[i].monat, 3);
            EXPECT_NE(rows[i].salt, rows[i - 1].salt);
        }
    }
    const change_log::CheckResult check = change_log::Check(db, change_log::Summary{5, rows.back().hash});
    EXPECT_TRUE(check.whole) << check.problem;
    EXPECT_EQ(check.rows, 5);
    EXPECT_EQ(change_log::CheckText(check), "Das Änderungsprotokoll ist vollständig: alle 5 Zeilen passen.");
    EXPECT_EQ(change_log::ReadSummary(db), (change_log::Summary{5, rows.back().hash}));
}

TEST_F(ChangeLogTest, AFailedStoreLeavesNeitherTheChangeNorItsRows) {
    FillFive();
    try {
        platform::dao::Transaction t(db);
        change_log::Append(db, "Anna", MonthEntry("Huber Eva", {{"Bezug", "2.200,00", "9.999,00"}}));
        db.execute("INSERT INTO Unbekannt VALUES (1)");  // the change itself fails
        t.commit();
        FAIL() << "the store went through";
    } catch (const platform::dao::DatabaseError&) {
    }
    EXPECT_EQ(change_log::ReadRows(db).size(), 5u);
    EXPECT_TRUE(change_log::Check(db, std::nullopt).whole);
}

// A run writes many entries in one transaction, each store in a savepoint of its own: an entry
// follows the one before it whether that was kept, rolled back with its store, or written by
// another user between two of the run's transactions.
TEST_F(ChangeLogTest, EntriesOfOneTransactionFollowEachOtherWhateverWasRolledBackOrWrittenBetween) {
    Database second;
    second.open(folder.path() / "Tarv001.mdb", kKey);
    const auto entry = [](const char* value) { return MonthEntry("Huber Eva", {{"Wert", "", value}}); };
    const auto store = [&](Database& on, const char* value, bool kept) {
        platform::dao::Transaction savepoint(on);
        change_log::Append(on, "Anna", entry(value));
        if (kept) savepoint.commit();
    };
    {
        platform::dao::Transaction block(db);
        store(db, "1", true);
        store(db, "rolled back", false);
        store(db, "2", true);
        store(db, "3", true);
        block.commit();
    }
    store(second, "4 of another user", true);
    {
        platform::dao::Transaction block(db);
        store(db, "5", true);
        {
            // A failed store of two fields: its first row written, the second refused.
            platform::dao::Transaction savepoint(db);
            change_log::Append(db, "Anna", entry("rolled back too"));
            db.execute("SAVEPOINT inner");
            change_log::Append(db, "Anna", entry("rolled back with the savepoint"));
            db.execute("ROLLBACK TO inner");
            db.execute("RELEASE inner");
            change_log::Append(db, "Anna", entry("6"));
            savepoint.commit();
        }
        block.commit();
    }
    {
        platform::dao::Transaction abandoned(db);
        store(db, "lost with its block", true);
    }
    store(db, "7", true);
    const std::vector<change_log::Row> rows = change_log::ReadRows(second);
    const std::vector<std::string> expected = {"1", "2", "3", "4 of another user", "5", "rolled back too", "6", "7"};
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].nr, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(rows[i].newValue.value_or(""), expected[i]);
    }
    const change_log::CheckResult check = change_log::Check(db, change_log::ReadSummary(second));
    EXPECT_TRUE(check.whole) << check.problem;
}

// A run logs many employees in one transaction, each store in a savepoint of its own, and finds
// each one's secret or makes it, once: whatever the order of the employees, whichever of them
// have a secret on file already (which stays), and whatever a savepoint took back. A damaged
// secret is refused for its own employee's rows only.
TEST_F(ChangeLogTest, ARunFindsOrMakesEachEmployeesSecretOnceWhateverTheOrder) {
    const auto entryOf = [](std::int32_t adrId) {
        change_log::Entry e = MonthEntry("Dienstnehmer " + std::to_string(adrId), {{"Monat", "", "Brutto 1,00"}});
        e.adrId = adrId;
        return e;
    };
    const auto secrets = [this] {
        std::map<std::int64_t, std::string> on;
        platform::dao::Statement read =
            db.prepare(std::string("SELECT AdrId, Schluessel FROM ") + change_log::kKeyTableName);
        while (read.step()) on[read.columnInt64(0)] = log_chain::Hex(read.columnBlob(1));
        return on;
    };
    struct Case {
        const char* name;
        std::vector<std::int32_t> run;  // in this order; a negative number: stored, then taken back
    };
    const Case cases[] = {
        {"in the order of the numbers", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"backwards", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"mixed, one twice", {9, 2, 4, 3, 10, 1, 4}},
        {"a new secret taken back with its store", {3, -7, 7, 8}},
        {"a store taken back before the next secret on file", {-3, 3, -4, 4, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.close();
        std::filesystem::remove(folder.path() / "Tarv001.mdb");
        SetUp();
        // Employees 4, 6 and 9 logged before: their secrets are on file.
        for (const std::int32_t n : {4, 6, 9}) StoreValue(1, "a", entryOf(n));
        const std::map<std::int64_t, std::string> before = secrets();
        ASSERT_EQ(before.size(), 4u);
        std::set<std::int64_t> logged = {0, 4, 6, 9};
        {
            platform::dao::Transaction block(db);
            for (const std::int32_t n : c.run) {
                platform::dao::Transaction store(db);
                change_log::Append(db, "Anna", entryOf(n < 0 ? -n : n));
                if (n > 0) {
                    store.commit();
                    logged.insert(n);
                }
            }
            block.commit();
        }
        const std::map<std::int64_t, std::string> after = secrets();
        std::set<std::int64_t> owners;
        for (const auto& [owner, secret] : after) {
            owners.insert(owner);
            if (before.count(owner) != 0) {
                EXPECT_EQ(secret, before.at(owner)) << owner;
            }
        }
        EXPECT_EQ(owners, logged);
        // Each row's digest answers to its employee's secret on file.
        const change_log::CheckResult check = change_log::Check(db, change_log::ReadSummary(db));
        EXPECT_TRUE(check.whole) << check.problem;
    }

    // Employee 5's secret damaged: a run past him keys the others' rows and refuses his.
    db.execute(std::string("INSERT INTO ") + change_log::kKeyTableName + " (AdrId, Schluessel) VALUES (5, x'0102')");
    platform::dao::Transaction block(db);
    EXPECT_NO_THROW(change_log::Append(db, "Anna", entryOf(4)));
    EXPECT_THROW(change_log::Append(db, "Anna", entryOf(5)), platform::dao::DatabaseError);
}

// Each tampering done with the database library directly is found, naming the row.
TEST_F(ChangeLogTest, TheCheckNamesTheFirstRowThatDoesNotFit) {
    struct Case {
        const char* name;
        const char* sql;
        bool keptSummary;
        std::int64_t firstBad;  // 0: no row named, the newest are missing
        const char* problem;
    };
    const Case cases[] = {
        {"edited old value", "UPDATE Aenderungsprotokoll SET Alt = '1.000,00' WHERE Nr = 2", false, 2,
         "Ein Wert der Zeile wurde verändert."},
        {"edited field name", "UPDATE Aenderungsprotokoll SET Feld = 'Kinder' WHERE Nr = 3", false, 3,
         "Die Zeile oder die Zeile davor wurde verändert."},
        {"edited user", "UPDATE Aenderungsprotokoll SET Benutzer = 'Anna' WHERE Nr = 4", false, 4,
         "Die Zeile oder die Zeile davor wurde verändert."},
        {"edited hash", "UPDATE Aenderungsprotokoll SET Hash = lower(hex(zeroblob(32))) WHERE Nr = 3", false, 3,
         "Die Zeile oder die Zeile davor wurde verändert."},
        {"deleted in the middle", "DELETE FROM Aenderungsprotokoll WHERE Nr = 3", false, 4,
         "Vor dieser Zeile fehlen Zeilen."},
        {"deleted the last", "DELETE FROM Aenderungsprotokoll WHERE Nr = 5", true, 0,
         "Es fehlen die neuesten Zeilen ab Nr. 5: vermerkt sind 5 Zeilen, im Protokoll stehen 4."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.close();
        std::filesystem::remove(folder.path() / "Tarv001.mdb");
        SetUp();
        FillFive();
        const change_log::Summary kept = change_log::ReadSummary(db);
        const std::vector<change_log::Row> before = change_log::ReadRows(db);
        db.execute(c.sql);
        const change_log::CheckResult check = change_log::Check(db, c.keptSummary ? std::optional(kept) : std::nullopt);
        EXPECT_FALSE(check.whole);
        EXPECT_EQ(check.problem, c.problem);
        if (c.firstBad == 0) {
            EXPECT_FALSE(check.firstBad.has_value());
            continue;
        }
        ASSERT_TRUE(check.firstBad.has_value());
        EXPECT_EQ(check.firstBad->nr, c.firstBad);
        setenv("TZ", "Europe/Vienna", 1);
        tzset();
        const change_log::Row& named = before[static_cast<std::size_t>(c.firstBad - 1)];
        EXPECT_EQ(change_log::CheckText(check),
                  "Das Änderungsprotokoll wurde verändert.\nDie erste Zeile, die nicht passt: Nr. " +
                      std::to_string(c.firstBad) + " vom " + change_log::LocalTimeText(named.time) + ", Monat, Huber Eva.\n" +
                      c.problem);
    }
}

// A salt the program does not write (16 bytes) makes the row a changed one, even where its digest
// and hash were made to fit it: a salt longer than the digest takes as a key made no digest at all.
TEST_F(ChangeLogTest, ARowWhoseSaltIsNotSixteenBytesIsAChangedRow) {
    for (const std::size_t saltBytes : {std::size_t{8}, std::size_t{15}, std::size_t{17}, std::size_t{20},
                                        std::size_t{32}, std::size_t{65}, std::size_t{100}}) {
        SCOPED_TRACE(saltBytes);
        db.close();
        std::filesystem::remove(folder.path() / "Tarv001.mdb");
        SetUp();
        FillFive();
        const std::vector<change_log::Row> rows = change_log::ReadRows(db);
        const change_log::Row& newest = rows.back();
        std::vector<unsigned char> salt(saltBytes);
        for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<unsigned char>(17 * i + 3);
        const std::string saltHex = log_chain::Hex(salt);
        // The digest as the row's salt would key it where a key of that length is taken at all.
        std::string digestHex = newest.personalDigest;
        if (saltHex.size() <= 64) {
            digestHex = log_chain::PersonalDigest(saltHex, newest.whose.value_or(""), newest.oldValue.value_or(""),
                                                  newest.newValue.value_or(""), newest.reason.value_or(""));
        }
        log_chain::HashedParts parts = log_chain::PartsOfRow(newest, digestHex);
        parts.salt = saltHex;
        const std::string hashHex = log_chain::RowHash(rows[rows.size() - 2].hash, parts);
        platform::dao::Statement put =
            db.prepare("UPDATE Aenderungsprotokoll SET Salz = ?, Pruefwert = ?, Hash = ? WHERE Nr = ?");
        const auto bytes = [](const std::string& hex) {
            const std::string b = log_chain::BytesOfHex(hex).value();
            return std::vector<unsigned char>(b.begin(), b.end());
        };
        const std::vector<unsigned char> digest = bytes(digestHex), hash = bytes(hashHex);
        put.bindBlob(1, salt);
        put.bindBlob(2, digest);
        put.bindBlob(3, hash);
        put.bindInt64(4, newest.nr);
        put.execute();

        const change_log::CheckResult check = change_log::Check(db, change_log::Summary{5, hashHex});
        EXPECT_FALSE(check.whole);
        EXPECT_EQ(check.problem, "Ein Wert der Zeile wurde verändert.");
        ASSERT_TRUE(check.firstBad.has_value());
        EXPECT_EQ(check.firstBad->nr, 5);
    }
}

TEST_F(ChangeLogTest, StoredTimesAreShownInLocalTime) {
    setenv("TZ", "Europe/Vienna", 1);
    tzset();
    EXPECT_EQ(change_log::LocalTimeText("2026-12-16T07:58:34Z"), "16.12.2026 08:58:34");
    EXPECT_EQ(change_log::LocalTimeText("2026-07-01T22:30:00Z"), "02.07.2026 00:30:00");
}

TEST_F(ChangeLogTest, BlankedPersonalValuesLeaveTheChainWhole) {
    FillFive();
    const change_log::Summary kept = change_log::ReadSummary(db);
    const std::vector<change_log::Row> before = change_log::ReadRows(db);
    platform::dao::Transaction t(db);
    EXPECT_EQ(change_log::BlankPersonalValues(db, 7, "Carla"), 4);
    t.commit();
    const std::vector<change_log::Row> after = change_log::ReadRows(db);
    ASSERT_EQ(after.size(), before.size() + 1);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].hash, before[i].hash) << after[i].nr;
        if (after[i].adrId != 7) continue;
        EXPECT_FALSE(after[i].whose || after[i].oldValue || after[i].newValue || after[i].reason) << after[i].nr;
    }
    // The removal names whose rows it blanked, and nothing personal of him.
    const change_log::Row& removal = after.back();
    EXPECT_EQ(removal.user, "Carla");
    EXPECT_EQ(removal.kind, "Aufbewahrung");
    EXPECT_EQ(removal.action, "entfernt");
    EXPECT_EQ(removal.adrId, 0);
    EXPECT_EQ(removal.field, "Dienstnehmer-Nr.");
    EXPECT_EQ(removal.newValue.value_or("NULL"), "7");
    EXPECT_EQ(removal.whose.value_or("NULL"), "");
    const change_log::CheckResult check = change_log::Check(db, kept);
    EXPECT_TRUE(check.whole) << check.problem;
    EXPECT_TRUE(change_log::Check(db, change_log::ReadSummary(db)).whole);
}

// An employee's rows are keyed by his own secret, made with his first row; his removal deletes it,
// so that no guess of his values can be tested against the digests his rows keep, while the rows of
// no employee keep the file's. A secret deleted by hand, without a removal, leaves his rows
// unproven: the check names the first.
TEST_F(ChangeLogTest, TheRemovalDeletesTheEmployeesSecretAndNoGuessOfHisValuesCanBeTested) {
    FillFive();
    const auto owners = [this] {
        std::vector<std::int64_t> ids;
        platform::dao::Statement read =
            db.prepare(std::string("SELECT AdrId FROM ") + change_log::kKeyTableName + " ORDER BY AdrId");
        while (read.step()) ids.push_back(read.columnInt64(0));
        return ids;
    };
    // Whether the values answer to the row's digest by its salt or by any secret on file.
    const auto answers = [this](const change_log::Row& row, const change_log::Row& values) {
        const std::string whose = values.whose.value_or(""), o = values.oldValue.value_or(""),
                          n = values.newValue.value_or(""), r = values.reason.value_or("");
        if (log_chain::PersonalDigest(row.salt, whose, o, n, r) == row.personalDigest) return true;
        platform::dao::Statement keys = db.prepare(std::string("SELECT Schluessel FROM ") + change_log::kKeyTableName);
        std::string buffer;
        while (keys.step()) {
            if (log_chain::Hex(log_chain::KeyedPersonalDigestBytes(keys.columnBlob(0), row.salt, whose, o, n, r,
                                                                    buffer)) == row.personalDigest) {
                return true;
            }
        }
        return false;
    };
    EXPECT_EQ(owners(), (std::vector<std::int64_t>{0, 7}));
    const std::vector<change_log::Row> before = change_log::ReadRows(db);
    ASSERT_EQ(before.size(), 5u);
    for (const change_log::Row& row : before) {
        EXPECT_TRUE(answers(row, row)) << row.nr;  // the check's own test
        EXPECT_NE(log_chain::PersonalDigest(row.salt, row.whose.value_or(""), row.oldValue.value_or(""),
                                            row.newValue.value_or(""), row.reason.value_or("")),
                  row.personalDigest)
            << row.nr;  // not by the salt alone
    }

    {
        platform::dao::Transaction t(db);
        change_log::BlankPersonalValues(db, 7, "Carla");
        t.commit();
    }
    EXPECT_EQ(owners(), (std::vector<std::int64_t>{0}));
    const std::vector<change_log::Row> after = change_log::ReadRows(db);
    for (std::size_t i = 1; i < before.size(); ++i) EXPECT_FALSE(answers(after[i], before[i])) << after[i].nr;
    EXPECT_TRUE(answers(after[0], before[0]));  // the file's row keeps the file's secret
    EXPECT_TRUE(change_log::Check(db, change_log::ReadSummary(db)).whole);

    // His secret deleted by hand while nobody removed him.
    StoreValue(2, "x", MonthEntry("Berger Max", {{"Bezug", "1,00", "2,00"}}));
    db.execute(std::string("DELETE FROM ") + change_log::kKeyTableName + " WHERE AdrId = 7");
    ExpectChangedRow(change_log::Check(db, std::nullopt), 7);
}

// A row without personal values is taken for removed only where a removal's row after it names
// his number: one blanked by hand is a changed row.
TEST_F(ChangeLogTest, ARowBlankedByHandIsAChangedRowUnlessARemovalAfterItNamesHim) {
    const std::string blank = "UPDATE Aenderungsprotokoll SET Wessen = NULL, Alt = NULL, Neu = NULL, Grund = NULL ";
    struct Case {
        const char* name;
        std::vector<std::int32_t> removed;  // blanked through a removal after the five rows
        std::vector<std::string> sql;       // done by hand afterwards
        std::int64_t firstBad;              // 0: whole
    };
    const Case cases[] = {
        {"nobody removed, one row blanked", {}, {blank + "WHERE Nr = 3"}, 3},
        {"nobody removed, the log's first row blanked", {}, {blank + "WHERE Nr = 1"}, 1},
        {"another employee removed", {8, 12}, {blank + "WHERE Nr = 4"}, 4},
        {"his removal", {7}, {}, 0},
        {"his removal among others", {3, 7, 1200}, {}, 0},
        {"a row written after his removal blanked", {7}, {blank + "WHERE Nr = 7"}, 7},
        {"the removal's row blanked", {7}, {blank + "WHERE Nr = 6"}, 2},
        {"the removal's row made to name him, his secret deleted", {8},
         {"UPDATE Aenderungsprotokoll SET Neu = '7' WHERE Nr = 6", blank + "WHERE AdrId = 7",
          std::string("DELETE FROM ") + change_log::kKeyTableName + " WHERE AdrId = 7"},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.close();
        std::filesystem::remove(folder.path() / "Tarv001.mdb");
        SetUp();
        FillFive();
        if (!c.removed.empty()) {
            platform::dao::Transaction t(db);
            change_log::BlankPersonalValues(db, std::set<std::int32_t>(c.removed.begin(), c.removed.end()), "Carla");
            t.commit();
        }
        RowOf(9);  // another employee's, after the removal
        for (const std::string& sql : c.sql) db.execute(sql);
        const change_log::CheckResult check = change_log::Check(db, std::nullopt);
        ExpectChangedRow(check, c.firstBad);
    }
}

// A file whose keeping period ran with the release before this one: its removal blanked the rows and
// wrote only the row that counts the employees, naming nobody. The rows before such a removal that
// it could have blanked (an employee's) stay taken for removed; every row after it, and a row of no
// employee, is held to the rule that a removal's row after it names him.
TEST_F(ChangeLogTest, RowsBlankedByARemovalOfThePreviousReleaseStayRemoved) {
    const std::string& blank = kBlank;
    const auto previousRemoval = [&](const std::string& adrIds, int count) { PreviousRemoval(adrIds, count); };
    const auto removal = [&](std::set<std::int32_t> adrIds) { Removal(adrIds); };
    const auto rowOf = [&](std::int32_t adrId) { RowOf(adrId); };
    struct Case {
        const char* name;
        std::function<void()> steps;  // after five rows of employee 7 (1-5) and one of employee 8 (6)
        std::int64_t firstBad;        // 0: whole
    };
    const Case cases[] = {
        {"removed by the previous release", [&] { previousRemoval("7", 1); }, 0},
        {"several removed by the previous release", [&] { previousRemoval("7, 8", 2); }, 0},
        {"two removals of the previous release",
         [&] {
             previousRemoval("7", 1);
             rowOf(9);
             previousRemoval("8, 9", 2);
         },
         0},
        {"a removal of the previous release, then one of this release",
         [&] {
             previousRemoval("7", 1);
             rowOf(9);
             removal({9});
         },
         0},
        {"his row written after the previous release's removal, blanked by hand",
         [&] {
             previousRemoval("8", 1);
             rowOf(7);
             db.execute(blank + "WHERE Nr = 8");
         },
         8},
        {"a row between a removal of the previous release and one of this release, blanked by hand",
         [&] {
             previousRemoval("7", 1);
             rowOf(8);
             removal({9});
             db.execute(blank + "WHERE Nr = 8");
         },
         8},
        {"the log's first row, of no employee, blanked before a removal of the previous release",
         [&] {
             previousRemoval("7", 1);
             db.execute(blank + "WHERE Nr = 1");
         },
         1},
        {"a row blanked by hand before a removal of this release, whose count row is no removal of the previous",
         [&] {
             removal({8});
             db.execute(blank + "WHERE Nr = 3");
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.close();
        std::filesystem::remove(folder.path() / "Tarv001.mdb");
        SetUp();
        FillFive();
        rowOf(8);
        c.steps();
        const change_log::CheckResult check = change_log::Check(db, change_log::ReadSummary(db));
        ExpectChangedRow(check, c.firstBad);
    }
}

// A row without personal values is taken for removed only for an employee the file shows removed:
// neither his master data nor his secret is left, both of which the removal deletes in its
// transaction. A row blanked by hand before a removal of the release before the numbers were named,
// or every row of a living employee blanked and one row appended that names him as removed, is a
// changed row however the log's rows around it read.
TEST_F(ChangeLogTest, ABlankingByHandOfAnEmployeeTheFileStillShowsIsFound) {
    const auto forgetSecret = [&](std::int32_t adrId) {
        db.execute(std::string("DELETE FROM ") + change_log::kKeyTableName + " WHERE AdrId = " + std::to_string(adrId));
    };
    const auto appendNaming = [&](const std::string& numbers) {
        change_log::Entry named;
        named.kind = "Aufbewahrung";
        named.action = "entfernt";
        named.fields.push_back({"Dienstnehmer-Nr.", "", numbers});
        change_log::Append(db, "Carla", named);
    };
    struct Case {
        const char* name;
        std::function<void()> steps;  // after five rows of employee 7 (1-5) and one of employee 8 (6)
        std::int64_t firstBad;        // 0: whole
    };
    const Case cases[] = {
        {"a row of an employee on file blanked before a removal of the previous release",
         [&] {
             OnFile({8});
             PreviousRemoval("7", 1);
             db.execute(kBlank + "WHERE Nr = 6");
         },
         6},
        {"the same of an employee whose secret is gone but whose master data are on file",
         [&] {
             OnFile({8});
             forgetSecret(8);
             PreviousRemoval("7", 1);
             db.execute(kBlank + "WHERE Nr = 6");
         },
         6},
        {"the same of an employee deleted on the address page, his secret kept",
         [&] {
             PreviousRemoval("7", 1);
             db.execute(kBlank + "WHERE Nr = 6");
         },
         6},
        {"every row of a living employee blanked and a row naming him appended",
         [&] {
             OnFile({7, 8});
             db.execute(kBlank + "WHERE AdrId = 7");
             appendNaming("7");
         },
         2},
        {"the same of an employee whose master data are on file, his secret deleted too",
         [&] {
             OnFile({7});
             db.execute(kBlank + "WHERE AdrId = 7");
             forgetSecret(7);
             appendNaming("7");
         },
         2},
        {"the same of an employee deleted on the address page, his secret kept",
         [&] {
             db.execute(kBlank + "WHERE AdrId = 7");
             appendNaming("3, 7");
         },
         2},
        {"a row naming a living employee appended, his rows as they were",
         [&] {
             OnFile({7, 8});
             appendNaming("8");
         },
         7},
        {"a removal of this release, his master data gone", [&] {
             OnFile({8});
             Removal({7});
         },
         0},
        {"a removal of the previous release, his master data and secret gone",
         [&] {
             OnFile({8});
             PreviousRemoval("7", 1);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.close();
        std::filesystem::remove(folder.path() / "Tarv001.mdb");
        SetUp();
        FillFive();
        RowOf(8);
        c.steps();
        ExpectChangedRow(change_log::Check(db, change_log::ReadSummary(db)), c.firstBad);
    }
}

// The removal after the keeping period blanks many employees at once: every row of each of them,
// none of anyone else's, however many are named.
TEST_F(ChangeLogTest, BlankingManyEmployeesAtOnceReachesEachOfThemOnly) {
    FillFive();
    change_log::Entry other = MonthEntry("Maier Karl", {{"Bezug", "1", "2"}});
    for (const std::int32_t id : {3, 1200, 1201}) {
        other.adrId = id;
        StoreValue(2, "x", other);
    }
    std::set<std::int32_t> named;
    for (std::int32_t id = 1000; id <= 2199; ++id) named.insert(id);  // more than one pass's share
    named.insert(7);
    const change_log::Summary kept = change_log::ReadSummary(db);
    platform::dao::Transaction t(db);
    EXPECT_EQ(change_log::BlankPersonalValues(db, named, "Carla"), 6);
    t.commit();
    for (const change_log::Row& row : change_log::ReadRows(db)) {
        const bool blanked = !row.whose && !row.oldValue && !row.newValue && !row.reason;
        EXPECT_EQ(blanked, named.count(row.adrId) == 1) << row.nr;
        if (row.field != "Dienstnehmer-Nr.") continue;
        std::string numbers;
        for (const std::int32_t id : named) numbers += (numbers.empty() ? "" : ", ") + std::to_string(id);
        EXPECT_EQ(row.newValue.value_or(""), numbers);
    }
    const change_log::CheckResult check = change_log::Check(db, kept);
    EXPECT_TRUE(check.whole) << check.problem;
}

TEST_F(ChangeLogTest, TheKeeperHearsOfEachCommittedAppendOnly) {
    std::vector<change_log::Summary> heard;
    change_log::SetSummaryKeeper([&](Database&, const change_log::Summary& s) {
        heard.push_back(s);
        return true;
    });
    FillFive();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].count, 1);
    EXPECT_EQ(heard[1].count, 3);
    EXPECT_EQ(heard[2], change_log::ReadSummary(db));
    {
        platform::dao::Transaction t(db);
        change_log::Append(db, "Anna", MonthEntry("Huber Eva", {{"Bezug", "1", "2"}}));
    }  // rolled back
    StoreValue(2, "c", MonthEntry("Huber Eva", {{"Bezug", "2", "3"}}));
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[3].count, 6);
    {
        // A run of many entries in one transaction is noted once, after its commit.
        platform::dao::Transaction t(db);
        for (int i = 0; i < 3; ++i) change_log::Append(db, "Anna", MonthEntry("Huber Eva", {{"Bezug", "3", "4"}}));
        EXPECT_EQ(heard.size(), 4u);
        t.commit();
    }
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[4].count, 9);
}

}  // namespace

namespace {

// The note outside the client file, as the administration database keeps it.
struct NoteStore {
    std::optional<change_log::Summary> note;
    bool failing = false;
    int writes = 0;
    change_log::Notes Notes() {
        change_log::Notes n;
        n.read = [this]() -> std::optional<std::optional<change_log::Summary>> {
            if (failing) return std::nullopt;
            return note;
        };
        n.keep = [this](const std::optional<change_log::Summary>& expected, const change_log::Summary& now) {
            if (failing) return -1;
            if (note != expected) return 0;
            note = now;
            ++writes;
            return 1;
        };
        return n;
    }
};

}  // namespace

// Two users on one client file, each with a connection of his own: every change is logged once,
// in the order the changes were committed, the chain stays whole and the note follows the newest.
TEST_F(ChangeLogTest, TwoUsersOnOneFileLogEachChangeOnceInOrder) {
    NoteStore notes;
    change_log::SetSummaryKeeper([&](Database& on, const change_log::Summary& s) {
        return change_log::KeepSummary(on, s, notes.Notes());
    });
    Database second;
    second.open(folder.path() / "Tarv001.mdb", kKey);
    struct Step {
        Database* db;
        const char* user;
        const char* value;
    };
    const Step steps[] = {{&db, "Anna", "1"}, {&second, "Bernd", "2"}, {&second, "Bernd", "3"},
                          {&db, "Anna", "4"}, {&second, "Bernd", "5"}, {&db, "Anna", "6"}};
    for (const Step& step : steps) {
        platform::dao::Transaction t(*step.db);
        platform::dao::Statement put = step.db->prepare("INSERT OR REPLACE INTO Werte (Id, Wert) VALUES (1, ?)");
        put.bind(1, Value(std::string(step.value)));
        put.execute();
        change_log::Append(*step.db, step.user, MonthEntry("Huber Eva", {{"Wert", "", step.value}}));
        t.commit();
    }
    const std::vector<change_log::Row> rows = change_log::ReadRows(second);
    ASSERT_EQ(rows.size(), std::size(steps));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].nr, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(rows[i].user, steps[i].user);
        EXPECT_EQ(rows[i].newValue.value_or(""), steps[i].value);
    }
    EXPECT_EQ(notes.note, change_log::ReadSummary(db));
    EXPECT_EQ(notes.writes, 6);
    const change_log::CheckResult check = change_log::Check(db, notes.note);
    EXPECT_TRUE(check.whole) << check.problem;

    // A user whose note comes late (his commit was earlier) leaves the newer note as it is.
    const change_log::Summary newest = *notes.note;
    EXPECT_TRUE(change_log::KeepSummary(second, {3, rows[2].hash}, notes.Notes()));
    EXPECT_EQ(notes.note, newest);
}

// The note outside the log: a note that could not be written is caught up by the next one and the
// check names the lag meanwhile; the newest row deleted and replaced is not noted over, and found.
TEST_F(ChangeLogTest, TheNoteOutsideFindsReplacedNewestRowsAndCatchesUpAfterAFailure) {
    // A whole log's answer says what the check cannot prove.
    const std::string kReach =
        "\n\nDie Prüfung zeigt, dass jede Zeile so ist, wie das Programm sie geschrieben hat, und dass keine "
        "der neuesten fehlt, soweit der Stand in der Benutzerverwaltung vermerkt ist. Nicht erkennbar ist, wenn "
        "die Mandantendatei und die Benutzerverwaltung zusammen durch eine ältere Kopie ersetzt oder beide mit dem "
        "Verfahren des Programms neu geschrieben wurden: die Benutzerverwaltung hat dasselbe Datenbankkennwort "
        "wie die Mandantendateien, ohne eigenes das eingebaute. Wer das ausschließen will, setzt ein eigenes "
        "Datenbankkennwort.";
    NoteStore notes;
    change_log::SetSummaryKeeper([&](Database& on, const change_log::Summary& s) {
        return change_log::KeepSummary(on, s, notes.Notes());
    });
    FillFive();
    EXPECT_EQ(notes.note, change_log::ReadSummary(db));

    notes.failing = true;
    StoreValue(2, "x", MonthEntry("Huber Eva", {{"Bezug", "1", "2"}}));
    EXPECT_EQ(change_log::ReadRows(db).size(), 6u) << "the change and its row stay committed";
    EXPECT_EQ(change_log::CheckWithNotesText(db, notes.Notes()),
              "Das Änderungsprotokoll ist vollständig: alle 6 Zeilen passen.\n\nDer vermerkte Stand des Protokolls "
              "konnte aus der Benutzerverwaltung nicht gelesen werden; ob die neuesten Zeilen fehlen, ist nicht geprüft." +
                  kReach);
    notes.failing = false;
    bool whole = false;
    EXPECT_EQ(change_log::CheckWithNotesText(db, notes.Notes(), &whole),
              "Das Änderungsprotokoll ist vollständig: alle 6 Zeilen passen.\n\nVermerkt sind erst 5 Zeilen: der Stand "
              "der neueren konnte nicht vermerkt werden; die nächste Änderung vermerkt ihn." +
                  kReach);
    EXPECT_TRUE(whole);
    StoreValue(2, "y", MonthEntry("Huber Eva", {{"Bezug", "2", "3"}}));
    EXPECT_EQ(notes.note, change_log::ReadSummary(db));

    // The newest row removed and a new one written in its place: the note keeps the removed row's
    // hash, and the check finds it.
    const change_log::Summary noted = *notes.note;
    db.execute("DELETE FROM Aenderungsprotokoll WHERE Nr = 7");
    StoreValue(2, "z", MonthEntry("Huber Eva", {{"Bezug", "3", "4"}}));
    EXPECT_EQ(notes.note, noted);
    EXPECT_EQ(change_log::CheckWithNotesText(db, notes.Notes(), &whole),
              "Das Änderungsprotokoll wurde verändert.\nDie neuesten Zeilen wurden ersetzt: die letzte Zeile passt "
              "nicht zum vermerkten Stand.");
    EXPECT_FALSE(whole);
}
