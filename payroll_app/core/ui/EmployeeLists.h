#pragma once

#include <string>

class CAdrRs;
class CTarvCalc;
class QComboBox;
class QListWidget;
class QTreeWidget;

// The fillers of the employee boxes from the Adressen record set. Each sorts the set by
// Suchname and Ort (the set keeps that sort) and lists every employee but those who left before
// the year, one who has left marked "* "; the item data is the employee's Id. The year is calc's
// Jahr (the program passes g_Calc). FALSE when the table has no employee.

// First entry "[neuer Dienstnehmer]" (newEmployeeEntry) or "[ohne Namen]" with item data -1,
// then the employees; the first entry is selected.
bool FillEmployeeCombo(CAdrRs& rs, QComboBox& box, bool newEmployeeEntry, const CTarvCalc& calc);
bool FillEmployeeListBox(CAdrRs& rs, QListWidget& list, const CTarvCalc& calc);
// The report list with columns "Name" and "Ort", image 1 for an employee who has left, else 0.
// Besides the listing rule it hides employees who enter after the year and, unless includeAll,
// those not liable to wage tax. A year of 0 means calc's Jahr. When an employee's Suchname
// equals name, the last such employee is read into the set's buffer; the caller selects it.
bool FillEmployeeListView(CAdrRs& rs, QTreeWidget& view, const std::string& name, int year, bool includeAll,
                          const CTarvCalc& calc);
// Widens the columns of such a list to its texts; again after the caller adds pictures or check
// boxes to the rows.
void FitEmployeeColumns(QTreeWidget& view);
