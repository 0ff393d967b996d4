#pragma once

#include <filesystem>
#include <memory>
#include <string>

class QSettings;

// The application profile: integer and string values by section and key, kept in an INI file
// of the user's configuration folder under the organisation and application name the program
// sets at start-up. A failed write is not reported, a missing key gives the caller's default.

namespace platform::ui {

class Profile {
public:
    Profile(const std::string& organisation, const std::string& application);
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    int readInt(const std::string& section, const std::string& key, int defaultValue) const;
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    void writeInt(const std::string& section, const std::string& key, int value);
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    bool contains(const std::string& section, const std::string& key) const;

    // Writes pending changes to the file.
    void sync();
    std::filesystem::path fileName() const;

    // The profile of the running program: the one set at start-up, else the one named by the
    // application's organisation and name.
    static void setApplicationProfile(const std::string& organisation, const std::string& application);
    static Profile& application();

    // Moves every profile of this process into another folder; tests point it at a temporary one.
    static void setStorageFolder(const std::filesystem::path& folder);

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace platform::ui
