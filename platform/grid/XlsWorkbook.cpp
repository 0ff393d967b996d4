#include "platform/grid/XlsWorkbook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>


namespace platform::grid {
namespace {

// Cells that all sheets of a file may declare together.
constexpr std::uint64_t kMaxDeclaredCells = 2'000'000;

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;

std::uint16_t u16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t u32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(u16(b, at)) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}

// The compound file container around the workbook stream: sectors chained through an
// allocation table. Every index and chain is checked against the file's size.
class CompoundFile {
public:
    explicit CompoundFile(const std::string& bytes) : bytes_(bytes) {}

    // The "Workbook" (or older "Book") stream, or nothing for a damaged container.
    std::optional<std::string> workbookStream() {
        if (bytes_.size() < 512) return std::nullopt;
        const unsigned shift = u16(bytes_, 0x1E);
        if (shift != 9 && shift != 12) return std::nullopt;
        if (u16(bytes_, 0x20) != 6) return std::nullopt;
        sectorSize_ = std::size_t{1} << shift;
        if (bytes_.size() < sectorSize_) return std::nullopt;
        sectorCount_ = (bytes_.size() - sectorSize_) / sectorSize_;
        if (!readAllocationTable()) return std::nullopt;

        const auto directory = readChain(u32(bytes_, 0x30), fat_, SIZE_MAX);
        if (!directory || directory->size() < 128) return std::nullopt;
        struct Entry {
            std::string name;
            int type;
            std::uint32_t start;
            std::uint64_t size;
        };
        std::vector<Entry> entries;
        for (std::size_t at = 0; at + 128 <= directory->size(); at += 128) {
            const std::uint16_t nameBytes = u16(*directory, at + 0x40);
            std::string name;
            for (std::size_t i = 0; i < std::min<std::size_t>(nameBytes, 64) / 2; ++i) {
                const std::uint16_t ch = u16(*directory, at + 2 * i);
                if (ch == 0) break;
                name.push_back(ch < 128 ? static_cast<char>(std::tolower(ch)) : '?');
            }
            const std::uint64_t size = shift == 9 ? u32(*directory, at + 0x78)
                                                  : (static_cast<std::uint64_t>(u32(*directory, at + 0x7C)) << 32 |
                                                     u32(*directory, at + 0x78));
            entries.push_back({name, static_cast<unsigned char>((*directory)[at + 0x42]), u32(*directory, at + 0x74), size});
        }
        if (entries.empty() || entries[0].type != 5) return std::nullopt;
        for (const Entry& e : entries) {
            if (e.type != 2 || (e.name != "workbook" && e.name != "book")) continue;
            if (e.size > bytes_.size()) return std::nullopt;
            const std::uint32_t cutoff = u32(bytes_, 0x38);
            if (e.size >= cutoff) {
                auto stream = readChain(e.start, fat_, e.size);
                if (!stream || stream->size() < e.size) return std::nullopt;
                stream->resize(e.size);
                return stream;
            }
            return readMiniStream(entries[0].start, entries[0].size, e.start, e.size);
        }
        return std::nullopt;
    }

private:
    bool readAllocationTable() {
        const std::uint32_t fatSectors = u32(bytes_, 0x2C);
        if (fatSectors > sectorCount_) return false;
        std::vector<std::uint32_t> fatIds;
        for (std::size_t i = 0; i < 109 && fatIds.size() < fatSectors; ++i) fatIds.push_back(u32(bytes_, 0x4C + 4 * i));
        std::uint32_t difat = u32(bytes_, 0x44);
        const std::size_t perSector = sectorSize_ / 4 - 1;
        for (std::size_t steps = 0; fatIds.size() < fatSectors; ++steps) {
            if (difat >= sectorCount_ || steps > sectorCount_) return false;
            const std::size_t at = sectorOffset(difat);
            for (std::size_t i = 0; i < perSector && fatIds.size() < fatSectors; ++i) fatIds.push_back(u32(bytes_, at + 4 * i));
            difat = u32(bytes_, at + 4 * perSector);
        }
        for (const std::uint32_t id : fatIds) {
            if (id >= sectorCount_) return false;
            const std::size_t at = sectorOffset(id);
            for (std::size_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(u32(bytes_, at + 4 * i));
        }
        return true;
    }

    std::size_t sectorOffset(std::uint32_t id) const { return (static_cast<std::size_t>(id) + 1) * sectorSize_; }

    // The sectors of a chain, at most `limit` bytes' worth (whole sectors). A chain that comes
    // back to a sector it passed is damaged, even where the bytes wanted end before the loop would.
    std::optional<std::string> readChain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                         std::uint64_t limit) const {
        std::string data;
        std::vector<bool> seen(sectorCount_);
        std::uint32_t id = start;
        while (id != kEndOfChain && data.size() < limit) {
            if (id >= sectorCount_ || id >= table.size() || seen[id]) return std::nullopt;
            seen[id] = true;
            data.append(bytes_, sectorOffset(id), sectorSize_);
            id = table[id];
        }
        return data;
    }

