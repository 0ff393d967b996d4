#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::ui {

// Writes a whole file by way of a temporary file in the same folder that then replaces the
// target, so that a write that fails part-way (a full disk, a size limit) leaves the file that
// was there byte for byte. FALSE, with the system's reason in `error` when asked, on failure.
// Plain POSIX without Qt, for the Qt-free cores and their fuzz targets too.
bool replaceFileContents(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace platform::ui
