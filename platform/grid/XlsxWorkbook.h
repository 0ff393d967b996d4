#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid/Workbook.h"

class QBuffer;
class QuaZip;

// An Office Open XML workbook (.xlsx): a ZIP archive of XML parts, read through QuaZip and
// QXmlStreamReader from the file's bytes in memory. Only cell values are read (shared strings,
// inline strings, numbers, booleans, dates by their number formats); formulas give their stored
// results. Every part is size-checked before and while it is unpacked.

namespace platform::grid {

class XlsxWorkbook : public Workbook {
public:
    // Unpacked size allowed for one part of the archive.
    static constexpr std::int64_t kMaxPartBytes = 32 << 20;
    // How many times its packed size a part may unpack to, and what any part may unpack to.
    static constexpr std::int64_t kMaxPackRatio = 100;
    static constexpr std::int64_t kPartBytesAlwaysAllowed = 1 << 20;
    // Counts the reader keeps a record of each: sheets (each is offered by name), the
    // workbook's relationships, shared strings and number formats with cell styles together.
    static constexpr std::size_t kMaxSheets = 32767;
    static constexpr std::size_t kMaxRelationships = 65536;
    static constexpr std::size_t kMaxSharedStrings = 1'000'000;
    static constexpr std::size_t kMaxCellFormats = 65536;
    // The longest name an archive's part can have (its length is stored in two bytes).
    static constexpr std::size_t kMaxPartNameBytes = 65535;

    static std::unique_ptr<Workbook> open(const std::filesystem::path& path, std::string* error);
    ~XlsxWorkbook() override;

private:
    bool readSheetCells(int index, WorkbookSheet& sheet, std::string* error) override;

    explicit XlsxWorkbook(std::filesystem::path path);
    // The part's bytes; false with *error set when it is missing (and required), damaged or too large.
    bool readPart(const std::string& name, std::string& bytes, bool required, std::string* error);

    // Reads the shared strings; false with *error set when they are damaged or too many.
    bool readSharedStrings(std::string* error);
    // Reads the number formats of the cell styles; false with *error set when there are more than
    // a spreadsheet program makes.
    bool readStyles(std::string* error);

    std::unique_ptr<QBuffer> archive_;  // the file's bytes; outlives zip_
    std::unique_ptr<QuaZip> zip_;
    std::vector<std::string> sheetParts_;
    // The shared strings, each cut to a cell's length, one after another: a string object each
    // would take more than most of their texts.
    std::string stringText_;
    std::vector<std::uint32_t> stringEnds_;  // where each shared string ends in stringText_
    std::vector<NumberKind> styleKinds_;      // for each cell style
    bool date1904_ = false;
};

}  // namespace platform::grid
