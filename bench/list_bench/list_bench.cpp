// Figures for the lists a clerk waits for, on a client file the program itself has made: 100,
// 1,000 and 10,000 employees entered through the employee record set and billed by the batch
// run for June 2018 and June 2026. Each list is refilled in its real view (mBGM list of June 2026,
// SV statement of June 2018, employer-levy year list and employee list of 2026, the employer-levy
// totals of June 2026). Beside each the floor: the same rows read through the plain SQLite API in
// one read transaction (the months' rows, their result rows with the results each keeps, and the
// employees where the list needs them: the mBGM list and the employee list show their names, the
// SV statement counts heads by their position; the year list and the totals need none) and put
// into a grid of the same kind, as many cells as the list fills.
// Floor and list alternate; the counters are the medians of their runs and their ratio. Beside
// them the journal of June 2026 and that of June 2018 on the same file, alternating: the two
// columns a month from 2019 shows are to cost little beyond the columns every month has. And each
// of the two journals against its own floor: the rows it shows read plainly and put into a tree
// widget of the same kind.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "bench/support/BenchFolder.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/core/db/ClientFileUpgrade.h"
#include "payroll_app/core/db/PraemieColumns.h"
#include "payroll_app/core/ui/MonthClosing.h"
#include "payroll_app/payroll_input/BatchRun.h"
#include "payroll_app/reports/CDgListeView.h"
#include "payroll_app/reports/CDgaGesamt.h"
#include "payroll_app/reports/CDgaListeView.h"
#include "payroll_app/reports/CJournalView.h"
#include "payroll_app/reports/CSVBeitragsnachweisDlg.h"
#include "payroll_app/reports/CSVBeitragsnachweisView.h"
#include "payroll_app/reports/ReportHost.h"
#include "platform/dao/ConnectionSetUp.h"
#include "platform/dao/Transaction.h"
#include "platform/grid/CFPSpreadView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/NumericHelpers.h"
#include "shared/db/CDb.h"
#include "shared/ui/EmployeeImages.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using bench_support::Seconds;
using bench_support::TempDir;

constexpr int kRuns = 5;

// The client file of `employees`, made by the program's own code and opened as the program opens
// it (its globals), for as long as it lives.
class ClientFile {
public:
    explicit ClientFile(int employees) : m_file(m_folder.path() / "Tarv001.mdb") {
        if (!g_Db.Open(m_file)) throw std::runtime_error("the client file does not open");
        for (CRs* set : std::initializer_list<CRs*>{&g_AbrRs, &g_ErgRs, &g_AbfRs, &g_AufRs, &g_AdrRs, &g_SVSymboleRs}) {
            set->SetDatabase(g_Db);
        }
        if (!(g_AbrRs.CheckTable() && g_ErgRs.CheckTable() && g_AbfRs.CheckTable() && g_AufRs.CheckTable() &&
              g_AdrRs.CheckTable() && g_SVSymboleRs.CheckTable())) {
            throw std::runtime_error("table check failed");
        }
        UpgradeClientFile(g_Db.GetDatabase());
        if (!(g_AbrRs.OpenTable() && g_ErgRs.OpenTable() && g_AbfRs.OpenTable() && g_AufRs.OpenTable() &&
              g_AdrRs.OpenTable() && g_SVSymboleRs.OpenTable())) {
            throw std::runtime_error("open failed");
        }
        {
            platform::dao::Transaction setUp(g_Db.GetDatabase());
            for (int n = 0; n < employees; ++n) {
                g_AdrRs.ResetFields();
                g_AdrRs.Suchname = "Mitarbeiter " + std::to_string(n);
                g_AdrRs.Svnummer = std::to_string(1000 + n % 9000) + "010180";
                g_AdrRs.Eintritt = "01.01.2010";
                g_AdrRs.Svsymbol = n % 4 == 0 ? 20 : 0;
                g_AdrRs.SozStellung = n % 4 == 0 ? 1 : 2;
                g_AdrRs.Bezug = 1800 + (n % 200) * 15.5;
                g_AdrRs.Pendlerpauschale = n % 7 == 0 ? 1 : 0;
                g_AdrRs.AddRecord(true);
            }
            setUp.commit();
        }
        g_AdrRs.DoRequery(false);
        for (const int year : {2018, 2026}) {
            BatchRun run(ProgramCalculationRecords(), {year, 6, 30}, {});
            run.RunEmployees(true);
            if (run.StoredCount() != employees) throw std::runtime_error("the batch run did not bill every employee");
        }
    }
    ~ClientFile() {
        for (CRs* set : std::initializer_list<CRs*>{&g_AbrRs, &g_ErgRs, &g_AbfRs, &g_AufRs, &g_AdrRs, &g_SVSymboleRs}) {
            set->DoClose(false);
        }
        g_Db.Close(false);
    }
    const fs::path& Path() const { return m_file; }

private:
    TempDir m_folder;
    fs::path m_file;
};

