// The hashes that chain a change log's rows: the rows on file were hashed by earlier versions of
// this code, so every byte that enters a hash and the hash function itself must stay as they are.

#include "shared/db/LogChain.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "platform/dao/DatabaseError.h"

namespace {

// The bytes a row's hash covers, laid out independently of the code under test: each part with
// its length (four bytes, lowest first) before it, numbers as decimal text.
std::string Part(const std::string& text) {
    const auto n = static_cast<std::uint32_t>(text.size());
    std::string bytes{static_cast<char>(n & 255), static_cast<char>((n >> 8) & 255),
                      static_cast<char>((n >> 16) & 255), static_cast<char>((n >> 24) & 255)};
    return bytes + text;
}

std::string Sha256Hex(const std::string& bytes) {
    unsigned char out[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(out, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : out) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

struct RowCase {
    const char* previous;
    std::int64_t nr;
    const char *time, *user, *kind, *action;
    std::int64_t adrId, jahr, monat;
    const char *field, *salt;
    const char *whose, *oldValue, *newValue, *reason;
    const char* digest;  // as written by the versions before
    const char* hash;    // as written by the versions before
};

const RowCase kRows[] = {
    {"", 1, "2026-12-16T10:00:00Z", "Anna", "Protokoll", "Protokoll begonnen", 0, 0, 0, "",
     "00112233445566778899aabbccddeeff", "", "", "", "",
     "84819c669a084450bf0c9ef6bd4fae682841ad792e0de799cc2a3b9efcc66109",
     "e7f8d452c1f65497f5e1f181a53e7ccc7f7fd053783701841ea3821ea807f05c"},
    {"e7f8d452c1f65497f5e1f181a53e7ccc7f7fd053783701841ea3821ea807f05c", 123456, "2026-06-30T23:59:59Z", "Bernd",
     "Monat", "angelegt", 4711, 2026, 6, "Monat", "ffeeddccbbaa99887766554433221100", "Huber Eva", "",
     "Brutto 2.345,67, SV 412,30, LSt 123,45, Netto 1.809,92", "Korrektur Überstunden",
     "8091b9bb2e41ea368ce62b6428f3dd3d3a4bb0a512a825a06a9ac0c4a21a9c7f",
     "3fb36f687c8c243905f623f9a22d428403038a77ff90e49c924dbca43a91a97a"},
};

}  // namespace

// The parts of a row case the chain hashes, with `digest` as its personal digest (views: valid
// while the case and the digest are).
log_chain::HashedParts PartsOf(const RowCase& c, std::string_view digest) {
    return log_chain::PartsOfRow(c, digest);
}

// A row hashed today gives the hash a row of the same contents was given before, and that hash
// is the bare SHA-256 of the documented bytes: rows written before and after a change of this
// code check as one chain.
TEST(LogChainTest, RowHashesStayThoseOfTheRowsOnFile) {
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.nr);
        const std::string digest = log_chain::PersonalDigest(c.salt, c.whose, c.oldValue, c.newValue, c.reason);
        EXPECT_EQ(digest, c.digest);
        const log_chain::HashedParts parts = PartsOf(c, digest);
        std::string buffer = "left over from the row before";
        EXPECT_EQ(log_chain::RowHash(c.previous, parts), c.hash);
        EXPECT_EQ(log_chain::RowHash(c.previous, parts, buffer), c.hash);
        const std::string bytes = Part("Tarvenza-Protokoll-1") + Part(c.previous) + Part(std::to_string(c.nr)) +
                                  Part(c.time) + Part(c.user) + Part(c.kind) + Part(c.action) +
                                  Part(std::to_string(c.adrId)) + Part(std::to_string(c.jahr)) +
                                  Part(std::to_string(c.monat)) + Part(c.field) + Part(c.salt) + Part(digest);
        EXPECT_EQ(Sha256Hex(bytes), c.hash);
    }
}

