/*
 * Fills a tree from a transfer file with two employers and compares each item's text, record
 * number and image with written-out lists. Employers must keep the order of the file, while their
 * employees are ordered by name.
 */
#include "payroll_app/wage_slips/DGMTree.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "platform/ui/MessageBox.h"

namespace {

TEST(FillTree, EmployersInFileOrderWithTheirEmployeesByName) {
    platform::ui::ScriptedMessages messages;
    CDGMIO io;
    ASSERT_TRUE(io.ReadTransferFile(std::filesystem::path(WAGE_SLIP_FIXTURES) / "layout_2003_two_employers.txt"));
    // A slip ahead of any employer belongs to no item.
    io.m_LSaetze.push_back(io.m_LSaetze.front());
    // The upper 16 bits of 1 are 0, and employer numbers start at 65536, so no employer matches.
    // If the slip were shown anyway, one of the child counts below would be too high.
    io.m_LSaetze.back().m_nNummer = 1;

    QTreeWidget tree;
    // The tree owns the root once it is added and deletes it with its children.
    auto* root = new QTreeWidgetItem(QStringList{QStringLiteral("Lohnzettel")});
    tree.addTopLevelItem(root);
    FillTree(io, tree, root);

    struct Item {
        const char* text;
        int number;
    };
    const Item employers[] = {{"Gamma Bau GmbH,  Innsbruck", 65536}, {"Delta Transporte,  Bregenz", 131072}};
    // Order by name differs from order by number: Maier is 65538 and comes before Meier with
    // 65537.
    const std::vector<std::vector<Item>> employees = {
        {{"Maier Josef", 65538}, {"Meier Franz", 65537}, {"Wolf Anton", 65539}},
        {{"Berger Eva", 131074}, {"Zangerl Paul", 131073}}};
    // A wrong count ends the test here, before child() could return null.
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_TRUE(root->isExpanded());
    for (int e = 0; e < 2; ++e) {
        const QTreeWidgetItem* employer = root->child(e);
        EXPECT_EQ(employer->text(0).toStdString(), employers[e].text);
        EXPECT_EQ(employer->data(0, dgm_tree::kRecordRole).toInt(), employers[e].number);
        EXPECT_EQ(employer->data(0, dgm_tree::kImageRole).toInt(), dgm_tree::kEmployerImage);
        ASSERT_EQ(employer->childCount(), static_cast<int>(employees[e].size())) << e;
        for (int i = 0; i < employer->childCount(); ++i) {
            const QTreeWidgetItem* item = employer->child(i);
            EXPECT_EQ(item->text(0).toStdString(), employees[e][i].text);
            EXPECT_EQ(item->data(0, dgm_tree::kRecordRole).toInt(), employees[e][i].number);
            EXPECT_EQ(item->data(0, dgm_tree::kImageRole).toInt(), dgm_tree::kEmployeeImage);
        }
    }
}

}  // namespace
