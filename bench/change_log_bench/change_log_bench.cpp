// The change log of a client file at the size a firm of 10,000 employees reaches in the eight
// years it keeps it (a million rows; TARV_LOG_ROWS or --log_rows= chooses another size, smaller by
// default), each measured against its floor in the same run, runs alternating, medians compared:
// - the check of every row's digest and hash (100,000 rows), against the same rows read through the
//   plain SQLite API and each hashed once with libsodium's SHA-256: within twice the floor;
// - the viewer opened on the current year, against a plain read of that year's rows into the same
//   grid: within 1.5 times; and its peak memory with a log of one year's rows and with one of eight
//   years' rows: within 1.5 times of each other;
// - the keeping period's list, against a plain `SELECT AdrId, Zeit` over the log: within twice.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sodium.h>

#include <QApplication>
#include <QDate>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "bench/support/BenchClientDatabase.h"
#include "bench/support/BenchFolder.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/KeepingPeriod.h"
#include "payroll_app/reports/ChangeLogView.h"
#include "platform/dao/ConnectionSetUp.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/ui/Clock.h"
#include "shared/db/CDb.h"
#include "shared/db/LogChain.h"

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

// ---- A client file with a long log

constexpr int kYears = 8;  // the years the log keeps an employee's rows
constexpr int kEmployees = 10000;
const CalcEnvironment& g_environment = calc_test::Wien();

std::int64_t g_logRows = 160000;  // TARV_LOG_ROWS or --log_rows=

int CurrentYear() { return platform::ui::today().year(); }

// `rows` log rows spread evenly over the years from `firstYear` to the current one: months of
// 10,000 employees changed field by field, each on a day of its year. The file has the employees'
// master data and a month of each, as the keeping period reads them.
class LongLog {
public:
    LongLog(std::int64_t rows, int firstYear) : m_file(m_folder.path() / "Tarv001.mdb") {
        bench_support::ClientDatabase client(m_file, &g_environment);
        client.OpenSets();
        platform::dao::Database& db = client.db.GetDatabase();
        {
            platform::dao::Transaction t(db);
            for (int n = 0; n < kEmployees; ++n) {
                client.adr.ResetFields();
                client.adr.Suchname = "Mitarbeiterin " + std::to_string(n + 1);
                client.adr.AddRecord(true);
            }
            platform::dao::Statement month = db.prepare(std::string("INSERT INTO ") + CAbrRs::kTableName +
                                                        " (AdrId, Jahr, Monat) VALUES (?, ?, 6)");
            for (int n = 1; n <= kEmployees; ++n) {
                month.bindInt64(1, n);
                month.bindInt64(2, firstYear);
                month.execute();
                month.reset();
            }
            t.commit();
        }
        if (!db.hasTable(change_log::kTableName)) change_log::AddTables(db);
        const int years = CurrentYear() - firstYear + 1;
        platform::dao::Transaction t(db);
        {
            const log_chain::FixedTime begun(std::to_string(firstYear) + "-01-02T08:00:00Z");
            change_log::Entry entry;
            entry.kind = change_log::kKindProtokoll;
            entry.action = change_log::kActionBegun;
            change_log::Append(db, "QEL", entry);
        }
        std::int64_t written = 1;
        const char* const fields[] = {"Bezug", "Bruttobezug", "SV", "LSt", "Nettobezug"};
        for (int n = 0; written < rows; ++n) {
            // Year by year, each with its share of the rows.
            const int year = firstYear + static_cast<int>(written * years / rows);
            char time[32];
            std::snprintf(time, sizeof time, "%04d-%02d-%02dT%02d:%02d:00Z", year, 1 + n % 12, 2 + n % 27, 7 + n % 10,
                          n % 60);
            const log_chain::FixedTime at(time);
            change_log::Entry e;
            e.kind = "Monat";
            e.action = change_log::kChanged;
            e.adrId = 1 + n % kEmployees;
            e.whose = "Mitarbeiterin " + std::to_string(e.adrId);
            e.jahr = year;
            e.monat = 1 + n % 12;
            for (const char* field : fields) {
                if (written + static_cast<std::int64_t>(e.fields.size()) >= rows) break;
                e.fields.push_back({field, std::to_string(1800 + n % 300) + ".50", std::to_string(1900 + n % 300) + ".75"});
            }
            if (e.fields.empty()) break;
            change_log::Append(db, n % 3 == 0 ? "Anna" : "Bernd", e);
            written += static_cast<std::int64_t>(e.fields.size());
        }
        t.commit();
        m_rows = written;
        Statement count = db.prepare(std::string("SELECT COUNT(*) FROM ") + change_log::kTableName +
                                     " WHERE Zeit >= ? COLLATE BINARY AND Zeit < ? COLLATE BINARY");
        count.bindText(1, std::to_string(CurrentYear()) + "-01-01T00:00:00Z");
        count.bindText(2, std::to_string(CurrentYear() + 1) + "-01-01T00:00:00Z");
        count.step();
        m_yearRows = count.columnInt64(0);
    }
    const std::filesystem::path& file() const { return m_file; }
    std::int64_t rows() const { return m_rows; }
    std::int64_t yearRows() const { return m_yearRows; }

private:
    using Statement = platform::dao::Statement;
    TempDir m_folder;
    std::filesystem::path m_file;
    std::int64_t m_rows = 0, m_yearRows = 0;
};

