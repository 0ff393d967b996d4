#pragma once

#include <array>
#include <string>
#include <vector>

class CTarvCalc;
struct CalculationRecords;

// The figures of the employee list report, without widgets: per chosen employee the sums of his
// stored months in a range of the billing year, recomputed, and the totals of all. Values are kept
// by the report's row number (3 to 41).
inline constexpr int kEmployeeListRows = 44;
inline constexpr int kEmployeeListSoleEarnerRow = 28;
using EmployeeListValues = std::array<double, 100>;

// The report's value rows, top to bottom (row 28 holds the sole-earner flag).
inline constexpr int kEmployeeListValueRows[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 17, 18, 19, 20, 21,
                                                 23, 24, 25, 28, 29, 30, 31, 32, 34, 35, 36, 37, 38, 39, 40, 41};

// The values of one month that c has computed or set up as billed. Calls the calculator's own
// sums, which it keeps; the gross, deductions and net are the month's own (as billed).
EmployeeListValues EmployeeListMonthValues(CTarvCalc& c);

struct EmployeeListColumn {
    std::string name;  // Suchname; "Unbekannt" for an id the employee table no longer holds
    EmployeeListValues sums{};
    bool soleEarner() const { return sums[kEmployeeListSoleEarnerRow] != 0; }
};

struct EmployeeListTable {
    EmployeeListColumn total;
    std::vector<EmployeeListColumn> employees;
};

// Each month from fromMonth to toMonth of billing's year that records.abr holds for an employee
// is loaded (without texts) into a calculator of its own and computed: billing stays as it is.
// Moves records.abr, records.adr and records.abf.
EmployeeListTable BuildEmployeeList(const std::vector<unsigned int>& ids, int fromMonth, int toMonth,
                                    const CTarvCalc& billing, CalculationRecords& records);
