#include "tax_engine/CDoubleBuffering.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tax_engine/tests/ErrorText.h"

namespace {

std::string pattern(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>(i * 7 % 251);
    return text;
}

}  // namespace

TEST(CDoubleBuffering, RefusesBadConstruction) {
    unsigned char buffer[1024];
    std::istringstream good("data");
    std::istringstream failed("data");
    failed.setstate(std::ios::failbit);
    struct Case { const char* name; std::istream* stream; int size; int piece; const char* message; };
    const Case cases[] = {
        {"odd size", &good, 1023, 384, "CDoubleBuffering: m_iSize should be Even Number!"},
        {"stream in bad state", &failed, 1024, 384, "CDoubleBuffering: Referenced File not Opened or in Bad State!"},
        {"piece 0", &good, 1024, 0, "CDoubleBuffering: Illegal Construction Data!"},
        {"piece above half", &good, 1024, 513, "CDoubleBuffering: Illegal Construction Data!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorText([&] { CDoubleBuffering(*c.stream, buffer, c.size, c.piece); }), c.message) << c.name;
    }
}

TEST(CDoubleBuffering, DeliversTheStreamInOrderThenNothing) {
    // Lengths around the piece (384), the half buffer (512) and several refills.
    for (const std::size_t length : {0u, 1u, 383u, 384u, 512u, 513u, 768u, 1024u, 1500u, 3001u}) {
        const std::string data = pattern(length);
        std::istringstream stream(data);
        unsigned char buffer[1024];
        CDoubleBuffering reader(stream, buffer, 1024, 384);
        std::string delivered;
        std::vector<int> pieces;
        unsigned char piece[384];
        for (int n = reader.GetData(piece); n > 0; n = reader.GetData(piece)) {
            pieces.push_back(n);
            delivered.append(reinterpret_cast<const char*>(piece), static_cast<std::size_t>(n));
        }
        EXPECT_EQ(delivered, data) << length;
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) EXPECT_EQ(pieces[i], 384) << length;
        EXPECT_EQ(reader.GetData(piece), 0) << length;
    }
}

TEST(CDoubleBuffering, MixedRequestLengthsKeepTheOrder) {
    const std::string data = pattern(2000);
    std::istringstream stream(data);
    unsigned char buffer[64];
    CDoubleBuffering reader(stream, buffer, 64, 16);
    std::string delivered;
    unsigned char piece[32];
    const int lengths[] = {1, 32, 31, 5, 32, 17};
    for (int i = 0; delivered.size() < data.size(); ++i) {
        const int n = reader.GetData(piece, lengths[i % 6]);
        ASSERT_GT(n, 0);
        delivered.append(reinterpret_cast<const char*>(piece), static_cast<std::size_t>(n));
    }
    EXPECT_EQ(delivered, data);
}

TEST(CDoubleBuffering, RefusesIllegalRequestLengths) {
    std::istringstream stream("data");
    unsigned char buffer[1024];
    unsigned char piece[1024];
    CDoubleBuffering reader(stream, buffer, 1024, 384);
    for (const int length : {0, -2, 513}) {
        EXPECT_EQ(errorText([&] { reader.GetData(piece, length); }), "CDoubleBuffering::GetData(): Illegal iDataLen!")
            << length;
    }
}
