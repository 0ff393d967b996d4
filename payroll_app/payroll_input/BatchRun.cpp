#include "payroll_app/payroll_input/BatchRun.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/payroll_input/EmployeeRow.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/HeldMessages.h"
#include "platform/text/DateTime.h"
#include "shared/db/CDb.h"
#include "shared/NumericHelpers.h"

namespace {

constexpr int kKinderAbZeitraum = 200406;
constexpr int kZukunftssicherungAbJahr = 2004;
constexpr int kPvBonusAbJahr = 2017;
constexpr int kBvKasseAbJahr = 2003;

// A day of the month: the one given, or the month's last where the day lies outside it.
int DayOfMonth(int day, int month, int year) {
    const int last = DaysOfMonth(month, year);
    return day >= 1 && day <= last ? day : last;
}

}  // namespace

BatchPeriod BatchPeriodOf(const CTarvCalc& calc) {
    // During a recalculation the calculator holds the past month; the billing month is the one
    // the main window shows and the one to bill.
    if (calc.Aufrollung != 0 && calc.AufrollungAbrJahr > 0 && calc.AufrollungAbrMonat > 0) {
        const int year = calc.AufrollungAbrJahr;
        const int month = calc.AufrollungAbrMonat;
        return {year, month, DaysOfMonth(month, year)};
    }
    // A day left from a longer month (a period chosen before any page set the days) is the month's
    // last day.
    return {calc.Jahr, calc.Monat, DayOfMonth(calc.Abrbis, calc.Monat, calc.Jahr)};
}

int BilledToDay(const EmployeeMasterData& e, const BatchPeriod& p) {
    const int last = DaysOfMonth(p.month, p.year);
    if (LeavesInMonth(e, p.year, p.month) && e.AustrittTag >= 1 && e.AustrittTag < last) return e.AustrittTag;
    return last;
}

bool EntersDuringMonth(const EmployeeMasterData& e, const BatchPeriod& p) {
    return e.EintrittJahr == p.year && e.EintrittMonat == p.month && e.EintrittTag > 1;
}

bool LeavesDuringMonth(const EmployeeMasterData& e, const BatchPeriod& p) {
    return e.Ausgetreten != 0 && e.AustrittJahr == p.year && e.AustrittMonat == p.month && e.AustrittTag >= 1 &&
           e.AustrittTag < DayOfMonth(p.lastDay, p.month, p.year);
}

bool PassesEmploymentTest(const EmployeeMasterData& e, const BatchPeriod& p) {
    if (e.Ausgetreten != 0) {
        platform::DateTime exit;  // the zero date until the text gives another
        ParseDateString(exit, e.Austritt);
        // Never skipped: a day outside the month tests against the month's last day.
        const platform::DateTime lastDay(p.year, p.month, DayOfMonth(p.lastDay, p.month, p.year));
        if (exit.isValid() && exit < lastDay) return false;
    }
    if (std::tie(e.EintrittJahr, e.EintrittMonat) < std::tie(p.year, p.month)) return true;
    return e.EintrittJahr == p.year && e.EintrittMonat == p.month && e.EintrittTag == 1;
}

