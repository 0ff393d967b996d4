#include "platform/dao/FileKeys.h"

#include <nettle/pbkdf2.h>
#include <nettle/sha2.h>

#include <algorithm>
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

class Cache {
public:
    ~Cache() {
        for (Entry& entry : entries_) wipe(&entry, sizeof entry);
    }
    std::mutex mutex;
    std::deque<Entry>& entries() { return entries_; }
    void drop(std::deque<Entry>::iterator at) {
        wipe(&*at, sizeof *at);
        entries_.erase(at);
    }

private:
    std::deque<Entry> entries_;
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

std::deque<Entry>::iterator find(std::deque<Entry>& entries, const Salt& salt, const Digest& password) {
    return std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.salt == salt && entry.password == password;
    });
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
    Digest digest = digestOf(password);
    Entry entry;
    bool cached = false;
    {
        std::lock_guard lock(cache().mutex);
        auto& entries = cache().entries();
        const auto found = find(entries, *salt, digest);
        if (found != entries.end()) {
            entry = *found;
            cached = true;
        }
    }
    if (!cached) {
        // Derived outside the lock: it takes a while, and two threads deriving one key at once
        // only do the work twice.
        entry.salt = *salt;
        entry.password = digest;
        pbkdf2_hmac_sha1(password.size(), reinterpret_cast<const std::uint8_t*>(password.data()), kRounds,
                         salt->size(), salt->data(), entry.key.size(), entry.key.data());
        std::lock_guard lock(cache().mutex);
        auto& entries = cache().entries();
        if (find(entries, *salt, digest) == entries.end()) {
            if (entries.size() == kEntries) cache().drop(entries.begin());
            entries.push_back(entry);
        }
    }
    std::string raw;
    raw.reserve(3 + 2 * (kKeyBytes + kSaltBytes));
    raw += "x'";
    appendHex(raw, entry.key.data(), entry.key.size());
    appendHex(raw, salt->data(), salt->size());
    raw += "'";
    wipe(&entry, sizeof entry);
    wipe(digest.data(), digest.size());
    return raw;
}

void forgetDerivedKey(const std::filesystem::path& file, std::string_view password) {
    const std::optional<Salt> salt = readSalt(file);
    if (!salt) return;
    const Digest digest = digestOf(password);
    std::lock_guard lock(cache().mutex);
    auto& entries = cache().entries();
    const auto found = find(entries, *salt, digest);
    if (found != entries.end()) cache().drop(found);
}

}  // namespace platform::dao
