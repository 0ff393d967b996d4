#include "payroll_app/core/ui/EmployeeLists.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"
#include "shared/ui/ListHelpers.h"

namespace {

struct Employee {
    const char* suchname;
    const char* ort;
    std::int16_t ausgetreten;
    const char* austritt;
    const char* eintritt;
    std::int16_t lohnsteuer;
};

class EmployeeListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.Open(folder / "Tarv001.mdb"));
        rs.SetDatabase(db);
        ASSERT_TRUE(rs.CheckTable());
        ASSERT_TRUE(rs.OpenTable());
        calc.Jahr = 2010;
    }

    // Adds the employees in this order (Ids from 1) and returns the Id of each by Suchname + Ort.
    void Add(const std::vector<Employee>& employees) {
        for (const Employee& e : employees) {
            rs.ResetFields();
            rs.Suchname = e.suchname;
            rs.Ort = e.ort;
            rs.Ausgetreten = e.ausgetreten;
            rs.Austritt = e.austritt;
            rs.Eintritt = e.eintritt;
            rs.Lohnsteuer = e.lohnsteuer;
            ASSERT_TRUE(rs.AddRecord(true));
        }
    }

    // Ids 1 to 6: left in 2009, left in 2010, left after 2010 without the flag, entering in
    // 2011, not liable to wage tax, and an employee without dates.
    void AddStaff() {
        Add({
            {"Adler", "Graz", 1, "15.03.2009", "01.01.2000", 1},
            {"Maier", "Linz", 1, "15.03.2010", "01.01.2000", 1},
            {"Zoller", "Wien", 0, "15.03.2009", "01.01.2000", 1},
            {"Berger", "Wels", 0, "", "01.02.2011", 1},
            {"Huber", "Steyr", 0, "", "01.01.2005", 0},
            {"Fuchs", "", 0, "", "", 1},
        });
    }

    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    CDb db;
    CAdrRs rs;
    CTarvCalc calc;
};

QStringList Texts(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
    return texts;
}

std::vector<int> Data(const QComboBox& box) {
    std::vector<int> data;
    for (int i = 0; i < box.count(); ++i) data.push_back(box.itemData(i).toInt());
    return data;
}

}  // namespace

TEST_F(EmployeeListsTest, TheComboListsByNameWithoutThoseWhoLeftBeforeTheYear) {
    AddStaff();
    const struct {
        const char* name;
        bool newEmployeeEntry;
        const char* first;
    } cases[] = {
        {"for a new employee", true, "[neuer Dienstnehmer]"},
        {"without one", false, "[ohne Namen]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox box;
        box.addItem("alt", 77);
        ASSERT_TRUE(FillEmployeeCombo(rs, box, c.newEmployeeEntry, calc));
        EXPECT_EQ(Texts(box), (QStringList{c.first, "Berger", "Fuchs", "Huber", "* Maier", "Zoller"}));
        EXPECT_EQ(Data(box), (std::vector<int>{-1, 4, 6, 5, 2, 3}));
        EXPECT_EQ(box.currentIndex(), 0);
    }
    // The set keeps the name order afterwards.
    ASSERT_TRUE(rs.MoveFirstRecord(false));
    EXPECT_EQ(rs.Suchname, "Adler");
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(EmployeeListsTest, TheListBoxHoldsTheSameEntriesWithoutTheFirst) {
    AddStaff();
    QListWidget list;
    list.addItem("alt");
    ASSERT_TRUE(FillEmployeeListBox(rs, list, calc));
    QStringList texts;
    std::vector<int> ids;
    for (int i = 0; i < list.count(); ++i) {
        texts << list.item(i)->text();
        ids.push_back(list.item(i)->data(Qt::UserRole).toInt());
    }
    EXPECT_EQ(texts, (QStringList{"Berger", "Fuchs", "Huber", "* Maier", "Zoller"}));
    EXPECT_EQ(ids, (std::vector<int>{4, 6, 5, 2, 3}));
    EXPECT_EQ(list.currentRow(), -1);
}

TEST_F(EmployeeListsTest, AnEmptyTableLeavesTheFirstEntryAloneAndFails) {
    QComboBox box;
    box.addItem("alt");
    EXPECT_FALSE(FillEmployeeCombo(rs, box, true, calc));
    EXPECT_EQ(Texts(box), QStringList{"[neuer Dienstnehmer]"});
    EXPECT_EQ(Data(box), std::vector<int>{-1});
    QListWidget list;
    list.addItem("alt");
    EXPECT_FALSE(FillEmployeeListBox(rs, list, calc));
    EXPECT_EQ(list.count(), 0);
    QTreeWidget view;
    EXPECT_FALSE(FillEmployeeListView(rs, view, "", 0, true, calc));
    EXPECT_EQ(view.topLevelItemCount(), 0);
    EXPECT_EQ(view.headerItem()->text(0), "Name");
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(EmployeeListsTest, TheListViewShowsTheYearsStaffWithTownImageAndId) {
    AddStaff();
    const struct {
        const char* name;
        int year;
        bool includeAll;
        QStringList rows;  // "Name|Ort|image|Id"
    } cases[] = {
        {"the year of the calculator, liable only", 0, false,
         {"Fuchs||0|6", "Maier|Linz|1|2", "Zoller|Wien|0|3"}},
        {"everyone of the year", 0, true, {"Fuchs||0|6", "Huber|Steyr|0|5", "Maier|Linz|1|2", "Zoller|Wien|0|3"}},
        {"a later year", 2011, true, {"Berger|Wels|0|4", "Fuchs||0|6", "Huber|Steyr|0|5", "Zoller|Wien|0|3"}},
        {"an earlier year", 2009, true, {"Adler|Graz|1|1", "Fuchs||0|6", "Huber|Steyr|0|5", "Maier|Linz|1|2",
                                         "Zoller|Wien|0|3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidget view;
        view.resize(301, 200);
        view.setColumnCount(3);
        view.addTopLevelItem(new QTreeWidgetItem(QStringList{"alt"}));
        ASSERT_TRUE(FillEmployeeListView(rs, view, "", c.year, c.includeAll, calc));
        EXPECT_EQ(view.columnCount(), 2);
        EXPECT_EQ(view.headerItem()->text(0), "Name");
        EXPECT_EQ(view.headerItem()->text(1), "Ort");
        EXPECT_EQ(view.header()->sectionSize(0), 200);
        QStringList rows;
        for (int i = 0; i < view.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = view.topLevelItem(i);
            rows << item->text(0) + "|" + item->text(1) + "|" + item->data(0, ListImageRole).toString() + "|" +
                        item->data(0, Qt::UserRole).toString();
        }
        EXPECT_EQ(rows, c.rows);
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(EmployeeListsTest, TheListViewReadsTheLastEmployeeOfTheGivenNameIntoTheBuffer) {
    Add({
        {"Huber", "Wien", 0, "", "", 1},
        {"Huber", "Graz", 0, "", "", 1},
        {"huber", "Linz", 0, "", "", 1},
        {"Maier", "Linz", 0, "", "", 1},
    });
    QTreeWidget view;
    ASSERT_TRUE(FillEmployeeListView(rs, view, "Huber", 2010, true, calc));
    EXPECT_EQ(rs.Id, 1);  // Huber of Wien comes after Huber of Graz; "huber" is another name
    EXPECT_EQ(rs.Ort, "Wien");

    ASSERT_TRUE(FillEmployeeListView(rs, view, "", 2010, true, calc));
    EXPECT_EQ(rs.Suchname, "Maier");  // no name: the buffer holds the last row read
}