// The logs of the run, made once: eight years' rows, or one year's (the current year's share of the
// eight years').
const LongLog& Log(bool oneYear) {
    static std::map<bool, std::unique_ptr<LongLog>> logs;
    std::unique_ptr<LongLog>& log = logs[oneYear];
    if (!log) {
        try {
            log = oneYear ? std::make_unique<LongLog>(g_logRows / kYears, CurrentYear())
                          : std::make_unique<LongLog>(g_logRows, CurrentYear() - kYears + 1);
        } catch (const platform::dao::DatabaseError& error) {
            throw std::runtime_error("the benchmark's client file cannot be made: " + error.context() + ": " +
                                     error.engineMessage());
        }
    }
    return *log;
}

sqlite3* OpenPlain(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_key(raw, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) != SQLITE_OK ||
        sqlite3_exec(raw, platform::dao::kPageCacheSetting, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error("the floor database does not open");
    }
    return raw;
}

change_log_view::Filter ThisYear() {
    change_log_view::Filter filter;
    filter.writtenYear = CurrentYear();
    return filter;
}

// The floor of the viewer: the current year's rows through the plain API, every shown column's
// text as stored into a grid like the viewer's, as many rows as it holds. It is told how many rows
// the year has, so that the grid is made once at its size.
double ViewerFloor(const std::filesystem::path& file, std::int64_t yearRows, std::int64_t& rowsRead) {
    sqlite3* raw = OpenPlain(file);
    const auto t0 = Clock::now();
    CFPSpreadBaseWnd grid;
    grid.setUpdatesLocked(true);
    grid.setColumnCount(change_log_view::kColumns);
    grid.setRowCount(static_cast<int>(std::min<std::int64_t>(yearRows, change_log_view::kMostShownRows)));
    sqlite3_stmt* read = nullptr;
    const std::string sql = std::string("SELECT Nr, Zeit, Benutzer, Art, Aktion, Wessen, Jahr, Feld, Alt, Neu, Grund FROM ") +
                            change_log::kTableName + " WHERE Zeit >= ?1 COLLATE BINARY AND Zeit < ?2 COLLATE BINARY ORDER BY Nr";
    if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &read, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(raw));
    const std::string from = std::to_string(CurrentYear()) + "-01-01T00:00:00Z";
    const std::string to = std::to_string(CurrentYear() + 1) + "-01-01T00:00:00Z";
    sqlite3_bind_text(read, 1, from.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(read, 2, to.c_str(), -1, SQLITE_STATIC);
    rowsRead = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        if (rowsRead < std::min<std::int64_t>(yearRows, change_log_view::kMostShownRows)) {
            for (int column = 0; column < change_log_view::kColumns; ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read, column));
                grid.setValue(column + 1, static_cast<int>(rowsRead) + 1,
                              std::string_view(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(read, column))));
            }
        }
        ++rowsRead;
    }
    grid.setUpdatesLocked(false);
    sqlite3_finalize(read);
    const double seconds = Seconds(Clock::now() - t0);
    sqlite3_close(raw);
    return seconds;
}

