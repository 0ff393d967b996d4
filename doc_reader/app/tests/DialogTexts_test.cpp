// The reader's main window, its panes and its dialogs opened offscreen on the sample help
// database after a search: no label, button, box or list may be narrower than its text, and the
// dialogs fit a 1024x768 screen.
#include "doc_reader/app/CLumarexApp.h"
#include "doc_reader/app/CMainFrame.h"
#include "doc_reader/app/QZCustomizeDialog.h"
#include "doc_reader/help_core/tests/HelpDbFolder.h"
#include "doc_reader/ui/CLumarexFindDlg.h"
#include "doc_reader/ui/CQZFindComboButton.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Profile.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class DialogTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingsFolder.isValid());
        platform::ui::Profile::setStorageFolder(settingsFolder.path().toStdString());
        folder.install(HelpDbFolder::sampleDatabase());
        app = std::make_unique<CLumarexApp>();
        app->InitInstance();
        frame = app->GetMainFrame();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    void TearDown() override { app.reset(); }

    QTemporaryDir settingsFolder;
    HelpDbFolder folder;
    platform::ui::ScriptedMessages messages;
    std::unique_ptr<CLumarexApp> app;
    CMainFrame* frame = nullptr;
};

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(CMainFrame&)> open;
};

}  // namespace

TEST_F(DialogTextsTest, TheMainWindowAndEveryDialogShowTheirTextsWhole) {
    // A search fills the result list, whose columns must show the pages found.
    frame->GetSearchBox()->setFocus();
    QTest::keyClicks(frame->GetSearchBox(), "lohn");
    QTest::keyClick(frame->GetSearchBox(), Qt::Key_Return);
    EXPECT_EQ(platform::testing::describe(platform::testing::cutTexts(*frame)), "");

    const DialogCase cases[] = {
        {"customize", [](CMainFrame& f) { return std::make_unique<QZCustomizeDialog>(f); }},
        {"find", [](CMainFrame& f) { return std::make_unique<CLumarexFindDlg>(&f); }},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.open(*frame);
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTexts(*dialog)), "");
        EXPECT_LE(dialog->width(), 1000);
        EXPECT_LE(dialog->height(), 720);
        dialog->reject();
    }
}
