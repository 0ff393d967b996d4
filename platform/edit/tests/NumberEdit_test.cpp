/*
 * Checks the German number field: formatting, what the validator lets through key by key, how an
 * edit ends, and how wide the field asks to be. Tests of plain typing use a bare field and emit
 * editingFinished by hand, which runs only the reformatting. Tests of refusals and emptied fields
 * need an active window, since those paths start from a real Return or loss of focus. The width
 * tests put the field in a dialog, shrink it to its minimum and look for cut texts. One test also
 * runs both date fields, because all three must keep a refused Return from the dialog.
 */
#include "platform/edit/NumberEdit.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/edit/CalendarDateEdit.h"
#include "platform/edit/DateEdit.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"

TEST(NumberEdit, ShowsValuesInGermanFormat) {
    NumberEdit edit;
    struct Case { int digits, decimals; double value; const char* text; };
    // Values are rounded to the field's decimals: 1234.4 with none becomes "1.234", and 0.0005
    // with three becomes "0,001".
    const Case cases[] = {
        {9, 2, 1234.56, "1.234,56"}, {9, 2, -1234.5, "-1.234,50"}, {9, 0, 1234.4, "1.234"},
        {4, 0, 12, "12"},            {9, 3, 0.0005, "0,001"},      {9, 2, 0, "0,00"},
    };
    for (const Case& c : cases) {
        // setFormat() writes the value of the previous case again in the new format, so the text
        // is only compared after setValue().
        edit.setFormat(c.digits, c.decimals);
        edit.setValue(c.value);
        EXPECT_EQ(edit.text(), c.text) << c.value;
    }
}

TEST(NumberEdit, TypingIsHeldToTheFieldsShape) {
    struct Case { int digits, decimals; const char* typed; const char* shown; double value; };
    // The validator judges the text after each key, and a refused key leaves the text as it was
    // while later keys still count. So "12,5" without decimals loses its comma and becomes 125,
    // and "abc" leaves the field empty, which reads as 0.
    const Case cases[] = {
        {9, 2, "1234,5", "1.234,50", 1234.5},
        {9, 2, "1.234,56", "1.234,56", 1234.56},
        {9, 2, "12,345", "12,34", 12.34},   // the third decimal does not fit
        {4, 0, "123456", "1.234", 1234},    // neither do more than four digits
        {4, 0, "12,5", "125", 125},         // no decimals: the comma is refused
        {9, 2, "-7,5", "-7,50", -7.5},
        {9, 2, "abc", "0,00", 0},
    };
    for (const Case& c : cases) {
        NumberEdit edit;
        edit.setFormat(c.digits, c.decimals);
        // A new field already holds "0,00"; without clearing it, the typed keys would be added to
        // that text.
        edit.clear();
        QTest::keyClicks(&edit, c.typed);
        // The signal runs the reformatting that adds dots and missing decimals, as in "1234,5" to
        // "1.234,50".
        emit edit.editingFinished();
        EXPECT_EQ(edit.text(), c.shown) << c.typed;
        EXPECT_DOUBLE_EQ(edit.value(), c.value) << c.typed;
    }
}

// Text that is no amount when the field is left is refused with a message; the field shows its
// value again instead of reading it as 0.
TEST(NumberEdit, AnUnreadableAmountIsRefusedWithAMessage) {
    struct Case { const char* typed; Qt::Key leaveWith; };
    // None of these texts has a digit, so the validator calls them intermediate: they can be typed
    // but are not acceptable at the end. Tab reaches the refusal through the loss of focus, Return
    // through the key handler.
    const Case cases[] = {{"-", Qt::Key_Tab}, {",", Qt::Key_Return}, {"-,", Qt::Key_Tab}, {".", Qt::Key_Return}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        platform::ui::ScriptedMessages messages;
        QWidget window;
        auto* edit = new NumberEdit(&window);
        auto* next = new QLineEdit(&window);
        next->move(0, 40);
        // Also records "1.234,50" as the last shown text, which the refusal puts back.
        edit->setValue(1234.5);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, c.leaveWith);
        EXPECT_EQ(edit->text(), "1.234,50");
        EXPECT_DOUBLE_EQ(edit->value(), 1234.5);
        // Exactly one message is expected: the old text is back before the message is shown, so a
        // later loss of focus finds an acceptable amount.
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"\"" + std::string(c.typed) + "\" ist kein gültiger Betrag."});
    }
}

