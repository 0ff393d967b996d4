#include "platform/grid/XlsWorkbook.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/grid/Workbook.h"
#include "platform/grid/tests/CraftedXls.h"
#include "platform/grid/tests/GridTestSupport.h"

using platform::grid::Workbook;
using platform::grid::WorkbookSheet;
using namespace xls_craft;

namespace {

std::map<std::pair<int, int>, std::string> textsOf(const WorkbookSheet& sheet) {
    std::map<std::pair<int, int>, std::string> texts;
    for (const auto& c : sheet.cells) texts[{c.row, c.column}] = c.text;
    return texts;
}

// The error a clerk gets for a file: the one of opening it, else the first of reading its sheets,
// else nothing.
std::string errorOf(const std::filesystem::path& file) {
    std::string error;
    const auto book = Workbook::open(file, &error);
    if (!book) return error;
    for (int i = 0; i < book->sheetCount(); ++i) {
        WorkbookSheet sheet;
        if (!book->readSheet(i, sheet, &error)) return error;
    }
    return {};
}

}  // namespace

// One sheet with every kind of cell a spreadsheet program writes into a .xls file, its texts
// from the shared-string table (one crossing a CONTINUE record, where it turns from one byte to
// two per character), from the cells themselves and from formula results.
TEST(XlsWorkbook, ReadsEveryKindOfCell) {
    // "Grüße €" is cut after "Grü": its rest goes on in a CONTINUE record with two bytes per
    // character, behind an option byte of its own.
    const std::string strings = ustring(u"SV-Nummer") +
                                // Rich text with two formatting runs and four bytes of phonetic data, all skipped.
                                le16(5) + std::string(1, '\x0C') + le16(2) + le32(4) + "Summe" + std::string(8, 'r') +
                                std::string(4, 'p') + le16(7) + std::string(1, '\0') + "Gr\xFC";
    const std::string globals = record(0x00FC, le32(3) + le32(3) + strings) +
                                record(0x003C, "\x01" + le16(0xDF) + le16(u'e') + le16(u' ') + le16(0x20AC));

    const std::string rows =
        labelSst(0, 0, 0) + labelSst(0, 1, 1) + labelSst(0, 2, 2) +
        record(0x0204, cell(1, 0) + ustring(u"Müller")) +                   // a text kept in the cell
        number(1, 1, 1234.5) +                                               // a number
        record(0x027E, cell(1, 2) + le32(42u << 2 | 0x02)) +                 // a small integer
        record(0x027E, cell(1, 3) + le32(1234u << 2 | 0x03)) +               // an integer divided by 100
        record(0x00BD, le16(2) + le16(0) + le16(0) + le32(1u << 2 | 2) + le16(0) + le32(2u << 2 | 2) + le16(0) +
                           le32(3u << 2 | 2) + le16(2)) +                     // three numbers in one record
        record(0x0006, cell(3, 0) + f64(0.5) + le16(0) + le32(0) + le16(0)) +  // a formula's number
        record(0x0006, cell(3, 1) + std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8) + le16(0) + le32(0) + le16(0)) +
        record(0x0207, ustring(u"Ergebnis")) +                               // its text result
        record(0x0006, cell(3, 2) + std::string("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8) + le16(0) + le32(0) + le16(0)) +
        record(0x0006, cell(3, 3) + std::string("\x02\x00\x07\x00\x00\x00\xFF\xFF", 8) + le16(0) + le32(0) + le16(0)) +
        record(0x0006, cell(3, 4) + std::string("\x03\x00\x00\x00\x00\x00\xFF\xFF", 8) + le16(0) + le32(0) + le16(0)) +
        record(0x0205, cell(4, 0) + std::string("\x00\x00", 2)) +            // false
        record(0x0205, cell(4, 1) + std::string("\x2A\x01", 2)) +            // #N/A
        record(0x0201, cell(4, 5)) +                                         // blank: no value
        number(5, 0, 40242, 1) +                                             // 05.03.2010 as a date
        number(5, 1, 40242.5208333333, 2) +                                  // with a time of day
        number(5, 2, 0.75, 3) +                                              // a time alone
        number(6, 0, 1.0) + number(6, 0, 2.0) +                              // written twice: the last counts
        // A chart embedded in the sheet: its records are no cells of the sheet.
        bof(0x0020) + number(9, 9, 99.0) + eof();
    const std::string stream = workbookStream(globals, {{u"Daten", rows}, {u"Leer", ""}});

    TempFolder folder;
    const auto file = folder / "werte.xls";
    writeBytes(file, compoundFile(stream));
    std::string error;
    const auto book = Workbook::open(file, &error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->sheetNames(), (std::vector<std::string>{"Daten", "Leer"}));
    WorkbookSheet sheet;
    ASSERT_TRUE(book->readSheet(0, sheet, &error)) << error;
    const std::map<std::pair<int, int>, std::string> expected = {
        {{1, 1}, "SV-Nummer"}, {{1, 2}, "Summe"},   {{1, 3}, "Grüße €"},
        {{2, 1}, "Müller"},    {{2, 2}, "1234.5"},  {{2, 3}, "42"},       {{2, 4}, "12.34"},
        {{3, 1}, "1"},         {{3, 2}, "2"},       {{3, 3}, "3"},
        {{4, 1}, "0.5"},       {{4, 2}, "Ergebnis"}, {{4, 3}, "1"},       {{4, 4}, "#DIV/0!"},
        {{5, 1}, "0"},         {{5, 2}, "#N/A"},
        {{6, 1}, "05.03.2010"}, {{6, 2}, "2010-03-05 12:30:00"}, {{6, 3}, "18:00:00"},
        {{7, 1}, "2"}};
    EXPECT_EQ(textsOf(sheet), expected);
    EXPECT_EQ(sheet.rowCount, 7);
    EXPECT_EQ(sheet.columnCount, 4);
    // Numbers carry their value for the amounts; texts, dates and errors don't.
    const std::map<std::pair<int, int>, double> numbers = {
        {{2, 2}, 1234.5}, {{2, 3}, 42}, {{2, 4}, 12.34}, {{3, 1}, 1}, {{3, 2}, 2}, {{3, 3}, 3},
        {{4, 1}, 0.5},    {{4, 3}, 1},  {{5, 1}, 0},     {{7, 1}, 2}};
    std::map<std::pair<int, int>, double> read;
    for (const auto& c : sheet.cells) {
        if (c.number) read[{c.row, c.column}] = *c.number;
    }
    EXPECT_EQ(read, numbers);

    ASSERT_TRUE(book->readSheet(1, sheet, &error)) << error;
    EXPECT_TRUE(sheet.cells.empty());
    EXPECT_EQ(sheet.rowCount, 0);
    EXPECT_FALSE(book->readSheet(2, sheet, &error));
}

// Day numbers as dates in both date systems a workbook may use, and which number formats show a
// date or a time.
TEST(XlsWorkbook, ShowsDatesAndTimesAsTheirFormatsSay) {
    struct Case {
        bool from1904;
        const char* format;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {false, "DD.MM.YYYY", 40242, "05.03.2010"},
        {false, "d/m/yy", 1, "01.01.1900"},
        {false, "d/m/yy", 59, "28.02.1900"},
        {false, "d/m/yy", 60, "60"},  // the 29.2.1900 the calendar hasn't
        {false, "d/m/yy", 61, "01.03.1900"},
        {false, "d/m/yy", 0, "0"},
        {false, "d/m/yy", -5, "-5"},
        {true, "d/m/yy", 0, "01.01.1904"},
        {true, "d/m/yy", 38780, "05.03.2010"},
        {false, "mmm yy", 40242.9, "05.03.2010"},
        {false, "hh:mm", 0.5, "12:00:00"},
        {false, "mm:ss", 0.25, "06:00:00"},
        {false, "[h]:mm", 1.5, "1.5"},  // elapsed hours: the days count, so the number stays
        {false, "[$-407]DD. MMMM YYYY", 40242, "05.03.2010"},
        {false, "d/m/yy h:mm", 40242.999999999, "2010-03-06 00:00:00"},
        {false, "General", 40242, "40242"},
        {false, "#,##0.00 [$\xE2\x82\xAC-407]", 12.5, "12.5"},
        {false, "0 \"Tage\"", 30, "30"},
        {false, "0\\d", 30, "30"},
        {false, "[Red]0.00;[Blue]dd.mm.yy", 7, "7"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string globals = (c.from1904 ? record(0x0022, le16(1)) : "") +
                                    record(0x041E, le16(170) + ustring(QString::fromUtf8(c.format).toStdU16String())) +
                                    record(0x00E0, le16(0) + le16(170) + std::string(16, '\0'));
        // Style 4 is the one after those of every workbook made here.
        const auto file = folder / "datum.xls";
        writeBytes(file, compoundFile(workbookStream(globals, {{u"Daten", number(0, 0, c.value, 4)}})));
        std::string error;
        const auto book = Workbook::open(file, &error);
        ASSERT_TRUE(book) << error;
        WorkbookSheet sheet;
        ASSERT_TRUE(book->readSheet(0, sheet, &error)) << error;
        ASSERT_EQ(sheet.cells.size(), 1u);
        EXPECT_EQ(sheet.cells[0].text, c.text) << c.value;
    }
}

// Damaged and hostile workbooks, the inputs that once ended the program among them, end in the
// "damaged" error, whether at opening or at reading a sheet.
TEST(XlsWorkbook, DamagedWorkbooksAreRefused) {
    const std::string rows = labelSst(0, 0, 0) + number(1, 1, 12.5);
    const std::string strings = sharedStrings(ustring(u"Name"), 1);
    const std::string good = workbookStream(strings, {{u"Daten", rows}});
    const std::string goodFile = compoundFile(good);
    const auto streamSectors = static_cast<std::uint32_t>((good.size() + 511) / 512);

    std::string longRecord = good;  // the last cell's record claims 200 bytes more than the stream has
    longRecord.replace(longRecord.size() - 4 - 18 + 2, 2, le16(214));
    const auto listedAt = [&](const Placement& place, std::size_t listings = 1) {
        return compoundFile(workbookStream(strings, {{u"Daten", rows}}, listings, place));
    };

    const char* source = std::getenv("TARV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path repro = std::filesystem::path(source) / "platform/grid/tests/data";

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"the file cut in half", goodFile.substr(0, goodFile.size() / 2)},
        {"the file cut after its stream", goodFile.substr(0, 512 * (streamSectors + 1))},
        {"the stream cut before the sheet's end", compoundFile(good.substr(0, good.size() - 4))},
        {"the stream cut inside a record", compoundFile(good.substr(0, good.size() - 10))},
        {"a record longer than the rest of the stream", compoundFile(longRecord)},
        {"stream sectors chained in a loop",
         compoundFile(good, [&](auto& fat) { fat[streamSectors / 2] = 1; })},
        {"a sector chained to itself", compoundFile(good, [&](auto& fat) { fat[3] = 3; })},
        {"the directory chained to itself", compoundFile(good, [&](auto& fat) { fat[streamSectors + 1] = streamSectors + 1; })},
        {"65535 sheets listed, all on one sheet's records", listedAt([](auto start) { return start; }, 65535)},
        {"65535 sheets listed past the stream", listedAt([](auto) { return 0xFFFFFFF0u; }, 65535)},
        {"a sheet listed inside a record", listedAt([](auto start) { return start + 6; })},
        {"a sheet listed past the stream", listedAt([](auto) { return 0x7FFFFFF0u; })},
        {"a sheet listed on the globals", listedAt([](auto) { return 0u; })},
        {"globals without their end", compoundFile(bof(0x0005) + filler())},
        {"no BIFF8 globals first", compoundFile(filler() + good)},
        {"an encrypted workbook", compoundFile(workbookStream(record(0x002F, le16(1) + std::string(52, '\0')), {{u"Daten", rows}}))},
        {"more shared strings declared than held", compoundFile(workbookStream(sharedStrings(ustring(u"Name"), 2), {{u"Daten", rows}}))},
        {"shared strings declared past the stream",
         compoundFile(workbookStream(sharedStrings(ustring(u"Name"), 0x7FFFFFFF), {{u"Daten", rows}}))},
        {"a shared string longer than its record", compoundFile(workbookStream(sharedStrings(le16(900) + '\0' + "Name", 1), {{u"Daten", rows}}))},
        {"a two-byte character split by a CONTINUE record",
         compoundFile(workbookStream(sharedStrings(le16(2) + '\x01' + le16(0x20AC) + le16(0x20AC), 1, 8 + 3 + 3), {{u"Daten", rows}}))},
        {"a text with a NUL character", compoundFile(workbookStream(sharedStrings(ustring(std::u16string(u"A\0B", 3)), 1), {{u"Daten", rows}}))},
        {"a text with half a surrogate pair", compoundFile(workbookStream(sharedStrings(ustring(u"A\xD800"), 1), {{u"Daten", rows}}))},
        {"a shared string index past the table", compoundFile(workbookStream(strings, {{u"Daten", labelSst(0, 0, 1)}}))},
        {"a cell text longer than its record",
         compoundFile(workbookStream(strings, {{u"Daten", record(0x0204, cell(0, 0) + le16(50) + '\0' + "abc")}}))},
        {"a cell record too short", compoundFile(workbookStream(strings, {{u"Daten", record(0x0203, cell(0, 0) + "1234")}}))},
        {"a row of numbers whose last column doesn't match",
         compoundFile(workbookStream(strings, {{u"Daten", record(0x00BD, le16(0) + le16(0) + le16(0) + le32(2) + le16(9))}}))},
        {"a number that is not a number", compoundFile(workbookStream(strings, {{u"Daten", record(0x0203, cell(0, 0) + std::string(6, '\0') + "\xF8\x7F")}}))},
        {"an unknown error code", compoundFile(workbookStream(strings, {{u"Daten", record(0x0205, cell(0, 0) + "\x63\x01")}}))},
    };
    for (const char* name : {"xls-crash-1.xls", "xls-crash-2.xls", "xls-crash-3.xls"}) {
        cases.push_back({name, readBytes(repro / name)});
        ASSERT_FALSE(cases.back().bytes.empty()) << name;
    }

    TempFolder folder;
    const auto file = folder / "kaputt.xls";
    writeBytes(file, goodFile);
    ASSERT_EQ(errorOf(file), "");
    for (const Case& c : cases) {
        writeBytes(file, c.bytes);
        EXPECT_EQ(errorOf(file), Workbook::kDamaged) << c.name;
    }
}