// A log that keeps its salts, digests and hashes as bytes chains the same hex the rows before it
// hashed: the bytes give back that very text, and a text that is not the hex of its own bytes
// (upper case, an odd length, another letter) is not taken for bytes.
TEST(LogChainTest, BytesGiveBackTheHexTheChainCovers) {
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.nr);
        std::string buffer;
        const log_chain::Digest digest =
            log_chain::PersonalDigestBytes(c.salt, c.whose, c.oldValue, c.newValue, c.reason, buffer);
        EXPECT_EQ(log_chain::Hex(digest), c.digest);
        const log_chain::HashedParts parts = PartsOf(c, c.digest);
        EXPECT_EQ(log_chain::Hex(log_chain::RowHashBytes(c.previous, parts, buffer)), c.hash);
        for (const char* hex : {c.salt, c.digest, c.hash}) {
            const std::optional<std::string> bytes = log_chain::BytesOfHex(hex);
            ASSERT_TRUE(bytes.has_value()) << hex;
            EXPECT_EQ(bytes->size() * 2, std::string(hex).size());
            EXPECT_EQ(log_chain::Hex({reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()}), hex);
        }
    }
    for (const char* notOwnHex : {"00112233445566778899AABBCCDDEEFF", "0011223", "00112233445566778899aabbccddeefg",
                                  "00 11"}) {
        EXPECT_FALSE(log_chain::BytesOfHex(notOwnHex).has_value()) << notOwnHex;
    }
    const log_chain::Salt a = log_chain::NewSaltBytes();
    const log_chain::Salt b = log_chain::NewSaltBytes();
    EXPECT_NE(a, b);
    EXPECT_EQ(log_chain::NewSalt().size(), 2 * log_chain::kSaltBytes);
}

// Salts and secrets are drawn from one store of random bytes, a page at a time, and each byte is
// wiped as it is handed out: over several pages, drawn in turn, none is handed out twice and none
// is a wiped one (all zeros).
TEST(LogChainTest, SaltsAndSecretsDrawnInTurnNeverShareBytes) {
    std::set<std::string> drawn;
    const auto take = [&drawn](std::span<const unsigned char> bytes) {
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_NE(text, std::string(bytes.size(), '\0'));
        // Any 16 bytes of it seen before would be bytes handed out twice.
        for (std::size_t at = 0; at + log_chain::kSaltBytes <= text.size(); at += log_chain::kSaltBytes) {
            EXPECT_TRUE(drawn.insert(text.substr(at, log_chain::kSaltBytes)).second);
        }
    };
    for (int i = 0; i < 300; ++i) {  // some 14,000 bytes: past the end of three pages
        take(log_chain::NewKey());
        take(log_chain::NewSaltBytes());
    }
}

// A salt the digest cannot take as its key makes no digest: the refusal is an error, never a digest
// of whatever the memory held; only the salt the program writes is one.
TEST(LogChainTest, ASaltTheDigestCannotTakeIsRefused) {
    std::string buffer;
    EXPECT_THROW(log_chain::PersonalDigest(std::string(65, 'a'), "Huber Eva", "1", "2", ""), platform::dao::DatabaseError);
    EXPECT_THROW(log_chain::PersonalDigestBytes(std::string(200, '0'), "Huber Eva", "1", "2", "", buffer),
                 platform::dao::DatabaseError);
    EXPECT_EQ(log_chain::PersonalDigest(std::string(64, 'a'), "Huber Eva", "1", "2", "").size(), 64u);
    struct Case {
        std::string salt;
        bool asWritten;
    };
    const Case cases[] = {
        {log_chain::NewSalt(), true},
        {"00112233445566778899aabbccddeeff", true},
        {"00112233445566778899AABBCCDDEEFF", false},
        {"00112233445566778899aabbccddee", false},
        {"00112233445566778899aabbccddeeff00", false},
        {"00112233445566778899aabbccddeefg", false},
        {"", false},
        {std::string(130, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(log_chain::IsSaltAsWritten(c.salt), c.asWritten) << c.salt;
}

// The time a row keeps is the second it was written in, whether made anew or taken from the text
// made earlier in the same second, and a fixed time holds while it lives.
TEST(LogChainTest, TheTimeIsTheCurrentSecondInUtc) {
    for (int i = 0; i < 3; ++i) {
        const std::time_t before = std::time(nullptr);
        const std::string text(log_chain::UtcNowView());
        const std::time_t after = std::time(nullptr);
        std::tm tm{};
        ASSERT_EQ(text.size(), 20u);
        ASSERT_EQ(std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                              &tm.tm_hour, &tm.tm_min, &tm.tm_sec),
                  6);
        tm.tm_year -= 1900;
        tm.tm_mon -= 1;
        const std::time_t at = timegm(&tm);
        EXPECT_GE(at, before);
        EXPECT_LE(at, after);
        EXPECT_EQ(log_chain::UtcNow().size(), 20u);
    }
    {
        const log_chain::FixedTime fixed("2018-05-31T22:00:00Z");
        EXPECT_EQ(log_chain::UtcNowView(), "2018-05-31T22:00:00Z");
        EXPECT_EQ(log_chain::UtcNow(), "2018-05-31T22:00:00Z");
    }
    EXPECT_NE(log_chain::UtcNowView(), "2018-05-31T22:00:00Z");
}
