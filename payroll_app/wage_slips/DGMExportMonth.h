#pragma once

#include "payroll_app/core/calc/AnnualMonthAmounts.h"

class CTarvCalc;

// The values of one recomputed month that the annual employee record adds up. Filled from the
// report's own calculator after CalcMonat; the record's totals and its spill-over walk read only
// this struct.
struct DGMExportMonth : AnnualMonthAmounts {
    int abrvon = 1;  // first and last billed day of the stored row
    int abrbis = 0;
    double sachbezugGesamt = 0;
    double lStSZ = 0;
    double bpKueent = 0;

    // The month as the calculator holds it after CalcMonat; the billed days are the caller's.
    static DGMExportMonth FromCalc(const CTarvCalc& calc);
};
