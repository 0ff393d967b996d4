#pragma once

#include <QLineEdit>
#include <QVariant>

#include <optional>

class QAction;

// A number field in German format ("1.234,56"): at most `integerDigits` digits before the comma
// and `decimals` after it, a leading minus allowed unless the field holds only amounts that cannot
// be negative. While the user types only text that can still become such a number is accepted;
// when editing ends the value is shown formatted again. An empty field reads 0, and one left
// empty (focus, Return, Tab) shows 0 and ends its edit as any other value does, so what depends
// on it is worked out again. A field with a maximum refuses what the user types above it. Text that
// is no number when editing ends (a lone minus or comma) is refused with a message and the field
// shows its last value again.
class NumberEdit : public QLineEdit {
    Q_OBJECT
    // Read by tests that look at a window without linking the edit controls.
    Q_PROPERTY(int integerDigits READ integerDigits)
    Q_PROPERTY(int decimals READ decimals)
    Q_PROPERTY(QVariant maximumValue READ maximumValue)
    Q_PROPERTY(bool negativeAllowed READ negativeAllowed)
    Q_PROPERTY(bool grouping READ grouping)
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    // digits outside 1..9 mean 9.
    void setFormat(int integerDigits, int decimals);
    int integerDigits() const { return integerDigits_; }
    int decimals() const { return decimals_; }

    // What the user types is refused above the maximum; values the program sets are not held to
    // it. Without one (the start) only the digits limit the value.
    void setMaximum(std::optional<double> maximum);
    std::optional<double> maximum() const { return maximum_; }
    // The maximum, or an invalid variant without one.
    QVariant maximumValue() const { return maximum_ ? QVariant(*maximum_) : QVariant(); }

    // A field for distances, prices and what someone pays refuses a minus sign as it is typed;
    // values the program sets are not held to it.
    void setNegativeAllowed(bool allowed);
    bool negativeAllowed() const { return negativeAllowed_; }

    // A year or a number is shown without the thousands dots of an amount ("1985", not "1.985").
    void setGrouping(bool grouped);
    bool grouping() const { return grouped_; }

    void setValue(double value);
    double value() const;

    // A field that only shows a computed amount: read-only, in the colours of a button face.
    void setDisplayOnly(bool displayOnly);
    bool isDisplayOnly() const { return displayOnly_; }

    // A small button inside the field's right end, for a dialog that works the value out.
    void setButtonShown(bool shown);
    bool isButtonShown() const;

    // Wide enough for the largest value the field can hold, and for a wider value the program
    // set, whatever room the layout has.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void buttonPressed();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reformat();
    // The widest text the field may have to show: its maximum, else all its digits and a minus.
    QString largestText() const;
    int widthFor(const QString& text) const;
    // For the largest value the field holds or the value it shows, whichever is wider.
    int neededWidth() const;
    // Refuses text that is neither empty nor a number; true when it did.
    bool refuseUnreadable();

    int integerDigits_ = 9;
    int decimals_ = 2;
    std::optional<double> maximum_;
    bool negativeAllowed_ = true;
    bool grouped_ = true;
    bool displayOnly_ = false;
    QAction* button_ = nullptr;  // made when the button is first shown
    QString shown_;              // the last value shown, which a refused text gives way to
};
