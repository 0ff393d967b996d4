// The check of a change log of 100,000 rows in an encrypted client file (every row's digest of its
// personal values and its hash over the row before), against the floor: the same rows read through
// the plain SQLite API and each hashed once with libsodium's SHA-256. Runs alternate, medians are
// compared; the goal is a check within twice the floor.
#include <benchmark/benchmark.h>

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "bench/support/BenchFolder.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "platform/dao/ConnectionSetUp.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"
#include "shared/db/CDb.h"

using Clock = std::chrono::steady_clock;

namespace {

using bench_support::Seconds;
using bench_support::TempDir;

// Months changed field by field, as a year of a firm's stores leaves them.
void FillLog(platform::dao::Database& db, std::int64_t rows) {
    platform::dao::Transaction t(db);
    change_log::Entry begun;
    begun.kind = change_log::kKindProtokoll;
    begun.action = change_log::kActionBegun;
    change_log::Append(db, "QEL", begun);
    std::int64_t written = 1;
    const char* const fields[] = {"Bezug", "Bruttobezug", "SV", "LSt", "Nettobezug"};
    for (int n = 0; written < rows; ++n) {
        change_log::Entry e;
        e.kind = "Monat";
        e.action = change_log::kChanged;
        e.adrId = 1 + n % 500;
        e.whose = "Mitarbeiterin " + std::to_string(e.adrId);
        e.jahr = 2026;
        e.monat = 1 + n % 12;
        for (const char* field : fields) {
            if (written + static_cast<std::int64_t>(e.fields.size()) >= rows) break;
            e.fields.push_back({field, std::to_string(1800 + n % 300) + ",50", std::to_string(1900 + n % 300) + ",75"});
        }
        change_log::Append(db, n % 3 == 0 ? "Anna" : "Bernd", e);
        written += static_cast<std::int64_t>(e.fields.size());
    }
    t.commit();
}

// Every column of every row, read through the plain API and hashed once per row.
double Floor(const std::filesystem::path& file, std::int64_t& rowsRead) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_key(raw, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) != SQLITE_OK ||
        sqlite3_exec(raw, platform::dao::kPageCacheSetting, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error("the floor database does not open");
    }
    const auto t0 = Clock::now();
    sqlite3_stmt* read = nullptr;
    const std::string sql = std::string("SELECT * FROM ") + change_log::kTableName + " ORDER BY Nr";
    if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &read, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(raw));
    std::string buffer;
    unsigned char out[crypto_hash_sha256_BYTES];
    unsigned char sink = 0;
    rowsRead = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        buffer.clear();
        for (int i = 0; i < sqlite3_column_count(read); ++i) {
            const unsigned char* text = sqlite3_column_text(read, i);
            if (text != nullptr) buffer.append(reinterpret_cast<const char*>(text), sqlite3_column_bytes(read, i));
            buffer.push_back('\0');
        }
        crypto_hash_sha256(out, reinterpret_cast<const unsigned char*>(buffer.data()), buffer.size());
        sink ^= out[0];
        ++rowsRead;
    }
    sqlite3_finalize(read);
    const double seconds = Seconds(Clock::now() - t0);
    sqlite3_close(raw);
    benchmark::DoNotOptimize(sink);
    return seconds;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_ChangeLogCheck(benchmark::State& state) {
    if (sodium_init() < 0) {
        state.SkipWithError("libsodium does not start");
        return;
    }
    const std::int64_t rows = state.range(0);
    constexpr int kRuns = 7;
    for (auto _ : state) {
        state.PauseTiming();
        TempDir folder;
        const auto file = folder.path() / "Tarv001.mdb";
        platform::dao::Database db;
        db.create(file, kDefaultDbPassword);
        change_log::AddTables(db);
        FillLog(db, rows);
        const change_log::Summary kept = change_log::ReadSummary(db);
        db.close();

        std::vector<double> checks, floors;
        for (int run = 0; run < kRuns; ++run) {
            std::int64_t floorRows = 0;
            floors.push_back(Floor(file, floorRows));
            platform::dao::Database reader;
            reader.open(file, kDefaultDbPassword);
            const auto t0 = Clock::now();
            const change_log::CheckResult result = change_log::Check(reader, kept);
            checks.push_back(Seconds(Clock::now() - t0));
            reader.close();
            if (!result.whole || result.rows != rows || floorRows != rows) {
                state.SkipWithError("the log does not check whole, or the rows differ");
                return;
            }
        }
        const double check = Median(checks);
        const double floor = Median(floors);
        state.SetIterationTime(check);
        state.counters["rows"] = static_cast<double>(rows);
        state.counters["check_ms"] = 1000 * check;
        state.counters["floor_ms"] = 1000 * floor;
        state.counters["check_vs_floor"] = check / floor;
        state.ResumeTiming();
        if (check > 2 * floor) {
            state.SkipWithError(("the check takes " + std::to_string(check / floor) +
                                " times the plain read and hash (more than 2)").c_str());
        }
    }
}
BENCHMARK(BM_ChangeLogCheck)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
