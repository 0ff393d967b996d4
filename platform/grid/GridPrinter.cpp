#include "platform/grid/GridPrinter.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "platform/grid/TextOverflow.h"

#include <algorithm>

namespace platform::grid {
namespace {

const QColor kGridLineColor(192, 192, 192);
constexpr double kTextInset = kCellTextInset;

}  // namespace

GridPrinter::GridPrinter(const GridModel& model, const GridSheet& sheet, GridPageLayout::Sizes sizes, QFont gridFont,
                         double gridDpi, GridPrintFormat format)
    : model_(model),
      sheet_(sheet),
      sizes_(std::move(sizes)),
      gridFont_(std::move(gridFont)),
      gridDpi_(gridDpi > 0 ? gridDpi : 96.0),
      format_(format) {}

bool GridPrinter::print(QPainter& painter, QPagedPaintDevice& device) const {
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const GridPageLayout layout(sizes_, format_, area.size(), device.logicalDpiY() / gridDpi_);
    // Qt's PDF engine takes a first pen equal to the painter's default one for a hairline.
    painter.setPen(Qt::NoPen);
    bool first = true;
    for (const GridPageLayout::Page& page : layout.pages()) {
        if (!first && !device.newPage()) return false;
        first = false;
        painter.save();
        painter.scale(layout.scale(), layout.scale());
        paintPage(painter, page);
        painter.restore();
    }
    return true;
}

void GridPrinter::paintPage(QPainter& painter, const GridPageLayout::Page& page) const {
    std::vector<CellPresentation> cells;
    std::vector<QRectF> rects;
    cells.reserve(page.rows.size() * page.columns.size());
    rects.reserve(cells.capacity());
    double y = 0;
    for (const int r : page.rows) {
        const double height = sizes_.rowHeights[static_cast<std::size_t>(r)];
        double x = 0;
        for (const int c : page.columns) {
            const double width = sizes_.columnWidths[static_cast<std::size_t>(c)];
            rects.emplace_back(x, y, width, height);
            cells.push_back(model_.present(sheet_, c, r));
            x += width;
        }
        y += height;
    }
    // The numbers a grid gives its headers are the screen's; paper shows only what the layout wrote.
    for (CellPresentation& cell : cells) {
        if (cell.numbered) cell.text.clear();
    }
    // Each cell paints, clipped to itself, its own text and those running on into it from beside it.
    const std::size_t width = page.columns.size();
    std::vector<char> runsAcross(cells.size(), 0);  // a text runs on over the cell's right edge: no line there
    TextFit fit;
    fit.runOn = overflow_;
    fit.fontOf = [this](const CellPresentation& cell) { return paperFont(cell.font.value_or(gridFont_)); };
    fit.dpi = gridDpi_;
    fit.device = painter.device();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t first = i - i % width;
        const RowCells row = [&](int column) -> std::optional<RowCell> {
            if (column < 0 || static_cast<std::size_t>(column) >= width) return std::nullopt;
            const std::size_t at = first + static_cast<std::size_t>(column);
            return RowCell{cells[at], rects[at].left(), rects[at].right()};
        };
        painter.save();
        painter.setClipRect(rects[i]);
        paintContent(painter, rects[i], cells[i]);
        for (const PlacedText& text : textsIn(row, static_cast<int>(i % width), fit)) {
            if (text.right > rects[i].right()) runsAcross[i] = 1;
            painter.setPen(format_.colors ? text.cell.foreground : QColor(Qt::black));
            painter.setFont(text.font);
            const QRectF room(text.left, rects[i].top(), text.right - text.left, rects[i].height());
            painter.drawText(room, static_cast<int>(text.alignment), text.text);
        }
        painter.restore();
    }
    // Lines last, so that no neighbour's background covers them.
    for (std::size_t i = 0; i < cells.size(); ++i) paintLines(painter, rects[i], cells[i], runsAcross[i] != 0);
}

void GridPrinter::paintContent(QPainter& painter, const QRectF& rect, const CellPresentation& cell) const {
    if (format_.colors) painter.fillRect(rect, cell.background);
    const QColor ink = format_.colors ? cell.foreground : QColor(Qt::black);
    painter.setPen(ink);
    painter.setFont(paperFont(cell.font.value_or(gridFont_)));
    QRectF textRect = rect.adjusted(kTextInset, 0, -kTextInset, 0);
    if (cell.kind == CellKind::CheckBox && !cell.header) {
        const double side = std::clamp(rect.height() - 4, 1.0, 13.0);
        QRectF box(0, 0, side, side);
        box.moveCenter(rect.center());
        if (!cell.text.isEmpty()) box.moveLeft(rect.left() + kTextInset);
        painter.drawRect(box);
        if (cell.checked) {
            const QPointF tick[] = {{box.left() + side * 0.2, box.top() + side * 0.5},
                                    {box.left() + side * 0.45, box.top() + side * 0.75},
                                    {box.left() + side * 0.8, box.top() + side * 0.25}};
            painter.drawPolyline(tick, 3);
        }
        textRect.setLeft(box.right() + 4);
        if (!cell.text.isEmpty()) painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, cell.text);
    } else if (cell.kind == CellKind::Button && !cell.header) {
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
        painter.drawText(textRect, Qt::AlignCenter, cell.text);
    }
}

void GridPrinter::paintLines(QPainter& painter, const QRectF& rect, const CellPresentation& cell, bool textRunsAcross) const {
    // Header cells keep the frame they have on screen.
    if (format_.gridLines || cell.header) {
        painter.setPen(QPen(kGridLineColor, 1));
        if (!textRunsAcross) painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    if (!format_.borders) return;
    const QLineF edges[4] = {{rect.topLeft(), rect.bottomLeft()},
                             {rect.topRight(), rect.bottomRight()},
                             {rect.topLeft(), rect.topRight()},
                             {rect.bottomLeft(), rect.bottomRight()}};
    for (std::size_t side = 0; side < 4; ++side) {
        const BorderLine& line = cell.borders[side];
        if (line.style == 0) continue;
        painter.setPen(QPen(format_.colors ? line.color : QColor(Qt::black), 1));
        painter.drawLine(edges[side]);
    }
}

QFont GridPrinter::paperFont(const QFont& font) const {
    // A point size would be taken in the printer's resolution and then scaled once more.
    if (font.pixelSize() > 0) return font;
    QFont paper = font;
    paper.setPixelSize(std::max(1, static_cast<int>(font.pointSizeF() * gridDpi_ / 72.0 + 0.5)));
    return paper;
}

}  // namespace platform::grid
