#include "doc_reader/app/CLumarexApp.h"
#include "platform/ui/CommandLine.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetMessagePresenter.h"

#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr platform::ui::ProgramInfo kProgram{"lumarex", CLumarexApp::kAppName, TARV_VERSION,
                                             "Hilfe zur Lohnverrechnung Tarvenza."};

// The arguments after the program's name.
std::vector<std::string> Arguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const auto exitCode = platform::ui::answerInformationOptions(Arguments(argc, argv), kProgram, std::cout)) {
        return *exitCode;
    }
    // Qt takes its own arguments; the reader opens no file, so any other is refused.
    QApplication application(argc, argv);
    if (const auto exitCode = platform::ui::refuseOtherArguments(Arguments(argc, argv), kProgram, std::cerr)) {
        return *exitCode;
    }
    // The menu entry the desktop shows the window under.
    QGuiApplication::setDesktopFileName(QStringLiteral("at.orvelle.Lumarex"));
    platform::ui::WidgetMessagePresenter messages(CLumarexApp::kAppName);
    platform::ui::setMessagePresenter(&messages);
    int result = 0;
    {
        CLumarexApp lumarex;
        lumarex.InitInstance();
        result = QApplication::exec();
        lumarex.ExitInstance();
    }
    platform::ui::setMessagePresenter(nullptr);
    return result;
}
