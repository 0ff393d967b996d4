#pragma once

#include "payroll_app/core/db/CalculationRecords.h"

class CAbrRs;
class CErgRs;
class CTarvCalc;

// Copies the stored month in the buffer of `basis` (a Berechnungsbasis set the caller has put on
// the row: a find, a move or a loop) into the calculator, so that CTarvCalc::CalcMonat computes
// it again: the inputs and period of the row, the payslip texts of `result` when one is given
// (positioned on the matching Berechnungsergebnis row), and the month's severance row, which it
// finds itself in records.abf. What the month took from outside its row (the children, the year's
// earlier bonuses, the farm-worker flag, the client symbol's rates) comes from the row as it was
// billed, never from the master data of today; each of them only when the row keeps it undamaged
// (StoredMonthInputs.h): a damaged one is left out, and its part returned (StoredInputPart bits,
// 0 when all were taken) for the caller to name. Reports nothing; a month without severance row
// leaves the calculator's termination data as they were.
unsigned LoadCalcFromRecords(const CAbrRs& basis, const CErgRs* result, CTarvCalc& c, CalculationRecords& records);

// What a list over many stored months reads once for its whole run instead of once a month:
// whether the month has a severance row.
struct StoredMonthLookups {
    bool hasSeverance = false;
};

// As above with the severance row's presence handed in: for a month without one it does not
// read the severance table.
unsigned LoadCalcFromRecords(const CAbrRs& basis, const CErgRs* result, CTarvCalc& c, CalculationRecords& records,
                             const StoredMonthLookups& known);
