#pragma once

#include <filesystem>
#include <string>

// Where the programs keep their data files (the client databases and the administration
// database): the folder the user chose, or the program's data folder in the user's home. Never
// the current folder, which depends on how the program was started.

namespace platform::ui {

// The program's data folder in the user's home (by the application's organisation and name),
// created when missing; the home folder when the system names none.
std::filesystem::path defaultDataFolder();

// The chosen folder when it is absolute; a relative one lies inside the default data folder;
// nothing chosen means the default data folder itself.
std::filesystem::path resolveDataFolder(const std::string& chosen);

}  // namespace platform::ui
