// Figures for storing and loading payroll months: one month computed and stored for each of
// 10,000 employees into an encrypted client database, a transaction per store, then every month
// loaded back as the reports load them. Beside them the floor: the same rows written and read
// through the plain SQLite API in a database of the same kind (same key, tables, indexes and
// transactions). Counted in rows per second; the ratios say how far the record sets are from it.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <time.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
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
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "bench/support/BenchClientDatabase.h"
#include "bench/support/BenchFolder.h"
#include "platform/dao/ConnectionSetUp.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/MessageBox.h"
#include "shared/NumericHelpers.h"
#include "shared/db/CDb.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using bench_support::ClientDatabase;
using bench_support::Seconds;
using bench_support::TempDir;

constexpr int kEmployees = 10000;
constexpr int kYear = 2018;
constexpr int kMonth = 6;
const char* const kTables[] = {CAbrRs::kTableName, CErgRs::kTableName, CAbfRs::kTableName};

const CalcEnvironment& g_environment = calc_test::Wien();

// The processor time of the process so far: what a phase costs without its waits for the disk,
// which make the wall-clock figures of writes vary from run to run.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// June with holiday pay for everyone, overtime for every fifth employee and a statutory severance
// for every hundredth, which adds a severance row.
CTarvCalc Month(std::int32_t adrId, int n) {
    CTarvCalc c(&g_environment);
    c.AdrId = adrId;
    c.SetAbrechnungsjahr(kYear);
    c.SetAbrechnungsmonat(kMonth);
    c.SetAbrechnungsvontag(1);
    c.SetAbrechnungsbistag(DaysOfMonth(kMonth, kYear));
    c.Kilometer = -1;
    c.SetBezug(1800 + (n % 200) * 15.5);
    c.Kinder = n % 3;
    c.SZFixTab00 = 2 * c.Bezug;
    c.SZVarTab000 = c.Bezug;
    if (n % 5 == 0) {
        c.Ueberstunden50 = 8;
        c.Ueberstundenfrei = 4;
        c.Ueberstundenfreiproc = 50;
    }
    if (n % 100 == 0) {
        c.Abfertigung = 1;
        c.Jahreaktuell = 5;
        c.LfdBezug = c.Bezug;
        c.GesAbfertigung = c.GesAbfertigung2 = 2 * c.Bezug;
    }
    c.CalcMonat();
    return c;
}

