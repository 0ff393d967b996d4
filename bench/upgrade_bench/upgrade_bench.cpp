// Figures for opening a client file of the layout before the months kept their inputs and their
// results: the file opened, upgraded and completed as the program's start-up does it, every month
// row kept, every month given its inputs, its family-bonus part and its kept results. Beside it
// the floor on a copy of the same file: plain SQLite in one transaction, every month row read,
// the new columns written with their values in one statement, and a result record of the same
// size written for every month. The ratio says how far the program's opening is from it.
//
// The second figure is the check for months left to complete that every open of a file of today's
// layout runs, on the same file once it is complete: it should cost no more than the floor of an
// open, the file opened through the plain API with its key and its schema read.
//
// The file holds TARV_UPGRADE_EMPLOYEES employees (default 200) with every month of
// TARV_UPGRADE_YEARS years (default 2) up to 2026; the size of the review is 2000 and 8.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "bench/support/BenchClientDatabase.h"
#include "bench/support/BenchFolder.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/ClientFileUpgrade.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/dao/ConnectionSetUp.h"
#include "platform/dao/Database.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"
#include "platform/ui/MessageBox.h"
#include "shared/NumericHelpers.h"
#include "shared/db/CDb.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using bench_support::ClientDatabase;
using bench_support::Seconds;
using bench_support::TempDir;

constexpr int kLastYear = 2026;
const CalcEnvironment& g_environment = calc_test::Wien();

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr) return fallback;
    const int value = std::atoi(text);
    return value > 0 ? value : fallback;
}

std::string ColumnsBut(platform::dao::Database& db, const char* table, const std::map<std::string, std::string>& set,
                       std::string& values) {
    std::string columns;
    values.clear();
    for (const std::string& name : db.columnNames(table)) {
        if (name == "Id") continue;
        columns += (columns.empty() ? "" : ", ") + platform::dao::quotedName(name);
        const auto replaced = set.find(name);
        values += (values.empty() ? "" : ", ") +
                  (replaced != set.end() ? replaced->second : "t." + platform::dao::quotedName(name));
    }
    return columns;
}

// The file of the previous layout: one month stored by the program, copied to every month of
// every employee, then left as that layout held it (no inputs, no results kept, no names of
// fields, layout 2). Returns the size of a kept record.
std::size_t MakeOldFile(const fs::path& file, int employees, int years) {
    std::size_t recordSize = 0;
    ClientDatabase client(file, &g_environment);
    client.OpenSets();
    platform::dao::Database& db = client.db.GetDatabase();
    client.adr.ResetFields();
    client.adr.Suchname = "Mitarbeiter 0";
    client.adr.Eintritt = "01.01.2010";
    client.adr.Bezug = 3000;
    if (!client.adr.AddRecord(true)) throw std::runtime_error("employee");
    const auto first = static_cast<std::int32_t>(db.lastInsertId());
    CTarvCalc c(&g_environment);
    c.AdrId = first;
    c.SetAbrechnungsjahr(kLastYear);
    c.SetAbrechnungsmonat(1);
    c.SetAbrechnungsvontag(1);
    c.SetAbrechnungsbistag(DaysOfMonth(1, kLastYear));
    c.Kilometer = -1;
    c.SetBezug(3000);
    c.CalcMonat();
    if (!StoreCalculation(first, c, client.records, StoreErrors::Quiet)) throw std::runtime_error("store");
    {
        platform::dao::Statement size = db.prepare("SELECT length(Ergebnisse) FROM Berechnungsergebnis");
        if (size.step()) recordSize = static_cast<std::size_t>(size.columnInt64(0));
    }
    db.beginTransaction();
    std::string values;
    const std::string adrColumns =
        ColumnsBut(db, "Adressen", {{"Suchname", "'Mitarbeiter ' || n.i"}}, values);
    db.execute("INSERT INTO Adressen (" + adrColumns + ") WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
               "WHERE i < " + std::to_string(employees - 1) + ") SELECT " + values + " FROM Adressen AS t, n WHERE t.Id = " +
               std::to_string(first));
    const std::string period =
        "WITH RECURSIVE y(j) AS (SELECT " + std::to_string(kLastYear - years + 1) +
        " UNION ALL SELECT j + 1 FROM y WHERE j < " + std::to_string(kLastYear) +
        "), m(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM m WHERE k < 12) ";
    for (const char* table : {CAbrRs::kTableName, CErgRs::kTableName}) {
        const std::string columns =
            ColumnsBut(db, table, {{"AdrId", "a.Id"}, {"Jahr", "y.j"}, {"Monat", "m.k"}}, values);
        db.execute("INSERT INTO " + platform::dao::quotedName(table) + " (" + columns + ") " + period + "SELECT " +
                   values + " FROM " + platform::dao::quotedName(table) + " AS t, Adressen AS a, y, m WHERE t.AdrId = " +
                   std::to_string(first) + " AND t.Jahr = " + std::to_string(kLastYear) +
                   " AND t.Monat = 1 AND NOT (a.Id = " + std::to_string(first) + " AND y.j = " +
                   std::to_string(kLastYear) + " AND m.k = 1)");
    }
    // As the layout before the months kept their inputs and results left it.
    db.execute("UPDATE Berechnungsergebnis SET Ergebnisse = NULL");
    db.execute("DROP TABLE IF EXISTS Ergebnisfelder");
    db.execute("UPDATE Berechnungsbasis SET FbKinder = NULL, PraemieFreiBisher00 = NULL, PraemieFreiBisher01 = NULL, "
               "PraemieFreiBisher02 = NULL, PraemieFreiBisher03 = NULL, PraemieFreiBisher04 = NULL, Landarbeiter = "
               "NULL, SvGruppe = NULL, Familienbonus = NULL, AlterspensionPV = NULL");
    db.execute("DROP INDEX IF EXISTS [" +
               platform::dao::indexObjectName(CAbrRs::kTableName, month_input_columns::kPartsIndex) + "]");
    db.commit();
    db.execute("PRAGMA user_version = 2");
    return recordSize;
}

