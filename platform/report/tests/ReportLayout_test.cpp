/*
 * Feeds layout texts to the reader and checks what comes back: the fields of a good layout, the
 * defaults, and for broken ones the message with its line. The texts are strings built here with
 * their parts on known lines, so an added or removed line break shifts the expected numbers. Names
 * of placeholders and fields are checked in a second step, CheckReportLayout(), which works on a
 * layout that was read without error. The last tests go through real files in a temporary folder
 * and cover missing, unreadable and oversized ones.
 */
#include "platform/report/ReportLayout.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform::report {
namespace {

namespace fs = std::filesystem;

// Line numbers matter: the tests below name them.
const char* const kFullLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page size="Letter" orientation="landscape" margin-left="20" margin-right="10.5"
        margin-top="12" margin-bottom="8" font="Liberation Serif" font-size="10"/>
  <header>
    <line font-size="12" bold="yes">${Firmenname}</line>
    <line align="right">Stand ${Druckdatum}: 100 $$ pro ${Jahr}</line>
  </header>
  <employee>
    <line>${Name}</line>
  </employee>
  <table>
    <column field="Monat" caption="Monat" width="18"/>
    <column field="Text" width="*"/>
    <column field="Betrag" caption="Betrag &amp; Zuschlag" width="2.5*" align="center" bold="yes" font-size="8"/>
  </table>
  <groups>
    <begin gap="4"/>
    <line thickness="0.3"/>
    <header gap="1.5"/>
  </groups>
  <footer>
    <line align="center">Seite ${Seite}</line>
  </footer>
</report>
)";

// The names a job is taken to supply. kFullLayout also uses ${Seite} in its footer and its check
// still finds no error, so the page number needs no entry here.
const std::vector<std::string> kVariables = {"Firmenname", "Druckdatum", "Jahr", "Name"};
const std::vector<std::string> kFields = {"Monat", "Text", "Betrag"};

// Gives a braced list its element type, so that a call can write {{true, "Name", 10}} for one
// part: variable or not, text, line number.
std::vector<TextPart> parts(std::initializer_list<TextPart> list) { return list; }

// The size check is an ASSERT because the loop indexes both lists by the same number and would
// read past the end of a shorter expected list.
void expectParts(const std::vector<TextPart>& actual, const std::vector<TextPart>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].isVariable, expected[i].isVariable) << i;
        EXPECT_EQ(actual[i].text, expected[i].text) << i;
        EXPECT_EQ(actual[i].line, expected[i].line) << i;
    }
}

