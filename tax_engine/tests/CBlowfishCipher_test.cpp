#include "tax_engine/CBlowfishCipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tax_engine/ParamFileKey.h"
#include "tax_engine/tests/ErrorText.h"
#include "tax_engine/tests/TestFolder.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The engine's key length is not a multiple of the block: 39 bytes, as the parameter files use.
const std::string kKey = "a key of thirty-nine bytes, for testing";

CBlowfishCipher makeCipher(const std::string& key, int mode, int fillMode,
                           CBlowfishCipher::InitialVector vector = {0x01234567, 0x89ABCDEF}) {
    CBlowfishCipher cipher;
    cipher.Initialize(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), vector, mode,
                      fillMode);
    return cipher;
}

Bytes encrypt(CBlowfishCipher& cipher, const Bytes& plain) {
    Bytes out(plain.size());
    cipher.EncryptBlocks(plain.data(), out.data(), static_cast<unsigned>(plain.size()));
    return out;
}

Bytes decrypt(CBlowfishCipher& cipher, const Bytes& encrypted) {
    Bytes out(encrypted.size());
    cipher.DecryptBlocks(encrypted.data(), out.data(), static_cast<unsigned>(encrypted.size()));
    return out;
}

Bytes header(const CBlowfishCipher& cipher) {
    Bytes out(CBlockCipher::kCheckHeaderSize);
    cipher.GetCheckHeader(out.data());
    return out;
}

Bytes exclusiveOr(Bytes a, const Bytes& b) {
    for (std::size_t i = 0; i < a.size(); ++i) a[i] ^= b[i];
    return a;
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + count));
}

const std::string kNotInitialized = "FileCrypt ERROR: Encryption/Decryption Object not Initialized!";

}  // namespace

TEST(CBlowfishCipher, MatchesPublishedBlowfishVectors) {
    // Eric Young's Blowfish test vectors (8-byte keys, which repeat to the same 56 bytes).
    struct Case { const char* key; const char* plain; const char* encrypted; };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    };
    for (const Case& c : cases) {
        const Bytes key = fromHex(c.key);
        CBlowfishCipher cipher;
        cipher.Initialize(key.data(), 8, {0, 0}, CBlowfishCipher::ECB, CBlowfishCipher::FillZeros);
        EXPECT_EQ(encrypt(cipher, fromHex(c.plain)), fromHex(c.encrypted)) << c.key;
        EXPECT_EQ(decrypt(cipher, fromHex(c.encrypted)), fromHex(c.plain)) << c.key;
    }
}

TEST(CBlowfishCipher, ChainsBlocksByMode) {
    const Bytes plain = bytesOf("same8bytsame8bytother888");
    const Bytes vector = fromHex("0123456789ABCDEF");  // the initial vector's words, big-endian
    CBlowfishCipher ecb = makeCipher(kKey, CBlowfishCipher::ECB, 0);
    const auto e = [&](const Bytes& block) { return encrypt(ecb, block); };

    CBlowfishCipher cbc = makeCipher(kKey, CBlowfishCipher::CBC, 0);
    const Bytes cbcOut = encrypt(cbc, plain);
    const Bytes c1 = e(exclusiveOr(slice(plain, 0, 8), vector));
    const Bytes c2 = e(exclusiveOr(slice(plain, 8, 8), c1));
    EXPECT_EQ(slice(cbcOut, 0, 8), c1);
    EXPECT_EQ(slice(cbcOut, 8, 8), c2);
    EXPECT_EQ(slice(cbcOut, 16, 8), e(exclusiveOr(slice(plain, 16, 8), c2)));

    CBlowfishCipher cfb = makeCipher(kKey, CBlowfishCipher::CFB, 0);
    const Bytes cfbOut = encrypt(cfb, plain);
    const Bytes f1 = exclusiveOr(slice(plain, 0, 8), e(vector));
    const Bytes f2 = exclusiveOr(slice(plain, 8, 8), e(f1));
    EXPECT_EQ(slice(cfbOut, 0, 8), f1);
    EXPECT_EQ(slice(cfbOut, 8, 8), f2);
    EXPECT_EQ(slice(cfbOut, 16, 8), exclusiveOr(slice(plain, 16, 8), e(f2)));
}

