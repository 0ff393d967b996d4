#include "platform/ui/FieldWidth.h"

#include <QLineEdit>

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

}  // namespace platform::ui
