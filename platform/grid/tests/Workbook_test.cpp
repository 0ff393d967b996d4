/*
 * Writes workbooks and tab texts to a temporary folder, reads the workbooks back, and compares the
 * cells by position. The fixtures come from the grid's own saves, from Python scripts that build
 * real .xls and .xlsx files, and from XML parts written by hand and zipped. Reading goes through
 * Workbook::open first, then either readSheet for the bare cells or ImportExcelSheet for a grid.
 * Comparisons use maps keyed {column, row}, both counted from 1, while sheet indexes count from 0.
 * Tests whose fixtures need Python skip when the script can't run, so a skipped run says nothing
 * about the reader.
 */
#include "platform/grid/Workbook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/XlsxExport.h"
#include "platform/grid/tests/GridTestSupport.h"
#include "platform/testing/FileSizeLimit.h"

using platform::grid::CellType;
using platform::grid::kAll;
using platform::grid::Workbook;
using platform::grid::WorkbookSheet;

namespace {

// The r:id here must match the Id in kRelsXml, or the sheet has no part to point to. The date test
// also searches this text for "<sheets>" to insert an element before it, so that tag must stay as
// written.
const char* kWorkbookXml =
    R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
    R"(<sheet name="Daten" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// The Target is relative to the xl folder and names the sheet1.xml that the fixtures write there.
const char* kRelsXml =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" )"
    R"(Target="worksheets/sheet1.xml"/></Relationships>)";

// The rows go in unescaped and unchecked, which lets a test pass broken XML or mere blanks as the
// content of a sheet.
std::string sheetXml(const std::string& rows) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           rows + "</sheetData></worksheet>";
}

// Writes a one-sheet .xlsx from its sheet part (and shared strings, when given).
bool makeXlsx(const std::filesystem::path& file, const std::string& sheet, const std::string& strings = {}) {
    // The script is handed only the path of the finished file, so the folder of parts takes its
    // name from that path: "werte.xlsx" is built from "werte.xlsx.parts".
    const std::filesystem::path parts = file.string() + ".parts";
    std::filesystem::create_directories(parts / "xl" / "_rels");
    std::filesystem::create_directories(parts / "xl" / "worksheets");
    writeBytes(parts / "xl" / "workbook.xml", kWorkbookXml);
    writeBytes(parts / "xl" / "_rels" / "workbook.xml.rels", kRelsXml);
    writeBytes(parts / "xl" / "worksheets" / "sheet1.xml", sheet);
    // Without strings the part is left out altogether, so a cell of type "s" then refers to a
    // table that doesn't exist.
    if (!strings.empty()) writeBytes(parts / "xl" / "sharedStrings.xml", strings);
    // False means the script didn't run through; callers then skip instead of failing.
    return runPython(kZipScript, file);
}

// Collects the non-empty texts from row 1 and column 1 on, leaving out the header row and column
// 0. Empty cells leave no trace, so two grids of different sizes can give equal maps; tests that
// care about the size check rowCount and columnCount as well.
std::map<std::pair<int, int>, std::string> cellTexts(const TSpread& grid) {
    std::map<std::pair<int, int>, std::string> texts;
    for (int r = 1; r <= grid.rowCount(); ++r) {
        for (int c = 1; c <= grid.columnCount(); ++c) {
            if (!grid.value(c, r).empty()) texts[{c, r}] = grid.value(c, r);
        }
    }
    return texts;
}

}  // namespace

