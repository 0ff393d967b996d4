#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/payroll_input/EmployeeRow.h"
#include "payroll_app/payroll_input/InputPageRules.h"

class CTarvCalc;

// The billing period a batch run computes: year, month and the last billing day the program
// shows, which decides the employment test only. From a calculator in a recalculation of a past
// month, its billing month with all its days.
struct BatchPeriod {
    int year = 0;
    int month = 0;
    int lastDay = 0;
};
BatchPeriod BatchPeriodOf(const CTarvCalc& calc);

// The last day an employee is billed to: the month's last day, or his own exit day within the
// month, as the input page bills a leaver.
int BilledToDay(const EmployeeMasterData& employee, const BatchPeriod& period);

// Whether the employee is computed for the period: entered before the billing month or on its
// first day, and, with the exit flag, not left before the period's last day. An empty exit
// text with the flag set reads as the zero date 30.12.1899 and so fails.
bool PassesEmploymentTest(const EmployeeMasterData& employee, const BatchPeriod& period);
// Whether the employee enters in the period's month after its first day: the run leaves him to
// the input page, which bills him from his entry day.
bool EntersDuringMonth(const EmployeeMasterData& employee, const BatchPeriod& period);
// Whether the employee, with the exit flag, leaves in the period's month before the day the
// employment test takes: the run leaves him to the input page, which bills him to his exit day.
bool LeavesDuringMonth(const EmployeeMasterData& employee, const BatchPeriod& period);

// Computes and stores the month of many employees from their master data, walking the
// employee table of the records. Each employee gets a calculator of his own, filled as the
// input page fills it for a freshly chosen employee, so no values pass from one to the next and
// the program's calculator stays as it is. Lives for one run; the caller shows progress.
// The stores are grouped: one transaction holds a block of employees and is committed at the
// block's end and when the run stops; an employee whose store fails stays out alone. A crash
// loses at most one block, which a run for the employees not yet calculated picks up.
class PeriodMonthInputs;

class BatchRun {
public:
    struct Settings {
        bool neuFoeg = false;  // the setting "Neufoeg"
        bool uBahn = false;    // the setting "UBahn"
    };
    using RangeCallback = std::function<void(int lower, int upper)>;
    using StepCallback = std::function<void(const std::string& searchName)>;

    static constexpr int kBlockSize = 2000;

    BatchRun(CalculationRecords records, BatchPeriod period, Settings settings);
    ~BatchRun();
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    void SetProgress(RangeCallback range, StepCallback step);

    // Rows of the employee table; an empty or unreadable table counts as 0.
    int EmployeeCount();
    // Employees with a stored result for the period.
    int StoredMonths();

    // Every employee (all) or those without a stored result; one step per employee read.
    void RunEmployees(bool all);
    // The employee whose search name matches exactly, when there is one.
    void RunSingle(const std::string& searchName);

    const BatchPeriod& Period() const { return m_period; }
    int StoredCount() const { return m_nStored; }
    // Employees left out of a run for those not yet calculated because their month was stored
    // (by another user) after the run started.
    int SkippedCount() const { return m_nSkipped; }
    // Employees left out because the period is closed (read inside the run's transactions, so also
    // when another user closed it while the run went on).
    int ClosedCount() const { return m_nClosed; }
    // The search names of the employees whose month could not be stored.
    const std::vector<std::string>& Failed() const { return m_failed; }
    // Those whose row could not be read: another user deleted it while the run went on.
    const std::vector<std::string>& Unreadable() const { return m_unreadable; }
    // An employee left out for a part month, with the date that makes it one.
    struct PartMonth {
        std::string searchName;
        std::string date;
    };
    // Those left out because they enter after the first of the month: the input page bills them
    // from their entry day. With the entry date.
    const std::vector<PartMonth>& EnteredDuringMonth() const { return m_entered; }
    // Those left out because they leave before the period's last day: the input page bills them to
    // their exit day. With the exit date.
    const std::vector<PartMonth>& LeftDuringMonth() const { return m_left; }
    // Employees left out because their master data hold a client SV symbol another user deleted:
    // without its rates the month would be billed at 0 %. Search name and symbol code.
    struct WithoutSymbol {
        std::string searchName;
        int svSymbol;
    };
    const std::vector<WithoutSymbol>& SymbolGone() const { return m_symbolGone; }

private:
    class Block;
    struct Listed {
        std::int64_t id;
        std::string searchName;
    };
    // The employees as the file holds them now, in the order of the employee set.
    std::vector<Listed> ListEmployees();
    // The employees whose month is stored when the run starts.
    void ReadStoredAtStart();
    // Passes the listed employee, with his row as read (nothing: it could not be read), to the block
    // when he is computed for the period. `readIn`: the number of the block's transaction the row
    // was read in, 0 when it was read outside one.
    void RunEmployee(Block& block, const Listed& listed, std::optional<EmployeeRowReader::Row> row,
                     std::uint64_t readIn, bool onlyWhenNotStored);
    // Computes the employee's month in a calculator of its own and stores it; false when the
    // store failed.
    bool ComputeAndStore(const EmployeeMasterData& employee, StoreScope scope,
                         const CheckedInCallersTransaction& checked = {});
    void SetRange(int lower, int upper);
    void Step(const std::string& searchName);

    CalculationRecords m_records;
    BatchPeriod m_period;
    // The months' inputs from outside their rows, read once for the run.
    std::unique_ptr<PeriodMonthInputs> m_inputs;
    // Each employee's master data, with a statement kept for the run.
    std::unique_ptr<EmployeeRowReader> m_employees;
    // New calculators set to the period, by the last day billed, which each employee's starts from.
    std::map<int, std::unique_ptr<CTarvCalc>> m_fresh;
    Settings m_settings;
    RangeCallback m_range;
    StepCallback m_step;
    int m_nStored = 0;
    int m_nSkipped = 0;
    int m_nClosed = 0;
    std::vector<std::string> m_failed;
    std::vector<PartMonth> m_entered;
    std::vector<PartMonth> m_left;
    std::vector<std::string> m_unreadable;
    std::vector<WithoutSymbol> m_symbolGone;
    std::unordered_set<std::int64_t> m_storedAtStart;
};

// The steps of one employee's month in the run, each the run's own: a new calculator set to the
// period and billed from the 1st to `toDay` (its legal values loaded), which each employee's month
// copies; the copy filled from the master data as the input page fills it for a freshly chosen
// employee (the month's inputs from outside its row are handed in by HandMonthInputs after it);
// and the month computed as the page saves it, with the pay date the page keeps (the last day
// billed) and the rule period it was computed under.
void SetBatchPeriod(CTarvCalc& c, const BatchPeriod& period, int toDay);
void FillBatchMonth(const EmployeeMasterData& employee, const BatchPeriod& period, const BatchRun::Settings& settings,
                    CTarvCalc& c);
void ComputeBatchMonth(CTarvCalc& c);

// The closing message after a run with store failures; empty when there were none.
std::string BatchFailureMessage(const std::vector<std::string>& failed);
// The one message after a run: the employees left out because they enter or leave during the
// month, those skipped because another user stored their month meanwhile, how many the closed
// period left out, those whose row could not be read, those whose client SV symbol is gone, and the
// failures; empty when there was none of these.
std::string BatchClosingMessage(const BatchRun& run);
