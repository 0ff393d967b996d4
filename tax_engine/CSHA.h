#pragma once

#include <cstddef>

#include <nettle/sha2.h>

// SHA-256 over data added in pieces; after FinalDigest the object starts anew.
class CSHA {
public:
    static constexpr int kDigestSize = 32;

    CSHA();

    void AddData(const unsigned char* data, std::size_t length);
    // Writes the 32-byte digest (the usual big-endian byte order).
    void FinalDigest(unsigned char* digest);

private:
    sha256_ctx m_context;
    bool m_dataAdded = false;
};