// The plain read: the period's Berechnungsbasis rows and the employees' rows, every column, in
// one read transaction of its own connection.
class PlainRead {
public:
    explicit PlainRead(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_key(m_db, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) != SQLITE_OK ||
            sqlite3_exec(m_db, platform::dao::kPageCacheSetting, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error("the plain connection does not open");
        }
    }
    ~PlainRead() { sqlite3_close(m_db); }

    struct Row {
        std::int64_t adrId = 0;
        int month = 0;
        int symbol = 0;
        std::vector<double> values;
    };
    struct Employee {
        std::string name, number;
    };

    // Rows of `year` and months from..to; with `withEmployees` the employees by Id.
    void Read(int year, int from, int to, bool withEmployees, std::vector<Row>& rows,
              std::unordered_map<std::int64_t, Employee>& employees) {
        Exec("BEGIN");
        sqlite3_stmt* s = Prepare("SELECT * FROM Berechnungsbasis WHERE Jahr = ? AND Monat BETWEEN ? AND ?");
        sqlite3_bind_int(s, 1, year);
        sqlite3_bind_int(s, 2, from);
        sqlite3_bind_int(s, 3, to);
        const int columns = sqlite3_column_count(s);
        int adrColumn = -1, monthColumn = -1, symbolColumn = -1;
        for (int c = 0; c < columns; ++c) {
            const std::string name = sqlite3_column_name(s, c);
            if (name == "AdrId") adrColumn = c;
            if (name == "Monat") monthColumn = c;
            if (name == "Svsymbol") symbolColumn = c;
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            Row row;
            row.adrId = sqlite3_column_int64(s, adrColumn);
            row.month = sqlite3_column_int(s, monthColumn);
            row.symbol = sqlite3_column_int(s, symbolColumn);
            row.values.resize(columns);
            for (int c = 0; c < columns; ++c) row.values[c] = sqlite3_column_double(s, c);
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(s);
        // The months' result rows with the results each keeps, every byte of them touched.
        s = Prepare("SELECT * FROM Berechnungsergebnis WHERE Jahr = ? AND Monat BETWEEN ? AND ?");
        sqlite3_bind_int(s, 1, year);
        sqlite3_bind_int(s, 2, from);
        sqlite3_bind_int(s, 3, to);
        const int resultColumns = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::uint64_t touched = 0;
            for (int c = 0; c < resultColumns; ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_BLOB) {
                    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(s, c));
                    const int size = sqlite3_column_bytes(s, c);
                    for (int i = 0; i < size; ++i) touched += bytes[i];
                } else {
                    touched += static_cast<std::uint64_t>(sqlite3_column_double(s, c));
                }
            }
            benchmark::DoNotOptimize(touched);
        }
        sqlite3_finalize(s);
        if (!withEmployees) {
            Exec("COMMIT");
            return;
        }
        s = Prepare("SELECT * FROM Adressen");
        const int adrColumns = sqlite3_column_count(s);
        int idColumn = 0, nameColumn = 0, numberColumn = 0;
        for (int c = 0; c < adrColumns; ++c) {
            const std::string name = sqlite3_column_name(s, c);
            if (name == "Id") idColumn = c;
            if (name == "Suchname") nameColumn = c;
            if (name == "Svnummer") numberColumn = c;
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<double> values(adrColumns);
            for (int c = 0; c < adrColumns; ++c) values[c] = sqlite3_column_double(s, c);
            benchmark::DoNotOptimize(values.data());
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, nameColumn));
            const auto* number = reinterpret_cast<const char*>(sqlite3_column_text(s, numberColumn));
            employees[sqlite3_column_int64(s, idColumn)] = {name ? name : "", number ? number : ""};
        }
        sqlite3_finalize(s);
        Exec("COMMIT");
    }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(m_db));
        return s;
    }
    sqlite3* m_db = nullptr;
};