TEST(CBlowfishCipher, ChainCarriesAcrossCallsUntilReset) {
    const Bytes plain = bytesOf("0123456789abcdefghijklmnopqrstuv");
    for (const int mode : {CBlowfishCipher::CBC, CBlowfishCipher::CFB}) {
        CBlowfishCipher whole = makeCipher(kKey, mode, 0);
        const Bytes inOneCall = encrypt(whole, plain);

        CBlowfishCipher split = makeCipher(kKey, mode, 0);
        Bytes inTwoCalls = encrypt(split, slice(plain, 0, 8));
        const Bytes rest = encrypt(split, slice(plain, 8, 24));
        inTwoCalls.insert(inTwoCalls.end(), rest.begin(), rest.end());
        EXPECT_EQ(inTwoCalls, inOneCall) << mode;

        split.ResetChain();
        EXPECT_EQ(encrypt(split, plain), inOneCall) << mode;
        split.ResetChain();
        Bytes inPlace = inOneCall;
        split.DecryptBlocks(inPlace.data(), inPlace.data(), static_cast<unsigned>(inPlace.size()));
        EXPECT_EQ(inPlace, plain) << mode;
    }
}

TEST(CBlowfishCipher, ShortKeyRepeatsTo56Bytes) {
    std::string expanded;
    while (expanded.size() < 56) expanded += kKey;
    expanded.resize(56);
    for (const int mode : {CBlowfishCipher::ECB, CBlowfishCipher::CBC}) {
        CBlowfishCipher shortKey = makeCipher(kKey, mode, 1);
        CBlowfishCipher fullKey = makeCipher(expanded, mode, 1);
        EXPECT_EQ(header(shortKey), header(fullKey));
        const Bytes plain = bytesOf("sixteen bytes!!!");
        EXPECT_EQ(encrypt(shortKey, plain), encrypt(fullKey, plain));
    }
}

TEST(CBlowfishCipher, CheckHeaderDependsOnKeyModeAndFillMode) {
    std::vector<Bytes> headers;
    for (int mode = 0; mode <= 2; ++mode) {
        for (int fill = 0; fill <= 2; ++fill) headers.push_back(header(makeCipher(kKey, mode, fill)));
    }
    headers.push_back(header(makeCipher("another key", 0, 0)));
    for (std::size_t i = 0; i < headers.size(); ++i) {
        for (std::size_t j = i + 1; j < headers.size(); ++j) EXPECT_NE(headers[i], headers[j]) << i << " " << j;
    }
}

TEST(CBlowfishCipher, ReinitializingTheSameKeyTakesTheNewSettings) {
    CBlowfishCipher reused = makeCipher(kKey, CBlowfishCipher::ECB, 0);
    const Bytes plain = bytesOf("twice the same..");
    encrypt(reused, plain);
    reused.Initialize(reinterpret_cast<const unsigned char*>(kKey.data()), static_cast<int>(kKey.size()), {5, 6},
                      CBlowfishCipher::CFB, 2);
    CBlowfishCipher fresh = makeCipher(kKey, CBlowfishCipher::CFB, 2, {5, 6});
    EXPECT_EQ(header(reused), header(fresh));
    EXPECT_EQ(encrypt(reused, plain), encrypt(fresh, plain));
}

TEST(CBlowfishCipher, InitializeRefusesBadSettingsInOrder) {
    const auto* key = reinterpret_cast<const unsigned char*>("k");
    struct Case { const char* name; const unsigned char* key; int length, mode, fill; const char* message; };
    const Case cases[] = {
        {"no key, everything else wrong too", nullptr, 0, 9, 9, "FileCrypt ERROR: No Key DataSpecified!"},
        {"empty key before bad mode", key, 0, 9, 9, "FileCrypt ERROR: Key Data Length should be > 0!"},
        {"mode 3 before bad fill mode", key, 1, 3, 9, "FileCrypt ERROR: Illegal Operation Mode!"},
        {"mode -1", key, 1, -1, 0, "FileCrypt ERROR: Illegal Operation Mode!"},
        {"fill mode 3", key, 1, 0, 3, "FileCrypt ERROR: Illegal Padding Mode!"},
        {"fill mode -1", key, 1, 0, -1, "FileCrypt ERROR: Illegal Padding Mode!"},
    };
    for (const Case& c : cases) {
        CBlowfishCipher cipher;
        EXPECT_EQ(errorText([&] { cipher.Initialize(c.key, c.length, {0, 0}, c.mode, c.fill); }), c.message) << c.name;
        EXPECT_FALSE(cipher.IsInitialized()) << c.name;
    }
}