// Saves a grid with typed columns and loads the file into a fresh grid that was given no types, so
// equal texts show that the file alone carries what the cells display.
TEST(Workbook, SavedWorkbookReadsBackWithTheSameTexts) {
    TempFolder folder;
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(5);
    grid.setRowCount(4);
    grid.setValue(1, 0, "Kopf");  // header cells are not data
    // The types cover the columns from row 1 down, so the numbers set below are shown through
    // them, while columns 1 and 5 keep plain texts.
    grid.setCellType(2, 1, 2, kAll, CellType::number(2, -1e9, 1e9, true));
    grid.setCellType(3, 1, 3, kAll, CellType::integer(0, 366));
    grid.setCellType(4, 1, 4, kAll, CellType::maskedText(0, "XXXX XXXXXX"));
    grid.setValue(1, 1, "Größe & <Maß>");
    grid.setNumber(2, 1, 1234.5);
    grid.setNumber(2, 2, -0.25);
    grid.setInteger(3, 2, 360);
    grid.setValue(4, 3, "1234010170");
    // This and the next value are texts that look like a number and a date; they must come back
    // character for character.
    grid.setValue(5, 4, "1.5");
    grid.setValue(1, 4, "05.03.2010");
    const std::string path = (folder / "liste.xlsx").string();
    // SaveAsExcel returns the path it wrote, or an empty string when the save fails.
    ASSERT_EQ(grid.SaveAsExcel(path), path);

    std::string error;
    const auto book = Workbook::open(path, &error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->sheetNames(), std::vector<std::string>{"Import"});
    CFPSpreadBaseWnd imported;
    ASSERT_TRUE(imported.ImportExcelSheet(1, *book, 0, &error)) << error;
    EXPECT_EQ(cellTexts(imported), cellTexts(grid));
    // The size comes from the content: the last text stands in column 5 of row 4. A header
    // exported as a row of data would make it 5 rows.
    EXPECT_EQ(imported.rowCount(), 4);
    EXPECT_EQ(imported.columnCount(), 5);
    // An imported data row is one unit higher than the header row.
    EXPECT_EQ(imported.rowHeight(3), imported.rowHeight(0) + 1);
}

// A table of texts written without a grid reads back cell for cell; one of more rows than a
// worksheet holds writes nothing.
TEST(Workbook, ATextTableReadsBackAndOneBeyondAWorksheetWritesNothing) {
    TempFolder folder;
    // Holds texts a writer could spoil: markup characters, quotes, a number in German notation,
    // and "=1+1", which must stay a text and not turn into a formula. The empty strings are
    // expected to give no cell.
    const std::vector<std::vector<std::string>> texts = {
        {"Nr.", "Feld", "Neu"}, {"1", "Größe & <Maß>", ""}, {"", "", "-1.234,56"}, {"=1+1", "\"Zitat\"", "x"}};
    // The writer asks by row and column counted from 0. The table is captured by reference, so it
    // has to outlive the call of writeXlsx.
    const auto cell = [&texts](std::int64_t row, int column) {
        return texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    };
    const auto path = folder / "tabelle.xlsx";
    ASSERT_TRUE(platform::grid::writeXlsx(platform::grid::TextTable{3, 4, cell}, path, "Protokoll"));
    std::string error;
    const auto book = Workbook::open(path, &error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->sheetNames(), std::vector<std::string>{"Protokoll"});
    WorkbookSheet sheet;
    ASSERT_TRUE(book->readSheet(0, sheet, &error)) << error;
    std::map<std::pair<int, int>, std::string> read, expected;
    for (const auto& c : sheet.cells) read[{c.column, c.row}] = c.text;
    for (std::size_t r = 0; r < texts.size(); ++r) {
        for (std::size_t c = 0; c < texts[r].size(); ++c) {
            // The reader counts from 1, hence the shift: texts[2][2], "-1.234,56", is expected at
            // column 3, row 3.
            if (!texts[r][c].empty()) expected[{static_cast<int>(c) + 1, static_cast<int>(r) + 1}] = texts[r][c];
        }
    }
    EXPECT_EQ(read, expected);

    const auto beyond = folder / "zu-lang.xlsx";
    // Throws as soon as a text is asked for, so the refusal has to rest on the row count alone,
    // before any row is produced.
    const auto never = [](std::int64_t, int) -> std::string { throw std::logic_error("no row is made"); };
    EXPECT_FALSE(platform::grid::writeXlsx(platform::grid::TextTable{3, platform::grid::kXlsxMaxRows + 1, never},
                                           beyond, "Protokoll"));
    EXPECT_FALSE(std::filesystem::exists(beyond));
}