// The viewer opened on the current year, as the menu opens it: the boxes' choices, the year's rows
// and the grid filled.
double OpenViewer(const std::filesystem::path& file, std::size_t& rowsShown) {
    platform::dao::Database db;
    db.open(file, kDefaultDbPassword);
    const auto t0 = Clock::now();
    change_log_view::ChangeLogDialog viewer(db, "Bench GmbH", ThisYear());
    const double seconds = Seconds(Clock::now() - t0);
    rowsShown = viewer.ShownRows().size();
    return seconds;
}

void BM_ChangeLogViewerOnTheCurrentYear(benchmark::State& state) {
    constexpr int kRuns = 5;
    for (auto _ : state) {
        state.PauseTiming();
        const LongLog& log = Log(false);
        std::vector<double> views, floors;
        for (int run = 0; run < kRuns; ++run) {
            std::int64_t floorRows = 0;
            std::size_t shown = 0;
            floors.push_back(ViewerFloor(log.file(), log.yearRows(), floorRows));
            views.push_back(OpenViewer(log.file(), shown));
            if (floorRows != log.yearRows() || static_cast<std::int64_t>(shown) != log.yearRows()) {
                state.SkipWithError("the viewer or the floor read other rows than the year's");
                return;
            }
        }
        const double view = Median(views);
        const double floor = Median(floors);
        state.SetIterationTime(view);
        state.counters["log_rows"] = static_cast<double>(log.rows());
        state.counters["year_rows"] = static_cast<double>(log.yearRows());
        state.counters["viewer_ms"] = 1000 * view;
        state.counters["floor_ms"] = 1000 * floor;
        state.counters["viewer_vs_floor"] = view / floor;
        state.ResumeTiming();
        if (view > 1.5 * floor) {
            state.SkipWithError(("the viewer takes " + std::to_string(1000 * view) + " ms, " + std::to_string(view / floor) +
                                 " times the plain read into the grid (" + std::to_string(1000 * floor) +
                                 " ms; more than 1.5)").c_str());
        }
    }
}
BENCHMARK(BM_ChangeLogViewerOnTheCurrentYear)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    throw std::runtime_error(std::string("no ") + key + " in /proc/self/status");
}

// How far the resident memory rose above what it was while the viewer opened on the file (MB).
double ViewerPeakMb(const std::filesystem::path& file) {
    malloc_trim(0);
    const long before = StatusKb("VmRSS");
    {
        // The peak so far set back to what is resident now.
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        if (!clear.flush()) throw std::runtime_error("the peak memory cannot be set back");
    }
    std::size_t shown = 0;
    OpenViewer(file, shown);
    benchmark::DoNotOptimize(shown);
    return static_cast<double>(StatusKb("VmHWM") - before) / 1024.0;
}

