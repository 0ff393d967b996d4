#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/CellType.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridPrintFormat.h"
#include "platform/grid/tests/GridTestSupport.h"
#include "platform/testing/RecordingPrinter.h"

using platform::grid::CellType;
using platform::grid::GridPrintFormat;
using platform::grid::kAll;
using platform::testing::DrawnText;
using platform::testing::RecordingDevice;
using platform::testing::RecordingPrintTarget;

namespace {

constexpr double kGridPoints = 10;

enum class Align { Left, Right, Center };

struct Text {
    int column;
    Align align;
    std::string text;
    bool shrinks;  // neighbours hold values, so it fits only in a smaller font
};

struct Row {
    const char* name;
    std::vector<Text> texts;
};

// Five columns of 80 pixels; each row puts a text where it is too wide for its own cell.
const std::vector<Row> kRows = {
    {"left text runs on to the right", {{1, Align::Left, "Dienstnehmerbeitrag gesamt", false}}},
    {"right-aligned amount runs on to the left", {{4, Align::Right, "1.234.567.890,12", false}}},
    {"centred title runs on both ways", {{3, Align::Center, "Arbeitgeberabgaben 09", false}}},
    {"left text between values shrinks",
     {{1, Align::Left, "Vers.-Nr. 1150385", true}, {2, Align::Left, "x", false}}},
    {"amount between values shrinks",
     {{1, Align::Left, "A", false}, {2, Align::Right, "1.228.000,00", true}, {3, Align::Left, "B", false}}},
    {"texts running toward each other share the empty cells",
     {{1, Align::Left, "Konto-Nr. AT61 1904 3002 3457", false}, {4, Align::Right, "1.234.567,12", true}}},
    {"left text in the last column runs on to the left", {{5, Align::Left, "Konto-Nr. AT61 1904 3002 3457 3201", false}}},
    {"amount in the first column runs on to the right", {{1, Align::Right, "121.000.000,00", false}}},
};

void fill(CFPSpreadBaseWnd& grid) {
    grid.setColumnCount(5);
    grid.setRowCount(static_cast<int>(kRows.size()));
    grid.setFont(kAll, kAll, QFont(QStringLiteral("DejaVu Sans"), static_cast<int>(kGridPoints)));
    grid.setColumnWidth(kAll, 80);
    grid.setRowHeight(kAll, 22);
    grid.setTextOverflow(true);
    for (std::size_t r = 0; r < kRows.size(); ++r) {
        for (const Text& t : kRows[r].texts) {
            const long style = t.align == Align::Right    ? CellType::kAlignRight
                               : t.align == Align::Center ? CellType::kAlignCenter
                                                          : CellType::kAlignLeft;
            const int row = static_cast<int>(r) + 1;
            grid.setCellType(t.column, row, CellType::staticText(style));
            grid.setValue(t.column, row, t.text);
        }
    }
}

double pointsOf(const QFont& font, double dpi) {
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / dpi : font.pointSizeF();
}

// Checks that every text of the rows was drawn whole, in the size its neighbours leave it.
void expectWholeTexts(const std::vector<DrawnText>& drawn, double fontDpi, double tolerance) {
    for (const std::string& fault : platform::testing::cutOrOverlappingTexts(drawn, tolerance)) ADD_FAILURE() << fault;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        for (const Text& t : row.texts) {
            const auto at = std::find_if(drawn.begin(), drawn.end(),
                                         [&](const DrawnText& d) { return d.text == QString::fromStdString(t.text); });
            ASSERT_NE(at, drawn.end()) << t.text << " was not drawn";
            const double points = pointsOf(at->font, fontDpi);
            EXPECT_GE(points, 6 - 0.01) << t.text;
            if (t.shrinks) EXPECT_LT(points, kGridPoints - 0.01) << t.text;
            else EXPECT_NEAR(points, kGridPoints, 0.6) << t.text;
        }
    }
}

std::set<std::string> textsOf(const std::vector<DrawnText>& drawn) {
    std::set<std::string> texts;
    for (const DrawnText& d : drawn) texts.insert(d.text.toStdString());
    return texts;
}

}  // namespace

TEST(TextFit, TextsRunOnIntoEmptyCellsOrShrinkOnScreen) {
    CFPSpreadBaseWnd grid;
    fill(grid);
    grid.resize(400, 220);
    grid.show();
    QCoreApplication::processEvents();
    RecordingDevice device(grid.size());
    grid.render(&device);
    expectWholeTexts(device.texts(), grid.logicalDpiY(), 1.0);
}

