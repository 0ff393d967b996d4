#include <QApplication>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/CFPSpreadView.h"
#include "platform/grid/GridPrintFormat.h"
#include "platform/ui/ApplicationPrinter.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/grid/tests/GridTestSupport.h"

using platform::grid::GridPrintFormat;
using platform::grid::kAll;
using platform::ui::PdfPrintTarget;

namespace {

constexpr double kMarginInches = 10.0 / 25.4;

// The heights, in points, of the words that pdftotext finds on a page.
std::vector<double> wordHeights(const std::filesystem::path& pdf, int page) {
    const std::string n = std::to_string(page);
    const QString html = QString::fromStdString(
        commandOutput("pdftotext -bbox -f " + n + " -l " + n + " " + quoted(pdf) + " - 2>/dev/null"));
    std::vector<double> heights;
    const QRegularExpression word(R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)")re");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        heights.push_back(m.captured(2).toDouble() - m.captured(1).toDouble());
    }
    return heights;
}

// The first page at 96 dots per inch.
QImage firstPageImage(const std::filesystem::path& pdf) {
    const std::filesystem::path prefix = pdf.parent_path() / "page";
    commandOutput("pdftoppm -r 96 -f 1 -l 1 -singlefile -png " + quoted(pdf) + " " + quoted(prefix) + " 2>/dev/null");
    return QImage(QString::fromStdString(prefix.string() + ".png"));
}

// A list with the column headers "Nr" and "Bezeichnung" and the rows "r", "Zeile r".
void fillList(CFPSpreadBaseWnd& grid, int rows) {
    grid.setColumnCount(2);
    grid.setRowCount(rows);
    grid.setColumnWidth(1, 60);
    grid.setColumnWidth(2, 200);
    grid.setValue(1, 0, "Nr");
    grid.setValue(2, 0, "Bezeichnung");
    for (int r = 1; r <= rows; ++r) {
        grid.setValue(1, r, std::to_string(r));
        grid.setValue(2, r, "Zeile " + std::to_string(r));
    }
}

// Whether a pixel on white paper shows the colour, perhaps lightened by anti-aliasing.
bool tintedToward(const QColor& seen, const QColor& color) {
    const double d[3] = {255.0 - seen.red(), 255.0 - seen.green(), 255.0 - seen.blue()};
    const double e[3] = {255.0 - color.red(), 255.0 - color.green(), 255.0 - color.blue()};
    const double dd = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double ee = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    if (dd < 60 || ee == 0) return false;
    return (d[0] * e[0] + d[1] * e[1] + d[2] * e[2]) / (dd * ee) > 0.9;
}

std::string listLine(int row) { return std::to_string(row) + " Zeile " + std::to_string(row); }

GridPrintFormat columnHeadersOnly() {
    GridPrintFormat format;
    format.columnHeaders = true;
    return format;
}

}  // namespace

TEST(GridPrint, FormBreaksBeforeRow65AndRepeatsItsHeader) {
    TempFolder folder;
    const auto pdf = folder / "lohnzettel.pdf";
    CFPSpreadBaseWnd grid;
    fillList(grid, 120);
    grid.setRowHeight(kAll, 15);
    grid.setRowHeight(0, 15);
    grid.SetRangeFont(2, 1, 2, kAll, CFPSpreadView::arialFont(12, false));  // sized in pixels, not points
    grid.setPageBreak(65, true);
    PdfPrintTarget target(pdf);
    ASSERT_TRUE(grid.print("Lohnzettel L16", columnHeadersOnly()));

    EXPECT_EQ(pdfInfo(pdf, "Pages"), "2");
    EXPECT_EQ(pdfInfo(pdf, "Title"), "Lohnzettel L16");
    const std::vector<std::string> first = pageLines(pdf, 1);
    const std::vector<std::string> second = pageLines(pdf, 2);
    ASSERT_GE(first.size(), 2u);
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(first.front(), "Nr Bezeichnung");
    EXPECT_EQ(first.back(), listLine(64));
    EXPECT_EQ(second[0], "Nr Bezeichnung");
    EXPECT_EQ(second[1], listLine(65));
    EXPECT_EQ(second.back(), listLine(120));
    // Texts keep their size against the rows they stand in: 15 grid pixels high.
    const double rowPoints = 15 * 72.0 / grid.logicalDpiY();
    for (const double height : wordHeights(pdf, 2)) {
        EXPECT_GT(height, rowPoints * 0.5);
        EXPECT_LT(height, rowPoints * 1.25);
    }
}

