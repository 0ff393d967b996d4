#pragma once

#include <string>

class CTarvCalc;

// What the payroll input page's two grids show of a calculator, and what an amount typed into
// one of their rows does to it. Rows count from 1 as in the grids; a row without amount gives 0.

// The monthly grid of g_Calc (rows 1-20; row 21 is the page's own, the net in euro up to 2001).
double MonthlyGridAmount(CTarvCalc& calc, int row);
// The annual grid of g_CalcJahr (rows 1-10 and 13-20).
double AnnualGridAmount(CTarvCalc& calc, int row);

// Before an amount typed into a row replaces what the calculator holds in detail (hours and
// wage, pay lines, other deductions), the detail is cleared. Returns the message that tells the
// user so, or "" when there was nothing to clear.
std::string ClearBeforeMonthlyAmount(CTarvCalc& calc, int row);
std::string ClearBeforeAnnualAmount(CTarvCalc& calc, int row);

// An amount typed into a row, written into the calculator. The divisor switches of the overtime
// and additional hours follow the settings (monthly) or are off (annual).
void ApplyMonthlyAmount(CTarvCalc& calc, int row, double amount, int ueberstundenFix, int mehrstundenFix);
void ApplyAnnualAmount(CTarvCalc& calc, int row, double amount);
