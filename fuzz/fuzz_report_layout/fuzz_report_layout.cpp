// Arbitrary bytes as a report layout file: the reader and the check against a job's names.
// A refused file is an ordinary outcome, but its error must name a line of the input; a layout
// it accepts must keep within the reader's bounds and point only at lines the input has.
#include "platform/report/ReportLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace platform::report;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

int lineCount = 0;

void checkLine(int line) { check(line >= 1 && line <= lineCount); }

// "Zeile N: ..." with N a line of the input.
void checkErrorNamesALine(const std::string& error) {
    check(error.rfind("Zeile ", 0) == 0);
    const std::size_t colon = error.find(':');
    check(colon != std::string::npos && colon > 6 && colon - 6 <= 7);
    checkLine(std::stoi(error.substr(6, colon - 6)));
}

bool isName(std::string_view name) {
    const auto start = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    return !name.empty() && name.size() <= kMaxNameLength && start(name.front()) &&
           std::all_of(name.begin(), name.end(), [&](char c) { return start(c) || (c >= '0' && c <= '9'); });
}

std::size_t checkLines(const std::vector<TextLine>& lines) {
    check(lines.size() <= kMaxLines);
    std::size_t variables = 0;
    for (const TextLine& line : lines) {
        checkLine(line.line);
        check(line.text.size() <= kMaxTextLength);
        for (const TextPart& part : line.parts) {
            checkLine(part.line);
            check(part.line >= line.line);
            check(!part.text.empty());
            if (part.isVariable) {
                check(isName(part.text));
                ++variables;
            }
        }
    }
    return variables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Line breaks as the reader counts them: "\n", "\r\n" or a lone "\r".
    lineCount = 1;
    for (std::size_t i = 0; i < size; ++i) {
        if (input[i] == '\n' || (input[i] == '\r' && (i + 1 == size || input[i + 1] != '\n'))) ++lineCount;
    }

    std::string error;
    const std::optional<ReportLayout> layout = ReadReportLayout(input, &error);
    if (!layout) {
        checkErrorNamesALine(error);
        return 0;
    }
    check(error.empty());

    checkLine(layout->page.line);
    check(layout->page.marginLeftMm >= 0 && layout->page.marginLeftMm + layout->page.marginRightMm < 300);
    check(layout->page.fontPointSize > 0 && !layout->page.fontFamily.empty());
    checkLine(layout->tableLine);
    check(!layout->columns.empty() && layout->columns.size() <= kMaxColumns);
    for (const TableColumn& column : layout->columns) {
        checkLine(column.line);
        check(isName(column.field));
        check(column.width.value > 0);
    }
    std::size_t variables = checkLines(layout->header) + checkLines(layout->employee) + checkLines(layout->footer);

    const std::vector<std::string> variablesKnown = {"Firmenname", "Druckdatum", "Name"};
    const std::vector<std::string> fieldsKnown = {"Monat", "Betrag"};
    const std::vector<std::string> errors = CheckReportLayout(*layout, variablesKnown, fieldsKnown);
    check(errors.size() <= variables + layout->columns.size());
    for (const std::string& e : errors) checkErrorNamesALine(e);
    return 0;
}
