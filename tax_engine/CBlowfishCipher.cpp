#include "tax_engine/CBlowfishCipher.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "tax_engine/CDoubleBuffering.h"
#include "tax_engine/CSHA.h"

namespace {

// Our own constant in front of the key in the check header; writer and reader share it.
constexpr char kCheckWord[] = "PARAMCHK";

// Files are read through one buffer of this size in pieces of this length.
constexpr int kBufferSize = 1024;
constexpr int kPieceLength = 384;

using Block = std::array<unsigned char, CBlowfishCipher::kBlockSize>;

Block toBlock(const CBlowfishCipher::InitialVector& words) {
    Block block{};
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < 4; ++i) block[half * 4 + i] = static_cast<unsigned char>(words[half] >> (24 - 8 * i));
    }
    return block;
}

CBlowfishCipher::InitialVector toWords(const unsigned char* bytes) {
    CBlowfishCipher::InitialVector words{};
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < 4; ++i) words[half] = (words[half] << 8) | bytes[half * 4 + i];
    }
    return words;
}

std::runtime_error cannotOpen(const std::string& path) {
    return std::runtime_error("FileCrypt ERROR: Cannot open File " + path + "!");
}

// Input and output of a file-to-file operation. Refuses one file under two names before the
// output is opened, because opening it truncates the input.
struct FilePair {
    FilePair(const std::string& inputPath, const std::string& outputName) : outputPath(outputName) {
        std::error_code error;
        if (std::filesystem::equivalent(inputPath, outputName, error)) {
            throw std::runtime_error("FileCrypt ERROR: The same File for Input and Output " + inputPath + "!");
        }
        input.open(inputPath, std::ios::binary);
        if (!input) throw cannotOpen(inputPath);
        output.open(outputName, std::ios::binary | std::ios::trunc);
        if (!output) throw cannotOpen(outputName);
    }

    void finishOutput() {
        output.flush();
        if (!output) throw std::runtime_error("FileCrypt ERROR: Cannot write File " + outputPath + "!");
    }

    std::string outputPath;
    std::ifstream input;
    std::ofstream output;
};

}  // namespace

void CBlowfishCipher::Initialize(const unsigned char* key, int keyLength, InitialVector initialVector, int mode,
                                 int fillMode) {
    if (key == nullptr) throw std::runtime_error("FileCrypt ERROR: No Key DataSpecified!");
    if (keyLength < 1) throw std::runtime_error("FileCrypt ERROR: Key Data Length should be > 0!");
    if (mode < ECB || mode > CFB) throw std::runtime_error("FileCrypt ERROR: Illegal Operation Mode!");
    if (fillMode < FillZeros || fillMode > FillCount) throw std::runtime_error("FileCrypt ERROR: Illegal Padding Mode!");

    m_fillMode = fillMode;
    m_mode = mode;
    m_initialVector = initialVector;
    m_chain = initialVector;

    std::array<unsigned char, kKeyLength> expanded{};
    for (int i = 0; i < kKeyLength; ++i) expanded[i] = key[i % keyLength];
    if (m_initialized && expanded == m_key) return;

    m_key = expanded;
    // Nettle reports a weak key (an S-box collision) but keys it all the same; such a key is
    // still plain Blowfish, so files made with it stay readable.
    blowfish_set_key(&m_context, kKeyLength, m_key.data());
    m_initialized = true;
}

void CBlowfishCipher::RequireInitialized() const {
    if (!m_initialized) throw std::runtime_error("FileCrypt ERROR: Encryption/Decryption Object not Initialized!");
}

void CBlowfishCipher::RequireBlocks(unsigned length) {
    if (length == 0 || length % kBlockSize != 0) throw std::runtime_error("Illegal Block Size!");
}

