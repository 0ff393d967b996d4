#include "platform/grid/XlsxWorkbook.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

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

// Bytes enough for the UTF-16 units a cell holds, however many bytes each character takes.
constexpr std::size_t kCellTextBytes = std::size_t{Workbook::kMaxTextLength} * 4;

// The encoding a part's XML declaration names ("ISO-8859-1"); empty without one.
std::string declaredEncoding(std::string_view bytes) {
    if (bytes.substr(0, 5) != "<?xml") return {};
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t name = declaration.find("encoding");
    if (name == std::string_view::npos) return {};
    std::size_t at = declaration.find_first_of("\"'", name);
    if (at == std::string_view::npos) return {};
    const std::size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos) return {};
    return std::string(declaration.substr(at + 1, end - at - 1));
}

// A part's bytes made UTF-8, the encoding every bound on them counts in: a part in UTF-16 (or
// one that names another encoding) is decoded as its byte order mark or its declaration says,
// a piece at a time, and loses its declaration, which would name the encoding it no longer
// has. False when the encoding is one that no reader knows.
bool asUtf8(std::string& bytes) {
    std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), u'<');
    QStringDecoder decoder;
    if (encoding) {
        if (*encoding == QStringConverter::Utf8) return true;
        decoder = QStringDecoder(*encoding);
    } else {
        const std::string name = declaredEncoding(bytes);
        const QString upper = QString::fromLatin1(name).toUpper();
        if (name.empty() || upper == u"UTF-8" || upper == u"UTF8") return true;
        decoder = QStringDecoder(name.c_str());
        if (!decoder.isValid()) return false;
    }
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::size_t n = std::min(kPiece, bytes.size() - at);
        const QString text = decoder.decode(QByteArrayView(bytes.data() + at, static_cast<qsizetype>(n)));
        QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
        const std::size_t from = out.size();
        out.resize(from + static_cast<std::size_t>(encoder.requiredSpace(text.size())));
        const char* end = encoder.appendToBuffer(out.data() + from, text);
        out.resize(static_cast<std::size_t>(end - out.data()));
    }
    bytes = std::string();
    std::size_t start = out.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (out.compare(start, 5, "<?xml") == 0) {
        const std::size_t end = out.find("?>", start);
        if (end == std::string::npos) return false;
        start = end + 2;
    }
    out.erase(0, start);
    bytes = std::move(out);
    return true;
}

// A part's bytes as the XML reader reads them, with a comment of a few hundred blanks after the
// XML declaration. The reader empties its text buffer before every token and asks for room for
// 256 characters, which Qt 6.4 grants with a new allocation each time as long as the buffer has
// room for no more: a million shared strings would take millions of allocations, seconds, and
// in a sanitized run hundreds of MB of freed memory. A text longer than that, once read, leaves
// the buffer large enough.
// The reader also holds a text or a tag whole, however long: of a run of bytes without a '<'
// only the first kMaxRunBytes reach it (ended where a character and a character reference end).
// That is more than the longest text a cell holds, written in the widest form, and more than
// any tag a spreadsheet program writes; what is left off a text is what the cell would cut,
// what is left off a tag leaves the part unreadable.
// The bytes are UTF-8 (see asUtf8), in which a '<' is never part of another character.
class PartDevice : public QIODevice {
public:
    static constexpr std::size_t kMaxRunBytes = std::size_t{1} << 20;

