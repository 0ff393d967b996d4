#pragma once

#include <optional>
#include <string>
#include <string_view>

// Passwords of the administration database: stored as Argon2id hashes, never as typed. A stored
// value that is not a hash is a password kept in the clear by an older database; it still
// matches byte for byte until the next login replaces it with its hash.
namespace pelmora {

// The hash of a password; nothing when the hash could not be made (out of memory).
std::optional<std::string> hashPassword(std::string_view password);

// What the clerk is told when a password could not be hashed and so was not stored.
inline constexpr const char* kHashFailedText =
    "Das Password konnte nicht verschlüsselt gespeichert werden.";

// Test seam: while an object lives every hash fails, as when the library cannot get its memory.
class FailingPasswordHash {
public:
    FailingPasswordHash();
    ~FailingPasswordHash();
    FailingPasswordHash(const FailingPasswordHash&) = delete;
    FailingPasswordHash& operator=(const FailingPasswordHash&) = delete;
};

// Test seam: while an object lives, hashes are made with the library's smallest work factors.
// Verifying reads the factors from the stored hash, so a login against such a hash behaves as
// against any other; a test suite that sets up users and logs in hundreds of times spends its
// time in the program instead of in the hash.
class QuickPasswordHashes {
public:
    QuickPasswordHashes();
    ~QuickPasswordHashes();
    QuickPasswordHashes(const QuickPasswordHashes&) = delete;
    QuickPasswordHashes& operator=(const QuickPasswordHashes&) = delete;
};

// Whether the stored value is a hash rather than a password kept in the clear.
bool isPasswordHash(std::string_view stored);

// Whether the typed password is the one stored: a hash is verified, a clear value compared
// byte for byte. Letter case counts.
bool verifyPassword(std::string_view stored, std::string_view typed);

}  // namespace pelmora