// Return on an entry the field refuses is answered by the refusal alone: the dialog's default
// button must not then take the dialog with the value the field went back to.
TEST(NumberEdit, ReturnOnARefusedEntryKeepsTheDialogOpen) {
    struct Case {
        const char* name;
        std::function<QWidget*(QDialog&)> make;  // the field, holding "1.234,50" or "14.03.2018"
        const char* typed;
        const char* kept;
        const char* message;  // "" none: the dialog takes Return as its OK
    };
    const auto number = [](QDialog& d) {
        auto* e = new NumberEdit(&d);
        e->setValue(1234.5);
        return static_cast<QWidget*>(e);
    };
    const auto date = [](QDialog& d) {
        auto* e = new DateEdit(&d);
        e->setParts(2018, 3, 14);
        return static_cast<QWidget*>(e);
    };
    const auto calendar = [](QDialog& d) { return static_cast<QWidget*>(new CalendarDateEdit(QDate(2018, 3, 14), &d)); };
    const Case cases[] = {
        {"amount, a comma alone", number, ",", "1.234,50", "\",\" ist kein gültiger Betrag."},
        {"amount, a minus alone", number, "-", "1.234,50", "\"-\" ist kein gültiger Betrag."},
        {"amount, readable", number, "99,5", "99,50", ""},
        {"date, impossible", date, "31.02.2018", "14.03.2018", "\"31.02.2018\" ist kein gültiges Datum."},
        {"date, unfinished", date, "05.03.", "14.03.2018", "\"05.03.\" ist kein gültiges Datum."},
        {"date, readable", date, "1.2.2018", "01.02.2018", ""},
        {"calendar date, impossible", calendar, "31.02.2018", "14.03.2018", "\"31.02.2018\" ist kein gültiges Datum."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::testing::AnsweredMessageBoxes boxes;
        QDialog dialog;
        auto* layout = new QHBoxLayout(&dialog);
        QWidget* field = c.make(dialog);
        // The number and date fields are line edits themselves, while the calendar field is a
        // QDateEdit that holds its line edit as a child.
        QLineEdit* text = qobject_cast<QLineEdit*>(field) ? qobject_cast<QLineEdit*>(field) : field->findChild<QLineEdit*>();
        layout->addWidget(field);
        auto* ok = new QPushButton("OK", &dialog);
        // A Return that the field does not accept travels on to the dialog, which then clicks its
        // default button. This is the path a refusal has to cut off.
        ok->setDefault(true);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        // Focus set by the program does not select the text in the number and date fields, so it
        // is selected here for the typed keys to replace it.
        text->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        const bool refused = *c.message != 0;
        if (refused) {
            EXPECT_TRUE(boxes.waitForBox());
        }
        // Handles events still waiting, so that a late click on OK would show in the checks below.
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.texts(), refused ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(text->text().toStdString(), c.kept);
        EXPECT_EQ(dialog.isVisible(), refused);
        // An open dialog also reports Rejected, its starting result, so the visibility check above
        // is what proves that it was not closed.
        EXPECT_EQ(dialog.result(), refused ? QDialog::Rejected : QDialog::Accepted);
    }
}

TEST(NumberEdit, TypingAboveTheMaximumIsRefused) {
    struct Case { int digits, decimals; double maximum; const char* typed; const char* shown; };
    // The maximum is compared after each key. For "2019" up to 2018 the texts 2, 20 and 201 pass
    // and 2019 does not, leaving "201". Dots are dropped before comparing, so "1.00" counts as 100
    // and just fits a maximum of 100.
    const Case cases[] = {
        {4, 0, 2018, "2018", "2.018"},
        {4, 0, 2018, "2019", "201"},     // the last key would pass the maximum
        {4, 0, 2018, "3000", "300"},
        {9, 2, 3.5, "3,5", "3,50"},
        {9, 2, 3.5, "3,51", "3,50"},
        {9, 2, 1.0, "5", "0,00"},        // nothing of it fits
        {9, 2, 100, "1.00,00", "100,00"},
    };
    for (const Case& c : cases) {
        NumberEdit edit;
        edit.setFormat(c.digits, c.decimals);
        edit.setMaximum(c.maximum);
        edit.clear();
        QTest::keyClicks(&edit, c.typed);
        emit edit.editingFinished();
        EXPECT_EQ(edit.text(), c.shown) << c.typed << " up to " << c.maximum;
    }
}

TEST(NumberEdit, TheProgramMaySetAValueAboveTheMaximumAndLiftIt) {
    NumberEdit edit;
    edit.setMaximum(1.0);
    // setValue() writes the text without regard to the maximum, which the validator applies to
    // typed keys.
    edit.setValue(100);
    EXPECT_DOUBLE_EQ(edit.value(), 100);
    edit.setMaximum(std::nullopt);
    edit.clear();
    // With the maximum of 1 still in force this key would be refused and the field would read 0.
    QTest::keyClicks(&edit, "5");
    EXPECT_DOUBLE_EQ(edit.value(), 5);
}

TEST(NumberEdit, DigitsOutsideOneToNineMeanNine) {
    NumberEdit edit;
    // Covers both sides of the range: zero and negative counts as well as one above nine.
    for (int digits : {0, 12, -3}) {
        edit.setFormat(digits, 0);
        EXPECT_EQ(edit.integerDigits(), 9) << digits;
    }
}

TEST(NumberEdit, DisplayOnlyFieldsCannotBeTypedIn) {
    NumberEdit edit;
    edit.setValue(5);
    edit.setDisplayOnly(true);
    // The key would change the text of an editable field; read-only mode drops it, so the value
    // stays 5.
    QTest::keyClicks(&edit, "9");
    EXPECT_DOUBLE_EQ(edit.value(), 5);
    EXPECT_TRUE(edit.isReadOnly());
}

TEST(NumberEdit, TheButtonInsideTheFieldSignalsItsPressOnlyWhileShown) {
    NumberEdit edit;
    // A child widget counts as visible only inside a shown parent, so without this the last check
    // would pass whether or not the button was hidden.
    edit.show();
    QSignalSpy pressed(&edit, &NumberEdit::buttonPressed);
    EXPECT_FALSE(edit.isButtonShown());
    // The action, and with it the tool button, is made on the first setButtonShown(true), so a
    // field that never needs one has none.
    EXPECT_EQ(edit.findChild<QToolButton*>(), nullptr);

    edit.setButtonShown(true);
    auto* button = edit.findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(edit.isButtonShown());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_DOUBLE_EQ(edit.value(), 0) << "the press leaves the value to whoever listens";

    // Hiding keeps the action and its tool button, so the pointer found above is still valid for
    // the last check.
    edit.setButtonShown(false);
    EXPECT_FALSE(edit.isButtonShown());
    EXPECT_FALSE(button->isVisible());
}

// However little room a dialog gives, a field shows the largest value its shape or maximum allows.
TEST(NumberEdit, ShowsItsLargestValueInTheLeastRoomALayoutGivesIt) {
    struct Case {
        const char* name;
        int digits;
        int decimals;
        std::optional<double> maximum;
        bool buttonShown;
    };
    // The width follows the largest text the field may show. Seven digits with two decimals give
    // "-9.999.999,99", since a minus is allowed by default, while a maximum of 100 gives "100,00"
    // in place of nine digits.
    const Case cases[] = {
        {"nine digits", 9, 2, std::nullopt, false},
        {"an annual amount", 7, 2, std::nullopt, false},
        {"a percentage", 3, 2, std::nullopt, false},
        {"a count", 5, 0, std::nullopt, false},
        {"a maximum below the digits", 9, 2, 100.0, false},
        {"with the button inside", 7, 2, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        auto* layout = new QHBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Bruttobezug")));
        auto* edit = new NumberEdit;
        edit->setFormat(c.digits, c.decimals);
        edit->setMaximum(c.maximum);
        edit->setButtonShown(c.buttonShown);
        layout->addWidget(edit);
        dialog.show();
        // The dialog's minimum is built from the field's minimumSizeHint(), so a hint that is too
        // small would cut the text here.
        dialog.resize(dialog.minimumSizeHint());
        QApplication::processEvents();
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTexts(dialog)), "");
    }
}

