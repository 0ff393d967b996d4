#include "payroll_app/core/ui/SVSymboleCombos.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include "payroll_app/core/db/CSVSymboleRs.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"
#include "shared/ui/CExComboBox.h"

namespace {

class SVSymboleCombosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.Open(folder / "Tarv001.mdb"));
        rs.SetDatabase(db);
        ASSERT_TRUE(rs.CheckTable());
        ASSERT_TRUE(rs.OpenTable());
        box.SetColumns(3, 0, 1);
        box.SetColumnWidths({30, 40, 280});
        box.setItemData(box.AddItem({"D1 ", "D", "Angestellter"}), 0);
        box.setCurrentIndex(0);
    }

    // Symbols with Ids 1 and 3: the gap of a deleted one stays.
    void AddSymbols() {
        for (const char* text : {"Erstes", "Zweites", "Drittes"}) {
            rs.ResetFields();
            rs.Text = text;
            ASSERT_TRUE(rs.AddRecord(true));
        }
        ASSERT_TRUE(rs.FindById(2, false));
        ASSERT_TRUE(rs.DoDelete(true));
    }

    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    CDb db;
    CSVSymboleRs rs;
    CExComboBox box;
};

}  // namespace

TEST_F(SVSymboleCombosTest, AnEmptyTableAddsNothing) {
    EXPECT_FALSE(FillExCombo(rs, box, 1000, false));
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.currentIndex(), 0);
    QComboBox plain;
    plain.addItem("alt");
    EXPECT_FALSE(FillCombo(rs, plain, 0, false));
    EXPECT_EQ(plain.count(), 1);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(SVSymboleCombosTest, UserSymbolsFollowTheBuiltInOnesWithTheirCodes) {
    AddSymbols();
    ASSERT_TRUE(FillExCombo(rs, box, 1000, false));
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemData(1).toInt(), 1001);
    EXPECT_EQ(box.itemData(2).toInt(), 1003);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(box.GetColumnText(1, c), (QStringList{"<B>", " ", "Erstes"})[c]);
        EXPECT_EQ(box.GetColumnText(2, c), (QStringList{"<B>", " ", "Drittes"})[c]);
    }
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(rs.Id, 3);  // the buffer holds the last symbol read
    std::int32_t current = 0;
    ASSERT_TRUE(rs.GetFieldLong("Id", current));
    EXPECT_EQ(current, 1);  // while the set is back on its first row

    ASSERT_TRUE(FillExCombo(rs, box, 1000, true));
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(0), "<B>");
    EXPECT_EQ(box.GetColumnText(0, 2), "Erstes");
    EXPECT_EQ(box.currentIndex(), 0);  // the selection held before the refill
}

TEST_F(SVSymboleCombosTest, ThePlainBoxOfTheMaintenanceDialogHoldsTheIds) {
    AddSymbols();
    QComboBox plain;
    plain.addItem("alt 1");
    plain.addItem("alt 2");
    plain.setCurrentIndex(1);
    ASSERT_TRUE(FillCombo(rs, plain, 0, true));
    ASSERT_EQ(plain.count(), 2);
    EXPECT_EQ(plain.itemText(0), "Erstes");
    EXPECT_EQ(plain.itemData(0).toInt(), 1);
    EXPECT_EQ(plain.itemText(1), "Drittes");
    EXPECT_EQ(plain.itemData(1).toInt(), 3);
    EXPECT_EQ(plain.currentIndex(), 1);
}
