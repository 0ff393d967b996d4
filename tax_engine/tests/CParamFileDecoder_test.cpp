#include "tax_engine/CParamFileDecoder.h"

#include <gtest/gtest.h>

#include "tax_engine/ParamFileKey.h"
#include "tax_engine/tests/ErrorText.h"
#include "tax_engine/tests/TestFolder.h"

namespace {

// Every test leaves the default key in force.
class CParamFileDecoderTest : public ::testing::Test {
protected:
    void TearDown() override { SetParamFileKey(kDefaultParamFileKey); }
    TestFolder folder;
};

}  // namespace

TEST_F(CParamFileDecoderTest, ReadsTheShippedFileWithTheDefaultKey) {
    const std::string path = folder.copyShipped("QELBland.dat");
    std::string text;
    EXPECT_TRUE(CParamFileDecoder().DecryptToText(path, text));
    // The file holds Windows-1252 text.
    EXPECT_EQ(text.substr(0, 22), "1\tBurgenland\n2\tK\xE4rnten");
}

TEST_F(CParamFileDecoderTest, DefaultKeyIsLatin1) {
    const std::string& key = ParamFileKeyBytes();
    ASSERT_EQ(key.size(), 39u);
    EXPECT_EQ(key[21], '\xE9');
}

TEST_F(CParamFileDecoderTest, KeySettingReplacesTheKey) {
    const std::string path = folder.copyShipped("QELBland.dat");
    std::string text = "unchanged";
    ASSERT_TRUE(SetParamFileKey("another key"));
    EXPECT_EQ(errorText([&] { CParamFileDecoder().DecryptToText(path, text); }),
              "FileCrypt ERROR: File " + path + " cannot be Correctly Decrypted!");
    EXPECT_EQ(text, "unchanged");

    // The profile holds the key as UTF-8; the accented letter becomes its one Latin-1 byte.
    ASSERT_TRUE(SetParamFileKey(kDefaultParamFileKey));
    EXPECT_TRUE(CParamFileDecoder().DecryptToText(path, text));
    EXPECT_EQ(text.substr(0, 12), "1\tBurgenland");
}

TEST_F(CParamFileDecoderTest, RefusesKeysWithoutSingleBytes) {
    const std::string path = folder.copyShipped("QELBland.dat");
    struct Case { const char* name; std::string key; };
    const Case cases[] = {{"empty", ""}, {"Greek letter", "key \xCE\xA9"}, {"broken UTF-8", "key \xE9"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(SetParamFileKey(c.key)) << c.name;
        std::string text;
        EXPECT_TRUE(CParamFileDecoder().DecryptToText(path, text)) << c.name;
    }
}

TEST_F(CParamFileDecoderTest, MissingFileIsNamed) {
    std::string text = "unchanged";
    const std::string path = folder.file("QELBland.dat");
    EXPECT_EQ(errorText([&] { CParamFileDecoder().DecryptToText(path, text); }),
              "FileCrypt ERROR: Cannot open File " + path + "!");
    EXPECT_EQ(text, "unchanged");
}
