/*
 * Drives the grid from outside: a test builds its own grid, sizes it, puts in values or cell
 * settings, then compares stored values, shown texts, the clipboard or a written file. Cells are
 * addressed column first, then row, both counted from 1, with row 0 as the header. Stored numbers
 * use a decimal point while shown amounts take the German form, so expectations differ by the path
 * a text takes. The clipboard belongs to the whole application, so a check has to follow its own
 * copy directly.
 */
#include "platform/grid/CFPSpreadBaseWnd.h"

#include <QApplication>
#include <QClipboard>
#include <QPalette>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/grid/FileChooser.h"
#include "platform/grid/tests/GridTestSupport.h"
#include "platform/text/CodePage.h"

using platform::grid::CellType;
using platform::grid::FileRequest;
using platform::grid::kAll;
using platform::grid::ScriptedFileChooser;

namespace {

// Shown with two decimals and grouped thousands: a stored "1234.5" appears as "1.234,50" and "-12"
// as "-12,00".
const CellType kAmount = CellType::number(2, -999999.99, 99999999.99, true);

// Header "Nr", "Name", "Betrag", "Text"; three rows, the second hidden; column 3 holds amounts.
void fillFixture(CFPSpreadBaseWnd& grid) {
    grid.setColumnCount(4);
    grid.setRowCount(3);
    // The block starts at row 1, so the header text "Betrag" in row 0 is not given the number
    // type; kAll as the last row covers the rest of the column.
    grid.setCellType(3, 1, 3, kAll, kAmount);
    const char* rows[][4] = {{"Nr", "Name", "Betrag", "Text"},
                             {"1", "Anna", "1234.5", "1.5"},
                             {"2", "Bert", "0.25", "x"},
                             {"3", "Cäcilia", "-12", "a,b"}};
    // Row 0 of the array is the header, so its row index equals the grid's; columns count from 1
    // in the grid and from 0 in the array, hence c - 1.
    for (int r = 0; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) grid.setValue(c, r, rows[r][c - 1]);
    }
    // The hidden row keeps its values: "Bert" is missing from what is copied but present in the
    // saved tab text.
    grid.setRowHidden(2, true);
}

// Starts at row 1, so the header is left out, while hidden rows are included.
std::vector<std::string> column(const CFPSpreadBaseWnd& grid, int c) {
    std::vector<std::string> values;
    for (int r = 1; r <= grid.rowCount(); ++r) values.push_back(grid.value(c, r));
    return values;
}

// Expected colours come from the running palette, so the colour checks do not depend on one
// desktop theme.
QColor color(QPalette::ColorRole role) { return QApplication::palette().color(QPalette::Active, role); }

}  // namespace

// The first column's text is left out but its tab stays, so lines begin with a tab. The amount
// gets a decimal comma without grouping or padding ("1234.5" becomes "1234,5"), while "1.5" in the
// text column keeps its point.
TEST(CFPSpreadBaseWnd, VisibleRowsTextIsTheProgramsOwnClipboardForm) {
    CFPSpreadBaseWnd grid;
    fillFixture(grid);
    const std::string expected =
        "\tName\tBetrag\tText\r\n"
        "\tAnna\t1234,5\t1.5\r\n"
        "\tCäcilia\t-12\ta,b\r\n";
    EXPECT_EQ(grid.VisibleRowsText(), expected);
    EXPECT_EQ(grid.CopyToClipboard(-1, -1, -1, -1, false, false, true), 1);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
}

// With the first column's text left out, a single column leaves nothing but line ends: one for the
// header and one each for rows 1 and 2, none for hidden row 3.
TEST(CFPSpreadBaseWnd, SingleColumnGridCopiesOnlyLineEnds) {
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(1);
    grid.setRowCount(3);
    for (int r = 0; r <= 3; ++r) grid.setValue(1, r, "wert");
    grid.setRowHidden(3, true);
    EXPECT_EQ(grid.VisibleRowsText(), "\r\n\r\n\r\n");
}

