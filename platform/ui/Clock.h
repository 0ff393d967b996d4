#pragma once

#include <QDate>

namespace platform::ui {

// Today's date as the program sees it: the system's, unless a test has fixed one.
QDate today();

// Test seam: while alive, today() answers this date. Fixed clocks nest; the newest one holds.
class FixedClock {
public:
    explicit FixedClock(QDate date);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    friend QDate today();
    QDate date_;
    FixedClock* previous_;
};

}  // namespace platform::ui