// The open transaction of a run and the employees computed in it so far. For the employees not
// yet calculated, whether the month is stored is asked of the database inside the transaction,
// just before the employee is computed: another user may have stored it since the run's list was
// read, and that month must not be overwritten. Stores write straight
// into it, without a savepoint each (a savepoint costs about as much as the store itself). When a
// store fails half-way the whole block is rolled back and its employees are stored again, each
// in a savepoint of its own, so that only the failing ones stay out. A commit that fails takes
// the whole block back, and its employees count as not stored. Ends with a commit, also when
// the run stops early.
class BatchRun::Block {
public:
    // Room for the employees a block holds, or as many as the run has.
    Block(BatchRun& run, std::size_t employees) : m_run(run) {
        m_members.reserve(std::min<std::size_t>(employees, kBlockSize));
    }
    ~Block() { Commit(); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // `readIn`: the number of the transaction the employee's row was read in (0: outside one).
    void Add(EmployeeMasterData employee, const std::string& searchName, bool onlyWhenNotStored, std::uint64_t readIn) {
        Open();
        if (PeriodClosed()) {
            ++m_run.m_nClosed;
            return;
        }
        if (onlyWhenNotStored && StoredMeanwhile(employee.Id)) {
            ++m_run.m_nSkipped;
            return;
        }
        if (!m_transaction) {  // the database refused one: each store is a transaction of its own
            if (m_run.ComputeAndStore(employee, StoreScope::OwnSavepoint)) ++m_run.m_nStored;
            else m_run.m_failed.push_back(searchName);
            return;
        }
        m_members.push_back({std::move(employee), searchName, State::Pending, onlyWhenNotStored});
        // The period was found open in this very transaction: the store need not read it again.
        CheckedInCallersTransaction checked;
        checked.setsUnused = true;
        // His row read in this very transaction: it is on file until the transaction ends.
        checked.employeeOnFile = readIn != 0 && readIn == OpenTransaction();
        if (checked.employeeOnFile) checked.whose = &m_members.back().searchName;
        if (m_closedRead && !m_closed) {
            checked.openJahr = m_run.m_period.year;
            checked.openMonat = m_run.m_period.month;
        }
        if (m_run.ComputeAndStore(m_members.back().employee, StoreScope::CallersTransaction, checked)) {
            m_members.back().state = State::Stored;
            ++m_run.m_nStored;
        } else {
            Replay();
        }
        if (static_cast<int>(m_members.size()) >= kBlockSize) Commit();
    }

    // The number of the block's transaction now open, 0 when none is: a row read in it stays as
    // read until it ends, for the transaction holds the file's lock.
    std::uint64_t OpenTransaction() const { return m_transaction ? m_number : 0; }
    // Opens the block's transaction, for reads ahead of its stores; its number, 0 when the database
    // refused one.
    std::uint64_t OpenForReads() {
        Open();
        return OpenTransaction();
    }
    // How many more employees the block takes before its commit.
    std::size_t Room() const {
        const auto size = static_cast<std::size_t>(kBlockSize);
        return m_members.size() < size ? size - m_members.size() : 1;
    }

    void Commit() {
        if (!m_transaction) return;
        try {
            m_transaction->commit();
        } catch (const platform::dao::DatabaseError&) {
            Lost();
            return;
        }
        m_transaction.reset();
        m_held.reset();
        m_members.clear();
    }

private:
    enum class State { Pending, Stored, Failed, Skipped };
    struct Member {
        EmployeeMasterData employee;
        std::string searchName;
        State state;
        bool onlyWhenNotStored;
    };

    // Whether the database holds the employee's result row of the month, as it is now.
    bool StoredMeanwhile(long adrId) {
        try {
            if (!m_stored) {
                m_stored.emplace(m_run.m_records.db.GetDatabase().prepare(
                    "SELECT 1 FROM Berechnungsergebnis WHERE AdrId = ? AND Jahr = ? AND Monat = ? LIMIT 1"));
            }
            m_stored->reset();
            m_stored->bind(1, platform::dao::Value(static_cast<std::int64_t>(adrId)));
            m_stored->bind(2, platform::dao::Value(static_cast<std::int64_t>(m_run.m_period.year)));
            m_stored->bind(3, platform::dao::Value(static_cast<std::int64_t>(m_run.m_period.month)));
            const bool stored = m_stored->step();
            m_stored->reset();
            return stored;
        } catch (const platform::dao::DatabaseError&) {
            return false;  // as before the question: the store then reports what goes wrong
        }
    }

    // Opens the block's transaction when none is open.
    void Open() {
        if (m_transaction) return;
        m_closedRead = false;
        // What a store of the block shows waits for the block's end: its transaction holds the
        // file from one store to the next, and a clerk reading a box would hold every other user.
        if (!m_held) m_held.emplace();
        try {
            m_transaction.emplace(m_run.m_records.db.GetDatabase());
            ++m_number;
        } catch (const platform::dao::DatabaseError&) {
            m_held.reset();  // each store then holds the file only for itself
        }
    }

    // Whether the period is closed, read once in each transaction of the block: it holds the
    // file's write lock, so no other user closes the month while it lasts. Without a transaction
    // it is read for each employee. A read that failed counts as not read: the store reads it
    // again and fails, named among the failures.
    bool PeriodClosed() {
        if (m_transaction && m_closedRead) return m_closed;
        try {
            m_closed = closed_months::IsClosed(m_run.m_records.db.GetDatabase(), m_run.m_period.year, m_run.m_period.month);
            m_closedRead = m_transaction.has_value();
        } catch (const platform::dao::DatabaseError&) {
            m_closed = false;
            m_closedRead = false;
        }
        return m_closed;
    }

    // Takes the block's writes back: the transaction is rolled back and the record sets are
    // queried again so that their rows match the database.
    void RollBack() {
        m_transaction.reset();
        for (Member& m : m_members) {
            if (m.state != State::Stored) continue;
            m.state = State::Pending;
            --m_run.m_nStored;
        }
        CalculationRecords& r = m_run.m_records;
        for (CRs* set : {static_cast<CRs*>(&r.abr), static_cast<CRs*>(&r.erg), static_cast<CRs*>(&r.abf),
                         static_cast<CRs*>(&r.auf)}) {
            if (set->IsOpen()) set->DoRequery(false);
        }
    }

    void Replay() {
        RollBack();
        Open();
        for (Member& m : m_members) {
            if (m.state != State::Pending) continue;
            // Between the rollback and the new transaction another user may have stored it.
            if (m.onlyWhenNotStored && StoredMeanwhile(m.employee.Id)) {
                m.state = State::Skipped;
                ++m_run.m_nSkipped;
                continue;
            }
            if (m_run.ComputeAndStore(m.employee, StoreScope::OwnSavepoint)) {
                m.state = State::Stored;
                ++m_run.m_nStored;
                continue;
            }
            m.state = State::Failed;
            m_run.m_failed.push_back(m.searchName);
            // Some failures (a full disk, for one) make the database end the whole transaction.
            if (m_transaction && !m_run.m_records.db.GetDatabase().inTransaction()) {
                Lost();
                return;
            }
        }
    }

    // The block's stores are gone from the database: every employee of it counts as failed.
    void Lost() {
        RollBack();
        for (Member& m : m_members) {
            if (m.state != State::Failed && m.state != State::Skipped) m_run.m_failed.push_back(m.searchName);
        }
        m_members.clear();
        m_held.reset();
    }

    BatchRun& m_run;
    std::optional<platform::dao::Statement> m_stored;
    // Made before the transaction and ended after it.
    std::optional<platform::ui::HeldMessages> m_held;
    std::optional<platform::dao::Transaction> m_transaction;
    std::vector<Member> m_members;
    std::uint64_t m_number = 0;  // of the last transaction opened
    bool m_closed = false;
    bool m_closedRead = false;
};

BatchRun::BatchRun(CalculationRecords records, BatchPeriod period, Settings settings)
    : m_records(records), m_period(period), m_settings(settings) {}

BatchRun::~BatchRun() = default;

void BatchRun::SetProgress(RangeCallback range, StepCallback step) {
    m_range = std::move(range);
    m_step = std::move(step);
}

void BatchRun::SetRange(int lower, int upper) {
    if (m_range) m_range(lower, upper);
}

void BatchRun::Step(const std::string& searchName) {
    if (m_step) m_step(searchName);
}

int BatchRun::EmployeeCount() {
    const long count = m_records.adr.CountRecords(false);
    return count < 0 ? 0 : static_cast<int>(count);
}

int BatchRun::StoredMonths() {
    // Employees another user added or deleted since the set was read count as they are now.
    m_records.adr.DoRequery(false);
    int stored = 0;
    for (bool more = m_records.adr.MoveFirstRecord(false); more; more = m_records.adr.MoveNextRecord(false)) {
        if (m_records.erg.FindPeriod(m_records.adr.Id, m_period.year, m_period.month, false)) ++stored;
    }
    return stored;
}

std::vector<BatchRun::Listed> BatchRun::ListEmployees() {
    // The set is read again: the program read it at its start, and another user may have added
    // or deleted employees since.
    CAdrRs& adr = m_records.adr;
    std::vector<Listed> list;
    if (!adr.DoRequery(true)) return list;
    std::unordered_map<std::int64_t, std::string> names;
    try {
        platform::dao::Statement rows = m_records.db.GetDatabase().prepare("SELECT Id, Suchname FROM Adressen");
        while (rows.step()) names.emplace(rows.columnInt64(0), rows.columnText(1));
    } catch (const platform::dao::DatabaseError&) {
        // Without the names a row that cannot be read later is named by its number.
    }
    list.reserve(adr.Keys().size());
    for (const std::int64_t id : adr.Keys()) {
        const auto name = names.find(id);
        list.push_back({id, name != names.end() ? name->second : "Dienstnehmer Nr. " + std::to_string(id)});
    }
    return list;
}

void BatchRun::ReadStoredAtStart() {
    // The months stored when the run starts are left silently; one stored later, by another user
    // while the run goes on, is left too and counted, so that the closing message names it.
    m_storedAtStart.clear();
    try {
        platform::dao::Statement rows = m_records.db.GetDatabase().prepare(
            "SELECT DISTINCT AdrId FROM Berechnungsergebnis WHERE Jahr = ? AND Monat = ?");
        rows.bind(1, platform::dao::Value(static_cast<std::int64_t>(m_period.year)));
        rows.bind(2, platform::dao::Value(static_cast<std::int64_t>(m_period.month)));
        while (rows.step()) m_storedAtStart.insert(rows.columnInt64(0));
    } catch (const platform::dao::DatabaseError&) {
        // Without the list each employee is asked for just before he is computed.
    }
}

void BatchRun::RunEmployee(Block& block, const Listed& listed, std::optional<EmployeeRowReader::Row> row,
                           std::uint64_t readIn, bool onlyWhenNotStored) {
    // Deleted by another user since the run began: named at the end, and the run goes on.
    if (!row) {
        m_unreadable.push_back(listed.searchName);
        return;
    }
    const std::string& name = row->searchName;
    if (onlyWhenNotStored && m_storedAtStart.count(listed.id) != 0) return;
    EmployeeMasterData& employee = row->employee;
    if (PassesEmploymentTest(employee, m_period)) {
        // A client symbol another user deleted has no rates: named at the end, never billed at 0 %.
        const int symbol = SvSymbolInUse(employee.Svsymbol);
        if (symbol > calc_legal::kUserSvSymbolBase && IsMissingUserSvSymbol(symbol, CTarvCalc())) {
            m_symbolGone.push_back({name, symbol});
            return;
        }
        block.Add(std::move(employee), name, onlyWhenNotStored, readIn);
    } else if (EntersDuringMonth(employee, m_period)) {
        // One who also leaves in the month is billed on the page from his entry day as well.
        m_entered.push_back({name, employee.Eintritt});
    } else if (LeavesDuringMonth(employee, m_period)) {
        m_left.push_back({name, employee.Austritt});
    }
}

void BatchRun::RunEmployees(bool all) {
    const std::vector<Listed> employees = ListEmployees();
    const std::size_t n = employees.size();
    if (!all) ReadStoredAtStart();
    SetRange(0, employees.empty() ? 10 : static_cast<int>(n));
    if (!m_employees) m_employees = std::make_unique<EmployeeRowReader>(m_records.adr);
    // For those not yet calculated: the first employee at or after each one whose month was not
    // stored at the start, so that a stretch of stored ones is read without taking the write lock.
    std::vector<std::size_t> nextToCompute;
    if (!all) {
        nextToCompute.assign(n + 1, n);
        for (std::size_t i = n; i-- > 0;) {
            nextToCompute[i] = m_storedAtStart.count(employees[i].id) != 0 ? nextToCompute[i + 1] : i;
        }
    }
    Block block(*this, n);
    // The rows of the employees next in turn, read together inside the block's transaction (as many
    // as the block takes before its commit): in the order of their Ids, each page of the employee
    // table is read once. They hold while that transaction lasts; after a rollback the rest is read
    // again.
    std::vector<std::optional<EmployeeRowReader::Row>> ahead;
    std::size_t aheadFrom = 0;
    std::uint64_t aheadIn = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Listed& listed = employees[i];
        Step(listed.searchName);
        std::optional<EmployeeRowReader::Row> row;
        std::uint64_t readIn = 0;
        if (i >= aheadFrom && i - aheadFrom < ahead.size() && aheadIn != 0 && aheadIn == block.OpenTransaction()) {
            row = std::move(ahead[i - aheadFrom]);
            readIn = aheadIn;
        } else {
            const std::size_t count = std::min(block.Room(), n - i);
            if ((all || nextToCompute[i] < i + count) && (readIn = block.OpenForReads()) != 0) {
                std::vector<long> ids;
                ids.reserve(count);
                for (std::size_t k = i; k < i + count; ++k) ids.push_back(static_cast<long>(employees[k].id));
                ahead = m_employees->ReadMany(ids);
                aheadFrom = i;
                aheadIn = readIn;
                row = std::move(ahead.front());
            } else {
                row = m_employees->Read(static_cast<long>(listed.id));
            }
        }
        RunEmployee(block, listed, std::move(row), readIn, !all);
    }
}

