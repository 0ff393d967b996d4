#pragma once

#include <cstddef>
#include <string_view>

namespace pelmora {

// Puts a UTF-8 text into a fixed single-byte slot of a record handed to the program: converted
// to Windows-1252 (a letter the code page lacks as its Latin base letter, as the client dialog
// stores it; a character without one, in a record stored before, becomes '?'), cut to size - 1 bytes, so the
// cut falls between characters, and the rest of the slot zeroed.
void copyToSlot(char* slot, std::size_t size, std::string_view utf8);

template <std::size_t N>
void copyToSlot(char (&slot)[N], std::string_view utf8) {
    copyToSlot(slot, N, utf8);
}

}  // namespace pelmora