void CBlowfishCipher::GetCheckHeader(unsigned char* header) const {
    RequireInitialized();
    std::string text = kCheckWord;
    text.append(reinterpret_cast<const char*>(m_key.data()), m_key.size());
    text += std::to_string(m_mode);
    text += std::to_string(m_fillMode);
    // The header is taken over a zero-terminated text: a zero key byte ends it.
    text.resize(std::min(text.size(), text.find('\0')));
    CSHA sha;
    sha.AddData(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    sha.FinalDigest(header);
}

void CBlowfishCipher::EncryptBlocks(const unsigned char* in, unsigned char* out, unsigned length) {
    RequireInitialized();
    RequireBlocks(length);
    for (unsigned pos = 0; pos < length; pos += kBlockSize) {
        Block block{};
        if (m_mode == ECB) {
            blowfish_encrypt(&m_context, kBlockSize, block.data(), in + pos);
        } else if (m_mode == CBC) {
            Block mixed = toBlock(m_chain);
            for (int i = 0; i < kBlockSize; ++i) mixed[i] ^= in[pos + i];
            blowfish_encrypt(&m_context, kBlockSize, block.data(), mixed.data());
            m_chain = toWords(block.data());
        } else {
            const Block chain = toBlock(m_chain);
            blowfish_encrypt(&m_context, kBlockSize, block.data(), chain.data());
            for (int i = 0; i < kBlockSize; ++i) block[i] ^= in[pos + i];
            m_chain = toWords(block.data());
        }
        std::memcpy(out + pos, block.data(), kBlockSize);
    }
}

void CBlowfishCipher::DecryptBlocks(const unsigned char* in, unsigned char* out, unsigned length) {
    RequireInitialized();
    RequireBlocks(length);
    for (unsigned pos = 0; pos < length; pos += kBlockSize) {
        // in and out may be the same buffer: keep the cipher block before writing.
        const InitialVector cipherWords = toWords(in + pos);
        Block block{};
        if (m_mode == ECB) {
            blowfish_decrypt(&m_context, kBlockSize, block.data(), in + pos);
        } else if (m_mode == CBC) {
            blowfish_decrypt(&m_context, kBlockSize, block.data(), in + pos);
            const Block chain = toBlock(m_chain);
            for (int i = 0; i < kBlockSize; ++i) block[i] ^= chain[i];
        } else {
            const Block chain = toBlock(m_chain);
            blowfish_encrypt(&m_context, kBlockSize, block.data(), chain.data());
            for (int i = 0; i < kBlockSize; ++i) block[i] ^= in[pos + i];
        }
        if (m_mode != ECB) m_chain = cipherWords;
        std::memcpy(out + pos, block.data(), kBlockSize);
    }
}

void CBlowfishCipher::ResetChain() { m_chain = m_initialVector; }

int CBlowfishCipher::Pad(unsigned char* buffer, int length) const {
    RequireInitialized();
    if (length < 0) throw std::runtime_error("Illegal Block Size!");
    if (length % kBlockSize == 0) return length;
    const int added = kBlockSize - length % kBlockSize;
    const unsigned char fill = m_fillMode == FillZeros    ? 0x00
                               : m_fillMode == FillBlanks ? 0x20
                                                          : static_cast<unsigned char>(added);
    std::memset(buffer + length, fill, static_cast<std::size_t>(added));
    return length + added;
}

void CBlowfishCipher::ReadCheckHeader(std::istream& in, const std::string& name) const {
    unsigned char expected[kCheckHeaderSize];
    GetCheckHeader(expected);
    unsigned char found[kCheckHeaderSize];
    in.read(reinterpret_cast<char*>(found), kCheckHeaderSize);
    if (in.gcount() != kCheckHeaderSize || std::memcmp(found, expected, kCheckHeaderSize) != 0) {
        throw std::runtime_error("FileCrypt ERROR: File " + name + " cannot be Correctly Decrypted!");
    }
}

void CBlowfishCipher::EncryptStream(std::istream& in, std::ostream& out) {
    RequireInitialized();
    unsigned char header[kCheckHeaderSize];
    GetCheckHeader(header);
    out.write(reinterpret_cast<const char*>(header), kCheckHeaderSize);
    ResetChain();
    unsigned char buffer[kBufferSize];
    CDoubleBuffering reader(in, buffer, kBufferSize, kPieceLength);
    unsigned char piece[kPieceLength + kBlockSize];
    unsigned char encrypted[kPieceLength + kBlockSize];
    for (int length = reader.GetData(piece); length > 0; length = reader.GetData(piece)) {
        if (length < kPieceLength) length = Pad(piece, length);
        EncryptBlocks(piece, encrypted, static_cast<unsigned>(length));
        out.write(reinterpret_cast<const char*>(encrypted), length);
    }
}

void CBlowfishCipher::DecryptStream(std::istream& in, std::ostream& out, const std::string& name) {
    RequireInitialized();
    ReadCheckHeader(in, name);
    ResetChain();
    unsigned char buffer[kBufferSize];
    CDoubleBuffering reader(in, buffer, kBufferSize, kPieceLength);
    unsigned char piece[kPieceLength];
    for (int length = reader.GetData(piece); length > 0; length = reader.GetData(piece)) {
        DecryptBlocks(piece, piece, static_cast<unsigned>(length));
        out.write(reinterpret_cast<const char*>(piece), length);
    }
}

void CBlowfishCipher::DecryptStreamToText(std::istream& in, const std::string& name, std::string& text) {
    RequireInitialized();
    ReadCheckHeader(in, name);
    ResetChain();
    unsigned char buffer[kBufferSize];
    CDoubleBuffering reader(in, buffer, kBufferSize, kPieceLength);
    unsigned char piece[kPieceLength];
    for (int length = reader.GetData(piece); length > 0; length = reader.GetData(piece)) {
        DecryptBlocks(piece, piece, static_cast<unsigned>(length));
        const auto* end = std::find(piece, piece + length, 0);
        text.append(reinterpret_cast<const char*>(piece), static_cast<std::size_t>(end - piece));
    }
}

void CBlowfishCipher::EncryptFile(const std::string& inputPath, const std::string& outputPath) {
    RequireInitialized();
    FilePair files(inputPath, outputPath);
    EncryptStream(files.input, files.output);
    files.finishOutput();
}

void CBlowfishCipher::DecryptFile(const std::string& inputPath, const std::string& outputPath) {
    RequireInitialized();
    FilePair files(inputPath, outputPath);
    DecryptStream(files.input, files.output, inputPath);
    files.finishOutput();
}

void CBlowfishCipher::DecryptFileToText(const std::string& path, std::string& text) {
    RequireInitialized();
    std::ifstream input(path, std::ios::binary);
    if (!input) throw cannotOpen(path);
    DecryptStreamToText(input, path, text);
}
