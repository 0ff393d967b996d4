#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The programs' command line in the usual form: "-h"/"--help" and "-v"/"--version" are answered
// before any window (and without a display); Qt takes its own options ("-platform", "-style",
// ...) when the application is made; anything left after that is refused with a hint.

namespace platform::ui {

struct ProgramInfo {
    std::string_view command;  // the program file's name, "tarvenza"
    std::string_view name;     // "Tarvenza"
    std::string_view version;
    std::string_view summary;  // one sentence on what the program does
};

// The arguments after the program's name. The help or the version on out and the exit code 0
// when one is asked for; nothing when the program is to start.
std::optional<int> answerInformationOptions(const std::vector<std::string>& arguments, const ProgramInfo& program,
                                            std::ostream& out);

// The arguments Qt has left. A message on err and the exit code 2 when any is left; nothing when
// the program is to start.
std::optional<int> refuseOtherArguments(const std::vector<std::string>& arguments, const ProgramInfo& program,
                                        std::ostream& err);

}  // namespace platform::ui