long long CountRows(platform::dao::Database& db, const std::string& sql) {
    platform::dao::Statement count = db.prepare(sql);
    return count.step() ? count.columnInt64(0) : -1;
}

void Exec(sqlite3* raw, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error != nullptr ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// The floor: the same work on the file through the plain API, in one transaction.
void Floor(const fs::path& file, std::size_t recordSize) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(raw, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) != SQLITE_OK) {
        throw std::runtime_error("the floor's file does not open");
    }
    Exec(raw, platform::dao::kPageCacheSetting);
    Exec(raw, "BEGIN IMMEDIATE");
    Exec(raw, "UPDATE Berechnungsbasis SET FbKinder = '', PraemieFreiBisher00 = 0, PraemieFreiBisher01 = 0, "
              "PraemieFreiBisher02 = 0, PraemieFreiBisher03 = 0, PraemieFreiBisher04 = 0, Landarbeiter = 0, "
              "SvGruppe = '', Familienbonus = 0, AlterspensionPV = 0");
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(raw, "SELECT * FROM Berechnungsbasis ORDER BY AdrId, Jahr, Monat", -1, &read, nullptr);
    sqlite3_prepare_v2(raw,
                       "UPDATE Berechnungsergebnis SET Ergebnisse = ? WHERE AdrId = ? AND Jahr = ? AND Monat = ?", -1,
                       &write, nullptr);
    const std::string record(recordSize, '\x01');
    const int columns = sqlite3_column_count(read);
    int adr = 0, jahr = 0, monat = 0;
    for (int i = 0; i < columns; ++i) {
        const std::string name = sqlite3_column_name(read, i);
        if (name == "AdrId") adr = i;
        if (name == "Jahr") jahr = i;
        if (name == "Monat") monat = i;
    }
    double sum = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            if (sqlite3_column_type(read, i) == SQLITE_TEXT) {
                sum += sqlite3_column_bytes(read, i);
            } else {
                sum += sqlite3_column_double(read, i);
            }
        }
        sqlite3_bind_blob(write, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
        sqlite3_bind_int64(write, 2, sqlite3_column_int64(read, adr));
        sqlite3_bind_int64(write, 3, sqlite3_column_int64(read, jahr));
        sqlite3_bind_int64(write, 4, sqlite3_column_int64(read, monat));
        if (sqlite3_step(write) != SQLITE_DONE) throw std::runtime_error("the floor's write failed");
        sqlite3_reset(write);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    Exec(raw, "COMMIT");
    sqlite3_close(raw);
}

// The record sets of a month's calculation as the start-up checks and opens them on a file.
struct MonthSets {
    CTarvCalc calc{&g_environment};
    CAbrRs abr;
    CErgRs erg;
    CAbfRs abf{calc};
    CAufRs auf;
    CAdrRs adr;

    // Upgraded, checked and opened; false when a table does not open.
    bool Open(CDb& db) {
        UpgradeClientFile(db.GetDatabase());
        for (CRs* set : std::initializer_list<CRs*>{&abr, &erg, &abf, &auf, &adr}) set->SetDatabase(db);
        return abr.CheckTable() && erg.CheckTable() && abf.CheckTable() && auf.CheckTable() && adr.CheckTable() &&
               abr.OpenTable() && erg.OpenTable() && abf.OpenTable() && auf.OpenTable() && adr.OpenTable();
    }
    CalculationRecords Records(CDb& db) { return CalculationRecords{db, abr, erg, abf, auf, adr}; }
    void Close() {
        for (CRs* set : std::initializer_list<CRs*>{&abr, &erg, &abf, &auf, &adr}) set->DoClose(false);
    }
};