// A value the program sets may have more digits than the field takes typed (a result worked out
// from several inputs): the shown window widens to it, as small as its layout lets it be.
TEST(NumberEdit, AWiderValueTheProgramSetsIsShownWhole) {
    // A field of seven digits without a minus reserves room for "9.999.999,99". The first two
    // values have more digits than that, and the third is longer only through its minus, as
    // "-1.234.567,50".
    for (const double value : {999999999.99, 999998999990000.0, -1234567.5}) {
        SCOPED_TRACE(value);
        QDialog dialog;
        auto* layout = new QHBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Sachbezug")));
        auto* edit = new NumberEdit;
        edit->setFormat(7, 2);
        edit->setNegativeAllowed(false);
        edit->setDisplayOnly(true);
        layout->addWidget(edit);
        dialog.show();
        dialog.resize(dialog.minimumSizeHint());
        QApplication::processEvents();
        // Set only after the dialog has been shrunk: the field must announce its new width through
        // updateGeometry() for the layout to make room.
        edit->setValue(value);
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTexts(dialog)), "");
    }
}

// A field emptied and left counts as 0,00 and ends its edit, however it is left, so what depends
// on it is worked out again; an empty field is no refusal.
TEST(NumberEdit, AnEmptiedFieldCountsAsZeroWhenItIsLeft) {
    // Tab and Focus both end in a loss of focus, once by key and once by the program; Return ends
    // the edit while the field keeps the focus.
    enum class Leave { Tab, Return, Focus };
    for (Leave leave : {Leave::Tab, Leave::Return, Leave::Focus}) {
        SCOPED_TRACE(static_cast<int>(leave));
        platform::ui::ScriptedMessages messages;
        QWidget window;
        auto* edit = new NumberEdit(&window);
        auto* next = new QLineEdit(&window);
        next->move(0, 40);
        edit->setValue(600);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        // Created after the field has the focus, so it counts only the end of this edit.
        QSignalSpy finished(edit, &QLineEdit::editingFinished);
        edit->selectAll();
        // Empty text is not acceptable, so Qt asks the validator's fixup() when the edit ends.
        // That puts in "0", which lets editingFinished go out and the reformatting turn it into
        // "0,00".
        QTest::keyClick(edit, Qt::Key_Delete);
        ASSERT_EQ(edit->text(), "");
        if (leave == Leave::Tab) QTest::keyClick(edit, Qt::Key_Tab);
        if (leave == Leave::Return) QTest::keyClick(edit, Qt::Key_Return);
        if (leave == Leave::Focus) next->setFocus();
        EXPECT_EQ(edit->text(), "0,00");
        EXPECT_EQ(edit->value(), 0.0);
        // More than one signal would make whatever depends on the value work it out twice.
        EXPECT_EQ(finished.count(), 1);
        EXPECT_TRUE(messages.texts().empty());
    }
}

// Distances, prices and what someone pays cannot be negative: such a field takes no minus sign
// from the keyboard. Other fields keep it, and the program may still set any value.
TEST(NumberEdit, AFieldForAmountsThatCannotBeNegativeRefusesTheMinus) {
    struct Case { bool negativeAllowed; const char* typed; const char* shown; };
    // Only the minus key is dropped and the digits around it stay, so "1-0" becomes 10 and not 1
    // or -10.
    const Case cases[] = {
        {false, "-300", "300,00"},
        {false, "1-0", "10,00"},
        {true, "-300", "-300,00"},
    };
    for (const Case& c : cases) {
        NumberEdit edit;
        edit.setNegativeAllowed(c.negativeAllowed);
        edit.clear();
        QTest::keyClicks(&edit, c.typed);
        emit edit.editingFinished();
        EXPECT_EQ(edit.text(), c.shown) << c.typed << (c.negativeAllowed ? " with" : " without") << " a minus";
    }
    NumberEdit edit;
    edit.setNegativeAllowed(false);
    // The minus is refused by the validator while typing; setValue() formats the number as it is.
    edit.setValue(-5);
    EXPECT_EQ(edit.text(), "-5,00");
}
