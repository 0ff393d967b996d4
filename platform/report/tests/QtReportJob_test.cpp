/*
 * Prints reports through a job into a PDF and reads the file back as page counts and text lines.
 * The fixture keeps a layout and the PDF in a temporary folder and takes one job through open,
 * layout, start, frames and rows, end and close. The tests cover page breaks, frames without rows,
 * batches that share a file, layouts that cannot be read or painted, the printer lookup and
 * cancelling from the progress box. A font built in memory has taller lines than the layout reader
 * assumes, which makes a page fail only once real fonts are measured.
 */
#include "platform/report/QtReportJob.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QTest>


#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/report/ReportProgressDialog.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/ApplicationPrinter.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/testing/WhenDialogShown.h"

namespace platform::report {
namespace {

namespace fs = std::filesystem;

// The "Bezeichnung" column is 60 mm wide, so that a long label must be cut to it.
const char* const kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page size="A4" margin-left="15" margin-right="15" margin-top="15" margin-bottom="15" font="Arial" font-size="9"/>
  <header>
    <line font-size="12" bold="yes">Lohnkonto ${Firma}</line>
    <line align="right">Stand ${Datum}</line>
  </header>
  <employee>
    <line bold="yes">Mitarbeiter ${Name}</line>
  </employee>
  <table>
    <column field="Nr" caption="Nummer" width="20"/>
    <column field="Text" caption="Bezeichnung" width="60"/>
    <column field="Betrag" caption="Betrag" width="1*" align="right"/>
  </table>
  <groups>
    <begin gap="4"/>
    <line thickness="0.3"/>
    <header gap="1"/>
  </groups>
  <footer>
    <line align="center">Seite ${Seite}</line>
  </footer>
</report>
)";

// A TrueType font named "Century Schoolbook" whose lines are 1.41 em high (ascent 1.1 em,
// descent 0.31 em), taller than the reader's estimate of 1.2 em; each Latin-1 character is a box.
QByteArray tallFont() {
    struct Table {
        const char* tag;
        QByteArray data;
    };
    // Appends the low 16 bits with the high byte first, the order TrueType files use. Negative
    // values come out in two's complement: -310 becomes the bytes FE CA.
    const auto u16 = [](QByteArray& b, int v) {
        b.append(static_cast<char>((v >> 8) & 0xFF));
        b.append(static_cast<char>(v & 0xFF));
    };
    const auto u32 = [&u16](QByteArray& b, quint32 v) {
        u16(b, static_cast<int>(v >> 16));
        u16(b, static_cast<int>(v & 0xFFFF));
    };
    // In font units, of which head sets 1000 to the em, so 1100 and 310 give 1.1 em and 0.31 em.
    // The heights go into both hhea and OS/2, because platforms differ in which table they take
    // the line height from.
    constexpr int kAscent = 1100, kDescent = 310, kAdvance = 500;
    QByteArray head;
    u32(head, 0x00010000); u32(head, 0x00010000); u32(head, 0); u32(head, 0x5F0F3CF5);
    u16(head, 0x000B); u16(head, 1000);
    head.append(16, '\0');  // created, modified
    u16(head, 0); u16(head, -kDescent); u16(head, kAdvance); u16(head, kAscent);
    u16(head, 0); u16(head, 8); u16(head, 2); u16(head, 0); u16(head, 0);
    QByteArray hhea;
    u32(hhea, 0x00010000); u16(hhea, kAscent); u16(hhea, -kDescent); u16(hhea, 0); u16(hhea, kAdvance);
    u16(hhea, 0); u16(hhea, 0); u16(hhea, kAdvance); u16(hhea, 1); u16(hhea, 0); u16(hhea, 0);
    hhea.append(8, '\0');
    u16(hhea, 0); u16(hhea, 2);
    QByteArray maxp;
    // Two glyphs: the empty glyph 0 and the box, glyph 1. The count comes back as the two widths
    // in hmtx, the last number of hhea and the three offsets of loca, so a further glyph has to be
    // added in all of these places.
    u32(maxp, 0x00010000); u16(maxp, 2); u16(maxp, 4); u16(maxp, 1); u16(maxp, 0); u16(maxp, 0); u16(maxp, 2);
    maxp.append(16, '\0');
    QByteArray os2;
    u16(os2, 4); u16(os2, kAdvance); u16(os2, 400); u16(os2, 5); u16(os2, 0);
    for (const int v : {650, 600, 0, 75, 650, 600, 0, 350, 50, 300, 0}) u16(os2, v);
    os2.append(10, '\0');  // panose
    u32(os2, 3); u32(os2, 0); u32(os2, 0); u32(os2, 0);
    os2.append("NONE", 4);
    u16(os2, 0x40); u16(os2, 0x20); u16(os2, 0xFF);
    u16(os2, kAscent); u16(os2, -kDescent); u16(os2, 0); u16(os2, kAscent); u16(os2, kDescent);
    u32(os2, 1); u32(os2, 0);
    u16(os2, 500); u16(os2, 700); u16(os2, 0); u16(os2, 0x20); u16(os2, 1);
    // Characters 0x20 to 0xFF all map to glyph 1 through the glyph index array.
    QByteArray cmap;
    u16(cmap, 0); u16(cmap, 1); u16(cmap, 3); u16(cmap, 1); u32(cmap, 12);
    const int count = 0xFF - 0x20 + 1;
    QByteArray sub;
    // The length covers the whole subtable: 32 bytes of fields before the array and 2 bytes for
    // each of 224 characters, 480 in all.
    u16(sub, 4); u16(sub, 16 + 16 + 2 * count); u16(sub, 0);
    u16(sub, 4); u16(sub, 4); u16(sub, 1); u16(sub, 0);
    // End codes come first, start codes after them. Format 4 wants the segments in rising order
    // and a last one that ends at 0xFFFF, which here covers that single code.
    u16(sub, 0xFF); u16(sub, 0xFFFF); u16(sub, 0);
    u16(sub, 0x20); u16(sub, 0xFFFF);
    u16(sub, 0); u16(sub, 1);
    u16(sub, 4); u16(sub, 0);  // the first segment's array starts right after the offsets
    for (int i = 0; i < count; ++i) u16(sub, 1);
    cmap += sub;
    QByteArray glyf;
    u16(glyf, 1); u16(glyf, 50); u16(glyf, 0); u16(glyf, 450); u16(glyf, 700);
    u16(glyf, 3); u16(glyf, 0);
    glyf.append(4, '\x01');
    // Steps from point to point, four for x and then four for y. They lead through (50,0),
    // (50,700), (450,700) and (450,0), which closes to a box. The flag bytes of 1 say that each
    // step is stored as a full 16-bit number.
    for (const int v : {50, 0, 400, 0, 0, 700, 0, -700}) u16(glyf, v);
    QByteArray loca;
    // These short offsets count in units of two bytes. Glyph 0 runs from 0 to 0 and is empty;
    // glyph 1 ends at 17, half of the 34 bytes in glyf, whose size must therefore stay even.
    u16(loca, 0); u16(loca, 0); u16(loca, static_cast<int>(glyf.size() / 2));
    QByteArray hmtx;
    u16(hmtx, kAdvance); u16(hmtx, 0); u16(hmtx, kAdvance); u16(hmtx, 50);
    QByteArray name;
    const std::pair<int, QString> names[] = {{1, QStringLiteral("Century Schoolbook")}, {2, QStringLiteral("Regular")},
                                             {4, QStringLiteral("Century Schoolbook")}, {6, QStringLiteral("CenturySchoolbook")}};
    QByteArray strings;
    u16(name, 0); u16(name, 4); u16(name, 6 + 4 * 12);
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text) u16(utf16, c.unicode());
        u16(name, 3); u16(name, 1); u16(name, 0x409); u16(name, id);
        // Both numbers are in bytes, and the offset is the length of the strings gathered so far.
        // The family name has 18 characters or 36 bytes, so "Regular" is recorded with length 14
        // at offset 36.
        u16(name, static_cast<int>(utf16.size())); u16(name, static_cast<int>(strings.size()));
        strings += utf16;
    }
    name += strings;
    QByteArray post;
    u32(post, 0x00030000); u32(post, 0); u16(post, -100); u16(post, 50);
    post.append(20, '\0');

    // Listed in rising byte order of the tags, capitals before small letters, because the font's
    // directory has to be sorted.
    const Table tables[] = {{"OS/2", os2}, {"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
                            {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}, {"name", name}, {"post", post}};
    const int n = static_cast<int>(std::size(tables));
    QByteArray font;
    // The search fields follow from ten tables: 128 is 16 times 8, the largest power of two not
    // above ten, 3 is its exponent, and 160 - 128 leaves 32. Only the last is computed from n, so
    // 128 and 3 hold for eight to fifteen tables.
    u32(font, 0x00010000); u16(font, n); u16(font, 128); u16(font, 3); u16(font, n * 16 - 128);
    quint32 offset = 12 + 16 * n;
    QByteArray body;
    for (const Table& t : tables) {
        quint32 sum = 0;
        QByteArray padded = t.data;
        while (padded.size() % 4 != 0) padded.append('\0');
        for (qsizetype i = 0; i < padded.size(); i += 4) {
            // The bytes pass through quint8 because a char with its high bit set can be negative
            // and would then fill the upper bits. The sum wraps at 32 bits, as the checksum is
            // defined.
            sum += (quint32(quint8(padded[i])) << 24) | (quint32(quint8(padded[i + 1])) << 16) |
                   (quint32(quint8(padded[i + 2])) << 8) | quint32(quint8(padded[i + 3]));
        }
        font.append(t.tag, 4);
        // The directory records the size without padding, while the offset moves on by the padded
        // size to keep tables on four-byte boundaries: glyf counts as 34 bytes but takes 36.
        u32(font, sum); u32(font, offset); u32(font, static_cast<quint32>(t.data.size()));
        offset += static_cast<quint32>(padded.size());
        body += padded;
    }
    return font + body;
}

