#pragma once

#include <memory>
#include <string>

#include "tax_engine/CBlowfishCipher.h"

// Reads a parameter file for one table retrieval: sets up the cipher with the key in force
// (ECB, zero fill, zero initial vector) and decrypts the whole file.
class CParamFileDecoder {
public:
    CParamFileDecoder();
    ~CParamFileDecoder();
    CParamFileDecoder(const CParamFileDecoder&) = delete;
    CParamFileDecoder& operator=(const CParamFileDecoder&) = delete;

    // out becomes the file's text (single-byte, as stored). Every failure leaves as a
    // std::runtime_error naming the file; out is then unchanged. Returns true.
    bool DecryptToText(std::string path, std::string& out);

private:
    std::unique_ptr<CBlowfishCipher> m_cipher;
};
