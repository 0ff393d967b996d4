/*
 * Checks the window that carries a calculation sheet, with a recording sheet in place of the real
 * one. Create() gets the sheet from a factory and fits the window to it; a factory returning null
 * makes Create() fail. Closing becomes a signal to the owner, and activation is passed on to the
 * sheet, which notes it in log.
 */
#include "payroll_app/shell/CTarvFrame.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "payroll_app/shell/tests/ShellTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class CTarvFrameTest : public ::testing::Test {
protected:
    CTarvFrame::SheetFactory Recording() {
        return [this](QWidget* parent) -> CalculationSheet* {
            sheet = new RecordingSheet(parent, log);
            return sheet;
        };
    }

    std::vector<std::string> log;
    RecordingSheet* sheet = nullptr;
    // Outlives the frames, which are locals of the test bodies.
    QWidget owner;
};

}  // namespace

TEST_F(CTarvFrameTest, TheWindowIsExactlyItsSheet) {
    CTarvFrame frame(&owner);
    ASSERT_TRUE(frame.Create("Tarvenza - Lohn-/Gehaltsberechnung", Recording()));
    EXPECT_EQ(frame.GetSheet(), sheet);
    EXPECT_EQ(sheet->frame, &frame);
    EXPECT_EQ(sheet->parentWidget(), &frame);
    EXPECT_EQ(sheet->geometry(), QRect(0, 0, 420, 310));
    EXPECT_EQ(frame.size(), QSize(420, 310));
    EXPECT_EQ(frame.windowTitle(), "Tarvenza - Lohn-/Gehaltsberechnung");
    EXPECT_TRUE(frame.isWindow());
}

TEST_F(CTarvFrameTest, ASheetThatCannotBeMadeFailsTheWindow) {
    CTarvFrame frame(&owner);
    EXPECT_FALSE(frame.Create("Tarvenza", [](QWidget*) -> CalculationSheet* { return nullptr; }));
    EXPECT_EQ(frame.GetSheet(), nullptr);
}

// The close box leaves the hiding, with its save question, to the main window.
TEST_F(CTarvFrameTest, TheCloseBoxAsksTheOwnerToHideTheWindow) {
    CTarvFrame frame(&owner);
    ASSERT_TRUE(frame.Create("Tarvenza", Recording()));
    frame.show();
    // Creating and showing may already have been noted; what counts is that close() adds nothing.
    log.clear();
    int requests = 0;
    QObject::connect(&frame, &CTarvFrame::closeRequested, [&requests] { ++requests; });
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.GetSheet(), sheet);
    EXPECT_TRUE(log.empty());
}

TEST_F(CTarvFrameTest, TheSheetHearsOfTheWindowsActivation) {
    CTarvFrame frame(&owner);
    ASSERT_TRUE(frame.Create("Tarvenza", Recording()));
    frame.show();
    frame.activateWindow();
    // Activation arrives asynchronously, so the log is read after waiting for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    EXPECT_NE(std::find(log.begin(), log.end(), "activated"), log.end());
}
