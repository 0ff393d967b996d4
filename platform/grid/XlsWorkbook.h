#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/grid/Workbook.h"

// An Excel 97-2003 workbook (.xls) read through libfreexl. The reader sizes its cell tables from
// what each sheet declares, so before it sees a file this class walks the file's records itself
// and refuses files that declare more cells or strings than they could hold or than we allow.

namespace platform::grid {

class XlsWorkbook : public Workbook {
public:
    static std::unique_ptr<Workbook> open(const std::filesystem::path& path, std::string* error);
    ~XlsWorkbook() override;

    bool readSheet(int index, WorkbookSheet& sheet, std::string* error) override;

private:
    explicit XlsWorkbook(std::filesystem::path path) : Workbook(std::move(path)) {}

    const void* handle_ = nullptr;
};

}  // namespace platform::grid
