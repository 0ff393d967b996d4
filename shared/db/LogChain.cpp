#include "shared/db/LogChain.h"

#include <nettle/sha2.h>
#include <sodium.h>

#include <charconv>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/dao/DatabaseError.h"

namespace log_chain {

namespace {

void InitSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw platform::dao::DatabaseError(1, "Die Prüfsummen des Änderungsprotokolls können nicht gebildet werden.",
                                           "");
    }
}

// Each part with its length before it, so that no two different rows give the same bytes.
void Put(std::string& buffer, std::string_view part) {
    const auto n = static_cast<std::uint32_t>(part.size());
    const char length[4] = {static_cast<char>(n & 255), static_cast<char>((n >> 8) & 255),
                            static_cast<char>((n >> 16) & 255), static_cast<char>((n >> 24) & 255)};
    buffer.append(length, 4);
    buffer.append(part);
}

// A number as its decimal text.
void Put(std::string& buffer, std::int64_t number) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, number).ptr;
    Put(buffer, std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace

std::string Hex(std::span<const unsigned char> bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out(2 * bytes.size(), '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    return out;
}

std::optional<std::string> BytesOfHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    const auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;  // upper case too: its bytes would give another text back
    };
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = value(hex[2 * i]);
        const int low = value(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<char>(high * 16 + low);
    }
    return bytes;
}

bool IsSaltAsWritten(std::string_view salt) {
    return salt.size() == 2 * kSaltBytes && BytesOfHex(salt).has_value();
}

std::string NewSalt() { return Hex(NewSaltBytes()); }

namespace {

// Random bytes drawn from the system's generator a page at a time: a batch run logs thousands of
// rows, each with a salt and the first of an employee with his secret, and each draw is a call
// into the kernel. No byte is handed out twice; each is wiped from the page as it is handed out.
void DrawRandom(unsigned char* out, std::size_t n) {
    InitSodium();
    struct Pool {
        unsigned char bytes[4096];
        std::size_t used = sizeof bytes;
    };
    thread_local Pool pool;
    static_assert(kKeyBytes <= sizeof pool.bytes && kSaltBytes <= sizeof pool.bytes);
    if (pool.used + n > sizeof pool.bytes) {
        randombytes_buf(pool.bytes, sizeof pool.bytes);
        pool.used = 0;
    }
    std::memcpy(out, pool.bytes + pool.used, n);
    sodium_memzero(pool.bytes + pool.used, n);
    pool.used += n;
}

}  // namespace

Salt NewSaltBytes() {
    Salt salt;
    DrawRandom(salt.data(), salt.size());
    return salt;
}

std::string PersonalDigest(std::string_view salt, std::string_view whose, std::string_view oldValue,
                           std::string_view newValue, std::string_view reason) {
    std::string buffer;
    return PersonalDigest(salt, whose, oldValue, newValue, reason, buffer);
}

std::string PersonalDigest(std::string_view salt, std::string_view whose, std::string_view oldValue,
                           std::string_view newValue, std::string_view reason, std::string& buffer) {
    return Hex(PersonalDigestBytes(salt, whose, oldValue, newValue, reason, buffer));
}

Digest PersonalDigestBytes(std::string_view salt, std::string_view whose, std::string_view oldValue,
                           std::string_view newValue, std::string_view reason, std::string& buffer) {
    InitSodium();
    buffer.clear();
    Put(buffer, whose);
    Put(buffer, oldValue);
    Put(buffer, newValue);
    Put(buffer, reason);
    Digest out;
    if (crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(buffer.data()),
                           buffer.size(), reinterpret_cast<const unsigned char*>(salt.data()), salt.size()) != 0) {
        throw platform::dao::DatabaseError(1, "Die Prüfsumme einer Zeile des Änderungsprotokolls kann nicht gebildet werden.",
                                           "");
    }
    return out;
}

Key NewKey() {
    Key key;
    DrawRandom(key.data(), key.size());
    return key;
}

Digest KeyedPersonalDigestBytes(std::span<const unsigned char> key, std::string_view salt, std::string_view whose,
                                std::string_view oldValue, std::string_view newValue, std::string_view reason,
                                std::string& buffer) {
    InitSodium();
    buffer.clear();
    // Another text than the salt-keyed digest covers: neither is ever taken for the other.
    Put(buffer, "Tarvenza-Pruefwert-2");
    Put(buffer, salt);
    Put(buffer, whose);
    Put(buffer, oldValue);
    Put(buffer, newValue);
    Put(buffer, reason);
    Digest out;
    if (key.size() != kKeyBytes ||
        crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(buffer.data()),
                           buffer.size(), key.data(), key.size()) != 0) {
        throw platform::dao::DatabaseError(1, "Die Prüfsumme einer Zeile des Änderungsprotokolls kann nicht gebildet werden.",
                                           "");
    }
    return out;
}

std::string RowHash(std::string_view previousHash, const HashedParts& p) {
    std::string buffer;
    return RowHash(previousHash, p, buffer);
}

std::string RowHash(std::string_view previousHash, const HashedParts& p, std::string& buffer) {
    return Hex(RowHashBytes(previousHash, p, buffer));
}

Digest RowHashBytes(std::string_view previousHash, const HashedParts& p, std::string& buffer) {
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
    static_assert(SHA256_DIGEST_SIZE == kDigestBytes);
    Digest out;
    sha256_digest(&sha, out.size(), out.data());
    return out;
}

namespace {
FixedTime* g_fixedTime = nullptr;
}  // namespace

FixedTime::FixedTime(std::string utc) : time_(std::move(utc)), previous_(g_fixedTime) { g_fixedTime = this; }
FixedTime::~FixedTime() { g_fixedTime = previous_; }

std::string UtcNow() { return std::string(UtcNowView()); }

std::string_view UtcNowView() {
    if (g_fixedTime != nullptr) return g_fixedTime->time_;
    // The text is made again only when the second has changed.
    thread_local std::time_t made = -1;
    thread_local char text[32];
    thread_local std::size_t length = 0;
    const std::time_t now = std::time(nullptr);
    if (now != made) {
        std::tm tm{};
        gmtime_r(&now, &tm);
        length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
        made = now;
    }
    return {text, length};
}

}  // namespace log_chain
