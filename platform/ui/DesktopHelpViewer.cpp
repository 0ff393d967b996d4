#include "platform/ui/DesktopHelpViewer.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform::ui {

bool DesktopHelpViewer::display(const HelpRequest& request) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(request.file.string())));
}

}  // namespace platform::ui
