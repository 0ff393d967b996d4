#include "platform/grid/XlsWorkbook.h"

#include <freexl.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/text/GermanFormat.h"

namespace platform::grid {
namespace {

// Cells that all sheets of a file may declare together; the reader allocates a slot for each.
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

    // The sectors of a chain, at most `limit` bytes' worth (whole sectors).
    std::optional<std::string> readChain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                         std::uint64_t limit) const {
        std::string data;
        std::uint32_t id = start;
        for (std::size_t steps = 0; id != kEndOfChain && data.size() < limit; ++steps) {
            if (id >= sectorCount_ || id >= table.size() || steps > sectorCount_) return std::nullopt;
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
        std::uint32_t id = start;
        for (std::size_t steps = 0; id != kEndOfChain && data.size() < size; ++steps) {
            if (id >= miniSectors || id >= miniTable.size() || steps > miniSectors) return std::nullopt;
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

// freexl gives dates as "YYYY-MM-DD"; the grid keeps German dates.
std::string germanDate(const char* iso) {
    int year = 0, month = 0, day = 0;
    if (std::sscanf(iso, "%4d-%2d-%2d", &year, &month, &day) != 3) return iso;
    const DateTime date(year, month, day);
    return date.isValid() ? formatGermanDate(date) : std::string(iso);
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
    const auto stream = container.workbookStream();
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
    if (freexl_open(path.c_str(), &book->handle_) != FREEXL_OK) {
        book->handle_ = nullptr;
        setError(error, kDamaged);
        return nullptr;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(book->handle_, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
        setError(error, kDamaged);
        return nullptr;
    }
    for (unsigned int i = 0; i < sheets && i <= 0xFFFF; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book->handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK) {
            setError(error, kDamaged);
            return nullptr;
        }
        book->names_.push_back(name ? name : "");
    }
    return book;
}

XlsWorkbook::~XlsWorkbook() {
    if (handle_) freexl_close(handle_);
}

bool XlsWorkbook::readSheet(int index, WorkbookSheet& sheet, std::string* error) {
    sheet = {};
    if (index < 0 || index >= sheetCount() ||
        freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK) {
        setError(error, kDamaged);
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK) {
        setError(error, kDamaged);
        return false;
    }
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle_, r, c, &value) != FREEXL_OK) {
                setError(error, kDamaged);
                return false;
            }
            WorkbookCell cell;
            cell.row = static_cast<int>(r) + 1;
            cell.column = c + 1;
            switch (value.type) {
            case FREEXL_CELL_INT: cell.number = value.value.int_value; break;
            case FREEXL_CELL_DOUBLE: cell.number = value.value.double_value; break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: cell.text = value.value.text_value ? value.value.text_value : ""; break;
            case FREEXL_CELL_DATE: cell.text = germanDate(value.value.text_value ? value.value.text_value : ""); break;
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: cell.text = value.value.text_value ? value.value.text_value : ""; break;
            default: continue;  // empty
            }
            if (cell.number) cell.text = numberText(*cell.number);
            if (!addCell(sheet, std::move(cell))) {
                sheet = {};
                setError(error, kTooLarge);
                return false;
            }
        }
    }
    return true;
}

}  // namespace platform::grid