TEST(CFPSpreadBaseWnd, GridCopyTakesTheShownTextsOfTheBlock) {
    CFPSpreadBaseWnd grid;
    fillFixture(grid);
    // The limits are column, row, column, row: columns 2 to 3 of rows 1 to 3, of which hidden row
    // 2 is skipped.
    EXPECT_EQ(grid.CopyToClipboard(2, 1, 3, 3, false, false, false), 1);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Anna\t1.234,50\r\nCäcilia\t-12,00\r\n");
    EXPECT_EQ(grid.CopyToClipboard(2, 1, 3, 1, false, true, false), 1);  // with the column headers
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Name\tBetrag\r\nAnna\t1.234,50\r\n");
    ASSERT_TRUE(grid.CopyAllToClipboard(0));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "1\tAnna\t1.234,50\t1.5\r\n3\tCäcilia\t-12,00\ta,b\r\n");
    EXPECT_FALSE(grid.selection());
}

TEST(CFPSpreadBaseWnd, CheckCells) {
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(1);
    grid.setRowCount(1);
    struct Case { const char* value; bool checked; };
    // A leading "0" makes these values unchecked, even in "0,5"; an empty cell counts as checked,
    // and so does " 0", where a space comes first.
    for (const Case c : {Case{"", true}, {"0", false}, {"1", true}, {"0,5", false}, {"x", true}, {" 0", true}}) {
        grid.setValue(1, 1, c.value);
        EXPECT_EQ(grid.GetCellCheck(1, 1), c.checked) << '"' << c.value << '"';
    }
    grid.SetCellCheck(1, 1, false);
    EXPECT_EQ(grid.value(1, 1), "0");
    grid.SetCellCheck(1, 1, true);
    EXPECT_EQ(grid.value(1, 1), "1");
}

TEST(CFPSpreadBaseWnd, CheckHelpersLeaveTheTotalsRowAlone) {
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(2);
    grid.setRowCount(4);
    const std::vector<std::string> start = {"1", "0", "", " "};
    for (int r = 1; r <= 4; ++r) grid.setValue(1, r, start[static_cast<std::size_t>(r - 1)]);
    grid.InvertChecks(1);
    // Row 3 was empty, which counts as checked, so inverting writes "0" there. Row 4, the last,
    // holds the totals and keeps its single space through all three helpers.
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"0", "1", "0", " "}));
    grid.CheckAllRows(1);
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"1", "1", "1", " "}));
    grid.UncheckAllRows(1);
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"0", "0", "0", " "}));
}

TEST(CFPSpreadBaseWnd, ShowUncheckedRowsReachesTheLastRow) {
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(1);
    grid.setRowCount(3);
    grid.setValue(1, 1, "1");
    grid.setValue(1, 2, "0");
    grid.setValue(1, 3, "0");
    // Rows with "0" in column 1 are hidden, the last one included, unlike the check helpers, which
    // stop before it.
    grid.ShowUncheckedRows(1, false);
    EXPECT_FALSE(grid.isRowHidden(1));
    EXPECT_TRUE(grid.isRowHidden(2));
    EXPECT_TRUE(grid.isRowHidden(3));
    // Hiding rows must not leave the grid's update lock held.
    EXPECT_FALSE(grid.updatesLocked());
    grid.ShowAllRows();
    EXPECT_FALSE(grid.isRowHidden(2) || grid.isRowHidden(3));
}

TEST(CFPSpreadBaseWnd, NumbersAsValueTexts) {
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(2);
    grid.setRowCount(1);
    struct Case { const char* value; double number; };
    // Leading spaces are skipped and reading stops at the first character that does not fit, so
    // "1,5" gives 1 because the comma is no decimal sign here; text without a leading number gives
    // 0.
    for (const Case c : {Case{"12.5", 12.5}, {"", 0}, {"  3.25abc", 3.25}, {"abc", 0}, {"1,5", 1}, {"-7", -7}}) {
        grid.setValue(1, 1, c.value);
        EXPECT_DOUBLE_EQ(grid.GetCellDouble(1, 1), c.number) << c.value;
    }
    grid.setCellType(2, 1, kAmount);
    grid.SetCellDouble(1, 1, 1234.5);
    grid.SetCellDouble(2, 1, 1234.5);
    EXPECT_EQ(grid.value(1, 1), "1234.500000");  // a text cell keeps what was written
    EXPECT_EQ(grid.value(2, 1), "1234.5");
    EXPECT_EQ(grid.formattedText(2, 1), "1.234,50");
    grid.setValue(1, 1, "  Text mit Rand  ");
    EXPECT_EQ(grid.GetCellText(1, 1), "Text mit Rand");
}

