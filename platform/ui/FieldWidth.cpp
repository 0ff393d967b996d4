#include "platform/ui/FieldWidth.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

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

int titleBarWidth(const QWidget& window) {
    constexpr int kIconAndMargins = 32;
    constexpr int kButton = 46;
    const Qt::WindowFlags flags = window.windowFlags();
    const bool customised = flags.testFlag(Qt::CustomizeWindowHint);
    const bool plain = window.windowType() == Qt::Window;
    int buttons = 0;
    if (!customised || flags.testFlag(Qt::WindowCloseButtonHint)) ++buttons;
    if (flags.testFlag(Qt::WindowContextHelpButtonHint)) ++buttons;
    if ((plain && !customised) || flags.testFlag(Qt::WindowMinimizeButtonHint)) ++buttons;
    if ((plain && !customised) || flags.testFlag(Qt::WindowMaximizeButtonHint)) ++buttons;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + kIconAndMargins + buttons * kButton;
}

void keepTitleWhole(QWidget& window) {
    QLayout* layout = window.layout();
    if (layout == nullptr || window.windowTitle().isEmpty()) return;
    // An item of no height and the title's width: the layout's other items still widen the window
    // beyond it as they need.
    const QMargins margins = layout->contentsMargins();
    int width = titleBarWidth(window);
    if (const QScreen* screen = window.screen()) width = std::min(width, screen->availableGeometry().width());
    auto* wide = new QSpacerItem(std::max(0, width - margins.left() - margins.right()), 0, QSizePolicy::Fixed,
                                 QSizePolicy::Fixed);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->addItem(wide, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    } else {
        layout->addItem(wide);
    }
}

}  // namespace platform::ui