// A statement of the plain API, prepared once.
class RawStatement {
public:
    RawStatement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
    }
    ~RawStatement() { sqlite3_finalize(stmt_); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

using Row = std::vector<platform::dao::Value>;  // every column but Id, in table order

struct TableRows {
    std::vector<std::string> columns;                  // every column but Id
    std::map<std::int64_t, std::vector<Row>> byEmployee;  // AdrId -> rows
};

// The rows the record sets stored, read back for the floor.
TableRows ReadRows(CDb& db, const std::string& table) {
    TableRows rows;
    for (const std::string& c : db.GetDatabase().columnNames(table)) {
        if (c != "Id") rows.columns.push_back(c);
    }
    auto select = db.GetDatabase().prepare("SELECT * FROM [" + table + "] ORDER BY Id");
    const int adrColumn = select.columnIndex("AdrId");
    while (select.step()) {
        Row row;
        for (int i = 0; i < select.columnCount(); ++i) {
            if (select.columnName(i) != "Id") row.push_back(select.columnValue(i));
        }
        rows.byEmployee[select.columnInt64(adrColumn)].push_back(std::move(row));
    }
    return rows;
}

void Bind(sqlite3_stmt* stmt, int index, const platform::dao::Value& value) {
    if (const auto* n = std::get_if<std::int64_t>(&value)) sqlite3_bind_int64(stmt, index, *n);
    else if (const auto* d = std::get_if<double>(&value)) sqlite3_bind_double(stmt, index, *d);
    else if (const auto* t = std::get_if<std::string>(&value))
        sqlite3_bind_text(stmt, index, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(stmt, index);
}

void BM_StoreAndLoadMonths(benchmark::State& state) {
    platform::ui::ScriptedMessages messages;
    for (auto _ : state) {
        state.PauseTiming();
        TempDir folder;
        ClientDatabase client(folder.path() / "Tarv001.mdb", &g_environment);
        client.OpenSets();
        std::vector<std::int32_t> employees;
        {
            platform::dao::Transaction setUp(client.db.GetDatabase());
            for (int n = 0; n < kEmployees; ++n) {
                client.adr.ResetFields();
                client.adr.Suchname = "Mitarbeiter " + std::to_string(n);
                client.adr.AddRecord(true);
                employees.push_back(static_cast<std::int32_t>(client.db.GetDatabase().lastInsertId()));
            }
            setUp.commit();
        }
        client.program.SetAbrechnungsjahr(kYear);
        client.program.SetAbrechnungsmonat(kMonth);
        client.program.SetAbrechnungsbistag(DaysOfMonth(kMonth, kYear));

        // Compute and store, one transaction per store.
        Clock::duration compute{}, store{};
        double storeCpu = 0;
        for (int n = 0; n < kEmployees; ++n) {
            const auto t0 = Clock::now();
            CTarvCalc c = Month(employees[n], n);
            const auto t1 = Clock::now();
            const double cpu = CpuSeconds();
            if (!StoreCalculation(employees[n], c, client.records)) {
                state.SkipWithError("a store failed");
                return;
            }
            storeCpu += CpuSeconds() - cpu;
            compute += t1 - t0;
            store += Clock::now() - t1;
        }

        // Load every month back as a report does: over the employees, each month found and loaded,
        // then computed again.
        Clock::duration load{}, recompute{};
        double loadCpu = 0;
        double netTotal = 0;
        for (bool more = client.adr.MoveFirstRecord(false); more; more = client.adr.MoveNextRecord(false)) {
            const double cpu = CpuSeconds();
            const auto t0 = Clock::now();
            CTarvCalc c(&g_environment);
            if (!client.abr.FindPeriod(client.adr.Id, kYear, kMonth, false) ||
                !client.erg.FindPeriod(client.adr.Id, kYear, kMonth, false)) {
                state.SkipWithError("a stored month is missing");
                return;
            }
            LoadCalcFromRecords(client.abr, &client.erg, c, client.records);
            const auto t1 = Clock::now();
            loadCpu += CpuSeconds() - cpu;
            c.CalcMonat();
            netTotal += c.Nettobezug;
            load += t1 - t0;
            recompute += Clock::now() - t1;
        }
        benchmark::DoNotOptimize(netTotal);

        // The floor: the same rows through the plain API, into a database of the same kind.
        std::vector<TableRows> rows;
        for (const char* table : kTables) rows.push_back(ReadRows(client.db, table));
        const fs::path floorFile = folder.path() / "Tarv002.mdb";
        {
            ClientDatabase floorSchema(floorFile, &g_environment);  // the same tables and indexes, encrypted alike
        }
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(floorFile.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_key(raw, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) !=
                SQLITE_OK ||
            sqlite3_exec(raw, platform::dao::kPageCacheSetting, nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError("the floor database does not open");
            return;
        }
        long rowsWritten = 0;
        Clock::duration floorInsert{}, floorSelect{};
        double floorInsertCpu = 0, floorSelectCpu = 0;
        {
            std::vector<std::unique_ptr<RawStatement>> inserts, selects;
            for (std::size_t t = 0; t < rows.size(); ++t) {
                std::string columns, marks;
                for (const std::string& c : rows[t].columns) {
                    columns += (columns.empty() ? "[" : ", [") + c + "]";
                    marks += marks.empty() ? "?" : ", ?";
                }
                inserts.push_back(std::make_unique<RawStatement>(
                    raw, "INSERT INTO [" + std::string(kTables[t]) + "] (" + columns + ") VALUES (" + marks + ")"));
                selects.push_back(std::make_unique<RawStatement>(
                    raw, "SELECT * FROM [" + std::string(kTables[t]) + "] WHERE AdrId = ? AND Jahr = ? AND Monat = ?"));
            }
            const double cpu0 = CpuSeconds();
            const auto t0 = Clock::now();
            for (const std::int32_t adrId : employees) {
                Exec(raw, "BEGIN IMMEDIATE");
                for (std::size_t t = 0; t < rows.size(); ++t) {
                    const auto found = rows[t].byEmployee.find(adrId);
                    if (found == rows[t].byEmployee.end()) continue;
                    for (const Row& row : found->second) {
                        sqlite3_stmt* insert = inserts[t]->get();
                        for (std::size_t i = 0; i < row.size(); ++i) Bind(insert, static_cast<int>(i) + 1, row[i]);
                        if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(raw));
                        sqlite3_reset(insert);
                        ++rowsWritten;
                    }
                }
                Exec(raw, "COMMIT");
            }
            const auto t1 = Clock::now();
            const double cpu1 = CpuSeconds();
            double checksum = 0;
            for (const std::int32_t adrId : employees) {
                for (auto& select : selects) {
                    sqlite3_stmt* s = select->get();
                    sqlite3_bind_int64(s, 1, adrId);
                    sqlite3_bind_int(s, 2, kYear);
                    sqlite3_bind_int(s, 3, kMonth);
                    while (sqlite3_step(s) == SQLITE_ROW) {
                        for (int i = 0; i < sqlite3_column_count(s); ++i) checksum += sqlite3_column_double(s, i);
                    }
                    sqlite3_reset(s);
                }
            }
            benchmark::DoNotOptimize(checksum);
            floorInsert = t1 - t0;
            floorSelect = Clock::now() - t1;
            floorInsertCpu = cpu1 - cpu0;
            floorSelectCpu = CpuSeconds() - cpu1;
        }
        sqlite3_close(raw);
        if (!messages.texts().empty()) {
            state.SkipWithError(("the database reported: " + messages.texts().front()).c_str());
            return;
        }

        state.SetIterationTime(Seconds(store));
        const double rowCount = static_cast<double>(rowsWritten);
        state.counters["employees"] = kEmployees;
        state.counters["rows"] = rowCount;
        state.counters["compute_months_per_s"] = kEmployees / Seconds(compute);
        state.counters["store_rows_per_s"] = rowCount / Seconds(store);
        state.counters["floor_insert_rows_per_s"] = rowCount / Seconds(floorInsert);
        state.counters["store_vs_floor"] = Seconds(store) / Seconds(floorInsert);
        state.counters["store_cpu_vs_floor"] = storeCpu / floorInsertCpu;
        state.counters["load_rows_per_s"] = rowCount / Seconds(load);
        state.counters["floor_select_rows_per_s"] = rowCount / Seconds(floorSelect);
        state.counters["load_vs_floor"] = Seconds(load) / Seconds(floorSelect);
        state.counters["load_cpu_vs_floor"] = loadCpu / floorSelectCpu;
        state.counters["recompute_months_per_s"] = kEmployees / Seconds(recompute);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreAndLoadMonths)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
