#include "platform/grid/CFPSpreadView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

CFPSpreadView::CFPSpreadView(QWidget* parent)
    : QWidget(parent),
      grid_(new CFPSpreadBaseWnd(this)),
      fonts_{arialFont(10, false), arialFont(12, false), arialFont(14, false), arialFont(14, true),
             arialFont(20, true),  arialFont(24, true),  systemFont(false),   systemFont(true)} {
    // The view paints its whole area itself: a derived view may hide the grid and lay out other
    // widgets (a list beside its report, a splitter handle between them) that leave gaps, and what
    // another tab painted there must not stay on screen.
    setAutoFillBackground(true);
    grid_->setGeometry(rect());
}

bool CFPSpreadView::OnCommand(int /*command*/) { return false; }

bool CFPSpreadView::IsCommandEnabled(int /*command*/) const { return false; }

QFont CFPSpreadView::arialFont(int cellHeight, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const double perPixel = (metrics.ascent() + metrics.descent()) / 100.0;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellHeight / perPixel))));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QFont CFPSpreadView::systemFont(bool bold) {
    QFont font = QApplication::font();
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

bool CFPSpreadView::PrintGrid(const std::string& jobName, const platform::grid::GridPrintFormat& format) {
    const bool wasLocked = grid_->updatesLocked();
    grid_->setUpdatesLocked(true);
    const bool printed = grid_->print(jobName, format);
    grid_->setUpdatesLocked(wasLocked);
    return printed;
}

void CFPSpreadView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    grid_->setGeometry(QRect(QPoint(0, 0), event->size()));
}
