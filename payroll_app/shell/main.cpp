#include <QApplication>

#include "payroll_app/core/ui/CReorgDlg.h"
#include "payroll_app/shell/CTarvenzaApp.h"
#include "platform/ui/DesktopHelpViewer.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/WidgetMessagePresenter.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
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
