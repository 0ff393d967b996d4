#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A temporary program folder for one test: CQZHelpDb looks for lmx/lumarex.lmx in it while the
// object lives. Fixtures are copied in, so no test changes a built database.
class HelpDbFolder {
public:
    HelpDbFolder();
    ~HelpDbFolder();
    HelpDbFolder(const HelpDbFolder&) = delete;
    HelpDbFolder& operator=(const HelpDbFolder&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path databasePath() const { return m_root / "lmx" / "lumarex.lmx"; }

    // Copies a built fixture (a name in the fixture folder, or a full path) to databasePath().
    void install(const std::filesystem::path& fixture);
    void writeDatabaseBytes(std::string_view bytes);

    static std::filesystem::path fixture(std::string_view name);
    static std::filesystem::path sampleDatabase();

private:
    std::filesystem::path m_root;
};