    std::optional<std::string> readMiniStream(std::uint32_t rootStart, std::uint64_t rootSize, std::uint32_t start,
                                              std::uint64_t size) const {
        auto container = readChain(rootStart, fat_, rootSize);
        const auto miniTableBytes = readChain(u32(bytes_, 0x3C), fat_, SIZE_MAX);
        if (!container || !miniTableBytes) return std::nullopt;
        std::vector<std::uint32_t> miniTable;
        for (std::size_t at = 0; at + 4 <= miniTableBytes->size(); at += 4) miniTable.push_back(u32(*miniTableBytes, at));
        const std::size_t miniSectors = container->size() / 64;
        std::string data;
        std::vector<bool> seen(miniSectors);
        std::uint32_t id = start;
        while (id != kEndOfChain && data.size() < size) {
            if (id >= miniSectors || id >= miniTable.size() || seen[id]) return std::nullopt;
            seen[id] = true;
            data.append(*container, static_cast<std::size_t>(id) * 64, 64);
            id = miniTable[id];
        }
        if (data.size() < size) return std::nullopt;
        data.resize(size);
        return data;
    }

    const std::string& bytes_;
    std::size_t sectorSize_ = 512;
    std::size_t sectorCount_ = 0;
    std::vector<std::uint32_t> fat_;
};

enum class Verdict { Fine, Damaged, TooLarge };

// Walks the workbook stream's records and adds up what the sheets declare.
Verdict checkRecords(const std::string& stream) {
    std::uint64_t cells = 0;
    std::size_t at = 0;
    while (at + 4 <= stream.size()) {
        const std::uint16_t type = u16(stream, at);
        const std::uint16_t length = u16(stream, at + 2);
        const std::size_t body = at + 4;
        if (body + length > stream.size()) return Verdict::Damaged;
        std::uint64_t rows = 0;
        std::uint64_t columns = 0;
        if (type == 0x0200 && length >= 14) {  // DIMENSIONS, BIFF8
            rows = u32(stream, body + 4);
            columns = u16(stream, body + 10);
        } else if ((type == 0x0200 || type == 0x0000) && length >= 8) {  // DIMENSIONS, earlier BIFF
            rows = u16(stream, body + 2);
            columns = u16(stream, body + 6);
        } else if (type == 0x00FC && length >= 8) {  // SST: every string takes three bytes or more
            if (u32(stream, body + 4) > stream.size() / 3) return Verdict::Damaged;
        }
        cells += rows * columns;
        if (cells > kMaxDeclaredCells) return Verdict::TooLarge;
        at = body + length;
    }
    return Verdict::Fine;
}

// Record types of the BIFF8 workbook stream that the reader uses.
namespace rec {
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kStyle = 0x00E0;  // XF
constexpr std::uint16_t kSheet = 0x0085;  // BOUNDSHEET
constexpr std::uint16_t kSharedStrings = 0x00FC;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kMulRk = 0x00BD;
constexpr std::uint16_t kFormula = 0x0006;
constexpr std::uint16_t kFormulaString = 0x0207;  // STRING
constexpr std::uint16_t kBoolErr = 0x0205;
}  // namespace rec

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGlobalsKind = 0x0005;

struct Record {
    std::uint16_t type = 0;
    std::size_t body = 0;    // offset of its data
    std::size_t length = 0;  // bytes of data
    std::size_t end() const { return body + length; }
};

// The record at `at`, or nothing when its header or data run past the stream.
std::optional<Record> recordAt(const std::string& stream, std::size_t at) {
    if (at > stream.size() || stream.size() - at < 4) return std::nullopt;
    Record r{u16(stream, at), at + 4, u16(stream, at + 2)};
    if (r.end() > stream.size()) return std::nullopt;
    return r;
}

// Reads one record's data together with the CONTINUE records after it. A text whose characters
// cross into a CONTINUE record carries a fresh option byte there, which `text` honours.
class RecordReader {
public:
    RecordReader(const std::string& stream, const Record& first, bool withContinues) : s_(stream) {
        parts_.push_back({first.body, first.end()});
        std::size_t at = first.end();
        while (withContinues) {
            const auto next = recordAt(stream, at);
            if (!next || next->type != rec::kContinue) break;
            parts_.push_back({next->body, next->end()});
            at = next->end();
        }
        pos_ = parts_.front().first;
    }

