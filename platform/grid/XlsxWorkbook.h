#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid/Workbook.h"

class QBuffer;
class QuaZip;

// An Office Open XML workbook (.xlsx): a ZIP archive of XML parts, read through QuaZip and
// pugixml from the file's bytes in memory. Only cell values are read (shared strings, inline
// strings, numbers, booleans, dates by their number formats); formulas give their stored results.
// Every part is size-checked before it is unpacked.

namespace platform::grid {

class XlsxWorkbook : public Workbook {
public:
    // Unpacked size allowed for one part of the archive.
    static constexpr std::int64_t kMaxPartBytes = 32 << 20;

    static std::unique_ptr<Workbook> open(const std::filesystem::path& path, std::string* error);
    ~XlsxWorkbook() override;

private:
    bool readSheetCells(int index, WorkbookSheet& sheet, std::string* error) override;

    explicit XlsxWorkbook(std::filesystem::path path);
    // The part's bytes; false with *error set when it is missing (and required), damaged or too large.
    bool readPart(const std::string& name, std::string& bytes, bool required, std::string* error);

    // Reads the number formats of the cell styles.
    void readStyles();

    std::unique_ptr<QBuffer> archive_;  // the file's bytes; outlives zip_
    std::unique_ptr<QuaZip> zip_;
    std::vector<std::string> sheetParts_;
    std::vector<std::string> sharedStrings_;  // each cut to a cell's length
    std::vector<NumberKind> styleKinds_;      // for each cell style
    bool date1904_ = false;
};

}  // namespace platform::grid