// A save that fails part-way, here at a file-size limit as on a full disk, leaves the file that
// was there byte for byte and nothing beside it.
TEST(Workbook, AFailedSaveLeavesTheOldFileWhole) {
    TempFolder folder;
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(3);
    grid.setRowCount(200);
    // The content must be larger than the limit below. The first line alone has 47 characters, 6
    // for "Zeile ", 1 for the number and 40 for the filling.
    for (int r = 1; r <= 200; ++r) grid.setValue(1, r, "Zeile " + std::to_string(r) + std::string(40, 'x'));
    const std::string old = "Name\tBetrag\r\nHuber\t12,00\r\n";
    const auto tab = folder / "liste.txt";
    const auto xlsx = folder / "liste.xlsx";
    writeBytes(tab, old);
    writeBytes(xlsx, old);
    {
        // The old content is 26 bytes long, so the limit is 36: enough to begin a file, too little
        // to finish either save. It holds until the end of this block, so the old files must be
        // written before it and the checks that follow run without it.
        const FileSizeLimit limit(old.size() + 10);
        EXPECT_FALSE(grid.saveTabFile(tab));
        EXPECT_EQ(grid.SaveAsExcel(xlsx.string()), "");
    }
    EXPECT_EQ(readBytes(tab), old);
    EXPECT_EQ(readBytes(xlsx), old);
    // Exactly the two old files remain; a temporary file left by a failed save would make it
    // three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
    // Without the limit both saves replace the files.
    EXPECT_TRUE(grid.saveTabFile(tab));
    EXPECT_NE(readBytes(tab), old);
    EXPECT_EQ(grid.SaveAsExcel(xlsx.string()), xlsx.string());
}

// A cell may hold a line break (a workbook's cell written on two lines) or a tab: saved as tab
// text, it stays one field of its line, and every later value stays under its column.
TEST(Workbook, ATabTextKeepsEveryCellInItsColumn) {
    TempFolder folder;
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(3);
    grid.setRowCount(2);
    grid.setValue(1, 1, "Huber");
    grid.setValue(2, 1, "Hauptstra\u00DFe 1\nStiege 2");
    grid.setValue(3, 1, "Wien");
    grid.setValue(1, 2, "Maier\tEva");
    grid.setValue(2, 2, "Gasse 3\r\n");
    grid.setValue(3, 2, "Graz");
    const auto tab = folder / "liste.txt";
    ASSERT_TRUE(grid.saveTabFile(tab));
    // A tab, a carriage return and a line feed each become one space, which is why "Gasse 3\r\n"
    // ends in two. The line ends and tabs left in the file are then separators only.
    EXPECT_EQ(readBytes(tab), "Huber\tHauptstra\u00DFe 1 Stiege 2\tWien\r\nMaier Eva\tGasse 3  \tGraz\r\n");
}

// Imports the second sheet of a file written by xlwt, with texts, numbers and a date cell. The
// first sheet holds a different text, so picking the wrong index shows at once.
TEST(Workbook, GeneratedXlsImports) {
    TempFolder folder;
    const auto file = folder / "lohnzettel.xls";
    // xlwt counts rows and columns from 0 and takes the row first: write(3, 2, ...) is the cell
    // expected below at {3, 4}, column 3 of row 4.
    const char* script = R"(
import sys, datetime, xlwt
book = xlwt.Workbook(encoding='utf-8')
book.add_sheet('Erste').write(0, 0, 'leer')
sheet = book.add_sheet('Zweite')
sheet.write(0, 0, 'SV-Nummer'); sheet.write(0, 1, 'Betrag')
sheet.write(1, 0, '1234 010170'); sheet.write(1, 1, 1234.5)
sheet.write(2, 0, 'Müller'); sheet.write(2, 1, 42)
sheet.write(3, 2, datetime.date(2010, 3, 5), xlwt.easyxf(num_format_str='DD.MM.YYYY'))
book.save(sys.argv[1])
)";
    if (!runPython(script, file)) GTEST_SKIP() << "python3-xlwt is not installed";
    std::string error;
    const auto book = Workbook::open(file, &error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->sheetNames(), (std::vector<std::string>{"Erste", "Zweite"}));
    CFPSpreadBaseWnd grid;
    ASSERT_TRUE(grid.ImportExcelSheet(1, *book, 1, &error)) << error;
    const std::map<std::pair<int, int>, std::string> expected = {
        {{1, 1}, "SV-Nummer"}, {{2, 1}, "Betrag"}, {{1, 2}, "1234 010170"}, {{2, 2}, "1234.5"},
        {{1, 3}, "Müller"},    {{2, 3}, "42"},     {{3, 4}, "05.03.2010"}};
    EXPECT_EQ(cellTexts(grid), expected);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.columnCount(), 3);
}

