#include "doc_reader/help_core/tests/HelpDbFolder.h"

#include "doc_reader/help_core/CQZHelpDb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

HelpDbFolder::HelpDbFolder() {
    std::string pattern = (fs::temp_directory_path() / "lumarex_test_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    m_root = pattern;
    fs::create_directories(m_root / "lmx");
    CQZHelpDb::SetProgramFolder(m_root.string() + "/");
}

HelpDbFolder::~HelpDbFolder() {
    CQZHelpDb::SetProgramFolder("");
    std::error_code error;
    fs::remove_all(m_root, error);
}

void HelpDbFolder::install(const fs::path& fixture) {
    const fs::path source = fixture.is_absolute() ? fixture : HelpDbFolder::fixture(fixture.string());
    ASSERT_TRUE(fs::exists(source)) << source;
    fs::copy_file(source, databasePath(), fs::copy_options::overwrite_existing);
}

void HelpDbFolder::writeDatabaseBytes(std::string_view bytes) {
    std::ofstream(databasePath(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path HelpDbFolder::fixture(std::string_view name) { return fs::path(LUMAREX_LMX_FIXTURES) / name; }

fs::path HelpDbFolder::sampleDatabase() { return fs::path(LUMAREX_LMX_FOLDER) / "lumarex.lmx"; }