int pageCount(const fs::path& pdf) {
    const std::string pages = pdfInfo(pdf, "Pages");
    return pages.empty() ? 0 : std::stoi(pages);
}

// Compares whole lines, so "Mitarbeiter" is not found in "Mitarbeiter Bert"; the frame tests need
// this to recognise a page without a name.
bool hasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

std::string join(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

int occurrences(const std::string& text, const std::string& word) {
    const QRegularExpression pattern("\\b" + QRegularExpression::escape(QString::fromStdString(word)) + "\\b");
    int n = 0;
    for (auto it = pattern.globalMatch(QString::fromStdString(text)); it.hasNext(); it.next()) ++n;
    return n;
}

// Pads to three digits: 7 becomes Z007, 1234 stays Z1234. Up to 999 no number is the start of
// another, which the plain searches with find() need. The size is unsigned, so it is compared
// before the subtraction, which would wrap for longer numbers.
std::string rowNumber(int i) {
    const std::string digits = std::to_string(i);
    return "Z" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

class QtReportJobTest : public ::testing::Test {
protected:
    // The layout file is handed over twice, to set up the printer and to start the print. A failed
    // ASSERT returns from this helper only; the test body then goes on to its own checks.
    void start(const std::string& title = "Lohnkonto") {
        ASSERT_GT(job.Open(), 0);
        ASSERT_EQ(job.SetPrinterToDefault(layoutFile.string()), 0) << job.LayoutError();
        ASSERT_EQ(job.PrintWithBoxStart(layoutFile.string(), title), 0);
    }
    void row(const std::string& nr, const std::string& text, const std::string& amount) {
        job.DefineFieldStart();
        job.DefineField("Nr", nr);
        job.DefineField("Text", text);
        job.DefineField("Betrag", amount);
        ASSERT_EQ(job.PrintFields(), 0);
    }
    void finish() {
        job.PrintEnd();
        job.Close();
    }

    // Each member is built from those above it, so their order matters. They are destroyed in
    // reverse: the job goes first, then the PDF target, and the folder after both.
    TempFolder folder;
    fs::path layoutFile = folder.write("lohnkonto.lst", kLayout);
    fs::path pdf = folder / "report.pdf";
    ui::PdfPrintTarget target{pdf};
    QtReportJob job;
};

TEST_F(QtReportJobTest, LongReportRepeatsHeaderOnEveryPageAndPrintsEveryRowOnce) {
    const std::string longLabel =
        "Sonderzahlung mit einer sehr langen Bezeichnung, die in keine Spalte passt und gekuerzt wird, Schlusswort";
    start("Lohnkonto 2008");
    job.DefineVariableStart();
    job.DefineVariable("Firma", "Muster GmbH");
    job.DefineVariable("Datum", "31.12.2008");
    job.DefineVariable("Name", "Huber Anna");
    ASSERT_EQ(job.Print(), 0);
    ASSERT_EQ(job.PrintBeginGroup("Bezüge"), 0);
    for (int i = 1; i <= 100; ++i) {
        if (i == 51) {
            ASSERT_EQ(job.PrintGroupLine(), 0);
            ASSERT_EQ(job.PrintBeginGroup("Abzüge"), 0);
            ASSERT_EQ(job.PrintGroupHeader(), 0);
        }
        row(rowNumber(i), i == 50 ? longLabel : "Zeile " + std::to_string(i), "1.234,56");
    }
    finish();
    EXPECT_TRUE(job.Printed());

    EXPECT_EQ(pdfInfo(pdf, "Title"), "Lohnkonto 2008");
    // The layout asks for Arial and the PDF is expected to use LiberationSans for it, so this
    // check depends on the fonts installed and on the pdffonts tool.
    EXPECT_NE(commandOutput("pdffonts " + quoted(pdf) + " 2>/dev/null").find("LiberationSans"), std::string::npos);
    const int pages = pageCount(pdf);
    ASSERT_GT(pages, 1);
    std::string all;
    for (int p = 1; p <= pages; ++p) {
        const std::vector<std::string> lines = pageLines(pdf, p);
        SCOPED_TRACE("page " + std::to_string(p) + ":\n" + join(lines));
        EXPECT_TRUE(hasLine(lines, "Lohnkonto Muster GmbH"));
        EXPECT_TRUE(hasLine(lines, "Stand 31.12.2008"));
        EXPECT_TRUE(hasLine(lines, "Mitarbeiter Huber Anna"));
        EXPECT_TRUE(hasLine(lines, "Nummer Bezeichnung Betrag"));
        EXPECT_EQ(lines.back(), "Seite " + std::to_string(p));
        all += join(lines);
    }
    // Rows must stand at rising places in the joined text. The page header comes before the first
    // row, so even that one is found above 0. A missing row is caught by the count, since npos
    // would pass the comparison.
    std::size_t previous = 0;
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(occurrences(all, rowNumber(i)), 1) << rowNumber(i);
        const std::size_t at = all.find(rowNumber(i));
        EXPECT_GT(at, previous) << rowNumber(i) << " out of order";
        previous = at;
    }
    EXPECT_EQ(occurrences(all, "Bezüge"), 1);
    EXPECT_EQ(occurrences(all, "Abzüge"), 1);
    // The long label is cut inside its column and leaves the amount beside it alone.
    EXPECT_EQ(all.find("Schlusswort"), std::string::npos);
    EXPECT_NE(all.find("Z050 Sonderzahlung"), std::string::npos);
    // Cuts out the text from the row number to the end of its line, because the other rows carry
    // the same amount and would satisfy a search of the whole text.
    const std::size_t longRow = all.find("Z050");
    EXPECT_NE(all.substr(longRow, all.find('\n', longRow) - longRow).find("1.234,56"), std::string::npos);
}

TEST_F(QtReportJobTest, JobsOfOneBatchMakeOnePdfWithAllTheirPages) {
    struct Employee {
        const char* name;
        int rows;
    };
    // Anna and Cora take one page each and Bert's 120 rows need at least two, hence the minimum of
    // four pages and the expectation that Bert owns all but the first and the last.
    const std::vector<Employee> employees = {{"Anna", 3}, {"Bert", 120}, {"Cora", 1}};
    std::vector<int> pagesOfJob;
    {
        // The braces end the batch before the PDF is read, while Printed() is already asked for
        // each job inside them.
        ui::PrintBatch batch;
        for (const Employee& e : employees) {
            start();
            job.DefineVariableStart();
            job.DefineVariable("Name", e.name);
            ASSERT_EQ(job.Print(), 0);
            for (int i = 1; i <= e.rows; ++i) row(rowNumber(i), e.name, "1,00");
            finish();
            ASSERT_TRUE(job.Printed()) << e.name;
        }
    }
    // Each job starts on a page of its own; Bert's rows fill more than one.
    const int pages = pageCount(pdf);
    ASSERT_GE(pages, 4);
    std::vector<std::string> employeeOfPage;
    for (int p = 1; p <= pages; ++p) {
        for (const Employee& e : employees) {
            if (hasLine(pageLines(pdf, p), std::string("Mitarbeiter ") + e.name)) employeeOfPage.push_back(e.name);
        }
    }
    ASSERT_EQ(static_cast<int>(employeeOfPage.size()), pages);
    EXPECT_EQ(employeeOfPage.front(), "Anna");
    EXPECT_EQ(employeeOfPage.back(), "Cora");
    EXPECT_EQ(std::count(employeeOfPage.begin(), employeeOfPage.end(), "Bert"), pages - 2);
}

// A script of calls: "F Name" is a page frame for the employee Name, "G Text" a group titled
// Text, "R3" three rows.
struct FrameCase {
    const char* name;
    std::vector<std::string> script;
    std::vector<std::string> employeeLines;  // one per page, in order
};

class QtReportJobFrames : public QtReportJobTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(QtReportJobFrames, PageFramesMakePagesOnlyWithRows) {
    start();
    int rows = 0;
    for (const std::string& call : GetParam().script) {
        // With position 0, rfind looks only at the start of the string and so tests for a prefix.
        // What has neither prefix is taken as rows: "R5" gives stoi("5"), five of them.
        if (call.rfind("F ", 0) == 0) {
            job.DefineVariable("Name", call.substr(2));
            ASSERT_EQ(job.Print(), 0);
        } else if (call.rfind("G ", 0) == 0) {
            ASSERT_EQ(job.PrintBeginGroup(call.substr(2)), 0);
            ASSERT_EQ(job.PrintGroupLine(), 0);
        } else {
            for (int n = std::stoi(call.substr(1)); n > 0; --n, ++rows) row(rowNumber(rows + 1), "Zeile", "1,00");
        }
    }
    finish();

    const std::vector<std::string>& expected = GetParam().employeeLines;
    EXPECT_EQ(job.Printed(), !expected.empty());
    if (expected.empty()) {
        EXPECT_FALSE(fs::exists(pdf));
        return;
    }
    ASSERT_EQ(pageCount(pdf), static_cast<int>(expected.size()));
    for (std::size_t p = 0; p < expected.size(); ++p) {
        const std::vector<std::string> lines = pageLines(pdf, static_cast<int>(p) + 1);
        SCOPED_TRACE(join(lines));
        EXPECT_TRUE(hasLine(lines, expected[p]));
        // Variables the job never defined print as nothing.
        EXPECT_TRUE(hasLine(lines, "Lohnkonto"));
        EXPECT_TRUE(hasLine(lines, "Stand"));
        EXPECT_EQ(join(lines).find("${"), std::string::npos);
    }
}

// In the third case Bert and Dora have a group but no rows and so get no page, which leaves Anna
// and Cora. In the fourth, two rows come before any frame: they print on a page with an empty
// name, and Bert's frame starts the second page.
INSTANTIATE_TEST_SUITE_P(
    Cases, QtReportJobFrames,
    ::testing::Values(
        FrameCase{"rows_fit_one_page", {"F Anna", "R5"}, {"Mitarbeiter Anna"}},
        FrameCase{"frame_per_employee",
                  {"F Anna", "R2", "F Bert", "R2", "F Cora", "R1"},
                  {"Mitarbeiter Anna", "Mitarbeiter Bert", "Mitarbeiter Cora"}},
        FrameCase{"frame_without_rows_adds_no_page",
                  {"F Anna", "R2", "F Bert", "G Extra", "F Cora", "R2", "F Dora", "G Ende"},
                  {"Mitarbeiter Anna", "Mitarbeiter Cora"}},
        FrameCase{"rows_before_any_frame", {"R2", "F Bert", "R1"}, {"Mitarbeiter", "Mitarbeiter Bert"}},
        FrameCase{"frame_only_prints_nothing", {"F Anna"}, {}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

struct BrokenLayoutCase {
    const char* name;
    const char* bytes;  // nullptr: no file at all
};

class QtReportJobBrokenLayout : public ::testing::TestWithParam<BrokenLayoutCase> {};

// SetPrinterToDefault() returns 0 even for an unusable layout and leaves the reason in
// LayoutError(); the refusal comes from the start, as a negative value. Rows are refused after it,
// and the job is still ended and closed in the usual order.
TEST_P(QtReportJobBrokenLayout, PrintStartFailsAndNothingPrints) {
    TempFolder folder;
    const fs::path layout = folder / "tzabr.lst";
    if (GetParam().bytes != nullptr) folder.write("tzabr.lst", GetParam().bytes);
    ui::PdfPrintTarget target(folder / "report.pdf");
    QtReportJob job;
    ASSERT_GT(job.Open(), 0);
    EXPECT_EQ(job.SetPrinterToDefault(layout.string()), 0) << "the start reports the layout";
    EXPECT_FALSE(job.LayoutError().empty());
    EXPECT_LT(job.PrintWithBoxStart(layout.string(), "Abrechnung"), 0);
    EXPECT_NE(job.PrintFields(), 0);
    job.PrintEnd();
    job.Close();
    EXPECT_FALSE(job.Printed());
    EXPECT_FALSE(fs::exists(folder / "report.pdf"));
}

// An A5 page with twelve header lines at 20 pt: the reader's estimate of 1.2 em a line leaves room
// for the captions and a row; the real lines of a font 1.41 em high do not.
TEST(QtReportJobFonts, APageThatCannotHoldOneRowInTheRealFontsFailsWithTheReadersMessage) {
    ASSERT_GE(QFontDatabase::addApplicationFontFromData(tallFont()), 0);
    // Twelve header lines, the captions and one row make 14 lines of 20 pt. They take about 118.5
    // mm at 1.2 em and 139.3 mm at 1.41 em, and the page leaves 210 - 40 - 40 = 130 mm, so only
    // the tall font must fail.
    const struct {
        const char* font;
        bool printed;
    } cases[] = {{"Liberation Serif", true}, {"Century Schoolbook", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        // The raw string ends at the bracket and quote after font=", so the quote before the
        // bracket is part of the XML; the attribute's closing quote opens the next raw string.
        std::string layout = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page size="A5" margin-left="10" margin-right="10" margin-top="40" margin-bottom="40" font=")" +
                             std::string(c.font) + R"(" font-size="20"/>
  <header>
)";
        for (int i = 1; i <= 12; ++i) layout += "    <line>Kopf " + std::to_string(i) + "</line>\n";
        layout += R"(  </header>
  <table>
    <column field="Nr" caption="Nummer" width="30"/>
    <column field="Text" caption="Bezeichnung" width="1*"/>
  </table>
</report>
)";
        std::string error;
        // Both layouts have to pass the reader, so that the later failure can come only from the
        // real fonts.
        ASSERT_TRUE(ReadReportLayout(layout, &error)) << error;
        TempFolder folder;
        const fs::path file = folder.write("hoch.lst", layout);
        // An earlier printout stands at the target path, to show that a failed print leaves it as
        // it was.
        const fs::path pdf = folder.write("report.pdf", "alter Ausdruck");
        ui::PdfPrintTarget target(pdf);
        QtReportJob job;
        ASSERT_GT(job.Open(), 0);
        ASSERT_EQ(job.SetPrinterToDefault(file.string()), 0);
        ASSERT_EQ(job.PrintWithBoxStart(file.string(), "Liste"), 0);
        for (int i = 1; i <= 3; ++i) {
            job.DefineFieldStart();
            job.DefineField("Nr", rowNumber(i));
            job.DefineField("Text", "Zeile");
            ASSERT_EQ(job.PrintFields(), 0);
        }
        job.PrintEnd();
        EXPECT_EQ(job.Printed(), c.printed);
        if (c.printed) {
            EXPECT_TRUE(job.LayoutError().empty()) << job.LayoutError();
            EXPECT_TRUE(hasLine(pageLines(pdf, 1), "Z001 Zeile"));
        } else {
            EXPECT_EQ(job.PrintResult(), ReportJob::Result::Failed);
            EXPECT_EQ(job.LayoutError().rfind("hoch.lst, Kopf, Dienstnehmerblock, Spaltenüberschriften, eine Zeile und "
                                              "Fußzeile passen nicht in die Druckhöhe der Seite (", 0),
                      0U)
                << job.LayoutError();
            std::ifstream in(pdf, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "alter Ausdruck") << "nothing printed";
        }
        job.Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QtReportJobBrokenLayout,
                         ::testing::Values(BrokenLayoutCase{"missing_file", nullptr},
                                           BrokenLayoutCase{"truncated_xml", "<report version=\"1\"><page"},
                                           BrokenLayoutCase{"no_table", "<report version=\"1\"><page/></report>"}),
                         [](const ::testing::TestParamInfo<BrokenLayoutCase>& info) { return std::string(info.param.name); });

// Puts the application printer's choice back after a test.
class ChoiceRestorer {
public:
    // The choice sits in one shared object and would carry over into later tests. Restoring it in
    // the destructor also works when an ASSERT leaves the test early.
    ChoiceRestorer() : saved_(ui::ApplicationPrinter::instance().Choice()) {}
    ~ChoiceRestorer() { ui::ApplicationPrinter::instance().SetChoice(saved_); }

private:
    ui::PrinterChoice saved_;
};

TEST(QtReportJobPrinter, InfoFailsOnlyWithoutAnyPrintTarget) {
    TempFolder folder;
    ChoiceRestorer restorer;
    QtReportJob job;
    std::string printer;
    std::string port;

    ui::ApplicationPrinter::instance().SetChoice({"tarv-no-such-printer", {}});
    EXPECT_NE(job.GetPrinterInfo(printer, port), 0);
    {
        // A PDF target in scope is enough, even though the choice still names the missing printer.
        ui::PdfPrintTarget target(folder / "report.pdf");
        EXPECT_EQ(job.GetPrinterInfo(printer, port), 0);
        EXPECT_FALSE(printer.empty());
    }
    ui::ApplicationPrinter::instance().SetChoice({{}, folder / "chosen.pdf"});
    EXPECT_EQ(job.GetPrinterInfo(printer, port), 0);
    EXPECT_FALSE(printer.empty());
}


TEST_F(QtReportJobTest, AbbrechenInTheProgressBoxEndsThePrintWithNothingPrinted) {
    bool titled = false;
    // Set up before start(), so that the click is ready when the job shows its box. The lambda
    // writes to titled, which is therefore declared first and outlives it.
    ui::testing::WhenDialogShown press(ReportProgressDialog::staticMetaObject, [&titled](QDialog& box) {
        titled = box.windowTitle() == "Tarvenza - Lohn/Gehaltsabrechnung";
        auto* cancel = box.findChild<QPushButton*>("cancelButton");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "Abbrechen");
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    start("Tarvenza - Lohn/Gehaltsabrechnung");
    job.DefineVariableStart();
    job.DefineVariable("Firma", "Muster GmbH");
    ASSERT_EQ(job.Print(), 1) << "the box answers at the first step";
    EXPECT_TRUE(press.ran());
    EXPECT_TRUE(titled);
    job.DefineField("Nr", "Z001");
    EXPECT_NE(job.PrintFields(), 0);
    finish();
    EXPECT_FALSE(job.Printed());
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(QtReportJobTest, AbbrechenInOneJobEndsThePrintOfItsWholeBatch) {
    {
        ui::PrintBatch batch;
        start();
        row("Z001", "Erster Bericht", "1,00");
        finish();
        ASSERT_EQ(job.PrintResult(), ReportJob::Result::Printed);

        // Set up only after the first job has finished, so the click meets the second job's box
        // and the first job still counts as printed.
        ui::testing::WhenDialogShown press(ReportProgressDialog::staticMetaObject, [](QDialog& box) {
            QTest::mouseClick(box.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        });
        start();
        EXPECT_NE(job.Print(), 0);
        finish();
        EXPECT_EQ(job.PrintResult(), ReportJob::Result::Cancelled);
        EXPECT_TRUE(ui::printBatchCancelled());
        // The batch reports failure although its first job was printed; the file is checked after
        // the braces, once the batch object is gone.
        EXPECT_FALSE(batch.finish());
        EXPECT_TRUE(batch.cancelled());
    }
    EXPECT_FALSE(fs::exists(pdf)) << "the first job's pages are thrown away as well";
}

}  // namespace
}  // namespace platform::report
