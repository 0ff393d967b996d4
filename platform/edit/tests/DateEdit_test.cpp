/*
 * Checks the date field from both sides: what the user types with simulated keys and clicks, and
 * what the program sets through setParts(). The tests that need no focus use a bare field and emit
 * editingFinished themselves, which runs the field's commit step. The focus test uses a real
 * active window, because selecting on a click or a tab depends on focus events. Messages are
 * gathered by a ScriptedMessages object that lives as long as the case it serves.
 */
#include "platform/edit/DateEdit.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/MessageBox.h"

TEST(DateEdit, PartsOfTypedDates) {
    platform::ui::ScriptedMessages messages;
    struct Case { const char* typed; const char* shown; int year, month, day; };
    // "5.3.2010" parses and is written back padded as "05.03.2010". The letters of "ab" are
    // stopped by the validator, so that field is still empty when editing ends and nothing is
    // refused.
    const Case cases[] = {
        {"05.03.2010", "05.03.2010", 2010, 3, 5},
        {"5.3.2010", "05.03.2010", 2010, 3, 5},
        {"29.02.2008", "29.02.2008", 2008, 2, 29},
        {"31.02.2009", "", -1, -1, -1},   // refused: the field goes back to empty
        {"05.03.", "", -1, -1, -1},
        {"", "", -1, -1, -1},
        {"ab", "", -1, -1, -1},
    };
    for (const Case& c : cases) {
        DateEdit edit;
        QTest::keyClicks(&edit, c.typed);
        emit edit.editingFinished();
        EXPECT_EQ(edit.text(), c.shown) << c.typed;
        EXPECT_EQ(edit.year(), c.year) << c.typed;
        EXPECT_EQ(edit.month(), c.month) << c.typed;
        EXPECT_EQ(edit.day(), c.day) << c.typed;
    }
}

// Typing a whole date replaces the whole date, however the field got the focus; an impossible or
// unfinished date is refused with a message and the field keeps its date.
TEST(DateEdit, ATypedDateReplacesTheDateOrIsRefusedWithAMessage) {
    struct Case {
        const char* name;
        std::function<void(DateEdit&)> focus;
        const char* typed;
        const char* shown;
        const char* message;  // "" none
    };
    // A third of the way in, the click lands within the text, where it would only place the cursor
    // if the release did not select the date.
    const auto click = [](DateEdit& e) { QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(e.width() / 3, e.height() / 2)); };
    const auto tab = [](DateEdit& e) { e.setFocus(Qt::TabFocusReason); };
    const Case cases[] = {
        {"one click, then a whole date", click, "01.01.2018", "01.01.2018", ""},
        {"one click, then a short date", click, "1.2.2018", "01.02.2018", ""},
        {"tabbed into", tab, "01.01.2018", "01.01.2018", ""},
        {"impossible date", click, "31.02.2018", "14.03.2018", "\"31.02.2018\" ist kein gültiges Datum."},
        {"unfinished date", click, "05.03.", "14.03.2018", "\"05.03.\" ist kein gültiges Datum."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::ScriptedMessages messages;
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* edit = new DateEdit(&window);
        edit->move(0, 40);
        // Gives the refused cases a date to return to; without it they would end empty.
        ASSERT_TRUE(edit->setParts(2018, 3, 14));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        c.focus(*edit);
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClicks(edit, c.typed);
        // A readable date passes through the base class to editingFinished, while an unreadable
        // one is committed by the field's own key handler.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text().toStdString(), c.shown);
        EXPECT_EQ(messages.texts(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST(DateEdit, ARefusedDateBringsBackTheLastValidOne) {
    platform::ui::ScriptedMessages messages;
    DateEdit edit;
    ASSERT_TRUE(edit.setParts(2010, 3, 5));
    edit.selectAll();
    // April has 30 days, so this fits the typing pattern yet is no date; the text stored by
    // setParts() comes back.
    QTest::keyClicks(&edit, "31.04.2010");
    emit edit.editingFinished();
    EXPECT_EQ(edit.text(), "05.03.2010");
}

TEST(DateEdit, SetPartsEmptiesOrRefuses) {
    DateEdit edit;
    ASSERT_TRUE(edit.setParts(2009, 12, 31));
    EXPECT_FALSE(edit.setParts(2009, 2, 29));
    EXPECT_EQ(edit.text(), "31.12.2009");
    // One part of -1 is enough to empty the field, although month 12 and day 31 are possible.
    EXPECT_TRUE(edit.setParts(-1, 12, 31));
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_EQ(edit.year(), -1);
}
