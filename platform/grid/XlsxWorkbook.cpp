#include "platform/grid/XlsxWorkbook.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/GridSheet.h"

namespace platform::grid {
namespace {

// Element names without a namespace prefix ("x:row" -> "row").
std::string_view localName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (localName(c) == name) return c;
    }
    return {};
}

// All text of the <t> elements below a string item, leaving out phonetic runs.
void collectText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        const auto name = localName(c);
        if (name == "t") out += c.text().get();
        else if (name == "r") collectText(c, out);
    }
}

bool parseXml(const std::string& bytes, pugi::xml_document& doc) {
    return doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
}

// "B12" -> column 2, row 12.
bool parseCellReference(std::string_view ref, int& column, int& row) {
    std::size_t i = 0;
    while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) ++i;
    const auto c = columnFromLetters(ref.substr(0, i));
    if (!c || i == ref.size() || ref.size() - i > 7) return false;
    int r = 0;
    for (std::size_t j = i; j < ref.size(); ++j) {
        if (ref[j] < '0' || ref[j] > '9') return false;
        r = r * 10 + (ref[j] - '0');
    }
    if (r < 1) return false;
    column = *c;
    row = r;
    return true;
}

// A relationship target relative to the workbook part ("worksheets/sheet1.xml") as an archive name.
std::string partName(std::string_view target) {
    if (!target.empty() && target.front() == '/') return std::string(target.substr(1));
    return "xl/" + std::string(target);
}

}  // namespace

XlsxWorkbook::XlsxWorkbook(std::filesystem::path path) : Workbook(std::move(path)) {}

XlsxWorkbook::~XlsxWorkbook() {
    if (zip_ && zip_->isOpen()) zip_->close();
}

std::unique_ptr<Workbook> XlsxWorkbook::open(const std::filesystem::path& path, std::string* error) {
    std::unique_ptr<XlsxWorkbook> book(new XlsxWorkbook(path));
    book->zip_ = std::make_unique<QuaZip>(QString::fromStdString(path.string()));
    if (!book->zip_->open(QuaZip::mdUnzip)) {
        setError(error, kDamaged);
        return nullptr;
    }
    std::string workbookXml, relsXml, stringsXml;
    if (!book->readPart("xl/workbook.xml", workbookXml, true, error) ||
        !book->readPart("xl/_rels/workbook.xml.rels", relsXml, true, error) ||
        !book->readPart("xl/sharedStrings.xml", stringsXml, false, error)) {
        return nullptr;
    }
    pugi::xml_document workbook, rels;
    if (!parseXml(workbookXml, workbook) || !parseXml(relsXml, rels)) {
        setError(error, kDamaged);
        return nullptr;
    }
    const pugi::xml_node relationships = child(rels, "Relationships");
    const pugi::xml_node sheets = child(child(workbook, "workbook"), "sheets");
    for (pugi::xml_node sheet = sheets.first_child(); sheet; sheet = sheet.next_sibling()) {
        if (localName(sheet) != "sheet") continue;
        std::string id;
        for (pugi::xml_attribute a = sheet.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name = a.name();
            if (name.size() >= 3 && name.substr(name.size() - 3) == ":id") id = a.value();
        }
        std::string target;
        for (pugi::xml_node rel = relationships.first_child(); rel; rel = rel.next_sibling()) {
            if (localName(rel) == "Relationship" && id == rel.attribute("Id").value()) target = rel.attribute("Target").value();
        }
        if (target.empty()) {
            setError(error, kDamaged);
            return nullptr;
        }
        book->names_.push_back(sheet.attribute("name").value());
        book->sheetParts_.push_back(partName(target));
    }
    if (!stringsXml.empty()) {
        pugi::xml_document strings;
        if (!parseXml(stringsXml, strings)) {
            setError(error, kDamaged);
            return nullptr;
        }
        const pugi::xml_node table = child(strings, "sst");
        for (pugi::xml_node item = table.first_child(); item; item = item.next_sibling()) {
            if (localName(item) != "si") continue;
            std::string text;
            collectText(item, text);
            book->sharedStrings_.push_back(std::move(text));
        }
    }
    return book;
}

