#pragma once

#include "shared/ui/CNumEdit.h"

// An amount field that shows two decimals but hands on the value it was given to the last digit,
// for results the calculator takes unrounded; what the user types replaces it.
class ExactAmountEdit : public CNumEdit {
    Q_OBJECT
public:
    explicit ExactAmountEdit(QWidget* parent = nullptr);

    void SetExact(double value);
    double Exact() const { return m_dExact; }

private:
    double m_dExact = 0;
};
