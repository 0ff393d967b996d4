// Figures for the lists a clerk waits for, on a client file the program itself has made: 100,
// 1,000 and 10,000 employees entered through the employee record set and billed by the batch
// run for June 2018 and June 2026. Each list is refilled in its real view (mBGM list of June 2026,
// SV statement of June 2018, employer-levy year list and employee list of 2026, the employer-levy
// totals of June 2026). Beside each the floor: the same rows read through the plain SQLite API in
// one read transaction (the months' rows, their result rows with the results each keeps, and the
// employees where the list needs them: the mBGM list and the employee list show their names, the
// SV statement counts heads by their position; the year list and the totals need none), with
// statements prepared once and kept as the lists keep theirs, and put into a grid of the same
// kind: a cell of the same kind wherever the list's grid holds one once it is filled (its lines
// and sums, and its heads and labels).
// Floor and list alternate; the counters are the medians of their runs and their ratio. Beside
// them the journal of June 2026 and that of June 2018 on the same file, alternating: the two
// columns a month from 2019 shows are to cost little beyond the columns every month has. And each
// of the two journals against its own floor: the rows it shows read plainly and put into a tree
// widget of the same kind. And the L16 and the payroll account of one employee's year on the same
// files (the employees measured billed for every month of 2026), each refilled in its real view
// for one employee after another, against their floor: the same employee's months and results
// read plainly in one read transaction, with his master-data row, and the same number cells and
// texts written into a view of the same kind, laid out as the form's. The payroll account's goal:
// at most 1.5 times its floor at every size; a run above it is reported as an error.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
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
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/PraemieColumns.h"
#include "payroll_app/core/ui/MonthClosing.h"
#include "payroll_app/payroll_input/BatchRun.h"
#include "payroll_app/reports/CDgListeView.h"
#include "payroll_app/reports/CDgaGesamt.h"
#include "payroll_app/reports/CDgaListeView.h"
#include "payroll_app/reports/CJournalView.h"
#include "payroll_app/reports/CL16View.h"
#include "payroll_app/reports/CLohnkontoView.h"
#include "payroll_app/reports/CSVBeitragsnachweisDlg.h"
#include "payroll_app/reports/CSVBeitragsnachweisView.h"
#include "payroll_app/reports/ReportHost.h"
#include "platform/dao/ConnectionSetUp.h"
#include "platform/dao/Transaction.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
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

// Runs of each side: at least five, and at 100 employees, where a list fills in well under a
// millisecond and one scheduler tick moves a single run by its whole length, enough runs that each
// side is measured for some 15 ms in all.
int RunsFor(int employees) { return std::max(5, 4000 / std::max(employees, 1) + 1); }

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

// A plain SQLite connection of its own to the client file, read-only, keyed as the program keys
// it: what every floor reads through.
class PlainConnection {
public:
    explicit PlainConnection(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_key(m_db, kDefaultDbPassword, static_cast<int>(std::string(kDefaultDbPassword).size())) != SQLITE_OK ||
            sqlite3_exec(m_db, platform::dao::kPageCacheSetting, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error("the plain connection does not open");
        }
    }
    ~PlainConnection() { sqlite3_close(m_db); }
    PlainConnection(const PlainConnection&) = delete;
    PlainConnection& operator=(const PlainConnection&) = delete;

    void Exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    sqlite3_stmt* Prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(m_db));
        return s;
    }

private:
    sqlite3* m_db = nullptr;
};

// The plain read: the period's Berechnungsbasis rows and the employees' rows, every column, in
// one read transaction of its own connection. Its statements are prepared once and kept, as the
// lists keep theirs.
class PlainRead : public PlainConnection {
public:
    explicit PlainRead(const fs::path& file) : PlainConnection(file) {
        m_months = Prepare("SELECT * FROM Berechnungsbasis WHERE Jahr = ? AND Monat BETWEEN ? AND ?");
        m_results = Prepare("SELECT * FROM Berechnungsergebnis WHERE Jahr = ? AND Monat BETWEEN ? AND ?");
        m_employees = Prepare("SELECT * FROM Adressen");
    }
    ~PlainRead() {
        for (sqlite3_stmt* s : {m_months, m_results, m_employees}) sqlite3_finalize(s);
    }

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
        sqlite3_stmt* s = m_months;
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
        sqlite3_reset(s);
        // The months' result rows with the results each keeps, every byte of them touched.
        s = m_results;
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
        sqlite3_reset(s);
        if (!withEmployees) {
            Exec("COMMIT");
            return;
        }
        s = m_employees;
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
        sqlite3_reset(s);
        Exec("COMMIT");
    }