TEST(ReportLayoutRead, FullLayoutReadsBackFieldByField) {
    std::string error;
    const std::optional<ReportLayout> layout = ReadReportLayout(kFullLayout, &error);
    ASSERT_TRUE(layout) << error;

    const PageLayout& page = layout->page;
    EXPECT_EQ(page.size, PageSize::Letter);
    EXPECT_EQ(page.orientation, Orientation::Landscape);
    EXPECT_DOUBLE_EQ(page.marginLeftMm, 20);
    EXPECT_DOUBLE_EQ(page.marginRightMm, 10.5);
    EXPECT_DOUBLE_EQ(page.marginTopMm, 12);
    EXPECT_DOUBLE_EQ(page.marginBottomMm, 8);
    EXPECT_EQ(page.fontFamily, "Liberation Serif");
    EXPECT_DOUBLE_EQ(page.fontPointSize, 10);
    EXPECT_EQ(page.line, 3);

    ASSERT_EQ(layout->header.size(), 2u);
    EXPECT_EQ(layout->header[0].text, "${Firmenname}");
    expectParts(layout->header[0].parts, parts({{true, "Firmenname", 6}}));
    EXPECT_TRUE(layout->header[0].font.bold);
    EXPECT_DOUBLE_EQ(layout->header[0].font.pointSize, 12);
    EXPECT_EQ(layout->header[0].align, Alignment::Left);
    EXPECT_EQ(layout->header[0].line, 6);
    EXPECT_EQ(layout->header[1].text, "Stand ${Druckdatum}: 100 $$ pro ${Jahr}");
    // The text splits at the placeholders, and "$$" becomes a single dollar within the plain part
    // around it, which makes four parts. The text member checked above keeps the line as written.
    expectParts(layout->header[1].parts,
                parts({{false, "Stand ", 7}, {true, "Druckdatum", 7}, {false, ": 100 $ pro ", 7}, {true, "Jahr", 7}}));
    EXPECT_EQ(layout->header[1].align, Alignment::Right);
    EXPECT_FALSE(layout->header[1].font.bold);
    // Zero stands for a line that sets no size of its own; only the first header line has a
    // font-size attribute.
    EXPECT_DOUBLE_EQ(layout->header[1].font.pointSize, 0);

    ASSERT_EQ(layout->employee.size(), 1u);
    expectParts(layout->employee[0].parts, parts({{true, "Name", 10}}));

    EXPECT_EQ(layout->tableLine, 12);
    ASSERT_EQ(layout->columns.size(), 3u);
    const TableColumn& monat = layout->columns[0];
    EXPECT_EQ(monat.field, "Monat");
    EXPECT_EQ(monat.caption, "Monat");
    EXPECT_FALSE(monat.width.relative);
    EXPECT_DOUBLE_EQ(monat.width.value, 18);
    EXPECT_EQ(monat.align, Alignment::Left);
    EXPECT_FALSE(monat.font.bold);
    EXPECT_EQ(monat.line, 13);
    const TableColumn& text = layout->columns[1];
    // A column without a caption attribute gets an empty caption, not its field name.
    EXPECT_EQ(text.caption, "");
    EXPECT_TRUE(text.width.relative);
    // A bare "*" counts as the share 1 and "2.5*" as 2.5, while "18" without a star is an absolute
    // width.
    EXPECT_DOUBLE_EQ(text.width.value, 1);
    const TableColumn& betrag = layout->columns[2];
    EXPECT_EQ(betrag.caption, "Betrag & Zuschlag");
    EXPECT_TRUE(betrag.width.relative);
    EXPECT_DOUBLE_EQ(betrag.width.value, 2.5);
    EXPECT_EQ(betrag.align, Alignment::Center);
    EXPECT_TRUE(betrag.font.bold);
    EXPECT_DOUBLE_EQ(betrag.font.pointSize, 8);
    EXPECT_EQ(betrag.line, 15);

    EXPECT_DOUBLE_EQ(layout->groups.beginGapMm, 4);
    EXPECT_DOUBLE_EQ(layout->groups.ruleThicknessMm, 0.3);
    EXPECT_DOUBLE_EQ(layout->groups.headerGapMm, 1.5);
    EXPECT_EQ(layout->groups.line, 17);

    ASSERT_EQ(layout->footer.size(), 1u);
    EXPECT_EQ(layout->footer[0].align, Alignment::Center);
    // The blank before the placeholder belongs to the plain part and must survive, or the word and
    // the page number would print without a gap.
    expectParts(layout->footer[0].parts, parts({{false, "Seite ", 23}, {true, "Seite", 23}}));

    EXPECT_TRUE(CheckReportLayout(*layout, kVariables, kFields).empty());
}

TEST(ReportLayoutRead, OmittedAttributesTakeTheirDefaults) {
    // Passing nullptr for the error text is allowed, shown here with a layout that reads.
    const std::optional<ReportLayout> layout =
        ReadReportLayout(R"(<report version="1"><page/><table><column field="A" width="10"/></table></report>)", nullptr);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->page.size, PageSize::A4);
    EXPECT_EQ(layout->page.orientation, Orientation::Portrait);
    EXPECT_DOUBLE_EQ(layout->page.marginLeftMm, 15);
    EXPECT_EQ(layout->page.fontFamily, "Arial");
    EXPECT_DOUBLE_EQ(layout->page.fontPointSize, 9);
    EXPECT_TRUE(layout->header.empty());
    EXPECT_TRUE(layout->footer.empty());
    EXPECT_DOUBLE_EQ(layout->groups.ruleThicknessMm, 0.2);
    // The layout has no <groups> element and so no line to name; 0 cannot be mistaken for a real
    // line, since lines count from 1.
    EXPECT_EQ(layout->groups.line, 0);
}

