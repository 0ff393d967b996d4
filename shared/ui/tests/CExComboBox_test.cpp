#include "shared/ui/CExComboBox.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// A style whose vertical scroll bar is 17 pixels wide, as the list widths below assume.
class ScrollBar17Style : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        return metric == PM_ScrollBarExtent ? 17 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

constexpr QRect kRow(0, 0, 400, 20);

class CExComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        gridColour = box.palette().color(QPalette::Active, QPalette::Button);
        QPalette colours = box.palette();
        colours.setColor(QPalette::Base, Qt::white);
        colours.setColor(QPalette::Button, QColor(200, 120, 40));
        colours.setColor(QPalette::Highlight, QColor(20, 40, 160));
        colours.setColor(QPalette::Text, Qt::black);
        box.setPalette(colours);
        box.setStyle(&style);
        box.resize(60, 24);
    }

    QImage PaintRow(const CExComboBox& source, int row, bool selected = false) const {
        QImage image(kRow.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        CExComboBox::DrawItemStruct item;
        item.painter = &painter;
        item.itemID = row;
        item.selected = selected;
        item.rcItem = kRow;
        source.DrawItem(item);
        return image;
    }

    // The x positions in pixel row y that carry the grid colour.
    std::set<int> GridAt(const QImage& image, int y) const {
        std::set<int> xs;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == gridColour) xs.insert(x);
        }
        return xs;
    }

    ScrollBar17Style style;
    CExComboBox box;
    QColor gridColour;
};

}  // namespace

TEST_F(CExComboBoxTest, ListWidthFollowsTheVisibleColumns) {
    const struct {
        const char* name;
        int columns;
        std::initializer_list<int> widths;
        int dropped;
    } cases[] = {
        {"three columns: 30 + 17 + 8 + 42 + 282", 3, {30, 40, 280}, 379},
        {"first column hidden: 17 + 6 + 67", 2, {0, 65}, 90},
        {"narrower than the box: the box's width", 2, {10, 10}, 60},
    };
    for (const auto& c : cases) {
        CExComboBox sized;
        sized.setStyle(&style);
        sized.resize(60, 24);
        sized.SetColumns(c.columns, 0, 1);
        EXPECT_EQ(sized.SetColumnWidths(c.widths), c.dropped) << c.name;
        EXPECT_EQ(sized.GetDroppedWidth(), c.dropped) << c.name;
        EXPECT_EQ(std::max(sized.view()->minimumWidth(), 60), c.dropped) << c.name;
    }
}

TEST_F(CExComboBoxTest, SeparatorsStandBeforeEachShownColumnButTheFirst) {
    const struct {
        const char* name;
        std::initializer_list<int> widths;
        std::set<int> lines;
    } cases[] = {
        {"all shown", {30, 40, 280}, {33, 75}},
        {"first hidden: the second starts without a gap", {0, 40, 50}, {43}},
        {"middle hidden", {30, 0, 50}, {33}},
        {"only the third shown still has its gap", {0, 0, 50}, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box.ResetContent();
        box.SetColumns(3, 0, 1);
        box.SetColumnWidths(c.widths);
        box.AddItem({"", "", ""});
        const QImage plain = PaintRow(box, 0);
        EXPECT_EQ(GridAt(plain, 0), c.lines);
        EXPECT_EQ(GridAt(plain, 10), c.lines);
        EXPECT_EQ(GridAt(plain, kRow.bottom()).size(), static_cast<std::size_t>(kRow.width()));  // the line under the row
        EXPECT_EQ(plain.pixelColor(200, 10), QColor(Qt::white));

        const QImage selected = PaintRow(box, 0, true);
        EXPECT_TRUE(GridAt(selected, 10).empty());
        EXPECT_EQ(selected.pixelColor(200, 10), QColor(20, 40, 160));
    }
    EXPECT_EQ(box.SetColumnWidths({0, 65, 0}), 90);
    EXPECT_TRUE(GridAt(PaintRow(box, 0), 10).empty());
}

TEST_F(CExComboBoxTest, DisabledBoxDrawsOnTheButtonFace) {
    box.SetColumns(2, 0, 1);
    box.SetColumnWidths({30, 60});
    box.AddItem({"", ""});
    box.setEnabled(false);
    EXPECT_EQ(PaintRow(box, 0).pixelColor(200, 10), box.palette().color(QPalette::Disabled, QPalette::Button));
    EXPECT_EQ(PaintRow(box, 0, true).pixelColor(200, 10), box.palette().color(QPalette::Disabled, QPalette::Button));
}

TEST_F(CExComboBoxTest, ResetThenNewRowsShowsOnlyTheNewTexts) {
    box.SetColumns(3, 1, 1);
    box.SetColumnWidths({40, 40, 200});
    box.AddItem({"D1 ", "D", "Angestellter"});
    box.AddItem({"A1 ", "A", "Arbeiter"});
    const QImage oldRow = PaintRow(box, 0);
    box.ResetContent();
    EXPECT_EQ(box.AddItem({"N72", "N72", "Geringfügig & pauschal"}), 0);

    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), "N72");  // the display column
    EXPECT_EQ(box.currentIndex(), -1);  // adding selects nothing
    const QStringList expected = {"N72", "N72", "Geringfügig & pauschal"};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(box.GetColumnText(0, c), expected[c]);
        EXPECT_EQ(box.GetColumnText(1, c), "");
    }

    CExComboBox fresh;
    fresh.setPalette(box.palette());
    fresh.setStyle(&style);
    fresh.SetColumns(3, 1, 1);
    fresh.SetColumnWidths({40, 40, 200});
    fresh.AddItem(expected);
    EXPECT_EQ(PaintRow(box, 0), PaintRow(fresh, 0));
    EXPECT_NE(PaintRow(box, 0), oldRow);
}

