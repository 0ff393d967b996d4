#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "export_lib/Quembra.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/wage_slips/DGMExportRecords.h"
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

inline void SetSlot(char (&slot)[31], const char* text) {
    std::memset(slot, 0, sizeof slot);
    std::strncpy(slot, text, sizeof slot - 1);
}

// The client of the employer-report tests: a Vienna bakery with its tax office, tax and DVR
// numbers and health-insurance code.
inline void SetBakeryClient() {
    g_CurrentMandant.Finanzamtnummer = 7;
    g_CurrentMandant.Steuernummer = 1234567;
    SetSlot(g_CurrentMandant.DVRNR, "0012345");
    SetSlot(g_CurrentMandant.KKLeitzahl, "19");
    SetSlot(g_CurrentMandant.Name1, "B\xE4""ckerei Lenz");
    SetSlot(g_CurrentMandant.Strasse, "Hauptstra\xDF""e 1");
    SetSlot(g_CurrentMandant.Plz, "1010");
    SetSlot(g_CurrentMandant.Ort, "Wien");
    SetSlot(g_CurrentMandant.Telefonnummer, "01/5551234");
}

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

// The same line with the wage-slip record's amounts appended as sign and absolute value, as the
// report writes its employee lines; `count` is 78 for a first line, 76 for a next-year line.
inline std::string EmployeeLine(int count, const std::map<int, std::string>& fields) {
    std::vector<std::string> all(static_cast<std::size_t>(count));
    for (const auto& [k, value] : fields) all.at(static_cast<std::size_t>(k - 1)) = value;
    DGMExportRecords::AppendSignedAmounts(all);
    std::string line;
    for (const std::string& field : all) line += field + ";";
    return line;
}

// The report without the employer and wage-slip records (the lines beginning with 'I' or 'L'),
// which the tests read back through the wage-slip module.
inline std::string WithoutSlipRecords(const std::string& bytes) {
    std::string rest;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        if (bytes[start] != 'I' && bytes[start] != 'L') rest += bytes.substr(start, end - start);
        start = end;
    }
    return rest;
}