TEST(Workbook, ReadsTheValueKindsOfAnXlsxSheet) {
    TempFolder folder;
    const auto file = folder / "werte.xlsx";
    // Covers a shared string, an inline text, a number and a boolean. The boolean has no reference
    // of its own and so takes the column after B3, which is C3. E3 has a style but no value: it
    // gives no cell and doesn't widen the sheet.
    const std::string rows =
        R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>inline</t></is></c></row>)"
        R"(<row r="3"><c r="B3"><v>0.30000000000000004</v></c><c t="b"><v>1</v></c><c r="E3" s="1"/></row>)";
    // A1 asks for index 1, counted from 0, so "null" must not appear. The entry it means is split
    // into two runs that are joined to "Reichtext"; the phonetic text "x" is left out.
    const std::string strings =
        R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t>null</t></si><si><r><t>Reich</t></r><r><t>text</t></r><rPh><t>x</t></rPh></si></sst>)";
    if (!makeXlsx(file, sheetXml(rows), strings)) GTEST_SKIP() << "python3 is not available";
    std::string error;
    const auto book = Workbook::open(file, &error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->sheetNames(), std::vector<std::string>{"Daten"});
    WorkbookSheet sheet;
    ASSERT_TRUE(book->readSheet(0, sheet, &error)) << error;
    std::map<std::pair<int, int>, std::string> texts;
    for (const auto& cell : sheet.cells) texts[{cell.column, cell.row}] = cell.text;
    const std::map<std::pair<int, int>, std::string> expected = {
        {{1, 1}, "Reichtext"}, {{3, 1}, "inline"}, {{2, 3}, "0.3"}, {{3, 3}, "1"}};
    EXPECT_EQ(texts, expected);
    // Row 2 is missing in the file but still counts, since the count is the number of the last row
    // with a value.
    EXPECT_EQ(sheet.rowCount, 3);
    EXPECT_EQ(sheet.columnCount, 3);
    // The workbook has one sheet, so index 1 is past the end and must be refused.
    EXPECT_FALSE(book->readSheet(1, sheet, &error));
}

// Day numbers of an .xlsx show as dates and times by the number formats of their cell styles,
// built-in or declared, in both date systems, as the .xls reader shows them.
TEST(Workbook, XlsxDatesShowAsTheirFormatsSay) {
    // A cell's s attribute is a position in cellXfs, counted from 0, and not a format number:
    // s="2" leads to numFmtId 164, the declared date with time, and s="3" to the built-in 21.
    const std::string styles =
        R"(<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="DD.MM.YYYY hh:mm"/><numFmt numFmtId="165" formatCode="[h]:mm"/>)"
        R"(</numFmts><cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="21"/>)"
        R"(<xf numFmtId="165"/></cellXfs></styleSheet>)";
    // The whole part of a value counts days and the fraction is the time of day: 0.5208333333 of
    // 24 hours is 12:30, and 0.75 is 18:00. F1 names style 9 although only 0 to 4 exist.
    const std::string rows =
        R"(<row r="1"><c r="A1" s="1"><v>40242</v></c><c r="B1" s="2"><v>40242.5208333333</v></c>)"
        R"(<c r="C1" s="3"><v>0.75</v></c><c r="D1" s="4"><v>1.5</v></c><c r="E1"><v>40242</v></c>)"
        R"(<c r="F1" s="9"><v>40242</v></c><c r="G1" s="1"><v>-5</v></c></row>)";
    for (const bool from1904 : {false, true}) {
        SCOPED_TRACE(from1904 ? "1904" : "1900");
        // A new folder for each pass keeps the parts of the first date system out of the second
        // file.
        TempFolder folder;
        const auto file = folder / "datum.xlsx";
        const std::filesystem::path parts = file.string() + ".parts";
        std::filesystem::create_directories(parts / "xl" / "_rels");
        std::filesystem::create_directories(parts / "xl" / "worksheets");
        std::string workbook = kWorkbookXml;
        // A replace of length 0 inserts the element in front of the sheets and removes nothing.
        if (from1904) workbook.replace(workbook.find("<sheets>"), 0, R"(<workbookPr date1904="1"/>)");
        writeBytes(parts / "xl" / "workbook.xml", workbook);
        writeBytes(parts / "xl" / "_rels" / "workbook.xml.rels", kRelsXml);
        writeBytes(parts / "xl" / "worksheets" / "sheet1.xml", sheetXml(rows));
        writeBytes(parts / "xl" / "styles.xml", styles);
        // The skip returns from the whole test, not just from this pass.
        if (!runPython(kZipScript, file)) GTEST_SKIP() << "python3 is not available";
        std::string error;
        const auto book = Workbook::open(file, &error);
        ASSERT_TRUE(book) << error;
        WorkbookSheet sheet;
        ASSERT_TRUE(book->readSheet(0, sheet, &error)) << error;
        std::map<std::pair<int, int>, std::string> texts;
        for (const auto& cell : sheet.cells) texts[{cell.column, cell.row}] = cell.text;
        // The same day number lies 1,462 days later in the 1904 system, which turns 05.03.2010
        // into 06.03.2014. A time alone is the same in both. The format decides only whether a
        // date, a time or both are shown; the layout is fixed, so "DD.MM.YYYY hh:mm" still gives
        // the year first and the seconds.
        const std::map<std::pair<int, int>, std::string> expected = {
            {{1, 1}, from1904 ? "06.03.2014" : "05.03.2010"},
            {{2, 1}, from1904 ? "2014-03-06 12:30:00" : "2010-03-05 12:30:00"},
            {{3, 1}, "18:00:00"},
            {{4, 1}, "1.5"},    // elapsed hours: the number
            {{5, 1}, "40242"},  // no style
            {{6, 1}, "40242"},  // a style the workbook hasn't
            {{7, 1}, "-5"}};    // no date the calendar holds
        EXPECT_EQ(texts, expected);
    }
}

