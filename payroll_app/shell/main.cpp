#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

#include "payroll_app/core/ui/CReorgDlg.h"
#include "platform/ui/DesktopHelpViewer.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetMessagePresenter.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Orvelle");
    QApplication::setApplicationName("Tarvenza");

    platform::ui::WidgetMessagePresenter messages("Tarvenza");
    platform::ui::setMessagePresenter(&messages);
    platform::ui::DesktopHelpViewer helpViewer;
    platform::ui::setHelpViewer(&helpViewer);
    installProgressDialogs();

    QMainWindow window;
    window.setWindowTitle("Tarvenza");
    window.resize(1024, 720);
    platform::ui::setHelpNoticeSink(
        [&window](const std::string& text) { window.statusBar()->showMessage(QString::fromStdString(text)); });
    window.show();

    const int result = QApplication::exec();
    platform::ui::setProgressFactory({});
    platform::ui::setHelpNoticeSink({});
    platform::ui::setHelpViewer(nullptr);
    platform::ui::setMessagePresenter(nullptr);
    return result;
}
