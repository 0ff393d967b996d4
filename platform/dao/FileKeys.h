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
// nothing when the file holds no salt yet. The key is a function of salt and password alone, so a
// kept one is never stale; whether the file takes it is only known when the engine reads the file,
// and a caller that is refused hands on the password itself (a file of other derivation settings,
// a wrong password). Thread-safe; the cache is small and wiped when an entry leaves it.
std::optional<std::string> derivedFileKey(const std::filesystem::path& file, std::string_view password);

// Overwrites a key's bytes before its memory is given back.
void wipeKey(std::string& key);

}  // namespace platform::dao