    explicit PartDevice(const std::string& bytes) : bytes_(bytes) {
        // After the XML declaration, where there is one; a part without a declaration that is
        // not XML stays what it is with the comment before it.
        std::size_t at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        if (bytes.compare(at, 5, "<?xml") == 0) {
            const std::size_t end = bytes.find("?>", at);
            if (end != std::string::npos) at = end + 2;
        }
        insertAt_ = at;
        insert_ = "<!--" + std::string(300, ' ') + "-->";
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const std::size_t want = static_cast<std::size_t>(std::max<qint64>(maxSize, 0));
        std::size_t done = 0;
        while (done < want) {
            const std::string_view piece = pieceAt(in_);
            if (piece.empty()) break;
            if (dropping_) {  // up to the next tag, nothing
                const auto* lt = static_cast<const char*>(std::memchr(piece.data(), '<', piece.size()));
                in_ += lt ? static_cast<std::size_t>(lt - piece.data()) : piece.size();
                if (lt) dropping_ = false;
                continue;
            }
            const std::size_t n = std::min(piece.size(), want - done);
            if (run_ + n <= kMaxRunBytes) {
                // The run cannot pass the bound within these bytes: they go as they are, and the
                // run goes on from the last tag among them.
                std::memcpy(data + done, piece.data(), n);
                const void* lt = memrchr(piece.data(), '<', n);
                run_ = lt ? n - static_cast<std::size_t>(static_cast<const char*>(lt) - piece.data()) : run_ + n;
                done += n;
                in_ += n;
                continue;
            }
            if (run_ < kMaxRunBytes) {  // up to a tag before the bound, or to the bound
                const std::size_t room = kMaxRunBytes - run_;
                const auto* lt = static_cast<const char*>(std::memchr(piece.data(), '<', std::min(n, room)));
                const std::size_t m = lt ? static_cast<std::size_t>(lt - piece.data()) + 1 : room;
                std::memcpy(data + done, piece.data(), m);
                run_ = lt ? 1 : run_ + m;
                done += m;
                in_ += m;
                continue;
            }
            // At the bound: on to the end of the character and of a reference begun, then no more.
            const auto c = static_cast<unsigned char>(piece.front());
            if (c == '<' || (c & 0xC0) == 0x80 || inReference()) {
                data[done++] = static_cast<char>(c);
                ++in_;
                run_ = c == '<' ? 1 : run_ + 1;
            } else {
                dropping_ = true;
            }
        }
        return static_cast<qint64>(done);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // The rest of the piece of the part (before the comment, the comment, after it) `at` is in.
    std::string_view pieceAt(std::size_t at) const {
        if (at < insertAt_) return std::string_view(bytes_).substr(at, insertAt_ - at);
        if (at < insertAt_ + insert_.size()) return std::string_view(insert_).substr(at - insertAt_);
        const std::size_t from = at - insert_.size();
        return from < bytes_.size() ? std::string_view(bytes_).substr(from) : std::string_view();
    }
    // Whether the bytes just handed on end within a character reference ("&#x20AC" without its
    // ';'): a reference is a few bytes long, so only the last few of the run are looked at. All
    // of the run before the bound was handed on as it stands in the part.
    bool inReference() const {
        const std::size_t back = std::min<std::size_t>({16, run_ - 1, in_});
        for (std::size_t i = 1; i <= back; ++i) {
            const char c = pieceAt(in_ - i).front();
            if (c == ';') return false;
            if (c == '&') return true;
        }
        return false;
    }

    const std::string& bytes_;
    std::size_t insertAt_ = 0;
    std::string insert_;
    std::size_t in_ = 0;  // where in the part with its comment the next byte comes from
    std::size_t run_ = 0;  // bytes handed on since the last '<', the '<' counted
    bool dropping_ = false;
};

// A part's XML read as a stream of elements over its bytes: what is kept is what the workbook
// holds (texts, cells), never a node per element, so that a few bytes packing millions of empty
// elements cost time but no memory. A document type declaration has no place in a workbook: the
// part is damaged. The bytes reach the reader through a device, which it decodes a piece at a
// time: handed the bytes at once, it would decode all of them into one string twice their size.
// The reader keeps a record of each element still open; spreadsheet programs nest theirs a few
// levels deep, so a part nested deeper than kMaxDepth is made to and refused as too large.
class PartXml {
public:
    static constexpr int kMaxDepth = 256;

    explicit PartXml(const std::string& bytes) : device_(bytes) { xml_.setDevice(&device_); }

