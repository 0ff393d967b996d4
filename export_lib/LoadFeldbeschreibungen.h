#pragma once

#include <filesystem>
#include <vector>

#include "export_lib/CFeldbeschreibung.h"

namespace quembra {

// Replaces the list with the descriptions of a field-description file, one per line (an empty
// line too). Returns 1, also for a file without lines, or 0 with an empty list when the file
// cannot be opened; it shows no message, the caller reports.
int LoadFeldbeschreibungen(const std::filesystem::path& path, std::vector<CFeldbeschreibung>& list);

}  // namespace quembra
