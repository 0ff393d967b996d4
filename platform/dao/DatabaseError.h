#pragma once

#include <stdexcept>
#include <string>

namespace platform::dao {

// Every failure of the database layer. Carries the engine's result code, a German description
// for the user, and what was being done (operation, file, statement text) for the extended
// details. Bound values and keys never appear in it.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, std::string description, std::string context,
                  std::string engineMessage = {});

    // The engine's extended result code.
    int code() const { return code_; }
    const std::string& description() const { return description_; }
    const std::string& context() const { return context_; }
    // The engine's own (English) text; empty for failures this layer detects itself.
    const std::string& engineMessage() const { return engineMessage_; }

    // The German description of an engine result code.
    static std::string describe(int code);

private:
    int code_;
    std::string description_;
    std::string context_;
    std::string engineMessage_;
};

}  // namespace platform::dao
