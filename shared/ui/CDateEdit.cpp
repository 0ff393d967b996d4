#include "shared/ui/CDateEdit.h"

CDateEdit::CDateEdit(QWidget* parent) : DateEdit(parent) {}

void CDateEdit::Setup(int lookOption) {
    m_nLookOption = lookOption;
    // "Diensttag" is the spelling the payroll has always shown.
    setDayNames({"Sonntag", "Montag", "Diensttag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
                {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"});
    setMonthNames({"Jänner", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
                   "November", "Dezember"},
                  {"Jän", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"});
}

void CDateEdit::SetupExtended(int lookOption) { Setup(lookOption); }

platform::DateTime CDateEdit::GetDate() const {
    if (year() < 0 || month() < 0 || day() < 0) return platform::DateTime::invalid();
    return platform::DateTime(year(), month(), day());
}

void CDateEdit::SetDate(const platform::DateTime& date, bool clear) {
    if (clear || !date.isValid() || !setParts(date.year(), date.month(), date.day())) setParts(-1, -1, -1);
}
