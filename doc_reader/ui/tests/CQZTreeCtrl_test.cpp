#include "doc_reader/ui/CQZTreeCtrl.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

QImage imageOf(const QTreeWidgetItem* item) { return item->icon(0).pixmap(16, 16).toImage(); }

}  // namespace

TEST(CQZTreeCtrl, LoadsTheImageStripsWithMagentaTransparent) {
    struct Case { int bitmap; int images; };
    for (const Case c : {Case{153, 3}, Case{154, 2}, Case{155, 1}}) {
        CQZTreeCtrl tree;
        ASSERT_TRUE(tree.LoadImageList(c.bitmap)) << c.bitmap;
        const QTreeWidgetItem* last = tree.InsertItem("letztes Bild", c.images - 1);
        const QTreeWidgetItem* beyond = tree.InsertItem("kein Bild", c.images);
        ASSERT_FALSE(last->icon(0).isNull()) << c.bitmap;
        EXPECT_TRUE(beyond->icon(0).isNull()) << c.bitmap;
        const QImage image = imageOf(last);
        EXPECT_EQ(image.size(), QSize(16, 16)) << c.bitmap;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << c.bitmap;    // drawn magenta
        EXPECT_EQ(image.pixelColor(8, 8).alpha(), 255) << c.bitmap;  // drawn in colour
    }
    CQZTreeCtrl tree;
    EXPECT_FALSE(tree.LoadImageList(999));
}

TEST(CQZTreeCtrl, ChaptersOpenAndCloseTheirImageWhilePagesKeepTheirs) {
    CQZTreeCtrl tree;
    ASSERT_TRUE(tree.LoadImageList(153));
    QTreeWidgetItem* root = tree.InsertItem("Hilfe", 0);
    QTreeWidgetItem* chapter = tree.InsertItem("Kapitel", 0, root);
    tree.InsertItem("Seite", 2, chapter);
    QTreeWidgetItem* pageWithChildren = tree.InsertItem("Seite mit Unterseiten", 2, root);
    tree.InsertItem("Unterseite", 2, pageWithChildren);
    tree.resize(300, 200);
    tree.show();
    root->setExpanded(true);

    // By keyboard, as a user opens and closes a chapter.
    tree.setCurrentItem(chapter);
    QTest::keyClick(&tree, Qt::Key_Right);
    ASSERT_TRUE(chapter->isExpanded());
    EXPECT_EQ(CQZTreeCtrl::GetItemImage(chapter), 1);
    EXPECT_EQ(imageOf(chapter), imageOf(tree.InsertItem("offen", 1)));
    QTest::keyClick(&tree, Qt::Key_Left);
    ASSERT_FALSE(chapter->isExpanded());
    EXPECT_EQ(CQZTreeCtrl::GetItemImage(chapter), 0);

    pageWithChildren->setExpanded(true);
    EXPECT_EQ(CQZTreeCtrl::GetItemImage(pageWithChildren), 2);
    pageWithChildren->setExpanded(false);
    EXPECT_EQ(CQZTreeCtrl::GetItemImage(pageWithChildren), 2);
}

TEST(CQZTreeCtrl, ReportsEachChangeOfTheSelectedItem) {
    CQZTreeCtrl tree;
    QTreeWidgetItem* first = tree.InsertItem("Erste", 2);
    QTreeWidgetItem* second = tree.InsertItem("Zweite", 2);
    tree.resize(300, 200);
    tree.show();
    std::vector<QTreeWidgetItem*> selectedAtSignal;
    QObject::connect(&tree, &CQZTreeCtrl::selectedItemChanged, [&] {
        const QList<QTreeWidgetItem*> selected = tree.selectedItems();
        selectedAtSignal.push_back(selected.isEmpty() ? nullptr : selected.front());
    });

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(second).center());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(second).center());
    QTest::keyClick(&tree, Qt::Key_Up);
    EXPECT_EQ(selectedAtSignal, (std::vector<QTreeWidgetItem*>{second, first}));
}
