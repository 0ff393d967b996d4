#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A report's layout file ("tzabr.lst" in vorlagen): how the output of a print job looks. The job
// defines variables and fields and hands over rows, groups and page frames, all as text; the
// layout places them. The file is our own declarative XML, without expressions or scripts:
//
//   <report version="1">
//     <page size="A4" orientation="landscape" margin-left="20" margin-right="10"
//           margin-top="15" margin-bottom="15" font="Arial" font-size="9"/>
//     <header>
//       <line font-size="12" bold="yes">${Firmenname}</line>
//       <line align="right">Wien, am ${Druckdatum}</line>
//     </header>
//     <employee>
//       <line bold="yes">${Name} ${Vorname}, SV-Nr. ${SVNummer}</line>
//     </employee>
//     <table>
//       <column field="Monat" caption="Monat" width="18"/>
//       <column field="Bezeichnung" caption="Bezeichnung" width="2*"/>
//       <column field="Betrag" caption="Betrag" width="25" align="right" bold="yes" font-size="8"/>
//     </table>
//     <groups>
//       <begin gap="4"/>
//       <line thickness="0.3"/>
//       <header gap="1"/>
//     </groups>
//     <footer>
//       <line align="center">Seite ${Seite}</line>
//     </footer>
//   </report>
//
// Elements: <report> holds at most one of each section; <page> and <table> are required, the
// others optional. Every attribute is optional except "version", "field" and "width".
// - page: size A4 | A5 | Letter (A4), orientation portrait | landscape (portrait), margin-* in mm
//   (15), font (Arial) and font-size in points (9).
// - header, employee, footer: up to kMaxLines <line> elements. A line's text holds placeholders
//   "${Name}" for the job's variables; "${Seite}" is the page number; "$$" writes one "$".
//   Optional align left | right | center (left), bold yes | no (no), font-size (the page's).
// - table: 1 to kMaxColumns <column> elements: field (the job's field shown), caption (plain
//   text), width in mm ("25") or relative ("2*": a share of the room the mm columns leave),
//   align, bold, font-size as for lines.
// - groups: the styles a job's group marks print in: <begin gap> leaves a gap in mm and prints a
//   non-blank group text as a bold title; <line thickness> draws a rule (mm); <header gap> prints
//   the column captions again after a gap.
// Names (placeholders, fields) are ASCII: a letter or "_", then letters, digits or "_".
// Numbers are plain decimals with a point ("12.5").

namespace platform::report {

enum class PageSize { A4, A5, Letter };
enum class Orientation { Portrait, Landscape };
enum class Alignment { Left, Right, Center };

// Line numbers count from 1 in the layout file, so that errors found later can point there.
struct FontStyle {
    bool bold = false;
    double pointSize = 0;  // 0: the page's font size
};

struct PageLayout {
    PageSize size = PageSize::A4;
    Orientation orientation = Orientation::Portrait;
    double marginLeftMm = 15;
    double marginRightMm = 15;
    double marginTopMm = 15;
    double marginBottomMm = 15;
    std::string fontFamily = "Arial";
    double fontPointSize = 9;
    int line = 0;
};

// A piece of a text line: literal text, or the name of a variable to put in its place.
struct TextPart {
    bool isVariable = false;
    std::string text;
    int line = 0;
};

struct TextLine {
    std::string text;  // as written, placeholders included
    std::vector<TextPart> parts;
    Alignment align = Alignment::Left;
    FontStyle font;
    int line = 0;
};

struct ColumnWidth {
    bool relative = false;  // false: millimetres; true: a share of the room left over
    double value = 0;
};

struct TableColumn {
    std::string field;
    std::string caption;
    ColumnWidth width;
    Alignment align = Alignment::Left;
    FontStyle font;
    int line = 0;
};

struct GroupStyles {
    double beginGapMm = 0;
    double ruleThicknessMm = 0.2;
    double headerGapMm = 0;
    int line = 0;  // 0 when the file has no <groups>
};

struct ReportLayout {
    PageLayout page;
    std::vector<TextLine> header;
    std::vector<TextLine> employee;
    std::vector<TableColumn> columns;
    int tableLine = 0;
    GroupStyles groups;
    std::vector<TextLine> footer;
};

// Bounds a hostile file can't pass.
inline constexpr std::size_t kMaxLayoutFileBytes = 256 * 1024;
inline constexpr std::size_t kMaxColumns = 64;
inline constexpr std::size_t kMaxLines = 100;  // per header, employee block or footer
inline constexpr std::size_t kMaxTextLength = 1000;
inline constexpr std::size_t kMaxNameLength = 64;

// How the reader estimates a page, in mm: a line of text is kLineEm times its font size tall (the
// painter measures the real fonts before the first page, which a font taller than that fails), a table row and the captions add kRowPaddingMm, the
// captions' rule is kCaptionRuleMm thick, and a gap of kBlockGapMm parts the header, the employee
// block, the table and the footer.
inline constexpr double kLineEm = 1.2;
inline constexpr double kRowPaddingMm = 0.8;
inline constexpr double kCaptionRuleMm = 0.2;
inline constexpr double kBlockGapMm = 2.0;

// The variable every page frame knows besides the job's own.
inline constexpr std::string_view kPageNumberVariable = "Seite";

// The layout in `bytes`; nothing, with a German error naming the line ("Zeile 7: ...") in
// *error, when the file is malformed, truncated, too large or breaks the vocabulary above, or when
// a page cannot hold its header, employee block, captions, one row and footer (a report printed
// with it could only give empty or cut pages).
std::optional<ReportLayout> ReadReportLayout(std::string_view bytes, std::string* error);

// The error of a page that cannot hold its header, employee block, captions, one row and footer.
std::string PageHeightError(double usedMm, double roomMm);

// The layout in the file at `path`; errors start with the file's name. A missing or unreadable
// file is an error of its own.
std::optional<ReportLayout> ReadReportLayoutFile(const std::filesystem::path& path, std::string* error);

// The placeholders and fields the job doesn't define, one German error per use, each naming
// its line; empty when the layout fits the job. "${Seite}" is always known.
std::vector<std::string> CheckReportLayout(const ReportLayout& layout, std::span<const std::string> knownVariables,
                                           std::span<const std::string> knownFields);

}  // namespace platform::report
