#pragma once

#include <QString>

class QCoreApplication;

namespace platform::ui {

// Qt's own texts (the print and file dialogs, standard buttons) in the language of the program,
// from the translations installed with Qt. False when they are not installed: Qt then speaks
// English. The translator lives as long as the application.
bool installQtTranslations(QCoreApplication& application, const QString& language = QStringLiteral("de"));

}  // namespace platform::ui
