#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include <nettle/blowfish.h>

#include "tax_engine/CBlockCipher.h"

// Blowfish (Nettle) over 8-byte blocks in ECB, CBC or 64-bit CFB, with the chaining and the
// filling of a file's last block done here. A file is the 32-byte check header followed by the
// encrypted blocks. Re-initialising with the same key keeps the subkeys and takes the new
// settings.
class CBlowfishCipher : public CBlockCipher {
public:
    enum Mode { ECB = 0, CBC = 1, CFB = 2 };
    enum FillMode { FillZeros = 0, FillBlanks = 1, FillCount = 2 };
    using InitialVector = std::array<std::uint32_t, 2>;  // left and right half

    static constexpr int kBlockSize = 8;
    static constexpr int kKeyLength = 56;  // bytes the key is repeated to

    // A key shorter than 56 bytes is repeated from its start; longer keys are cut.
    void Initialize(const unsigned char* key, int keyLength, InitialVector initialVector, int mode, int fillMode);

    void GetCheckHeader(unsigned char* header) const override;
    void EncryptBlocks(const unsigned char* in, unsigned char* out, unsigned length) override;
    void DecryptBlocks(const unsigned char* in, unsigned char* out, unsigned length) override;
    void EncryptFile(const std::string& inputPath, const std::string& outputPath) override;
    void DecryptFile(const std::string& inputPath, const std::string& outputPath) override;
    // Appends the file's plain text, each piece up to its first zero byte (so zero fill
    // vanishes); pieces decrypted before an error stay appended.
    void DecryptFileToText(const std::string& path, std::string& text) override;
    void ResetChain() override;

    // Fills buffer (room for 7 more bytes) up to a multiple of 8; returns the new length.
    int Pad(unsigned char* buffer, int length) const;

    // The file operations on open streams; name is the file the messages name.
    void EncryptStream(std::istream& in, std::ostream& out);
    void DecryptStream(std::istream& in, std::ostream& out, const std::string& name);
    void DecryptStreamToText(std::istream& in, const std::string& name, std::string& text);

private:
    void RequireInitialized() const;
    static void RequireBlocks(unsigned length);
    void ReadCheckHeader(std::istream& in, const std::string& name) const;

    int m_mode = ECB;
    int m_fillMode = FillZeros;
    std::array<unsigned char, kKeyLength> m_key{};
    InitialVector m_initialVector{};
    InitialVector m_chain{};
    blowfish_ctx m_context{};
};