// A layout that needs only `tableBody` changed; <table> opens on line 3.
std::string withTable(const std::string& tableBody) {
    return "<report version=\"1\">\n<page/>\n<table>\n" + tableBody + "</table>\n</report>\n";
}

std::string oversized() {
    // After the first line, lines of 1024 bytes: byte 256 Ki lies on line 257.
    std::string bytes = "<report version=\"1\">\n";
    while (bytes.size() <= kMaxLayoutFileBytes) bytes += "<!--" + std::string(1016, 'x') + "-->\n";
    return bytes;
}

std::string manyColumns() {
    std::string body;
    for (std::size_t i = 0; i <= kMaxColumns; ++i) body += "<column field=\"F" + std::to_string(i) + "\" width=\"1\"/>\n";
    return withTable(body);
}

struct BrokenCase {
    const char* name;
    std::string bytes;
    int line;                 // the line the error must name
    const char* fragment;     // and a word of what is wrong
    bool readsButFailsCheck;  // read fine; CheckReportLayout against kVariables and kFields finds it
};

class BrokenLayout : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLayout, NamesTheLineOfTheFault) {
    const BrokenCase& c = GetParam();
    std::string error;
    const std::optional<ReportLayout> layout = ReadReportLayout(c.bytes, &error);
    // Other faults stop the read itself, while an unknown name is found only by the check, which
    // must report that one error and nothing else.
    if (c.readsButFailsCheck) {
        ASSERT_TRUE(layout) << error;
        const std::vector<std::string> errors = CheckReportLayout(*layout, kVariables, kFields);
        ASSERT_EQ(errors.size(), 1u);
        error = errors.front();
    } else {
        ASSERT_FALSE(layout);
    }
    EXPECT_NE(error.find("Zeile " + std::to_string(c.line) + ":"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenLayout,
    testing::Values(
        BrokenCase{"empty_file", "", 1, "leer", false},
        BrokenCase{"only_a_comment", "<!-- nichts -->\n", 1, "kein Element", false},
        BrokenCase{"over_the_size_limit", oversized(), 257, "KiB", false},
        BrokenCase{"truncated_file", withTable("<column field=\"A\" width=\"10\"/>\n").substr(0, 68), 4, "geschlossen", false},
        BrokenCase{"truncated_in_attribute", "<report version=\"1\">\n<page size=\"A", 2, "Attribut", false},
        BrokenCase{"unknown_root", "<?xml version=\"1.0\"?>\n<layout/>\n", 2, "<layout>", false},
        BrokenCase{"wrong_version", "<report\n version=\"2\"/>", 2, "version", false},
        BrokenCase{"unknown_element", withTable("<column field=\"A\" width=\"10\"/>\n<picture/>\n"), 5, "Unbekanntes Element <picture>", false},
        BrokenCase{"element_inside_line", "<report version=\"1\">\n<page/>\n<header><line>a\n<b>x</b></line></header>\n</report>", 4, "<b>", false},
        BrokenCase{"unknown_attribute", withTable("<column field=\"A\" width=\"10\" colour=\"red\"/>\n"), 4, "\"colour\"", false},
        BrokenCase{"unknown_attribute_on_later_line_of_tag",
                   "<report version=\"1\">\n<page size=\"A4\"\n  margin-left=\"10\"\n  paper=\"x\"/>\n</report>", 4, "\"paper\"", false},
        BrokenCase{"duplicate_attribute", withTable("<column field=\"A\" width=\"10\"\n width=\"12\"/>\n"), 5, "mehrmals", false},
        BrokenCase{"duplicate_section", "<report version=\"1\">\n<page/>\n<page/>\n</report>", 3, "mehrmals", false},
        BrokenCase{"missing_table", "<report version=\"1\">\n<page/>\n</report>", 1, "<table>", false},
        BrokenCase{"empty_table", withTable(""), 3, "keine Spalte", false},
        BrokenCase{"too_many_columns", manyColumns(), 4 + static_cast<int>(kMaxColumns), "Mehr als", false},
        BrokenCase{"text_in_table", withTable("<column field=\"A\" width=\"10\"/>\nhallo\n"), 5, "Unerwarteter Text", false},
        BrokenCase{"missing_field", withTable("\n<column width=\"10\"/>\n"), 5, "\"field\"", false},
        BrokenCase{"bad_field_name", withTable("<column field=\"1A\" width=\"10\"/>\n"), 4, "Feldname", false},
        BrokenCase{"bad_number", "<report version=\"1\">\n<page margin-top=\"1,5\"/>\n</report>", 2, "keine Zahl", false},
        BrokenCase{"number_with_exponent", withTable("<column field=\"A\" width=\"1e2\"/>\n"), 4, "keine Zahl", false},
        BrokenCase{"bad_relative_width", withTable("<column field=\"A\" width=\"x*\"/>\n"), 4, "keine Zahl", false},
        BrokenCase{"zero_relative_width", withTable("<column field=\"A\" width=\"0*\"/>\n"), 4, "zwischen", false},
        BrokenCase{"negative_margin", "<report version=\"1\">\n<page\n margin-left=\"-5\"/>\n</report>", 3, "negativ", false},
        BrokenCase{"absurd_margin", "<report version=\"1\">\n<page margin-bottom=\"5000\"/>\n</report>", 2, "zwischen", false},
        BrokenCase{"absurd_width", withTable("<column field=\"A\" width=\"99999\"/>\n"), 4, "zwischen", false},
        BrokenCase{"absurd_font_size", "<report version=\"1\">\n<page font-size=\"900\"/>\n</report>", 2, "zwischen", false},
        BrokenCase{"margins_leave_no_room", "<report version=\"1\">\n<page size=\"A5\" margin-left=\"80\" margin-right=\"80\"/>\n</report>", 2,
                   "keinen Platz", false},
        BrokenCase{"columns_wider_than_page", withTable("<column field=\"A\" width=\"150\"/>\n<column field=\"B\" width=\"150\"/>\n"), 3,
                   "breiter", false},
        BrokenCase{"bad_page_size", "<report version=\"1\">\n<page size=\"A3\"/>\n</report>", 2, "A4, A5, Letter", false},
        BrokenCase{"unterminated_placeholder",
                   "<report version=\"1\">\n<page/>\n<footer>\n<line>Seite ${Seite\n</line>\n</footer>\n</report>", 4, "\"}\"", false},
        BrokenCase{"unterminated_placeholder_at_end", "<report version=\"1\">\n<page/>\n<footer><line>\n\n$${Seite} ${</line></footer></report>", 5,
                   "\"}\"", false},
        BrokenCase{"control_character_reference", "<report version=\"1\">\n<page/>\n<header><line>a&#x0A;b</line></header>\n</report>", 3,
                   "Steuerzeichen", false},
        BrokenCase{"old_mac_line_ends", "<report version=\"1\">\r<page/>\r\n<table>\r<column field=\"A\" width=\"x\"/>\r</table></report>", 4,
                   "keine Zahl", false},
        BrokenCase{"bad_placeholder_name", "<report version=\"1\">\n<page/>\n<header>\n<line>${Firma name}</line>\n</header>\n</report>", 4,
                   "kein gültiger Platzhalter", false},
        BrokenCase{"unknown_placeholder",
                   "<report version=\"1\">\n<page/>\n<table>\n<column field=\"Monat\" width=\"10\"/>\n</table>\n"
                   "<!-- the header may follow the table -->\n<header><line>${Firmenname}\n${Firmname}</line></header>\n</report>\n",
                   8, "${Firmname}", true},
        BrokenCase{"header_taller_than_the_page",
                   "<report version=\"1\">\n<page size=\"A5\" orientation=\"landscape\"/>\n<header>\n"
                   "<line font-size=\"72\">A</line>\n<line font-size=\"72\">B</line>\n<line font-size=\"72\">C</line>\n"
                   "<line font-size=\"72\">D</line>\n</header>\n<table><column field=\"A\" width=\"10\"/></table>\n</report>",
                   7, "Druckhöhe", false},
        BrokenCase{"no_room_left_for_one_row",
                   "<report version=\"1\">\n<page size=\"A5\" orientation=\"landscape\"/>\n<employee>\n"
                   "<line font-size=\"72\">A</line>\n<line font-size=\"72\">B</line>\n<line font-size=\"72\">C</line>\n"
                   "</employee>\n<table>\n<column field=\"A\" width=\"10\" font-size=\"72\"/>\n</table>\n</report>",
                   8, "Druckhöhe", false},
        BrokenCase{"footer_pushes_the_row_off_the_page",
                   "<report version=\"1\">\n<page size=\"A5\" orientation=\"landscape\" margin-top=\"35\"/>\n"
                   "<table><column field=\"A\" width=\"10\"/></table>\n<footer>\n<line font-size=\"72\">Seite</line>\n"
                   "<line font-size=\"72\">${Seite}</line>\n<line font-size=\"72\">von</line>\n<line font-size=\"72\">x</line>\n"
                   "</footer>\n</report>",
                   7, "Druckhöhe", false},
        BrokenCase{"unknown_field", withTable("<column field=\"Monat\" width=\"10\"/>\n<column field=\"Brutto\" width=\"10\"/>\n"), 5,
                   "\"Brutto\"", true}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(ReportLayoutRead, APageThatHoldsItsBlocksAndOneRowReads) {
    // Three 72 pt lines and a row fit the 118 mm of a landscape A5 page; a fourth line does not.
    for (const auto& [lines, reads] : {std::pair{3, true}, std::pair{4, false}}) {
        // At an estimated 1.2 em a 72 pt line takes about 30.5 mm. Three need 91.4 mm and leave
        // some 26 mm for the captions and the row, while four need 121.9 mm.
        std::string bytes = "<report version=\"1\">\n<page size=\"A5\" orientation=\"landscape\"/>\n<header>\n";
        for (int i = 0; i < lines; ++i) bytes += "<line font-size=\"72\">Titel</line>\n";
        bytes += "</header>\n<table><column field=\"A\" width=\"10\"/></table>\n</report>";
        std::string error;
        EXPECT_EQ(ReadReportLayout(bytes, &error).has_value(), reads) << lines << " lines: " << error;
    }
}

// Each test gets a folder of its own under the temporary folder.
class ReportLayoutFile : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders; TearDown() removes the folder with all that a test put into it.
        folder_ = fs::temp_directory_path() / ("report_layout_" + std::to_string(::getpid()) + "_" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller reads the file. Binary mode keeps the line ends as given.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return folder_ / name;
    }

    fs::path folder_;
};

TEST_F(ReportLayoutFile, ReadsTheLayoutFromTheFile) {
    std::string error;
    // The text is the one already checked field by field from memory, so the number of columns is
    // enough to show that the file's content reached the reader.
    const std::optional<ReportLayout> layout = ReadReportLayoutFile(write("tzabr.lst", kFullLayout), &error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->columns.size(), 3u);
}

TEST_F(ReportLayoutFile, MissingFileSaysSo) {
    std::string error;
    EXPECT_FALSE(ReadReportLayoutFile(folder_ / "tzdga.lst", &error));
    // A missing file has a message of its own, apart from that of a path that exists but cannot be
    // read, which the next test covers.
    EXPECT_NE(error.find("tzdga.lst\" fehlt"), std::string::npos) << error;
}

TEST_F(ReportLayoutFile, FolderInPlaceOfTheFileCannotBeRead) {
    // The path exists but is a folder, so the failure has to come from reading it and not from a
    // test for existence.
    fs::create_directory(folder_ / "tzjbn.lst");
    std::string error;
    EXPECT_FALSE(ReadReportLayoutFile(folder_ / "tzjbn.lst", &error));
    EXPECT_NE(error.find("kann nicht gelesen werden"), std::string::npos) << error;
}

TEST_F(ReportLayoutFile, ErrorsNameTheFileAndTheLine) {
    std::string error;
    EXPECT_FALSE(ReadReportLayoutFile(write("tzdgg.lst", withTable("<column field=\"A\" width=\"-1\"/>\n")), &error));
    EXPECT_EQ(error.rfind("tzdgg.lst, Zeile 4: ", 0), 0u) << error;
}

TEST_F(ReportLayoutFile, OversizedFileIsRefusedByTheLineThatPassesTheLimit) {
    std::string error;
    EXPECT_FALSE(ReadReportLayoutFile(write("tzbemes.lst", oversized() + std::string(1 << 20, ' ')), &error));
    EXPECT_NE(error.find("Zeile 257:"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform::report
