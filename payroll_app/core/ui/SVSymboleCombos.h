#pragma once

class CExComboBox;
class CSVSymboleRs;
class QComboBox;

// The fillers of the user-symbol boxes from the SVSymbole record set. Each appends one row per
// symbol with the item data idBase + Id (1000 on the payroll pages, after the built-in symbols,
// so the data is the symbol's code; 0 in the maintenance dialog), empties the box first when
// clear is set, and keeps the selection the box had. FALSE when the table has no symbol. The
// set is left on its first row, its buffer on the last symbol read.
bool FillExCombo(CSVSymboleRs& rs, CExComboBox& box, long idBase, bool clear);
bool FillCombo(CSVSymboleRs& rs, QComboBox& box, long idBase, bool clear);
