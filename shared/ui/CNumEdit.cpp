#include "shared/ui/CNumEdit.h"

CNumEdit::CNumEdit(QWidget* parent) : NumberEdit(parent) {}

void CNumEdit::Setup(double initialValue, int integerDigits, int decimals, int lookOption) {
    m_nLookOption = lookOption;
    setDisplayOnly(false);
    setFormat(integerDigits, decimals);
    setValue(initialValue);
}

void CNumEdit::SetupDisplay(double initialValue, int decimals, bool editable) {
    Setup(initialValue, 9, decimals, 1);
    setDisplayOnly(!editable);
}

void CNumEdit::SetButton(int style, int action) { setButtonShown(style == 2 && action == 1); }

QString CNumEdit::GetText() const { return text().left(30); }
