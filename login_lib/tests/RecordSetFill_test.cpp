#include "login_lib/RecordSetFill.h"

#include "login_lib/CRsMandant.h"
#include "login_lib/CRsPassword.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/tests/LoginTestSupport.h"
#include "shared/db/CDb.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

struct Entry {
    QString text;
    int id;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> entries(const QComboBox& box) {
    std::vector<Entry> result;
    for (int i = 0; i < box.count(); ++i) result.push_back({box.itemText(i), box.itemData(i).toInt()});
    return result;
}

std::vector<Entry> entries(const QListWidget& list) {
    std::vector<Entry> result;
    for (int i = 0; i < list.count(); ++i) {
        result.push_back({list.item(i)->text(), list.item(i)->data(Qt::UserRole).toInt()});
    }
    return result;
}

void PrintTo(const Entry& e, std::ostream* os) { *os << e.text.toStdString() << " #" << e.id; }

class RecordSetFillTest : public AdminDbTest {
protected:
    void open() {
        ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
        ASSERT_TRUE(clients.CheckTable() && clients.OpenTable());
        ASSERT_TRUE(users.CheckTable() && users.OpenTable());
    }

    CDb db;
    CRsMandant clients{db};
    CRsPassword users{db};
};

}  // namespace

TEST_F(RecordSetFillTest, ClientsComeByNameThenNumberIncludingRowsAddedMeanwhile) {
    open();
    QComboBox box;
    EXPECT_EQ(FillCombo(box, clients, 0), 0);
    EXPECT_EQ(box.count(), 0);

    addClient("Moser", "Linz");    // 1
    addClient("Bauer", "Wels");    // 2
    addClient("Moser", "Steyr");   // 3
    addClient("ägypt", "Graz");    // 4: German order, letter case aside
    EXPECT_EQ(FillCombo(box, clients, 2), 2);
    EXPECT_EQ(entries(box), (std::vector<Entry>{{"ägypt", 4}, {"Bauer", 2}, {"Moser", 1}, {"Moser", 3}}));
    EXPECT_EQ(box.currentData().toInt(), 1);

    QListWidget list;
    FillListBox(list, clients);
    EXPECT_EQ(entries(list),
              (std::vector<Entry>{{"ägypt, Graz", 4}, {"Bauer, Wels", 2}, {"Moser, Linz", 1}, {"Moser, Steyr", 3}}));
    // The set stays in that order for the walks that follow.
    ASSERT_TRUE(clients.DoMoveFirst(true));
    ASSERT_TRUE(clients.Exchange(0));
    EXPECT_EQ(clients.m_Id, 4);
}

TEST_F(RecordSetFillTest, UsersComeByNameWithTheirIds) {
    open();
    addUser("anna", "a");      // 2
    addUser("Bernd", "b");     // 3
    QComboBox box;
    EXPECT_EQ(FillCombo(box, users, 0), 0);
    EXPECT_EQ(entries(box), (std::vector<Entry>{{"anna", 2}, {"Bernd", 3}, {"QEL", 1}}));
    EXPECT_EQ(box.currentText(), "anna");
    QListWidget list;
    FillListBox(list, users);
    EXPECT_EQ(entries(list), entries(box));
}
