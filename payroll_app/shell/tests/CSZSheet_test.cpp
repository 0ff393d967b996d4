/*
 * Drives the modal special-payments sheet with mouse, keyboard and focus events, then checks what
 * it left in the global calculator g_Calc. A test sets the period and the g_Calc values first,
 * because the sheet opens on them, and passes Run an action that works inside the modal loop.
 * Shown fields and tabs are checked in that action, stored values mostly after Run returns. The
 * recorded messages and g_Calc outlive a single opening, so tests that open the sheet in a loop
 * set what they depend on again each time. The last fixture takes the longer path through the
 * input page, to show that the sheet's values reach the month's net pay.
 */
#include "payroll_app/payroll_input/CSZSheet.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "payroll_app/payroll_input/CSZAbfPage.h"
#include "payroll_app/payroll_input/CSZBuakPage.h"
#include "payroll_app/payroll_input/CSZErsatzPage.h"
#include "payroll_app/payroll_input/CSZKuentPage.h"
#include "payroll_app/payroll_input/CSZPensionabfPage.h"
#include "payroll_app/payroll_input/CSZUZWRPage.h"
#include "payroll_app/payroll_input/CSZVergleichPage.h"
#include "payroll_app/payroll_input/CSechstelberechnung.h"
#include "payroll_app/payroll_input/ExactAmountEdit.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/payroll_input/tests/SZTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/AmountFormat.h"
#include "shared/ui/CNumEdit.h"

using platform::ui::testing::WhenDialogShown;

namespace {

const std::string kNoSixth = "Hinweis:\n<--Es wurde kein Jahressechstel eingegeben-->";

}  // namespace

// Adds to the calculator fixture a way to open the sheet and to reach the first page's controls by
// object name. The helpers are static where they need only the sheet, so action lambdas can call
// them without capturing the test.
class SZSheetTest : public SZCalcTest {
protected:
    // Opens the sheet as the input page does and runs `action` inside its modal loop.
    int Run(const std::function<void(CSZSheet&)>& action, const EmployeeMasterData* employee = nullptr) {
        // The hook has to exist before RunFor, which does not return until the sheet is closed. It
        // is tied to the meta-object of CSZSheet, which is what makes the static_cast below valid.
        WhenDialogShown when(CSZSheet::staticMetaObject, [&](QDialog& dialog) {
            // Many checks depend on a field gaining or losing focus, and Qt gives keyboard focus
            // only within the active window. The pending events are processed so that activation
            // can take effect before the action starts.
            dialog.activateWindow();
            QCoreApplication::processEvents();
            action(static_cast<CSZSheet&>(dialog));
        });
        const int result = CSZSheet::RunFor(nullptr, employee);
        // The expectations inside the action run only if the sheet appeared. Without this check a
        // sheet that never opened would skip them silently.
        EXPECT_TRUE(when.ran());
        return result;
    }