bool XlsxWorkbook::readPart(const std::string& name, std::string& bytes, bool required, std::string* error) {
    bytes.clear();
    if (!zip_->setCurrentFile(QString::fromStdString(name), QuaZip::csInsensitive)) {
        if (!required && zip_->getZipError() == UNZ_OK) return true;
        setError(error, kDamaged);
        return false;
    }
    QuaZipFileInfo64 info;
    if (!zip_->getCurrentFileInfo(&info)) {
        setError(error, kDamaged);
        return false;
    }
    if (info.uncompressedSize > static_cast<quint64>(kMaxPartBytes)) {
        setError(error, kTooLarge);
        return false;
    }
    QuaZipFile file(zip_.get());
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, kDamaged);
        return false;
    }
    // The stored size may lie; never unpack more than the bound.
    char buffer[1 << 16];
    bool tooLarge = false;
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0) {
            file.close();
            setError(error, kDamaged);
            return false;
        }
        if (n == 0) break;
        if (static_cast<std::int64_t>(bytes.size()) + n > kMaxPartBytes) {
            tooLarge = true;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    file.close();
    if (tooLarge) {
        setError(error, kTooLarge);
        return false;
    }
    if (file.getZipError() != UNZ_OK) {  // a CRC mismatch shows at close
        setError(error, kDamaged);
        return false;
    }
    return true;
}

bool XlsxWorkbook::readSheet(int index, WorkbookSheet& sheet, std::string* error) {
    sheet = {};
    if (index < 0 || index >= sheetCount()) {
        setError(error, kDamaged);
        return false;
    }
    std::string xml;
    if (!readPart(sheetParts_[static_cast<std::size_t>(index)], xml, true, error)) return false;
    pugi::xml_document doc;
    if (!parseXml(xml, doc)) {
        setError(error, kDamaged);
        return false;
    }
    xml.clear();
    xml.shrink_to_fit();
    const pugi::xml_node data = child(child(doc, "worksheet"), "sheetData");
    int row = 0;
    for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling()) {
        if (localName(r) != "row") continue;
        const int explicitRow = r.attribute("r").as_int(0);
        // Counting stops one past the grid's last row: a cell there is refused as too large,
        // and a row number from the file never runs over.
        row = std::min(explicitRow > 0 ? explicitRow : row + 1, GridSheet::kMaxRows + 1);
        int column = 0;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (localName(c) != "c") continue;
            int cellColumn = column + 1;
            int cellRow = row;
            if (const char* ref = c.attribute("r").value(); *ref && !parseCellReference(ref, cellColumn, cellRow)) {
                setError(error, kDamaged);
                return false;
            }
            column = cellColumn;
            const std::string_view type = c.attribute("t").value();
            const pugi::xml_node v = child(c, "v");
            WorkbookCell cell;
            cell.row = cellRow;
            cell.column = cellColumn;
            if (type == "inlineStr") {
                collectText(child(c, "is"), cell.text);
                if (cell.text.empty()) continue;
            } else if (!v) {
                continue;  // formatting only
            } else if (type == "s") {
                const long long i = v.text().as_llong(-1);
                if (i < 0 || i >= static_cast<long long>(sharedStrings_.size())) {
                    setError(error, kDamaged);
                    return false;
                }
                cell.text = sharedStrings_[static_cast<std::size_t>(i)];
            } else if (type == "str" || type == "e" || type == "b" || type == "d") {
                cell.text = v.text().get();
            } else {
                const auto number = parseValueNumber(v.text().get());
                if (!number) {
                    setError(error, kDamaged);
                    return false;
                }
                cell.number = *number;
                cell.text = numberText(*number);
            }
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
