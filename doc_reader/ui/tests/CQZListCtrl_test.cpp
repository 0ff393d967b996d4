#include "doc_reader/ui/CQZListCtrl.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

class CQZListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.setColumnCount(3);
        list.InsertItem({"Lohnsteuer", "Abrechnung", "Lohnsteuer.htm"});
        list.InsertItem({"Ärger mit Fristen", "Meldungen", "Fristen.htm"});
        list.InsertItem({"Überstunden", "Abrechnung", "Überstunden.htm"});
        for (int i = 0; i < 60; ++i) list.InsertItem({QString("Seite %1").arg(i), "Anhang", QString("s%1.htm").arg(i)});
        list.InsertItem({"Ganz unten", "Anhang", "Unten.htm"});
        list.resize(300, 120);
        list.show();
        QObject::connect(&list, &CQZListCtrl::itemSelected, [this](int index) { reported.push_back(index); });
    }
    CQZListCtrl list;
    std::vector<int> reported;
};

}  // namespace

TEST_F(CQZListCtrlTest, FindItemComparesWholeTextsOfOneColumnWithoutRegardToCase) {
    struct Case { const char* text; int column; int index; };
    const Case cases[] = {
        {"lohnsteuer", 0, 0},      {"ÄRGER MIT FRISTEN", 0, 1}, {"überstunden.HTM", 2, 2},
        {"abrechnung", 1, 0},      {"Lohn", 0, -1},             {"Fristen.htm", 0, -1},
        {"Fristen.htm", 3, -1},    {"", 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(list.FindItem(QString::fromUtf8(c.text), c.column, false), c.index) << c.text;
    EXPECT_EQ(list.GetSelectedIndex(), -1);
    EXPECT_TRUE(reported.empty());
}

TEST_F(CQZListCtrlTest, FindItemWithSelectSelectsAndScrollsTheRowIntoView) {
    const int index = list.FindItem("ganz UNTEN", 0, true);
    ASSERT_EQ(index, 63);
    EXPECT_EQ(list.GetSelectedIndex(), 63);
    EXPECT_EQ(reported, std::vector<int>{63});
    const QRect row = list.visualItemRect(list.topLevelItem(63));
    EXPECT_GE(row.top(), 0);
    EXPECT_LE(row.bottom(), list.viewport()->rect().bottom());
}

TEST_F(CQZListCtrlTest, AClickReportsTheSelectedRow) {
    list.scrollToTop();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(2)).center());
    EXPECT_EQ(reported, std::vector<int>{2});
}

TEST_F(CQZListCtrlTest, RowsShowTheFirstImageOfTheStrip) {
    EXPECT_TRUE(list.topLevelItem(0)->icon(0).isNull());
    ASSERT_TRUE(list.LoadImageList(155));
    EXPECT_FALSE(list.topLevelItem(0)->icon(0).isNull());
    const int added = list.InsertItem({"Neu", "", "Neu.htm"});
    EXPECT_EQ(list.topLevelItem(added)->icon(0).pixmap(16, 16).toImage().pixelColor(0, 0).alpha(), 0);
    EXPECT_FALSE(list.LoadImageList(999));
}
