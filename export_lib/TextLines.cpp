#include "export_lib/TextLines.h"

#include <system_error>

namespace quembra {

bool openForReading(std::ifstream& file, const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    file.open(path, std::ios::in | std::ios::binary);
    return file.is_open();
}

bool readLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace quembra