TEST(CFPSpreadBaseWnd, FormulasRecomputeWhenTheirCellsChange) {
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(6);
    grid.setRowCount(3);
    grid.setCellType(5, 1, 6, kAll, kAmount);
    grid.setValue(5, 1, "100");
    grid.setValue(6, 1, "20.5");
    // Formulas name columns by letter: E is column 5 and F is column 6, so this cell is E3 and the
    // next formula builds on its result.
    ASSERT_TRUE(grid.SetCellFormula(5, 3, "SUM(E1:E2)"));
    ASSERT_TRUE(grid.SetCellFormula(6, 3, "E3-F1"));
    EXPECT_EQ(grid.value(5, 3), "100");
    // One change has to pass through both formulas: E3 becomes 100 + 50 = 150, then F3 becomes 150
    // - 20.5 = 129.5.
    grid.setValue(5, 2, "50");
    EXPECT_EQ(grid.value(5, 3), "150");
    EXPECT_EQ(grid.value(6, 3), "129.5");
    EXPECT_EQ(grid.formattedText(6, 3), "129,50");
}

TEST(CFPSpreadBaseWnd, InfoRowsAreColouredAndLocked) {
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(3);
    grid.setRowCount(2);
    grid.MarkInfoRow(2);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_TRUE(grid.isLocked(c, 2));
        EXPECT_EQ(grid.backgroundColor(c, 2), color(QPalette::ToolTipBase));
        EXPECT_EQ(grid.foregroundColor(c, 2), color(QPalette::ToolTipText));
    }
    EXPECT_FALSE(grid.isLocked(1, 1));
    EXPECT_EQ(grid.backgroundColor(1, 1), color(QPalette::Base));
    grid.setLocked(1, 1, true);  // the grid's window colours win over the lock colours
    EXPECT_EQ(grid.backgroundColor(1, 1), color(QPalette::Base));
    // Takes away the cells' own colours, which would otherwise hide the lock colours checked next.
    grid.clear(kAll, kAll, kAll, kAll);
    grid.setLocked(1, 1, true);  // a cell without any colours shows the lock colours
    EXPECT_EQ(grid.backgroundColor(1, 1), color(QPalette::ToolTipBase));
    EXPECT_EQ(grid.backgroundColor(2, 1), color(QPalette::Base));
}

TEST(CFPSpreadBaseWnd, HeaderRowHeightGrows) {
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(1);
    grid.setRowCount(1);
    const int before = grid.rowHeight(0);
    grid.AddHeaderRowHeight(2);
    EXPECT_EQ(grid.rowHeight(0), before + 2);
    // Character widths depend on the font in use, so only their being positive can be checked.
    EXPECT_GT(grid.GetDigitWidth(), 0);
    EXPECT_GT(grid.GetLetterWidth(), 0);
}

TEST(CFPSpreadBaseWnd, OemToAnsiRepairsTextsReadInTheWrongCodePage) {
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(2);
    grid.setRowCount(2);
    // "März" and "Größe" as CP850 bytes, read as if they were Windows-1252.
    const std::string marz = platform::toUtf8(platform::fromUtf8("März", platform::CodePage::Cp850),
                                              platform::CodePage::Windows1252);
    // Encoding to CP850 and decoding those bytes as Windows-1252 garbles the umlauts: "ä" is byte
    // 0x84 in the first and a low quotation mark in the second.
    const std::string grosse = platform::toUtf8(platform::fromUtf8("Größe", platform::CodePage::Cp850),
                                                platform::CodePage::Windows1252);
    // Makes sure the text really is garbled; otherwise the repair below could pass without doing
    // anything.
    ASSERT_NE(marz, "März");
    grid.setValue(1, 1, marz);
    grid.setValue(1, 2, " " + grosse + " ");
    grid.setValue(2, 1, "Wien");
    // The repair also trims, as the spaces around the second text show; "Wien" is plain ASCII, the
    // same in both code pages, and stays as it is.
    grid.OemToAnsiRange(1, 1, 2, kAll);
    EXPECT_EQ(grid.value(1, 1), "März");
    EXPECT_EQ(grid.value(1, 2), "Größe");
    EXPECT_EQ(grid.value(2, 1), "Wien");
}

