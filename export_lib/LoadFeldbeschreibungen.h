#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "export_lib/CFeldbeschreibung.h"

namespace quembra {

// Replaces the list with the descriptions of a field-description file, one per line (an empty
// line too). Returns 1, also for a file without lines, or 0 with an empty list when the file
// cannot be opened; it shows no message, the caller reports.
// Tokens 0 to 9 of a line split at ";"; missing ones are empty, further ones are ignored. The
// editor's reader splits lines the same way.
inline constexpr std::size_t kFeldTokenCount = 10;
std::array<std::string_view, kFeldTokenCount> SplitFeldTokens(std::string_view line);

int LoadFeldbeschreibungen(const std::filesystem::path& path, std::vector<CFeldbeschreibung>& list);

// The message naming the first description (counted from line 1) wider than `kMaxFeldLaenge`,
// or an empty text when every width can be written.
std::string CheckFeldLaengen(const std::vector<CFeldbeschreibung>& list);

}  // namespace quembra
