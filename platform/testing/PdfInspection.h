#pragma once

#include <QRegularExpression>
#include <QString>

#include <stdio.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// What tests read back from the PDF files the program prints, through poppler's tools.

// Runs a shell command and returns what it wrote to standard output ("" when it could not run).
inline std::string commandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
    return output;
}

inline std::string quoted(const std::filesystem::path& file) { return "'" + file.string() + "'"; }

// A field of pdfinfo's report ("Pages", "Title"); "" when the file is missing.
inline std::string pdfInfo(const std::filesystem::path& pdf, const std::string& field) {
    std::istringstream report(commandOutput("pdfinfo " + quoted(pdf) + " 2>/dev/null"));
    for (std::string line; std::getline(report, line);) {
        if (line.rfind(field + ":", 0) != 0) continue;
        const auto value = line.find_first_not_of(' ', field.size() + 1);
        return value == std::string::npos ? std::string{} : line.substr(value);
    }
    return {};
}

// A page's text lines as laid out, blanks between words cut to one, empty lines left out.
inline std::vector<std::string> pageLines(const std::filesystem::path& pdf, int page) {
    const std::string n = std::to_string(page);
    const QString text = QString::fromStdString(
        commandOutput("pdftotext -layout -f " + n + " -l " + n + " " + quoted(pdf) + " - 2>/dev/null"));
    std::vector<std::string> lines;
    for (const QString& line : text.split(QRegularExpression("[\r\n\f]+"))) {
        const QString simple = line.simplified();
        if (!simple.isEmpty()) lines.push_back(simple.toStdString());
    }
    return lines;
}