private:
    sqlite3_stmt* m_months = nullptr;
    sqlite3_stmt* m_results = nullptr;
    sqlite3_stmt* m_employees = nullptr;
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

// The floor and the list in turn, RunsFor(employees) times each: the medians of their times.
struct Medians {
    double list = 0, floor = 0;
};
Medians Alternate(int employees, const std::function<void()>& floor, const std::function<void()>& list) {
    std::vector<double> lists, floors;
    for (int run = 0, runs = RunsFor(employees); run < runs; ++run) {
        floors.push_back(Time(floor));
        lists.push_back(Time(list));
    }
    return {Median(lists), Median(floors)};
}

// What every list reports beside its floor; the list's median is the benchmark's time.
void CountAgainstFloor(benchmark::State& state, int employees, const Medians& m) {
    state.SetIterationTime(m.list);
    state.counters["employees"] = employees;
    state.counters["list_ms"] = 1000 * m.list;
    state.counters["floor_ms"] = 1000 * m.floor;
    state.counters["list_vs_floor"] = m.list / m.floor;
    state.counters["list_us_per_employee"] = 1e6 * m.list / employees;
}

// The cells a list's grid holds once it is filled: where each stands and whether it is a number
// or a text (with the text).
struct Cell {
    int column, row;
    bool number;
    std::string text;
};
struct Shape {
    int columns = 0, rows = 0;
    std::vector<Cell> cells;
};

Shape ShapeOf(const TSpread& g) {
    Shape shape{g.columnCount(), g.rowCount(), {}};
    for (int r = 0; r <= shape.rows; ++r) {
        for (int c = 0; c <= shape.columns; ++c) {
            if (g.number(c, r)) {
                shape.cells.push_back({c, r, true, {}});
            } else if (std::string text = g.value(c, r); !text.empty()) {
                shape.cells.push_back({c, r, false, std::move(text)});
            }
        }
    }
    return shape;
}

// The floor's figures into a grid of its own, cell for cell where the list has one: its numbers
// in turn into the list's number cells, its texts (names, insurance numbers) into the text cells,
// the list's own texts (heads, labels) into those left. A list is given its shape anew each time,
// as a list refilled may change it; a form of one employee keeps its shape from one employee to
// the next (`keepShape`), and so does its floor, which then lays out nothing anew.
void FloorCells(CFPSpreadView& view, const Shape& shape, const std::vector<double>& numbers,
                const std::vector<std::string>& texts, bool keepShape = false) {
    CFPSpreadBaseWnd& g = view.grid();
    g.setUpdatesLocked(true);
    if (!keepShape || g.columnCount() != shape.columns) g.setColumnCount(shape.columns);
    if (!keepShape || g.rowCount() != shape.rows) g.setRowCount(shape.rows);
    std::size_t n = 0, t = 0;
    for (const Cell& cell : shape.cells) {
        if (cell.number) {
            g.setNumber(cell.column, cell.row, numbers.empty() ? 0.0 : numbers[n++ % numbers.size()]);
        } else {
            g.setValue(cell.column, cell.row, t < texts.size() ? texts[t++] : cell.text);
        }
    }
    g.setUpdatesLocked(false);
}

// One line of `columns` cells per row read: the employee's name and number, then the row's values.
void FloorLines(CFPSpreadView& view, const Shape& shape, const std::vector<PlainRead::Row>& rows,
                const std::unordered_map<std::int64_t, PlainRead::Employee>& employees, int columns) {
    std::vector<double> numbers;
    std::vector<std::string> texts;
    numbers.reserve(rows.size() * static_cast<std::size_t>(columns));
    texts.reserve(2 * rows.size());
    for (const PlainRead::Row& row : rows) {
        const auto found = employees.find(row.adrId);
        texts.push_back(found != employees.end() ? found->second.name : "");
        texts.push_back(found != employees.end() ? found->second.number : "");
        for (int c = 3; c <= columns; ++c) numbers.push_back(row.values[c % row.values.size()]);
    }
    FloorCells(view, shape, numbers, texts);
}

