#include "platform/grid/TextOverflow.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace platform::grid {
namespace {

// No text is wider than this; it bounds the walks in wide grids.
constexpr double kReach = 4000;

double widthOf(const QFont& font, const QString& text, const TextFit& fit) {
    std::optional<double> advance = fit.knownAdvance ? fit.knownAdvance(font, text) : std::nullopt;
    if (!advance) {
        const QFontMetricsF metrics = fit.device ? QFontMetricsF(font, fit.device) : QFontMetricsF(font);
        advance = metrics.horizontalAdvance(text);
    }
    // Rounded up a little, so that a text measured to fit is never cut by a rounding of its own.
    return std::ceil(*advance) + 1;
}

// The font, shrunk where needed so that `text` fits `room`, but no smaller than the smallest size.
QFont fitted(QFont font, const QString& text, double room, const TextFit& fit) {
    const double width = widthOf(font, text, fit);
    if (width <= room) return font;
    if (font.pixelSize() > 0) {
        const int smallest = static_cast<int>(std::ceil(kSmallestTextPoints * fit.dpi / 72.0));
        const int start = std::min(font.pixelSize() - 1, static_cast<int>(font.pixelSize() * room / width));
        for (int size = std::max(start, smallest); size >= smallest; --size) {
            font.setPixelSize(size);
            if (size == smallest || widthOf(font, text, fit) <= room) return font;
        }
        return font;
    }
    const double points = font.pointSizeF();
    if (points <= kSmallestTextPoints) return font;
    double size = std::floor(points * room / width * 2) / 2;
    size = std::clamp(size, kSmallestTextPoints, points - 0.5);
    for (; size > kSmallestTextPoints; size -= 0.5) {
        font.setPointSizeF(size);
        if (widthOf(font, text, fit) <= room) return font;
    }
    font.setPointSizeF(kSmallestTextPoints);
    return font;
}

bool isHidden(const RowCell& c) { return c.right <= c.left; }

// Where a placed text's ink ends on the right.
double inkRight(const PlacedText& placed, const TextFit& fit) {
    const double width = widthOf(placed.font, placed.text, fit);
    if (placed.alignment & Qt::AlignRight) return placed.right;
    if (placed.alignment & Qt::AlignHCenter) return std::min(placed.right, (placed.left + placed.right + width) / 2);
    return std::min(placed.right, placed.left + width);
}

}  // namespace

