#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::dao {

// Deriving a file's encryption key from its password is made slow on purpose (many thousand
// rounds of PBKDF2), and the engine pays it on every connection: a program that opens its client
// file for each store paid it each time. The key of a file is derived once per process here, from
// the salt the engine keeps in the file's first bytes, with the engine's own derivation, and handed
// to the engine as a raw key. Returns the raw key in the engine's form ("x'<key><salt>'"), or
// nothing when the file holds no salt yet. Whether the key is right is only known when the engine
// reads the file: a caller that is refused falls back to the password itself (a file made with
// other derivation settings, a wrong password) and calls forgetDerivedKey. Thread-safe; the
// cache is small and wiped when an entry leaves it.
std::optional<std::string> derivedFileKey(const std::filesystem::path& file, std::string_view password);
void forgetDerivedKey(const std::filesystem::path& file, std::string_view password);

// Overwrites a key's bytes before its memory is given back.
void wipeKey(std::string& key);

}  // namespace platform::dao
