#include "doc_reader/app/CLumarexApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetMessagePresenter.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Qt takes its own arguments; the reader opens no file, so the others are not looked at.
    QApplication application(argc, argv);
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