TEST(TextFit, TextsRunOnIntoEmptyCellsOrShrinkOnPaper) {
    CFPSpreadBaseWnd grid;
    fill(grid);
    RecordingPrintTarget target;
    ASSERT_TRUE(grid.print("Lohnkonto", GridPrintFormat::form()));
    expectWholeTexts(target.texts, grid.logicalDpiY(), 2.0);
}

TEST(TextFit, PaperShowsOnlyTheHeaderTextsTheLayoutWrote) {
    // Column B and rows 1 and 3 have no header text of their own: the grid would number them.
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(3);
    grid.setRowCount(3);
    grid.setValue(1, 0, "Monat");
    grid.setValue(3, 0, "Betrag");
    grid.setValue(0, 2, "Summe");
    for (int r = 1; r <= 3; ++r) {
        grid.setValue(1, r, "m" + std::to_string(r));
        grid.setValue(3, r, "b" + std::to_string(r));
    }
    const std::set<std::string> expected = {"Monat", "Betrag", "Summe", "m1", "m2", "m3", "b1", "b2", "b3"};
    struct Case {
        const char* name;
        GridPrintFormat format;
    } cases[] = {{"report", GridPrintFormat::report()}, {"form", GridPrintFormat::form()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrintTarget target;
        ASSERT_TRUE(grid.print("Beitragsnachweis", c.format));
        std::set<std::string> printed = textsOf(target.texts);
        if (!c.format.columnHeaders && !c.format.rowHeaders) {
            for (const char* header : {"Monat", "Betrag", "Summe"}) printed.insert(header);
        }
        EXPECT_EQ(printed, expected);
    }
}

TEST(TextFit, ColumnsAreAtLeastAsWideAsTheirHeaderText) {
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(3);
    grid.setRowCount(2);
    grid.setFont(kAll, kAll, QFont(QStringLiteral("DejaVu Sans"), static_cast<int>(kGridPoints)));
    grid.setColumnWidth(kAll, 12);
    grid.setColumnWidth(3, 0);  // hidden by the layout
    const std::string heading = "Werte aus Vormonaten";
    for (int c = 1; c <= 3; ++c) grid.setValue(c, 0, heading);
    grid.setValue(1, 1, "1");
    grid.resize(600, 200);
    grid.show();
    QCoreApplication::processEvents();
    const double needed = QFontMetricsF(QFont(QStringLiteral("DejaVu Sans"), static_cast<int>(kGridPoints))).horizontalAdvance(QString::fromStdString(heading));
    EXPECT_GE(grid.cellRect(1, 0).width(), needed);
    EXPECT_GE(grid.cellRect(2, 1).width(), needed);
    EXPECT_TRUE(grid.cellRect(3, 0).isEmpty()) << "a column the layout hid stays hidden";

    RecordingPrintTarget target;
    ASSERT_TRUE(grid.print("Jahressechstel", GridPrintFormat::report()));
    for (const std::string& fault : platform::testing::cutOrOverlappingTexts(target.texts, 2.0)) ADD_FAILURE() << fault;
    int headings = 0;
    for (const DrawnText& d : target.texts) {
        if (d.text != QString::fromStdString(heading)) continue;
        ++headings;
        EXPECT_NEAR(pointsOf(d.font, grid.logicalDpiY()), kGridPoints, 0.6) << "the heading keeps its size";
    }
    EXPECT_EQ(headings, 2);
}

// What a grid draws of itself beside what its layout wrote: a check box shows its caption, never
// its value, and a row number too wide for a narrow header column is left out rather than cut.
TEST(TextFit, CheckBoxesAndHeaderNumbersDrawNothingCut) {
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(3);
    grid.setRowCount(12);
    grid.setFont(kAll, kAll, QFont(QStringLiteral("DejaVu Sans"), static_cast<int>(kGridPoints)));
    grid.setColumnWidth(0, 6);  // a form whose row numbers the layout leaves no room
    grid.setColumnWidth(1, 20);
    grid.setColumnWidth(2, 120);
    grid.setColumnWidth(3, 80);
    grid.setCellType(1, 1, 1, 12, CellType::checkBox(0));
    grid.setCellType(2, 1, 2, 1, CellType::checkBox(0, "Lohnzettel"));
    for (int r = 1; r <= 12; ++r) {
        grid.setValue(1, r, r % 2 == 0 ? "1" : "0");
        grid.setValue(3, r, "Zeile " + std::to_string(r));
    }
    grid.setValue(2, 1, "1");
    grid.resize(300, 12 * 24 + 30);
    grid.show();
    QCoreApplication::processEvents();

    RecordingDevice device(grid.size());
    grid.render(&device);
    RecordingPrintTarget target;
    ASSERT_TRUE(grid.print("Auswahl", GridPrintFormat::form()));
    const struct {
        const char* name;
        const std::vector<DrawnText>& drawn;
        double tolerance;
    } outputs[] = {{"screen", device.texts(), 1.0}, {"paper", target.texts, 2.0}};
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.name);
        for (const std::string& fault : platform::testing::cutOrOverlappingTexts(output.drawn, output.tolerance)) {
            ADD_FAILURE() << fault;
        }
        const std::set<std::string> drawn = textsOf(output.drawn);
        EXPECT_EQ(drawn.count("0"), 0u) << "a check box's value drawn as its caption";
        EXPECT_EQ(drawn.count("Lohnzettel"), 1u) << "the caption of a check box";
        EXPECT_EQ(drawn.count("Zeile 12"), 1u);
    }
}

