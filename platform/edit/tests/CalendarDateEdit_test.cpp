#include "platform/edit/CalendarDateEdit.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/MessageBox.h"

namespace {

using Texts = std::vector<std::string>;

const std::string kRefused = " ist kein gültiges Datum.";

// A window with the date field below a plain field that holds the focus first.
struct Window {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    CalendarDateEdit* edit = new CalendarDateEdit(QDate(2018, 3, 14), &window);

    Window() {
        edit->move(0, 40);
        edit->resize(140, edit->sizeHint().height());
        window.resize(200, 120);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
    }

    // A click into the text of the date, on its month.
    void click() { QTest::mouseClick(edit->findChild<QLineEdit*>(), Qt::LeftButton, {}, QPoint(30, edit->height() / 2)); }
    void tab() { QTest::keyClick(before, Qt::Key_Tab); }
};

}  // namespace

// Typing replaces the whole date, however the field got the focus and however editing ends; a
// date the field cannot hold is refused with a message and the field keeps its date.
TEST(CalendarDateEdit, ATypedDateReplacesTheWholeDateOrIsRefusedWithAMessage) {
    struct Case {
        const char* name;
        std::function<void(Window&)> focus;
        const char* typed;
        std::function<void(Window&)> end;
        QDate shown;
        const char* refused;  // the text in the message, nullptr: none
    };
    const auto click = [](Window& w) { w.click(); };
    const auto tab = [](Window& w) { w.tab(); };
    const auto enter = [](Window& w) { QTest::keyClick(w.edit, Qt::Key_Return); };
    const auto leave = [](Window& w) { QTest::keyClick(w.edit, Qt::Key_Tab); };
    const Case cases[] = {
        {"one click, a whole date", click, "01.01.2018", enter, {2018, 1, 1}, nullptr},
        {"one click, a short date", click, "1.2.2019", enter, {2019, 2, 1}, nullptr},
        {"tabbed into, a whole date", tab, "24.12.2017", enter, {2017, 12, 24}, nullptr},
        {"a whole date, then leaving", click, "01.01.2018", leave, {2018, 1, 1}, nullptr},
        {"the day after the last of February", click, "31.02.2018", enter, {2018, 3, 14}, "31.02.2018"},
        {"no day, no month", click, "00.13.2018", enter, {2018, 3, 14}, "00.13.2018"},
        {"29 February of a common year, leaving", click, "29.02.2018", leave, {2018, 3, 14}, "29.02.2018"},
        {"unfinished", click, "05.03.", enter, {2018, 3, 14}, "05.03."},
        {"unfinished, leaving", tab, "1.1", leave, {2018, 3, 14}, "1.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::ScriptedMessages messages;
        Window w;
        QSignalSpy changed(w.edit, &QDateEdit::dateChanged);
        c.focus(w);
        ASSERT_TRUE(w.edit->hasFocus());
        QTest::keyClicks(w.edit, c.typed);
        c.end(w);
        EXPECT_EQ(w.edit->date(), c.shown);
        EXPECT_EQ(w.edit->text(), c.shown.toString(QStringLiteral("dd.MM.yyyy")));
        EXPECT_EQ(changed.isEmpty(), c.refused != nullptr) << "the page hears of a new date, and only then";
        EXPECT_EQ(messages.texts(), c.refused ? Texts{"\"" + std::string(c.refused) + "\"" + kRefused} : Texts{});
        EXPECT_FALSE(w.edit->isTyping());
    }
}

// After a refusal the field goes on: the date is selected, and the next date typed is taken.
TEST(CalendarDateEdit, ARefusedDateLeavesTheFieldReadyForTheNext) {
    platform::ui::ScriptedMessages messages;
    Window w;
    w.click();
    QTest::keyClicks(w.edit, "31.04.2018");
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(messages.texts(), Texts{"\"31.04.2018\"" + kRefused});
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->findChild<QLineEdit*>()->selectedText(), "14.03.2018");
    QTest::keyClicks(w.edit, "30.04.2018");
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(w.edit->date(), QDate(2018, 4, 30));
    // A click into the field that has the focus selects the date as well.
    w.click();
    QTest::keyClicks(w.edit, "02.05.2018");
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(w.edit->date(), QDate(2018, 5, 2));
    EXPECT_EQ(messages.texts().size(), 1u);
}

TEST(CalendarDateEdit, EscapeDropsWhatWasTyped) {
    platform::ui::ScriptedMessages messages;
    Window w;
    w.click();
    QTest::keyClicks(w.edit, "01.0");
    QTest::keyClick(w.edit, Qt::Key_Escape);
    EXPECT_EQ(w.edit->text(), "14.03.2018");
    QTest::keyClick(w.edit, Qt::Key_Tab);
    EXPECT_EQ(w.edit->date(), QDate(2018, 3, 14));
    EXPECT_TRUE(messages.texts().empty());
}

// Only digits and the two dots of a date can be typed.
TEST(CalendarDateEdit, KeepsOutWhatIsNoPartOfADate) {
    platform::ui::ScriptedMessages messages;
    Window w;
    w.click();
    QTest::keyClicks(w.edit, "1a.-2,.2018x9");
    EXPECT_EQ(w.edit->findChild<QLineEdit*>()->text(), "1.2.2018");
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(w.edit->date(), QDate(2018, 2, 1));
}

// A date before the field's first date is refused, not moved to that first date.
TEST(CalendarDateEdit, RefusesADateOutsideItsRange) {
    platform::ui::ScriptedMessages messages;
    Window w;
    w.edit->setMinimumDate(QDate(1900, 1, 1));
    w.click();
    QTest::keyClicks(w.edit, "31.12.1899");
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(w.edit->date(), QDate(2018, 3, 14));
    EXPECT_EQ(messages.texts(), Texts{"\"31.12.1899\"" + kRefused});
}

// The calendar opens on the date just typed, and a day picked in it becomes the date.
TEST(CalendarDateEdit, TheCalendarOpensOnTheTypedDateAndPicksADay) {
    platform::ui::ScriptedMessages messages;
    Window w;
    w.click();
    QTest::keyClicks(w.edit, "05.06.2018");
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(w.edit->width() - 6, w.edit->height() / 2));
    QCalendarWidget* calendar = w.edit->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(w.edit->date(), QDate(2018, 6, 5));
    EXPECT_EQ(calendar->selectedDate(), QDate(2018, 6, 5));
    QWidget* days = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(w.edit->date(), QDate(2018, 6, 6));
    EXPECT_TRUE(messages.texts().empty());
}
