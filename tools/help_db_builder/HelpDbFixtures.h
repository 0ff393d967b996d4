#pragma once

#include <filesystem>

// Writes the help databases the reader's tests use, each named after its fault or purpose:
// empty_contents.lmx, null_source.lmx, broken_zlib_page.lmx, missing_index_table.lmx and
// index_10000.lmx (an index of 10,000 entries for the search benchmark).
void WriteHelpDbFixtures(const std::filesystem::path& folder);
