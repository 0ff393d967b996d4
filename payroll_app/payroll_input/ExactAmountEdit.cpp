#include "payroll_app/payroll_input/ExactAmountEdit.h"

ExactAmountEdit::ExactAmountEdit(QWidget* parent) : CNumEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] { m_dExact = value(); });
}

void ExactAmountEdit::SetExact(double value) {
    m_dExact = value;
    setValue(value);
}
