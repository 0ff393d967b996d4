#pragma once

#include <filesystem>

// Where a program of the suite finds what it ships. In the build folder everything lies beside
// the program (bin/ with bin/Param, bin/vorlagen, bin/lmx and the shared libraries). Installed,
// the program lies in <prefix>/bin, the suite's own shared libraries in
// <prefix>/lib/<triplet>/tarvenza and the data in <prefix>/share/tarvenza; both are found
// relative to the program, so that the installation works under any prefix.
// No Qt: the engine-side code and the help reader's core use it too.

namespace platform::ui {

struct ProgramFolders {
    std::filesystem::path data;       // layouts, parameter files, export templates, help database
    std::filesystem::path libraries;  // the suite's own shared libraries
};

// The installed layout, as paths relative to the program's folder.
struct InstalledLayout {
    std::filesystem::path data;
    std::filesystem::path libraries;
};

// The layout "cmake --install" makes.
InstalledLayout installedLayout();

// The folders for a program in programFolder: the installed layout's when its data folder
// exists, else the program folder itself (the build folder's layout).
ProgramFolders programFoldersFor(const std::filesystem::path& programFolder,
                                 const InstalledLayout& layout = installedLayout());

// The folder of the running executable (links resolved); empty when the system names none.
std::filesystem::path runningProgramFolder();

// programFoldersFor the running executable's folder.
ProgramFolders runningProgramFolders();

}  // namespace platform::ui
