#include "platform/grid/GridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace platform::grid {

GridView::GridView(Role role, QWidget* parent) : QTableView(parent), role_(role) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(0);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    setShowGrid(false);  // the delegate draws grid lines, so that every cell kind gets the same
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    if (role_ == Role::Pane) {
        setFrameShape(NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAutoScroll(false);
    }
}

void GridView::setFrozenBand(int rows, int columns, int height, int width) {
    bandRows_ = rows;
    bandColumns_ = columns;
    bandHeight_ = height;
    bandWidth_ = width;
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint /*hint*/) {
    if (role_ == Role::Pane || !index.isValid()) return;
    const int row = index.row();
    const int column = index.column();
    if (row >= bandRows_ && !isRowHidden(row)) {
        const int top = rowViewportPosition(row);
        const int bottom = top + rowHeight(row);
        QScrollBar* bar = verticalScrollBar();
        if (top < bandHeight_) bar->setValue(bar->value() - (bandHeight_ - top));
        else if (bottom > viewport()->height()) bar->setValue(bar->value() + std::min(bottom - viewport()->height(), top - bandHeight_));
    }
    if (column >= bandColumns_) {
        const int left = columnViewportPosition(column);
        const int right = left + columnWidth(column);
        QScrollBar* bar = horizontalScrollBar();
        if (left < bandWidth_) bar->setValue(bar->value() - (bandWidth_ - left));
        else if (right > viewport()->width()) bar->setValue(bar->value() + std::min(right - viewport()->width(), left - bandWidth_));
    }
}

QModelIndex GridView::moveCursorBy(Move move) {
    switch (move) {
    case Move::Up: return moveCursor(MoveUp, Qt::NoModifier);
    case Move::Down: return moveCursor(MoveDown, Qt::NoModifier);
    case Move::Left: return moveCursor(MoveLeft, Qt::NoModifier);
    case Move::Right: return moveCursor(MoveRight, Qt::NoModifier);
    case Move::Next: return moveCursor(MoveNext, Qt::NoModifier);
    case Move::Previous: break;
    }
    return moveCursor(MovePrevious, Qt::NoModifier);
}

// A pane lies inside the main view. An item view passes on the key that opened its editor; from a
// pane that key would reach the main view, which would act on it a second time.
void GridView::keyPressEvent(QKeyEvent* event) {
    const bool wasEditing = isEditing();
    QTableView::keyPressEvent(event);
    if (role_ == Role::Pane && !wasEditing && isEditing()) event->accept();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    emit geometriesUpdated();
}

}  // namespace platform::grid