void BM_ChangeLogViewerPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        const LongLog& year = Log(true);
        const LongLog& eight = Log(false);
        // Once before, so that what the toolkit loads for the first dialog counts for neither.
        ViewerPeakMb(year.file());
        std::vector<double> oneYear, eightYears;
        for (int run = 0; run < 3; ++run) {
            eightYears.push_back(ViewerPeakMb(eight.file()));
            oneYear.push_back(ViewerPeakMb(year.file()));
        }
        const double small = Median(oneYear);
        const double large = Median(eightYears);
        state.counters["rows_small"] = static_cast<double>(year.rows());
        state.counters["rows_large"] = static_cast<double>(eight.rows());
        state.counters["peak_small_MB"] = small;
        state.counters["peak_large_MB"] = large;
        state.counters["large_vs_small"] = large / small;
        if (large > 1.5 * small || small > 1.5 * large) {
            state.SkipWithError(("the viewer's peak memory with the long log is " + std::to_string(large) + " MB, " +
                                 std::to_string(large / small) + " times that with one year's rows (" +
                                 std::to_string(small) + " MB; more than 1.5 apart)").c_str());
        }
    }
}
BENCHMARK(BM_ChangeLogViewerPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor of the keeping period's list: each row's employee number and time, plainly.
double KeepingFloor(const std::filesystem::path& file, std::int64_t& rowsRead) {
    sqlite3* raw = OpenPlain(file);
    const auto t0 = Clock::now();
    sqlite3_stmt* read = nullptr;
    const std::string sql = std::string("SELECT AdrId, Zeit FROM ") + change_log::kTableName;
    if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &read, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(raw));
    std::int64_t sink = 0;
    rowsRead = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        sink += sqlite3_column_int64(read, 0);
        const unsigned char* time = sqlite3_column_text(read, 1);
        sink += time != nullptr ? time[0] + sqlite3_column_bytes(read, 1) : 0;
        ++rowsRead;
    }
    sqlite3_finalize(read);
    const double seconds = Seconds(Clock::now() - t0);
    sqlite3_close(raw);
    benchmark::DoNotOptimize(sink);
    return seconds;
}

void BM_KeepingPeriodList(benchmark::State& state) {
    constexpr int kRuns = 5;
    for (auto _ : state) {
        state.PauseTiming();
        const LongLog& log = Log(false);
        std::vector<double> lists, floors;
        for (int run = 0; run < kRuns; ++run) {
            std::int64_t floorRows = 0;
            floors.push_back(KeepingFloor(log.file(), floorRows));
            platform::dao::Database db;
            db.open(log.file(), kDefaultDbPassword);
            const auto t0 = Clock::now();
            const std::vector<keeping_period::DueEmployee> due = keeping_period::DueEmployees(db, CurrentYear());
            lists.push_back(Seconds(Clock::now() - t0));
            benchmark::DoNotOptimize(due.size());
            if (floorRows != log.rows()) {
                state.SkipWithError("the floor read other rows than the log's");
                return;
            }
        }
        const double list = Median(lists);
        const double floor = Median(floors);
        state.SetIterationTime(list);
        state.counters["log_rows"] = static_cast<double>(log.rows());
        state.counters["list_ms"] = 1000 * list;
        state.counters["floor_ms"] = 1000 * floor;
        state.counters["list_vs_floor"] = list / floor;
        state.ResumeTiming();
        if (list > 2 * floor) {
            state.SkipWithError(("the keeping period's list takes " + std::to_string(1000 * list) + " ms, " +
                                 std::to_string(list / floor) + " times the plain read of number and time (" +
                                 std::to_string(1000 * floor) + " ms; more than 2)").c_str());
        }
    }
}
BENCHMARK(BM_KeepingPeriodList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The log's size: --log_rows=N (taken out before the benchmark library reads the rest), else
    // TARV_LOG_ROWS, else the default.
    if (const char* rows = std::getenv("TARV_LOG_ROWS")) g_logRows = std::atoll(rows);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--log_rows=", 0) == 0) g_logRows = std::atoll(arg.c_str() + 11);
        else argv[kept++] = argv[i];
    }
    argc = kept;
    if (g_logRows < 8 * kYears) {
        std::fprintf(stderr, "the log needs at least %d rows\n", 8 * kYears);
        return 2;
    }
    if (sodium_init() < 0) return 1;
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
