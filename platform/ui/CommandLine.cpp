#include "platform/ui/CommandLine.h"

#include <algorithm>

namespace platform::ui {

namespace {

bool contains(const std::vector<std::string>& arguments, std::string_view shortName, std::string_view longName) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [&](const std::string& argument) { return argument == shortName || argument == longName; });
}

}  // namespace

std::optional<int> answerInformationOptions(const std::vector<std::string>& arguments, const ProgramInfo& program,
                                            std::ostream& out) {
    if (contains(arguments, "-h", "--help")) {
        out << "Aufruf: " << program.command << " [Option …]\n"
            << program.summary << "\n\n"
            << "Optionen:\n"
            << "  -h, --help     diese Hilfe zeigen und beenden\n"
            << "  -v, --version  die Version zeigen und beenden\n\n"
            << "Dazu nimmt das Programm die Optionen von Qt an, etwa „-platform offscreen“.\n";
        out.flush();
        return 0;
    }
    if (contains(arguments, "-v", "--version")) {
        out << program.name << ' ' << program.version << '\n';
        out.flush();
        return 0;
    }
    return std::nullopt;
}

std::optional<int> refuseOtherArguments(const std::vector<std::string>& arguments, const ProgramInfo& program,
                                        std::ostream& err) {
    if (arguments.empty()) return std::nullopt;
    const std::string& first = arguments.front();
    const bool option = first.size() > 1 && first.front() == '-';
    err << program.command << ": " << (option ? "unbekannte Option" : "unerwartetes Argument") << " „" << first
        << "“\n"
        << "Weitere Informationen mit „" << program.command << " --help“.\n";
    err.flush();
    return 2;
}

}  // namespace platform::ui
