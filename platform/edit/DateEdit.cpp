/*
 * Keeps a date as the text of a line edit and parses that text anew whenever a part is asked for,
 * so no separate date value can drift from what is shown. When editing ends, commit() rewrites a
 * readable date in full form or puts back lastValid_ and shows a message. lastValid_ is written by
 * setParts() and commit(), and is empty while no date has been accepted. Return on an unreadable
 * text goes straight to commit() and never reaches the base class.
 */
#include "platform/edit/DateEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "platform/edit/DateRefusal.h"
#include "platform/text/GermanFormat.h"
#include "platform/ui/MessageBox.h"

namespace {

std::optional<platform::DateTime> dateOf(const QString& text) {
    return platform::parseGermanDate(text.toStdString());
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    // Every part is optional, so "05.03." or an impossible "31.02.2018" still counts as acceptable
    // input. QLineEdit emits editingFinished only for acceptable input, and commit() depends on
    // that signal to refuse such texts.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}(\\.[0-9]{0,2}(\\.[0-9]{0,4})?)?")), this));
    setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    connect(this, &QLineEdit::editingFinished, this, &DateEdit::commit);
}

int DateEdit::year() const {
    // Text that does not parse gives -1 as well, not just an empty field.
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
    // Tested before isValidDate(), which would otherwise get the -1 that asks for an empty field.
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

void DateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The click that brings the focus places the cursor when it ends; the date is selected then.
    selectOnRelease_ = event->reason() == Qt::MouseFocusReason;
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    // A refused date ends the key: a dialog must not take Return as its OK with the old date.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isEmpty() && !dateOf(text())) {
        commit();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    // A drag that marked part of the date keeps its selection.
    if (selectOnRelease_ && !hasSelectedText()) selectAll();
    selectOnRelease_ = false;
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
        const QString typed = text();
        // The old text returns before the message appears, so a commit() run while the message is
        // up finds nothing to refuse.
        setText(lastValid_);
        platform::ui::showMessage(DateRefusalText(typed), platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    }
}