Qt::Alignment qtAlignment(HorizontalAlignment a) {
    switch (a) {
    case HorizontalAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case HorizontalAlignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case HorizontalAlignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

std::optional<PlacedText> placeText(const RowCells& row, int column, const TextFit& fit) {
    const std::optional<RowCell> own = row(column);
    if (!own || own->cell.text.isEmpty() || isHidden(*own) ||
        (!own->cell.header && (own->cell.kind == CellKind::Button || own->cell.kind == CellKind::CheckBox))) {
        return std::nullopt;
    }
    PlacedText placed;
    placed.column = column;
    placed.text = own->cell.text;
    placed.cell = own->cell;
    placed.alignment = qtAlignment(own->cell.alignment);
    placed.left = own->left + kCellTextInset;
    placed.right = own->right - kCellTextInset;
    const QFont font = fit.fontOf(own->cell);
    const double width = widthOf(font, placed.text, fit);
    const HorizontalAlignment align = own->cell.alignment;
    if (fit.runOn && runsOn(own->cell) && width > placed.right - placed.left) {
        // Left-aligned and centred texts take the empty cells to their right, right-aligned ones
        // those to their left; a text whose side ends at the edge of the grid, as in its last
        // column, goes on to the other side before it shrinks. A text running on to the left stops
        // where one from further left has run on.
        bool rightOpen = align != HorizontalAlignment::Right;
        bool leftOpen = align != HorizontalAlignment::Left;
        bool atEdge = false;
        bool otherSideTried = align == HorizontalAlignment::Center;
        int nextRight = column + 1;
        int nextLeft = column - 1;
        const auto limitOnTheLeft = [&] {
            double limit = own->left - kReach;
            for (int c = nextLeft; c >= 0; --c) {
                const std::optional<RowCell> n = row(c);
                if (!n || n->right < own->left - kReach) break;
                if (isHidden(*n) || takesOverflowFrom(n->cell, own->cell)) continue;
                // In the header rows, where a layout writes its lines side by side, a text before
                // it ends where its ink ends: the rest of the room that text was given is still free.
                if (const auto before = placeText(row, c, fit)) {
                    limit = std::max(limit, own->cell.header ? inkRight(*before, fit) : before->right);
                }
                break;
            }
            return limit;
        };
        double leftLimit = leftOpen ? limitOnTheLeft() : own->left - kReach;
        for (;;) {
            while ((rightOpen || leftOpen) && width > placed.right - placed.left) {
                // Centred texts grow on the side that has grown less.
                const bool growRight =
                    rightOpen && (!leftOpen || placed.right - own->right <= own->left - placed.left);
                if (growRight) {
                    const std::optional<RowCell> n = row(nextRight);
                    if (!n || !takesOverflowFrom(n->cell, own->cell) || n->right > own->right + kReach) {
                        atEdge = !n || !sameArea(n->cell, own->cell);
                        rightOpen = false;
                        continue;
                    }
                    ++nextRight;
                    if (!isHidden(*n)) placed.right = n->right - kCellTextInset;
                } else {
                    const std::optional<RowCell> n = row(nextLeft);
                    if (!n || !takesOverflowFrom(n->cell, own->cell) ||
                        (n->left < leftLimit && n->right - kCellTextInset <= leftLimit + kCellTextInset)) {
                        atEdge = !n || !sameArea(n->cell, own->cell);
                        leftOpen = false;
                        continue;
                    }
                    --nextLeft;
                    if (!isHidden(*n)) placed.left = std::max(n->left, leftLimit) + kCellTextInset;
                    // A cell the text before already inks in part is the last one it takes.
                    if (n->left < leftLimit) leftOpen = false;
                }
            }
            if (otherSideTried || !atEdge || width <= placed.right - placed.left) break;
            otherSideTried = true;
            if (align == HorizontalAlignment::Left) {
                leftOpen = true;
                leftLimit = limitOnTheLeft();
            } else {
                rightOpen = true;
            }
        }
        // A text that had to borrow room on the side it does not grow to is drawn against the far
        // edge of that room, so that it keeps to its own cell as much as it can.
        if (align == HorizontalAlignment::Left && placed.left < own->left) {
            placed.alignment = qtAlignment(HorizontalAlignment::Right);
        } else if (align == HorizontalAlignment::Right && placed.right > own->right) {
            placed.alignment = qtAlignment(HorizontalAlignment::Left);
        }
    }
    placed.font = fitted(font, placed.text, placed.right - placed.left, fit);
    // The grid's own row and column numbers are no values: where a layout left them no room
    // they are left out rather than cut.
    if (own->cell.numbered && widthOf(placed.font, placed.text, fit) > placed.right - placed.left) {
        return std::nullopt;
    }
    return placed;
}

std::vector<PlacedText> textsIn(const RowCells& row, int column, const TextFit& fit) {
    std::vector<PlacedText> texts;
    const std::optional<RowCell> own = row(column);
    if (!own) return texts;
    if (auto placed = placeText(row, column, fit)) {
        texts.push_back(std::move(*placed));
        return texts;
    }
    if (!fit.runOn || !takesOverflow(own->cell) || isHidden(*own)) return texts;
    for (const int step : {-1, 1}) {
        for (int c = column + step;; c += step) {
            const std::optional<RowCell> n = row(c);
            if (!n || std::max(n->left - own->right, own->left - n->right) > kReach) break;
            if (isHidden(*n) || takesOverflowFrom(n->cell, own->cell)) continue;
            if (auto placed = placeText(row, c, fit); placed && placed->left < own->right && placed->right > own->left) {
                texts.push_back(std::move(*placed));
            }
            break;
        }
    }
    return texts;
}

}  // namespace platform::grid
