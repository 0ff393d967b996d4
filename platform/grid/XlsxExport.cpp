/*
 * Builds an .xlsx package in memory and then replaces the target file with it. A grid sheet is
 * turned into worksheet XML first, because that pass also collects the number formats the styles
 * part is made from. A text table has no number formats, so its rows are made only while their zip
 * entry is being packed. Both ways meet in writePackage, which puts the fixed parts before the
 * sheet and passes the packed bytes on only if packing succeeded. Part names, relationship ids and
 * style numbers recur across the parts and have to agree.
 */
#include "platform/grid/XlsxExport.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/grid/GridAddress.h"
#include "platform/ui/FileReplace.h"

// The workbook is written as its XML parts packed by QuaZip. (libxlsxwriter can't be used here:
// it calls the system minizip, whose zip functions QuaZip also exports under the same names, so
// in one program one of the two would call the other's and crash.)

namespace platform::grid {
namespace {

constexpr int kMaxExcelText = 32767;
constexpr int kFirstCustomFormat = 164;  // number format ids below are Excel's built-in ones

// Text for XML content and attributes; characters XML can't hold are left out.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // The attributes written here stand in double quotes, so an apostrophe can pass as it is.
        case '"': out += "&quot;"; break;
        default:
            // The cast matters where char is signed: the bytes of a UTF-8 character from 0x80 up
            // would count as negative, fall below 0x20 and be dropped.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
            out += c;
        }
    }
    return out;
}

// Excel's own format codes, which Excel shows in the reader's locale ("1.234,50" in German).
std::string numberFormat(const CellType& type) {
    const int decimals = type.kind == CellKind::Integer ? 0 : type.decimals;
    // Two decimals with separators give "#,##0.00", without them "0.00"; an Integer gives "0"
    // whatever its decimals and separators say.
    std::string code = (type.separators && type.kind != CellKind::Integer) ? "#,##0" : "0";
    if (decimals > 0) code += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return code;
}

// A part of the package: its name and what writes its bytes through `put`, in pieces or whole.
using Sink = std::function<bool(std::string_view bytes)>;
struct Part {
    // Not owned: the text has to outlive the part, as the literals used here do.
    const char* name;
    std::function<bool(const Sink& put)> write;
};

Part whole(const char* name, std::string bytes) {
    // The closure owns the bytes, so the part stays valid after the caller's string is gone.
    return {name, [bytes = std::move(bytes)](const Sink& put) { return put(bytes); }};
}

// A cell of text as the reader gets it back: the workbook's longest text at most.
std::string inlineTextCell(const std::string& ref, const std::string& value) {
    // Cut before escaping, so that the limit counts UTF-16 units of the real text ("&" is one, not
    // the five of "&amp;") and no entity is cut in half.
    const std::string text = QString::fromStdString(value).left(kMaxExcelText).toStdString();
    // The text stands in the cell itself, so the package needs no shared strings part; xml:space
    // keeps blanks at either end.
    return R"(<c r=")" + ref + R"(" t="inlineStr"><is><t xml:space="preserve">)" + xmlEscaped(text) + "</t></is></c>";
}

constexpr const char* kWorksheetHead =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
constexpr const char* kWorksheetTail = "</sheetData></worksheet>";

std::string contentTypes() {
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
           R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
           R"(<Default Extension="xml" ContentType="application/xml"/>)"
           R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
           R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
           R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
           R"(</Types>)";
}

std::string packageRelationships() {
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
           R"(</Relationships>)";
}

std::string workbook(const std::string& sheetName) {
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
           R"(<sheet name=")" +
           xmlEscaped(sheetName.empty() ? std::string("Tabelle1") : sheetName) +
           R"(" sheetId="1" r:id="rId1"/></sheets></workbook>)";
}

// These targets count from xl/, the folder of the workbook part, while the one in
// packageRelationships counts from the package root. rId1 is the id that workbook() gives its
// sheet.
std::string workbookRelationships() {
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
           R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
           R"(</Relationships>)";
}