void BatchRun::RunSingle(const std::string& searchName) {
    SetRange(0, 1);
    for (const Listed& listed : ListEmployees()) {
        if (listed.searchName != searchName) continue;
        Step(searchName);
        if (!m_employees) m_employees = std::make_unique<EmployeeRowReader>(m_records.adr);
        Block block(*this, 1);
        RunEmployee(block, listed, m_employees->Read(static_cast<long>(listed.id)), 0, false);
        return;
    }
}

void SetBatchPeriod(CTarvCalc& c, const BatchPeriod& period, int toDay) {
    c.SetAbrechnungsjahr(period.year);
    c.SetAbrechnungsmonat(period.month);
    c.SetAbrechnungsvontag(1);
    c.SetAbrechnungsbistag(toDay);
    c.Reset();
}

void FillBatchMonth(const EmployeeMasterData& e, const BatchPeriod& period, const BatchRun::Settings& settings,
                    CTarvCalc& c) {
    c.AdrId = static_cast<std::int32_t>(e.Id);

    // The inputs as the page sets them for a freshly chosen employee.
    PageInputs in = InputsFromMasterData(e, settings.neuFoeg, period.year);
    in.fromDay = 1;
    in.toDay = BilledToDay(e, period);
    in.uBahn = settings.uBahn;
    if ((e.Alleinerzieher != 0 || e.Alleinverdiener != 0) && c.ParamZeitraum > kKinderAbZeitraum) in.kinder = e.Kinder;
    in.zukunftssicherung = period.year >= kZukunftssicherungAbJahr ? e.Zukunftsicherungsbetrag : 0;
    if (period.year < kPvBonusAbJahr || c.IsMitAnsprAlterspension(in.svSymbol) == 0) in.pvBonus = false;
    const FundChoice funds = ConstructionWorkerRule(in.svSymbol, &e, c, {in.buak, in.bvKasse});
    in.buak = funds.buak;
    in.bvKasse = funds.bvKasse && period.year >= kBvKasseAbJahr;

    ApplyMasterDataToCalc(e, true, c);
    CTarvCalc annual(c);  // WriteInputs fills the annual calculator too; the run has none
    WriteInputs(in, &e, c, annual);
    ApplyECardFee(e, c);
}

