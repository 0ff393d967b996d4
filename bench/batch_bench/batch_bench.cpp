// Figures for the batch payroll run of June 2018 and June 2026 (a third of the staff with a child
// for the Familienbonus Plus): 1,000 and 10,000 employees in an encrypted client database,
// first every employee computed and stored, then the run for those not yet calculated (lookups
// only). Beside them the floor: every row the run wrote (its Berechnungsbasis, Berechnungsergebnis
// and change-log rows) inserted again through the plain SQLite API in one transaction into a
// database of the same kind, with the same tables and indexes. Run and floor alternate over five
// rounds, each on a database made afresh; the counters are the medians ("batch_vs_floor" the median
// of the rounds' ratios). Each round also runs without the change log against the floor without
// the log rows ("batch_vs_floor_without_log"), so that the run's own path and the log's share are
// both seen. The run keeps pace when batch_vs_floor is at least 0.7 and all_ms_per_employee at
// 10,000 is at most 1.2 times that at 1,000.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CKindRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/payroll_input/BatchRun.h"
#include "bench/support/BenchClientDatabase.h"
#include "bench/support/BenchFolder.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using bench_support::ClientDatabase;
using bench_support::Seconds;
using bench_support::TempDir;

constexpr int kMonth = 6;
// Rounds of run and floor in turn; the counters are their medians.
constexpr int kRounds = 5;
// The tables the run writes, in the order it writes each employee's rows.
const char* const kTables[] = {CAbrRs::kTableName, CErgRs::kTableName, change_log::kTableName};

std::int64_t Count(CDb& db, const std::string& sql) {
    auto s = db.GetDatabase().prepare(sql);
    return s.step() ? s.columnInt64(0) : -1;
}

void Bind(sqlite3_stmt* stmt, int index, const platform::dao::Value& value) {
    if (const auto* n = std::get_if<std::int64_t>(&value)) sqlite3_bind_int64(stmt, index, *n);
    else if (const auto* d = std::get_if<double>(&value)) sqlite3_bind_double(stmt, index, *d);
    else if (const auto* t = std::get_if<std::string>(&value))
        sqlite3_bind_text(stmt, index, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(stmt, index);
}

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

// The rows the batch stored (with the log, when `withLog`), inserted again through the plain API in
// one transaction, row by row in the order the run wrote them; returns the seconds the inserts took
// and the number of rows.
std::pair<double, long> Floor(CDb& source, const fs::path& file, bool withLog) {
    {
        // The same tables and indexes, encrypted alike; the log's table made before the clock runs.
        ClientDatabase schema(file, &calc_test::Wien());
        if (withLog) change_log::AddTables(schema.db.GetDatabase());
    }
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(raw, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) != SQLITE_OK) {
        throw std::runtime_error("the floor database does not open");
    }
    // The engine's own page cache, not the program's larger one: the floor's one transaction of
    // every row (some 46,000 pages at 10,000 employees) outgrows either, and the larger one only
    // makes its writes halfway slower (54,600 instead of 63,300 rows per second), which would flatter
    // the run.
    std::vector<std::vector<std::vector<platform::dao::Value>>> rows;
    std::vector<sqlite3_stmt*> inserts;
    for (const char* table : kTables) {
        if (!withLog && std::string(table) == change_log::kTableName) continue;
        std::string columns, marks;
        for (const std::string& c : source.GetDatabase().columnNames(table)) {
            if (c == "Id") continue;
            columns += (columns.empty() ? "[" : ", [") + c + "]";
            marks += marks.empty() ? "?" : ", ?";
        }
        auto select = source.GetDatabase().prepare("SELECT " + columns + " FROM [" + table + "] ORDER BY rowid");
        rows.emplace_back();
        while (select.step()) {
            std::vector<platform::dao::Value> row;
            for (int i = 0; i < select.columnCount(); ++i) row.push_back(select.columnValue(i));
            rows.back().push_back(std::move(row));
        }
        sqlite3_stmt* insert = nullptr;
        const std::string sql = "INSERT INTO [" + std::string(table) + "] (" + columns + ") VALUES (" + marks + ")";
        if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(raw));
        }
        inserts.push_back(insert);
    }
    long written = 0;
    const auto t0 = Clock::now();
    Exec(raw, "BEGIN IMMEDIATE");
    std::size_t employees = 0;
    for (const auto& table : rows) employees = std::max(employees, table.size());
    for (std::size_t n = 0; n < employees; ++n) {
        for (std::size_t t = 0; t < inserts.size(); ++t) {
            if (n >= rows[t].size()) continue;
            const auto& row = rows[t][n];
            for (std::size_t i = 0; i < row.size(); ++i) Bind(inserts[t], static_cast<int>(i) + 1, row[i]);
            if (sqlite3_step(inserts[t]) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(raw));
            sqlite3_reset(inserts[t]);
            ++written;
        }
    }
    Exec(raw, "COMMIT");
    const double seconds = Seconds(Clock::now() - t0);
    for (sqlite3_stmt* s : inserts) sqlite3_finalize(s);
    sqlite3_close(raw);
    return {seconds, written};
}

