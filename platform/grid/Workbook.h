#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A spreadsheet workbook opened for reading: Excel 97-2003 (.xls) or Office Open XML (.xlsx),
// told apart by the file's content. Workbooks come from outside and are checked: a damaged,
// hostile or oversized file is refused with a German error text, before anything large is
// allocated.

namespace platform::grid {

struct WorkbookCell {
    int row = 0;     // from 1
    int column = 0;  // from 1
    std::string text;              // texts; for numbers their value text ("1234.5")
    std::optional<double> number;  // set for numeric cells
    // A formula saved without its result (writers that don't calculate do so), or with an empty
    // text as its result: the cell shows nothing. Such cells go to the sheet's cellsWithoutValue.
    bool withoutValue = false;
};

struct WorkbookSheet {
    int rowCount = 0;     // the last row that holds a value
    int columnCount = 0;  // the last column that holds a value
    std::vector<WorkbookCell> cells;
    std::size_t textBytes = 0;  // of all cell texts together
    // (column, row) of the cells whose formulas showed nothing: no cells of the used range, but
    // whoever takes their values must say that they had none.
    std::vector<std::pair<int, int>> cellsWithoutValue;
};

class Workbook {
public:
    static constexpr const char* kCannotOpen = "Die Datei konnte nicht geöffnet werden.";
    static constexpr const char* kNotAWorkbook = "Die Datei ist keine Excel-Arbeitsmappe.";
    static constexpr const char* kDamaged = "Die Arbeitsmappe ist beschädigt.";
    static constexpr const char* kTooLarge = "Die Arbeitsmappe ist zu groß.";

    static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;
    static constexpr long kMaxSheetCells = 1'000'000;  // rows x columns of the used range
    static constexpr int kMaxTextLength = 32767;  // UTF-16 units of one cell
    // All texts of one sheet together: a few bytes of a file may name one long text in every
    // cell, and the grid keeps each cell's text of its own.
    static constexpr std::size_t kMaxSheetTextBytes = 32u << 20;

    // How a cell's number is shown, from the number format of its cell style.
    enum class NumberKind : std::uint8_t { Plain, Date, Time, DateTime };

    virtual ~Workbook() = default;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Nothing, with the reason in *error, when the file can't be read as a workbook.
    static std::unique_ptr<Workbook> open(const std::filesystem::path& path, std::string* error);

    const std::filesystem::path& path() const { return path_; }
    int sheetCount() const { return static_cast<int>(names_.size()); }
    const std::vector<std::string>& sheetNames() const { return names_; }

    // Reads sheet `index` (from 0). False, with the reason in *error, for a damaged or too large
    // sheet or an index out of range.
    bool readSheet(int index, WorkbookSheet& sheet, std::string* error);

protected:
    explicit Workbook(std::filesystem::path path) : path_(std::move(path)) {}
    virtual bool readSheetCells(int index, WorkbookSheet& sheet, std::string* error) = 0;
    static std::unique_ptr<Workbook> openFile(const std::filesystem::path& path, std::string* error);
    static void setError(std::string* error, const char* text) {
        if (error) *error = text;
    }
    // A stored number as value text, to the 15 significant digits a spreadsheet shows.
    static std::string numberText(double value);
    // Adds a cell and widens the used range; false when the range or the sheet's text grows
    // past the bounds.
    static bool addCell(WorkbookSheet& sheet, WorkbookCell cell);
    // The same for a cell kept elsewhere, `kept` cells being kept before it: false when the
    // sheet grows past the bounds; *keep tells whether the cell is one of the sheet's cells (a
    // cell without value goes to cellsWithoutValue and is not).
    static bool admitCell(WorkbookSheet& sheet, std::size_t kept, WorkbookCell& cell, bool* keep);
    // Cuts a UTF-8 text to the characters a cell holds (kMaxTextLength UTF-16 units).
    static void cutToCellLength(std::string& text);
    // The bytes of those characters at the start of a UTF-8 text.
    static std::size_t cellLength(std::string_view text);

    // The kind of value a number format code shows ("DD.MM.YYYY" a date).
    static NumberKind kindOfFormat(std::string_view code);
    // The same for the number formats every workbook has without declaring them.
    static NumberKind kindOfBuiltInFormat(unsigned id);
    // A date or time cell's text as a spreadsheet program shows it; nothing when the number is
    // no date the calendar holds (the cell then shows its number).
    static std::optional<std::string> dateText(double serial, NumberKind kind, bool date1904);

    std::filesystem::path path_;
    std::vector<std::string> names_;
};

}  // namespace platform::grid
