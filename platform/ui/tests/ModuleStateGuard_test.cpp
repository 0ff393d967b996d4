#include "platform/ui/ModuleStateGuard.h"

#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetMessagePresenter.h"

#include <QMessageBox>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

MessagePresenter* currentPresenter() {
    MessagePresenter* presenter = setMessagePresenter(nullptr);
    setMessagePresenter(presenter);
    return presenter;
}

HelpViewer* currentViewer() {
    HelpViewer* viewer = setHelpViewer(nullptr);
    setHelpViewer(viewer);
    return viewer;
}

}  // namespace

TEST(ModuleStateGuard, InstallsDesktopMessagesAndHelpOnlyWhileNoneAreInstalled) {
    ASSERT_EQ(currentPresenter(), nullptr);
    ASSERT_EQ(currentViewer(), nullptr);
    {
        ModuleStateGuard guard("Tarvenza - Meldung");
        auto* presenter = dynamic_cast<WidgetMessagePresenter*>(currentPresenter());
        ASSERT_NE(presenter, nullptr);
        EXPECT_EQ(presenter->build({"Password nicht korrekt!", "", MB_OK}, nullptr)->windowTitle(),
                  "Tarvenza - Meldung");
        EXPECT_NE(currentViewer(), nullptr);
    }
    EXPECT_EQ(currentPresenter(), nullptr);
    EXPECT_EQ(currentViewer(), nullptr);

    ScriptedMessages script;
    {
        ModuleStateGuard guard("Tarvenza - Meldung");
        EXPECT_EQ(currentPresenter(), &script);
    }
    EXPECT_EQ(currentPresenter(), &script);
}