void ComputeBatchMonth(CTarvCalc& c) {
    // The pay date, as the page keeps it with the month: the last day billed.
    c.UAUEAusDatum = VXDateTime(c.Jahr, c.Monat, std::max(c.Abrbis, 1));
    c.CalcMonat();
    // As the page saves: the rule period the month was computed under.
    c.CalcParamZeitraum();
    c.Svmatrix = c.ParamZeitraum;
}

bool BatchRun::ComputeAndStore(const EmployeeMasterData& e, StoreScope scope, const CheckedInCallersTransaction& checked) {
    // A calculator of its own, with the program's settings through the default environment.
    // The days the page shows only decide who is computed: each employee is billed from the 1st
    // (a later entry fails the employment test) to the month's end or his own exit day.
    const int toDay = BilledToDay(e, m_period);
    auto fresh = m_fresh.find(toDay);
    if (fresh == m_fresh.end()) {
        // A new calculator set to the period and the billed days, made once for the run and copied
        // for each employee billed to the same day: its legal values are loaded here only.
        auto period = std::make_unique<CTarvCalc>();
        SetBatchPeriod(*period, m_period, toDay);
        fresh = m_fresh.emplace(toDay, std::move(period)).first;
    }
    CTarvCalc c(*fresh->second);
    FillBatchMonth(e, m_period, m_settings, c);
    try {
        if (!m_inputs) m_inputs = std::make_unique<PeriodMonthInputs>(m_records.db.GetDatabase(), m_period.year, m_period.month);
        HandMonthInputs(m_inputs->Of(c.AdrId, c.SvSymbol, e.Landarbeiter,
                                     PensionerPvReliefInMonth(e, m_period.year, m_period.month) ? 1 : 0),
                        c);
    } catch (const platform::dao::DatabaseError&) {
        return false;  // named among the months not stored
    }
    ComputeBatchMonth(c);
    return StoreCalculation(c.AdrId, c, m_records, StoreErrors::Quiet, scope, checked);
}

