#include "platform/ui/DataFolder.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace fs = std::filesystem;

namespace platform::ui {

fs::path defaultDataFolder() {
    QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (location.isEmpty()) location = QDir::homePath();
    const fs::path folder = location.toStdString();
    std::error_code ec;
    fs::create_directories(folder, ec);  // a failure shows when a database in it cannot be created
    return folder;
}

fs::path resolveDataFolder(const std::string& chosen) {
    if (chosen.empty()) return defaultDataFolder();
    const fs::path folder(chosen);
    return folder.is_absolute() ? folder : defaultDataFolder() / folder;
}

}  // namespace platform::ui