    bool u8(std::uint8_t& v) {
        if (!settle()) return false;
        v = static_cast<unsigned char>(s_[pos_++]);
        return true;
    }
    bool u16(std::uint16_t& v) {
        std::uint8_t lo = 0, hi = 0;
        if (!u8(lo) || !u8(hi)) return false;
        v = static_cast<std::uint16_t>(lo | hi << 8);
        return true;
    }
    bool u32(std::uint32_t& v) {
        std::uint16_t lo = 0, hi = 0;
        if (!u16(lo) || !u16(hi)) return false;
        v = lo | static_cast<std::uint32_t>(hi) << 16;
        return true;
    }
    bool skip(std::uint64_t n) {
        while (n > 0) {
            if (!settle()) return false;
            const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(n, parts_[part_].second - pos_));
            pos_ += step;
            n -= step;
        }
        return true;
    }

    // A unicode text of `count` characters after its option byte (already read into `options`),
    // appended to `out` as UTF-16.
    bool text(std::size_t count, std::uint8_t options, std::u16string& out) {
        bool wide = options & 0x01;
        while (count > 0) {
            if (pos_ == parts_[part_].second) {
                // The characters go on in the next CONTINUE record, behind their own option byte.
                if (part_ + 1 == parts_.size()) return false;
                pos_ = parts_[++part_].first;
                std::uint8_t next = 0;
                if (!u8(next)) return false;
                wide = next & 0x01;
                continue;
            }
            const std::size_t left = parts_[part_].second - pos_;
            const std::size_t take = std::min(count, wide ? left / 2 : left);
            if (take == 0) return false;  // half a character before the seam
            for (std::size_t i = 0; i < take; ++i) {
                const auto lo = static_cast<unsigned char>(s_[pos_]);
                const auto hi = wide ? static_cast<unsigned char>(s_[pos_ + 1]) : 0u;
                out.push_back(static_cast<char16_t>(lo | hi << 8));
                pos_ += wide ? 2 : 1;
            }
            count -= take;
        }
        return true;
    }

private:
    // Moves past the end of a part into the next one; false at the end of the last.
    bool settle() {
        while (pos_ == parts_[part_].second) {
            if (part_ + 1 == parts_.size()) return false;
            pos_ = parts_[++part_].first;
        }
        return true;
    }

    const std::string& s_;
    std::vector<std::pair<std::size_t, std::size_t>> parts_;
    std::size_t part_ = 0;
    std::size_t pos_ = 0;
};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | c >> 6));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | c >> 12));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | c >> 18));
        out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// UTF-16 as stored to UTF-8. A text with a NUL or a broken surrogate pair is damaged: no