std::string BatchFailureMessage(const std::vector<std::string>& failed) {
    if (failed.empty()) return {};
    std::string text = "Die Abrechnung folgender Dienstnehmer konnte nicht gespeichert werden:";
    for (const std::string& name : failed) text += "\n" + name;
    return text;
}

std::string BatchClosingMessage(const BatchRun& run) {
    std::string text;
    if (!run.EnteredDuringMonth().empty()) {
        text = "Folgende Dienstnehmer sind im Laufe des Monats eingetreten und wurden nicht abgerechnet; ihr Monat "
               "ab dem Eintrittstag wird in der Lohn-/Gehaltsberechnung abgerechnet:";
        for (const BatchRun::PartMonth& e : run.EnteredDuringMonth()) {
            text += "\n" + e.searchName + " (Eintritt " + e.date + ")";
        }
    }
    if (!run.LeftDuringMonth().empty()) {
        if (!text.empty()) text += "\n\n";
        text += "Folgende Dienstnehmer sind im Laufe des Monats ausgetreten und wurden nicht abgerechnet; ihr Monat "
                "bis zum Austrittstag wird in der Lohn-/Gehaltsberechnung abgerechnet:";
        for (const BatchRun::PartMonth& e : run.LeftDuringMonth()) {
            text += "\n" + e.searchName + " (Austritt " + e.date + ")";
        }
    }
    // One paragraph per kind of employee the run left out, with how many and why.
    const auto leftOut = [&text, &run](int n, const char* one, const char* many) {
        if (n == 0) return;
        if (!text.empty()) text += "\n\n";
        char line[200];
        std::snprintf(line, sizeof line, n == 1 ? one : many, n, run.Period().month, run.Period().year);
        text += line;
    };
    leftOut(run.SkippedCount(),
            "%d Dienstnehmer wurde nicht abgerechnet: seine Abrechnung für %02d.%04d wurde "
            "inzwischen von einem anderen Benutzer gespeichert.",
            "%d Dienstnehmer wurden nicht abgerechnet: ihre Abrechnung für %02d.%04d wurde "
            "inzwischen von einem anderen Benutzer gespeichert.");
    leftOut(run.ClosedCount(),
            "%d Dienstnehmer wurde nicht abgerechnet: der Monat %02d/%04d ist abgeschlossen und "
            "wird nur über die Aufrollung geändert.",
            "%d Dienstnehmer wurden nicht abgerechnet: der Monat %02d/%04d ist abgeschlossen und "
            "wird nur über die Aufrollung geändert.");
    if (!run.Unreadable().empty()) {
        if (!text.empty()) text += "\n\n";
        text += "Folgende Dienstnehmer wurden nicht abgerechnet, da ihre Stammdaten nicht gelesen werden konnten "
                "(inzwischen von einem anderen Benutzer gelöscht?):";
        for (const std::string& name : run.Unreadable()) text += "\n" + name;
    }
    if (!run.SymbolGone().empty()) {
        if (!text.empty()) text += "\n\n";
        text += "Folgende Dienstnehmer wurden nicht abgerechnet, da ihr SV-Symbol nicht mehr vorhanden ist "
                "(inzwischen von einem anderen Benutzer gelöscht?):";
        for (const BatchRun::WithoutSymbol& e : run.SymbolGone()) {
            text += "\n" + e.searchName + " (SV-Symbol " + std::to_string(e.svSymbol) + ")";
        }
    }
    const std::string failures = BatchFailureMessage(run.Failed());
    if (!failures.empty()) text += (text.empty() ? "" : "\n\n") + failures;
    return text;
}
