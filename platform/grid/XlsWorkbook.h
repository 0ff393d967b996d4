#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid/Workbook.h"

// An Excel 97-2003 workbook (.xls, BIFF8) read by our own code: the compound file container, the
// record stream, the shared strings and the cell records of each sheet. Every length, index and
// chain in the file is checked against what holds it, so a damaged or hostile file ends in an
// error text, never in a read past its bytes.

namespace platform::grid {

class XlsWorkbook : public Workbook {
public:
    static std::unique_ptr<Workbook> open(const std::filesystem::path& path, std::string* error);
    ~XlsWorkbook() override;

private:
    bool readSheetCells(int index, WorkbookSheet& sheet, std::string* error) override;

    explicit XlsWorkbook(std::filesystem::path path) : Workbook(std::move(path)) {}

    struct SheetRange {
        std::size_t begin = 0;  // its BOF record
        std::size_t end = 0;    // past its EOF record
    };

    std::string stream_;                 // the workbook stream
    std::vector<SheetRange> sheets_;     // in the order of the sheet list
    std::string stringText_;             // the shared strings, one after the other, as UTF-8, each cut to a cell's length
    std::vector<std::uint32_t> stringEnds_;  // where each shared string ends in stringText_
    std::vector<NumberKind> styleKinds_;     // for each cell style
    bool date1904_ = false;
};

}  // namespace platform::grid
