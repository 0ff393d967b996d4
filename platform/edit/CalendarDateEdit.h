#pragma once

#include <QDateEdit>

// A date field "DD.MM.YYYY" with a calendar to pick the day from. Its text is edited as a whole,
// not a part at a time: a click, or the keyboard bringing the focus, selects the whole date, typing
// replaces the selection as in any text field, and the text is read as one date when editing ends
// (Return, leaving the field, opening the calendar). A text that is no date the field can hold
// ("31.02.2018", "05.03.") is refused with a message and the date before it stays; Escape drops
// what was typed.
class CalendarDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit CalendarDateEdit(QWidget* parent = nullptr);
    explicit CalendarDateEdit(QDate date, QWidget* parent = nullptr);

    // True while typed text waits to be read.
    bool isTyping() const { return typing_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startTyping();
    // Reads the typed text: true when it became the date, false when it was refused (told).
    bool finishTyping();
    // Drops the typed text and shows the date again.
    void cancelTyping();

    bool typing_ = false;
};
