#include "doc_reader/help_core/QZDecompress.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

std::string compressed(const std::string& text) {
    uLongf size = compressBound(text.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                       text.size()),
              Z_OK);
    out.resize(size);
    return out;
}

}  // namespace

TEST(QZDecompress, WholeTextsOrNothing) {
    const std::string page = "<html><body><p>Gr\xFC\xDF Gott</p></body></html>";
    const std::string stream = compressed(page);
    std::string altered = stream;
    altered[altered.size() / 2] = static_cast<char>(altered[altered.size() / 2] ^ 0x40);
    std::string badCheck = stream;
    badCheck.back() = static_cast<char>(badCheck.back() ^ 0x01);
    const std::string farAbove100 = std::string(1 << 20, 'x');  // about 1000:1
    const std::string atCeiling(kMaxDecompressedSize, ' ');
    const std::string aboveCeiling(kMaxDecompressedSize + 1, ' ');

    struct Case {
        const char* name;
        std::string input;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"short page", stream, page},
        {"text far above 100 times its stored size", compressed(farAbove100), farAbove100},
        {"text of exactly the ceiling", compressed(atCeiling), atCeiling},
        {"text one byte above the ceiling", compressed(aboveCeiling), std::nullopt},
        {"empty value", "", std::string()},
        {"cut stream", stream.substr(0, stream.size() - 6), std::nullopt},
        {"altered stream", altered, std::nullopt},
        {"altered check value", badCheck, std::nullopt},
        {"not zlib", page, std::nullopt},
        {"zlib header only", stream.substr(0, 2), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> text = QZDecompress(c.input);
        ASSERT_EQ(text.has_value(), c.text.has_value()) << c.name;
        if (text) {
            EXPECT_TRUE(*text == *c.text) << c.name << ": " << text->size() << " bytes";
        }
    }
}
