#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace platform::dao {

// One value bound to a statement or read from a column: Null, a whole number, a double or UTF-8
// text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

}  // namespace platform::dao