// Sums of `columns` values by a key of the row.
void FloorSums(CFPSpreadView& view, const Shape& shape, const std::vector<PlainRead::Row>& rows, int columns,
               const std::function<int(const PlainRead::Row&)>& key) {
    std::map<int, std::vector<double>> sums;
    for (const PlainRead::Row& row : rows) {
        std::vector<double>& line = sums[key(row)];
        line.resize(columns);
        for (int c = 0; c < columns; ++c) line[c] += row.values[(c + 10) % row.values.size()];
    }
    std::vector<double> numbers;
    for (const auto& [k, line] : sums) numbers.insert(numbers.end(), line.begin(), line.end());
    FloorCells(view, shape, numbers, {});
}

// A list made for the runs: its refill, and its grid as the making filled it.
struct Made {
    std::function<void()> refill;
    const TSpread* grid = nullptr;
};

struct Case {
    const char* name;
    int year, from, to;
    bool employees;  // the list reads the employees
    // Makes the list (filled once) before the runs.
    std::function<Made(int employees, std::vector<std::unique_ptr<QWidget>>& keep)> make;
    std::function<void(CFPSpreadView&, const Shape&, const std::vector<PlainRead::Row>&,
                       const std::unordered_map<std::int64_t, PlainRead::Employee>&)>
        floor;
};

