// The change log: rows appended with the change they record, a chain that finds every edited or
// removed row, personal values that can be blanked without breaking it.

#include "payroll_app/core/db/ChangeLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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

TEST_F(ChangeLogTest, StoredTimesAreShownInLocalTime) {
    setenv("TZ", "Europe/Vienna", 1);
    tzset();
    EXPECT_EQ(change_log::LocalTimeText("2026-12-16T07:58:34Z"), "16.12.2026 08:58:34");
    EXPECT_EQ(change_log::LocalTimeText("2026-07-01T22:30:00Z"), "02.07.2026 00:30:00");
}

TEST_F(ChangeLogTest, BlankedPersonalValuesLeaveTheChainWhole) {
    FillFive();
    const change_log::Summary kept = change_log::ReadSummary(db);
    platform::dao::Transaction t(db);
    EXPECT_EQ(change_log::BlankPersonalValues(db, 7), 4);
    t.commit();
    for (const change_log::Row& row : change_log::ReadRows(db)) {
        if (row.adrId != 7) continue;
        EXPECT_FALSE(row.whose || row.oldValue || row.newValue || row.reason) << row.nr;
    }
    EXPECT_EQ(change_log::ReadSummary(db), kept);
    const change_log::CheckResult check = change_log::Check(db, kept);
    EXPECT_TRUE(check.whole) << check.problem;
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
    EXPECT_EQ(change_log::BlankPersonalValues(db, named), 6);
    t.commit();
    for (const change_log::Row& row : change_log::ReadRows(db)) {
        const bool blanked = !row.whose && !row.oldValue && !row.newValue && !row.reason;
        EXPECT_EQ(blanked, named.count(row.adrId) == 1) << row.nr;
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
              "konnte aus der Benutzerverwaltung nicht gelesen werden; ob die neuesten Zeilen fehlen, ist nicht geprüft.");
    notes.failing = false;
    bool whole = false;
    EXPECT_EQ(change_log::CheckWithNotesText(db, notes.Notes(), &whole),
              "Das Änderungsprotokoll ist vollständig: alle 6 Zeilen passen.\n\nVermerkt sind erst 5 Zeilen: der Stand "
              "der neueren konnte nicht vermerkt werden; die nächste Änderung vermerkt ihn.");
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