// A client file of `employees` employees, none of them billed yet. logBegun: with its change log
// begun before the record sets open, as the program's own client files have it from their
// creation or upgrade on.
std::unique_ptr<ClientDatabase> MakeClient(const fs::path& file, int employees, bool logBegun = false) {
    auto client = std::make_unique<ClientDatabase>(file, &calc_test::Wien());
    if (logBegun) change_log::EnsureLog(client->db.GetDatabase(), "");
    client->OpenSets();
    {
        platform::dao::Transaction setUp(client->db.GetDatabase());
        for (int n = 0; n < employees; ++n) {
            client->adr.ResetFields();
            client->adr.Suchname = "Mitarbeiter " + std::to_string(n);
            client->adr.Eintritt = "01.01.2010";
            client->adr.Svsymbol = n % 4 == 0 ? 20 : 0;
            client->adr.Bezug = 1800 + (n % 200) * 15.5;
            client->adr.Pendlerpauschale = n % 7 == 0 ? 1 : 0;
            client->adr.AddRecord(true);
        }
        AddKinderTable(client->db.GetDatabase());
        client->db.GetDatabase().execute(
            "INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) SELECT Id, 'Kind', 20150310, "
            "'', 100, 201901, 0 FROM Adressen WHERE Id % 3 = 0");
        setUp.commit();
    }
    client->adr.DoRequery(false);
    return client;
}

