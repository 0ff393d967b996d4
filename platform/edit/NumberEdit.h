#pragma once

#include <QLineEdit>

#include <optional>

class QAction;

// A number field in German format ("1.234,56"): at most `integerDigits` digits before the comma
// and `decimals` after it, a leading minus allowed. While the user types only text that can
// still become such a number is accepted; when editing ends the value is shown formatted again.
// An empty field reads 0. A field with a maximum refuses what the user types above it. Text that
// is no number when editing ends (a lone minus or comma) is refused with a message and the field
// shows its last value again.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    // digits outside 1..9 mean 9.
    void setFormat(int integerDigits, int decimals);
    int integerDigits() const { return integerDigits_; }
    int decimals() const { return decimals_; }

    // What the user types is refused above the maximum; values the program sets are not held to
    // it. Without one (the start) only the digits limit the value.
    void setMaximum(std::optional<double> maximum) {
        maximum_ = maximum;
        updateGeometry();
    }
    std::optional<double> maximum() const { return maximum_; }

    void setValue(double value);
    double value() const;

    // A field that only shows a computed amount: read-only, in the colours of a button face.
    void setDisplayOnly(bool displayOnly);
    bool isDisplayOnly() const { return displayOnly_; }

    // A small button inside the field's right end, for a dialog that works the value out.
    void setButtonShown(bool shown);
    bool isButtonShown() const;

    // The widest value the field can hold: its maximum, else all its digits nines with a minus.
    QString widestValue() const;
    // Never narrower than the widest value, so a layout does not cut an amount.
    QSize minimumSizeHint() const override;

signals:
    void buttonPressed();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reformat();
    // Refuses text that is neither empty nor a number; true when it did.
    bool refuseUnreadable();

    int integerDigits_ = 9;
    int decimals_ = 2;
    std::optional<double> maximum_;
    bool displayOnly_ = false;
    QAction* button_ = nullptr;  // made when the button is first shown
    QString shown_;              // the last value shown, which a refused text gives way to
};
