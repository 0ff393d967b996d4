#include "login_lib/PelmoraSettings.h"

#include "platform/ui/DataFolder.h"
#include "platform/ui/Profile.h"
#include "shared/db/CDb.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace {

// The program's profile and its option naming the data folder.
constexpr char kProfileOrganisation[] = "Orvelle";
constexpr char kProfileApplication[] = "Tarvenza";
constexpr char kProfileSection[] = "Options";
constexpr char kDataPathKey[] = "Datenpfad";

}  // namespace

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

fs::path PelmoraSettings::GetFinanzamtList() const { return fs::path(m_strProgPath + "/Param/fatab.txt"); }

fs::path PelmoraSettings::GetDataFolder() const {
    std::string chosen = m_strDataPath;
    // Read at every call: the program may change its option while the library is loaded.
    if (chosen.empty()) {
        chosen = platform::ui::Profile(kProfileOrganisation, kProfileApplication)
                     .readString(kProfileSection, kDataPathKey, "");
    }
    return platform::ui::resolveDataFolder(chosen);
}

fs::path PelmoraSettings::GetClientDatabase(long id) const {
    char name[32];
    std::snprintf(name, sizeof name, "Tarv%03ld.mdb", id);
    return GetDataFolder() / name;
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
