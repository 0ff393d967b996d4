#include "benefit_dialogs_lib/Dorvani.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/testing/WhenDialogShown.h"

using platform::ui::testing::WhenDialogShown;

TEST(DorvaniNebenkostenTest, TheExportShowsTheDialogAndKeepsItsCalculatorHidden) {
    const char* binDir = std::getenv("TARV_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    void* library = dlopen((std::filesystem::path(binDir) / "libdorvani.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, "QELShowNebenkostenModal"), nullptr);
    EXPECT_EQ(dlsym(library, "g_NebenkostenCalc"), nullptr);
    dlclose(library);

    // Two runs: the library's calculator outlives the first dialog, and "Beenden" ends each.
    for (const int year : {2018, 2001}) {
        int symbols = 0;
        WhenDialogShown shown("CNebenkostenDlg", [&](QDialog& dialog) {
            auto* box = dialog.findChild<QComboBox*>("ctl30030");
            ASSERT_NE(box, nullptr);
            symbols = box->count();
            QTest::mouseClick(dialog.findChild<QPushButton*>("ctl2"), Qt::LeftButton);
        });
        EXPECT_EQ(QELShowNebenkostenModal(year, 3, 9, true), 2) << year;
        EXPECT_TRUE(shown.ran()) << year;
        EXPECT_GT(symbols, 0) << year;
    }
}

// A year after the last one the law is known for opens no dialog with another year's rates: the
// clerk is told why and the export answers as cancelled.
TEST(DorvaniNebenkostenTest, AYearWithoutRulesIsRefusedWithTheReason) {
    WhenDialogShown dialog("CNebenkostenDlg", [](QDialog& d) { d.reject(); });
    std::vector<std::string> texts;
    WhenDialogShown box(QMessageBox::staticMetaObject, [&texts](QDialog& d) {
        texts.push_back(static_cast<QMessageBox&>(d).text().toStdString());
        d.accept();
    });
    EXPECT_EQ(QELShowNebenkostenModal(2027, 3, 9, true), 2);
    EXPECT_FALSE(dialog.ran());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("2027"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("2026"), std::string::npos) << texts[0];
}
