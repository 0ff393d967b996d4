#pragma once

#include "payroll_app/reports/CLLPrint.h"

class CTarvCalc;
class QWidget;
struct CalculationRecords;

// Prints the payslip of every employee with a stored month in the billing period of `billing`
// (copies as PrintPayslips takes them), all into one output. Each month is computed again in a
// calculator of its own, so that `billing` and the calculation page stay as they are; nothing is
// stored. Rows of employees no longer in the employee table are skipped. Moves records.adr,
// records.erg and records.abf. Returns the number of employees printed.
int PrintAllPayslips(QWidget* window, const CTarvCalc& billing, CalculationRecords& records, int copies,
                     const CLLPrint::JobFactory& jobs = CLLPrint::EngineJobs());