// The processor time of the process so far: what a run costs without its waits for the disk and
// for the processor, which on a machine shared with other work move a run's clock time by more
// than the log's share.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One round: a client database of `employees` made afresh, the run for all (with the change log,
// or without it when `withLog` is false), the run for those not yet calculated, then the floor of
// the rows the run stored. False, with the reason in `error`, when the run did not store one basis,
// one result and (with the log) one log row per employee.
struct Round {
    double allSeconds = 0, lookupSeconds = 0, floorSeconds = 0;
    long rowsStored = 0, floorRows = 0;
};
bool RunRound(int employees, int year, bool withLog, Round& round, std::string& error) {
    platform::ui::ScriptedMessages messages;
    TempDir folder;
    auto made = MakeClient(folder.path() / "Tarv001.mdb", employees);
    ClientDatabase& client = *made;

    std::optional<change_log::OffForMeasurement> off;
    if (!withLog) off.emplace();
    BatchRun all(client.records, {year, kMonth, 30}, {});
    const auto t0 = Clock::now();
    all.RunEmployees(true);
    round.allSeconds = Seconds(Clock::now() - t0);

    BatchRun notYet(client.records, {year, kMonth, 30}, {});
    const auto t1 = Clock::now();
    notYet.RunEmployees(false);
    round.lookupSeconds = Seconds(Clock::now() - t1);
    off.reset();

    const std::int64_t basis = Count(client.db, "SELECT COUNT(DISTINCT AdrId) FROM Berechnungsbasis");
    const std::int64_t results = Count(client.db, "SELECT COUNT(DISTINCT AdrId) FROM Berechnungsergebnis");
    const bool hasLog = client.db.GetDatabase().hasTable(change_log::kTableName);
    const std::int64_t logRows =
        hasLog ? Count(client.db, std::string("SELECT COUNT(*) FROM ") + change_log::kTableName) : 0;
    round.rowsStored = static_cast<long>(
        Count(client.db, "SELECT (SELECT COUNT(*) FROM Berechnungsbasis) + (SELECT COUNT(*) FROM Berechnungsergebnis)") +
        logRows);
    // With the log: one row per new month and the log's first row.
    const std::int64_t expectedLog = withLog ? employees + 1 : 0;
    if (all.StoredCount() != employees || notYet.StoredCount() != 0 || basis != employees || results != employees ||
        logRows != expectedLog || round.rowsStored != 2 * employees + expectedLog || !messages.texts().empty()) {
        error = "the run did not store one basis, one result and one log row per employee";
        return false;
    }
    std::tie(round.floorSeconds, round.floorRows) = Floor(client.db, folder.path() / "Tarv002.mdb", withLog);
    if (round.floorRows != round.rowsStored) {
        error = "the floor did not write every row the run wrote";
        return false;
    }
    return true;
}

