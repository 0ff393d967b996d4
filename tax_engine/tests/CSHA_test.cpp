#include "tax_engine/CSHA.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tax_engine/tests/ErrorText.h"

namespace {

std::string hex(const unsigned char* bytes, int count) {
    std::string text;
    char pair[3];
    for (int i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

const unsigned char* bytesOf(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

}  // namespace

TEST(CSHA, DigestsInPiecesAndStartsAnewAfterEach) {
    // FIPS 180-2, appendix B.1 and B.2.
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const std::string twoBlocks = "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
    CSHA sha;
    unsigned char digest[CSHA::kDigestSize];

    sha.AddData(bytesOf("abc"), 3);
    sha.FinalDigest(digest);
    EXPECT_EQ(hex(digest, CSHA::kDigestSize), abc);

    sha.AddData(bytesOf("abcdbcdecdefdefgefghfghighij"), 28);
    sha.AddData(bytesOf("hijkijkljklmklmnlmnomnopnopq"), 28);
    sha.FinalDigest(digest);
    EXPECT_EQ(hex(digest, CSHA::kDigestSize), twoBlocks);
}

TEST(CSHA, RefusesEmptyDataAndADigestOfNothing) {
    CSHA sha;
    unsigned char digest[CSHA::kDigestSize];
    EXPECT_EQ(errorText([&] { sha.AddData(bytesOf("x"), 0); }),
              "FileCrypt ERROR: in CSHA::AddData(), Data Length should be > 0!");
    EXPECT_EQ(errorText([&] { sha.FinalDigest(digest); }),
              "FileCrypt ERROR: in CSHA::FinalDigest(), No data Added before call!");
    sha.AddData(bytesOf("x"), 1);
    sha.FinalDigest(digest);
    EXPECT_EQ(errorText([&] { sha.FinalDigest(digest); }),
              "FileCrypt ERROR: in CSHA::FinalDigest(), No data Added before call!");
}