// spreadsheet program writes one, and passing it on would change the text behind the clerk's back.
bool toUtf8(const std::u16string& in, std::string& out) {
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char32_t c = in[i];
        if (c == 0) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 == in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) return false;
            appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (in[++i] - 0xDC00));
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        } else {
            appendUtf8(out, c);
        }
    }
    return true;
}

// A BIFF8 unicode string: its character count (one or two bytes wide), option byte, the counts of
// its formatting runs and phonetic data when flagged, the characters, then the runs and phonetic
// data, which are skipped.
bool readString(RecordReader& r, bool wideCount, std::string& out) {
    std::uint16_t count = 0;
    if (wideCount) {
        if (!r.u16(count)) return false;
    } else {
        std::uint8_t narrow = 0;
        if (!r.u8(narrow)) return false;
        count = narrow;
    }
    std::uint8_t options = 0;
    if (!r.u8(options)) return false;
    std::uint16_t runs = 0;
    std::uint32_t phonetic = 0;
    if ((options & 0x08) && !r.u16(runs)) return false;
    if ((options & 0x04) && !r.u32(phonetic)) return false;
    std::u16string units;
    if (!r.text(count, options, units)) return false;
    if (!r.skip(std::uint64_t{runs} * 4 + phonetic)) return false;
    out.clear();
    return toUtf8(units, out);
}

// A compressed number (RK): a 30-bit integer or the top 30 bits of a double, perhaps times 100.
double rkValue(std::uint32_t rk) {
    double value = 0.0;
    if (rk & 0x02) {
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100.0 : value;
}

double doubleAt(const std::string& b, std::size_t at) {
    const std::uint64_t bits = static_cast<std::uint64_t>(u32(b, at)) | static_cast<std::uint64_t>(u32(b, at + 4)) << 32;
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const char* errorText(std::uint8_t code) {
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return nullptr;
    }
}

}  // namespace

