#pragma once

#include "payroll_app/reports/CLLPrint.h"

class CTarvCalc;
class QWidget;
struct CalculationRecords;

// Prints the payslip of every employee with a stored month in the billing period of `billing`
// (copies as PrintPayslips takes them) as one job into one output; "Abbrechen" ends the whole
// print, and a failure is shown once. Each month is set up as billed, with the results it keeps, in a
// calculator of its own, so that `billing` and the calculation page stay as they are; nothing is stored. Rows of employees
// no longer in the employee table are skipped. Moves records.adr, records.erg and records.abf.
// Returns the number of employees printed (0 when the print failed or was cancelled).
int PrintAllPayslips(QWidget* window, const CTarvCalc& billing, CalculationRecords& records, int copies,
                     const CLLPrint::JobFactory& jobs = CLLPrint::EngineJobs());
