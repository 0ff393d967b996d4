#include "platform/ui/ProgramFolders.h"

#include <gtest/gtest.h>

#include <iterator>

#include "platform/testing/TempFolder.h"

namespace fs = std::filesystem;
using platform::ui::installedLayout;
using platform::ui::programFoldersFor;

// The layout "cmake --install" makes under a prefix: the program in bin/, the data in
// share/tarvenza, the suite's libraries in lib/<triplet>/tarvenza.
TEST(ProgramFolders, TheInstalledLayoutLiesBesideBinUnderThePrefix) {
    const platform::ui::InstalledLayout layout = installedLayout();
    EXPECT_EQ(layout.data, fs::path("../share/tarvenza"));
    EXPECT_TRUE(layout.libraries.is_relative()) << layout.libraries;
    const fs::path libraries = (fs::path("/usr/bin") / layout.libraries).lexically_normal();
    EXPECT_EQ(libraries.filename(), "tarvenza") << libraries;
    EXPECT_EQ(*std::next(libraries.begin(), 2), "lib") << libraries;
    // lib/tarvenza, or lib/<triplet>/tarvenza where the build knows its triplet.
    const fs::path underLib = libraries.lexically_relative("/usr/lib");
    const auto depth = std::distance(underLib.begin(), underLib.end());
    EXPECT_TRUE(depth == 1 || depth == 2) << libraries;
}

// Each layout made in a folder of its own: where the program lies, and where its data and
// libraries must be found.
TEST(ProgramFolders, TheProgramFindsItsDataInTheBuildFolderAndInstalled) {
    const platform::ui::InstalledLayout layout = installedLayout();
    TempFolder root;
    const fs::path build = root / "build" / "bin";
    fs::create_directories(build / "Param");
    fs::create_directories(build / "lmx");
    // An installation elsewhere, and a "share" beside the build folder's bin that is none.
    const fs::path prefix = root / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories((prefix / "bin" / layout.data).lexically_normal() / "Param");
    fs::create_directories((prefix / "bin" / layout.libraries).lexically_normal());
    fs::create_directories(root / "build" / "share" / "other");
    const fs::path installedData = prefix / "share" / "tarvenza";
    const fs::path installedLibraries = (prefix / "bin" / layout.libraries).lexically_normal();

    const struct {
        const char* name;
        fs::path program;
        fs::path data;
        fs::path libraries;
    } cases[] = {
        {"build folder", build, build, build},
        {"installed", prefix / "bin", installedData, installedLibraries},
        {"installed, folder named with a trailing separator", prefix / "bin" / "", installedData, installedLibraries},
        {"a copy of the program without data", root / "elsewhere", root / "elsewhere", root / "elsewhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::ui::ProgramFolders folders = programFoldersFor(c.program, layout);
        EXPECT_EQ(folders.data, c.data);
        EXPECT_EQ(folders.libraries, c.libraries);
    }
    EXPECT_TRUE(fs::is_directory(installedData / "Param"));
}

// The running test program lies in the build folder: its folders are its own.
TEST(ProgramFolders, TheRunningProgramInTheBuildFolderKeepsItsOwnFolder) {
    const fs::path program = platform::ui::runningProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(fs::exists(program / "platform_ui_test"));
    const platform::ui::ProgramFolders folders = platform::ui::runningProgramFolders();
    EXPECT_EQ(folders.data, program);
    EXPECT_EQ(folders.libraries, program);
}
