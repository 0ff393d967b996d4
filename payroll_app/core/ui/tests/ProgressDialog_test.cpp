#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "payroll_app/core/ui/CCheckDlg.h"
#include "payroll_app/core/ui/CReorgDlg.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"

TEST(ProgressDialog, PercentageOfThePositionAfterTheStep) {
    struct Case { const char* name; int lower, upper, step, steps; const char* shown; };
    const Case cases[] = {
        {"0-100 step 5, 18 steps", 0, 100, 5, 18, "90%"},
        {"0-3 step 1, third step", 0, 3, 1, 3, "100%"},
        {"0-3 step 1, fourth step", 0, 3, 1, 4, "33%"},
        {"0-3 step 1, fifth step restarts with the bar", 0, 3, 1, 5, "33%"},
        {"range beyond 16 bits", 0, 70000, 7000, 5, "50%"},
        {"lower bound not zero", 10, 20, 1, 5, "50%"},
    };
    for (const Case& c : cases) {
        CReorgDlg dialog;
        ASSERT_TRUE(dialog.Create());
        dialog.SetRange(c.lower, c.upper);
        dialog.SetStep(c.step);
        for (int i = 0; i < c.steps; ++i) dialog.StepIt();
        EXPECT_EQ(dialog.percentShown(), c.shown) << c.name;
    }
    EXPECT_EQ(ProgressDialog::PercentText(5, 3, 3), "0%");
}

TEST(ProgressDialog, StepItReturnsThePositionBeforeTheStep) {
    CCheckDlg dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.StepIt(), 0);  // the check dialog starts with step 2
    EXPECT_EQ(dialog.StepIt(), 2);
    dialog.SetRange(0, 3);
    dialog.SetStep(2);
    EXPECT_EQ(dialog.StepIt(), 0);
    EXPECT_EQ(dialog.StepIt(), 2);
    EXPECT_EQ(dialog.StepIt(), 0);  // 4 passed the bound, so the bar began again
}

TEST(ProgressDialog, CaptionsAndStatusLine) {
    CCheckDlg check;
    CReorgDlg reorg;
    EXPECT_EQ(check.windowTitle(), "Tarvenza - Check");
    EXPECT_EQ(reorg.windowTitle(), "Daten-Reorganisation ");
    EXPECT_EQ(reorg.percentShown(), " 0 %");
    check.SetStatusText("Tabelle Adressen wird geprüft");
    EXPECT_EQ(check.statusText(), "Tabelle Adressen wird geprüft");
    reorg.setCaption("Berechnungsbasis");
    EXPECT_EQ(reorg.windowTitle(), "Berechnungsbasis");
}

TEST(ProgressDialog, DisablesItsOwnerWhileItLives) {
    QMainWindow owner;
    owner.show();
    {
        CReorgDlg dialog;
        ASSERT_TRUE(dialog.Create(&owner));
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.isEnabled());

        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        dialog.close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(owner.isEnabled());
    }
    EXPECT_TRUE(owner.isEnabled());

    // Without an owner given, the visible main window is the owner.
    {
        CCheckDlg dialog;
        ASSERT_TRUE(dialog.Create());
        EXPECT_FALSE(owner.isEnabled());
    }
    EXPECT_TRUE(owner.isEnabled());
}

TEST(ProgressDialog, AnOwnerDisabledBeforeStaysDisabled) {
    QMainWindow owner;
    owner.show();
    owner.setEnabled(false);
    {
        CReorgDlg dialog;
        ASSERT_TRUE(dialog.Create(&owner));
    }
    EXPECT_FALSE(owner.isEnabled());
}

TEST(ProgressDialog, StepsKeepTheWindowAlive) {
    CReorgDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetRange(0, 10);
    bool delivered = false;
    QMetaObject::invokeMethod(&dialog, [&] { delivered = true; }, Qt::QueuedConnection);
    dialog.StepIt();
    EXPECT_TRUE(delivered);
}

TEST(ProgressDialog, F1OpensHelpTopic10) {
    platform::ui::ScriptedMessages messages;
    platform::ui::HelpRecorder help;
    platform::ui::setApplicationHelpFile("/nonexistent/Tarvenz.chm");
    CReorgDlg dialog;
    ASSERT_TRUE(dialog.Create());
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(help.topicIds(), std::vector<int>{10});
    EXPECT_EQ(help.requests().at(0).file, std::filesystem::path("/nonexistent/Tarvenz.chm"));
}

TEST(ProgressDialog, HeadlessRequestsShowTheDialogsOnceInstalled) {
    QMainWindow owner;
    owner.show();
    installProgressDialogs();
    {
        auto progress = platform::ui::startProgress(platform::ui::ProgressKind::Reorganisation);
        auto* dialog = dynamic_cast<CReorgDlg*>(progress.get());
        ASSERT_NE(dialog, nullptr);
        progress->setCaption("Abfertigung");
        progress->setRange(0, 4);
        progress->setStep(1);
        EXPECT_EQ(progress->stepIt(), 0);
        EXPECT_EQ(progress->stepIt(), 1);
        EXPECT_EQ(dialog->windowTitle(), "Abfertigung");
        EXPECT_EQ(dialog->percentShown(), "50%");
        EXPECT_FALSE(owner.isEnabled());
    }
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_NE(dynamic_cast<CCheckDlg*>(platform::ui::startProgress(platform::ui::ProgressKind::Check).get()), nullptr);
    platform::ui::setProgressFactory({});
    EXPECT_EQ(platform::ui::startProgress(platform::ui::ProgressKind::Check)->stepIt(), 0);
}