std::unique_ptr<Workbook> XlsWorkbook::open(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(kMaxFileBytes, 1u << 20)));
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) {
        setError(error, kCannotOpen);
        return nullptr;
    }
    if (bytes.size() > kMaxFileBytes) {
        setError(error, kTooLarge);
        return nullptr;
    }
    CompoundFile container(bytes);
    auto stream = container.workbookStream();
    bytes = {};
    if (!stream) {
        setError(error, kDamaged);
        return nullptr;
    }
    switch (checkRecords(*stream)) {
    case Verdict::Damaged: setError(error, kDamaged); return nullptr;
    case Verdict::TooLarge: setError(error, kTooLarge); return nullptr;
    case Verdict::Fine: break;
    }

    std::unique_ptr<XlsWorkbook> book(new XlsWorkbook(path));
    book->stream_ = std::move(*stream);
    const std::string& s = book->stream_;
    const auto damaged = [&] {
        setError(error, kDamaged);
        return nullptr;
    };

    // The workbook globals: a BOF for BIFF8 globals, then records up to their EOF.
    auto r = recordAt(s, 0);
    if (!r || r->type != rec::kBof || r->length < 4 || u16(s, r->body) != kBiff8 || u16(s, r->body + 2) != kGlobalsKind) {
        return damaged();
    }
    struct Listed {
        std::uint32_t offset;
        std::string name;
    };
    std::vector<Listed> listed;
    std::vector<std::pair<std::uint16_t, NumberKind>> formats;
    std::vector<std::uint16_t> styleFormats;
    bool sawStrings = false;
    for (;;) {
        r = recordAt(s, r->end());
        if (!r) return damaged();
        if (r->type == rec::kEof) break;
        switch (r->type) {
        case rec::kFilePass: return damaged();  // encrypted: its records can't be read
        case rec::kDateMode:
            if (r->length < 2) return damaged();
            book->date1904_ = u16(s, r->body) == 1;
            break;
        case rec::kFormat: {
            RecordReader reader(s, *r, false);
            std::uint16_t id = 0;
            std::string code;
            if (!reader.u16(id) || !readString(reader, true, code)) return damaged();
            formats.emplace_back(id, kindOfFormat(code));
            break;
        }
        case rec::kStyle:
            if (r->length < 4) return damaged();
            styleFormats.push_back(u16(s, r->body + 2));
            break;
        case rec::kSheet: {
            RecordReader reader(s, *r, false);
            Listed sheet{};
            if (!reader.u32(sheet.offset) || !reader.skip(2) || !readString(reader, false, sheet.name)) return damaged();
            listed.push_back(std::move(sheet));
            break;
        }
        case rec::kSharedStrings: {
            if (sawStrings) return damaged();
            sawStrings = true;
            RecordReader reader(s, *r, true);
            std::uint32_t total = 0, unique = 0;
            // Every string takes three bytes or more.
            if (!reader.u32(total) || !reader.u32(unique) || unique > s.size() / 3) return damaged();
            book->stringEnds_.reserve(unique);
            std::string text;
            for (std::uint32_t i = 0; i < unique; ++i) {
                if (!readString(reader, true, text)) return damaged();
                // Cut once here: every cell naming the string takes it as it is.
                cutToCellLength(text);
                book->stringText_ += text;
                if (book->stringText_.size() > UINT32_MAX) return damaged();
                book->stringEnds_.push_back(static_cast<std::uint32_t>(book->stringText_.size()));
            }
            break;
        }
        default: break;
        }
    }
    const std::size_t globalsEnd = r->end();

    std::sort(formats.begin(), formats.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    book->styleKinds_.reserve(styleFormats.size());
    for (const std::uint16_t id : styleFormats) {
        const auto found = std::lower_bound(formats.begin(), formats.end(), id,
                                            [](const auto& f, std::uint16_t v) { return f.first < v; });
        book->styleKinds_.push_back(found != formats.end() && found->first == id ? found->second : kindOfBuiltInFormat(id));
    }

    // Each listed sheet starts at a BOF of its own behind the globals and ends at its EOF (charts
    // embedded in it bring their own BOF and EOF); no two sheets share or overlap records.
    std::vector<std::size_t> order(listed.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return listed[a].offset < listed[b].offset; });
    book->sheets_.resize(listed.size());
    std::size_t at = globalsEnd;
    for (const std::size_t index : order) {
        const std::size_t begin = listed[index].offset;
        while (at < begin) {
            const auto skipped = recordAt(s, at);
            if (!skipped) return damaged();
            at = skipped->end();
        }
        if (at != begin) return damaged();  // inside a record, or inside the sheet before
        auto record = recordAt(s, at);
        if (!record || record->type != rec::kBof) return damaged();
        for (std::size_t depth = 1; depth > 0;) {
            record = recordAt(s, record->end());
            if (!record) return damaged();
            if (record->type == rec::kBof) ++depth;
            else if (record->type == rec::kEof) --depth;
        }
        at = record->end();
        book->sheets_[index] = {begin, at};
    }
    for (Listed& sheet : listed) book->names_.push_back(std::move(sheet.name));
    return book;
}

XlsWorkbook::~XlsWorkbook() = default;

