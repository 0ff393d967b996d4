// The progress windows shown with their longest texts: none may be cut.

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "payroll_app/core/ui/CCheckDlg.h"
#include "payroll_app/core/ui/CReorgDlg.h"
#include "platform/testing/TextFitCheck.h"

using platform::testing::cutTexts;
using platform::testing::describe;

TEST(DialogTextsTest, EveryDialogShowsItsTextsWhole) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<ProgressDialog>()> open;
    } windows[] = {
        {"check of the client database while it opens",
         [] {
             auto dialog = std::make_unique<CCheckDlg>();
             dialog->Create();
             dialog->setCaption("Überprüfe Datenbank Tarv012.mdb");
             dialog->SetStatusText(QStringLiteral("Überprüfe Datenbank Tarv012.mdb"));
             dialog->SetStatusText(QStringLiteral("Überprüfe: Berechnungsergebnistabelle"));
             return dialog;
         }},
        {"reorganisation at its end",
         [] {
             auto dialog = std::make_unique<CReorgDlg>();
             dialog->Create();
             dialog->SetRange(0, 10);
             dialog->SetStep(10);
             dialog->StepIt();
             return dialog;
         }},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        std::unique_ptr<ProgressDialog> dialog = window.open();
        QApplication::processEvents();
        EXPECT_EQ(describe(cutTexts(*dialog)), "");
    }
}
