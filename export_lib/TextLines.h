#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// Line-wise reading of the 8-bit text files the converter works on.

namespace quembra {

// Opens a file for reading; a folder does not count as a file.
bool openForReading(std::ifstream& file, const std::filesystem::path& path);

// Reads one line without its end (LF or CR LF). An empty line is a line; the end of the file
// is not. Lines of any length are read whole.
bool readLine(std::istream& in, std::string& line);

}  // namespace quembra
