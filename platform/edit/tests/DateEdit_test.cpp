#include "platform/edit/DateEdit.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(DateEdit, PartsOfTypedDates) {
    struct Case { const char* typed; const char* shown; int year, month, day; };
    const Case cases[] = {
        {"05.03.2010", "05.03.2010", 2010, 3, 5},
        {"5.3.2010", "05.03.2010", 2010, 3, 5},
        {"29.02.2008", "29.02.2008", 2008, 2, 29},
        {"31.02.2009", "", -1, -1, -1},   // refused: the field goes back to empty
        {"05.03.", "", -1, -1, -1},
        {"", "", -1, -1, -1},
        {"ab", "", -1, -1, -1},
    };
    for (const Case& c : cases) {
        DateEdit edit;
        QTest::keyClicks(&edit, c.typed);
        emit edit.editingFinished();
        EXPECT_EQ(edit.text(), c.shown) << c.typed;
        EXPECT_EQ(edit.year(), c.year) << c.typed;
        EXPECT_EQ(edit.month(), c.month) << c.typed;
        EXPECT_EQ(edit.day(), c.day) << c.typed;
    }
}

TEST(DateEdit, ARefusedDateBringsBackTheLastValidOne) {
    DateEdit edit;
    ASSERT_TRUE(edit.setParts(2010, 3, 5));
    edit.selectAll();
    QTest::keyClicks(&edit, "31.04.2010");
    emit edit.editingFinished();
    EXPECT_EQ(edit.text(), "05.03.2010");
}

TEST(DateEdit, SetPartsEmptiesOrRefuses) {
    DateEdit edit;
    ASSERT_TRUE(edit.setParts(2009, 12, 31));
    EXPECT_FALSE(edit.setParts(2009, 2, 29));
    EXPECT_EQ(edit.text(), "31.12.2009");
    EXPECT_TRUE(edit.setParts(-1, 12, 31));
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_EQ(edit.year(), -1);
}
