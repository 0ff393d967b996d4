#pragma once

#include <string>

namespace quembra {

// Upper-cases Windows-1252 text in place as the Windows code page does: a-z, the accented
// letters à-þ (not ÷), š, œ, ž and ÿ. ß and µ have no capital in this code page and stay.
void toUpperWindows1252(std::string& text);

}  // namespace quembra
