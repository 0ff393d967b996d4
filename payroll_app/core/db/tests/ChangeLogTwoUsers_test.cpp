// Two users on one client file at the same time, each with a connection of his own (as two
// programs on two machines have): every change either writes its log rows or fails whole, no row
// is written twice or lost, the rows follow the order in which the changes were committed, and the
// chain stays whole with the note outside following the newest row.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <latch>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/RecordChangeLog.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/db/tests/CalculationTestSupport.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"

using platform::dao::Value;

namespace {

// The user each thread's changes are logged under, as each program logs its own login's.
thread_local std::string t_user;

// The note outside the file (the administration database's), which both users keep.
class SharedNote {
public:
    change_log::Notes Notes() {
        return {[this]() -> std::optional<std::optional<change_log::Summary>> {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    return m_note;
                },
                [this](const std::optional<change_log::Summary>& expected, const change_log::Summary& now) {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    if (m_note != expected) return 0;
                    m_note = now;
                    return 1;
                }};
    }
    std::optional<change_log::Summary> Note() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_note;
    }

private:
    std::mutex m_mutex;
    std::optional<change_log::Summary> m_note;
};

// One user's program: its connection to the file and the record sets a store writes through.
struct UserProgram : ClientFileRecordSets {
    explicit UserProgram(const std::filesystem::path& file) : ClientFileRecordSets(&Vienna()) { ok = Open(file); }

    // A month of the employee as the calculation window starts one, with the pay `bezug`.
    CTarvCalc Month(std::int32_t adrId, int year, int month, double bezug) {
        CTarvCalc c = StartMonth(program, adrId, year, month);
        c.SetBezug(bezug);
        return c;
    }

    bool ok = false;
};

class ChangeLogTwoUsersTest : public CalculationTest {
protected:
    void SetUp() override {
        CalculationTest::SetUp();
        platform::dao::Database& d = db.GetDatabase();
        change_log::EnsureLog(d, "Anna");
        // The order in which the changes were committed, written in each change's transaction:
        // the write lock makes one wait for the other, so the numbers are the commit order.
        d.execute("CREATE TABLE Folge (Nr INTEGER PRIMARY KEY, Benutzer TEXT, Schritt INTEGER)");
        change_log::SetCurrentUserSource([] { return t_user; });
        change_log::SetSummaryKeeper([this](platform::dao::Database& on, const change_log::Summary& s) {
            return change_log::KeepSummary(on, s, note.Notes());
        });
    }
    void TearDown() override {
        change_log::SetSummaryKeeper({});
        change_log::SetCurrentUserSource({});
    }

    SharedNote note;
};

}  // namespace