// A form writes its header texts anew for every record it shows. Its columns are measured again
// only when a text written may change them: one that finds its room (in its own cell or in the
// empty ones beside it) leaves them as they are; one that does not still widens its column, a text
// written where another ran on takes that one's room, and a text gone gives back the width it took.
TEST(TextFit, HeaderTextsAskForANewLayoutOnlyWhenTheyChangeTheColumns) {
    const std::string wide = "Werte aus Vormonaten";
    struct Write {
        int column;
        std::string text;
    };
    const struct {
        const char* name;
        std::vector<Write> before;
        Write write;
        bool laidOut;
        int widened;  // the column that is wider than the layout made it (0: none)
    } cases[] = {
        {"a text no wider than its column", {}, {1, "Jan"}, false, 0},
        {"a wider text running on into the empty cells beside it", {}, {1, wide}, false, 0},
        {"a wider text beside a value", {{2, "x"}}, {1, wide}, true, 1},
        {"a text written where another ran on", {{1, wide}}, {2, "x"}, true, 1},
        {"a shorter text where a wider one had widened its column", {{2, "x"}, {1, wide}}, {1, "Jan"}, true, 0},
    };
    const QFont font(QStringLiteral("DejaVu Sans"), static_cast<int>(kGridPoints));
    const double needed = QFontMetricsF(font).horizontalAdvance(QString::fromStdString(wide));
    const int title = platform::grid::headerRow(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFPSpreadBaseWnd grid;
        grid.setColumnHeaderRows(2);
        grid.setColumnCount(4);
        grid.setRowCount(2);
        grid.setFont(kAll, kAll, font);
        grid.setColumnWidth(kAll, 60);
        grid.setCellType(1, title, 4, title, CellType::staticText(CellType::kAlignLeft));
        for (const Write& w : c.before) grid.setValue(w.column, title, w.text);
        grid.resize(500, 150);
        grid.show();
        QCoreApplication::processEvents();
        auto* model = grid.findChild<platform::grid::GridModel*>();
        ASSERT_NE(model, nullptr);
        QSignalSpy layouts(model, &platform::grid::GridModel::sizesChanged);

        grid.setValue(c.write.column, title, c.write.text);
        QCoreApplication::processEvents();
        EXPECT_EQ(layouts.count() > 0, c.laidOut);
        for (int column = 1; column <= 4; ++column) {
            if (column == c.widened) EXPECT_GE(grid.cellRect(column, 1).width(), needed) << column;
            else EXPECT_EQ(grid.cellRect(column, 1).width(), 60) << column;
        }
    }
}

