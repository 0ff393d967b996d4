#pragma once

#include <string>

#include "payroll_app/payroll_input/SZAbfRules.h"

class CNumEdit;
class QGridLayout;
class QWidget;

// Fields and rows as the notice-compensation, settlement, social-plan, burden-percentage and
// construction-fund pages build them; each field is named after its control id ("edit1282").
namespace sz_fields {

// An input field: 7 digits and 2 decimals unless told, up to 9.999.999,99 for a single payment or
// a year's sum of pay.
CNumEdit* Input(QWidget* page, int id, int digits = 7, int decimals = 2);
// A field that only shows a computed amount.
CNumEdit* Display(QWidget* page, int id, int decimals = 2);
// A row of the page's grid: the label, then the fields from column 1 on.
void AddRow(QGridLayout* grid, int row, const char* label, QWidget* first, QWidget* second = nullptr);

// An amount of a copy text: "1.234,56".
std::string Betrag(double value);

// The base-amount fields of the severance and holiday-compensation pages: the monthly pay and
// benefit, the yearly special payments each with its twelfth beside it.
struct BaseFields {
    CNumEdit* lfdBezug;
    CNumEdit* sachbezug;
    CNumEdit* uz;
    CNumEdit* uz12;
    CNumEdit* wr;
    CNumEdit* wr12;
    CNumEdit* sonstSZ;
    CNumEdit* sonstSZ12;

    SZBaseAmounts Amounts() const;
    void Show(const SZBaseAmounts& base) const;
    // Each twelfth from its yearly amount.
    void ShowTwelfths() const;
};

}  // namespace sz_fields
