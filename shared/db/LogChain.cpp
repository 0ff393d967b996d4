#include "shared/db/LogChain.h"

#include <nettle/sha2.h>
#include <sodium.h>

#include <ctime>
#include <utility>

#include "platform/dao/DatabaseError.h"

namespace log_chain {

namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kDigestBytes = 32;

void InitSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw platform::dao::DatabaseError(1, "Die Prüfsummen des Änderungsprotokolls können nicht gebildet werden.",
                                           "");
    }
}

std::string Hex(const unsigned char* bytes, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out(2 * n, '0');
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    return out;
}

// Each part with its length before it, so that no two different rows give the same bytes.
void Put(std::string& buffer, std::string_view part) {
    const auto n = static_cast<std::uint32_t>(part.size());
    const char length[4] = {static_cast<char>(n & 255), static_cast<char>((n >> 8) & 255),
                            static_cast<char>((n >> 16) & 255), static_cast<char>((n >> 24) & 255)};
    buffer.append(length, 4);
    buffer.append(part);
}

void Put(std::string& buffer, std::int64_t number) { Put(buffer, std::to_string(number)); }

}  // namespace

std::string NewSalt() {
    InitSodium();
    // Drawn from the system's generator a page at a time: a batch run logs thousands of rows, and
    // each draw is a call into the kernel. No byte is handed out twice.
    struct Pool {
        unsigned char bytes[4096];
        std::size_t used = sizeof bytes;
    };
    thread_local Pool pool;
    if (pool.used + kSaltBytes > sizeof pool.bytes) {
        randombytes_buf(pool.bytes, sizeof pool.bytes);
        pool.used = 0;
    }
    const std::string salt = Hex(pool.bytes + pool.used, kSaltBytes);
    sodium_memzero(pool.bytes + pool.used, kSaltBytes);
    pool.used += kSaltBytes;
    return salt;
}

std::string PersonalDigest(std::string_view salt, std::string_view whose, std::string_view oldValue,
                           std::string_view newValue, std::string_view reason) {
    std::string buffer;
    return PersonalDigest(salt, whose, oldValue, newValue, reason, buffer);
}

std::string PersonalDigest(std::string_view salt, std::string_view whose, std::string_view oldValue,
                           std::string_view newValue, std::string_view reason, std::string& buffer) {
    InitSodium();
    buffer.clear();
    Put(buffer, whose);
    Put(buffer, oldValue);
    Put(buffer, newValue);
    Put(buffer, reason);
    unsigned char out[kDigestBytes];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(buffer.data()), buffer.size(),
                       reinterpret_cast<const unsigned char*>(salt.data()), salt.size());
    return Hex(out, sizeof out);
}

std::string RowHash(std::string_view previousHash, const HashedParts& p) {
    std::string buffer;
    return RowHash(previousHash, p, buffer);
}

std::string RowHash(std::string_view previousHash, const HashedParts& p, std::string& buffer) {
    InitSodium();
    buffer.clear();
    Put(buffer, "Tarvenza-Protokoll-1");
    Put(buffer, previousHash);
    Put(buffer, p.nr);
    Put(buffer, p.time);
    Put(buffer, p.user);
    Put(buffer, p.kind);
    Put(buffer, p.action);
    Put(buffer, p.adrId);
    Put(buffer, p.jahr);
    Put(buffer, p.monat);
    Put(buffer, p.field);
    Put(buffer, p.salt);
    Put(buffer, p.personalDigest);
    // The same SHA-256 as libsodium's, from the library that uses the processor's SHA instructions
    // where it has them: the hash is written for every row a batch run logs.
    sha256_ctx sha;
    sha256_init(&sha);
    sha256_update(&sha, buffer.size(), reinterpret_cast<const std::uint8_t*>(buffer.data()));
    unsigned char out[SHA256_DIGEST_SIZE];
    sha256_digest(&sha, sizeof out, out);
    return Hex(out, sizeof out);
}

namespace {
FixedTime* g_fixedTime = nullptr;
}  // namespace

FixedTime::FixedTime(std::string utc) : time_(std::move(utc)), previous_(g_fixedTime) { g_fixedTime = this; }
FixedTime::~FixedTime() { g_fixedTime = previous_; }

std::string UtcNow() {
    if (g_fixedTime != nullptr) return g_fixedTime->time_;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

}  // namespace log_chain
