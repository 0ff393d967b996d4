#pragma once

#include <string>

// Interface of the parameter-file cipher: block processing in the chaining mode in force,
// the check header that guards a file, and the whole-file operations. Unusable until the
// implementation is initialised with a key.
class CBlockCipher {
public:
    CBlockCipher() = default;
    CBlockCipher(const CBlockCipher&) = default;
    CBlockCipher& operator=(const CBlockCipher&) = default;
    virtual ~CBlockCipher() = default;

    static constexpr int kCheckHeaderSize = 32;

    virtual void GetCheckHeader(unsigned char* header) const = 0;
    virtual void EncryptBlocks(const unsigned char* in, unsigned char* out, unsigned length) = 0;
    virtual void DecryptBlocks(const unsigned char* in, unsigned char* out, unsigned length) = 0;
    virtual void EncryptFile(const std::string& inputPath, const std::string& outputPath) = 0;
    virtual void DecryptFile(const std::string& inputPath, const std::string& outputPath) = 0;
    virtual void DecryptFileToText(const std::string& path, std::string& text) = 0;
    virtual void ResetChain() = 0;

    bool IsInitialized() const { return m_initialized; }

protected:
    bool m_initialized = false;
};
