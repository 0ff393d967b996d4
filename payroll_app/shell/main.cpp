#include <QApplication>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "payroll_app/core/ui/CReorgDlg.h"
#include "payroll_app/shell/CAboutDlg.h"
#include "payroll_app/shell/CTarvenzaApp.h"
#include "platform/ui/CommandLine.h"
#include "platform/ui/DesktopHelpViewer.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/WidgetMessagePresenter.h"

// The about box and the package carry the same version.
static_assert(std::string_view(CAboutDlg::kVersion) == TARV_VERSION);

namespace {

constexpr platform::ui::ProgramInfo kProgram{"tarvenza", "Tarvenza", TARV_VERSION,
                                             "Lohnverrechnung für österreichische Dienstgeber."};

// The arguments after the program's name.
std::vector<std::string> Arguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const auto exitCode = platform::ui::answerInformationOptions(Arguments(argc, argv), kProgram, std::cout)) {
        return *exitCode;
    }
    QApplication app(argc, argv);
    if (const auto exitCode = platform::ui::refuseOtherArguments(Arguments(argc, argv), kProgram, std::cerr)) {
        return *exitCode;
    }
    // The menu entry the desktop shows the window under.
    QGuiApplication::setDesktopFileName(QStringLiteral("at.orvelle.Tarvenza"));
    platform::ui::installQtTranslations(app);

    platform::ui::WidgetMessagePresenter messages("Tarvenza");
    platform::ui::setMessagePresenter(&messages);
    platform::ui::DesktopHelpViewer helpViewer;
    platform::ui::setHelpViewer(&helpViewer);
    installProgressDialogs();
    RegisterLibraryBenefitDialogs();

    // A start-up that ends early still runs the exit, as the framework does.
    const int result = theApp.InitInstance() ? theApp.ExitInstance(QApplication::exec()) : theApp.ExitInstance(1);
    platform::ui::setProgressFactory({});
    platform::ui::setHelpViewer(nullptr);
    platform::ui::setMessagePresenter(nullptr);
    return result;
}
