#include "login_lib/PasswordHash.h"

#include <sodium.h>

#include <cstring>

namespace pelmora {
namespace {

bool ready() {
    // Safe to call again and again; -1 only when the library cannot start at all.
    return sodium_init() >= 0;
}

int& failingHashes() {
    static int count = 0;
    return count;
}

int& quickHashes() {
    static int count = 0;
    return count;
}

}  // namespace

std::optional<std::string> hashPassword(std::string_view password) {
    if (!ready() || failingHashes() > 0) return std::nullopt;
    const bool quick = quickHashes() > 0;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(),
                          quick ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          quick ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return std::nullopt;
    }
    return std::string(out);
}

FailingPasswordHash::FailingPasswordHash() { ++failingHashes(); }
FailingPasswordHash::~FailingPasswordHash() { --failingHashes(); }

QuickPasswordHashes::QuickPasswordHashes() { ++quickHashes(); }
QuickPasswordHashes::~QuickPasswordHashes() { --quickHashes(); }

bool isPasswordHash(std::string_view stored) {
    const std::string_view prefix = crypto_pwhash_STRPREFIX;
    return stored.size() > prefix.size() && stored.size() < crypto_pwhash_STRBYTES &&
           stored.substr(0, prefix.size()) == prefix;
}

bool verifyPassword(std::string_view stored, std::string_view typed) {
    if (!ready()) return false;
    if (isPasswordHash(stored)) {
        char hash[crypto_pwhash_STRBYTES] = {};
        std::memcpy(hash, stored.data(), stored.size());
        return crypto_pwhash_str_verify(hash, typed.data(), typed.size()) == 0;
    }
    return stored.size() == typed.size() &&
           (typed.empty() || sodium_memcmp(stored.data(), typed.data(), typed.size()) == 0);
}

}  // namespace pelmora