TEST(CFPSpreadBaseWnd, CancelledSaveReturnsNothingAndWritesNothing) {
    TempFolder folder;
    CFPSpreadBaseWnd grid;
    fillFixture(grid);
    ScriptedFileChooser chooser;  // no answer queued: the user cancels
    // An empty path makes the grid ask for a file, and the chooser records each request in order
    // for the checks below.
    EXPECT_EQ(grid.SaveAsExcel(""), "");
    EXPECT_EQ(grid.SaveAsTabText(""), "");
    EXPECT_TRUE(folder.empty());
    ASSERT_EQ(chooser.requests().size(), 2u);
    EXPECT_EQ(chooser.requests()[0].filter, "Excel Mappe (*.xlsx)");
    EXPECT_EQ(chooser.requests()[0].defaultSuffix, "xlsx");
    EXPECT_EQ(chooser.requests()[1].filter, "Textdatei (Tabstopp getrennt) (*.txt)");
    EXPECT_EQ(chooser.requests()[1].mode, FileRequest::Mode::Save);
}

// Cells a workbook brought in, each one a spreadsheet would take for a formula, are written with
// the apostrophe that keeps them text; the grid's own amounts, negative ones too, are not.
TEST(CFPSpreadBaseWnd, WritesNoTabTextCellASpreadsheetWouldReadAsAFormula) {
    struct Case {
        const char* value;
        const char* written;
    };
    // In the tab case the tab turns into a space, since a tab would start a new column, and the
    // apostrophe is still added because "=" follows the blank.
    const Case cases[] = {
        {"=1+1", "'=1+1"},
        {"+43 1 234", "'+43 1 234"},
        {"-1+1", "'-1+1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"=HYPERLINK(\"http://x.example\";\"Lohn\")", "'=HYPERLINK(\"http://x.example\";\"Lohn\")"},
        {"\t=1+1", "' =1+1"},
        {"Wien", "Wien"},
    };
    TempFolder folder;
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(2);
    grid.setRowCount(static_cast<int>(std::size(cases)));
    grid.setCellType(2, 1, 2, kAll, kAmount);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        grid.setValue(1, static_cast<int>(i) + 1, cases[i].value);
        // This amount begins with a minus sign like the "-1+1" text, yet is expected as "-166,68"
        // without an apostrophe.
        grid.setValue(2, static_cast<int>(i) + 1, "-166.68");
    }
    ASSERT_EQ(grid.SaveAsTabText((folder / "liste.txt").string()), (folder / "liste.txt").string());
    std::string expected;
    for (const Case& c : cases) expected += std::string(c.written) + "\t-166,68\r\n";
    EXPECT_EQ(readBytes(folder / "liste.txt"), expected);
}

TEST(CFPSpreadBaseWnd, SavesTabTextToTheChosenFile) {
    TempFolder folder;
    CFPSpreadBaseWnd grid;
    fillFixture(grid);
    ScriptedFileChooser chooser;
    // The answer has to be queued before the save asks for it.
    chooser.queueAnswer((folder / "liste.txt").string());
    EXPECT_EQ(grid.SaveAsTabText(""), (folder / "liste.txt").string());
    // Unlike the clipboard forms, the file includes hidden row 2; the header row is not written.
    EXPECT_EQ(readBytes(folder / "liste.txt"),
              "1\tAnna\t1.234,50\t1.5\r\n2\tBert\t0,25\tx\r\n3\tCäcilia\t-12,00\ta,b\r\n");
    // The folder does not exist, so the file cannot be created; failure returns an empty path,
    // just as cancelling does.
    EXPECT_EQ(grid.SaveAsTabText((folder / "missing" / "x.txt").string()), "");
}
