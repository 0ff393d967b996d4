#include "platform/ui/FieldWidth.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QEvent>

#include <algorithm>
#include <optional>

namespace platform::ui {

int lineEditWidthFor(const QLineEdit& edit, const QString& text) {
    // The line edit's own hint is 17 'x' plus everything around the text.
    const QFontMetrics& metrics = edit.fontMetrics();
    const int around = edit.QLineEdit::sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
    return around + metrics.horizontalAdvance(text) + 1;
}

void widenWithText(QLineEdit& edit, int widest) {
    const auto fit = [&edit, widest](const QString& text) {
        edit.setMinimumWidth(std::min(widest, lineEditWidthFor(edit, text)));
        edit.setToolTip(text);
    };
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, fit);
    fit(edit.text());
}

void widenToEntries(QAbstractItemView& list, int widest) {
    // Beside the entries: the frame, the scroll bar that a long list shows and the entry's margin.
    const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    list.setMinimumWidth(std::min(widest, list.sizeHintForColumn(0) + 2 * list.frameWidth() + scrollBar + 4));
}

namespace {

// The buttons the desktop draws on a window's title bar. A main window or a dialog that does not
// customise its bar gets close, minimise and maximise: the desktops draw them on a dialog and a
// message box as on a main window, whatever the hints ask. Another window (a tool window) gets
// close; a customised bar has those asked for.
int titleBarButtons(const QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    int buttons = flags.testFlag(Qt::WindowContextHelpButtonHint) ? 1 : 0;
    if (!flags.testFlag(Qt::CustomizeWindowHint)) {
        const Qt::WindowType type = window.windowType();
        return buttons + (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet ? 3 : 1);
    }
    for (const Qt::WindowType button :
         {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
        if (flags.testFlag(button)) ++buttons;
    }
    return buttons;
}

// What the desktop's frame around a shown window measures: the title bar's height and the borders
// left and right together; none where no title bar frames the window (offscreen, not yet shown).
struct WindowFrame {
    int titleHeight = 0;
    int borders = 0;
};
std::optional<WindowFrame> measuredFrame(const QWidget& window) {
    if (!window.isVisible()) return std::nullopt;
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const int titleHeight = inner.top() - frame.top();
    // A frame whose top is no wider than its bottom has no title bar (the offscreen platform
    // draws an even border of two pixels).
    if (titleHeight <= frame.bottom() - inner.bottom()) return std::nullopt;
    return WindowFrame{titleHeight, frame.width() - inner.width()};
}

// Keeps the window's layout at least as wide as its title bar needs, by an item of no height: the
// layout's other items still widen the window beyond it as they need. Measured again once the
// desktop has framed the window, and whenever the title changes.
class TitleWidth : public QObject {
public:
    TitleWidth(QWidget& window, QSpacerItem* item) : QObject(&window), window_(window), item_(item) {
        window.installEventFilter(this);
        update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && (event->type() == QEvent::Show || event->type() == QEvent::Move ||
                                    event->type() == QEvent::WindowTitleChange)) {
            update();
        }
        return false;
    }

private:
    void update() {
        QLayout* layout = window_.layout();
        if (layout == nullptr) return;
        int width = window_.windowTitle().isEmpty() ? 0 : titleBarWidth(window_);
        if (const QScreen* screen = window_.screen()) width = std::min(width, screen->availableGeometry().width());
        // The item lies within the window and its layout's margins; the frame's borders lie without.
        const QMargins margins = layout->contentsMargins();
        width -= margins.left() + margins.right() + (window_.frameGeometry().width() - window_.width());
        width = std::max(0, width);
        if (width == item_->sizeHint().width()) return;
        item_->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->invalidate();
        if (window_.isVisible() && window_.width() < width + margins.left() + margins.right()) {
            window_.resize(width + margins.left() + margins.right(), window_.height());
        }
    }

    QWidget& window_;
    QSpacerItem* item_;
};

}  // namespace

int titleBarWidth(const QWidget& window) {
    // Offscreen, and before the desktop has framed the window: an icon with its margins and
    // buttons of the size a desktop commonly draws.
    constexpr int kIconAndMargins = 32;
    constexpr int kButton = 46;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(window.windowTitle());
    const int buttons = titleBarButtons(window);
    if (const std::optional<WindowFrame> frame = measuredFrame(window)) {
        // On the running desktop: the icon and every button about as wide as the bar is high, a
        // margin of half of that on either side of the title, and the frame's borders.
        return text + (1 + buttons) * frame->titleHeight + frame->titleHeight + frame->borders;
    }
    return text + kIconAndMargins + buttons * kButton;
}

void keepTitleWhole(QWidget& window) {
    QLayout* layout = window.layout();
    if (layout == nullptr) return;
    auto* wide = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->addItem(wide, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    } else {
        layout->addItem(wide);
    }
    new TitleWidth(window, wide);
}

}  // namespace platform::ui
