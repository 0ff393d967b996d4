#pragma once

#include <QLineEdit>
#include <QStringList>

#include "platform/text/DateTime.h"

// A date field "DD.MM.YYYY" that may be empty. While the user types only digits and dots fit;
// when editing ends a text that is no valid date is refused with a message and the last valid
// state returns. A click into the field selects its date, so that a date typed next replaces it.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // -1 for each part of an empty field.
    int year() const;
    int month() const;
    int day() const;
    // Any part of -1 empties the field; impossible parts are refused (the field is unchanged).
    bool setParts(int year, int month, int day);
    bool isEmpty() const { return text().trimmed().isEmpty(); }

    // Names used where the field shows a day or month in words (index 0 = Sunday / January).
    void setDayNames(const QStringList& names, const QStringList& shortNames);
    void setMonthNames(const QStringList& names, const QStringList& shortNames);
    QStringList dayNames() const { return dayNames_; }
    QStringList monthNames() const { return monthNames_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void commit();

    bool selectOnRelease_ = false;

    QString lastValid_;
    QStringList dayNames_, shortDayNames_, monthNames_, shortMonthNames_;
};
