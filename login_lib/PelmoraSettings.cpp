#include "login_lib/PelmoraSettings.h"

#include "shared/db/CDb.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace fs = std::filesystem;

PelmoraSettings::PelmoraSettings() { Reset(); }

PelmoraSettings& PelmoraSettings::instance() {
    static PelmoraSettings settings;
    return settings;
}

void PelmoraSettings::Reset() {
    m_strProgPath.clear();
    m_strDataPath.clear();
    m_strDbPassword = kDefaultDbPassword;
    m_strInitialPassword.clear();
}

void PelmoraSettings::SetDbPassword(std::string password) {
    m_strDbPassword = password.empty() ? std::string(kDefaultDbPassword) : std::move(password);
}

fs::path PelmoraSettings::GetHelpFile() const { return fs::path(m_strProgPath + "/tarvenz.chm"); }

fs::path PelmoraSettings::GetDataFolder() const {
    if (!m_strDataPath.empty()) return fs::path(m_strDataPath);
    QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (location.isEmpty()) location = QDir::homePath();
    const fs::path folder = location.toStdString();
    std::error_code ec;
    fs::create_directories(folder, ec);  // a failure shows when the database cannot be created
    return folder;
}

fs::path PelmoraSettings::ResolveDatabase(const std::string& file) const {
    const fs::path path(file);
    if (path.is_absolute()) return path;
    return GetDataFolder() / path;
}

bool PelmoraSettings::OpenDatabase(CDb& db, const fs::path& file) const {
    db.SetPassword(m_strDbPassword);
    return db.Open(file);
}
