// Workbooks made to make the readers work hard: a few bytes that name one long text in every
// cell or unpack to millions of elements, runs nested a million deep, thousands of sheets,
// formulas saved without results. Each is
// read or refused with the readers' own message, and reading it takes bounded memory.
#include "platform/grid/Workbook.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/tests/CraftedXls.h"
#include "platform/grid/tests/GridTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARV_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARV_WITH_ASAN 1
#endif
#endif

#ifdef TARV_WITH_ASAN
// The sanitizer's allocator interface (its header comes with clang only).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                              void (*freeHook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

using platform::grid::Workbook;
using platform::grid::WorkbookSheet;
using namespace xls_craft;

namespace {

constexpr long long kMegabyte = 1 << 20;
constexpr long long kMemoryBound = 256 * kMegabyte;

#ifdef TARV_WITH_ASAN
// Under the address sanitizer every allocation passes its hooks: the bytes live are counted
// exactly (freed memory the sanitizer keeps in quarantine doesn't count, as it would in the
// resident size).
std::atomic<bool> g_counting{false};
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void countMalloc(const volatile void*, std::size_t size) {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    const long long now = g_live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

void countFree(const volatile void* p) {
    if (!g_counting.load(std::memory_order_relaxed) || p == nullptr) return;
    g_live.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(p)));
}

// The most bytes `run` held at once beyond those live before it.
long long peakBytes(const std::function<void()>& run) {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(countMalloc, countFree) != 0;
    EXPECT_TRUE(installed);
    g_live = 0;
    g_peak = 0;
    g_counting = true;
    run();
    g_counting = false;
    return g_peak;
}
#else
// Without the sanitizer: `run` once more in a child process, whose peak resident size beyond
// what it had when it started tells what it took. The child first hands the memory the parent
// freed back to the system (reused, it would take no new pages), then sets its peak back to what
// it has (writing 5 to clear_refs): it starts with the parent's pages, and its count of them need
// not be the parent's.
long long statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size())) * 1024;
    }
    return -1;
}

long long peakBytes(const std::function<void()>& run) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long long before = statusBytes("VmRSS:");
        run();
        const long long peak = statusBytes("VmHWM:") - before;
        (void)!::write(pipe[1], &peak, sizeof peak);
        _exit(0);
    }
    ::close(pipe[1]);
    long long peak = -1;
    const bool told = child > 0 && ::read(pipe[0], &peak, sizeof peak) == sizeof peak;
    ::close(pipe[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    run();
    return told ? peak : -1;
}
#endif

const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A .xlsx of `sheets` sheets that all show one sheet part, with shared strings and the cell
// styles' list when given.
bool makeXlsx(const std::filesystem::path& file, const std::string& sheetData, const std::string& strings = {},
              int sheets = 1, const std::string& cellStyles = {}) {
    const std::filesystem::path parts = file.string() + ".parts";
    std::filesystem::create_directories(parts / "xl" / "_rels");
    std::filesystem::create_directories(parts / "xl" / "worksheets");
    std::string list;
    std::string rels;
    for (int i = 1; i <= sheets; ++i) {
        const std::string n = std::to_string(i);
        list += "<sheet name=\"T" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    }
    writeBytes(parts / "xl" / "workbook.xml",
               std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"") + kMain +
                   "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" +
                   list + "</sheets></workbook>");
    writeBytes(parts / "xl" / "_rels" / "workbook.xml.rels",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
               "package/2006/relationships\">" + rels + "</Relationships>");
    writeBytes(parts / "xl" / "worksheets" / "sheet1.xml",
               std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"") + kMain + "\"><sheetData>" +
                   sheetData + "</sheetData></worksheet>");
    if (!strings.empty()) {
        writeBytes(parts / "xl" / "sharedStrings.xml",
                   std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"") + kMain + "\">" + strings +
                       "</sst>");
    }
    if (!cellStyles.empty()) {
        writeBytes(parts / "xl" / "styles.xml",
                   std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"") + kMain +
                       "\"><cellXfs>" + cellStyles + "</cellXfs></styleSheet>");
    }
    const bool packed = runPython(kZipScript, file);
    std::filesystem::remove_all(parts);
    return packed;
}

