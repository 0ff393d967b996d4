#pragma once

#include <span>

#include "payroll_app/core/calc/AnnualMonthAmounts.h"

class CTarvCalc;

// The amounts of one recomputed month that the L16 of one employee adds into its value slots.
// Filled from the view's own calculator after CalcMonat, so that the slot sums read only this
// struct.
struct L16Month : AnnualMonthAmounts {
    int abrbis = 0;  // last billed day of the stored row (the month's last day when it holds 0)
    double sachbezugGesamt = 0;  // the benefit-in-kind group's total line
    double lStSZ = 0;            // rounded to cents
    double bpKueent = 0;         // the old notice compensation, before 2001 only

    // The month as the calculator holds it after CalcMonat; abrbis comes from the stored row and
    // is the caller's.
    static L16Month FromCalc(const CTarvCalc& calc);
};

// The annual value slots of the L16 (the slot numbers of CL16SpreadView) added up month by month.
namespace l16_slots {

inline constexpr int kCount = 100;

// Adds the month into the slots and forms slots 3, 9, 13 and 14 again. `holidayDays` becomes the
// holiday compensation's SV days when its special-payment share moves the last day of employment.
void AddMonth(std::span<double, kCount> slots, int& holidayDays, const L16Month& m);

// Slots 27-29: the month in which the SV period of the month ends, placing the notice and holiday
// compensation days after the billed days; the part that runs into the next year. Changes the
// month's copy (its notice days, its capped current holiday part) as the walk does.
void SecondPeriod(std::span<double, kCount> slots, L16Month& m);

}  // namespace l16_slots
