/*
 * Rebuilds the day list from scratch and selects by index: day 31 gives index 30 in May but -1 in
 * April.
 */
#include "payroll_app/payroll_input/CTageComboBox.h"

#include "shared/NumericHelpers.h"

CTageComboBox::CTageComboBox(QWidget* parent) : QComboBox(parent) {}

void CTageComboBox::Fill(int month, int year, int selectDay) {
    clear();
    const int days = DaysOfMonth(month, year);
    for (int day = 1; day <= days; ++day) addItem(QString::number(day));
    setCurrentIndex(selectDay >= 1 && selectDay <= days ? selectDay - 1 : -1);
}