    // The next start element at `depth` (the root is at 1) below the current one; false at the
    // end of the element that holds it or of the document.
    bool nextChild(int depth) {
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
                case QXmlStreamReader::StartElement:
                    if (!enter()) return false;
                    if (depth_ == depth) return true;
                    break;
                case QXmlStreamReader::EndElement:
                    if (--depth_ < depth - 1) return false;
                    break;
                case QXmlStreamReader::DTD:
                    damaged_ = true;
                    return false;
                default:
                    break;
            }
        }
        return false;
    }
    // Leaves the current element: reads on past its end element.
    void skip() {
        const int depth = depth_;
        while (depth_ >= depth && readToken()) {
        }
    }
    // All text of the <t> elements below the current element and its runs, leaving out phonetic
    // runs and anything else, up to what a cell holds, appended to `out`; the reader stands after
    // its end.
    void text(std::string& out) {
        const std::size_t start = out.size();
        const int item = depth_;
        int textAt = 0;  // depth of the open <t>
        int skipped = 0;  // depth of an open element whose text doesn't count
        while (depth_ >= item && !xml_.atEnd()) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (!enter()) break;
                if (skipped == 0 && textAt == 0 && xml_.name() == u"t") {
                    textAt = depth_;
                } else if (skipped == 0 && (textAt != 0 || xml_.name() != u"r")) {
                    skipped = depth_;
                }
            } else if (token == QXmlStreamReader::EndElement) {
                if (skipped == depth_) skipped = 0;
                if (textAt == depth_) textAt = 0;
                --depth_;
            } else if (token == QXmlStreamReader::Characters && textAt == depth_ && skipped == 0 &&
                       out.size() - start < kCellTextBytes) {
                const QStringView chars = xml_.text();
                appendUtf8(out, chars.first(std::min<qsizetype>(chars.size(), Workbook::kMaxTextLength)),
                           kCellTextBytes - (out.size() - start));
            } else if (token == QXmlStreamReader::DTD) {
                damaged_ = true;
            }
        }
    }
    // The current element's text (the first run of characters in it) into `out`; the reader
    // stands after its end.
    void value(std::string& out) {
        out.clear();
        const int element = depth_;
        bool first = true;
        while (depth_ >= element && readToken()) {
            if (first && depth_ == element && xml_.tokenType() == QXmlStreamReader::Characters) {
                const QStringView chars = xml_.text();
                appendUtf8(out, chars.first(std::min<qsizetype>(chars.size(), Workbook::kMaxTextLength)), SIZE_MAX);
                first = false;
            }
        }
    }

    QStringView name() const { return xml_.name(); }
    QString attribute(QStringView name) const { return xml_.attributes().value(name.toString()).toString(); }
    QXmlStreamAttributes attributes() const { return xml_.attributes(); }
    // Why the part cannot be read (read to its end first): kTooLarge, kDamaged for malformed
    // XML; nullptr when it can.
    const char* failure() {
        while (readToken()) {
        }
        if (tooDeep_) return Workbook::kTooLarge;
        return damaged_ || xml_.hasError() ? Workbook::kDamaged : nullptr;
    }

private:
    // Encoded straight into `out`, up to `most` bytes: a text of its own for each run would be
    // an allocation each.
    static void appendUtf8(std::string& out, QStringView chars, std::size_t most) {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(encoder.requiredSpace(chars.size())));
        const char* end = encoder.appendToBuffer(out.data() + at, chars);
        out.resize(at + std::min(static_cast<std::size_t>(end - (out.data() + at)), most));
    }

    bool readToken() {
        if (xml_.atEnd()) return false;
        const QXmlStreamReader::TokenType token = xml_.readNext();
        if (token == QXmlStreamReader::StartElement && !enter()) return false;
        if (token == QXmlStreamReader::EndElement) --depth_;
        if (token == QXmlStreamReader::DTD) damaged_ = true;
        return !xml_.atEnd() || token != QXmlStreamReader::Invalid;
    }

    // A start element read: one level deeper, or the end of the reading when that is too deep.
    bool enter() {
        if (++depth_ <= kMaxDepth) return true;
        tooDeep_ = true;
        xml_.raiseError(QStringLiteral("nested too deep"));
        return false;
    }

    PartDevice device_;
    QXmlStreamReader xml_;
    int depth_ = 0;
    bool damaged_ = false;
    bool tooDeep_ = false;
};

std::string utf8(QStringView text) { return text.toUtf8().toStdString(); }

bool isTrue(QStringView text) { return text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0; }

unsigned toUnsigned(QStringView text) {
    bool ok = false;
    const unsigned value = text.trimmed().toUInt(&ok);
    return ok ? value : 0;
}

// A shared string's index: digits alone are read here, anything else as a number is.
std::optional<long long> stringIndex(const std::string& value) {
    if (!value.empty() && value.size() <= 18 &&
        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        long long i = 0;
        for (const char c : value) i = i * 10 + (c - '0');
        return i;
    }
    bool ok = false;
    const long long i = QString::fromStdString(value).trimmed().toLongLong(&ok);
    return ok ? std::optional(i) : std::nullopt;
}