bool XlsWorkbook::readSheetCells(int index, WorkbookSheet& sheet, std::string* error) {
    sheet = {};
    if (index < 0 || index >= sheetCount()) {
        setError(error, kDamaged);
        return false;
    }
    const std::string& s = stream_;
    const SheetRange range = sheets_[static_cast<std::size_t>(index)];
    std::vector<WorkbookCell> cells;
    bool damaged = false;
    bool tooLarge = false;

    const auto kindOf = [&](std::uint16_t style) {
        return style < styleKinds_.size() ? styleKinds_[style] : NumberKind::Plain;
    };
    // Cells written twice are kept until the sort below; their texts count all the same.
    std::size_t textBytes = 0;
    const auto add = [&](std::uint16_t row, std::uint16_t column, WorkbookCell cell) {
        if (cells.size() >= static_cast<std::size_t>(kMaxSheetCells) || cell.text.size() > kMaxSheetTextBytes - textBytes) {
            tooLarge = true;
            return;
        }
        textBytes += cell.text.size();
        cell.row = row + 1;
        cell.column = column + 1;
        cells.push_back(std::move(cell));
    };
    const auto addNumber = [&](std::uint16_t row, std::uint16_t column, NumberKind kind, double value) {
        if (!std::isfinite(value)) {
            damaged = true;
            return;
        }
        WorkbookCell cell;
        if (kind != NumberKind::Plain) {
            if (auto text = dateText(value, kind, date1904_)) {
                cell.text = std::move(*text);
                add(row, column, std::move(cell));
                return;
            }
        }
        cell.number = value;
        cell.text = numberText(value);
        add(row, column, std::move(cell));
    };
    const auto addText = [&](std::uint16_t row, std::uint16_t column, std::string text) {
        if (text.empty()) return;  // an empty text is an empty cell
        WorkbookCell cell;
        cell.text = std::move(text);
        add(row, column, std::move(cell));
    };
    // A formula that shows nothing: saved without its result, or its result an empty text.
    const auto addWithoutValue = [&](std::uint16_t row, std::uint16_t column) {
        WorkbookCell cell;
        cell.withoutValue = true;
        add(row, column, std::move(cell));
    };

    // Room for the cells made once, from a count of the sheet's cell records: a list that grows
    // is copied to fresh memory each time it does.
    {
        std::size_t count = 0, depth = 0;
        for (std::size_t at = range.begin; at < range.end && count < static_cast<std::size_t>(kMaxSheetCells);) {
            const auto r = recordAt(s, at);
            if (!r) break;
            at = r->end();
            if (r->type == rec::kBof) ++depth;
            else if (r->type == rec::kEof) --depth;
            if (depth != 1) continue;
            switch (r->type) {
            case rec::kLabelSst:
            case rec::kLabel:
            case rec::kNumber:
            case rec::kRk:
            case rec::kFormula:
            case rec::kBoolErr: ++count; break;
            case rec::kMulRk: count += r->length / 6; break;
            default: break;
            }
        }
        cells.reserve(std::min(count, static_cast<std::size_t>(kMaxSheetCells)));
    }
    // A formula whose cached result is a text: the text follows in its own record.
    bool pendingText = false;
    std::uint16_t pendingRow = 0, pendingColumn = 0;
    std::size_t depth = 0;
    std::size_t at = range.begin;
    while (at < range.end && !damaged && !tooLarge) {
        const auto r = recordAt(s, at);
        if (!r) {
            damaged = true;
            break;
        }
        at = r->end();
        if (r->type == rec::kBof) ++depth;
        else if (r->type == rec::kEof) --depth;
        if (depth != 1) continue;  // the records of an embedded chart
        const std::size_t b = r->body;
        const auto needs = [&](std::size_t length) {
            if (r->length < length) damaged = true;
            return !damaged;
        };
        if (r->type == rec::kFormulaString) {
            if (!pendingText) continue;
            pendingText = false;
            RecordReader reader(s, *r, true);
            std::string text;
            if (!readString(reader, true, text)) {
                damaged = true;
                break;
            }
            if (text.empty()) addWithoutValue(pendingRow, pendingColumn);
            else addText(pendingRow, pendingColumn, std::move(text));
            continue;
        }
        switch (r->type) {
        case rec::kLabelSst:
        case rec::kLabel:
        case rec::kNumber:
        case rec::kRk:
        case rec::kMulRk:
        case rec::kFormula:
        case rec::kBoolErr:
            // The text a formula announced never came.
            if (pendingText) addWithoutValue(pendingRow, pendingColumn);
            pendingText = false;
            break;
        default: break;
        }
        switch (r->type) {
        case rec::kLabelSst:
            if (needs(10)) {
                const std::uint32_t i = u32(s, b + 6);
                if (i >= stringEnds_.size()) {
                    damaged = true;
                    break;
                }
                const std::uint32_t from = i == 0 ? 0 : stringEnds_[i - 1];
                if (stringEnds_[i] - from > kMaxSheetTextBytes - textBytes) {
                    tooLarge = true;  // before the copy is made
                    break;
                }
                addText(u16(s, b), u16(s, b + 2), stringText_.substr(from, stringEnds_[i] - from));
            }
            break;
        case rec::kLabel:
            if (needs(6)) {
                RecordReader reader(s, *r, true);
                std::string text;
                if (!reader.skip(6) || !readString(reader, true, text)) {
                    damaged = true;
                    break;
                }
                addText(u16(s, b), u16(s, b + 2), std::move(text));
            }
            break;
        case rec::kNumber:
            if (needs(14)) addNumber(u16(s, b), u16(s, b + 2), kindOf(u16(s, b + 4)), doubleAt(s, b + 6));
            break;
        case rec::kRk:
            if (needs(10)) addNumber(u16(s, b), u16(s, b + 2), kindOf(u16(s, b + 4)), rkValue(u32(s, b + 6)));
            break;
        case rec::kMulRk: {
            // Row, first column, six bytes (style, number) for each column, last column.
            if (!needs(6) || (r->length - 6) % 6 != 0) {
                damaged = true;
                break;
            }
            const std::size_t count = (r->length - 6) / 6;
            const std::uint16_t first = u16(s, b + 2);
            if (count == 0 || u16(s, r->end() - 2) != first + count - 1) {
                damaged = true;
                break;
            }
            for (std::size_t i = 0; i < count && !damaged; ++i) {
                const std::size_t item = b + 4 + 6 * i;
                addNumber(u16(s, b), static_cast<std::uint16_t>(first + i), kindOf(u16(s, item)), rkValue(u32(s, item + 2)));
            }
            break;
        }
        case rec::kFormula:
            if (needs(20)) {
                const std::uint16_t row = u16(s, b), column = u16(s, b + 2);
                if (u16(s, b + 12) != 0xFFFF) {
                    addNumber(row, column, kindOf(u16(s, b + 4)), doubleAt(s, b + 6));
                    break;
                }
                // Not a number: the first byte tells a text (in the next record), a truth value,
                // an error or an empty text.
                switch (static_cast<unsigned char>(s[b + 6])) {
                case 0:
                    pendingText = true;
                    pendingRow = row;
                    pendingColumn = column;
                    break;
                case 1: addNumber(row, column, NumberKind::Plain, s[b + 8] ? 1.0 : 0.0); break;
                case 2: {
                    const char* text = errorText(static_cast<unsigned char>(s[b + 8]));
                    if (!text) damaged = true;
                    else addText(row, column, text);
                    break;
                }
                case 3: addWithoutValue(row, column); break;
                default: damaged = true;
                }
            }
            break;
        case rec::kBoolErr:
            if (needs(8)) {
                const auto value = static_cast<unsigned char>(s[b + 6]);
                if (s[b + 7] == 0) {
                    if (value > 1) damaged = true;
                    else addNumber(u16(s, b), u16(s, b + 2), NumberKind::Plain, value);
                } else {
                    const char* text = errorText(value);
                    if (!text) damaged = true;
                    else addText(u16(s, b), u16(s, b + 2), text);
                }
            }
            break;
        default: break;
        }
    }
    if (pendingText && !damaged && !tooLarge) addWithoutValue(pendingRow, pendingColumn);
    if (damaged || tooLarge) {
        setError(error, damaged ? kDamaged : kTooLarge);
        return false;
    }

    // A cell written twice keeps its last value, as a spreadsheet program would show it. Cells
    // come in order as a rule: then sorting would only take a copy of them all.
    const auto before = [](const WorkbookCell& a, const WorkbookCell& b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    };
    if (!std::is_sorted(cells.begin(), cells.end(), before)) std::stable_sort(cells.begin(), cells.end(), before);
    // The sheet's cells are those kept, moved to the front of the list in place: no second list.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i + 1 < cells.size() && cells[i + 1].row == cells[i].row && cells[i + 1].column == cells[i].column) continue;
        bool keep = false;
        if (!admitCell(sheet, kept, cells[i], &keep)) {
            sheet = {};
            setError(error, kTooLarge);
            return false;
        }
        if (keep) {
            if (kept != i) cells[kept] = std::move(cells[i]);
            ++kept;
        }
    }
    cells.resize(kept);
    sheet.cells = std::move(cells);
    return true;
}

}  // namespace platform::grid
