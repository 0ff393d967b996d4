#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "payroll_app/core/calc/CalcEnvironment.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/dao/Transaction.h"

class CAbrRs;
class CTarvCalc;
namespace platform::dao {
class Database;
}

// One run of a list over stored months: what it reads once for the whole run instead of once a
// line (the employees' master data, which months have a severance row), and one read transaction
// around it, so that every table is read once and all of them as of one moment. Lives for one run.
class StoredMonthRun {
public:
    // What the lists show and the months need of an employee's master data.
    struct Employee {
        std::string suchname;
        std::string svnummer;
        int sozStellung = 2;
    };

    // Begins the read transaction and reads the employees and the severance rows of `year`.
    StoredMonthRun(CalculationRecords records, int year);
    ~StoredMonthRun();
    StoredMonthRun(const StoredMonthRun&) = delete;
    StoredMonthRun& operator=(const StoredMonthRun&) = delete;

    // The employee with this Id; nullptr when the file has none.
    const Employee* FindEmployee(std::int32_t adrId) const;
    // The stored month on `basis` in c as it was billed: reset, its inputs from the row, then its
    // results as stored (StoredMonthReader).
    void Load(const CAbrRs& basis, CTarvCalc& c);

private:
    // The employees in one plain read; false when a row needs the record set's reading.
    bool ReadEmployees(platform::dao::Database& db);
    void ReadEmployeesThroughRecordSet();

    CalculationRecords m_records;
    StoredMonthReader m_stored;
    std::optional<platform::dao::Transaction> m_transaction;
    std::unordered_map<std::int32_t, Employee> m_employees;
    // AdrId, Jahr, Monat of the severance rows; unknown when they could not be read.
    std::optional<std::set<std::tuple<std::int32_t, int, int>>> m_severance;
};
