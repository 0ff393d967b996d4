/*
 * Copies one month's amounts from the calculator, shared ones through FillFrom, the rest singly.
 */
#include "payroll_app/wage_slips/DGMExportMonth.h"

#include "payroll_app/core/calc/CTarvCalc.h"

DGMExportMonth DGMExportMonth::FromCalc(const CTarvCalc& c) {
    DGMExportMonth m;
    m.FillFrom(c);
    m.sachbezugGesamt = c.SachbezugGesamt;
    m.lStSZ = c.GetLStSZ();
    m.bpKueent = c.BPKueent;
    return m;
}