// A .xlsx of the parts given, by their names in the archive.
bool makeArchive(const std::filesystem::path& file, const std::map<std::string, std::string>& parts) {
    const std::filesystem::path folder = file.string() + ".parts";
    for (const auto& [name, bytes] : parts) {
        std::filesystem::create_directories((folder / name).parent_path());
        writeBytes(folder / name, bytes);
    }
    const bool packed = runPython(kZipScript, file);
    std::filesystem::remove_all(folder);
    return packed;
}

// A workbook part listing a sheet for each relationship id given.
std::string workbookPart(const std::vector<std::string>& ids) {
    std::string list;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        list += "<sheet name=\"T" + n + "\" sheetId=\"" + n + "\" r:id=\"" + ids[i] + "\"/>";
    }
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"") + kMain +
           "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" + list +
           "</sheets></workbook>";
}

// A relationships part (without its XML declaration) of worksheets by id and target.
std::string relationshipsPart(const std::vector<std::pair<std::string, std::string>>& targets) {
    std::string rels;
    for (const auto& [id, target] : targets) {
        rels += "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/worksheet\" Target=\"" + target + "\"/>";
    }
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
           "</Relationships>";
}

// An XML part's UTF-8 text in UTF-16 (little-endian, with its byte order mark) and declared so.
std::string inUtf16(const std::string& xml) {
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encoder(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + xml));
    return bytes.toStdString();
}

// `count` ids "rId1".
std::vector<std::string> sameId(int count) { return std::vector<std::string>(static_cast<std::size_t>(count), "rId1"); }

// `text` `count` times over.
std::string repeated(const std::string& text, std::size_t count) {
    std::string out;
    out.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
}

// Draws from a fixed sequence: files that pack as text does, not a thousand to one.
class Letters {
public:
    unsigned next(unsigned range) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(state_ >> 33) % range;
    }
    std::string word(std::size_t length) {
        std::string text(length, 'a');
        for (char& c : text) c = static_cast<char>('a' + next(26));
        return text;
    }

private:
    std::uint64_t state_ = 1;
};

// `count` cells in column A from row 1 on, each naming shared string 0.
std::string cellsNamingString0(int count) {
    std::string rows;
    for (int r = 1; r <= count; ++r) {
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>0</v></c></row>";
    }
    return rows;
}

// A .xls whose shared-string table holds one text of `length` CJK characters, named by `cells`
// cells of column A; the text runs on through CONTINUE records, each starting with its option byte.
std::string xlsNamingOneLongText(int length, int cells) {
    std::string characters;
    for (int i = 0; i < length; ++i) characters += le16(0x4E00 + i % 100);
    std::string table = record(0x00FC, le32(static_cast<std::uint32_t>(cells)) + le32(1) +
                                           le16(static_cast<unsigned>(length)) + '\x01' + characters.substr(0, 8000));
    for (std::size_t at = 8000; at < characters.size(); at += 8000) table += record(0x003C, '\x01' + characters.substr(at, 8000));
    std::string rows;
    for (int r = 0; r < cells; ++r) rows += labelSst(static_cast<unsigned>(r), 0, 0);
    return compoundFile(workbookStream(table, {{u"Daten", rows}}));
}

// A formula record of cell (row, column) whose cached result is `result` (eight bytes).
std::string formula(unsigned row, unsigned column, const std::string& result) {
    return record(0x0006, cell(row, column) + result + le16(0) + le32(0) + le16(0));
}

}  // namespace

