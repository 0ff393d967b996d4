#include "platform/edit/CalendarDateEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QRegularExpression>

#include "platform/edit/DateRefusal.h"
#include "platform/text/GermanFormat.h"
#include "platform/ui/MessageBox.h"

namespace {

const QString kFormat = QStringLiteral("dd.MM.yyyy");

// What may stand in the field while a date is typed: digits and the two dots.
bool MayBeTyped(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{0,2}(\\.[0-9]{0,2}(\\.[0-9]{0,4})?)?$"));
    return pattern.match(text).hasMatch();
}

// Keys that edit the typed text as in any text field; every other key first ends the typing.
bool EditsText(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: break;
    }
    for (const auto key : {QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut,
                           QKeySequence::Copy, QKeySequence::Paste}) {
        if (event->matches(key)) return true;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return mods == Qt::NoModifier && !event->text().isEmpty() && event->text().at(0).isPrint();
}

// The keys with which typing a date starts.
bool StartsTyping(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return true;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::NoModifier || event->text().size() != 1) return false;
    const QChar c = event->text().at(0);
    return c.isDigit() || c == QLatin1Char('.');
}

}  // namespace

CalendarDateEdit::CalendarDateEdit(QWidget* parent) : CalendarDateEdit(QDate(2000, 1, 1), parent) {}

CalendarDateEdit::CalendarDateEdit(QDate date, QWidget* parent) : QDateEdit(date, parent) {
    setDisplayFormat(kFormat);
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
}

void CalendarDateEdit::startTyping() {
    typing_ = true;
    // The spin box reads its text section by section and moves the cursor between sections; the
    // typed text is read as a whole when the typing ends, so the box must not see it meanwhile.
    lineEdit()->blockSignals(true);
}

void CalendarDateEdit::cancelTyping() {
    if (!typing_) return;
    typing_ = false;
    lineEdit()->blockSignals(false);
    lineEdit()->setText(textFromDateTime(dateTime()));
    lineEdit()->selectAll();
}

bool CalendarDateEdit::finishTyping() {
    if (!typing_) return true;
    const QString typed = lineEdit()->text().trimmed();
    cancelTyping();
    // A field emptied and left keeps its date: it cannot be without one.
    if (typed.isEmpty()) return true;
    QDate date;
    if (const auto parsed = platform::parseGermanDate(typed.toStdString())) {
        date = QDate(parsed->year(), parsed->month(), parsed->day());
    }
    if (date.isValid() && date >= minimumDate() && date <= maximumDate()) {
        setDate(date);
        lineEdit()->selectAll();
        return true;
    }
    platform::ui::showMessage(DateRefusalText(typed), platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    return false;
}

void CalendarDateEdit::keyPressEvent(QKeyEvent* event) {
    if (!typing_) {
        if (isReadOnly() || !StartsTyping(event)) {
            QDateEdit::keyPressEvent(event);
            return;
        }
        startTyping();
    }
    if (EditsText(event)) {
        static_cast<QObject*>(lineEdit())->event(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancelTyping();
        event->accept();
        return;
    }
    // Return, the calendar's keys, stepping: the typed date first, and nothing more when it was
    // refused (a dialog must not take Return as its OK then).
    if (!finishTyping()) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void CalendarDateEdit::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    // A click selects when it ends (below); the window coming back leaves the field as it was.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        lineEdit()->selectAll();
    }
}

void CalendarDateEdit::focusOutEvent(QFocusEvent* event) {
    finishTyping();
    QDateEdit::focusOutEvent(event);
}

bool CalendarDateEdit::focusNextPrevChild(bool next) {
    // Tab leaves the field, a refused date told: the date is one piece, not three to tab through.
    finishTyping();
    return QWidget::focusNextPrevChild(next);
}

void CalendarDateEdit::mousePressEvent(QMouseEvent* event) {
    // The calendar opens on the date typed, or on the one kept when it was refused.
    if (!finishTyping()) {
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

void CalendarDateEdit::wheelEvent(QWheelEvent* event) {
    if (!finishTyping()) {
        event->accept();
        return;
    }
    QDateEdit::wheelEvent(event);
}

void CalendarDateEdit::hideEvent(QHideEvent* event) {
    finishTyping();
    QDateEdit::hideEvent(event);
}

QValidator::State CalendarDateEdit::validate(QString& input, int& pos) const {
    if (!typing_) return QDateEdit::validate(input, pos);
    return MayBeTyped(input) ? QValidator::Intermediate : QValidator::Invalid;
}

bool CalendarDateEdit::eventFilter(QObject* watched, QEvent* event) {
    // A click into the date selects all of it, so that a date typed next replaces it; a drag
    // selects what it covers, and a click into a date being typed places the cursor.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && !typing_) {
        static_cast<QObject*>(lineEdit())->event(event);
        if (!lineEdit()->hasSelectedText()) lineEdit()->selectAll();
        return true;
    }
    return QDateEdit::eventFilter(watched, event);
}
