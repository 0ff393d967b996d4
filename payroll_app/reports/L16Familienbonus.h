#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shared/Money.h"

class CTarvCalc;

// The Familienbonus Plus block of the wage slip from 2019: per child of the employee's form E 30
// the months of the year in which the payroll took the bonus off the tax in full or in half, and
// the year's bonus that the months took off. Summed from the recomputed stored months. No widgets.
namespace l16_familienbonus {

inline constexpr int kFromYear = 2019;
// The rows the form has for children: as many as the calculator has slots.
inline constexpr int kChildRows = 10;

struct Child {
    int slot = 0;       // the calculator's slot (FamilienbonusKind...[slot])
    int bornMonth = 0;  // yyyymm
    int fullMonths = 0, halfMonths = 0;
};

struct Year {
    std::vector<Child> children;  // in slot order
    Money total;                  // the bonus the months took off the wage tax

    // Adds a month that c has just computed (CalcMonat) for its year and month.
    void AddMonth(const CTarvCalc& c);
};

// What the form shows of a child beside its months.
struct ChildText {
    std::string name, insuranceNumber;
};

// Where the children come from: by default the months computed with the employee's children
// and the names the client file keeps for them; a test may set its own.
struct ChildSource {
    // Sets the children of the stored month before it is computed again; empty: the month as
    // loaded from the store.
    std::function<void(long adrId, CTarvCalc& c)> monthChildren;
    // The child's name and insurance number; empty: none.
    std::function<ChildText(long adrId, int slot, int bornMonth)> text;
};
void SetChildSource(ChildSource source);
const ChildSource& CurrentChildSource();

void LoadMonthChildren(long adrId, CTarvCalc& c);
ChildText ChildTextOf(long adrId, int slot, int bornMonth);

}  // namespace l16_familienbonus
