#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "payroll_app/core/calc/CalcEnvironment.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/dao/ReadScope.h"
#include "platform/dao/Statement.h"
#include "platform/ui/HeldMessages.h"

class CTarvCalc;
namespace platform::dao {
class Database;
}

// What a list keeps from one run over stored months to the next, for as long as it lives: the
// statements it reads with (the months' rows, their stored results, the employees, the severance
// rows), prepared once and kept while the connection stays the same.
class StoredMonthSource {
public:
    explicit StoredMonthSource(CalculationRecords records);
    ~StoredMonthSource();
    StoredMonthSource(const StoredMonthSource&) = delete;
    StoredMonthSource& operator=(const StoredMonthSource&) = delete;

    // Whether the file holds a stored month of `year` and `month`; nothing when that cannot be
    // read (its box shown).
    std::optional<bool> HasMonths(int year, int month);
    // Whether recalculations are billed in `year` and `month` whose first row reads right, as
    // CAufRs::HasPeriod answers; the question asked with a kept statement, so that a list asks it
    // on every refill without opening a record set. False when that cannot be read (its box shown
    // by the record set's question).
    bool HasRecalculations(int year, int month);

private:
    friend class StoredMonthRun;
    // The kept statements, prepared again on another connection than the last run's.
    platform::dao::Statement& Employees(platform::dao::Database& db);
    platform::dao::Statement& Severance(platform::dao::Database& db);
    platform::dao::Statement& Kept(std::optional<platform::dao::Statement>& kept, platform::dao::Database& db,
                                   const std::string& sql);
    // The months' rows with their stored results in one plain statement, as the table holds them.
    platform::dao::Statement& Months(platform::dao::Database& db);
    // For a run in another order: the months' row numbers in the order of `order` (the months'
    // own columns), and one month's row with its stored results by its row number. Sorting the
    // whole rows would sort every column and the stored results with them.
    platform::dao::Statement& MonthKeys(platform::dao::Database& db, const std::string& order);
    platform::dao::Statement& MonthByKey(platform::dao::Database& db);
    // One employee's months of a year with their stored results, by month.
    platform::dao::Statement& EmployeeMonths(platform::dao::Database& db);

    CalculationRecords m_records;
    StoredMonthReader m_stored;
    CAbrRs m_months;
    std::optional<platform::dao::Statement> m_employees;
    std::optional<platform::dao::Statement> m_severance;
    std::optional<platform::dao::Statement> m_any;
    std::optional<platform::dao::Statement> m_plainMonths;
    std::optional<platform::dao::Statement> m_monthKeys;
    std::optional<platform::dao::Statement> m_monthByKey;
    std::optional<platform::dao::Statement> m_employeeMonths;
    std::optional<platform::dao::Statement> m_recalculations;
    std::string m_keyOrder;  // the order m_monthKeys reads in
    std::uint64_t m_connection = 0;
};

// One run of a list over stored months: what it reads once for the whole run instead of once a
// line (the employees' master data when the list shows them, which months have a severance row,
// the months' rows in one statement), and one read transaction around it, so that every table is read once and all of
// them as of one moment; another user's store waits only for the end of the run. Lives for one run.
class StoredMonthRun {
public:
    // What the lists show and the months need of an employee's master data.
    struct Employee {
        std::string suchname;
        std::string svnummer;
        int sozStellung = 2;
    };

    // Begins the read transaction and reads the severance rows of `year`.
    StoredMonthRun(StoredMonthSource& source, int year);
    ~StoredMonthRun();
    StoredMonthRun(const StoredMonthRun&) = delete;
    StoredMonthRun& operator=(const StoredMonthRun&) = delete;

    // The employee with this Id; nullptr when the file has none. The employees are read at the
    // first call, once for the run: a list that shows none of them reads none.
    const Employee* FindEmployee(std::int32_t adrId);

    // The run's months `from` to `to` of its year (ordered by the months' columns `order` when
    // given, each plainly named, e.g. "Svsymbol"), read forward in one statement with their stored
    // results; false when they cannot be read (the record set's box).
    bool OpenMonths(int from, int to, const std::string& order = {});
    // Instead: the months of the run's year of the employee with this Id, by month, read forward
    // the same way; false when they cannot be read (the record set's box).
    bool OpenEmployeeMonths(std::int32_t adrId);
    // The next of them into Month(); false after the last. A row the plain read cannot take as the
    // record set reads it (a number stored as text, ...) is read through the record set.
    bool NextMonth();
    const CAbrRs& Month() const { return m_source.m_months; }

    // The stored month on `basis` in c as it was billed: its results as stored (StoredMonthReader),
    // field for field what a reset, the row's inputs and then the stored results give; a month
    // without readable results set up from its row and computed.
    void Load(const CAbrRs& basis, CTarvCalc& c);
    // The same month as StoredMonthReader::Load sets up one month shown on its own, into c, which
    // the caller has reset: the row's inputs first, every damaged one of them named, then the
    // stored results over them; a month without readable results computed from those inputs.
    void LoadWithInputs(const CAbrRs& basis, CTarvCalc& c);

private:
    // The current month's stored results into c: those the plain read brought, else the reader's.
    bool RestoreResults(const CAbrRs& basis, CTarvCalc& c);
    // Whether the run's year has a severance row for the month, as far as the run knows.
    StoredMonthLookups KnownOf(const CAbrRs& basis) const;
    // The employees in one plain read; false when a row needs the record set's reading.
    bool ReadEmployees(platform::dao::Database& db);
    void ReadEmployeesThroughRecordSet();

    // The current month's stored results as the plain read has them (valid until the next row).
    struct Results {
        bool read = false;     // the row came through the plain read
        bool present = false;  // the month keeps results
        std::span<const unsigned char> bytes;
        calc_snapshot::MonthTotals totals;  // the row's, which the record must have
    };

    StoredMonthSource& m_source;
    int m_year;
    // What the run tells the clerk (a damaged month, a failed read) is shown once its read
    // transaction has ended: made before it, ended after it.
    platform::ui::HeldMessages m_held;
    std::optional<platform::dao::ReadScope> m_read;  // the run's read transaction, when it could begin
    platform::dao::Statement* m_plain = nullptr;  // the plain read of this run, when it could be made
    std::vector<std::int64_t> m_keys;             // in another order: the months' row numbers, in turn
    std::size_t m_nextKey = 0;
    bool m_byKey = false;
    int m_first = 0;                              // its first column after the months' own
    Results m_results;
    std::optional<std::int64_t> m_lastRow;
    // Puts the plain read back when the run ends before its last row, so that it holds no read.
    struct PlainDone {
        platform::dao::Statement** plain;
        ~PlainDone();
    } m_plainDone{&m_plain};
    std::shared_ptr<const ResultFieldNumbers> m_numbers;
    bool m_employeesRead = false;
    std::unordered_map<std::int32_t, Employee> m_employees;
    // AdrId, Jahr, Monat of the severance rows; unknown when they could not be read.
    std::optional<std::set<std::tuple<std::int32_t, int, int>>> m_severance;
};
