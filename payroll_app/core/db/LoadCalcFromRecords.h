#pragma once

#include "payroll_app/core/db/CalculationRecords.h"

class CAbrRs;
class CErgRs;
class CTarvCalc;

// Copies the stored month in the buffer of `basis` (a Berechnungsbasis set the caller has put on
// the row: a find, a move or a loop) into the calculator, so that CTarvCalc::CalcMonat computes
// it again: the inputs and period of the row, the payslip texts of `result` when one is given
// (positioned on the matching Berechnungsergebnis row), and the month's severance row, which it
// finds itself in records.abf. The agricultural-worker flag comes from the employee's own
// Adressen row: records.adr when it holds that employee, else the row is read on its own and
// records.adr stays where it is. Reports nothing; a month without severance row leaves the
// calculator's termination data as they were.
void LoadCalcFromRecords(const CAbrRs& basis, const CErgRs* result, CTarvCalc& c, CalculationRecords& records);

// What a list over many stored months reads once for its whole run instead of once a month: the
// employee's farm-worker flag and whether the month has a severance row.
struct StoredMonthLookups {
    int landarbeiter = 0;
    bool hasSeverance = false;
};

// As above with the flag and the severance row's presence handed in: it reads neither the
// employee's row nor, for a month without one, the severance table.
void LoadCalcFromRecords(const CAbrRs& basis, const CErgRs* result, CTarvCalc& c, CalculationRecords& records,
                         const StoredMonthLookups& known);
