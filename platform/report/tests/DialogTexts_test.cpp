// The box that stands while a report prints, with a long report name and a large row count:
// its texts are shown whole.

#include <gtest/gtest.h>

#include "platform/report/ReportProgressDialog.h"
#include "platform/testing/TextFitCheck.h"

TEST(DialogTextsTest, TheProgressBoxShowsItsTextsWhole) {
    platform::report::ReportProgressDialog box(
        QStringLiteral("Lohnkonto Muster Handelsgesellschaft m.b.H. 2018"));
    box.show();
    box.SetRows(1234567);
    EXPECT_EQ(platform::testing::describe(platform::testing::cutTexts(box)), "");
    EXPECT_LE(box.width(), 1000);
}
