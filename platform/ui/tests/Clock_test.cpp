#include "platform/ui/Clock.h"

#include <gtest/gtest.h>

using platform::ui::FixedClock;
using platform::ui::today;

TEST(Clock, AFixedClockHoldsWhileItLivesAndNestedOnesGiveWayInTurn) {
    const QDate system = QDate::currentDate();
    {
        const FixedClock outer(QDate(2016, 2, 29));
        EXPECT_EQ(today(), QDate(2016, 2, 29));
        {
            const FixedClock inner(QDate(2018, 12, 31));
            EXPECT_EQ(today(), QDate(2018, 12, 31));
        }
        EXPECT_EQ(today(), QDate(2016, 2, 29));
    }
    // The system's date again (a test running over midnight may see the next day).
    EXPECT_GE(today(), system);
    EXPECT_LE(today(), system.addDays(1));
}
