#include "platform/text/Transliteration.h"

namespace platform {
namespace {

// U+0100 to U+017F (Latin Extended-A), in code-point order.
constexpr const char* kExtendedA[128] = {
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",    // 0100 ĀāĂăĄąĆćĈĉĊċČčĎď
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",    // 0110 ĐđĒēĔĕĖėĘęĚěĜĝĞğ
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",    // 0120 ĠġĢģĤĥĦħĨĩĪīĬĭĮį
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",  // 0130 İıĲĳĴĵĶķĸĹĺĻļĽľĿ
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",    // 0140 ŀŁłŃńŅņŇňŉŊŋŌōŎŏ
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",  // 0150 ŐőŒœŔŕŖŗŘřŚśŜŝŞş
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",    // 0160 ŠšŢţŤťŦŧŨũŪūŬŭŮů
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",    // 0170 ŰűŲųŴŵŶŷŸŹźŻżŽžſ
};
// Letters of Latin Extended-B that Romanian, Croatian transcriptions, pinyin and Vietnamese names use.
struct Letter {
    char32_t cp;
    const char* base;
};
constexpr Letter kExtendedB[] = {
    {0x0180, "b"}, {0x0189, "D"}, {0x01A0, "O"}, {0x01A1, "o"}, {0x01AF, "U"}, {0x01B0, "u"},
    {0x01B5, "Z"}, {0x01B6, "z"}, {0x01C4, "DZ"}, {0x01C5, "Dz"}, {0x01C6, "dz"}, {0x01C7, "LJ"},
    {0x01C8, "Lj"}, {0x01C9, "lj"}, {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"}, {0x01CD, "A"},
    {0x01CE, "a"}, {0x01CF, "I"}, {0x01D0, "i"}, {0x01D1, "O"}, {0x01D2, "o"}, {0x01D3, "U"},
    {0x01D4, "u"}, {0x01D5, "U"}, {0x01D6, "u"}, {0x01D7, "U"}, {0x01D8, "u"}, {0x01D9, "U"},
    {0x01DA, "u"}, {0x01DB, "U"}, {0x01DC, "u"}, {0x01E6, "G"}, {0x01E7, "g"}, {0x01E8, "K"},
    {0x01E9, "k"}, {0x01EA, "O"}, {0x01EB, "o"}, {0x01F0, "j"}, {0x01F4, "G"}, {0x01F5, "g"},
    {0x01F8, "N"}, {0x01F9, "n"}, {0x0218, "S"}, {0x0219, "s"}, {0x021A, "T"}, {0x021B, "t"},
    {0x0237, "j"}, {0x1E9E, "SS"},
};

}  // namespace

const char* latinBaseLetters(char32_t cp) {
    if (cp >= 0x0100 && cp <= 0x017F) return kExtendedA[cp - 0x0100];
    for (const Letter& letter : kExtendedB) {
        if (letter.cp == cp) return letter.base;
    }
    return nullptr;
}

}  // namespace platform