// Gathers files that must be refused, then runs them through one loop that checks at which step
// the refusal comes, with which error, and that a grid already filled keeps its content.
TEST(Workbook, RefusesBrokenAndHostileFiles) {
    TempFolder folder;
    CFPSpreadBaseWnd source;
    source.setColumnCount(3);
    source.setRowCount(50);
    for (int r = 1; r <= 50; ++r) source.setValue(1, r, "Zeile " + std::to_string(r));
    const auto saved = folder / "ganz.xlsx";
    ASSERT_FALSE(source.SaveAsExcel(saved.string()).empty());
    const std::string xlsxBytes = readBytes(saved);
    // A zip archive keeps its directory at the end, so half of the file has lost it and can't even
    // be opened.
    writeBytes(folder / "halb.xlsx", xlsxBytes.substr(0, xlsxBytes.size() / 2));
    writeBytes(folder / "text.xls", "Name;Betrag\nMüller;12\n");
    // Unlike the plain text above, this start is enough to be taken for a workbook, so the error
    // is "damaged" and not "no workbook".
    writeBytes(folder / "kopf.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'));

    // In order: one value in the last cell a worksheet can have, a row that is never closed, a
    // shared string index with no table behind it, a row number that can't be counted up, and 33
    // MiB of blanks that shrink to a small file. The chain stops at the first fixture that can't
    // be made, and then all five cases are left out.
    const bool python = makeXlsx(folder / "fern.xlsx", sheetXml(R"(<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)")) &&
                        makeXlsx(folder / "kaputt.xlsx", sheetXml("<row><c><v>1</v></c>")) &&
                        makeXlsx(folder / "index.xlsx", sheetXml(R"(<row><c t="s"><v>7</v></c></row>)")) &&
                        // A row without number after the largest number an int holds.
                        makeXlsx(folder / "ueberlauf.xlsx",
                                 sheetXml(R"(<row r="2147483647"/><row><c><v>1</v></c></row>)")) &&
                        makeXlsx(folder / "bombe.xlsx", sheetXml(std::string(33u << 20, ' ')));
    // Each sheet holds a single cell, but in the last row and column of the .xls format. That
    // spans 65,536 x 256 = 16,777,216 positions a sheet and about 100 million for the six, from a
    // small file.
    const char* hugeXls = R"(
import sys, xlwt
book = xlwt.Workbook()
for i in range(6):
    book.add_sheet('S%d' % i).write(65535, 255, 1)
book.save(sys.argv[1])
)";
    const bool xlwt = runPython(hugeXls, folder / "riesig.xls");
    if (xlwt) writeBytes(folder / "abgeschnitten.xls", readBytes(folder / "riesig.xls").substr(0, 1500));

    // needs tells whether the fixture could be made, and opens whether Workbook::open succeeds.
    // The error is the one expected at the step that fails: at opening, or else at importing the
    // first sheet.
    struct Case { const char* file; bool needs; bool opens; const char* error; };
    // The .xlsx cases with a faulty sheet part still open, because the fault shows only when that
    // sheet is read; the .xls cases fail at opening. "fehlt.xlsx" is never written.
    const Case cases[] = {
        {"fehlt.xlsx", true, false, Workbook::kCannotOpen},
        {"text.xls", true, false, Workbook::kNotAWorkbook},
        {"halb.xlsx", true, false, Workbook::kDamaged},
        {"kopf.xls", true, false, Workbook::kDamaged},
        {"fern.xlsx", python, true, Workbook::kTooLarge},
        {"kaputt.xlsx", python, true, Workbook::kDamaged},
        {"index.xlsx", python, true, Workbook::kDamaged},
        {"ueberlauf.xlsx", python, true, Workbook::kTooLarge},
        {"bombe.xlsx", python, true, Workbook::kTooLarge},
        {"riesig.xls", xlwt, false, Workbook::kTooLarge},
        {"abgeschnitten.xls", xlwt, false, Workbook::kDamaged},
    };
    for (const Case& c : cases) {
        if (!c.needs) continue;
        std::string error;
        const auto book = Workbook::open(folder / c.file, &error);
        EXPECT_EQ(book != nullptr, c.opens) << c.file;
        if (!book) {
            EXPECT_EQ(error, c.error) << c.file;
            continue;
        }
        CFPSpreadBaseWnd grid;
        grid.setColumnCount(2);
        grid.setRowCount(2);
        // Stands in the grid before the import, to show that a refused import changes nothing.
        grid.setValue(1, 1, "bleibt");
        EXPECT_FALSE(grid.ImportExcelSheet(1, *book, 0, &error)) << c.file;
        EXPECT_EQ(error, c.error) << c.file;
        EXPECT_EQ(grid.value(1, 1), "bleibt") << c.file;
    }
    // Comes after the loop so that the cases that need no Python are checked in any event.
    if (!python || !xlwt) GTEST_SKIP() << "some fixtures need python3 and python3-xlwt";
}