TEST(GridPrint, RowsThatDoNotFitContinueUnderTheHeaderAndHiddenRowsStayOff) {
    TempFolder folder;
    const auto pdf = folder / "liste.pdf";
    CFPSpreadBaseWnd grid;
    fillList(grid, 120);
    grid.setRowHidden(7, true);
    PdfPrintTarget target(pdf);
    ASSERT_TRUE(grid.print("Dienstnehmerliste", columnHeadersOnly()));

    const int pages = std::stoi("0" + pdfInfo(pdf, "Pages"));
    ASSERT_GT(pages, 1);
    std::vector<std::string> printed;
    for (int page = 1; page <= pages; ++page) {
        const std::vector<std::string> lines = pageLines(pdf, page);
        ASSERT_FALSE(lines.empty()) << "page " << page;
        EXPECT_EQ(lines.front(), "Nr Bezeichnung") << "page " << page;
        printed.insert(printed.end(), lines.begin() + 1, lines.end());
    }
    std::vector<std::string> expected;
    for (int r = 1; r <= 120; ++r) {
        if (r != 7) expected.push_back(listLine(r));
    }
    EXPECT_EQ(printed, expected);  // every row once, in order, on some page
}

TEST(GridPrint, FitToPageWidthKeepsAWideGridOnOnePage) {
    // Twelve columns of 150 pixels are wider than A4; the row headers number the rows.
    auto fillWide = [](CFPSpreadBaseWnd& grid) {
        grid.setColumnCount(12);
        grid.setRowCount(3);
        grid.setColumnWidth(kAll, 150);
        for (int r = 1; r <= 3; ++r) grid.setValue(0, r, std::to_string(r));
        for (int c = 1; c <= 12; ++c) {
            grid.setValue(c, 0, "Spalte " + std::to_string(c));
            for (int r = 1; r <= 3; ++r) grid.setValue(c, r, "Wert" + std::to_string(r) + "." + std::to_string(c));
        }
    };
    for (const bool fit : {true, false}) {
        SCOPED_TRACE(fit ? "fit to page width" : "screen size");
        TempFolder folder;
        const auto pdf = folder / "breit.pdf";
        CFPSpreadBaseWnd grid;
        fillWide(grid);
        GridPrintFormat format = GridPrintFormat::report();
        format.fitToPageWidth = fit;
        PdfPrintTarget target(pdf);
        ASSERT_TRUE(grid.print("Lohnkonto", format));
        const int pages = std::stoi("0" + pdfInfo(pdf, "Pages"));
        const std::vector<std::string> first = pageLines(pdf, 1);
        const std::vector<std::string> last = pageLines(pdf, pages);
        ASSERT_EQ(last.size(), 4u);
        if (fit) {
            EXPECT_EQ(pages, 1);
            EXPECT_EQ(first[1].rfind("1 Wert1.1 Wert1.2", 0), 0u) << first[1];
            EXPECT_NE(first[1].find("Wert1.12"), std::string::npos) << first[1];
        } else {
            EXPECT_GT(pages, 1);
            EXPECT_EQ(first[1].find("Wert1.12"), std::string::npos) << first[1];
            // The last columns' page numbers its rows again.
            EXPECT_EQ(last[1].rfind("1 ", 0), 0u) << last[1];
            EXPECT_NE(last[1].find("Wert1.12"), std::string::npos) << last[1];
        }
    }
}

