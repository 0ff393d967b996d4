#pragma once

#include <string>
#include <vector>

#include "payroll_app/reports/SvStatementRules.h"
#include "shared/Money.h"

class CTarvCalc;

// From January 2019 the employer reports each insured person's month to the social insurance in
// the monthly contribution base report (mBGM) instead of the monthly contribution statement. The
// program does not transfer it (that is done with the social insurance's own tools); it lists per
// employee what the report carries, with the employer's totals, from the stored months. Plain C++
// without Qt: the view fills a grid from it.
namespace mbgm {

// The first month the contribution statement gave way to the mBGM.
inline constexpr int kFromYear = 2019;

// The employee a stored month belongs to, as the employee table holds him.
struct Employee {
    std::string name;
    std::string insuranceNumber;
    int sozStellung = 2;  // 0 apprentice, 1 worker, 2 salaried employee
};

// One employee's month. Every amount is that month's, rounded to the cent once (the employer's
// share of current pay is kept unrounded by the calculator); the employer owes the sum of the
// lines.
struct Line {
    std::string name;
    std::string insuranceNumber;
    std::string tariffGroup;  // the employee group with its supplements, e.g. "B001 E01"
    std::string reductions;   // "A01" to "A03": the low-income reduction of the unemployment share
    std::string surcharges;   // what the month adds to the contributions (e-card service fee)
    Money currentBase, specialBase;
    Money employeeShare;  // with the e-card service fee
    Money employerShare;  // with the bad-weather and termination levies where due
    Money bvBase, bv;     // company provident fund (Betriebliche Vorsorge)

    Money Total() const { return employeeShare + employerShare + bv; }
};

struct List {
    std::vector<Line> lines;
    Money currentBase, specialBase, employeeShare, employerShare, bvBase, bv;

    // What the employer owes the social insurance for the month: the sum of the lines.
    Money Total() const { return employeeShare + employerShare + bv; }
    // Adds the line and its amounts to the totals.
    void Add(Line line);
};

// The employee group code of the tariff system and its short name ("B002", "Angestellte").
struct EmployeeGroup {
    const char* code;
    const char* name;
};
// The group of the month's SV symbol: marginal and apprentice symbols by the symbol, the rest by
// the employee's position.
EmployeeGroup EmployeeGroupOf(int svSymbol, int sozStellung);

// The line of a month the calculator has just computed (CalcMonat); user: the flags of a user SV
// symbol. A month without pay, benefit in kind, tips or interruption gives no line (false), as it
// gives none on the contribution statement.
bool LineOf(CTarvCalc& c, const Employee& employee, const sv_statement::UserSymbolFlags& user, Line& line);

// The note the list carries: the program does not transfer the report.
const char* TransferNote();

}  // namespace mbgm
