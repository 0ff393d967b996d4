// Every dialog of the library opened offscreen with long, real-looking values: no label, button,
// list or field may be narrower than its text, and every dialog still fits a 1024x768 screen.

#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "benefit_dialogs_lib/CDienstWohnungAb2009.h"
#include "benefit_dialogs_lib/CDienstWohnungDlg.h"
#include "benefit_dialogs_lib/CEinkommensteuerrechnerDlg.h"
#include "benefit_dialogs_lib/CLohnsteuerrechnerDlg.h"
#include "benefit_dialogs_lib/CNebenkostenDlg.h"
#include "benefit_dialogs_lib/CSachbezugKfzDlg.h"
#include "benefit_dialogs_lib/CStockOptionDlg.h"
#include "benefit_dialogs_lib/CZinsersparnisDlg.h"
#include "benefit_dialogs_lib/tests/TaxCalculatorTestSupport.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/ui/MessageBox.h"

using namespace dorvani_test;

namespace {

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> open;
    std::function<void(QDialog&)> fill;  // long values typed as the clerk would
};

void EnterAll(QDialog& dialog, std::initializer_list<std::pair<int, const char*>> values) {
    ShowActive(dialog);
    for (const auto& [id, text] : values) Enter(dialog, id, text);
}

class DialogTextsTest : public GermanNumbers {};

// Every dialog of the library in each of its modes.
std::vector<DialogCase> Dialogs() {
    return {
        {"car benefit", [] { return std::make_unique<CSachbezugKfzDlg>(2017, 1, true); },
         [](QDialog& d) { EnterAll(d, {{30066, "121000"}, {30071, "12500"}, {30072, "2400"}, {30101, "1850"}}); }},
        {"car benefit with logbook", [] { return std::make_unique<CSachbezugKfzDlg>(2016, 1, false); },
         [](QDialog& d) {
             EnterAll(d, {{30066, "121000"}});
             Click(d, 30067);
             Enter(d, 30068, "1250");
         }},
        {"car pool in 2014", [] { return std::make_unique<CSachbezugKfzDlg>(2014, 3, true); },
         [](QDialog& d) {
             ShowActive(d);
             Click(d, 30104);
             Enter(d, 30066, "121000");
         }},
        {"apartment until 2008", [] { return std::make_unique<CDienstWohnungDlg>(2006, true); },
         [](QDialog& d) { EnterAll(d, {{30040, "145"}, {30042, "1850"}}); }},
        {"apartment from 2009", [] { return std::make_unique<CDienstWohnungAb2009>(2010, true); },
         [](QDialog& d) { EnterAll(d, {{30040, "145"}}); }},
        {"rented apartment from 2009", [] { return std::make_unique<CDienstWohnungAb2009>(2015, true); },
         [](QDialog& d) {
             ShowActive(d);
             Click(d, 30067);
             Enter(d, 30040, "145");
             Enter(d, 30042, "1850");
         }},
        {"interest saving", [] { return std::make_unique<CZinsersparnisDlg>(2012); },
         [](QDialog& d) { EnterAll(d, {{30045, "250000"}, {30043, "1000"}}); }},
        {"stock options", [] { return std::make_unique<CStockOptionDlg>(2006, false); }, [](QDialog&) {}},
        {"wage costs", [] { return std::make_unique<CNebenkostenDlg>(2018, 3, 9, true); }, [](QDialog&) {}},
        {"wage costs in schilling", [] { return std::make_unique<CNebenkostenDlg>(2001, 6, 9, true); },
         [](QDialog&) {}},
        {"wage tax", [] { return std::make_unique<CLohnsteuerrechnerDlg>(2016, 6); },
         [](QDialog& d) {
             ShowActive(d);
             EnterAmount(d, 118, "120000");
             EnterAmount(d, 5727, "65");
         }},
        {"income tax", [] { return std::make_unique<CEinkommensteuerrechnerDlg>(2016, 1); },
         [](QDialog& d) {
             ShowActive(d);
             EnterAmount(d, 118, "1250000");
         }},
    };
}

// What a clerk types for the largest value a number field takes: all its digits nines.
QString LargestTyped(const QLineEdit& field) {
    const int decimals = field.property("decimals").toInt();
    QString text(field.property("integerDigits").toInt(), QLatin1Char('9'));
    if (decimals > 0) text += QLatin1Char(',') + QString(decimals, QLatin1Char('9'));
    return text;
}

}  // namespace

TEST_F(DialogTextsTest, EveryDialogShowsItsTextsWhole) {
    platform::ui::ScriptedMessages messages;  // a refused value must not block the run
    for (const DialogCase& c : Dialogs()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.open();
        c.fill(*dialog);
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTexts(*dialog)), "");
        // Each still fits the smallest screen the program supports, frame and task bar allowed for.
        EXPECT_LE(dialog->width(), 1000);
        EXPECT_LE(dialog->height(), 720);
    }
}

// Every number field that takes input holding the largest value it takes: every value the
// dialog works out from them is shown whole, however many digits it has.
TEST_F(DialogTextsTest, EveryResultOfTheLargestInputsIsShownWhole) {
    platform::ui::ScriptedMessages messages;  // a refused value must not block the run
    for (const DialogCase& c : Dialogs()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.open();
        c.fill(*dialog);
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
            if (!field->inherits("NumberEdit") || field->isReadOnly() || !field->isEnabled() ||
                !field->isVisibleTo(dialog.get())) {
                continue;
            }
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, LargestTyped(*field));
            QTest::keyClick(field, Qt::Key_Tab);
        }
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTexts(*dialog)), "");
        EXPECT_LE(dialog->width(), 1000);
        EXPECT_LE(dialog->height(), 720);
    }
}