// The host a list is made with: the chosen employees are all of the file, June.
class BenchHost : public ReportHost {
public:
    explicit BenchHost(int employees) {
        for (int id = 1; id <= employees; ++id) m_choice.ids.push_back(static_cast<unsigned int>(id));
        m_choice.fromMonth = m_choice.toMonth = 6;
    }
    int ShownYear() const override { return 2026; }
    const MandantRecord& Client() const override { return g_CurrentMandant; }
    EmployeeChoice ChosenEmployees() const override { return m_choice; }
    void HoldPeriod(bool) override {}
    QWidget* DialogParent() override { return nullptr; }
    void OfferView(ReportTab, ViewMaker) override {}
    void AnswerCommand(ReportCommand, std::function<void()>, int) override {}
    void SvSymbolsChanged() override {}

private:
    EmployeeChoice m_choice;
};

CTarvCalc Period(int year, int month) {
    CTarvCalc calc(g_Calc);
    calc.Reset();
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(month);
    calc.SetAbrechnungsvontag(1);
    calc.SetAbrechnungsbistag(DaysOfMonth(month, year));
    return calc;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Time(const std::function<void()>& run) {
    const auto t0 = Clock::now();
    run();
    return Seconds(Clock::now() - t0);
}

// One line of `columns` cells per row read, into a grid of its own.
void FloorLines(CFPSpreadView& view, const std::vector<PlainRead::Row>& rows,
                const std::unordered_map<std::int64_t, PlainRead::Employee>& employees, int columns) {
    CFPSpreadBaseWnd& g = view.grid();
    g.setUpdatesLocked(true);
    g.setColumnCount(columns);
    g.setRowCount(static_cast<int>(rows.size()) + 10);
    int r = 1;
    for (const PlainRead::Row& row : rows) {
        const auto found = employees.find(row.adrId);
        g.setValue(1, r, found != employees.end() ? found->second.name : "");
        g.setValue(2, r, found != employees.end() ? found->second.number : "");
        for (int c = 3; c <= columns; ++c) g.setNumber(c, r, row.values[c % row.values.size()]);
        ++r;
    }
    g.setUpdatesLocked(false);
}

// Sums into `lines` lines of `columns` cells by a key of the row.
void FloorSums(CFPSpreadView& view, const std::vector<PlainRead::Row>& rows, int columns,
               const std::function<int(const PlainRead::Row&)>& key) {
    std::map<int, std::vector<double>> sums;
    for (const PlainRead::Row& row : rows) {
        std::vector<double>& line = sums[key(row)];
        line.resize(columns);
        for (int c = 0; c < columns; ++c) line[c] += row.values[(c + 10) % row.values.size()];
    }
    CFPSpreadBaseWnd& g = view.grid();
    g.setUpdatesLocked(true);
    g.setColumnCount(columns);
    g.setRowCount(static_cast<int>(sums.size()) + 10);
    int r = 1;
    for (const auto& [k, line] : sums) {
        for (int c = 0; c < columns; ++c) g.setNumber(c + 1, r, line[c]);
        ++r;
    }
    g.setUpdatesLocked(false);
}

struct Case {
    const char* name;
    int year, from, to;
    bool employees;  // the list reads the employees
    // Refills the list once; the view is made before the runs.
    std::function<std::function<void()>(int employees, std::vector<std::unique_ptr<QWidget>>& keep)> make;
    std::function<void(CFPSpreadView&, const std::vector<PlainRead::Row>&,
                       const std::unordered_map<std::int64_t, PlainRead::Employee>&)>
        floor;
};

const Case kCases[] = {
    {"mbgm_2026", 2026, 6, 6, true,
     [](int, std::vector<std::unique_ptr<QWidget>>& keep) -> std::function<void()> {
         static CTarvCalc period = Period(2026, 6);
         period = Period(2026, 6);
         auto* view = new CSVBeitragsnachweisView(period, ProgramCalculationRecords(), {}, [](bool) {});
         keep.emplace_back(view);
         view->OnInitialUpdate();
         return [view] { view->BuildStatement(); };
     },
     [](CFPSpreadView& v, const auto& rows, const auto& employees) {
         FloorLines(v, rows, employees, CSVBeitragsnachweisView::kMbgmColumns);
     }},
    {"sv_statement_2018", 2018, 6, 6, true,
     [](int, std::vector<std::unique_ptr<QWidget>>& keep) -> std::function<void()> {
         static CTarvCalc period = Period(2018, 6);
         period = Period(2018, 6);
         auto* view = new CSVBeitragsnachweisView(period, ProgramCalculationRecords(), {}, [](bool) {});
         keep.emplace_back(view);
         // The statement asks for its parameters first: answered at once.
         const auto build = [view](bool initial) {
             platform::ui::testing::WhenDialogShown answer(CSVBeitragsnachweisDlg::staticMetaObject, [](QDialog& d) { d.accept(); });
             if (initial) view->OnInitialUpdate();
             else view->BuildStatement();
         };
         build(true);
         return [build] { build(false); };
     },
     [](CFPSpreadView& v, const auto& rows, const auto&) {
         FloorSums(v, rows, CSVBeitragsnachweisView::kColumns, [](const PlainRead::Row& r) { return r.symbol; });
     }},
    {"levy_year_list_2026", 2026, 1, 12, false,
     [](int, std::vector<std::unique_ptr<QWidget>>& keep) -> std::function<void()> {
         static CTarvCalc period = Period(2026, 6);
         period = Period(2026, 6);
         auto* view = new CDgaListeView(period, ProgramCalculationRecords(), "Bench");
         keep.emplace_back(view);
         view->OnInitialUpdate();
         return [view] { view->FillYear(0, 6); };
     },
     [](CFPSpreadView& v, const auto& rows, const auto&) {
         FloorSums(v, rows, CDgaListeView::kColumns, [](const PlainRead::Row& r) { return r.month; });
     }},
    {"levy_employee_list_2026", 2026, 6, 6, true,
     [](int employees, std::vector<std::unique_ptr<QWidget>>& keep) -> std::function<void()> {
         static CTarvCalc period = Period(2026, 6);
         period = Period(2026, 6);
         static std::unique_ptr<BenchHost> host;
         host = std::make_unique<BenchHost>(employees);
         auto* view = new CDgListeView(*host, period, ProgramCalculationRecords(), "Bench", "Wien");
         keep.emplace_back(view);
         view->OnInitialUpdate();
         return [view] { view->FillReport(2026); };
     },
     [](CFPSpreadView& v, const auto& rows, const auto& employees) {
         // One column of 32 cells per employee: as many cells as the list's columns.
         FloorLines(v, rows, employees, 32);
     }},
    {"levy_totals_2026", 2026, 6, 6, false,
     [](int, std::vector<std::unique_ptr<QWidget>>& keep) -> std::function<void()> {
         g_Calc = Period(2026, 6);
         auto* dialog = new CDgaGesamt(g_Calc);
         keep.emplace_back(dialog);
         return [dialog] {
             dialog->Calculate();
             dialog->RefreshGrid();
         };
     },
     [](CFPSpreadView& v, const auto& rows, const auto&) {
         FloorSums(v, rows, CDgaGesamt::kColumns, [](const PlainRead::Row&) { return 0; });
     }},
};

void BM_List(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const int employees = static_cast<int>(state.range(1));
    platform::ui::ScriptedMessages messages;
    for (auto _ : state) {
        state.PauseTiming();
        ClientFile file(employees);
        PlainRead plain(file.Path());
        std::vector<std::unique_ptr<QWidget>> keep;
        const std::function<void()> list = c.make(employees, keep);
        // The mBGM list, once made, offers to close the month: answered "Nein" (the fallback), the
        // one message the making may show.
        {
            const std::vector<std::string> shown = messages.texts();
            if (shown.size() == 1 && shown.front() == month_closing::OfferQuestion(c.year, c.from)) messages.clear();
        }
        CFPSpreadView floorView;
        std::vector<double> lists, floors;
        for (int run = 0; run < kRuns; ++run) {
            floors.push_back(Time([&] {
                std::vector<PlainRead::Row> rows;
                std::unordered_map<std::int64_t, PlainRead::Employee> staff;
                plain.Read(c.year, c.from, c.to, c.employees, rows, staff);
                c.floor(floorView, rows, staff);
            }));
            lists.push_back(Time(list));
        }
        keep.clear();
        if (!messages.texts().empty()) {
            state.SkipWithError(("a message box came up: " + messages.texts().front()).c_str());
            return;
        }
        const double listS = Median(lists), floorS = Median(floors);
        state.SetIterationTime(listS);
        state.counters["employees"] = employees;
        state.counters["list_ms"] = 1000 * listS;
        state.counters["floor_ms"] = 1000 * floorS;
        state.counters["list_vs_floor"] = listS / floorS;
        state.counters["list_us_per_employee"] = 1e6 * listS / employees;
        state.ResumeTiming();
    }
    state.SetLabel(c.name);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int k = 0; k < static_cast<int>(std::size(kCases)); ++k) {
        for (const int employees : {100, 1000, 10000}) b->Args({k, employees});
    }
}
BENCHMARK(BM_List)->Apply(Sizes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The journal of June 2026 against the journal of June 2018, refilled in turn in one view on
// the same file; the counters are the medians of their runs and their ratio.
void BM_Journal2026vs2018(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    platform::ui::ScriptedMessages messages;
    for (auto _ : state) {
        state.PauseTiming();
        ClientFile file(employees);
        g_Calc = Period(2026, 6);
        CJournalView view(g_Calc, ProgramCalculationRecords());
        view.SetupColumns();
        std::vector<double> older, newer;
        bool complete = true;
        for (int run = 0; run < kRuns; ++run) {
            older.push_back(Time([&] { view.FillJournal(2018, 6); }));
            complete = complete && view.topLevelItemCount() == employees;
            newer.push_back(Time([&] { view.FillJournal(2026, 6); }));
            complete = complete && view.topLevelItemCount() == employees;
        }
        if (!complete || !messages.texts().empty()) {
            state.SkipWithError("the journal did not show every employee once, or a message box came up");
            return;
        }
        const double olderS = Median(older), newerS = Median(newer);
        state.SetIterationTime(newerS);
        state.counters["employees"] = employees;
        state.counters["journal_2018_ms"] = 1000 * olderS;
        state.counters["journal_2026_ms"] = 1000 * newerS;
        state.counters["journal_2026_vs_2018"] = newerS / olderS;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Journal2026vs2018)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The journal's floor: the rows the journal shows read through the plain SQLite API in one read
// transaction of its own connection (the employees; the month's result rows; from 2019, when the
// journal shows the month's Familienbonus and tax-free bonuses, its input rows), the columns it
// shows, the month's rows found through their period index; then one line of the same cells per
// employee in a tree widget of the same kind, put in at once. The statements are prepared once,
// as the journal keeps its own.
class JournalFloor {
public:
    explicit JournalFloor(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_key(m_db, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) != SQLITE_OK ||
            sqlite3_exec(m_db, platform::dao::kPageCacheSetting, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error("the plain connection does not open");
        }
        const std::string lines =
            "SELECT a.Id, a.Suchname, a.Ausgetreten, a.Austritt, e.AdrId, e.Bruttobezug, e.SV, e.LSt, e.Abzuegegesamt, "
            "e.Aufwandentschaedigung, e.Nettobezug";
        const std::string results = " FROM Adressen AS a LEFT JOIN Berechnungsergebnis AS e ON e.AdrId = a.Id AND "
                                    "e.Jahr = ?1 AND e.Monat = ?2";
        std::string credits = ", b.AdrId, b.Familienbonus";
        for (const char* column : praemie_columns::kLStFrei) credits += std::string(", b.") + column;
        m_lines = Prepare(lines + results);
        m_linesWithCredits = Prepare(lines + credits + results +
                                     " LEFT JOIN Berechnungsbasis AS b ON b.AdrId = a.Id AND b.Jahr = ?1 AND b.Monat = ?2");
        m_view.setColumnCount(CJournalView::kColumns);
        m_view.setRootIsDecorated(false);
        m_images[0] = EmployeeListImage(0);
        m_images[1] = EmployeeListImage(1);
    }
    ~JournalFloor() {
        sqlite3_finalize(m_lines);
        sqlite3_finalize(m_linesWithCredits);
        sqlite3_close(m_db);
    }

    int Fill(int year, int month) {
        const bool withCredits = year >= CJournalView::kCreditsFromYear;
        sqlite3_stmt* s = withCredits ? m_linesWithCredits : m_lines;
        QList<QTreeWidgetItem*> items;
        Exec("BEGIN");
        sqlite3_bind_int(s, 1, year);
        sqlite3_bind_int(s, 2, month);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const bool left = sqlite3_column_int(s, 2) != 0;
            auto* item = new QTreeWidgetItem;
            item->setText(0, Text(s, 1));
            item->setIcon(0, m_images[left ? 1 : 0]);
            item->setData(0, Qt::UserRole, static_cast<qlonglong>(sqlite3_column_int64(s, 0)));
            item->setText(1, left ? Text(s, 3) : QStringLiteral(" "));
            const bool stored = sqlite3_column_type(s, 4) != SQLITE_NULL;
            for (int c = 0; c < 6; ++c) item->setText(2 + c, Amount(stored ? sqlite3_column_double(s, 5 + c) : 0));
            if (withCredits) {
                double bonuses = 0;
                for (int k = 0; k < static_cast<int>(praemie_columns::kLStFrei.size()); ++k) {
                    bonuses += sqlite3_column_double(s, 13 + k);
                }
                item->setText(8, Amount(sqlite3_column_double(s, 12)));
                item->setText(9, Amount(bonuses));
            }
            items.push_back(item);
        }
        sqlite3_reset(s);
        Exec("COMMIT");
        m_view.clear();
        m_view.setColumnHidden(8, !withCredits);
        m_view.setColumnHidden(9, !withCredits);
        m_view.addTopLevelItems(items);
        return m_view.topLevelItemCount();
    }

private:
    static QString Text(sqlite3_stmt* s, int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)), sqlite3_column_bytes(s, column));
    }
    // Two decimals, plain: the cost of a text per cell without the program's own formatting.
    static QString Amount(double value) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
        return QString::fromLatin1(buffer, end - buffer);
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    sqlite3_stmt* Prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(m_db));
        return s;
    }
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_lines = nullptr;
    sqlite3_stmt* m_linesWithCredits = nullptr;
    QTreeWidget m_view;
    QIcon m_images[2];
};

