#include <QDialog>

#include <gtest/gtest.h>

#include <functional>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/payroll_input/CLstbearbeitung.h"
#include "payroll_app/payroll_input/CMonatsDlg.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/ui/testing/WhenDialogShown.h"

using platform::testing::cutTexts;
using platform::testing::describe;
using platform::ui::testing::WhenDialogShown;

namespace {

// Runs the dialog and checks it as the clerk sees it, no larger than a 1024x768 screen.
template <class Dialog>
void ExpectWhole(Dialog& dialog) {
    WhenDialogShown when(Dialog::staticMetaObject, [](QDialog& shown) {
        EXPECT_EQ(describe(cutTexts(shown)), "");
        EXPECT_EQ(platform::testing::largerThanSmallScreen(shown), "");
        shown.reject();
    });
    dialog.exec();
    EXPECT_TRUE(when.ran());
}

}  // namespace

TEST(SmallDialogTexts, EveryDialogShowsItsTextsWhole) {
    struct Row {
        const char* name;
        std::function<void()> openAndCheck;
    };
    const Row rows[] = {
        {"liabilities of a month", [] {
             CTarvCalc calc;
             calc.SetAbrechnungsjahr(2018);
             calc.SetAbrechnungsmonat(3);
             calc.LStpflichtig = calc.DBpflichtig = calc.DZpflichtig = calc.Kompflichtig = 1;
             CLstbearbeitung dialog(nullptr, calc);
             ExpectWhole(dialog);
         }},
        {"an annual amount entered as a monthly one", [] {
             CMonatsDlg dialog;
             dialog.m_strTitle = QStringLiteral("Jahressechstel");
             dialog.m_dMonatswert = 121000;
             dialog.m_dJahreswert = 1452000;
             ExpectWhole(dialog);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.openAndCheck();
    }
}
