#include "platform/ui/Help.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/MessageBox.h"

using namespace platform::ui;

namespace {

class FakeViewer : public HelpViewer {
public:
    bool canShow = true;
    std::vector<int> shown;
    bool display(const HelpRequest& request) override {
        if (canShow) shown.push_back(request.topicId);
        return canShow;
    }
};

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("help_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        existing = folder / "Tarvenz.chm";
        std::ofstream(existing) << "help";
        previousViewer = setHelpViewer(&viewer);
    }
    void TearDown() override {
        setHelpViewer(previousViewer);
        setHelpNoticeSink({});
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder, existing;
    FakeViewer viewer;
    HelpViewer* previousViewer = nullptr;
    HelpRecorder recorder;
    ScriptedMessages messages;
};

}  // namespace

TEST_F(HelpTest, RecordsTopicsAndHandsExistingFilesToTheViewer) {
    EXPECT_TRUE(openHelp(existing, 120));
    EXPECT_TRUE(openHelp(existing, 7));
    EXPECT_EQ(recorder.topicIds(), (std::vector<int>{120, 7}));
    EXPECT_EQ(viewer.shown, (std::vector<int>{120, 7}));
    EXPECT_TRUE(messages.shown().empty());
}

// A missing file is told in a box each time it is asked for, with the folder it was looked for
// in, even where the other notices go to a sink.
TEST_F(HelpTest, AMissingFileIsNamedWithItsFolderEachTime) {
    std::vector<std::string> statusTexts;
    setHelpNoticeSink([&](const std::string& text) { statusTexts.push_back(text); });
    const auto missing = folder / "Feltaron.chm";
    const std::string expected =
        "Die Hilfedatei \"Feltaron.chm\" ist nicht vorhanden.\nGesucht im Ordner: " + folder.string();
    EXPECT_FALSE(openHelp(missing, 1));
    EXPECT_FALSE(openHelp(missing, 2));
    EXPECT_FALSE(openHelpPage(missing, "files/start.htm"));
    EXPECT_EQ(recorder.topicIds(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{expected, expected, expected}));
    EXPECT_EQ(messages.shown()[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_TRUE(statusTexts.empty());
    EXPECT_TRUE(viewer.shown.empty());
}

TEST_F(HelpTest, NoticesGoToTheSinkWhenOneIsSet) {
    std::vector<std::string> statusTexts;
    setHelpNoticeSink([&](const std::string& text) { statusTexts.push_back(text); });
    viewer.canShow = false;
    EXPECT_FALSE(openHelp(existing, 5));
    EXPECT_FALSE(openHelp(existing, 6));
    EXPECT_EQ(statusTexts, std::vector<std::string>{"Für die Hilfedatei \"Tarvenz.chm\" ist kein Anzeigeprogramm vorhanden."});
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(HelpTest, APageIsHandedToTheViewerLikeATopic) {
    EXPECT_TRUE(openHelpPage(existing, "files/start.htm"));
    EXPECT_FALSE(openHelpPage(folder / "Feltaron.chm", "files/start.htm"));
    ASSERT_EQ(recorder.requests().size(), 2u);
    EXPECT_EQ(recorder.requests()[0].file, existing);
    EXPECT_EQ(recorder.requests()[0].page, "files/start.htm");
    EXPECT_EQ(viewer.shown, std::vector<int>{0});
    EXPECT_EQ(messages.texts(), std::vector<std::string>{missingHelpFileText(folder / "Feltaron.chm")});
}

TEST_F(HelpTest, TheQuietFormRecordsAndOpensButNeverReports) {
    EXPECT_TRUE(openHelpQuietly(existing, 510));
    EXPECT_FALSE(openHelpQuietly(folder / "Feltaron.chm", 1005));
    viewer.canShow = false;
    EXPECT_FALSE(openHelpQuietly(existing, 511));
    EXPECT_EQ(recorder.topicIds(), (std::vector<int>{510, 1005, 511}));
    EXPECT_EQ(viewer.shown, std::vector<int>{510});
    EXPECT_TRUE(messages.shown().empty());
    // A later plain call still tells.
    EXPECT_FALSE(openHelp(folder / "Feltaron.chm", 1005));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{missingHelpFileText(folder / "Feltaron.chm")});
}