// The journal of June of a year against its floor, refilled in turn on the same file; the
// counters are the medians of their runs and their ratio, as BM_List's.
void BM_JournalVsFloor(benchmark::State& state) {
    const int year = static_cast<int>(state.range(0));
    const int employees = static_cast<int>(state.range(1));
    platform::ui::ScriptedMessages messages;
    for (auto _ : state) {
        state.PauseTiming();
        ClientFile file(employees);
        g_Calc = Period(2026, 6);
        CJournalView view(g_Calc, ProgramCalculationRecords());
        view.SetupColumns();
        JournalFloor floor(file.Path());
        std::vector<double> lists, floors;
        bool complete = true;
        for (int run = 0; run < kRuns; ++run) {
            int shown = 0;
            floors.push_back(Time([&] { shown = floor.Fill(year, 6); }));
            complete = complete && shown == employees;
            lists.push_back(Time([&] { view.FillJournal(year, 6); }));
            complete = complete && view.topLevelItemCount() == employees;
        }
        if (!complete || !messages.texts().empty()) {
            state.SkipWithError("the journal or its floor did not show every employee once, or a message box came up");
            return;
        }
        const double listS = Median(lists), floorS = Median(floors);
        state.SetIterationTime(listS);
        state.counters["employees"] = employees;
        state.counters["list_ms"] = 1000 * listS;
        state.counters["floor_ms"] = 1000 * floorS;
        state.counters["list_vs_floor"] = listS / floorS;
        state.counters["list_us_per_employee"] = 1e6 * listS / employees;
        state.ResumeTiming();
    }
    state.SetLabel("journal_" + std::to_string(year));
}
BENCHMARK(BM_JournalVsFloor)
    ->ArgsProduct({{2018, 2026}, {100, 1000, 10000}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CTarvCalc::SetDefaultEnvironment(&g_CalcEnvironment);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
