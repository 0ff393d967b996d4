#include "platform/edit/DateEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "platform/text/GermanFormat.h"

namespace {

std::optional<platform::DateTime> dateOf(const QString& text) {
    return platform::parseGermanDate(text.toStdString());
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}(\\.[0-9]{0,2}(\\.[0-9]{0,4})?)?")), this));
    setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    connect(this, &QLineEdit::editingFinished, this, &DateEdit::commit);
}

int DateEdit::year() const {
    const auto date = dateOf(text());
    return date ? date->year() : -1;
}

int DateEdit::month() const {
    const auto date = dateOf(text());
    return date ? date->month() : -1;
}

int DateEdit::day() const {
    const auto date = dateOf(text());
    return date ? date->day() : -1;
}

bool DateEdit::setParts(int year, int month, int day) {
    if (year == -1 || month == -1 || day == -1) {
        clear();
        lastValid_.clear();
        return true;
    }
    if (!platform::DateTime::isValidDate(year, month, day)) return false;
    setText(QString::fromStdString(platform::formatGermanDate(platform::DateTime(year, month, day))));
    lastValid_ = text();
    return true;
}

void DateEdit::setDayNames(const QStringList& names, const QStringList& shortNames) {
    dayNames_ = names;
    shortDayNames_ = shortNames;
}

void DateEdit::setMonthNames(const QStringList& names, const QStringList& shortNames) {
    monthNames_ = names;
    shortMonthNames_ = shortNames;
}

void DateEdit::commit() {
    if (isEmpty()) {
        lastValid_.clear();
        return;
    }
    if (const auto date = dateOf(text())) {
        setText(QString::fromStdString(platform::formatGermanDate(*date)));
        lastValid_ = text();
    } else {
        setText(lastValid_);
    }
}