TEST_F(ChangeLogTwoUsersTest, ChangesStoredAtTheSameTimeAreEachLoggedOnceInCommitOrder) {
    constexpr int kChanges = 200;
    const char* const users[] = {"Anna", "Bernd"};
    const std::int32_t employees[] = {AddEmployee("Aigner"), AddEmployee("Berger")};
    const std::string names[] = {"Aigner", "Berger"};
    // Per user: each step's failure, empty when it was committed.
    std::vector<std::string> failures[2];
    std::latch start(2);

    const auto work = [&](int u) {
        t_user = users[u];
        UserProgram me(folder / "Tarv001.mdb");
        start.arrive_and_wait();
        if (!me.ok) {
            failures[u].push_back("not opened");
            return;
        }
        platform::dao::Database& d = me.db.GetDatabase();
        // The connection as the program opens it (its busy timeout included), but for the flush to
        // the disk at each commit, which the order of the commits does not depend on and which
        // made the test slow on a busy disk.
        d.execute("PRAGMA synchronous = OFF");
        const std::int32_t adrId = employees[u];
        std::mt19937 random(static_cast<unsigned>(17 + u));
        std::uniform_int_distribution<int> pause(500, 3000);
        for (int step = 0; step < kChanges; ++step) {
            try {
                platform::dao::Transaction transaction(d);
                platform::dao::Statement order = d.prepare("INSERT INTO Folge (Benutzer, Schritt) VALUES (?, ?)");
                order.bind(1, Value(t_user));
                order.bind(2, Value(std::int64_t{step}));
                order.execute();
                bool stored = true;
                if (step % 2 == 0) {
                    // A new month each time: 2000-01, 2000-02, ...
                    const int n = step / 2;
                    CTarvCalc c = me.Month(adrId, 2000 + n / 12, n % 12 + 1, 2000 + step);
                    stored = StoreCalculation(adrId, c, me.records, StoreErrors::Quiet);
                } else {
                    // The employee's town, as the master-data page writes it.
                    record_log::RowWrite log(d, "Adressen", {record_log::kEmployee, adrId, names[u], 0, 0, ""}, adrId);
                    platform::dao::Statement town = d.prepare("UPDATE Adressen SET Ort = ? WHERE Id = ?");
                    town.bind(1, Value(t_user + " " + std::to_string(step)));
                    town.bind(2, Value(std::int64_t{adrId}));
                    town.execute();
                    log.Finish();
                }
                if (stored) transaction.commit();
                else failures[u].push_back("step " + std::to_string(step) + " not stored");
            } catch (const platform::dao::DatabaseError& error) {
                failures[u].push_back("step " + std::to_string(step) + ": " + error.description() + " " +
                                      error.engineMessage());
            }
            // A moment between two changes, as between a clerk's: the write lock is not fair, and
            // a user storing without a break would store all his changes before the other's.
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        }
    };
    std::thread anna(work, 0);
    std::thread bernd(work, 1);
    anna.join();
    bernd.join();
    ASSERT_EQ(failures[0], std::vector<std::string>{});
    ASSERT_EQ(failures[1], std::vector<std::string>{});

    // What each change must have left, in the order the changes were committed.
    platform::dao::Database& d = db.GetDatabase();
    std::vector<std::string> expected{"Anna | Protokoll | Protokoll begonnen | 0 | 0/0 |  |  | "};
    std::string lastTown[2];
    platform::dao::Statement order = d.prepare("SELECT Benutzer, Schritt FROM Folge ORDER BY Nr");
    int interleaved = 0;
    std::string previousUser;
    while (order.step()) {
        const std::string user = order.columnText(0);
        const int step = static_cast<int>(order.columnInt64(1));
        const int u = user == users[0] ? 0 : 1;
        interleaved += !previousUser.empty() && previousUser != user ? 1 : 0;
        previousUser = user;
        const std::string adrId = std::to_string(employees[u]);
        if (step % 2 == 0) {
            const int n = step / 2;
            expected.push_back(user + " | Monat | angelegt | " + adrId + " | " + std::to_string(2000 + n / 12) + "/" +
                               std::to_string(n % 12 + 1) + " | Monat |  | Brutto");
        } else {
            const std::string town = user + " " + std::to_string(step);
            expected.push_back(user + " | Dienstnehmer | geändert | " + adrId + " | 0/0 | Ort | " + lastTown[u] + " | " +
                               town);
            lastTown[u] = town;
        }
    }
    ASSERT_EQ(expected.size(), 1u + 2 * kChanges);
    // The two users' changes did meet: the log changed hands between them again and again (in
    // long turns, the test would prove little).
    EXPECT_GE(interleaved, kChanges / 4);

    const std::vector<change_log::Row> rows = change_log::ReadRows(d);
    std::vector<std::string> logged;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const change_log::Row& r = rows[i];
        EXPECT_EQ(r.nr, static_cast<std::int64_t>(i + 1));
        // A month's figures are 0 here: only that they begin with "Brutto" is judged.
        const std::string newValue = r.field == "Monat" ? r.newValue.value_or("-").substr(0, 6) : r.newValue.value_or("-");
        logged.push_back(r.user + " | " + r.kind + " | " + r.action + " | " + std::to_string(r.adrId) + " | " +
                         std::to_string(r.jahr) + "/" + std::to_string(r.monat) + " | " + r.field + " | " +
                         r.oldValue.value_or("-") + " | " + newValue);
    }
    EXPECT_EQ(logged, expected);

    const change_log::Summary summary = change_log::ReadSummary(d);
    EXPECT_EQ(summary.count, static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(note.Note(), summary);
    const change_log::CheckResult check = change_log::Check(d, note.Note());
    EXPECT_TRUE(check.whole) << check.problem;
    EXPECT_EQ(change_log::CheckText(check),
              "Das Änderungsprotokoll ist vollständig: alle " + std::to_string(expected.size()) + " Zeilen passen.");
}
