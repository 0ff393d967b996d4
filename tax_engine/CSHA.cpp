#include "tax_engine/CSHA.h"

#include <stdexcept>

CSHA::CSHA() { sha256_init(&m_context); }

void CSHA::AddData(const unsigned char* data, std::size_t length) {
    if (length == 0) throw std::runtime_error("FileCrypt ERROR: in CSHA::AddData(), Data Length should be > 0!");
    sha256_update(&m_context, length, data);
    m_dataAdded = true;
}

void CSHA::FinalDigest(unsigned char* digest) {
    if (!m_dataAdded) {
        throw std::runtime_error("FileCrypt ERROR: in CSHA::FinalDigest(), No data Added before call!");
    }
    sha256_digest(&m_context, kDigestSize, digest);  // also resets the context
    m_dataAdded = false;
}
