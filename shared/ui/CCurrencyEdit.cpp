#include "shared/ui/CCurrencyEdit.h"

CCurrencyEdit::CCurrencyEdit(QWidget* parent) : NumberEdit(parent) { setAlignment(Qt::AlignRight | Qt::AlignVCenter); }

void CCurrencyEdit::Setup(double initialValue, int integerDigits, int decimals) {
    setFormat(integerDigits, decimals);
    setValue(initialValue);
}