TEST(CBlowfishCipher, RefusesWorkBeforeInitialize) {
    CBlowfishCipher cipher;
    unsigned char block[16] = {};
    TestFolder folder;
    const std::string plain = folder.write("plain.txt", "text");
    EXPECT_EQ(errorText([&] { cipher.EncryptBlocks(block, block, 8); }), kNotInitialized);
    EXPECT_EQ(errorText([&] { cipher.DecryptBlocks(block, block, 8); }), kNotInitialized);
    EXPECT_EQ(errorText([&] { cipher.Pad(block, 3); }), kNotInitialized);
    EXPECT_EQ(errorText([&] { cipher.GetCheckHeader(block); }), kNotInitialized);
    EXPECT_EQ(errorText([&] { cipher.EncryptFile(plain, folder.file("out.dat")); }), kNotInitialized);
    std::string text;
    EXPECT_EQ(errorText([&] { cipher.DecryptFileToText(plain, text); }), kNotInitialized);
}

TEST(CBlowfishCipher, RefusesLengthsThatAreNoWholeBlocks) {
    CBlowfishCipher cipher = makeCipher(kKey, CBlowfishCipher::CBC, 0);
    unsigned char block[16] = {};
    for (const unsigned length : {0u, 7u, 12u}) {
        EXPECT_EQ(errorText([&] { cipher.EncryptBlocks(block, block, length); }), "Illegal Block Size!") << length;
        EXPECT_EQ(errorText([&] { cipher.DecryptBlocks(block, block, length); }), "Illegal Block Size!") << length;
    }
}

