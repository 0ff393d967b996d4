#pragma once

#include <string>
#include <string_view>

#include "tax_engine/RanvoldExport.h"

// The parameter files' key is a setting of the program, which passes the value from its profile
// at start; until it does, the default below is in force. The files use the key's Latin-1 bytes.

// The default as the profile stores it (UTF-8 text).
inline constexpr std::string_view kDefaultParamFileKey = "QWe5#rtYU!pLKm8%274*6é+bNMHjkl-ZX=c3vb1";

// Sets the key from its UTF-8 text. An empty key, or one with a character that has no single
// byte, is refused (false) and the key in force stays.
RANVOLD_API bool SetParamFileKey(std::string_view utf8Key);

// The single-byte key in force.
const std::string& ParamFileKeyBytes();