// The run over every employee with the change log (one row per new month, in the run's
// transaction) against the same run without it, alternating on fresh files; medians compared.
// The goal is a run with the log within 1.15 times the run without. Beside the clock times, the
// processor times of the runs (cpu_with_vs_without): on a machine shared with other work a run
// waits for the processor about as long as it runs, and the two say whether the log's share or the
// machine moved.
void BM_BatchRunChangeLog(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    const int year = static_cast<int>(state.range(1));
    // Nine pairs: the log's share is a tenth of a run, and on a machine shared with other work a
    // run's time moves by more than that; the median of five still moved by a few hundredths.
    constexpr int kPairs = 9;
    platform::ui::ScriptedMessages messages;
    CTarvCalc::SetDefaultEnvironment(&calc_test::Wien());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> with, without, withCpu, withoutCpu;
        // One pair first to warm up what a process does once (the crypto library's start, the
        // statements' first preparation), not counted.
        for (int pair = -2; pair < 2 * kPairs; ++pair) {
            const bool logged = pair % 2 == 0;
            TempDir folder;
            // Both runs on a client file as the program keeps it: its log begun, so that the run
            // with the log does not make the table mid-run (and the runs' statements are not all
            // prepared again after it), which no run on a real file does.
            auto client = MakeClient(folder.path() / "Tarv001.mdb", employees, true);
            std::optional<change_log::OffForMeasurement> off;
            if (!logged) off.emplace();
            BatchRun all(client->records, {year, kMonth, 30}, {});
            const double cpu0 = CpuSeconds();
            const auto t0 = Clock::now();
            all.RunEmployees(true);
            const double seconds = Seconds(Clock::now() - t0);
            const double cpu = CpuSeconds() - cpu0;
            off.reset();
            const bool hasLog = client->db.GetDatabase().hasTable(change_log::kTableName);
            const std::int64_t logRows =
                hasLog ? Count(client->db, std::string("SELECT COUNT(*) FROM ") + change_log::kTableName) : 0;
            // The log's first row and, with the log, one row per new month.
            if (all.StoredCount() != employees || logRows != (logged ? employees + 1 : 1) || !messages.texts().empty()) {
                state.SkipWithError("the run did not store every employee with (or without) one log row each");
                return;
            }
            if (pair >= 0) {
                (logged ? with : without).push_back(seconds);
                (logged ? withCpu : withoutCpu).push_back(cpu);
            }
        }
        const double a = Median(with);
        const double b = Median(without);
        // Beside the ratio of the medians, the median of each pair's own ratio (a run with the log
        // against the run without right after it), which a change of the machine's load between
        // pairs moves less.
        std::vector<double> pairRatios;
        for (std::size_t i = 0; i < with.size() && i < without.size(); ++i) pairRatios.push_back(with[i] / without[i]);
        state.SetIterationTime(a);
        state.counters["employees"] = employees;
        state.counters["with_log_s"] = a;
        state.counters["without_log_s"] = b;
        state.counters["with_vs_without"] = a / b;
        state.counters["pair_ratio_median"] = Median(pairRatios);
        const double aCpu = Median(withCpu);
        const double bCpu = Median(withoutCpu);
        state.counters["with_log_cpu_s"] = aCpu;
        state.counters["without_log_cpu_s"] = bCpu;
        state.counters["cpu_with_vs_without"] = aCpu / bCpu;
        state.ResumeTiming();
        if (a > 1.15 * b) {
            state.SkipWithError(("the run with the log takes " + std::to_string(a / b) + " times the run without (" +
                                 std::to_string(a) + " s against " + std::to_string(b) +
                                 " s; goal 1.15; processor time " + std::to_string(aCpu / bCpu) + " times)")
                                    .c_str());
        }
    }
}
BENCHMARK(BM_BatchRunChangeLog)->Args({1000, 2026})->Args({10000, 2026})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_BatchRun(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    const int year = static_cast<int>(state.range(1));
    CTarvCalc::SetDefaultEnvironment(&calc_test::Wien());
    for (auto _ : state) {
        state.PauseTiming();
        // The run and its floor alternate, round by round, with the log and without it; each ratio
        // compares a run with the floor right after it, and the counters are the medians of the
        // rounds.
        std::vector<double> all, lookup, batchRate, floorRate, ratio;
        std::vector<double> allBare, batchBareRate, floorBareRate, bareRatio;
        for (int r = 0; r < kRounds; ++r) {
            for (const bool withLog : {true, false}) {
                Round round;
                std::string error;
                if (!RunRound(employees, year, withLog, round, error)) {
                    state.SkipWithError(error.c_str());
                    return;
                }
                const double batch = static_cast<double>(round.rowsStored) / round.allSeconds;
                const double floor = static_cast<double>(round.floorRows) / round.floorSeconds;
                if (withLog) {
                    all.push_back(round.allSeconds);
                    lookup.push_back(round.lookupSeconds);
                    batchRate.push_back(batch);
                    floorRate.push_back(floor);
                    ratio.push_back(batch / floor);
                } else {
                    allBare.push_back(round.allSeconds);
                    batchBareRate.push_back(batch);
                    floorBareRate.push_back(floor);
                    bareRatio.push_back(batch / floor);
                }
            }
        }
        const double allSeconds = Median(all);
        const double lookupSeconds = Median(lookup);
        state.SetIterationTime(allSeconds);
        state.counters["employees"] = employees;
        state.counters["all_employees_per_s"] = employees / allSeconds;
        state.counters["all_ms_per_employee"] = 1000 * allSeconds / employees;
        state.counters["lookup_employees_per_s"] = employees / lookupSeconds;
        state.counters["lookup_ms_per_employee"] = 1000 * lookupSeconds / employees;
        state.counters["batch_rows_per_s"] = Median(batchRate);
        state.counters["floor_rows_per_s"] = Median(floorRate);
        state.counters["batch_vs_floor"] = Median(ratio);
        state.counters["without_log_ms_per_employee"] = 1000 * Median(allBare) / employees;
        state.counters["batch_without_log_rows_per_s"] = Median(batchBareRate);
        state.counters["floor_without_log_rows_per_s"] = Median(floorBareRate);
        state.counters["batch_vs_floor_without_log"] = Median(bareRatio);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BatchRun)
    ->Args({1000, 2018})->Args({10000, 2018})->Args({1000, 2026})->Args({10000, 2026})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
