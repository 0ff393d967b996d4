#pragma once

#include "platform/edit/DateEdit.h"
#include "platform/text/DateTime.h"

// The date field of the payroll dialogs: "DD.MM.YYYY" with German day and month names; an empty
// field is a valid state (no date entered).
class CDateEdit : public DateEdit {
    Q_OBJECT
public:
    explicit CDateEdit(QWidget* parent = nullptr);

    void Setup(int lookOption);
    void SetupExtended(int lookOption);
    // The entered date at 0:00; invalid when the field is empty or incomplete.
    platform::DateTime GetDate() const;
    // Empties the field when clear is set or the date has no calendar parts.
    void SetDate(const platform::DateTime& date, bool clear);

    int lookOption() const { return m_nLookOption; }

private:
    int m_nLookOption = 0;
};
