#include "benefit_dialogs_lib/Dorvani.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/testing/WhenDialogShown.h"

using platform::ui::testing::WhenDialogShown;

namespace {

QPushButton* TakeOver(QDialog& dialog) { return dialog.findChild<QPushButton*>("ctl30146"); }

}  // namespace

TEST(DorvaniTest, TheLibraryExportsItsDialogsAndHidesTheRest) {
    const char* binDir = std::getenv("TARV_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    void* library = dlopen((std::filesystem::path(binDir) / "libdorvani.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* exported : {"QELShowKfzModal", "QELShowWohnungModal", "QELShowDarlehenModal"}) {
        EXPECT_NE(dlsym(library, exported), nullptr) << exported;
    }
    for (const char* hidden : {"_ZN7dorvani17ComputeKfzBenefitERKNS_8KfzInputE", "_ZNK13DorvaniDialog8ShowHelpEv",
                               "_ZN7dorvani20ComputeZinsersparnisERKNS_18ZinsersparnisInputE",
                               "_ZN8platform2ui15openHelpQuietlyERKNSt10filesystem7__cxx114pathEi"}) {
        EXPECT_EQ(dlsym(library, hidden), nullptr) << hidden;
    }
    dlclose(library);
}

TEST(DorvaniTest, WithoutTakeOverTheDialogCanOnlyBeCancelled) {
    bool takeOverShown = true;
    WhenDialogShown shown("CSachbezugKfzDlg", [&](QDialog& dialog) {
        QPushButton* button = TakeOver(dialog);
        ASSERT_NE(button, nullptr);
        takeOverShown = button->isVisible();
    });
    EXPECT_EQ(QELShowKfzModal(2015, 1, nullptr, false), -1.0);
    EXPECT_TRUE(shown.ran());
    EXPECT_FALSE(takeOverShown);
}

TEST(DorvaniTest, CancelledBeforeAnyInputWritesNoCommutingCosts) {
    double commuting = 99.0;
    WhenDialogShown shown("CSachbezugKfzDlg", [](QDialog& dialog) { EXPECT_TRUE(TakeOver(dialog)->isVisible()); });
    EXPECT_EQ(QELShowKfzModal(2015, 1, &commuting, true), -1.0);
    EXPECT_TRUE(shown.ran());
    EXPECT_EQ(commuting, 0.0);
}

TEST(DorvaniTest, TakingOverReturnsTheWageTaxBenefitAndTheCommutingCosts) {
    double commuting = 0;
    WhenDialogShown shown("CSachbezugKfzDlg", [](QDialog& dialog) {
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (const auto& [field, text] : {std::pair{"ctl30066", "50000"}, std::pair{"ctl30101", "1000"}}) {
            auto* edit = dialog.findChild<QLineEdit*>(field);
            ASSERT_NE(edit, nullptr) << field;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        QTest::mouseClick(TakeOver(dialog), Qt::LeftButton);
    });
    EXPECT_EQ(QELShowKfzModal(2015, 1, &commuting, true), 720.0);
    EXPECT_EQ(commuting, 1000.0);
}

TEST(DorvaniTest, TheApartmentDialogFollowsTheYear) {
    const struct {
        int year;
        const char* caption;
    } cases[] = {{2008, "Sachbezug Dienstwohnung bis 2008"}, {2009, "Sachbezug Dienstwohnung ab 2009"}};
    for (const auto& c : cases) {
        QString caption;
        WhenDialogShown shown([](QDialog&) { return true; }, [&caption](QDialog& dialog) { caption = dialog.windowTitle(); });
        EXPECT_EQ(QELShowWohnungModal(c.year, true), -1.0) << "cancelled";
        EXPECT_EQ(caption.toStdString(), c.caption);
    }
}

TEST(DorvaniTest, TakingOverReturnsTheApartmentBenefit) {
    const struct {
        int year;
        const char* area;
        double benefit;
    } cases[] = {
        {2006, "70", 81.20},   // built before 1950, "Andere": 70 x 1.16
        {2015, "60", 394.80},  // Tirol: 60 x 6.58
    };
    for (const auto& c : cases) {
        WhenDialogShown shown([](QDialog&) { return true; }, [&c](QDialog& dialog) {
            QApplication::setActiveWindow(&dialog);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto* area = dialog.findChild<QLineEdit*>("ctl30040");
            ASSERT_NE(area, nullptr);
            area->setFocus();
            area->selectAll();
            QTest::keyClicks(area, c.area);
            QTest::keyClick(area, Qt::Key_Tab);
            QTest::mouseClick(TakeOver(dialog), Qt::LeftButton);
        });
        EXPECT_EQ(std::lround(QELShowWohnungModal(c.year, true) * 100), std::lround(c.benefit * 100)) << c.year;
    }
}

TEST(DorvaniTest, TheLoanDialogReturnsItsEndCode) {
    QString caption;
    WhenDialogShown shown([](QDialog&) { return true; }, [&caption](QDialog& dialog) {
        caption = dialog.windowTitle();
        QTest::mouseClick(dialog.findChild<QPushButton*>("ctl2"), Qt::LeftButton);
    });
    EXPECT_EQ(QELShowDarlehenModal(2012, false), 2);
    EXPECT_EQ(caption.toStdString(), "Sachbezug - Zinsersparnis");
}

// A benefit of a year after the last one whose values are known opens no dialog with another
// year's rates: the clerk is told why (the real message box), and each export answers as
// cancelled. 2026 still opens its dialog.
TEST(DorvaniTest, ABenefitOfAYearWithoutValuesIsRefusedWithTheReason) {
    const struct {
        const char* dialog;
        std::function<double(int)> open;
        double cancelled;
    } exports[] = {
        {"CSachbezugKfzDlg", [](int year) { return QELShowKfzModal(year, 1, nullptr, true); }, -1.0},
        {"CZinsersparnisDlg", [](int year) { return double(QELShowDarlehenModal(year, false)); }, 2.0},
        {"CDienstWohnungAb2009", [](int year) { return QELShowWohnungModal(year, true); }, -1.0},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.dialog);
        std::vector<std::string> texts;
        WhenDialogShown box(QMessageBox::staticMetaObject, [&texts](QDialog& d) {
            texts.push_back(static_cast<QMessageBox&>(d).text().toStdString());
            d.accept();
        });
        {
            WhenDialogShown dialog(e.dialog, [](QDialog& d) { d.reject(); });
            EXPECT_EQ(e.open(2027), e.cancelled);
            EXPECT_FALSE(dialog.ran());
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0],
                      "Für das Jahr 2027 sind keine Sachbezugswerte hinterlegt; Tarvenza kennt sie bis 2026.");
        }
        WhenDialogShown dialog(e.dialog, [](QDialog& d) { d.reject(); });
        EXPECT_EQ(e.open(2026), e.cancelled);
        EXPECT_TRUE(dialog.ran());
        EXPECT_EQ(texts.size(), 1u);
    }
}
