#include "export_lib/QuembraStateGuard.h"

#include <QMessageBox>

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetMessagePresenter.h"

namespace quembra {
namespace {

using namespace platform::ui;

MessagePresenter* currentPresenter() {
    MessagePresenter* presenter = setMessagePresenter(nullptr);
    setMessagePresenter(presenter);
    return presenter;
}

struct HandlerLog {
    std::string text;
    std::string caption;
    unsigned style = 0;
};

int answerYes(const char* text, const char* caption, unsigned style, void* context) {
    auto* log = static_cast<HandlerLog*>(context);
    *log = {text, caption, style};
    return IDYES;
}

TEST(QuembraStateGuard, InstallsBoxesForTheCallOnlyWhileNoneAreInstalled) {
    ASSERT_EQ(currentPresenter(), nullptr);
    {
        QuembraStateGuard guard;
        auto* presenter = dynamic_cast<WidgetMessagePresenter*>(currentPresenter());
        ASSERT_NE(presenter, nullptr);
        EXPECT_EQ(presenter->build({"Text", "", MB_OK}, nullptr)->windowTitle(), "Quembra");
    }
    EXPECT_EQ(currentPresenter(), nullptr);

    HandlerLog log;
    QuembraStateGuard::SetMessageHandler(&answerYes, &log);
    {
        QuembraStateGuard guard;
        EXPECT_EQ(showMessage("Frage?", MB_YESNO | MB_ICONINFORMATION), IDYES);
    }
    QuembraStateGuard::SetMessageHandler(nullptr, nullptr);
    EXPECT_EQ(log.text, "Frage?");
    EXPECT_EQ(log.caption, "Quembra");
    EXPECT_EQ(log.style, MB_YESNO | MB_ICONINFORMATION);
    EXPECT_EQ(currentPresenter(), nullptr);

    ScriptedMessages script;
    {
        QuembraStateGuard guard;
        EXPECT_EQ(currentPresenter(), &script);
    }
    EXPECT_EQ(currentPresenter(), &script);
}

}  // namespace
}  // namespace quembra