const Case kCases[] = {
    {"mbgm_2026", 2026, 6, 6, true,
     [](int, std::vector<std::unique_ptr<QWidget>>& keep) -> Made {
         static CTarvCalc period = Period(2026, 6);
         period = Period(2026, 6);
         auto* view = new CSVBeitragsnachweisView(period, ProgramCalculationRecords(), {}, [](bool) {});
         keep.emplace_back(view);
         view->OnInitialUpdate();
         return {[view] { view->BuildStatement(); }, &view->grid()};
     },
     [](CFPSpreadView& v, const Shape& shape, const auto& rows, const auto& employees) {
         FloorLines(v, shape, rows, employees, CSVBeitragsnachweisView::kMbgmColumns);
     }},
    {"sv_statement_2018", 2018, 6, 6, true,
     [](int, std::vector<std::unique_ptr<QWidget>>& keep) -> Made {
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
         return {[build] { build(false); }, &view->grid()};
     },
     [](CFPSpreadView& v, const Shape& shape, const auto& rows, const auto&) {
         FloorSums(v, shape, rows, CSVBeitragsnachweisView::kColumns, [](const PlainRead::Row& r) { return r.symbol; });
     }},
    {"levy_year_list_2026", 2026, 1, 12, false,
     [](int, std::vector<std::unique_ptr<QWidget>>& keep) -> Made {
         static CTarvCalc period = Period(2026, 6);
         period = Period(2026, 6);
         auto* view = new CDgaListeView(period, ProgramCalculationRecords(), "Bench");
         keep.emplace_back(view);
         view->OnInitialUpdate();
         return {[view] { view->FillYear(0, 6); }, &view->grid()};
     },
     [](CFPSpreadView& v, const Shape& shape, const auto& rows, const auto&) {
         FloorSums(v, shape, rows, CDgaListeView::kColumns, [](const PlainRead::Row& r) { return r.month; });
     }},
    {"levy_employee_list_2026", 2026, 6, 6, true,
     [](int employees, std::vector<std::unique_ptr<QWidget>>& keep) -> Made {
         static CTarvCalc period = Period(2026, 6);
         period = Period(2026, 6);
         static std::unique_ptr<BenchHost> host;
         host = std::make_unique<BenchHost>(employees);
         auto* view = new CDgListeView(*host, period, ProgramCalculationRecords(), "Bench", "Wien");
         keep.emplace_back(view);
         view->OnInitialUpdate();
         return {[view] { view->FillReport(2026); }, &view->grid()};
     },
     [](CFPSpreadView& v, const Shape& shape, const auto& rows, const auto& employees) {
         // One column of 32 cells per employee: as many cells as the list's columns.
         FloorLines(v, shape, rows, employees, 32);
     }},
    {"levy_totals_2026", 2026, 6, 6, false,
     [](int, std::vector<std::unique_ptr<QWidget>>& keep) -> Made {
         g_Calc = Period(2026, 6);
         auto* dialog = new CDgaGesamt(g_Calc);
         keep.emplace_back(dialog);
         return {[dialog] {
                     dialog->Calculate();
                     dialog->RefreshGrid();
                 },
                 &dialog->Grid()};
     },
     [](CFPSpreadView& v, const Shape& shape, const auto& rows, const auto&) {
         FloorSums(v, shape, rows, CDgaGesamt::kColumns, [](const PlainRead::Row&) { return 0; });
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
        const Made made = c.make(employees, keep);
        const std::function<void()>& list = made.refill;
        // The floor fills as many cells of the same kinds as the list's grid holds.
        const Shape shape = ShapeOf(*made.grid);
        // The mBGM list, once made, offers to close the month: answered "Nein" (the fallback), the
        // one message the making may show.
        {
            const std::vector<std::string> shown = messages.texts();
            if (shown.size() == 1 && shown.front() == month_closing::OfferQuestion(c.year, c.from)) messages.clear();
        }
        CFPSpreadView floorView;
        const Medians medians = Alternate(
            employees,
            [&] {
                std::vector<PlainRead::Row> rows;
                std::unordered_map<std::int64_t, PlainRead::Employee> staff;
                plain.Read(c.year, c.from, c.to, c.employees, rows, staff);
                c.floor(floorView, shape, rows, staff);
            },
            list);
        keep.clear();
        if (!messages.texts().empty()) {
            state.SkipWithError(("a message box came up: " + messages.texts().front()).c_str());
            return;
        }
        CountAgainstFloor(state, employees, medians);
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

// --- The L16 and the payroll account of one employee's year ---

// Employees whose year each run fills, one after another: the first of the file.
constexpr int kYearEmployees = 10;

// The first kYearEmployees employees of the file billed for every month of `year`, as the batch
// run bills one employee.
void BillYear(int year) {
    for (int month = 1; month <= 12; ++month) {
        BatchRun run(ProgramCalculationRecords(), {year, month, DaysOfMonth(month, year)}, {});
        for (int n = 0; n < kYearEmployees; ++n) run.RunSingle("Mitarbeiter " + std::to_string(n));
    }
}

// The floor of one employee's year: his months' rows and their result rows (every byte of the
// results touched) and his master-data row, read through the plain SQLite API in one read
// transaction with statements prepared once; their numbers and his texts then go into the cells
// the form's grid holds.
class EmployeeYearFloor : public PlainConnection {
public:
    explicit EmployeeYearFloor(const fs::path& file) : PlainConnection(file) {
        m_months = Prepare("SELECT * FROM Berechnungsbasis WHERE AdrId = ? AND Jahr = ?");
        m_results = Prepare("SELECT * FROM Berechnungsergebnis WHERE AdrId = ? AND Jahr = ?");
        m_employee = Prepare("SELECT * FROM Adressen WHERE Id = ?");
    }
    ~EmployeeYearFloor() {
        for (sqlite3_stmt* s : {m_months, m_results, m_employee}) sqlite3_finalize(s);
    }

    void Fill(CFPSpreadView& view, const Shape& shape, std::int64_t adrId, int year) {
        std::vector<double> numbers;
        std::vector<std::string> texts;
        Exec("BEGIN");
        for (sqlite3_stmt* s : {m_months, m_results}) {
            sqlite3_bind_int64(s, 1, adrId);
            sqlite3_bind_int(s, 2, year);
            const int columns = sqlite3_column_count(s);
            while (sqlite3_step(s) == SQLITE_ROW) {
                std::uint64_t touched = 0;
                for (int c = 0; c < columns; ++c) {
                    if (sqlite3_column_type(s, c) == SQLITE_BLOB) {
                        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(s, c));
                        const int size = sqlite3_column_bytes(s, c);
                        for (int i = 0; i < size; ++i) touched += bytes[i];
                    } else {
                        numbers.push_back(sqlite3_column_double(s, c));
                    }
                }
                benchmark::DoNotOptimize(touched);
            }
            sqlite3_reset(s);
        }
        sqlite3_bind_int64(m_employee, 1, adrId);
        if (sqlite3_step(m_employee) == SQLITE_ROW) {
            for (int c = 0, columns = sqlite3_column_count(m_employee); c < columns; ++c) {
                if (sqlite3_column_type(m_employee, c) == SQLITE_TEXT) {
                    texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(m_employee, c)),
                                       static_cast<std::size_t>(sqlite3_column_bytes(m_employee, c)));
                }
            }
        }
        sqlite3_reset(m_employee);
        Exec("COMMIT");
        FloorCells(view, shape, numbers, texts, true);
    }

private:
    sqlite3_stmt* m_months = nullptr;
    sqlite3_stmt* m_results = nullptr;
    sqlite3_stmt* m_employee = nullptr;
};

