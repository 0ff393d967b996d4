#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "payroll_app/core/calc/CalcEnvironment.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "platform/dao/Transaction.h"

class CAbrRs;
class CTarvCalc;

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
        int landarbeiter = 0;
    };

    // Begins the read transaction and reads the employees and the severance rows of `year`.
    StoredMonthRun(CalculationRecords records, int year);
    ~StoredMonthRun();
    StoredMonthRun(const StoredMonthRun&) = delete;
    StoredMonthRun& operator=(const StoredMonthRun&) = delete;

    // The employee with this Id; nullptr when the file has none.
    const Employee* FindEmployee(std::int32_t adrId) const;
    // Computes the stored month on `basis` in c: reset, set up as LoadCalcFromRecords does and
    // CalcMonat, with the employee's children as the run read them.
    void Compute(const CAbrRs& basis, CTarvCalc& c);

private:
    // The environment of the calculator it wraps, with the children of the run's read.
    class Children : public CalcEnvironment {
    public:
        CalcSettings Settings() const override { return inner ? inner->Settings() : CalcSettings{}; }
        std::optional<UserSvSymbol> FindUserSvSymbol(int id) const override {
            return inner ? inner->FindUserSvSymbol(id) : std::nullopt;
        }
        bool UserSvCodesReadFirstRow() const override { return inner && inner->UserSvCodesReadFirstRow(); }
        std::optional<std::vector<FamilienbonusKind>> FamilienbonusKinder(int adrId) const override;

        const CalcEnvironment* inner = nullptr;
        // Unknown when they could not be read: the wrapped environment answers.
        std::optional<std::unordered_map<std::int32_t, std::vector<FamilienbonusKind>>> byEmployee;
    };

    CalculationRecords m_records;
    std::optional<platform::dao::Transaction> m_transaction;
    std::unordered_map<std::int32_t, Employee> m_employees;
    // AdrId, Jahr, Monat of the severance rows; unknown when they could not be read.
    std::optional<std::set<std::tuple<std::int32_t, int, int>>> m_severance;
    Children m_children;
};