TEST_F(CExComboBoxTest, TheListAndTheClosedBoxPaintTheirRowsInColumns) {
    box.SetColumns(2, 0, 1);
    box.SetColumnWidths({30, 60});
    box.AddItem({"31.00", "2 - 20 km"});
    box.setItemData(0, 7);
    box.setCurrentIndex(0);
    EXPECT_EQ(box.currentData().toInt(), 7);

    // The opened list measures its rows by the box's font.
    QStyleOptionViewItem option;
    option.rect = kRow;
    EXPECT_EQ(box.view()->itemDelegate()->sizeHint(option, box.model()->index(0, 0)).height(), box.fontMetrics().height());

    // The closed box shows the selected row's columns in its field.
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStyleOptionComboBox boxOption;
    boxOption.initFrom(&box);
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &boxOption, QStyle::SC_ComboBoxEditField, &box);
    QImage expected(field.size(), QImage::Format_RGB32);
    QPainter painter(&expected);
    painter.translate(-field.topLeft());
    CExComboBox::DrawItemStruct item;
    item.painter = &painter;
    item.itemID = 0;
    item.rcItem = field;
    box.DrawItem(item);
    painter.end();
    EXPECT_EQ(shown.copy(field), expected);
}

TEST_F(CExComboBoxTest, AColumnWidensToItsLongestTextAndTheListWithIt) {
    const QString symbol = QStringLiteral("N14u");
    const QString longText = QStringLiteral("Angestellter > 60 J. mit Anspr. Alterspens. oder > 63 J.");
    const QFontMetrics metrics = box.fontMetrics();
    const struct {
        const char* name;
        bool rowsFirst;  // the rows added before the owner sets the widths
    } cases[] = {{"widths, then rows", false}, {"rows, then widths", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CExComboBox sized;
        sized.setStyle(&style);
        sized.resize(60, 24);
        sized.SetColumns(4, 0, 0);
        const auto fill = [&] {
            sized.AddItem({symbol, "D", longText, "versteckt"});
            sized.AddItem({"A1", "A", "Arbeiter", "versteckt"});
        };
        if (c.rowsFirst) fill();
        const int dropped = sized.SetColumnWidths({10, 40, 200, 0});
        if (!c.rowsFirst) fill();
        EXPECT_EQ(sized.GetColumnWidth(0), metrics.horizontalAdvance(symbol) + 1);
        EXPECT_EQ(sized.GetColumnWidth(1), 40);  // the owner's width where the texts fit
        EXPECT_EQ(sized.GetColumnWidth(2), metrics.horizontalAdvance(longText) + 1);
        EXPECT_EQ(sized.GetColumnWidth(3), 0);  // a hidden column stays hidden
        const int widened = sized.GetColumnWidth(0) + 17 + 8 + 40 + 2 + sized.GetColumnWidth(2) + 2;
        EXPECT_EQ(sized.GetDroppedWidth(), widened);
        if (c.rowsFirst) {
            EXPECT_EQ(dropped, widened);
        }
    }
}

TEST_F(CExComboBoxTest, ALayoutLeavesTheClosedBoxRoomForARowsColumns) {
    const struct {
        const char* name;
        std::initializer_list<int> widths;
        int columnsEnd;  // two pixels in, each shown column, a gap of two before all but the first
    } cases[] = {
        {"three columns", {30, 40, 280}, 2 + 30 + 2 + 40 + 2 + 280},
        {"first column hidden", {0, 65, 50}, 2 + 65 + 2 + 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* columns = new CExComboBox;
        columns->SetColumns(3, 0, 0);
        columns->SetColumnWidths(c.widths);
        columns->AddItem({"", "", ""});
        layout->addWidget(columns);
        window.show();
        window.resize(window.minimumSizeHint());
        QCoreApplication::processEvents();
        QStyleOptionComboBox option;
        option.initFrom(columns);
        const QRect field =
            columns->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, columns);
        EXPECT_GE(field.width(), c.columnsEnd);
    }
}
