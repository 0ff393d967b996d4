#include "platform/edit/NumberEdit.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QValidator>

#include <cmath>

#include "platform/text/GermanFormat.h"
#include "platform/ui/MessageBox.h"

namespace {

QString plainDigits(const QString& text) {
    QString result = text.trimmed();
    result.remove(QLatin1Char('.'));
    return result;
}

double plainValue(const QString& text) {
    const QString digits = plainDigits(text);
    if (digits.isEmpty() || digits == QLatin1String("-")) return 0.0;
    const auto parsed = platform::parseGermanNumber(digits.toStdString());
    return parsed ? *parsed : 0.0;
}

// Accepts what can still become a number of the field's shape; dots may stand anywhere in the
// integer part while typing and are regrouped when editing ends.
class GermanNumberValidator : public QValidator {
public:
    GermanNumberValidator(const NumberEdit* edit) : QValidator(const_cast<NumberEdit*>(edit)), edit_(edit) {}

    State validate(QString& input, int&) const override {
        const QString text = input.trimmed();
        int pos = 0;
        if (pos < text.size() && text[pos] == QLatin1Char('-')) {
            if (!edit_->negativeAllowed()) return Invalid;
            ++pos;
        }
        int integerDigits = 0;
        for (; pos < text.size() && text[pos] != QLatin1Char(','); ++pos) {
            if (text[pos].isDigit()) ++integerDigits;
            else if (text[pos] != QLatin1Char('.')) return Invalid;
        }
        int fractionDigits = 0;
        if (pos < text.size()) {
            if (edit_->decimals() == 0) return Invalid;
            for (++pos; pos < text.size(); ++pos) {
                if (!text[pos].isDigit()) return Invalid;
                ++fractionDigits;
            }
        }
        if (integerDigits > edit_->integerDigits() || fractionDigits > edit_->decimals()) return Invalid;
        if (integerDigits + fractionDigits == 0) return Intermediate;
        // Typing on only makes a number above the maximum larger, so it is refused at once.
        const std::optional<double> maximum = edit_->maximum();
        if (maximum && plainValue(text) > *maximum) return Invalid;
        return Acceptable;
    }

    // Asked when editing ends on text that is not acceptable: an emptied field becomes 0, so the
    // edit ends with a value like any other and the old one is not kept behind an empty field.
    void fixup(QString& input) const override {
        if (input.trimmed().isEmpty()) input = QStringLiteral("0");
    }

private:
    const NumberEdit* edit_;
};

// Three dots, as on the "..." buttons of the grids.
QIcon ellipsisIcon(const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (int x : {3, 7, 11}) painter.drawRect(x, 11, 2, 2);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new GermanNumberValidator(this));
    connect(this, &QLineEdit::editingFinished, this, &NumberEdit::reformat);
    setValue(0.0);
}

void NumberEdit::setFormat(int integerDigits, int decimals) {
    const double current = value();
    integerDigits_ = (integerDigits <= 0 || integerDigits > 9) ? 9 : integerDigits;
    decimals_ = std::max(0, decimals);
    setValue(current);
    updateGeometry();
}

void NumberEdit::setNegativeAllowed(bool allowed) {
    negativeAllowed_ = allowed;
    updateGeometry();
}

void NumberEdit::setGrouping(bool grouped) {
    const double current = value();
    grouped_ = grouped;
    setValue(current);
    updateGeometry();
}

void NumberEdit::setMaximum(std::optional<double> maximum) {
    maximum_ = maximum;
    updateGeometry();
}

QString NumberEdit::largestText() const {
    if (maximum_) return QString::fromStdString(platform::formatGermanNumber(*maximum_, decimals_, grouped_));
    const double largest = std::pow(10.0, integerDigits_) - 1;
    return QString::fromStdString(platform::formatGermanNumber(negativeAllowed_ ? -largest : largest, 0, grouped_)) +
           (decimals_ > 0 ? QLatin1Char(',') + QString(decimals_, QLatin1Char('9')) : QString());
}

// The line edit's frame, margins and inner button, which its own hint adds to 17 'x', plus the text.
int NumberEdit::widthFor(const QString& text) const {
    const int overhead = QLineEdit::sizeHint().width() - fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
    return overhead + fontMetrics().horizontalAdvance(text) + 1;
}

// A value the program sets is not held to the field's digits (a result worked out from several
// inputs may have more): the field is as wide as its largest value and, while it shows a wider
// one, as wide as that.
int NumberEdit::neededWidth() const { return std::max(widthFor(largestText()), widthFor(text())); }

QSize NumberEdit::sizeHint() const {
    QSize hint = QLineEdit::sizeHint();
    hint.setWidth(std::max(hint.width(), neededWidth()));
    return hint;
}

QSize NumberEdit::minimumSizeHint() const {
    QSize hint = QLineEdit::minimumSizeHint();
    hint.setWidth(std::max(hint.width(), neededWidth()));
    return hint;
}

void NumberEdit::setValue(double value) {
    if (!std::isfinite(value)) value = 0.0;
    const int before = neededWidth();
    setText(QString::fromStdString(platform::formatGermanNumber(value, decimals_, grouped_)));
    shown_ = text();
    if (neededWidth() != before) updateGeometry();
}

double NumberEdit::value() const { return plainValue(text()); }

void NumberEdit::setDisplayOnly(bool displayOnly) {
    displayOnly_ = displayOnly;
    setReadOnly(displayOnly);
    QPalette colours = palette();
    const QPalette standard;
    colours.setColor(QPalette::Base, displayOnly ? standard.color(QPalette::Button) : standard.color(QPalette::Base));
    colours.setColor(QPalette::Text, displayOnly ? standard.color(QPalette::ButtonText) : standard.color(QPalette::Text));
    setPalette(colours);
}

void NumberEdit::setButtonShown(bool shown) {
    if (!button_) {
        if (!shown) return;
        button_ = addAction(ellipsisIcon(palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
        button_->setObjectName(QStringLiteral("numberButton"));
        connect(button_, &QAction::triggered, this, &NumberEdit::buttonPressed);
    }
    button_->setVisible(shown);
}

bool NumberEdit::isButtonShown() const { return button_ && button_->isVisible(); }

void NumberEdit::reformat() { setValue(value()); }

bool NumberEdit::refuseUnreadable() {
    const QString typed = text().trimmed();
    if (typed.isEmpty() || hasAcceptableInput()) return false;
    setText(shown_);
    platform::ui::showMessage("\"" + typed.toStdString() + "\" ist kein gültiger Betrag.",
                              platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    return true;
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
    refuseUnreadable();
    QLineEdit::focusOutEvent(event);
}

void NumberEdit::keyPressEvent(QKeyEvent* event) {
    // A refused amount ends the key: a dialog must not take Return as its OK with the old value.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && refuseUnreadable()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
