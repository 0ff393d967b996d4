#include "platform/dao/FileKeys.h"

#include <nettle/pbkdf2.h>
#include <nettle/sha2.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>

namespace platform::dao {
namespace {

// The engine's derivation of a file key (SQLCipher 3 defaults): PBKDF2 with HMAC-SHA1 over
// 64,000 rounds, a 16-byte salt at the start of the file and a 256-bit key.
constexpr unsigned kRounds = 64000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;
// A process has one client file open and, now and then, another: a few entries are plenty.
constexpr std::size_t kEntries = 8;

using Salt = std::array<std::uint8_t, kSaltBytes>;
using Digest = std::array<std::uint8_t, SHA256_DIGEST_SIZE>;

struct Entry {
    Salt salt{};
    // The password is not kept: only its digest, to find the entry again.
    Digest password{};
    std::array<std::uint8_t, kKeyBytes> key{};
};

void wipe(void* data, std::size_t size) { explicit_bzero(data, size); }

struct Cache {
    ~Cache() {
        for (Entry& entry : entries) wipe(&entry, sizeof entry);
    }
    std::mutex mutex;
    std::deque<Entry> entries;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

std::optional<Salt> readSalt(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    Salt salt{};
    if (!in.read(reinterpret_cast<char*>(salt.data()), salt.size())) return std::nullopt;
    return salt;
}

Digest digestOf(std::string_view password) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, password.size(), reinterpret_cast<const std::uint8_t*>(password.data()));
    Digest digest{};
    sha256_digest(&context, digest.size(), digest.data());
    return digest;
}

// The kept entry of salt and password, copied out; false when there is none.
bool findKept(const Salt& salt, const Digest& password, Entry& out) {
    std::lock_guard lock(cache().mutex);
    for (const Entry& entry : cache().entries) {
        if (entry.salt == salt && entry.password == password) {
            out = entry;
            return true;
        }
    }
    return false;
}

void keep(const Entry& entry) {
    std::lock_guard lock(cache().mutex);
    auto& entries = cache().entries;
    if (entries.size() == kEntries) {
        wipe(&entries.front(), sizeof entries.front());
        entries.pop_front();
    }
    entries.push_back(entry);
}

void appendHex(std::string& out, const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
}

}  // namespace

void wipeKey(std::string& key) {
    wipe(key.data(), key.size());
    key.clear();
}

std::optional<std::string> derivedFileKey(const std::filesystem::path& file, std::string_view password) {
    const std::optional<Salt> salt = readSalt(file);
    if (!salt) return std::nullopt;
    Entry entry;
    entry.salt = *salt;
    entry.password = digestOf(password);
    if (!findKept(entry.salt, entry.password, entry)) {
        // Derived outside the lock: it takes a while, and two threads deriving one key at once
        // only do the work twice.
        pbkdf2_hmac_sha1(password.size(), reinterpret_cast<const std::uint8_t*>(password.data()), kRounds,
                         entry.salt.size(), entry.salt.data(), entry.key.size(), entry.key.data());
        keep(entry);
    }
    std::string raw;
    raw.reserve(3 + 2 * (kKeyBytes + kSaltBytes));
    raw += "x'";
    appendHex(raw, entry.key.data(), entry.key.size());
    appendHex(raw, entry.salt.data(), entry.salt.size());
    raw += "'";
    wipe(&entry, sizeof entry);
    return raw;
}

}  // namespace platform::dao
