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

// The contributions a line charges, as the calculator keeps them.
struct Contributions {
    double employee = 0;         // the employee's SV with the e-card fee
    double employerCurrent = 0;  // the employer's SV on current pay, kept unrounded
    double employerSpecial = 0;  // the employer's SV on special payments
    double badWeather = 0;
    double termination = 0;
    double provident = 0;  // BV, where the month pays into the fund
};
// The line's employee share, employer share and BV from them, each rounded to the cent once.
void SetShares(const Contributions& amounts, Line& line);

// What a recalculation row (read into c, CAufRs::CopyToCalc) changes in the report of the month
// it recalculates: the employee's line as recalculated less his line as first computed, each
// rounded as its line is. The report of a month corrected by recalculations differs from the one
// first made by the sum of these, not by the rows' summed amounts rounded once.
Money RecalculationChange(const CTarvCalc& c);

// The line of a month the calculator has just computed (CalcMonat); user: the flags of a user SV
// symbol. A month without pay, benefit in kind, tips or interruption gives no line (false), as it
// gives none on the contribution statement.
bool LineOf(CTarvCalc& c, const Employee& employee, const sv_statement::UserSymbolFlags& user, Line& line);

// The note the list carries: the program does not transfer the report.
const char* TransferNote();

}  // namespace mbgm
