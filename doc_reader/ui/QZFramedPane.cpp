#include "doc_reader/ui/QZFramedPane.h"

#include <QPainter>

#include <algorithm>

QZFramedPane::QZFramedPane(QWidget* parent) : QWidget(parent) {}

void QZFramedPane::SetControl(QWidget* control) {
    m_control = control;
    m_control->setParent(this);
    m_control->setGeometry(1, 1, std::max(0, width() - 2), std::max(0, height() - 2));
}

void QZFramedPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_control) m_control->setGeometry(1, 1, std::max(0, width() - 2), std::max(0, height() - 2));
}

void QZFramedPane::paintEvent(QPaintEvent*) {
    if (!m_control) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_control->geometry().adjusted(-1, -1, 0, 0));
}
