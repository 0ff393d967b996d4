#pragma once

#include <QComboBox>

// The day box of the payroll input page: the days of one month as "1", "2", ..., entry i holding
// day i + 1. It keeps no data of its own; Fill rebuilds it for each period.
class CTageComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CTageComboBox(QWidget* parent = nullptr);

    // The days of month/year (29 in February of a leap year) with selectDay selected; a day
    // outside the month leaves nothing selected.
    void Fill(int month, int year, int selectDay);
};
