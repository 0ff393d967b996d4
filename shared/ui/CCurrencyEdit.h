#pragma once

#include "platform/edit/NumberEdit.h"

// The right-aligned amount field: no currency symbol, "." between thousands, "," before the
// decimals. The two format values are the integer digits and the decimals (9 and 2 for amounts).
class CCurrencyEdit : public NumberEdit {
    Q_OBJECT
public:
    explicit CCurrencyEdit(QWidget* parent = nullptr);

    void Setup(double initialValue, int integerDigits, int decimals);
    // The shown text read as an amount; 0 when it is none.
    double GetDoubleValue() const { return value(); }
};
