#include "platform/ui/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

constexpr platform::ui::ProgramInfo kProgram{"tarvenza", "Tarvenza", "2026.12", "Lohnverrechnung."};

}  // namespace

// What the information options print, and that every other command line starts the program.
TEST(CommandLine, HelpAndVersionAreAnsweredBeforeTheProgramStarts) {
    const std::string help = "Aufruf: tarvenza [Option …]\n"
                             "Lohnverrechnung.\n\n"
                             "Optionen:\n"
                             "  -h, --help     diese Hilfe zeigen und beenden\n"
                             "  -v, --version  die Version zeigen und beenden\n\n"
                             "Dazu nimmt das Programm die Optionen von Qt an, etwa „-platform offscreen“.\n";
    const struct {
        std::vector<std::string> arguments;
        std::optional<int> exitCode;
        std::string out;
    } cases[] = {
        {{"--help"}, 0, help},
        {{"-h"}, 0, help},
        {{"-platform", "offscreen", "--help"}, 0, help},
        {{"--version"}, 0, "Tarvenza 2026.12\n"},
        {{"-v"}, 0, "Tarvenza 2026.12\n"},
        {{"--help", "--version"}, 0, help},
        {{}, std::nullopt, ""},
        {{"-platform", "offscreen"}, std::nullopt, ""},
        {{"--hilfe"}, std::nullopt, ""},
        {{"-help"}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::ostringstream out;
        EXPECT_EQ(platform::ui::answerInformationOptions(c.arguments, kProgram, out), c.exitCode);
        EXPECT_EQ(out.str(), c.out);
    }
}

// What Qt leaves of the command line ends the program with the usual exit code and a hint.
TEST(CommandLine, ArgumentsQtLeavesAreRefused) {
    const struct {
        std::vector<std::string> arguments;
        std::optional<int> exitCode;
        std::string err;
    } cases[] = {
        {{}, std::nullopt, ""},
        {{"--hilfe"}, 2, "tarvenza: unbekannte Option „--hilfe“\nWeitere Informationen mit „tarvenza --help“.\n"},
        {{"-x", "Lohn.txt"}, 2, "tarvenza: unbekannte Option „-x“\nWeitere Informationen mit „tarvenza --help“.\n"},
        {{"Lohn.txt"}, 2, "tarvenza: unerwartetes Argument „Lohn.txt“\nWeitere Informationen mit „tarvenza --help“.\n"},
        {{"-"}, 2, "tarvenza: unerwartetes Argument „-“\nWeitere Informationen mit „tarvenza --help“.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::ostringstream err;
        EXPECT_EQ(platform::ui::refuseOtherArguments(c.arguments, kProgram, err), c.exitCode);
        EXPECT_EQ(err.str(), c.err);
    }
}