TEST(GridPrint, ColoursAndBordersPrintWhenTheFormatAsks) {
    struct Case {
        const char* name;
        bool colors;
        bool borders;
        QColor cellBackground;  // what (1,1) prints on
        QColor line;            // what the line under (2,1) prints in; invalid: no line
    };
    const Case cases[] = {
        {"colours and borders", true, true, QColor(255, 0, 0), QColor(0, 0, 255)},
        {"borders in black without colours", false, true, QColor(255, 255, 255), QColor(0, 0, 0)},
        {"neither", false, false, QColor(255, 255, 255), QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto pdf = folder / "farben.pdf";
        CFPSpreadBaseWnd grid;
        grid.setColumnCount(2);
        grid.setRowCount(2);
        grid.setColumnWidth(kAll, 100);
        grid.setRowHeight(kAll, 20);
        grid.setColors(1, 1, QColor(255, 0, 0), QColor(0, 0, 0));
        grid.setBorder(2, 1, 2, 1, platform::grid::BorderBottom, 1, QColor(0, 0, 255));
        GridPrintFormat format;
        format.colors = c.colors;
        format.borders = c.borders;
        PdfPrintTarget target(pdf);
        ASSERT_TRUE(grid.print("Farben", format));
        const QImage page = firstPageImage(pdf);
        ASSERT_FALSE(page.isNull());
        // Grid pixels to pixels of the 96 dpi image, from the page's top-left corner.
        const double perPixel = 96.0 / grid.logicalDpiX();
        auto at = [&](double x, double y) {
            return QPoint(static_cast<int>(std::lround(kMarginInches * 96 + x * perPixel)),
                          static_cast<int>(std::lround(kMarginInches * 96 + y * perPixel)));
        };
        EXPECT_EQ(page.pixelColor(at(50, 10)), c.cellBackground);
        bool lineFound = false;
        for (int dy = -3; dy <= 3; ++dy) {
            const QColor seen = page.pixelColor(at(150, 20) + QPoint(0, dy));
            if (!c.line.isValid()) EXPECT_EQ(seen, QColor(255, 255, 255)) << dy;
            else lineFound = lineFound || tintedToward(seen, c.line);
        }
        EXPECT_EQ(lineFound, c.line.isValid());
    }
}

TEST(GridPrint, AJobThatCannotBeWrittenFails) {
    TempFolder folder;
    CFPSpreadBaseWnd grid;
    fillList(grid, 3);
    PdfPrintTarget target(folder / "fehlt" / "liste.pdf");
    EXPECT_FALSE(grid.print("Dienstnehmerliste", columnHeadersOnly()));
}

TEST(GridPrint, WithoutAnInstalledTargetTheJobGoesToTheApplicationPrinterWithoutADialog) {
    TempFolder folder;
    CFPSpreadBaseWnd grid;
    fillList(grid, 120);
    grid.setRowHeight(kAll, 15);
    grid.setRowHeight(0, 15);
    grid.setPageBreak(65, true);
    platform::ui::ApplicationPrinter& printer = platform::ui::ApplicationPrinter::instance();
    const platform::ui::PrinterChoice before = printer.Choice();
    const auto pdf = folder.path() / "l16.pdf";
    printer.SetChoice({{}, pdf});
    // Any dialog would stop the print here; none may open.
    EXPECT_TRUE(grid.print("Lohnzettel L16", columnHeadersOnly()));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(pdfInfo(pdf, "Pages"), "2");
    printer.SetChoice(before);
}

TEST(GridPrint, OverflowingTextInksEmptyCellsAndStopsAtAFilledOne) {
    TempFolder folder;
    const auto pdf = folder / "ueberlauf.pdf";
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(3);
    grid.setRowCount(2);
    grid.setColumnWidth(kAll, 80);
    grid.setRowHeight(kAll, 20);
    const std::string text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    grid.setValue(1, 1, text);
    grid.setValue(1, 2, text);
    grid.setCellType(2, 2, platform::grid::CellType::staticText(platform::grid::CellType::kAlignRight));
    grid.setValue(2, 2, "1");
    grid.setTextOverflow(true);
    PdfPrintTarget target(pdf);
    ASSERT_TRUE(grid.print("Ueberlauf", GridPrintFormat{}));
    const QImage page = firstPageImage(pdf);
    ASSERT_FALSE(page.isNull());
    const double perPixel = 96.0 / grid.logicalDpiX();
    // Ink in the left half of a cell (columns and rows from 1, grid pixels to image pixels).
    auto ink = [&](int column, int row) {
        int dark = 0;
        const double left = (column - 1) * 80 + 2, top = (row - 1) * 20 + 2;
        for (double y = top; y < top + 16; y += 1) {
            for (double x = left; x < left + 38; x += 1) {
                const QPoint p(static_cast<int>(std::lround(kMarginInches * 96 + x * perPixel)),
                               static_cast<int>(std::lround(kMarginInches * 96 + y * perPixel)));
                dark += qGray(page.pixel(p)) < 128 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_GT(ink(1, 1), 0);
    EXPECT_GT(ink(2, 1), 0);
    EXPECT_GT(ink(3, 1), 0);
    EXPECT_EQ(ink(2, 2), 0);
}
