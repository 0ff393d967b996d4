#include "platform/ui/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

void keepInsideScreen(QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect room = screen->availableGeometry();
    // The borders the window manager adds around the window's own area.
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QSize borders(frame.width() - inner.width(), frame.height() - inner.height());
    const QSize most = (room.size() - borders).expandedTo(window.minimumSize());
    if (inner.width() > most.width() || inner.height() > most.height()) window.resize(inner.size().boundedTo(most));
    const QRect placed = window.frameGeometry();
    const int x = std::max(room.left(), std::min(placed.left(), room.left() + room.width() - placed.width()));
    const int y = std::max(room.top(), std::min(placed.top(), room.top() + room.height() - placed.height()));
    if (x != placed.left() || y != placed.top()) window.move(window.pos() + QPoint(x - placed.left(), y - placed.top()));
}

}  // namespace platform::ui
