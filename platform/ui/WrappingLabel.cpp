#include "platform/ui/WrappingLabel.h"

#include <QResizeEvent>

#include <algorithm>

namespace platform::ui {

WrappingLabel::WrappingLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

int WrappingLabel::TextHeight() const { return text().isEmpty() ? 0 : heightForWidth(width()); }

QSize WrappingLabel::minimumSizeHint() const {
    QSize size = QLabel::minimumSizeHint();
    size.setHeight(std::max(size.height(), TextHeight()));
    return size;
}

QSize WrappingLabel::sizeHint() const {
    QSize size = QLabel::sizeHint();
    size.setHeight(std::max(size.height(), TextHeight()));
    return size;
}

void WrappingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Another width wraps the text otherwise: the layout is asked again for the height.
    if (event->oldSize().width() != event->size().width() && heightForWidth(event->oldSize().width()) != TextHeight()) {
        updateGeometry();
    }
}

}  // namespace platform::ui