void BM_OpenFileOfThePreviousLayout(benchmark::State& state) {
    platform::ui::ScriptedMessages messages;
    const int employees = static_cast<int>(state.range(0));
    const int years = static_cast<int>(state.range(1));
    TempDir folder;
    const fs::path old = folder.path() / "Alt.mdb";
    const std::size_t recordSize = MakeOldFile(old, employees, years);
    double program = 0, floor = 0, ratios = 0;
    long long months = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path mine = folder.path() / "Tarv001.mdb";
        const fs::path plain = folder.path() / "Tarv002.mdb";
        fs::remove(mine);
        fs::remove(plain);
        fs::copy_file(old, mine);
        fs::copy_file(old, plain);
        state.ResumeTiming();

        // As the start-up opens it: the upgrade, the tables checked and opened, the completion.
        const auto t0 = Clock::now();
        {
            CDb db;
            if (!db.Open(mine)) {
                state.SkipWithError("the file does not open");
                return;
            }
            MonthSets sets;
            if (!sets.Open(db)) {
                state.SkipWithError("the tables do not open");
                return;
            }
            CalculationRecords records = sets.Records(db);
            benchmark::DoNotOptimize(CompleteUpgradedMonths(records));
            // Every row kept, every month with its results.
            platform::dao::Database& file = db.GetDatabase();
            months = CountRows(file, "SELECT COUNT(*) FROM Berechnungsbasis");
            if (months != static_cast<long long>(employees) * years * 12 ||
                CountRows(file, "SELECT COUNT(*) FROM Berechnungsergebnis WHERE Ergebnisse IS NOT NULL") != months) {
                state.SkipWithError("a month is missing");
                return;
            }
            sets.Close();
            db.Close(false);
        }
        const auto t1 = Clock::now();
        state.PauseTiming();
        const auto f0 = Clock::now();
        Floor(plain, recordSize);
        const auto f1 = Clock::now();
        state.ResumeTiming();
        const double p = Seconds(t1 - t0), f = Seconds(f1 - f0);
        program += p;
        floor += f;
        ratios += p / f;
        ++runs;
        // Each pair on its own: on a shared machine one slow run shows here, not only in the mean.
        std::fprintf(stderr, "pair %d: program %.2f s, floor %.2f s, ratio %.3f\n", runs, p, f, p / f);
    }
    state.counters["months"] = static_cast<double>(months);
    state.counters["program_s"] = program / runs;
    state.counters["floor_s"] = floor / runs;
    state.counters["ratio"] = ratios / runs;
}

// The floor of an open: the plain API with the key, the schema read.
void PlainOpen(const fs::path& file) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(raw, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) != SQLITE_OK) {
        throw std::runtime_error("the floor's file does not open");
    }
    Exec(raw, "SELECT count(*) FROM sqlite_master");
    sqlite3_close(raw);
}

void BM_CheckOfAFileWithNothingToComplete(benchmark::State& state) {
    platform::ui::ScriptedMessages messages;
    TempDir folder;
    const fs::path file = folder.path() / "Tarv001.mdb";
    MakeOldFile(file, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CDb db;
    MonthSets sets;
    if (!db.Open(file)) {
        state.SkipWithError("the file does not open");
        return;
    }
    if (!sets.Open(db)) {
        state.SkipWithError("the tables do not open");
        return;
    }
    CalculationRecords records = sets.Records(db);
    CompleteUpgradedMonths(records);  // once: from here on nothing is left
    std::vector<double> ratios;
    double check = 0, floor = 0;
    for (auto _ : state) {
        // Alternating, so that a slow moment of a shared machine falls on both alike.
        const auto t0 = Clock::now();
        if (!CompleteUpgradedMonths(records).empty()) {
            state.SkipWithError("a month was left to complete");
            return;
        }
        const auto t1 = Clock::now();
        PlainOpen(file);
        const auto t2 = Clock::now();
        const double c = Seconds(t1 - t0), f = Seconds(t2 - t1);
        check += c;
        floor += f;
        ratios.push_back(c / f);
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    state.counters["check_s"] = check / static_cast<double>(ratios.size());
    state.counters["open_floor_s"] = floor / static_cast<double>(ratios.size());
    state.counters["ratio_median"] = median;
    sets.Close();
    db.Close(false);
    if (median > 1.0) state.SkipWithError("the check costs more than a plain open of the file");
}

}  // namespace

BENCHMARK(BM_CheckOfAFileWithNothingToComplete)
    ->Args({FromEnvironment("TARV_UPGRADE_EMPLOYEES", 200), FromEnvironment("TARV_UPGRADE_YEARS", 2)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21)
    ->UseRealTime();

BENCHMARK(BM_OpenFileOfThePreviousLayout)
    ->Args({FromEnvironment("TARV_UPGRADE_EMPLOYEES", 200), FromEnvironment("TARV_UPGRADE_YEARS", 2)})
    ->Unit(benchmark::kSecond)
    ->Iterations(3)
    ->UseRealTime();

BENCHMARK_MAIN();