TEST(CBlowfishCipher, PadsToWholeBlocksByFillMode) {
    struct Case { int fill; int length; int padded; unsigned char fillByte; };
    const Case cases[] = {
        {0, 5, 8, 0x00}, {1, 5, 8, 0x20}, {2, 5, 8, 0x03}, {2, 9, 16, 0x07}, {1, 8, 8, 0}, {2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CBlowfishCipher cipher = makeCipher(kKey, 0, c.fill);
        unsigned char buffer[24];
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        EXPECT_EQ(cipher.Pad(buffer, c.length), c.padded) << c.fill << "/" << c.length;
        for (int i = c.length; i < c.padded; ++i) EXPECT_EQ(buffer[i], c.fillByte) << c.fill << "/" << c.length;
        EXPECT_EQ(buffer[c.padded], 'x') << c.fill << "/" << c.length;
    }
}

// Whole files: check header, pieces of 384 bytes read through a 1024-byte buffer.

TEST(CBlowfishCipherFiles, RoundTripInEveryModeAndLength) {
    TestFolder folder;
    for (int mode = 0; mode <= 2; ++mode) {
        for (const std::size_t length : {0u, 1u, 8u, 383u, 384u, 385u, 400u, 512u, 513u, 1000u, 2000u}) {
            std::string plain;
            for (std::size_t i = 0; i < length; ++i) plain += static_cast<char>('!' + i % 90);
            const std::string input = folder.write("plain.txt", plain);
            CBlowfishCipher cipher = makeCipher(kKey, mode, CBlowfishCipher::FillZeros);
            cipher.EncryptFile(input, folder.file("file.dat"));
            EXPECT_EQ(folder.read("file.dat").size(), 32 + (length + 7) / 8 * 8) << mode << "/" << length;

            std::string text = "kept:";
            cipher.DecryptFileToText(folder.file("file.dat"), text);
            EXPECT_EQ(text, "kept:" + plain) << mode << "/" << length;

            cipher.DecryptFile(folder.file("file.dat"), folder.file("back.txt"));
            EXPECT_EQ(folder.read("back.txt"), plain + std::string((8 - length % 8) % 8, '\0')) << mode << "/" << length;
        }
    }
}

TEST(CBlowfishCipherFiles, FillBytesOtherThanZerosStayInTheText) {
    TestFolder folder;
    const std::string input = folder.write("plain.txt", "abc");
    struct Case { int fill; std::string text; };
    const Case cases[] = {{0, "abc"}, {1, "abc     "}, {2, "abc\x05\x05\x05\x05\x05"}};
    for (const Case& c : cases) {
        CBlowfishCipher cipher = makeCipher(kKey, CBlowfishCipher::CBC, c.fill);
        cipher.EncryptFile(input, folder.file("file.dat"));
        std::string text;
        cipher.DecryptFileToText(folder.file("file.dat"), text);
        EXPECT_EQ(text, c.text) << c.fill;
    }
}

TEST(CBlowfishCipherFiles, DamagedFilesAreRefused) {
    TestFolder folder;
    CBlowfishCipher cipher = makeCipher(kKey, 0, 0);
    // Fixtures are made with the parameter files' key and settings.
    CBlowfishCipher paramCipher = makeCipher(ParamFileKeyBytes(), 0, 0, {0, 0});
    struct Case { const char* fixture; const char* message; std::size_t appended; };
    const Case cases[] = {
        {"header_only.dat", nullptr, 0},
        {"broken_body_20_bytes.dat", "Illegal Block Size!", 0},
        {"broken_body_404_bytes.dat", "Illegal Block Size!", 384},
        {"broken_mode_header.dat", "cannot be Correctly Decrypted!", 0},
        {"broken_fill_header.dat", "cannot be Correctly Decrypted!", 0},
        {"broken_truncated_header.dat", "cannot be Correctly Decrypted!", 0},
    };
    for (const Case& c : cases) {
        const std::string path = folder.copyFixture(c.fixture);
        std::string text = "kept";
        const std::string error = errorText([&] { paramCipher.DecryptFileToText(path, text); });
        if (c.message == nullptr) {
            EXPECT_EQ(error, "(no error)") << c.fixture;
        } else if (std::string(c.message) == "Illegal Block Size!") {
            EXPECT_EQ(error, c.message) << c.fixture;
        } else {
            EXPECT_EQ(error, "FileCrypt ERROR: File " + path + " " + c.message) << c.fixture;
        }
        EXPECT_EQ(text.size(), 4 + c.appended) << c.fixture;
        EXPECT_EQ(text.substr(0, 4), "kept") << c.fixture;
    }
    // The same files under another key are refused by their header.
    std::string text;
    const std::string path = folder.copyFixture("header_only.dat");
    EXPECT_EQ(errorText([&] { cipher.DecryptFileToText(path, text); }),
              "FileCrypt ERROR: File " + path + " cannot be Correctly Decrypted!");
}

TEST(CBlowfishCipherFiles, MissingFilesAreNamed) {
    TestFolder folder;
    CBlowfishCipher cipher = makeCipher(kKey, 0, 0);
    const std::string missing = folder.file("missing.dat");
    std::string text;
    EXPECT_EQ(errorText([&] { cipher.DecryptFileToText(missing, text); }),
              "FileCrypt ERROR: Cannot open File " + missing + "!");
    EXPECT_EQ(errorText([&] { cipher.EncryptFile(missing, folder.file("out.dat")); }),
              "FileCrypt ERROR: Cannot open File " + missing + "!");
    const std::string input = folder.write("plain.txt", "text");
    const std::string unwritable = folder.file("no/such/folder/out.dat");
    EXPECT_EQ(errorText([&] { cipher.EncryptFile(input, unwritable); }),
              "FileCrypt ERROR: Cannot open File " + unwritable + "!");
}

TEST(CBlowfishCipherFiles, RefusesOneFileAsInputAndOutput) {
    TestFolder folder;
    CBlowfishCipher cipher = makeCipher(kKey, 0, 0);
    const std::string plain = folder.write("plain.txt", "must stay");
    std::filesystem::create_symlink(plain, folder.file("link.txt"));
    std::filesystem::create_hard_link(plain, folder.file("hard.txt"));
    struct Case { const char* name; std::string output; };
    const Case cases[] = {
        {"same text", plain},
        {"other spelling", folder.file(".") + "/./plain.txt"},
        {"symbolic link", folder.file("link.txt")},
        {"hard link", folder.file("hard.txt")},
    };
    for (const Case& c : cases) {
        const std::string message = "FileCrypt ERROR: The same File for Input and Output " + plain + "!";
        EXPECT_EQ(errorText([&] { cipher.EncryptFile(plain, c.output); }), message) << c.name;
        EXPECT_EQ(errorText([&] { cipher.DecryptFile(plain, c.output); }), message) << c.name;
        EXPECT_EQ(folder.read("plain.txt"), "must stay") << c.name;
    }
}