// A form of one employee's year in its real view: its refill for the employee with this Id (the
// employee set moved to him first, as choosing him in the list beside it does), and its grid.
struct YearForm {
    std::function<void(std::int64_t adrId)> fill;
    const TSpread* grid = nullptr;
    CFPSpreadView* view = nullptr;
};

struct YearCase {
    const char* name;
    std::function<YearForm(std::vector<std::unique_ptr<QWidget>>& keep)> make;
    double goal;  // the most the form may take against its floor (0: none set)
};

const YearCase kYearCases[] = {
    {"l16_2026",
     [](std::vector<std::unique_ptr<QWidget>>& keep) -> YearForm {
         g_Calc = Period(2026, 6);
         auto* view = new CL16View(g_Calc, ProgramCalculationRecords());
         keep.emplace_back(view);
         view->resize(1200, 900);
         g_AdrRs.FindById(1, false);
         view->OnInitialUpdate();
         return {[view](std::int64_t id) {
                     g_AdrRs.FindById(static_cast<long>(id), false);
                     view->FillForm(2026);
                 },
                 &view->grid(), view};
     },
     0},
    {"payroll_account_2026",
     [](std::vector<std::unique_ptr<QWidget>>& keep) -> YearForm {
         g_Calc = Period(2026, 6);
         auto* view = new CLohnkontoView(g_Calc, ProgramCalculationRecords());
         keep.emplace_back(view);
         g_AdrRs.FindById(1, false);
         view->OnInitialUpdate();
         return {[view](std::int64_t id) {
                     g_AdrRs.FindById(static_cast<long>(id), false);
                     view->FillYear(2026);
                 },
                 &view->grid(), view};
     },
     1.5},
};

