#include "benefit_dialogs_lib/Dorvani.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/testing/WhenDialogShown.h"

using platform::ui::testing::WhenDialogShown;

// The stock-option dialog and the two calculators, run through libdorvani.so, end with 2 on
// "Beenden".
TEST(DorvaniCalculatorExportsTest, EachRunsItsDialogAndReturnsTheEndCode) {
    const struct {
        const char* caption;
        std::function<int()> run;
    } cases[] = {
        {"Stock Options", [] { return QELShowStockOptionModal(2006, false); }},
        {"Lohnsteuerrechner", [] { return QELShowLohnsteuerrechnerModal(2016, 3); }},
        {"Einkommensteuerrechner", [] { return QELShowEStrechnerModal(2016, 3); }},
    };
    for (const auto& c : cases) {
        QString caption;
        WhenDialogShown shown([](QDialog&) { return true; }, [&caption](QDialog& dialog) {
            caption = dialog.windowTitle();
            QTest::mouseClick(dialog.findChild<QPushButton*>("ctl2"), Qt::LeftButton);
        });
        EXPECT_EQ(c.run(), 2) << c.caption;
        EXPECT_EQ(caption.toStdString(), c.caption);
    }
}
