#pragma once

#include <QString>

#include "platform/edit/NumberEdit.h"

// The number field of the payroll dialogs. Amount fields are set up with 9 digits and 2
// decimals, counts with smaller shapes; fields that only show computed values use SetupDisplay.
class CNumEdit : public NumberEdit {
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent = nullptr);

    // integerDigits outside 1..9 mean 9. lookOption is kept for the callers' sake: every field
    // has the same look here.
    void Setup(double initialValue, int integerDigits, int decimals, int lookOption);
    // A field for a computed value: 9 digits; read-only in button-face colours unless editable.
    void SetupDisplay(double initialValue, int decimals, bool editable);
    // The field's button: style 2 with action 1 is the small button inside the field, whose
    // press is the field's buttonPressed signal; every other combination shows none.
    void SetButton(int style, int action);
    // The largest value the user may type (Setup leaves it as it is; none at the start).
    void SetMax(double maximum) { setMaximum(maximum); }
    // The field's text, at most 30 characters.
    QString GetText() const;

    int lookOption() const { return m_nLookOption; }

private:
    int m_nLookOption = 0;
};
