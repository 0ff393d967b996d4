#include "platform/grid/XlsxWorkbook.h"

#include <QBuffer>
#include <QFile>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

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

// Bytes enough for the UTF-16 units a cell holds, however many bytes each character takes.
constexpr std::size_t kCellTextBytes = std::size_t{Workbook::kMaxTextLength} * 4;

// All text of the <t> elements below a string item and its runs, leaving out phonetic runs, up to
// what a cell holds. Walked along the tree's own links: the file chooses how deep runs nest.
void collectText(const pugi::xml_node& item, std::string& out) {
    pugi::xml_node node = item.first_child();
    while (node && node != item) {
        const auto name = localName(node);
        if (name == "t" && out.size() < kCellTextBytes) {
            const char* text = node.text().get();
            out.append(text, strnlen(text, kCellTextBytes - out.size()));
        }
        if (name == "r" && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != item && !node.next_sibling()) node = node.parent();
        if (node == item) break;
        node = node.next_sibling();
    }
}

// Parsed in the part's own bytes, which must outlive the document: a part may be 32 MB.
bool parseXml(std::string& bytes, pugi::xml_document& doc) {
    return doc.load_buffer_inplace(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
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

// The file's bytes for the archive library. A damaged archive sends it past the end, which it
// takes as a failed read; a refusal without a warning on the console.
class ArchiveBuffer : public QBuffer {
public:
    bool seek(qint64 pos) override { return pos >= 0 && pos <= size() && QBuffer::seek(pos); }
};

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
    // The whole file in memory, read at once: the archive library reads its directory and parts
    // in many small pieces, each of which would be a call into the file system.
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, kCannotOpen);
        return nullptr;
    }
    if (file.size() > static_cast<qint64>(kMaxFileBytes)) {
        setError(error, kTooLarge);
        return nullptr;
    }
    QByteArray bytes = file.readAll();
    if (bytes.size() > static_cast<qsizetype>(kMaxFileBytes)) {  // grown since it was measured
        setError(error, kTooLarge);
        return nullptr;
    }
    file.close();
    book->archive_ = std::make_unique<ArchiveBuffer>();
    book->archive_->setData(std::move(bytes));
    book->zip_ = std::make_unique<QuaZip>(book->archive_.get());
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
    // The relationships by their id, once: a workbook may list many sheets.
    std::unordered_map<std::string_view, std::string_view> targets;
    const pugi::xml_node relationships = child(rels, "Relationships");
    for (pugi::xml_node rel = relationships.first_child(); rel; rel = rel.next_sibling()) {
        if (localName(rel) == "Relationship") targets[rel.attribute("Id").value()] = rel.attribute("Target").value();
    }
    const pugi::xml_node workbookNode = child(workbook, "workbook");
    const pugi::xml_node properties = child(workbookNode, "workbookPr");
    book->date1904_ = properties.attribute("date1904").as_bool(false);
    const pugi::xml_node sheets = child(workbookNode, "sheets");
    for (pugi::xml_node sheet = sheets.first_child(); sheet; sheet = sheet.next_sibling()) {
        if (localName(sheet) != "sheet") continue;
        std::string id;
        for (pugi::xml_attribute a = sheet.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name = a.name();
            if (name.size() >= 3 && name.substr(name.size() - 3) == ":id") id = a.value();
        }
        const auto found = targets.find(id);
        const std::string_view target = found == targets.end() ? std::string_view() : found->second;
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
            // Cut once here: every cell naming the string takes it as it is.
            cutToCellLength(text);
            book->sharedStrings_.push_back(std::move(text));
        }
    }
    book->readStyles();
    return book;
}

// Styles only say how numbers are shown: without them (the part missing or unreadable) numbers
// show as numbers: a workbook is not refused for how it would look.
void XlsxWorkbook::readStyles() {
    std::string xml;
    pugi::xml_document doc;
    if (!readPart("xl/styles.xml", xml, false, nullptr) || xml.empty() || !parseXml(xml, doc)) return;
    const pugi::xml_node styleSheet = child(doc, "styleSheet");
    std::unordered_map<unsigned, NumberKind> formats;
    for (pugi::xml_node f = child(styleSheet, "numFmts").first_child(); f; f = f.next_sibling()) {
        if (localName(f) != "numFmt") continue;
        formats[f.attribute("numFmtId").as_uint()] = kindOfFormat(f.attribute("formatCode").value());
    }
    for (pugi::xml_node xf = child(styleSheet, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
        if (localName(xf) != "xf") continue;
        const unsigned id = xf.attribute("numFmtId").as_uint();
        const auto found = formats.find(id);
        styleKinds_.push_back(found != formats.end() ? found->second : kindOfBuiltInFormat(id));
    }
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
    bytes.reserve(static_cast<std::size_t>(info.uncompressedSize));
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

bool XlsxWorkbook::readSheetCells(int index, WorkbookSheet& sheet, std::string* error) {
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
            if (child(c, "f") && (!v || !*v.text().get()) && type != "inlineStr") {
                cell.withoutValue = true;  // a formula saved without its result
            } else if (type == "inlineStr") {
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
                const std::size_t style = c.attribute("s").as_uint(0);
                const NumberKind kind = style < styleKinds_.size() ? styleKinds_[style] : NumberKind::Plain;
                if (auto text = kind == NumberKind::Plain ? std::nullopt : dateText(*number, kind, date1904_)) {
                    cell.text = std::move(*text);
                } else {
                    cell.number = *number;
                    cell.text = numberText(*number);
                }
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
