#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "export_lib/Quembra.h"
#include "platform/ui/MessageBox.h"

// The converter library's message boxes, answered by the test's script.
inline int DGMExportBoxesToScript(const char* text, const char* caption, unsigned style, void*) {
    return platform::ui::showMessage(text, style, caption);
}

// While alive, the converter library's boxes go to platform::ui::showMessage.
struct QuembraBoxesToScript {
    QuembraBoxesToScript() { QmbSetMessageHandler(&DGMExportBoxesToScript, nullptr); }
    ~QuembraBoxesToScript() { QmbSetMessageHandler(nullptr, nullptr); }
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::filesystem::path ShippedExportDir() { return DGM_EXPORT_DIR; }
inline std::filesystem::path Expected(const std::string& name) { return std::filesystem::path(DGM_EXPORT_EXPECTED) / name; }

// A delimited line of `count` fields, each followed by ";"; fields not given are empty.
inline std::string DelimitedLine(int count, const std::map<int, std::string>& fields) {
    std::string line;
    for (int k = 1; k <= count; ++k) {
        const auto found = fields.find(k);
        line += (found == fields.end() ? std::string() : found->second) + ";";
    }
    return line;
}
