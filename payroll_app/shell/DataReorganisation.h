#pragma once

class CAdrRs;
struct PayrollRecordSets;

// Deletes from the five payroll tables the rows of every employee whom the employee table no
// longer holds, one transaction per employee that also logs as deleted each of his computed
// months, and with every field it held each severance, holiday compensation, notice settlement,
// addition and recalculation it removes. Walks payroll.abr from its first row and, after each deletion, starts again from the
// first, since a deletion moves the set. Each table's deletion shows its own progress. The children
// (table Kinder) of every employee no longer held go as well, each logged with every field it held.
// A gone employee with a row in a closed month keeps all his rows (read in that transaction), and
// the clerk is told once which months kept whom. A failure is told once and ends the run; what it
// was deleting stays as it was.
void ReorganiseData(CAdrRs& adr, PayrollRecordSets& payroll);