// Workbooks as spreadsheet libraries write them, in both formats from the same data: umlauts and
// "€", numbers, dates, formulas saved with and without their results, 65,536 rows and several
// sheets, each read as a spreadsheet program shows it.
TEST(Workbook, WrittenWorkbooksReadAsASpreadsheetProgramShowsThem) {
    // Writes two files from one table, adding the endings to the base name it is given. openpyxl
    // saves both formulas without results, so the script reads all parts into memory, puts 100.5
    // behind C3+1 (99.5 + 1) and writes the archive anew; C2*2 stays without a result. openpyxl
    // counts cells from 1 and xlwt from 0, hence the different loops for the same positions.
    const char* script = R"(
import datetime, re, sys, zipfile
import openpyxl, xlwt
out = sys.argv[1]
lohn = [['SV-Nummer', 'Name', 'Betrag', 'Datum', 'Summe'],
        ['1234 010180', 'Müller', 1234.28, datetime.date(2010, 3, 5), ('C2*2', None)],
        ['2345 020281', 'Größe €', 99.5, datetime.date(2024, 12, 31), ('C3+1', 100.5)]]
# .xlsx: the formulas as a writer that doesn't calculate saves them, then one result as a
# spreadsheet program adds it.
book = openpyxl.Workbook()
sheet = book.active
sheet.title = 'Lohn'
for r, row in enumerate(lohn, 1):
    for c, value in enumerate(row, 1):
        cell = sheet.cell(row=r, column=c, value='=' + value[0] if isinstance(value, tuple) else value)
        if isinstance(value, datetime.date):
            cell.number_format = 'DD.MM.YYYY'
viele = book.create_sheet('Viele')
for r in range(1, 65537):
    viele.cell(row=r, column=1, value=r)
book.create_sheet('Notiz').cell(row=2, column=2, value='Zuschlag € 5,00 für Jänner')
book.save(out + '.xlsx')
with zipfile.ZipFile(out + '.xlsx') as z:
    parts = {n: z.read(n) for n in z.namelist()}
part = parts['xl/worksheets/sheet1.xml'].decode()
part = re.sub(r'<f>C3\+1</f>(<v\s*/>|<v></v>)?', '<f>C3+1</f><v>100.5</v>', part)
parts['xl/worksheets/sheet1.xml'] = part.encode()
with zipfile.ZipFile(out + '.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    for n, b in parts.items():
        z.writestr(n, b)
# .xls: xlwt saves formulas without results.
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Lohn')
date = xlwt.easyxf(num_format_str='DD.MM.YYYY')
for r, row in enumerate(lohn):
    for c, value in enumerate(row):
        if isinstance(value, tuple):
            sheet.write(r, c, xlwt.Formula(value[0]))
        elif isinstance(value, datetime.date):
            sheet.write(r, c, value, date)
        else:
            sheet.write(r, c, value)
viele = book.add_sheet('Viele')
for r in range(65536):
    viele.write(r, 0, r + 1)
book.add_sheet('Notiz').write(1, 1, 'Zuschlag € 5,00 für Jänner')
book.save(out + '.xls')
)";
    TempFolder folder;
    if (!runPython(script, folder / "mappe")) GTEST_SKIP() << "python3-openpyxl and python3-xlwt are not installed";
    for (const bool xlsx : {true, false}) {
        SCOPED_TRACE(xlsx ? "xlsx" : "xls");
        const auto file = folder / (xlsx ? "mappe.xlsx" : "mappe.xls");
        std::string error;
        const auto book = Workbook::open(file, &error);
        ASSERT_TRUE(book) << error;
        EXPECT_EQ(book->sheetNames(), (std::vector<std::string>{"Lohn", "Viele", "Notiz"}));
        CFPSpreadBaseWnd lohn;
        ASSERT_TRUE(lohn.ImportExcelSheet(1, *book, 0, &error)) << error;
        // Holds what both formats have in common. The cell of C2*2 at {5, 2} is missing because it
        // has no text, and cellTexts leaves empty cells out.
        std::map<std::pair<int, int>, std::string> expected = {
            {{1, 1}, "SV-Nummer"},   {{2, 1}, "Name"},    {{3, 1}, "Betrag"}, {{4, 1}, "Datum"},      {{5, 1}, "Summe"},
            {{1, 2}, "1234 010180"}, {{2, 2}, "Müller"},  {{3, 2}, "1234.28"}, {{4, 2}, "05.03.2010"},
            {{1, 3}, "2345 020281"}, {{2, 3}, "Größe €"}, {{3, 3}, "99.5"},   {{4, 3}, "31.12.2024"}};
        // Only a spreadsheet program's save carries the second formula's result.
        if (xlsx) expected[{5, 3}] = "100.5";
        EXPECT_EQ(cellTexts(lohn), expected);
        EXPECT_EQ(lohn.rowCount(), 3);
        EXPECT_EQ(lohn.columnCount(), 5);
        // A formula saved without a result looks like an empty cell, so the grid marks it. The
        // first formula is marked in both formats, the second only in the .xls, and an ordinary
        // number never.
        EXPECT_TRUE(lohn.importedWithoutValue(5, 2));
        EXPECT_EQ(lohn.importedWithoutValue(5, 3), !xlsx);
        EXPECT_FALSE(lohn.importedWithoutValue(3, 2));

        CFPSpreadBaseWnd viele;
        ASSERT_TRUE(viele.ImportExcelSheet(1, *book, 1, &error)) << error;
        // 65,536 is the last row an .xls sheet can hold, so the first and last values show that no
        // row is lost or shifted at that edge.
        EXPECT_EQ(viele.rowCount(), 65536);
        EXPECT_EQ(viele.value(1, 1), "1");
        EXPECT_EQ(viele.value(1, 65536), "65536");
        CFPSpreadBaseWnd notiz;
        ASSERT_TRUE(notiz.ImportExcelSheet(1, *book, 2, &error)) << error;
        // The only text stands at column 2, row 2, so the empty row and column before it must be
        // kept.
        EXPECT_EQ(cellTexts(notiz), (std::map<std::pair<int, int>, std::string>{{{2, 2}, "Zuschlag € 5,00 für Jänner"}}));
    }
}
