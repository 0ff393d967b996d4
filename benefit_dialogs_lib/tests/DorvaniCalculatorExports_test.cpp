#include "benefit_dialogs_lib/Dorvani.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <QMessageBox>

#include <functional>
#include <string>
#include <vector>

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
        {"Lohnsteuerrechner", [] { return QELShowLohnsteuerrechnerKinderModal(2026, 3, 3, 0, 100); }},
        {"Einkommensteuerrechner", [] { return QELShowEStrechnerKinderModal(2026, 3, 1, 1, 50); }},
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

// A year after the last one the engine knows the law of opens neither calculator: the clerk is
// told why in a message box and the export answers as cancelled.
TEST(DorvaniCalculatorExportsTest, AYearWithoutRulesIsRefusedWithTheReason) {
    const struct {
        const char* caption;
        std::function<int()> run;
    } cases[] = {
        {"Lohnsteuerrechner", [] { return QELShowLohnsteuerrechnerModal(2027, 1); }},
        {"Einkommensteuerrechner", [] { return QELShowEStrechnerModal(2027, 1); }},
        {"Lohnsteuerrechner", [] { return QELShowLohnsteuerrechnerKinderModal(2027, 1, 1, 0, 100); }},
        {"Einkommensteuerrechner", [] { return QELShowEStrechnerKinderModal(2027, 1, 1, 0, 100); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        WhenDialogShown dialog([](QDialog& d) { return d.windowTitle() == QString::fromUtf8("Lohnsteuerrechner") ||
                                                        d.windowTitle() == QString::fromUtf8("Einkommensteuerrechner"); },
                               [](QDialog& d) { d.reject(); });
        std::vector<std::string> texts;
        WhenDialogShown box(QMessageBox::staticMetaObject, [&texts](QDialog& d) {
            texts.push_back(static_cast<QMessageBox&>(d).text().toStdString());
            d.accept();
        });
        EXPECT_EQ(c.run(), 2);
        EXPECT_FALSE(dialog.ran());
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find("2027"), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find("2026"), std::string::npos) << texts[0];
    }
}

// The calls with children open the calculator with the children in its Familienbonus Plus fields.
TEST(DorvaniCalculatorExportsTest, TheCallsWithChildrenFillTheFamilienbonusFields) {
    const struct {
        const char* caption;
        std::function<int()> run;
        const char *under18, *from18;
        bool half;
    } cases[] = {
        {"Lohnsteuerrechner", [] { return QELShowLohnsteuerrechnerKinderModal(2026, 3, 3, 0, 100); }, "3", "0", false},
        {"Einkommensteuerrechner", [] { return QELShowEStrechnerKinderModal(2025, 3, 1, 2, 50); }, "1", "2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QString under18, from18;
        bool half = !c.half;
        WhenDialogShown shown([](QDialog&) { return true; }, [&](QDialog& dialog) {
            under18 = dialog.findChild<QLineEdit*>("ctl30170")->text();
            from18 = dialog.findChild<QLineEdit*>("ctl30171")->text();
            half = dialog.findChild<QCheckBox*>("ctl30172")->isChecked();
            QTest::mouseClick(dialog.findChild<QPushButton*>("ctl2"), Qt::LeftButton);
        });
        EXPECT_EQ(c.run(), 2);
        EXPECT_EQ(under18.toStdString(), c.under18);
        EXPECT_EQ(from18.toStdString(), c.from18);
        EXPECT_EQ(half, c.half);
    }
}

