#include "platform/ui/FieldWidth.h"

#include <QAbstractItemView>
#include <QLineEdit>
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

}  // namespace platform::ui
