#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "shared/ui/CCurrencyEdit.h"
#include "shared/ui/CDateEdit.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/ListHelpers.h"

TEST(InputFields, NumberFieldSetups) {
    CNumEdit edit;
    edit.Setup(1234.5, 12, 2, 2);
    EXPECT_EQ(edit.integerDigits(), 9);
    EXPECT_EQ(edit.text(), "1.234,50");
    edit.Setup(7, 4, 0, 2);
    EXPECT_EQ(edit.GetText(), "7");
    EXPECT_FALSE(edit.isReadOnly());

    edit.SetupDisplay(-99.5, 2, false);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.GetText(), "-99,50");
    edit.SetupDisplay(1, 2, true);
    EXPECT_FALSE(edit.isReadOnly());
}

TEST(InputFields, NumberFieldButtonOnlyForStyleTwoWithActionOne) {
    struct Case { int style, action; bool shown; };
    for (const Case& c : {Case{2, 1, true}, Case{2, 0, false}, Case{1, 1, false}, Case{0, 0, false}}) {
        CNumEdit edit;
        edit.Setup(0, 9, 2, 0);
        edit.SetButton(c.style, c.action);
        EXPECT_EQ(edit.isButtonShown(), c.shown) << c.style << "/" << c.action;
    }
    CNumEdit edit;
    edit.SetButton(2, 1);
    edit.SetButton(0, 0);
    EXPECT_FALSE(edit.isButtonShown()) << "a later setup takes the button away again";
}

TEST(InputFields, DateFieldNamesAndDates) {
    CDateEdit edit;
    edit.Setup(0);
    EXPECT_EQ(edit.dayNames().at(2), "Diensttag");
    EXPECT_EQ(edit.monthNames().at(0), "Jänner");
    EXPECT_FALSE(edit.GetDate().isValid());  // empty

    edit.SetDate(platform::DateTime(2010, 3, 5), false);
    EXPECT_EQ(edit.text(), "05.03.2010");
    const platform::DateTime date = edit.GetDate();
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(date.day(), 5);
    EXPECT_EQ(date.hour(), 0);

    edit.SetDate(platform::DateTime(2010, 3, 5), true);
    EXPECT_TRUE(edit.isEmpty());
    edit.SetDate(platform::DateTime(2010, 3, 5), false);
    edit.SetDate(platform::DateTime::invalid(), false);
    EXPECT_TRUE(edit.isEmpty());
}

TEST(InputFields, CurrencyFieldReadsItsText) {
    CCurrencyEdit edit;
    edit.Setup(2500, 9, 2);
    EXPECT_EQ(edit.text(), "2.500,00");
    EXPECT_TRUE(edit.alignment() & Qt::AlignRight);
    edit.setText("1.234,56");
    EXPECT_DOUBLE_EQ(edit.GetDoubleValue(), 1234.56);
    edit.setText("");
    EXPECT_DOUBLE_EQ(edit.GetDoubleValue(), 0);
}

TEST(InputFields, ListHelpers) {
    QTreeWidget list;
    InsertListColumn(&list, 0, "Name", 100);
    InsertListColumn(&list, 1, "Ort", 60, Qt::AlignRight);
    EXPECT_EQ(list.header()->sectionSize(0), 115);
    EXPECT_EQ(list.headerItem()->text(1), "Ort");

    SetListItemText(&list, 0, 0, "Adler");
    SetListItemText(&list, 0, 0, "Berger", 2);  // sub-item 0 always inserts
    SetListItemText(&list, 1, 1, "Linz");       // other sub-items change an existing row
    SetListItemText(&list, 7, 1, "nowhere");    // no such row: nothing happens
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "Berger");
    EXPECT_EQ(list.topLevelItem(0)->data(0, ListImageRole).toInt(), 2);
    EXPECT_EQ(list.topLevelItem(1)->text(0), "Adler");
    EXPECT_EQ(list.topLevelItem(1)->text(1), "Linz");
}

TEST(InputFields, FindComboItemByDataFindsTheFirstEntryWithTheData) {
    QComboBox box;
    EXPECT_EQ(FindComboItemByData(box, 0), -1);  // empty

    box.addItem("ohne Daten");
    box.addItem("Wien", 9);
    box.addItem("Steiermark", 6);
    box.addItem("noch einmal Wien", 9);
    const struct {
        int data, index;
    } cases[] = {{9, 1}, {6, 2}, {0, -1}, {7, -1}};
    for (const auto& c : cases) EXPECT_EQ(FindComboItemByData(box, c.data), c.index) << c.data;
}
