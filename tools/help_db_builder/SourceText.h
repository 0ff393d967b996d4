#pragma once

#include <string>
#include <string_view>

// The help sources are written in UTF-8; the database holds Windows-1252. Throws
// std::runtime_error naming `what` when a character has no Windows-1252 form.
std::string ToWindows1252(std::string_view utf8, std::string_view what);
