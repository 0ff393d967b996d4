// Figures for setting a month up as the page, a recalculation or a report does it: the employee's
// inputs from outside the month's row read from an encrypted client file of 1,000 employees (a
// third of them with children), handed in, then the month computed. Beside it the floor: the same
// rows read through the plain SQLite API with statements prepared once, and the same month
// computed in memory. Five alternating rounds in one run; the counters are their medians, and
// "setup_vs_floor" is held to 1.5: every year is measured and reported, a year beyond it is
// labelled so, and the run fails after the last year, naming each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "bench/support/BenchClientDatabase.h"
#include "bench/support/BenchFolder.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/CKindRs.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "platform/dao/ConnectionSetUp.h"
#include "platform/dao/Transaction.h"
#include "shared/NumericHelpers.h"

using Clock = std::chrono::steady_clock;

namespace {

using bench_support::ClientDatabase;
using bench_support::Seconds;
using bench_support::TempDir;

constexpr int kEmployees = 1000;
constexpr int kMonth = 6;
constexpr int kRounds = 5;
constexpr double kLimit = 1.5;

CTarvCalc Month(int year, double pay) {
    CTarvCalc calc(&calc_test::Wien());
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(kMonth);
    calc.SetAbrechnungsbistag(DaysOfMonth(kMonth, year));
    calc.SetZeitraum(year, kMonth, 1, DaysOfMonth(kMonth, year));
    calc.Bezug = pay;
    return calc;
}

// The years whose set-up took more than kLimit times the floor, with their ratio: reported after
// every year has been measured.
std::vector<std::string>& OverLimit() {
    static std::vector<std::string> years;
    return years;
}

// "1.5x": the limit as the reports name it.
std::string LimitText() {
    char text[32];
    std::snprintf(text, sizeof text, "%gx", kLimit);
    return text;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_MonthSetUpFromFile(benchmark::State& state) {
    const int year = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TempDir folder;
        const auto file = folder.path() / "Tarv001.mdb";
        ClientDatabase client(file, &calc_test::Wien());
        client.OpenSets();
        std::vector<std::int32_t> ids;
        {
            platform::dao::Transaction setUp(client.db.GetDatabase());
            AddKinderTable(client.db.GetDatabase());
            for (int n = 0; n < kEmployees; ++n) {
                client.adr.ResetFields();
                client.adr.Suchname = "Mitarbeiter " + std::to_string(n);
                client.adr.Bezug = 1800 + (n % 200) * 15.5;
                client.adr.AddRecord(true);
                ids.push_back(client.adr.Id);
            }
            setUp.commit();
        }
        client.adr.DoRequery(false);
        {
            platform::dao::Transaction children(client.db.GetDatabase());
            auto ids2 = client.db.GetDatabase().prepare("SELECT Id FROM Adressen ORDER BY Id");
            ids.clear();
            while (ids2.step()) ids.push_back(static_cast<std::int32_t>(ids2.columnInt64(0)));
            for (std::size_t n = 0; n < ids.size(); n += 3) {
                client.db.GetDatabase().execute("INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) "
                                                "VALUES (" + std::to_string(ids[n]) + ", 'Kind', 20150310, '', 100, 201901, 0)");
            }
            children.commit();
        }

        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_key(raw, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) != SQLITE_OK ||
            sqlite3_exec(raw, platform::dao::kPageCacheSetting, nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError("the floor connection does not open");
            return;
        }
        sqlite3_stmt* kinder = nullptr;
        sqlite3_stmt* flag = nullptr;
        sqlite3_prepare_v2(raw, "SELECT Geburtsdatum, Prozent, Von, Bis FROM Kinder WHERE AdrId = ? AND Von <= ? AND "
                                "(Bis = 0 OR Bis >= ?) ORDER BY Geburtsdatum, Id", -1, &kinder, nullptr);
        sqlite3_prepare_v2(raw, "SELECT Landarbeiter FROM Adressen WHERE Id = ?", -1, &flag, nullptr);
        sqlite3_stmt* bonuses = nullptr;
        sqlite3_prepare_v2(raw, "SELECT TOTAL(ROUND(PraemieLStFrei00 * 100)), TOTAL(ROUND(PraemieLStFrei01 * 100)), "
                                "TOTAL(ROUND(PraemieLStFrei02 * 100)), TOTAL(ROUND(PraemieLStFrei03 * 100)) FROM "
                                "Berechnungsbasis WHERE AdrId = ? AND Jahr = ? AND Monat < ?", -1, &bonuses, nullptr);

        std::vector<double> setUpSeconds, floorSeconds;
        double netFile = 0, netFloor = 0;
        for (int round = 0; round < kRounds; ++round) {
            // The floor: the same rows read plainly, the same months computed in memory.
            auto t0 = Clock::now();
            netFloor = 0;
            sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
            for (const std::int32_t id : ids) {
                CTarvCalc calc = Month(year, 2500);
                std::vector<FamilienbonusKind> read;
                if (year >= kFamilienbonusAbJahr) {
                    sqlite3_bind_int64(kinder, 1, id);
                    sqlite3_bind_int64(kinder, 2, year * 100 + kMonth);
                    sqlite3_bind_int64(kinder, 3, year * 100 + kMonth);
                    while (sqlite3_step(kinder) == SQLITE_ROW) {
                        read.push_back({sqlite3_column_int(kinder, 0), sqlite3_column_int(kinder, 1),
                                        sqlite3_column_int(kinder, 2), sqlite3_column_int(kinder, 3)});
                    }
                    sqlite3_reset(kinder);
                }
                if (year >= 2022) {
                    sqlite3_bind_int64(bonuses, 1, id);
                    sqlite3_bind_int64(bonuses, 2, year);
                    sqlite3_bind_int64(bonuses, 3, kMonth);
                    if (sqlite3_step(bonuses) == SQLITE_ROW) {
                        for (int k = 0; k < 4; ++k) calc.PraemieFreiBisher[static_cast<std::size_t>(k)] = sqlite3_column_double(bonuses, k) / 100;
                    }
                    sqlite3_reset(bonuses);
                }
                sqlite3_bind_int64(flag, 1, id);
                if (sqlite3_step(flag) == SQLITE_ROW) calc.Landarbeiter = sqlite3_column_int(flag, 0);
                sqlite3_reset(flag);
                calc.SetFamilienbonusKinder(read);
                calc.CalcMonat();
                netFloor += calc.Nettobezug;
            }
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            floorSeconds.push_back(Seconds(Clock::now() - t0));

            // The program's set-up: a reader with its statements prepared once, one read transaction.
            t0 = Clock::now();
            netFile = 0;
            {
                platform::dao::Transaction read(client.db.GetDatabase());
                MonthInputReader reader(client.db.GetDatabase());
                for (const std::int32_t id : ids) {
                    CTarvCalc calc = Month(year, 2500);
                    calc.AdrId = id;
                    HandMonthInputs(reader.Read(id, year, kMonth, 0), calc);
                    calc.CalcMonat();
                    netFile += calc.Nettobezug;
                }
            }
            setUpSeconds.push_back(Seconds(Clock::now() - t0));
        }
        sqlite3_finalize(kinder);
        sqlite3_finalize(flag);
        sqlite3_finalize(bonuses);
        sqlite3_close(raw);
        if (std::llround(netFile * 100) != std::llround(netFloor * 100)) {
            state.SkipWithError("the months set up from the file differ from the floor's");
            return;
        }
        const double setUp = Median(setUpSeconds), floor = Median(floorSeconds);
        state.SetIterationTime(setUp);
        state.counters["us_per_month_setup"] = 1e6 * setUp / kEmployees;
        state.counters["us_per_month_floor"] = 1e6 * floor / kEmployees;
        state.counters["setup_vs_floor"] = setUp / floor;
        // Beyond the limit the year's figures are still reported, and the years after it measured.
        if (setUp / floor > kLimit) {
            state.SetLabel("over the limit of " + LimitText() + " the floor");
            OverLimit().push_back(std::to_string(year) + ": " + std::to_string(setUp / floor) + "x the floor");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MonthSetUpFromFile)
    ->Arg(2004)->Arg(2018)->Arg(2019)->Arg(2022)->Arg(2026)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (OverLimit().empty()) return 0;
    for (const std::string& year : OverLimit()) {
        std::fprintf(stderr, "The month set-up takes more than %s the floor in %s\n", LimitText().c_str(), year.c_str());
    }
    return 1;
}