void BM_EmployeeYear(benchmark::State& state) {
    const YearCase& c = kYearCases[state.range(0)];
    const int employees = static_cast<int>(state.range(1));
    platform::ui::ScriptedMessages messages;
    for (auto _ : state) {
        state.PauseTiming();
        ClientFile file(employees);
        BillYear(2026);
        EmployeeYearFloor floor(file.Path());
        std::vector<std::unique_ptr<QWidget>> keep;
        const YearForm form = c.make(keep);
        // The floor fills as many cells of the same kinds as the form's grid holds for an employee,
        // into a view of the same kind laid out as the form's is.
        const Shape shape = ShapeOf(*form.grid);
        CFPSpreadView& floorView = *c.make(keep).view;
        const Medians medians = Alternate(
            employees,
            [&] {
                for (std::int64_t id = 1; id <= kYearEmployees; ++id) floor.Fill(floorView, shape, id, 2026);
            },
            [&] {
                for (std::int64_t id = 1; id <= kYearEmployees; ++id) form.fill(id);
            });
        keep.clear();
        if (!messages.texts().empty()) {
            state.SkipWithError(("a message box came up: " + messages.texts().front()).c_str());
            return;
        }
        CountAgainstFloor(state, employees, medians);
        state.counters["forms_per_run"] = kYearEmployees;
        state.ResumeTiming();
        if (c.goal > 0 && medians.list > c.goal * medians.floor) {
            char failure[160];
            std::snprintf(failure, sizeof failure, "%s takes %.2f times its floor (%.2f ms against %.2f ms; goal %.2f)",
                          c.name, medians.list / medians.floor, 1000 * medians.list, 1000 * medians.floor, c.goal);
            state.SkipWithError(failure);
        }
    }
    state.SetLabel(c.name);
}
BENCHMARK(BM_EmployeeYear)
    ->ArgsProduct({{0, 1}, {100, 1000, 10000}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The journal on a client file of `employees`, its view set up as the program's tab sets it up
// (on the program's period, June 2026).
class JournalOnFile {
public:
    explicit JournalOnFile(int employees)
        : m_file(employees), m_employees(employees), m_view(ProgramPeriod(), ProgramCalculationRecords()) {
        m_view.SetupColumns();
    }
    // Refills the journal with June of `year`: whether it then shows every employee once.
    bool Fill(int year) {
        m_view.FillJournal(year, 6);
        return m_view.topLevelItemCount() == m_employees;
    }
    const fs::path& Path() const { return m_file.Path(); }

private:
    static CTarvCalc& ProgramPeriod() {
        g_Calc = Period(2026, 6);
        return g_Calc;
    }
    ClientFile m_file;
    int m_employees;
    CJournalView m_view;
};

// The journal of June 2026 against the journal of June 2018, refilled in turn in one view on
// the same file; the counters are the medians of their runs and their ratio.
void BM_Journal2026vs2018(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    platform::ui::ScriptedMessages messages;
    for (auto _ : state) {
        state.PauseTiming();
        JournalOnFile journal(employees);
        std::vector<double> older, newer;
        bool complete = true;
        for (int run = 0, runs = RunsFor(employees); run < runs; ++run) {
            older.push_back(Time([&] { complete = journal.Fill(2018) && complete; }));
            newer.push_back(Time([&] { complete = journal.Fill(2026) && complete; }));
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
// journal shows the month's Familienbonus and tax-free bonuses, those columns of its input rows
// that have a part, as the file's index of them by period holds them), the columns it shows, the month's rows found
// through their period index; then one line of the same cells per employee in a tree widget of
// the same kind, put in at once. The statements are prepared once, as the journal keeps its own.
class JournalFloor : public PlainConnection {
public:
    explicit JournalFloor(const fs::path& file) : PlainConnection(file) {
        const std::string lines =
            "SELECT a.Id, a.Suchname, a.Ausgetreten, a.Austritt, e.AdrId, e.Bruttobezug, e.SV, e.LSt, e.Abzuegegesamt, "
            "e.Aufwandentschaedigung, e.Nettobezug";
        const std::string results = " FROM Adressen AS a LEFT JOIN Berechnungsergebnis AS e ON e.AdrId = a.Id AND "
                                    "e.Jahr = ?1 AND e.Monat = ?2";
        std::string credits = "SELECT AdrId, Familienbonus";
        for (const char* column : praemie_columns::kLStFrei) credits += std::string(", ") + column;
        m_lines = Prepare(lines + results);
        m_credits = Prepare(credits + " FROM Berechnungsbasis WHERE Jahr = ?1 AND Monat = ?2 AND " + MonthHasPartsCondition() +
                            " ORDER BY AdrId");
        m_view.setColumnCount(CJournalView::kColumns);
        m_view.setRootIsDecorated(false);
        m_images[0] = EmployeeListImage(0);
        m_images[1] = EmployeeListImage(1);
    }
    ~JournalFloor() {
        sqlite3_finalize(m_lines);
        sqlite3_finalize(m_credits);
    }

    int Fill(int year, int month) {
        const bool withCredits = year >= CJournalView::kCreditsFromYear;
        sqlite3_stmt* s = m_lines;
        QList<QTreeWidgetItem*> items;
        Exec("BEGIN");
        // The month's parts by employee, ascending.
        std::vector<std::pair<std::int64_t, std::pair<double, double>>> credits;
        if (withCredits) {
            sqlite3_bind_int(m_credits, 1, year);
            sqlite3_bind_int(m_credits, 2, month);
            while (sqlite3_step(m_credits) == SQLITE_ROW) {
                double bonuses = 0;
                for (int k = 0; k < static_cast<int>(praemie_columns::kLStFrei.size()); ++k) {
                    bonuses += sqlite3_column_double(m_credits, 2 + k);
                }
                credits.push_back({sqlite3_column_int64(m_credits, 0), {sqlite3_column_double(m_credits, 1), bonuses}});
            }
            sqlite3_reset(m_credits);
        }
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
                const std::int64_t id = sqlite3_column_int64(s, 0);
                const auto found = std::lower_bound(credits.begin(), credits.end(), id,
                                                    [](const auto& credit, std::int64_t key) { return credit.first < key; });
                const bool known = stored && found != credits.end() && found->first == id;
                item->setText(8, Amount(known ? found->second.first : 0));
                item->setText(9, Amount(known ? found->second.second : 0));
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
    sqlite3_stmt* m_lines = nullptr;
    sqlite3_stmt* m_credits = nullptr;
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
        JournalOnFile journal(employees);
        JournalFloor floor(journal.Path());
        bool complete = true;
        const Medians medians =
            Alternate(employees, [&] { complete = floor.Fill(year, 6) == employees && complete; },
                      [&] { complete = journal.Fill(year) && complete; });
        if (!complete || !messages.texts().empty()) {
            state.SkipWithError("the journal or its floor did not show every employee once, or a message box came up");
            return;
        }
        CountAgainstFloor(state, employees, medians);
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
