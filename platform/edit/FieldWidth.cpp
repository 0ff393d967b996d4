#include "platform/edit/FieldWidth.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

#include "platform/edit/NumberEdit.h"
#include "platform/text/GermanFormat.h"

namespace platform {

int lineEditWidthFor(const QLineEdit& edit, const QString& text) {
    const QFontMetrics metrics = edit.fontMetrics();
    // A line edit's own size hint is 17 'x' with its frame, margins and inside buttons around them.
    const int around = edit.QLineEdit::sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
    // One pixel more for the cursor after the last character.
    return around + metrics.horizontalAdvance(text) + 1;
}

QString largestValueText(const NumberEdit& edit) {
    if (edit.maximum()) return QString::fromStdString(formatGermanNumber(*edit.maximum(), edit.decimals()));
    const QString digits(edit.integerDigits(), QLatin1Char('9'));
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QLatin1Char('.');
        grouped += digits[i];
    }
    if (edit.decimals() > 0) grouped += QLatin1Char(',') + QString(edit.decimals(), QLatin1Char('9'));
    return QLatin1Char('-') + grouped;
}

void fitToLargestValue(NumberEdit& edit) {
    edit.setMinimumWidth(std::max(edit.minimumWidth(), lineEditWidthFor(edit, largestValueText(edit))));
}

void fitToCharacters(QLineEdit& edit, int characters) {
    const int width = lineEditWidthFor(edit, QString()) + edit.fontMetrics().averageCharWidth() * characters;
    edit.setMinimumWidth(std::max(edit.minimumWidth(), width));
}

void fitToText(QLineEdit& edit, int widest) {
    edit.setMinimumWidth(std::min(lineEditWidthFor(edit, edit.text()), widest));
    edit.setToolTip(edit.text());
}

}  // namespace platform
