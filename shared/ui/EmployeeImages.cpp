#include "shared/ui/EmployeeImages.h"

#include <QPainter>
#include <QPixmap>

QIcon EmployeeListImage(int image) {
    const bool left = image == 1;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(left ? QColor(150, 150, 150) : QColor(40, 110, 190));
    painter.drawEllipse(QRectF(5, 1, 6, 6));
    painter.drawRoundedRect(QRectF(2, 8, 12, 7), 3, 3);
    if (left) {
        painter.setPen(QPen(QColor(200, 30, 30), 2));
        painter.drawLine(2, 14, 14, 2);
    }
    return QIcon(pixmap);
}