// Each crafted workbook opens and its first and last sheets load into the grid, or it is refused
// with the readers' message and the grid keeps what it showed; either way within 256 MB. A cell
// whose formula had no result comes empty and is known as such.
TEST(WorkbookBounds, CraftedWorkbooksAreReadOrRefusedWithinBoundedMemory) {
    TempFolder folder;
    const std::string cjk40k = [] {
        std::string text;
        for (int i = 0; i < 40000; ++i) text += "\xE4\xB8\x80";  // U+4E00
        return text;
    }();
    // Tags written with varying blanks, so that they pack as a spreadsheet program's parts do.
    Letters letters;
    std::string nested;
    for (int i = 0; i < 1'000'000; ++i) nested += std::string("<r") + std::string(letters.next(3), ' ') + ">";
    nested += "<t>tief</t>";
    for (int i = 0; i < 1'000'000; ++i) nested += std::string("</r") + std::string(letters.next(2), ' ') + ">";
    // Thirty million letters that pack about as text does.
    const std::string long30m = letters.word(30'000'000);

    struct Case {
        const char* name;
        std::function<bool(const std::filesystem::path&)> make;
        const char* error;  // nullptr: read
        int column = 0, row = 0;  // a cell to look at
        std::string text = {};
        bool withoutValue = false;
        long long bound = kMemoryBound;
    };
    const auto xls = [](std::string bytes) {
        return [bytes = std::move(bytes)](const std::filesystem::path& file) {
            writeBytes(file, bytes);
            return true;
        };
    };
    std::vector<Case> cases;
    cases.push_back({"xls: one text of 65535 characters in 20000 cells", xls(xlsNamingOneLongText(65535, 20000)),
                     Workbook::kTooLarge});
    cases.push_back({"xls: one text of 65535 characters in 2000 cells", xls(xlsNamingOneLongText(65535, 2000)),
                     Workbook::kTooLarge});
    cases.push_back({"xls: one text of 65535 characters in 200 cells, cut to a cell's length",
                     xls(xlsNamingOneLongText(65535, 200)), nullptr, 1, 200,
                     [] {
                         std::string text;
                         for (int i = 0; i < Workbook::kMaxTextLength; ++i) {
                             const int c = 0x4E00 + i % 100;
                             text += static_cast<char>(0xE0 | c >> 12);
                             text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                             text += static_cast<char>(0x80 | (c & 0x3F));
                         }
                         return text;
                     }()});
    cases.push_back({"xlsx: one text of 40000 characters in 40005 cells",
                     [&](const auto& file) { return makeXlsx(file, cellsNamingString0(40005), "<si><t>" + cjk40k + "</t></si>"); },
                     Workbook::kTooLarge});
    // The XML reader would hold such a text whole, and again as its buffer grows: of a run
    // without a tag only the first megabyte reaches it.
    cases.push_back({"xlsx: one text of 30000000 characters in 2000 cells",
                     [&](const auto& file) { return makeXlsx(file, cellsNamingString0(2000), "<si><t>" + long30m + "</t></si>"); },
                     Workbook::kTooLarge, 0, 0, {}, false, 96 * kMegabyte});
    cases.push_back({"xlsx: one text of 30000000 characters in 500 cells, cut to a cell's length",
                     [&](const auto& file) { return makeXlsx(file, cellsNamingString0(500), "<si><t>" + long30m + "</t></si>"); },
                     nullptr, 1, 500, long30m.substr(0, Workbook::kMaxTextLength), false, 96 * kMegabyte});
    // Where that megabyte ends within a character or a character reference, the reader still
    // gets them whole: the part stays readable. The run counts from the '<' of "<t>".
    constexpr std::size_t kRun = 1u << 20;
    const std::string megabyte = letters.word(kRun);
    for (const auto& [name, text] : {
             std::pair{"xlsx: a reference across the megabyte a run is read to", megabyte.substr(0, kRun - 5) + "&amp;b"},
             std::pair{"xlsx: a character across the megabyte a run is read to",
                       megabyte.substr(0, kRun - 4) + "\xC3\xA4" "b"},
         }) {
        cases.push_back({name,
                         [&, text = text](const auto& file) {
                             return makeXlsx(file, cellsNamingString0(1), "<si><t>" + text + "</t></si>");
                         },
                         nullptr, 1, 1, megabyte.substr(0, Workbook::kMaxTextLength)});
    }
    // A few kilobytes that unpack to 31 MB of elements, each of which a tree would make a node of.
    constexpr std::size_t k31MB = 31u << 20;
    const std::string oneCell = R"(<row r="1"><c r="A1"><v>7</v></c></row>)";
    cases.push_back({"xlsx: 31 MB of empty shared strings",
                     [&](const auto& file) { return makeXlsx(file, oneCell, repeated("<si/>", k31MB / 5)); },
                     Workbook::kTooLarge});
    cases.push_back({"xlsx: 31 MB of one-letter shared strings",
                     [&](const auto& file) { return makeXlsx(file, oneCell, repeated("<si><t>a</t></si>", k31MB / 17)); },
                     Workbook::kTooLarge});
    cases.push_back({"xlsx: 31 MB of empty cells in one row",
                     [&](const auto& file) { return makeXlsx(file, "<row>" + repeated("<c/>", k31MB / 4) + "</row>"); },
                     Workbook::kTooLarge});
    cases.push_back({"xlsx: 31 MB of empty rows",
                     [&](const auto& file) { return makeXlsx(file, repeated("<row/>", k31MB / 6)); }, Workbook::kTooLarge});
    cases.push_back({"xlsx: 31 MB of cell styles",
                     [&](const auto& file) { return makeXlsx(file, oneCell, {}, 1, repeated("<xf/>", k31MB / 5)); },
                     Workbook::kTooLarge});
    // Packing as text does, and more than a workbook keeps a record of. Beside their 22 MB part
    // the strings take their text and an offset each, not an object each (millions of those
    // bring a sanitized run past its memory limit), nor a decoded copy of the part.
    cases.push_back({"xlsx: 1100000 shared strings",
                     [&](const auto& file) {
                         std::string strings;
                         for (int i = 0; i < 1'100'000; ++i) strings += "<si><t>" + letters.word(4) + "</t></si>";
                         return makeXlsx(file, oneCell, strings);
                     },
                     Workbook::kTooLarge, 0, 0, {}, false, 64 * kMegabyte});
    cases.push_back({"xlsx: 40000 sheets",
                     [&](const auto& file) { return makeXlsx(file, oneCell, {}, 40000); }, Workbook::kTooLarge});
    cases.push_back({"xlsx: 70000 cell styles",
                     [&](const auto& file) {
                         std::string styles;
                         for (int i = 0; i < 70'000; ++i) styles += "<xf numFmtId=\"" + std::to_string(letters.next(200)) + "\"/>";
                         return makeXlsx(file, oneCell, {}, 1, styles);
                     },
                     Workbook::kTooLarge});
    cases.push_back({"xlsx: 30000 cell styles are read",
                     [&](const auto& file) {
                         std::string styles = "<xf numFmtId=\"0\"/>";
                         for (int i = 1; i < 30'000; ++i) styles += "<xf numFmtId=\"" + std::to_string(letters.next(200)) + "\"/>";
                         return makeXlsx(file, oneCell, {}, 1, styles);
                     },
                     nullptr, 1, 1, "7"});
    // The XML reader keeps a record of every element still open: nested as deep as a
    // spreadsheet program never nests, a part is refused.
    cases.push_back({"xlsx: runs nested a million deep",
                     [&](const auto& file) { return makeXlsx(file, cellsNamingString0(1), "<si>" + nested + "</si>"); },
                     Workbook::kTooLarge, 0, 0, {}, false, 64 * kMegabyte});
    cases.push_back({"xlsx: runs nested 200 deep are read",
                     [&](const auto& file) {
                         return makeXlsx(file, cellsNamingString0(1),
                                         "<si>" + repeated("<r>", 200) + "<t>tief</t>" + repeated("</r>", 200) + "</si>");
                     },
                     nullptr, 1, 1, "tief"});
    cases.push_back({"xlsx: 20000 sheets",
                     [&](const auto& file) {
                         return makeXlsx(file, R"(<row r="1"><c r="A1"><v>7</v></c></row>)", {}, 20000);
                     },
                     nullptr, 1, 1, "7"});
    // Sheets that all name one relationship would each hold a copy of its target, which may be
    // as long as a tag is read: a few kilobytes that hold gigabytes. A relationship names one
    // sheet; a second sheet naming it is damaged.
    const std::string sheetPart = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"") +
                                  kMain + "\"><sheetData>" + oneCell + "</sheetData></worksheet>";
    const std::string namingString0 = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"") +
                                      kMain + "\"><sheetData>" + cellsNamingString0(1) + "</sheetData></worksheet>";
    const std::string longTarget = "worksheets/" + std::string(kRun - 300, 'a') + ".xml";
    for (const auto& [name, sheets] : {std::pair{"xlsx: 400 sheets naming one relationship of a megabyte", 400},
                                       std::pair{"xlsx: 32767 sheets naming one relationship of a megabyte", 32767}}) {
        cases.push_back({name,
                         [&, sheets = sheets](const auto& file) {
                             return makeArchive(file, {{"xl/workbook.xml", workbookPart(sameId(sheets))},
                                                       {"xl/_rels/workbook.xml.rels",
                                                        relationshipsPart({{"rId1", longTarget}})},
                                                       {"xl/worksheets/sheet1.xml", sheetPart}});
                         },
                         Workbook::kDamaged});
    }
    cases.push_back({"xlsx: two sheets naming one relationship",
                     [&](const auto& file) {
                         return makeArchive(file, {{"xl/workbook.xml", workbookPart(sameId(2))},
                                                   {"xl/_rels/workbook.xml.rels",
                                                    relationshipsPart({{"rId1", "worksheets/sheet1.xml"}})},
                                                   {"xl/worksheets/sheet1.xml", sheetPart}});
                     },
                     Workbook::kDamaged});
    // In UTF-16 a '<' is no byte of its own: a part's text is bounded as UTF-8, whatever the
    // encoding it came in, and a long target costs what a long text in UTF-8 costs. Fifteen
    // million letters pack as text does, within the ratio a part may unpack to.
    cases.push_back({"xlsx: relationships in UTF-16 with a target of 15000000 letters",
                     [&](const auto& file) {
                         return makeArchive(
                             file, {{"xl/workbook.xml", workbookPart({"rId1"})},
                                    {"xl/_rels/workbook.xml.rels",
                                     inUtf16(relationshipsPart({{"rId1", "worksheets/" + letters.word(15'000'000)}}))},
                                    {"xl/worksheets/sheet1.xml", sheetPart}});
                     },
                     Workbook::kDamaged, 0, 0, {}, false, 96 * kMegabyte});
    cases.push_back({"xlsx: parts in UTF-16 and in ISO-8859-1 are read",
                     [&](const auto& file) {
                         return makeArchive(
                             file,
                             {{"xl/workbook.xml", inUtf16(workbookPart({"rId1", "rId2"}).substr(38))},
                              {"xl/_rels/workbook.xml.rels",
                               inUtf16(relationshipsPart(
                                   {{"rId1", "worksheets/sheet1.xml"}, {"rId2", "worksheets/sheet2.xml"}}))},
                              {"xl/worksheets/sheet1.xml", inUtf16(namingString0.substr(38))},
                              {"xl/worksheets/sheet2.xml", namingString0},
                              {"xl/sharedStrings.xml", std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><sst xmlns=\"") +
                                                           kMain + "\"><si><t>Gr\xFC\xDF</t></si></sst>"}});
                     },
                     nullptr, 1, 1, "Gr\xC3\xBC\xC3\x9F"});
    cases.push_back({"xlsx: a formula saved without its result",
                     [&](const auto& file) {
                         return makeXlsx(file, R"(<row r="1"><c r="A1"><v>1234.28</v></c><c r="B1"><f>A1*2</f><v></v></c>)"
                                               R"(<c r="C1"><f>A1</f></c><c r="D1" t="str"><f>"x"</f><v>x</v></c></row>)");
                     },
                     nullptr, 2, 1, "", true});
    cases.push_back({"xls: a formula saved without its result",
                     xls(compoundFile(workbookStream(
                         "", {{u"Daten", number(0, 0, 1234.28) + formula(0, 1, std::string("\x03\0\0\0\0\0\xFF\xFF", 8)) +
                                   number(0, 2, 1.0)}}))),
                     nullptr, 2, 1, "", true});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder / "mappe";
        if (!c.make(file)) GTEST_SKIP() << "python3 is not available";
        CFPSpreadBaseWnd first;
        CFPSpreadBaseWnd last;
        first.setColumnCount(1);
        first.setRowCount(1);
        first.setValue(1, 1, "bleibt");
        std::string error;
        bool read = false;
        int sheets = 0;
        const long long peak = peakBytes([&] {
            error.clear();
            const auto book = Workbook::open(file, &error);
            if (!book) return;
            sheets = book->sheetCount();
            read = first.ImportExcelSheet(1, *book, 0, &error) && last.ImportExcelSheet(1, *book, sheets - 1, &error);
        });
        EXPECT_GE(peak, 0);
        EXPECT_LT(peak, c.bound) << "bytes";
        EXPECT_EQ(read, c.error == nullptr) << error;
        if (c.error) {
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(first.value(1, 1), "bleibt");
            continue;
        }
        EXPECT_EQ(first.value(c.column, c.row), c.text);
        EXPECT_EQ(last.value(c.column, c.row), c.text);
        EXPECT_EQ(first.importedWithoutValue(c.column, c.row), c.withoutValue);
        if (c.withoutValue) {
            // The number beside it and a formula's text result came as they were saved.
            EXPECT_EQ(first.value(1, 1), "1234.28");
            EXPECT_FALSE(first.importedWithoutValue(1, 1));
            // Typed over, the cell has a value again.
            first.setValue(c.column, c.row, "5");
            EXPECT_FALSE(first.importedWithoutValue(c.column, c.row));
        }
        std::filesystem::remove(file);
    }
}