// A title the layout wrote into a header row runs on over the empty header cells beside it,
// as a body text does, and leaves the columns below it their widths.
TEST(TextFit, AHeaderRowTitleRunsOnAndKeepsTheColumnWidths) {
    CFPSpreadBaseWnd grid;
    grid.setColumnHeaderRows(2);
    grid.setColumnCount(4);
    grid.setRowCount(2);
    grid.setFont(kAll, kAll, QFont(QStringLiteral("DejaVu Sans"), static_cast<int>(kGridPoints)));
    grid.setColumnWidth(kAll, 60);
    const std::string title = "Muster Handelsgesellschaft mbH";
    grid.setValue(1, platform::grid::headerRow(1), title);
    for (int c = 1; c <= 4; ++c) {
        grid.setValue(c, platform::grid::headerRow(2), "M" + std::to_string(c));
        grid.setValue(c, 1, "1.000,00");
    }
    grid.resize(400, 150);
    grid.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.cellRect(1, 1).width(), 60) << "the title widened its column";

    RecordingDevice device(grid.size());
    grid.render(&device);
    RecordingPrintTarget target;
    ASSERT_TRUE(grid.print("Lohnkonto", GridPrintFormat::report()));
    const struct {
        const char* name;
        const std::vector<DrawnText>& drawn;
        double dpi, tolerance;
    } outputs[] = {{"screen", device.texts(), static_cast<double>(grid.logicalDpiY()), 1.0},
                   {"paper", target.texts, static_cast<double>(grid.logicalDpiY()), 2.0}};
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.name);
        for (const std::string& fault : platform::testing::cutOrOverlappingTexts(output.drawn, output.tolerance)) {
            ADD_FAILURE() << fault;
        }
        const auto at = std::find_if(output.drawn.begin(), output.drawn.end(),
                                     [&](const DrawnText& d) { return d.text == QString::fromStdString(title); });
        ASSERT_NE(at, output.drawn.end());
        EXPECT_NEAR(pointsOf(at->font, output.dpi), kGridPoints, 0.6) << "the title keeps its size";
    }
}

// The grid names its columns in the lowest header row and its rows in the last header column; a
// row the layout made a thin spacer shows neither letters nor number, rather than a cut part of them.
TEST(TextFit, ASpacerRowShowsNoCutLettersOrNumbers) {
    const struct {
        const char* name;
        int spacerHeight;
        bool named;
    } cases[] = {{"two-pixel spacer", 2, false}, {"row of the default height", -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFPSpreadBaseWnd grid;
        grid.setColumnCount(3);
        grid.setRowCount(4);
        grid.setColumnHeaderRows(2);
        grid.setFont(kAll, kAll, QFont(QStringLiteral("DejaVu Sans"), static_cast<int>(kGridPoints)));
        grid.setColumnWidth(kAll, 60);
        grid.setValue(1, platform::grid::headerRow(1), "Titel");
        if (c.spacerHeight >= 0) {
            grid.setRowHeight(platform::grid::headerRow(2), c.spacerHeight);
            grid.setRowHeight(2, c.spacerHeight);
        }
        for (int r : {1, 3, 4}) grid.setValue(1, r, "w" + std::to_string(r));
        grid.resize(300, 200);
        grid.show();
        QCoreApplication::processEvents();
        RecordingDevice device(grid.size());
        grid.render(&device);
        for (const std::string& fault : platform::testing::cutOrOverlappingTexts(device.texts(), 1.0)) {
            ADD_FAILURE() << fault;
        }
        const std::set<std::string> shown = textsOf(device.texts());
        EXPECT_EQ(shown.count("B") == 1, c.named);
        EXPECT_EQ(shown.count("2") == 1, c.named);
        EXPECT_EQ(shown.count("3"), 1u) << "a row of its own height keeps its number";
    }
}

// A text running on into empty cells past the right edge of a grid narrower than its columns is
// out of view until the clerk scrolls there: cut where the grid is meant to show all it holds, not
// where it scrolls.
TEST(TextFit, ATextRunningOnPastTheViewIsCutOnlyWhereTheGridMayNotScroll) {
    const struct {
        const char* name;
        platform::testing::PastTheView past;
        bool cut;
    } cases[] = {{"a grid that shows all it holds", platform::testing::PastTheView::Cut, true},
                 {"a grid that scrolls", platform::testing::PastTheView::Scrolls, false}};
    CFPSpreadBaseWnd grid;
    grid.setColumnCount(5);
    grid.setRowCount(3);
    grid.setFont(kAll, kAll, QFont(QStringLiteral("DejaVu Sans"), static_cast<int>(kGridPoints)));
    grid.setColumnWidth(kAll, 80);
    grid.setValue(2, 1, "Konto-Nr. AT61 1904 3002 3457 3201");
    grid.resize(220, 140);
    grid.show();
    QCoreApplication::processEvents();
    RecordingDevice device(grid.size());
    grid.render(&device);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::testing::cutOrOverlappingTexts(device.texts(), 1.0, c.past).empty(), !c.cut);
    }
}