    // A control of the holiday and Christmas pay page (other pages reuse control ids).
    template <class Widget>
    static Widget* Field(const CSZSheet& sheet, const char* name) {
        // The search starts at the page and not at the sheet: edit1282, for example, exists on two
        // other pages, and a search from the sheet returns just one match. A missing control is
        // reported with its name.
        auto* widget = sheet.UZWRPage()->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static CNumEdit* Amount(const CSZSheet& sheet, const char* name) { return Field<CNumEdit>(sheet, name); }
    // Looks the control up as a QLineEdit, so the same helper reads amount fields and the plain
    // text field edit1275. It returns the formatted text, such as "1.500,00", and not the stored
    // number.
    static QString Shown(const CSZSheet& sheet, const char* name) { return Field<QLineEdit>(sheet, name)->text(); }
    static void PressOK(CSZSheet& sheet) { QTest::mouseClick(sheet.GetButton(QDialogButtonBox::Ok), Qt::LeftButton); }
};

TEST_F(SZSheetTest, OKWithSpecialPaymentsButNoAnnualSixthZeroesTheSixthFieldsAndKeepsTheAmounts) {
    struct Case { const char* name; int buak; double sixth; bool warned; };
    // The three rows vary the Buak flag and the annual sixth. Special payments are typed in each
    // of them, so the sixth alone decides whether the message appears.
    for (const Case& c : {Case{"holiday pay, no sixth", 0, 0, true}, Case{"Buak holiday pay, no sixth", 1, 0, true},
                          Case{"holiday pay with sixth", 0, 6000, false}}) {
        g_Calc.Buak = c.buak;
        // Both possible targets of the holiday pay start at zero, so an amount written to the
        // wrong one is noticed.
        g_Calc.SZVarTab000 = g_Calc.SZVarTab000Buak = 0;
        g_Calc.SZFixTab00 = c.sixth;
        // These related fields start with non-zero values. That makes it visible whether OK zeroed
        // them or left them alone.
        g_Calc.SZFixTab01 = 1000;
        g_Calc.SZFixTab02 = 100;
        g_Calc.SZFixTab03 = 900;
        messages.clear();
        const int result = Run([](CSZSheet& sheet) {
            // The third argument is the control that takes the focus next. Leaving the field
            // completes the entry, so each amount names the other one as its successor.
            TypeAndLeave(Amount(sheet, "edit1273"), "1500", Amount(sheet, "edit1274"));
            // Input uses the decimal comma: "1200,5" has to arrive in g_Calc as 1200.5.
            TypeAndLeave(Amount(sheet, "edit1274"), "1200,5", Amount(sheet, "edit1273"));
            PressOK(sheet);
        });
        EXPECT_EQ(result, QDialog::Accepted) << c.name;
        // The Buak flag selects the target: with 1 the 1500 goes to SZVarTab000Buak and
        // SZVarTab000 stays 0, with 0 it is the other way round. The Christmas pay goes to
        // SZVarTab001 in both cases.
        EXPECT_EQ(c.buak ? g_Calc.SZVarTab000Buak : g_Calc.SZVarTab000, 1500) << c.name;
        EXPECT_EQ(c.buak ? g_Calc.SZVarTab000 : g_Calc.SZVarTab000Buak, 0) << c.name;
        EXPECT_EQ(g_Calc.SZVarTab001, 1200.5) << c.name;
        // The message only informs. OK still closes the sheet as accepted and stores the payments,
        // but the four sixth fields end at zero, even the three that held 1000, 100 and 900.
        if (c.warned) {
            ASSERT_EQ(messages.shown().size(), 1u) << c.name;
            EXPECT_EQ(messages.shown()[0].text, kNoSixth);
            EXPECT_EQ(messages.shown()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
            for (double field : {g_Calc.SZFixTab00, g_Calc.SZFixTab01, g_Calc.SZFixTab02, g_Calc.SZFixTab03}) {
                EXPECT_EQ(field, 0) << c.name;
            }
        } else {
            EXPECT_TRUE(messages.shown().empty()) << c.name;
            EXPECT_EQ(g_Calc.SZFixTab00, 6000);
            EXPECT_EQ(g_Calc.SZFixTab01, 1000);
            EXPECT_EQ(g_Calc.SZFixTab02, 100);
            EXPECT_EQ(g_Calc.SZFixTab03, 900);
        }
    }
}

TEST_F(SZSheetTest, LoeschenClearsThePageButKeepsTheAnnualSixth) {
    g_Calc.SZVarTab000 = 1500;
    g_Calc.SZVarTab001 = 1400;
    g_Calc.SZVarTab400 = 300;
    g_Calc.Sonderzahlungstext = "Bilanzgeld";
    // Of the values set here the annual sixth is the one that must survive the clearing. The
    // related SZFixTab01 and SZFixTab04 are expected to be cleared with the payments.
    g_Calc.SZFixTab00 = 5800;
    g_Calc.SZFixTab01 = 1000;
    g_Calc.SZFixTab04 = 171.2;
    Run([](CSZSheet& sheet) {
        ASSERT_GE(sheet.GetPageCount(), 1);
        EXPECT_EQ(sheet.GetTabControl()->tabText(0), "UZ/WR");
        QPushButton* loeschen = sheet.LoeschenButton();
        const QPushButton* ok = sheet.GetButton(QDialogButtonBox::Ok);
        EXPECT_EQ(loeschen->text(), "Löschen");
        EXPECT_EQ(loeschen->size(), ok->size());
        EXPECT_EQ(loeschen->x(), sheet.GetTabControl()->x());
        // A widget's y() is relative to its parent, so both positions are mapped to the sheet
        // before the heights are compared.
        EXPECT_EQ(loeschen->mapTo(&sheet, QPoint(0, 0)).y(), ok->mapTo(&sheet, QPoint(0, 0)).y());

        QTest::mouseClick(loeschen, Qt::LeftButton);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        for (const char* name : {"edit1273", "edit1274", "edit1276", "edit5449", "edit5457"}) {
            EXPECT_EQ(Shown(sheet, name), "0,00") << name;
        }
        // Clearing does not leave the caption empty: it puts the default text back, which OK then
        // stores in place of "Bilanzgeld".
        EXPECT_EQ(Shown(sheet, "edit1275"), "SZ LSt u. SV als Sonderzahlung");
        EXPECT_EQ(Shown(sheet, "edit5446"), "5.800,00");
        PressOK(sheet);
    });
    // The no-sixth message stays away here: the payments are zero and the sixth of 5800 is still
    // present.
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(g_Calc.SZFixTab00, 5800);
    EXPECT_EQ(g_Calc.SZVarTab000, 0);
    EXPECT_EQ(g_Calc.SZVarTab001, 0);
    EXPECT_EQ(g_Calc.SZFixTab01, 0);
    EXPECT_EQ(g_Calc.SZFixTab04, 0);
    EXPECT_EQ(g_Calc.Sonderzahlungstext, "SZ LSt u. SV als Sonderzahlung");
}

TEST_F(SZSheetTest, CancelKeepsWhatTheTextFieldTookAndDropsTheRest) {
    g_Calc.Sonderzahlungstext = "Bilanzgeld";
    const int result = Run([](CSZSheet& sheet) {
        TypeAndLeave(Amount(sheet, "edit1273"), "1500", Amount(sheet, "edit1274"));
        auto* text = Field<QLineEdit>(sheet, "edit1275");
        // The text field writes to g_Calc as soon as it is left, whereas the amount typed above
        // waits for OK. Cancel therefore drops the 1500 but cannot take the text back.
        TypeAndLeave(text, "", Amount(sheet, "edit1274"));
        EXPECT_EQ(text->text(), "SZ LSt u. SV als Sonderzahlung") << "an emptied text takes the default";
        QTest::mouseClick(sheet.GetButton(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(g_Calc.Sonderzahlungstext, "SZ LSt u. SV als Sonderzahlung") << "taken when the field was left";
    EXPECT_EQ(g_Calc.SZVarTab000, 0);
}

TEST_F(SZSheetTest, FieldsByPeriodKey) {
    struct Case { const char* name; int year, month; bool beitrag, praemien, ersatz; };
    // The flags change independently. December 2012 and January 2013 bracket the start of the
    // contribution field, June 2000 still lacks the substitute sixth, and by January 2016 the
    // premium field is disabled.
    const Case cases[] = {
        {"June 2000", 2000, 6, false, true, false},
        {"December 2012", 2012, 12, false, true, true},
        {"January 2013", 2013, 1, true, true, true},
        {"January 2016", 2016, 1, true, false, true},
    };
    for (const Case& c : cases) {
        SetPeriod(c.year, c.month, 0);
        // Both values are present in every period. A field showing "0,00" therefore proves that
        // the page suppressed the value for that period, not that there was nothing to show.
        g_Calc.ErsatzSechstel = 432.1;
        g_Calc.SZFixTab04 = 55.5;
        Run([&c](CSZSheet& sheet) {
            EXPECT_EQ(Amount(sheet, "edit5457")->isEnabled(), c.beitrag) << c.name;
            EXPECT_EQ(Field<QLabel>(sheet, "label5933")->isEnabled(), c.beitrag) << c.name;
            EXPECT_EQ(Shown(sheet, "edit5457"), c.beitrag ? "55,50" : "0,00") << c.name;
            EXPECT_EQ(Amount(sheet, "edit5468")->isEnabled(), c.praemien) << c.name;
            EXPECT_EQ(Shown(sheet, "edit1280"), c.ersatz ? "432,10" : "0,00") << c.name;
            EXPECT_TRUE(Amount(sheet, "edit1280")->isReadOnly()) << c.name;
            EXPECT_TRUE(Amount(sheet, "edit5446")->isButtonShown()) << c.name;
        });
    }
}

TEST_F(SZSheetTest, WeeksSinceTheYearStartAndTheEmployeesDates) {
    SetPeriod(2018, 3, 15);
    EmployeeMasterData employee;
    employee.Id = 7;
    employee.EintrittJahr = 2018, employee.EintrittMonat = 2, employee.EintrittTag = 10;
    employee.AustrittJahr = 2018, employee.AustrittMonat = 9, employee.AustrittTag = 20;
    employee.Ausgetreten = 1;
    Run(
        [](CSZSheet& sheet) {
            // 31 + 28 + 15 days.
            EXPECT_EQ(Shown(sheet, "edit5155"), "74");
            // 74 days are 10 full weeks (70 days) and the 4 remaining days checked in the next
            // line.
            EXPECT_EQ(Shown(sheet, "edit5180"), "10");
            EXPECT_EQ(Shown(sheet, "edit5181"), "4");
            EXPECT_EQ(Field<QLabel>(sheet, "label5830")->text(), "01.01.2018");
            EXPECT_EQ(Field<QLabel>(sheet, "label5831")->text(), "15.03.2018");
            EXPECT_EQ(Field<QDateEdit>(sheet, "date5829")->date(), QDate(2018, 2, 10));
            // With Ausgetreten set, the end picker takes the leaving date even though it lies
            // after the period's end of 15 March.
            EXPECT_EQ(Field<QDateEdit>(sheet, "date5128")->date(), QDate(2018, 9, 20));
        },
        &employee);

    // The leaving date stays filled in and only the flag changes, so the flag alone decides
    // whether that date is used.
    employee.Ausgetreten = 0;
    Run(
        [](CSZSheet& sheet) {
            EXPECT_EQ(Field<QDateEdit>(sheet, "date5128")->date(), QDate(2018, 3, 15)) << "not left: the period's end";
        },
        &employee);
    // Run passes a null employee when none is given. The start picker then falls back to the first
    // day of the period's year instead of an entry date.
    Run([](CSZSheet& sheet) {
        EXPECT_EQ(Field<QDateEdit>(sheet, "date5829")->date(), QDate(2018, 1, 1)) << "no employee";
    });
}

TEST_F(SZSheetTest, SpanOfTheDatePickers) {
    Run([this](CSZSheet& sheet) {
        auto* von = Field<QDateEdit>(sheet, "date5829");
        auto* bis = Field<QDateEdit>(sheet, "date5128");
        auto* other = Amount(sheet, "edit1273");
        struct Case { QDate von, bis; const char* days; const char* weeks; const char* rest; };
        // Both end dates count: 1 to 3 March is 3 days, and 1 to 10 March is 10 days, giving 1
        // week and 3 days. 1 to 14 January divides evenly into 2 weeks with no rest.
        for (const Case& c : {Case{{2018, 3, 1}, {2018, 3, 3}, "3", "0", "3"},
                              Case{{2018, 3, 1}, {2018, 3, 10}, "10", "1", "3"},
                              Case{{2018, 1, 1}, {2018, 1, 14}, "14", "2", "0"}}) {
            von->setDate(c.von);
            // The end picker gets the focus before its date changes and loses it afterwards, as it
            // would when a user edits it. The span is read only after that change of focus has
            // been processed.
            bis->setFocus();
            bis->setDate(c.bis);
            other->setFocus();
            QCoreApplication::processEvents();
            EXPECT_EQ(Shown(sheet, "edit5182"), c.days) << c.days;
            EXPECT_EQ(Shown(sheet, "edit5183"), c.weeks) << c.days;
            EXPECT_EQ(Shown(sheet, "edit5184"), c.rest) << c.days;
        }
        EXPECT_TRUE(messages.shown().empty());

        bis->setFocus();
        // The start is still 1 January 2018 from the last row, so this end date lies one day
        // before it. The sheet reports it, moves the focus back to the start picker and leaves the
        // span at the 14 days computed before.
        bis->setDate(QDate(2017, 12, 31));
        other->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "Ungültiges Datum");
        EXPECT_EQ(messages.shown()[0].style, platform::ui::MB_OK);
        EXPECT_TRUE(von->hasFocus());
        EXPECT_EQ(Shown(sheet, "edit5182"), "14") << "the span keeps its values";
    });
}

// The span's calendar fields read a date typed after one click as a whole; an impossible one is
// refused with a message, and field and span keep their values. One clerk's steps, in order.
TEST_F(SZSheetTest, TheSpanFieldsTakeAWholeTypedDateOrRefuseIt) {
    Run([this](CSZSheet& sheet) {
        struct Step {
            const char* field;
            const char* typed;
            // An invalid QDate in bis and a null days mean "not checked". The first step uses
            // both, because only the start date has been typed by then.
            QDate von, bis;
            const char* days;
            std::vector<std::string> told;
        };
        const std::string refused = "\" ist kein gültiges Datum.";
        // The steps build on each other: each refused date has to leave the values of the step
        // before. After 31 March is accepted, "31.02.2018" and "00.13.2018" both keep the span at
        // 31 days, and only the last step changes it to 10. That one also shows that a month
        // without its leading zero is accepted.
        const Step steps[] = {
            {"date5829", "01.03.2018", {2018, 3, 1}, {}, nullptr, {}},
            {"date5128", "31.03.2018", {2018, 3, 1}, {2018, 3, 31}, "31", {}},
            {"date5829", "31.02.2018", {2018, 3, 1}, {2018, 3, 31}, "31", {"\"31.02.2018" + refused}},
            {"date5128", "00.13.2018", {2018, 3, 1}, {2018, 3, 31}, "31", {"\"00.13.2018" + refused}},
            {"date5128", "10.3.2018", {2018, 3, 1}, {2018, 3, 10}, "10", {}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.field) + " " + step.typed);
            // Clearing per step lets the comparison at the end of the loop cover the exact list of
            // messages, so an unexpected message in an accepted step fails too.
            messages.clear();
            auto* date = Field<QDateEdit>(sheet, step.field);
            // One click near the left edge puts the cursor at the start of the date. The whole
            // date is then typed without selecting anything, and Tab leaves the field to complete
            // the entry.
            QTest::mouseClick(date->findChild<QLineEdit*>(), Qt::LeftButton, {}, QPoint(8, date->height() / 2));
            ASSERT_TRUE(date->hasFocus());
            QTest::keyClicks(date, step.typed);
            QTest::keyClick(date, Qt::Key_Tab);
            QCoreApplication::processEvents();
            const auto text = [](QDate d) { return d.toString(QStringLiteral("dd.MM.yyyy")).toStdString(); };
            EXPECT_EQ(text(Field<QDateEdit>(sheet, "date5829")->date()), text(step.von));
            if (step.bis.isValid()) {
                EXPECT_EQ(text(Field<QDateEdit>(sheet, "date5128")->date()), text(step.bis));
            }
            if (step.days) {
                EXPECT_EQ(Shown(sheet, "edit5182").toStdString(), step.days);
            }
            EXPECT_EQ(messages.texts(), step.told);
        }
    });
}

TEST_F(SZSheetTest, ContributionInsideTheSixthWhenEarlierMonthsAreLeft) {
    const double hbg = g_Calc.Hoechstbeitragsgrundlage;
    ASSERT_EQ(hbg, 5130) << "the maximum monthly base of 2018";
    struct Case { const char* name; const char* svBase; const char* sz; const char* overhang; double base; };
    // The base is the smallest of three limits: the SV base, two maximum monthly bases (10260),
    // and the special payments less the overhang. The rows give min(4000, 10260, 8000) = 4000,
    // min(12000, 10260, 15000) = 10260 and min(6000, 10260, 4500) = 4500, so each limit decides
    // once.
    const Case cases[] = {
        {"SV base smallest", "4000", "9000", "1000", 4000},
        {"cap of two maximum bases", "12000", "15000", "0", 2 * 5130},
        {"what stayed inside the sixth", "6000", "7000", "2500", 4500},
    };
    const double percent = g_Calc.GetSVSZProzent(true, true);
    EXPECT_NEAR(percent, 17.12, 1e-9) << "employee SV on special payments, white-collar 2018";
    for (const Case& c : cases) {
        Run([&c](CSZSheet& sheet) {
            auto* next = Amount(sheet, "edit1273");
            TypeAndLeave(Amount(sheet, "edit5456"), c.svBase, next);
            TypeAndLeave(Amount(sheet, "edit5449"), c.sz, next);
            TypeAndLeave(Amount(sheet, "edit5452"), c.overhang, next);
            // Exact() is compared because the visible text has only two decimals. In the second
            // row 10260 * 17.12 % is 1756.512, which the text cannot show in full.
            auto* beitrag = Field<ExactAmountEdit>(sheet, "edit5457");
            EXPECT_NEAR(beitrag->Exact(), c.base * 17.12 * 0.01, 1e-9) << c.name;
            TypeAndLeave(Amount(sheet, "edit1273"), "100", Amount(sheet, "edit1274"));
            // A sixth is entered along with the holiday pay, because OK with payments but no sixth
            // would bring up the message and zero the sixth fields.
            TypeAndLeave(Amount(sheet, "edit5446"), "6000", Amount(sheet, "edit1274"));
            PressOK(sheet);
        });
        // Only the second row can tell a rounded result from an unrounded one: 684.8 and 770.4
        // have no third decimal, while 1756.512 does.
        EXPECT_NEAR(g_Calc.SZFixTab04, c.base * 0.1712, 1e-9) << c.name << ": taken unrounded";
    }
}

TEST_F(SZSheetTest, CopyFromTheContextMenu) {
    g_Calc.SZVarTab000 = 1500;
    g_Calc.SZVarTab001 = 1500.5;
    g_Calc.Sonderzahlungstext = "Bilanzgeld";
    g_Calc.SZVarTab400 = 250;
    g_Calc.SZAltersteilzeit = 12.34;
    g_Calc.SZVarTab401 = 100;
    g_Calc.SZVarTab402 = 200;
    g_Calc.SZFixTab00 = 6123.45;
    g_Calc.ErsatzSechstel = 0;
    g_Calc.SZFixTab01 = 1000;
    g_Calc.SZFixTab03 = 1000;
    g_Calc.SZFixTab04 = 171.2;
    QApplication::clipboard()->clear();
    Run([](CSZSheet& sheet) {
        CSZUZWRPage* page = sheet.UZWRPage();
        // The timer is set up and started before the context menu event is sent, because an open
        // menu can hold control in its own event loop. The timer still fires there and operates
        // the menu.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // No popup is open yet, so the next tick tries again. Once one is found, the timer
            // stops first, so that the menu is not operated twice.
            if (!menu) return;
            poll.stop();
            EXPECT_EQ(menu->objectName(), "menu715");
            ASSERT_EQ(menu->actions().size(), 1);
            EXPECT_EQ(menu->actions()[0]->text(), "&Kopieren");
            // Return triggers the action that is currently active, so it has to be made active
            // first.
            menu->setActiveAction(menu->actions()[0]);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        poll.start(5);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), page->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(page, &event);
    });
    // Each row is a caption, a tab and the amount as displayed, with blank lines between the
    // groups. Rows with a zero amount are kept, and the free text "Bilanzgeld" serves as the
    // caption of its own amount of 250.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "UZ/WR\n\n"
              "Sonderzahlung § 67 (1,2) EStG (SV als SZ)\n"
              "Urlaubsgeld\t1.500,00\n"
              "Weihnachtsremuneration\t1.500,50\n"
              "Bilanzgeld\t250,00\n\n"
              "Altersteilzeit 25% Sonderzahlung\t12,34\n"
              "SZ einmalig (LSt gem § 67 (1,2), SV lfd)\t100,00\n"
              "SZ einmalig (LSt gem § 67 (1,2), SV frei)\t200,00\n"
              "Prämien für Verbesserung, Erfindungen\t0,00\n\n"
              "Jahressechstel\t6.123,45\n"
              "Jahressechstel aus Ersatzleistung laufend (wird berechnet)\t0,00\n"
              "SZ aus Vormonaten für LSt Berechnung\t1.000,00\n"
              "Jahressechstelüberhang in den Vormonaten\t0,00\n"
              "SV Bemessung aus SZ in den Vormonaten\t1.000,00\n"
              "SV Beitrag im Jahressechstel\t171,20\n");
}

TEST_F(SZSheetTest, HelpTopicsOfTheSheetAndThePage) {
    g_nHelpContext = 10;
    int meanwhile = 0;
    Run([&meanwhile](CSZSheet& sheet) {
        // The global help context is read while the sheet is open: it must be 30 inside and return
        // to the caller's 10 after closing. F1 yields topic 650 from a field on the page as well
        // as from the sheet's own button.
        meanwhile = g_nHelpContext;
        QTest::keyClick(Amount(sheet, "edit1273"), Qt::Key_F1);
        QTest::keyClick(sheet.GetButton(QDialogButtonBox::Ok), Qt::Key_F1);
    });
    EXPECT_EQ(meanwhile, 30);
    EXPECT_EQ(g_nHelpContext, 10);
    EXPECT_EQ(help.topicIds(), (std::vector<int>{650, 650}));
}

TEST_F(SZSheetTest, TheSixthButtonTakesTheDialogsResults) {
    SetPeriod(2018, 3, 0);
    Run([this](CSZSheet& sheet) {
        // This second hook handles a dialog opened from within the sheet. It must be in place
        // before the click on the button, since the click does not return until that dialog is
        // closed.
        WhenDialogShown dialog(CSechstelberechnung::staticMetaObject, [](QDialog& d) {
            auto& sixth = static_cast<CSechstelberechnung&>(d);
            d.activateWindow();
            TypeIntoCell(sixth.Grid(), 2, 2, "3000");
            TypeIntoCell(sixth.Grid(), 3, 2, "2000");
            TypeIntoCell(sixth.Grid(), 4, 2, "2000");
            TypeIntoCell(sixth.Grid(), 2, 3, "3000");
            TypeIntoCell(sixth.Grid(), 2, 4, "3000");
            QTest::mouseClick(d.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        // The button is a child of the amount field itself, so it is looked up there and not on
        // the page.
        auto* button = Amount(sheet, "edit5446")->findChild<QToolButton*>();
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(dialog.ran());
        EXPECT_EQ(Shown(sheet, "edit5446"), "6.000,00");
        EXPECT_EQ(Shown(sheet, "edit5449"), "2.000,00");
        EXPECT_EQ(Shown(sheet, "edit5456"), "2.000,00");
        EXPECT_EQ(Shown(sheet, "edit5452"), "0,00");
        // The values taken over also trigger the contribution: the smallest of 2000, 10260 and
        // 2000 - 0 is 2000, which gives 342.40. The user does not have to leave a field for that.
        EXPECT_NEAR(Field<ExactAmountEdit>(sheet, "edit5457")->Exact(), 2000 * 0.1712, 1e-9);
        EXPECT_TRUE(messages.shown().empty());
    });
}

TEST_F(SZSheetTest, TabsByPeriodKey) {
    struct Case { int year, month; std::vector<QString> captions; };
    // December 2000 and January 2001 bracket the arrival of the "Vergleich" tab, and the 2010 row
    // adds "Buak" at the end. Tab indexes therefore depend on the period.
    const Case cases[] = {
        {2000, 12, {"UZ/WR", "Kündigungsent.", "Url.Ersatzl.", "Abfertig.", "Sozial/PensAbf."}},
        {2001, 1, {"UZ/WR", "Kündigungsent.", "Vergleich", "Url.Ersatzl.", "Abfertig.", "Sozial/PensAbf."}},
        {2010, 1, {"UZ/WR", "Kündigungsent.", "Vergleich", "Url.Ersatzl.", "Abfertig.", "Sozial/PensAbf.", "Buak"}},
    };
    for (const Case& c : cases) {
        SetPeriod(c.year, c.month, 0);
        Run([&c](CSZSheet& sheet) {
            std::vector<QString> captions;
            for (int i = 0; i < sheet.GetTabControl()->count(); ++i) captions.push_back(sheet.GetTabControl()->tabText(i));
            EXPECT_EQ(captions, c.captions) << g_Calc.ParamZeitraum;
            // The second tab has the same caption in all three periods, so the captions cannot
            // show which page is behind it. The page pointer can: it is set only in the 2000 case.
            EXPECT_EQ(sheet.BelastProcPage() != nullptr, c.year == 2000) << "the old periods' notice caption";
            // Every page must exist as soon as the sheet opens, although only the first tab is
            // visible. Clearing and OK also work on pages the user never visited.
            for (int i = 0; i < sheet.GetPageCount(); ++i) EXPECT_TRUE(sheet.GetPage(i)->IsCreated()) << i;
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
        });
    }
}

TEST_F(SZSheetTest, LoeschenClearsEveryPageAndReturnsToTheActiveTab) {
    SetPeriod(2012, 7, 0);
    g_Calc.SZVarTab000 = 1500;
    g_Calc.Kueent = 3000;
    g_Calc.Vergleichlfdbezug = 7000;
    g_Calc.ErsatzLfdBezug = g_Calc.LfdBezug = 2500;
    g_Calc.Jahreaktuell = 10;
    g_Calc.Sozialplan = 8000;
    g_Calc.BuakBezug = 900;
    Run([](CSZSheet& sheet) {
        // This local type hides the fixture's Field helper inside the lambda. Each entry carries
        // its page because edit1282 appears on two of them.
        struct Field { QWidget* page; const char* name; };
        const Field fields[] = {{sheet.UZWRPage(), "edit1273"},     {sheet.KuentPage(), "edit1282"},
                                {sheet.VergleichPage(), "edit1282"}, {sheet.ErsatzPage(), "edit1259"},
                                {sheet.AbfPage(), "edit5706"},       {sheet.PensionabfPage(), "edit5702"},
                                {sheet.BuakPage(), "edit5703"}};
        const auto shown = [](const Field& f) {
            return f.page->findChild<CNumEdit*>(QString::fromLatin1(f.name))->text();
        };
        // Every field must show a value before the clearing. Otherwise the "0,00" check at the end
        // would also pass for a field that was never filled.
        for (const Field& f : fields) EXPECT_NE(shown(f), "0,00") << f.name;
        // In this period index 4 is "Abfertig." and index 6 is "Buak". Both the sheet's own index
        // and the tab control have to be back on the tab that was active before the clearing.
        for (const int active : {4, 6}) {
            sheet.SetActivePage(active);
            QTest::mouseClick(sheet.LoeschenButton(), Qt::LeftButton);
            EXPECT_EQ(sheet.GetActiveIndex(), active);
            EXPECT_EQ(sheet.GetTabControl()->currentIndex(), active);
        }
        for (const Field& f : fields) EXPECT_EQ(shown(f), "0,00") << f.page->objectName().toStdString();
        PressOK(sheet);
    });
    EXPECT_EQ(g_Calc.SZVarTab000, 0);
    EXPECT_EQ(g_Calc.Kueent, 0);
    EXPECT_EQ(g_Calc.Vergleichlfdbezug, 0);
    EXPECT_EQ(g_Calc.LfdBezug, 0);
    EXPECT_EQ(g_Calc.Jahreaktuell, 0);
    EXPECT_EQ(g_Calc.Sozialplan, 0);
    EXPECT_EQ(g_Calc.BuakBezug, 0);
}

TEST_F(SZSheetTest, PagesNeverShownWriteTheirValuesOnOK) {
    struct Case { int year; };
    // The two years put different pages behind the second tab: the burden percentage in 2000, the
    // notice compensation in 2012. The checks after OK split accordingly.
    for (const Case& c : {Case{2000}, Case{2012}}) {
        SetPeriod(c.year, 7, 0);
        g_Calc.Kueent = 3000;
        g_Calc.Vergleichlfdbezug = 7000;
        g_Calc.Sozialplan = 8000;
        g_Calc.BuakBezug = 900;
        g_Calc.BPKueent = 40000;
        // What the pages compute or write on OK, so that OK shows in it.
        g_Calc.KueentGesamt = 0;
        g_Calc.BuakBezug = 0;
        g_Calc.BuakBezugSz = 0;
        g_Calc.BPTage = 0;
        g_Calc.BPLStbgbisher = 0;
        g_Calc.BelastungJahr = 1999;
        Run([](CSZSheet& sheet) {
            // Staying on the first tab is the point of the test: the other pages have to write
            // their values without ever having been displayed.
            sheet.SetActivePage(0);
            PressOK(sheet);
        });
        if (c.year == 2012) {
            // KueentGesamt was zero before the sheet opened, so 3000 can only come from the notice
            // page's work on OK.
            EXPECT_EQ(g_Calc.KueentGesamt, 3000) << "notice compensation";
            EXPECT_EQ(g_Calc.Vergleichlfdbezug, 7000);
            EXPECT_EQ(g_Calc.Vergleichtage, 30) << "the settlement recomputed on OK";
        } else {
            EXPECT_EQ(g_Calc.BPKueent, 40000) << "burden percentage";
            EXPECT_EQ(g_Calc.BelastungJahr, 1999);
        }
        EXPECT_EQ(g_Calc.Sozialplan, 8000) << c.year;
    }
}

TEST_F(SZSheetTest, CancelAfterLoeschenKeepsTheCalculatorFieldsResetAtOnce) {
    SetPeriod(2012, 7, 0);
    g_Calc.Kueent = 3000;
    g_Calc.Sozialplan = 8000;
    g_Calc.SozialplanTarif = 500;
    g_Calc.Pensionsabfindung = 5000;
    g_Calc.JahreGesamt = 20;
    g_Calc.SZVarTab200 = 50;
    g_Calc.ErsatzBrutto2Bezug = g_Calc.UAUEBrutto2Bezug = 600;
    g_Calc.ErsatzSVTage = 8;
    // Clearing acts in two stages. Some calculator fields are reset immediately by the button and
    // stay zero after Cancel, while Pensionsabfindung and Kueent are emptied only on screen and
    // would need OK to be stored.
    const int result = Run([](CSZSheet& sheet) {
        QTest::mouseClick(sheet.LoeschenButton(), Qt::LeftButton);
        QTest::mouseClick(sheet.GetButton(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // Severance, holiday compensation and social plan.
    EXPECT_EQ(g_Calc.JahreGesamt, 0);
    EXPECT_EQ(g_Calc.SZVarTab200, 0);
    EXPECT_EQ(g_Calc.UAUEBrutto2Bezug, 0);
    EXPECT_EQ(g_Calc.ErsatzSVTage, 0);
    EXPECT_EQ(g_Calc.Sozialplan, 0);
    EXPECT_EQ(g_Calc.SozialplanTarif, 0);
    // The cleared screens themselves are not taken.
    EXPECT_EQ(g_Calc.Pensionsabfindung, 5000);
    EXPECT_EQ(g_Calc.Kueent, 3000);
}

// The sheet for the employee of the running program's input page, as its special-payments button opens it.
class SZSheetInputPageTest : public InputPageTest {};

TEST_F(SZSheetInputPageTest, WhatTheSheetWroteEntersTheMonthAfterOKAndAfterCancel) {
    const long id = AddEmployee();
    ChooseEmployee(id);
    messages.clear();
    // The net pay before any special payment is the baseline for both passes of the loop.
    const double netBefore = g_Calc.Nettobezug;
    ASSERT_GT(netBefore, 0);

    // The order matters: OK runs first and stores 1500, and the Cancel pass then has to find that
    // value unchanged. It types 2500, so an amount wrongly taken over would show.
    for (const bool ok : {true, false}) {
        WhenDialogShown when(CSZSheet::staticMetaObject, [ok](QDialog& dialog) {
            auto& sheet = static_cast<CSZSheet&>(dialog);
            dialog.activateWindow();
            auto* holiday = sheet.findChild<CNumEdit*>("edit1273");
            auto* sixth = sheet.findChild<CNumEdit*>("edit5446");
            TypeAndLeave(holiday, ok ? "1500" : "2500", sixth);
            TypeAndLeave(sixth, "6000", holiday);
            QTest::mouseClick(sheet.GetButton(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        // The click opens the sheet and returns only after it has closed, so the hook above must
        // already be waiting.
        ASSERT_TRUE(ClickMonthButton(9));
        ASSERT_TRUE(when.ran());
        EXPECT_EQ(g_Calc.SZVarTab000, 1500) << (ok ? "OK" : "Cancel: the values of the OK before");
        EXPECT_EQ(g_Calc.SZFixTab00, 6000);
        // The margin is below the 1500 of holiday pay because deductions come off it. The check
        // proves that the payment entered the month without fixing the exact net amount.
        EXPECT_GT(g_Calc.Nettobezug, netBefore + 1000) << "the holiday pay is in the month";
        // The monthly grid has to show the recalculated net as well, so after either button the
        // display agrees with g_Calc.
        EXPECT_EQ(page->MonthlyGrid()->formattedText(2, 20), FormatBetrag(g_Calc.Nettobezug));
    }
    EXPECT_TRUE(messages.shown().empty());
}
