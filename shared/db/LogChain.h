#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The hashes that chain the rows of a change log (the client file's and the administration
// database's): each row's SHA-256 covers its contents and the hash of the row before it; its
// personal values enter only through a digest keyed by the row's own salt (BLAKE2b), so that
// blanking them later leaves the chain whole. The chain has no secret: it finds a row changed or
// removed by other means than this code, not a log rewritten with it.
namespace log_chain {

// The parts of a row its hash covers.
struct HashedParts {
    std::int64_t nr = 0;
    std::string_view time, user, kind, action;
    std::int64_t adrId = 0, jahr = 0, monat = 0;
    std::string_view field, salt, personalDigest;
};

// The parts of a row read back from a log, its personal values entering as `personalDigest`; the
// month's place (employee, year, month) where the log's rows have one, else none. The parts refer
// to the row.
template <class LogRow>
HashedParts PartsOfRow(const LogRow& r, std::string_view personalDigest) {
    HashedParts parts;
    parts.nr = r.nr;
    parts.time = r.time;
    parts.user = r.user;
    parts.kind = r.kind;
    parts.action = r.action;
    if constexpr (requires { r.adrId; }) {
        parts.adrId = r.adrId;
        parts.jahr = r.jahr;
        parts.monat = r.monat;
    }
    parts.field = r.field;
    parts.salt = r.salt;
    parts.personalDigest = personalDigest;
    return parts;
}

inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kDigestBytes = 32;
using Salt = std::array<unsigned char, kSaltBytes>;
using Digest = std::array<unsigned char, kDigestBytes>;

// A salt, digest or hash as the chain covers it and a row shows it: lower-case hex.
std::string Hex(std::span<const unsigned char> bytes);
// The bytes of such a text; nothing when the text is not hex as Hex writes it (so that Hex of
// the bytes gives the very text back).
std::optional<std::string> BytesOfHex(std::string_view hex);

// A new row's salt: 16 random bytes as hex. Throws platform::dao::DatabaseError when the
// library that makes it cannot start.
std::string NewSalt();
// The same as bytes (Hex of them is NewSalt's text).
Salt NewSaltBytes();
// Whether a row's salt (as the chain covers it) is one the program writes: the hex of 16 bytes.
// A row with any other salt is a changed row.
bool IsSaltAsWritten(std::string_view salt);
// The digest of a row's personal values, keyed by its salt (hex). Throws
// platform::dao::DatabaseError when no digest could be made (a salt longer than a key may be).
std::string PersonalDigest(std::string_view salt, std::string_view whose, std::string_view oldValue,
                           std::string_view newValue, std::string_view reason);
// The same with a buffer the caller keeps, for a run of many rows.
std::string PersonalDigest(std::string_view salt, std::string_view whose, std::string_view oldValue,
                           std::string_view newValue, std::string_view reason, std::string& buffer);
// An employee's own secret (or the file's, for rows of no employee): the digests of his rows are
// keyed with it, so that once it is deleted with his values no guess of them can be tested.
inline constexpr std::size_t kKeyBytes = 32;
using Key = std::array<unsigned char, kKeyBytes>;
// A new secret, random. Throws platform::dao::DatabaseError when the library that makes it cannot
// start.
Key NewKey();
// The digest of a row's personal values keyed by such a secret, the row's salt (hex) among what it
// covers, so that equal values in two rows give two digests. Throws platform::dao::DatabaseError
// when no digest could be made (a key that is not kKeyBytes long).
Digest KeyedPersonalDigestBytes(std::span<const unsigned char> key, std::string_view salt, std::string_view whose,
                                std::string_view oldValue, std::string_view newValue, std::string_view reason,
                                std::string& buffer);
// The row's hash (64 hex digits) after `previousHash` ("" for the first row).
std::string RowHash(std::string_view previousHash, const HashedParts& parts);
std::string RowHash(std::string_view previousHash, const HashedParts& parts, std::string& buffer);
// Both as bytes, for a log that keeps them so: Hex of them is the text the functions above give.
Digest PersonalDigestBytes(std::string_view salt, std::string_view whose, std::string_view oldValue,
                           std::string_view newValue, std::string_view reason, std::string& buffer);
Digest RowHashBytes(std::string_view previousHash, const HashedParts& parts, std::string& buffer);
// The time now in UTC, as a row keeps it: "YYYY-MM-DDTHH:MM:SSZ".
std::string UtcNow();
// The same without making a text each time (a run logs thousands of rows in one second): valid
// until the next call on the same thread.
std::string_view UtcNowView();

// Test seam: while one lives, UtcNow answers its time instead of the machine's, so that a test can
// make rows of another day (what the keeping period counts is their date). They nest; the newest
// holds. Made and ended on one thread while no other writes rows.
class FixedTime {
public:
    explicit FixedTime(std::string utc);
    ~FixedTime();
    FixedTime(const FixedTime&) = delete;
    FixedTime& operator=(const FixedTime&) = delete;

private:
    friend std::string_view UtcNowView();
// The same without making a text each time (a run logs thousands of rows in one second): valid
// until the next call on the same thread.
std::string_view UtcNowView();
    std::string time_;
    FixedTime* previous_;
};

}  // namespace log_chain
