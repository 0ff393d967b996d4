#include "platform/ui/ProgramFolders.h"

#include <system_error>

namespace fs = std::filesystem;

namespace platform::ui {

InstalledLayout installedLayout() { return {TARV_INSTALLED_DATA_FROM_BIN, TARV_INSTALLED_LIBRARIES_FROM_BIN}; }

ProgramFolders programFoldersFor(const fs::path& programFolder, const InstalledLayout& layout) {
    const fs::path data = (programFolder / layout.data).lexically_normal();
    std::error_code error;
    if (!programFolder.empty() && fs::is_directory(data, error)) {
        return {data, (programFolder / layout.libraries).lexically_normal()};
    }
    return {programFolder, programFolder};
}

fs::path runningProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return program.parent_path();
}

ProgramFolders runningProgramFolders() { return programFoldersFor(runningProgramFolder()); }

}  // namespace platform::ui
