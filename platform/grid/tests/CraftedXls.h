#pragma once

// Excel 97-2003 workbooks (.xls) made byte by byte for the reader's tests, so that every record,
// seam and chain the reader meets is one the test chose.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace xls_craft {


inline std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
inline std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
inline std::string f64(double v) {
    std::string out(8, '\0');
    std::memcpy(out.data(), &v, 8);
    return out;
}

inline std::string record(unsigned type, const std::string& body) { return le16(type) + le16(static_cast<unsigned>(body.size())) + body; }
inline std::string bof(unsigned kind) { return record(0x0809, le16(0x0600) + le16(kind) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(6)); }
inline std::string eof() { return record(0x000A, ""); }

// A text's characters: one byte each when they all fit, else two.
inline std::string chars(const std::u16string& text, bool& wide) {
    wide = false;
    for (const char16_t c : text) wide = wide || c > 0xFF;
    std::string out;
    for (const char16_t c : text) out += wide ? le16(c) : std::string(1, static_cast<char>(c));
    return out;
}
// A unicode text with a two-byte count (a cell or a shared string) or a one-byte count (a name).
inline std::string ustring(const std::u16string& text, bool wideCount = true) {
    bool wide = false;
    const std::string body = chars(text, wide);
    const std::string count = wideCount ? le16(static_cast<unsigned>(text.size()))
                                        : std::string(1, static_cast<char>(text.size()));
    return count + std::string(1, wide ? '\x01' : '\x00') + body;
}

inline std::string cell(unsigned row, unsigned column, unsigned style = 0) { return le16(row) + le16(column) + le16(style); }
inline std::string number(unsigned row, unsigned column, double v, unsigned style = 0) {
    return record(0x0203, cell(row, column, style) + f64(v));
}
inline std::string labelSst(unsigned row, unsigned column, std::uint32_t index) { return record(0x00FD, cell(row, column) + le32(index)); }

// Cell styles 0 to 3: general, built-in date (14), custom date and time, built-in time (21).
inline std::string styles() {
    std::string out = record(0x041E, le16(164) + ustring(u"DD.MM.YYYY hh:mm"));
    for (const unsigned format : {0u, 14u, 164u, 21u}) out += record(0x00E0, le16(0) + le16(format) + std::string(16, '\0'));
    return out;
}

// Padding that keeps the stream past the size that would put it into the container's small-stream area.
inline std::string filler() { return record(0x005C, std::string(4100, ' ')); }

struct Sheet {
    std::u16string name;
    std::string records;  // between the sheet's BOF and EOF
};

// Where the sheet list says a sheet starts, from where it does start.
using Placement = std::function<std::uint32_t(std::uint32_t start)>;

// The workbook stream: globals (with `globals` after the styles) and the sheets. The sheet list
// names each sheet at the offset of its BOF, or `listings` times the last sheet at the offset
// `place` gives.
inline std::string workbookStream(const std::string& globals, const std::vector<Sheet>& sheets, std::size_t listings = 0,
                           const Placement& place = {}) {
    if (listings == 0) listings = sheets.size();
    const std::string head = bof(0x0005) + styles() + globals + filler();
    const auto sheetOf = [&](std::size_t i) { return std::min(i, sheets.size() - 1); };
    std::size_t listSize = 0;
    for (std::size_t i = 0; i < listings; ++i) listSize += 4 + 6 + ustring(sheets[sheetOf(i)].name, false).size();
    const std::uint32_t at = static_cast<std::uint32_t>(head.size() + listSize + 4);
    std::string bodies;
    std::vector<std::uint32_t> starts;
    for (const Sheet& s : sheets) {
        starts.push_back(at + static_cast<std::uint32_t>(bodies.size()));
        bodies += bof(0x0010) + s.records + eof();
    }
    std::string list;
    for (std::size_t i = 0; i < listings; ++i) {
        const std::uint32_t start = starts[sheetOf(i)];
        list += record(0x0085, le32(place ? place(start) : start) + le16(0) + ustring(sheets[sheetOf(i)].name, false));
    }
    return head + list + eof() + bodies;
}

constexpr std::uint32_t kEnd = 0xFFFFFFFE;

// The compound file around a workbook stream: the stream's sectors, then the allocation table,
// then the directory. `tamper` may change the allocation table before it is written.
inline std::string compoundFile(std::string stream, const std::function<void(std::vector<std::uint32_t>&)>& tamper = {}) {
    const std::uint32_t size = static_cast<std::uint32_t>(stream.size());
    stream.resize((stream.size() + 511) / 512 * 512, '\0');
    const std::uint32_t streamSectors = static_cast<std::uint32_t>(stream.size() / 512);
    std::uint32_t fatSectors = 1;
    while ((streamSectors + fatSectors + 1) > fatSectors * 128) ++fatSectors;
    const std::uint32_t dirSector = streamSectors + fatSectors;
    std::vector<std::uint32_t> fat(fatSectors * 128, 0xFFFFFFFF);
    for (std::uint32_t i = 0; i < streamSectors; ++i) fat[i] = i + 1 == streamSectors ? kEnd : i + 1;
    for (std::uint32_t i = 0; i < fatSectors; ++i) fat[streamSectors + i] = 0xFFFFFFFD;
    fat[dirSector] = kEnd;
    if (tamper) tamper(fat);

    std::string header = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(16, '\0') + le16(0x3E) + le16(3) +
                         le16(0xFFFE) + le16(9) + le16(6) + std::string(10, '\0') + le32(fatSectors) + le32(dirSector) +
                         le32(0) + le32(4096) + le32(kEnd) + le32(0) + le32(kEnd) + le32(0);
    for (std::uint32_t i = 0; i < 109; ++i) header += le32(i < fatSectors ? streamSectors + i : 0xFFFFFFFF);
    header.resize(512, '\0');

    std::string fatBytes;
    for (const std::uint32_t id : fat) fatBytes += le32(id);
    const auto entry = [](const std::u16string& name, int type, std::uint32_t child, std::uint32_t start, std::uint32_t bytes) {
        std::string e;
        for (const char16_t c : name) e += le16(c);
        e.resize(64, '\0');
        e += le16(name.empty() ? 0 : static_cast<unsigned>(2 * name.size() + 2));
        e += std::string(1, static_cast<char>(type)) + std::string(1, '\x01');
        e += le32(0xFFFFFFFF) + le32(0xFFFFFFFF) + le32(child) + std::string(16, '\0') + le32(0) +
             std::string(16, '\0') + le32(start) + le32(bytes) + le32(0);
        return e;
    };
    const std::string directory = entry(u"Root Entry", 5, 1, kEnd, 0) + entry(u"Workbook", 2, 0xFFFFFFFF, 0, size) +
                                  entry(u"", 0, 0xFFFFFFFF, kEnd, 0) + entry(u"", 0, 0xFFFFFFFF, kEnd, 0);
    return header + stream + fatBytes + directory;
}

// A shared-string table of the given texts, cut into a CONTINUE record after `seam` bytes of its
// data when seam > 0.
inline std::string sharedStrings(const std::string& data, std::uint32_t count, std::size_t seam = 0) {
    const std::string body = le32(count) + le32(count) + data;
    if (seam == 0 || seam >= body.size()) return record(0x00FC, body);
    return record(0x00FC, body.substr(0, seam)) + record(0x003C, body.substr(seam));
}

}  // namespace xls_craft
