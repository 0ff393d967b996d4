#pragma once

#include <stdexcept>
#include <string>

// The text of the runtime error an action raises, or "(no error)".
template <typename Action>
std::string errorText(Action&& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}