// One cell style per number format, in the order of `formats` (style 0 is the plain one).
std::string styles(const std::vector<std::string>& formats) {
    std::string numFmts, xfs;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // Format i gets id 164 + i and cell style i + 1: of two formats, the second has id 165 and
        // style 2.
        const std::string id = std::to_string(kFirstCustomFormat + static_cast<int>(i));
        numFmts += R"(<numFmt numFmtId=")" + id + R"(" formatCode=")" + xmlEscaped(formats[i]) + R"("/>)";
        xfs += R"(<xf numFmtId=")" + id + R"(" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)";
    }
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    if (!formats.empty()) xml += R"(<numFmts count=")" + std::to_string(formats.size()) + R"(">)" + numFmts + "</numFmts>";
    // The schema fixes the order of these elements, with numFmts ahead of fonts. The count of
    // cellXfs includes the plain style, so two formats make three.
    xml += R"(<fonts count="1"><font><sz val="10"/><name val="Arial"/></font></fonts>)"
           R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
           R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
           R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
           R"(<cellXfs count=")" +
           std::to_string(formats.size() + 1) + R"("><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)" + xfs +
           R"(</cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";
    return xml;
}

// Appends each new format code to `formats` as it meets it, so styles() can be called only after
// this has run.
std::string worksheet(const GridSheet& sheet, std::vector<std::string>& formats) {
    std::map<std::string, std::size_t> styleOf;
    std::string xml = kWorksheetHead;
    const GridSheet::Span rows = sheet.dataRows();
    const GridSheet::Span columns = sheet.dataColumns();
    for (int r = rows.first; r <= rows.last; ++r) {
        std::string cells;
        // Numbered from the first data row: with rows.first at 2, grid row 4 becomes row 3.
        // Columns are shifted the same way below.
        const std::string rowNumber = std::to_string(r - rows.first + 1);
        for (int c = columns.first; c <= columns.last; ++c) {
            const std::string value = sheet.value(c, r);
            if (value.empty()) continue;
            const std::string ref = columnLetters(c - columns.first + 1) + rowNumber;
            const CellType& type = sheet.type(c, r);
            // A numeric cell whose text doesn't parse as a number is written as text, so its
            // content isn't lost.
            const auto number = type.isNumeric() ? parseValueNumber(value) : std::nullopt;
            if (number) {
                const std::string code = numberFormat(type);
                // The size is taken before the push below, so the style number fits the place the
                // code is about to get. A code seen before keeps its number: "0.00", "0", "0.00"
                // give styles 1, 2, 1.
                auto [it, added] = styleOf.emplace(code, formats.size() + 1);
                if (added) formats.push_back(code);
                cells += R"(<c r=")" + ref + R"(" s=")" + std::to_string(it->second) + R"("><v>)" + numberValueText(*number) +
                         "</v></c>";
            } else {
                // Value texts, so that reading the file back gives what the grid held.
                cells += inlineTextCell(ref, value);
            }
        }
        // A row without values leaves no element; the later rows keep their place through their
        // own row numbers.
        if (!cells.empty()) xml += R"(<row r=")" + rowNumber + R"(">)" + cells + "</row>";
    }
    return xml + kWorksheetTail;
}

// The table's sheet, written a piece of rows at a time.
bool writeTextWorksheet(const TextTable& table, const Sink& put) {
    constexpr std::size_t kPiece = 1 << 20;
    std::vector<std::string> letters;
    for (int c = 1; c <= table.columns; ++c) letters.push_back(columnLetters(c));
    // The head waits in the buffer and goes out with the first piece.
    std::string xml = kWorksheetHead;
    for (std::int64_t r = 0; r < table.rows; ++r) {
        const std::string rowNumber = std::to_string(r + 1);
        std::string cells;
        for (int c = 0; c < table.columns; ++c) {
            const std::string value = table.cell(r, c);
            if (!value.empty()) cells += inlineTextCell(letters[static_cast<std::size_t>(c)] + rowNumber, value);
        }
        if (!cells.empty()) xml += R"(<row r=")" + rowNumber + R"(">)" + cells + "</row>";
        // Looked at only after a full row, so a piece can pass kPiece by up to one row's XML.
        if (xml.size() >= kPiece) {
            if (!put(xml)) return false;
            xml.clear();
        }
    }
    // Sends what is left and closes the sheet. With no rows at all this is the head and the tail,
    // an empty sheet.
    return put(xml + kWorksheetTail);
}