// An attribute's text as ASCII: every other character comes as a byte that is neither a letter
// nor a digit, as its UTF-8 bytes would.
void asciiText(QStringView text, std::string& out) {
    out.resize(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[static_cast<std::size_t>(i)] = c < 0x80 ? static_cast<char>(c) : '\x80';
    }
}

// The value elements (<v>, <is>) in a sheet part's bytes: about as many as the cells that hold a
// value, and never fewer unless their names carry a prefix.
std::size_t valueElements(std::string_view xml) {
    const auto endsName = [&xml](std::size_t at) {
        return at < xml.size() && (xml[at] == '>' || xml[at] == '/' || xml[at] == ' ' || xml[at] == '\t' ||
                                   xml[at] == '\r' || xml[at] == '\n');
    };
    std::size_t count = 0;
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        if (at + 1 < xml.size() && xml[at + 1] == 'v' && endsName(at + 2)) ++count;
        else if (at + 2 < xml.size() && xml[at + 1] == 'i' && xml[at + 2] == 's' && endsName(at + 3)) ++count;
    }
    return count;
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
    std::string workbookXml, relsXml;
    if (!book->readPart("xl/workbook.xml", workbookXml, true, error) ||
        !book->readPart("xl/_rels/workbook.xml.rels", relsXml, true, error)) {
        return nullptr;
    }
    // The relationships by their id, once: a workbook may list many sheets. A target longer than
    // an archive's names can be names no part; it is kept as none, so that a sheet naming it is
    // refused and the target costs nothing.
    std::unordered_map<std::string, std::string> targets;
    PartXml rels(relsXml);
    if (rels.nextChild(1) && rels.name() == u"Relationships") {
        while (rels.nextChild(2)) {
            if (rels.name() == u"Relationship") {
                if (targets.size() >= kMaxRelationships) {
                    setError(error, kTooLarge);
                    return nullptr;
                }
                const QXmlStreamAttributes attributes = rels.attributes();
                const QStringView target = attributes.value(QStringLiteral("Target"));
                std::string& kept = targets[utf8(attributes.value(QStringLiteral("Id")))];
                kept.clear();
                if (static_cast<std::size_t>(target.size()) <= kMaxPartNameBytes) {
                    kept = utf8(target);
                    if (partName(kept).size() > kMaxPartNameBytes) kept.clear();
                }
            }
            rels.skip();
        }
    }
    if (const char* failure = rels.failure()) {
        setError(error, failure);
        return nullptr;
    }
    PartXml workbook(workbookXml);
    if (workbook.nextChild(1) && workbook.name() == u"workbook") {
        while (workbook.nextChild(2)) {
            if (workbook.name() == u"workbookPr") {
                book->date1904_ = isTrue(workbook.attribute(u"date1904"));
            } else if (workbook.name() == u"sheets") {
                while (workbook.nextChild(3)) {
                    if (workbook.name() != u"sheet") {
                        workbook.skip();
                        continue;
                    }
                    // Every sheet is listed in the dialog that offers them.
                    if (book->names_.size() >= kMaxSheets) {
                        setError(error, kTooLarge);
                        return nullptr;
                    }
                    std::string id;
                    for (const QXmlStreamAttribute& a : workbook.attributes()) {
                        if (a.qualifiedName().endsWith(u":id")) id = utf8(a.value());
                    }
                    // Each sheet has a part of its own: a relationship a sheet named before is
                    // gone, and a second sheet naming it is damaged (thousands of sheets naming one
                    // long target would each hold a copy of it).
                    const auto found = targets.find(id);
                    if (found == targets.end() || found->second.empty()) {
                        setError(error, kDamaged);
                        return nullptr;
                    }
                    book->names_.push_back(utf8(workbook.attribute(u"name")));
                    book->sheetParts_.push_back(partName(found->second));
                    targets.erase(found);
                    workbook.skip();
                }
                continue;
            }
            workbook.skip();
        }
    }
    if (const char* failure = workbook.failure()) {
        setError(error, failure);
        return nullptr;
    }
    if (!book->readSharedStrings(error) || !book->readStyles(error)) return nullptr;
    return book;
}

