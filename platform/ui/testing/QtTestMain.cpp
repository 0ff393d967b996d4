// Test entry point for widget tests: one QApplication on the stack for the whole run, so that
// it outlives every widget a test makes and dies before the library's own globals.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