// The package's bytes, or nothing when it could not be packed.
std::optional<QByteArray> packed(const std::vector<Part>& parts) {
    QByteArray bytes;
    // Declared after `bytes` and before `zip`, so each is destroyed before what it writes into.
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate)) return std::nullopt;
    bool ok = true;
    for (const Part& part : parts) {
        QuaZipFile file(&zip);
        // An entry that didn't open is not written to, and a short write counts as a failure,
        // which also stops a part that writes in pieces.
        ok = file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(part.name))) &&
             part.write([&file](std::string_view bytes) {
                 const auto size = static_cast<qint64>(bytes.size());
                 return file.write(bytes.data(), size) == size;
             });
        // Closing finishes the entry and can itself fail, so the error is read afterwards; a
        // failure from before stays in `ok`.
        file.close();
        ok = ok && file.getZipError() == ZIP_OK;
        if (!ok) break;
    }
    // The zip's central directory is written here: until then the bytes are no complete archive,
    // and an error can still show.
    zip.close();
    if (!ok || zip.getZipError() != ZIP_OK) return std::nullopt;
    return bytes;
}

// The workbook of the one sheet part, whose cells use the `formats`, written to `path`: packed
// whole first, then the file replaced whole, so that a failed save leaves an older file as it was.
bool writePackage(const std::string& sheetName, const std::vector<std::string>& formats, Part sheet,
                  const std::filesystem::path& path) {
    std::vector<Part> parts;
    parts.push_back(whole("[Content_Types].xml", contentTypes()));
    parts.push_back(whole("_rels/.rels", packageRelationships()));
    parts.push_back(whole("xl/workbook.xml", workbook(sheetName)));
    parts.push_back(whole("xl/_rels/workbook.xml.rels", workbookRelationships()));
    parts.push_back(whole("xl/styles.xml", styles(formats)));
    // Moved, since a copy would duplicate the whole worksheet text a grid sheet's part holds.
    parts.push_back(std::move(sheet));
    const std::optional<QByteArray> bytes = packed(parts);
    // Without packed bytes the && ends here and the file at `path` isn't touched.
    return bytes && platform::ui::replaceFileContents(path, std::string_view(bytes->constData(), bytes->size()));
}

// The same path stands in contentTypes() and, counted from xl/, in workbookRelationships(); a
// change here has to be made there too.
constexpr const char* kSheetPart = "xl/worksheets/sheet1.xml";

}  // namespace

bool writeXlsx(const GridSheet& sheet, const std::filesystem::path& path, const std::string& sheetName) {
    std::vector<std::string> formats;
    // Has to come before writePackage, which reads the `formats` filled here.
    std::string sheetXml = worksheet(sheet, formats);
    return writePackage(sheetName, formats, whole(kSheetPart, std::move(sheetXml)), path);
}

bool writeXlsx(const TextTable& table, const std::filesystem::path& path, const std::string& sheetName) {
    // Checked before any packing starts. A table without rows may lack its `cell` function; with
    // rows, calling an empty one would throw. Exactly kXlsxMaxRows rows still pass.
    if (table.rows < 0 || table.rows > kXlsxMaxRows || table.columns < 0 || table.columns > GridSheet::kMaxColumns ||
        (table.rows > 0 && !table.cell)) {
        return false;
    }
    // Holding the table by reference is enough, as the part is used up before this call returns.
    // The `cell` function runs during packing, row by row from the top.
    Part sheet{kSheetPart, [&table](const Sink& put) { return writeTextWorksheet(table, put); }};
    return writePackage(sheetName, {}, std::move(sheet), path);
}

}  // namespace platform::grid