bool XlsxWorkbook::readSharedStrings(std::string* error) {
    std::string xml;
    if (!readPart("xl/sharedStrings.xml", xml, false, error)) return false;
    if (xml.empty()) return true;
    PartXml strings(xml);
    if (strings.nextChild(1) && strings.name() == u"sst") {
        while (strings.nextChild(2)) {
            if (strings.name() != u"si") {
                strings.skip();
                continue;
            }
            if (stringEnds_.size() >= kMaxSharedStrings) {
                setError(error, kTooLarge);
                return false;
            }
            const std::size_t from = stringText_.size();
            strings.text(stringText_);
            // Cut once here: every cell naming the string takes it as it is.
            stringText_.resize(from + cellLength(std::string_view(stringText_).substr(from)));
            if (stringText_.size() > UINT32_MAX) {
                setError(error, kTooLarge);
                return false;
            }
            stringEnds_.push_back(static_cast<std::uint32_t>(stringText_.size()));
        }
    }
    if (const char* failure = strings.failure()) {
        setError(error, failure);
        return false;
    }
    return true;
}

// Styles only say how numbers are shown: without them (the part missing or unreadable) numbers
// show as numbers: a workbook is not refused for how it would look, only for styles larger or
// more than a spreadsheet program makes.
bool XlsxWorkbook::readStyles(std::string* error) {
    std::string xml, partError;
    if (!readPart("xl/styles.xml", xml, false, &partError)) {
        if (partError != kTooLarge) return true;
        setError(error, kTooLarge);
        return false;
    }
    if (xml.empty()) return true;
    std::unordered_map<unsigned, NumberKind> formats;
    std::vector<NumberKind> kinds;
    PartXml styles(xml);
    if (styles.nextChild(1) && styles.name() == u"styleSheet") {
        while (styles.nextChild(2)) {
            const bool numFmts = styles.name() == u"numFmts";
            if (!numFmts && styles.name() != u"cellXfs") {
                styles.skip();
                continue;
            }
            while (styles.nextChild(3)) {
                if (formats.size() + kinds.size() >= kMaxCellFormats) {
                    setError(error, kTooLarge);
                    return false;
                }
                const unsigned id = toUnsigned(styles.attribute(u"numFmtId"));
                if (numFmts && styles.name() == u"numFmt") {
                    formats[id] = kindOfFormat(utf8(styles.attribute(u"formatCode")));
                } else if (!numFmts && styles.name() == u"xf") {
                    const auto found = formats.find(id);
                    kinds.push_back(found != formats.end() ? found->second : kindOfBuiltInFormat(id));
                }
                styles.skip();
            }
        }
    }
    const char* failure = styles.failure();
    if (failure == kTooLarge) {
        setError(error, kTooLarge);
        return false;
    }
    if (!failure) styleKinds_ = std::move(kinds);
    return true;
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
    // Spreadsheet programs pack their parts about 5 to 20 : 1; a part that unpacks to far more
    // than that is made to. Measured against the packed size the archive states, never more than
    // the file, and counted in the bytes that actually come out: the stated sizes may lie.
    const std::int64_t packed =
        std::min(static_cast<std::int64_t>(info.compressedSize), static_cast<std::int64_t>(archive_->size()));
    const std::int64_t bound = std::min(kMaxPartBytes, std::max(kPartBytesAlwaysAllowed, packed * kMaxPackRatio));
    if (info.uncompressedSize > static_cast<quint64>(bound)) {
        setError(error, kTooLarge);
        return false;
    }
    bytes.reserve(static_cast<std::size_t>(info.uncompressedSize));
    QuaZipFile file(zip_.get());
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, kDamaged);
        return false;
    }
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
        if (static_cast<std::int64_t>(bytes.size()) + n > bound) {
            tooLarge = true;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    file.close();
    if (tooLarge) {
        bytes = std::string();
        setError(error, kTooLarge);
        return false;
    }
    if (file.getZipError() != UNZ_OK || !asUtf8(bytes)) {  // a CRC mismatch shows at close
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
    std::string bytes;
    if (!readPart(sheetParts_[static_cast<std::size_t>(index)], bytes, true, error)) return false;
    // Room for the cells made once: a list that grows is copied to fresh memory each time it does.
    sheet.cells.reserve(std::min(valueElements(bytes), static_cast<std::size_t>(kMaxSheetCells)));
    PartXml xml(bytes);
    const auto fail = [&sheet, error](const char* reason) {
        sheet = {};
        setError(error, reason);
        return false;
    };
    if (xml.nextChild(1) && xml.name() == u"worksheet") {
        while (xml.nextChild(2)) {
            if (xml.name() != u"sheetData") {
                xml.skip();
                continue;
            }
            int row = 0;
            while (xml.nextChild(3)) {
                if (xml.name() != u"row") {
                    xml.skip();
                    continue;
                }
                const unsigned explicitRow = toUnsigned(xml.attribute(u"r"));
                // Counting stops one past the grid's last row: a cell there is refused as too
                // large, and a row number from the file never runs over.
                row = explicitRow > 0 ? static_cast<int>(std::min<unsigned>(explicitRow, GridSheet::kMaxRows + 1))
                                      : std::min(row + 1, GridSheet::kMaxRows + 1);
                int column = 0;
                std::string ref, value, inlineText;  // kept from cell to cell, with their buffers
                while (xml.nextChild(4)) {
                    if (xml.name() != u"c") {
                        xml.skip();
                        continue;
                    }
                    int cellColumn = column + 1;
                    int cellRow = row;
                    // The attributes looked at once, where they stand: the first of each name counts.
                    const QXmlStreamAttributes attributes = xml.attributes();
                    const QXmlStreamAttribute *refAt = nullptr, *typeAt = nullptr, *styleAt = nullptr;
                    for (const QXmlStreamAttribute& a : attributes) {
                        const QStringView name = a.qualifiedName();
                        if (name == u"r" && !refAt) refAt = &a;
                        else if (name == u"t" && !typeAt) typeAt = &a;
                        else if (name == u"s" && !styleAt) styleAt = &a;
                    }
                    if (refAt && !refAt->value().isEmpty()) {
                        asciiText(refAt->value(), ref);
                        if (!parseCellReference(ref, cellColumn, cellRow)) return fail(kDamaged);
                    }
                    column = cellColumn;
                    const QStringView type = typeAt ? typeAt->value() : QStringView();
                    const std::size_t style = styleAt ? toUnsigned(styleAt->value()) : 0;
                    bool hasFormula = false, hasValue = false, hasInline = false;
                    value.clear();
                    inlineText.clear();
                    while (xml.nextChild(5)) {
                        if (xml.name() == u"f") {
                            hasFormula = true;
                            xml.skip();
                        } else if (xml.name() == u"v" && !hasValue) {
                            hasValue = true;
                            xml.value(value);
                        } else if (xml.name() == u"is" && !hasInline) {
                            hasInline = true;
                            xml.text(inlineText);
                        } else {
                            xml.skip();
                        }
                    }
                    WorkbookCell cell;
                    cell.row = cellRow;
                    cell.column = cellColumn;
                    if (hasFormula && value.empty() && type != u"inlineStr") {
                        cell.withoutValue = true;  // a formula saved without its result
                    } else if (type == u"inlineStr") {
                        if (inlineText.empty()) continue;
                        cell.text = std::move(inlineText);
                    } else if (!hasValue) {
                        continue;  // formatting only
                    } else if (type == u"s") {
                        const auto i = stringIndex(value);
                        if (!i || *i < 0 || *i >= static_cast<long long>(stringEnds_.size())) {
                            return fail(kDamaged);
                        }
                        const auto n = static_cast<std::size_t>(*i);
                        const std::uint32_t from = n == 0 ? 0 : stringEnds_[n - 1];
                        cell.text.assign(stringText_, from, stringEnds_[n] - from);
                    } else if (type == u"str" || type == u"e" || type == u"b" || type == u"d") {
                        cell.text = value;
                    } else {
                        const auto number = parseValueNumber(value.c_str());
                        if (!number) return fail(kDamaged);
                        const NumberKind kind = style < styleKinds_.size() ? styleKinds_[style] : NumberKind::Plain;
                        if (auto text = kind == NumberKind::Plain ? std::nullopt : dateText(*number, kind, date1904_)) {
                            cell.text = std::move(*text);
                        } else {
                            cell.number = *number;
                            cell.text = numberText(*number);
                        }
                    }
                    if (!addCell(sheet, std::move(cell))) return fail(kTooLarge);
                }
            }
        }
    }
    if (const char* failure = xml.failure()) return fail(failure);
    return true;
}

}  // namespace platform::grid
