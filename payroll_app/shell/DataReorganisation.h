#pragma once

class CAdrRs;
struct PayrollRecordSets;

// Deletes from the five payroll tables the rows of every employee whom the employee table no
// longer holds. Walks payroll.abr from its first row and, after each deletion, starts again from
// the first, since a deletion moves the set. Each table's deletion shows its own progress. The
// children (table Kinder) of every employee no longer held go as well.
void ReorganiseData(CAdrRs& adr, PayrollRecordSets& payroll);
