#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/payroll_input/CLstbearbeitung.h"
#include "payroll_app/payroll_input/CMonatsDlg.h"
#include "payroll_app/payroll_input/CTageComboBox.h"
#include "platform/ui/Help.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/ui/CNumEdit.h"

using platform::ui::testing::WhenDialogShown;

namespace {

template <typename T>
T& Child(QDialog& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!child) {
        ADD_FAILURE() << "no control " << name;
        std::abort();  // inside the dialog's event loop there is no way to end just this test
    }
    return *child;
}

void Click(QDialog& dialog, const char* name) { QTest::mouseClick(&Child<QPushButton>(dialog, name), Qt::LeftButton); }

// The space bar: a click in the middle of a stretched check box would miss its text.
void Toggle(QDialog& dialog, const char* name) { QTest::keyClick(&Child<QCheckBox>(dialog, name), Qt::Key_Space); }

// Retypes a number field as the user would: select all, then type.
void Retype(CNumEdit& edit, const char* text) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

struct Liabilities {
    int lst, db, dz, kom;
    bool operator==(const Liabilities&) const = default;
};

Liabilities Of(const CTarvCalc& calc) { return {calc.LStpflichtig, calc.DBpflichtig, calc.DZpflichtig, calc.Kompflichtig}; }

void Set(CTarvCalc& calc, Liabilities value) {
    calc.LStpflichtig = value.lst;
    calc.DBpflichtig = value.db;
    calc.DZpflichtig = value.dz;
    calc.Kompflichtig = value.kom;
}

Liabilities Shown(QDialog& dialog) {
    const auto checked = [&](const char* name) { return Child<QCheckBox>(dialog, name).isChecked() ? 1 : 0; };
    return {checked("lstCheck"), checked("dbCheck"), checked("dzCheck"), checked("komCheck")};
}

}  // namespace

TEST(CTageComboBox, OffersTheDaysOfTheMonthAndSelectsTheGivenDay) {
    const struct {
        const char* name;
        int month, year, day;
        int count;
        const char* selected;
    } cases[] = {
        {"February of a leap year to the 29th", 2, 2004, 29, 29, "29"},
        {"February 2005 to the 28th", 2, 2005, 28, 28, "28"},
        {"April from the 1st", 4, 2010, 1, 30, "1"},
        {"December to the 31st", 12, 2010, 31, 31, "31"},
        {"a day past the month's end selects nothing", 2, 2005, 31, 28, ""},
    };
    CTageComboBox box;
    box.Fill(1, 2010, 5);  // every fill starts afresh
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box.Fill(c.month, c.year, c.day);
        ASSERT_EQ(box.count(), c.count);
        EXPECT_EQ(box.currentText(), c.selected);
        for (int i = 0; i < box.count(); ++i) ASSERT_EQ(box.itemText(i), QString::number(i + 1));
    }
}

TEST(CLstbearbeitung, ShowsTheCalculatorsLiabilitiesAndWritesThemBackOnlyOnOk) {
    // Each OK row keeps one flag and ticks the next, so a box wired to another field shows.
    const struct {
        const char* name;
        Liabilities before;
        const char* toggled;
        const char* button;
        int result;
        Liabilities after;
    } cases[] = {
        {"OK: LSt kept, DB ticked", {1, 0, 0, 0}, "dbCheck", "okButton", QDialog::Accepted, {1, 1, 0, 0}},
        {"OK: DB kept, DZ ticked", {0, 1, 0, 0}, "dzCheck", "okButton", QDialog::Accepted, {0, 1, 1, 0}},
        {"OK: DZ kept, Kommunalsteuer ticked", {0, 0, 1, 0}, "komCheck", "okButton", QDialog::Accepted, {0, 0, 1, 1}},
        {"OK: Kommunalsteuer kept, LSt ticked", {0, 0, 0, 1}, "lstCheck", "okButton", QDialog::Accepted, {1, 0, 0, 1}},
        {"Abbrechen", {1, 0, 1, 0}, "lstCheck", "cancelButton", QDialog::Rejected, {1, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc;
        Set(calc, c.before);
        CLstbearbeitung dialog(nullptr, calc);
        Liabilities shown{};
        WhenDialogShown user(CLstbearbeitung::staticMetaObject, [&](QDialog& d) {
            shown = Shown(d);
            Toggle(d, c.toggled);
            EXPECT_EQ(Of(calc), c.before);  // nothing is written while the dialog is open
            Click(d, c.button);
        });
        EXPECT_EQ(dialog.exec(), c.result);
        EXPECT_TRUE(user.ran());
        EXPECT_EQ(shown, c.before);
        EXPECT_EQ(Of(calc), c.after);
    }
}

TEST(CLstbearbeitung, CaptionAndTexts) {
    CTarvCalc calc;
    CLstbearbeitung dialog(nullptr, calc);
    EXPECT_EQ(dialog.windowTitle(), "Tarvenza - Lohnsteuerberechnung");
    EXPECT_EQ(Child<QCheckBox>(dialog, "lstCheck").text(), "LSt pfllichtig");
    EXPECT_EQ(Child<QCheckBox>(dialog, "dbCheck").text(), "DB pfllichtig");
    EXPECT_EQ(Child<QCheckBox>(dialog, "dzCheck").text(), "DZ pflichtig");
    EXPECT_EQ(Child<QCheckBox>(dialog, "komCheck").text(), "Kommunalsteuer pflichtig");
    EXPECT_EQ(Child<QPushButton>(dialog, "okButton").text(), "OK");
    EXPECT_EQ(Child<QPushButton>(dialog, "cancelButton").text(), "Abbrechen");
}

TEST(CMonatsDlg, TheAnnualValueFollowsTheMonthlyOneAndOkHandsItBack) {
    CMonatsDlg dialog;
    dialog.m_strTitle = QStringLiteral("Jahressechstel");
    dialog.m_dJahreswert = 1200;
    dialog.m_dMonatswert = 100;
    std::vector<QString> annual;
    WhenDialogShown user(CMonatsDlg::staticMetaObject, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Jahressechstel");
        auto& monthly = Child<CNumEdit>(d, "monthlyEdit");
        auto& yearly = Child<CNumEdit>(d, "annualEdit");
        EXPECT_EQ(monthly.text(), "100,00");
        EXPECT_EQ(yearly.text(), "1.200,00");
        EXPECT_TRUE(yearly.isReadOnly());
        Retype(monthly, "110");
        annual.push_back(yearly.text());
        QTest::keyClicks(&monthly, ",25");
        annual.push_back(yearly.text());
        Click(d, "okButton");
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(annual, (std::vector<QString>{"1.320,00", "1.323,00"}));
    EXPECT_NEAR(dialog.m_dJahreswert, 1323.00, 0.005);
    EXPECT_NEAR(dialog.m_dMonatswert, 110.25, 0.005);
}

TEST(CMonatsDlg, ShowsTheCallersAnnualValueAsGivenAndCancelKeepsIt) {
    // The caller passes the annual value and its unrounded twelfth.
    CMonatsDlg dialog;
    dialog.m_dJahreswert = 1000;
    dialog.m_dMonatswert = 1000.0 / 12;
    QString shown;
    WhenDialogShown user(CMonatsDlg::staticMetaObject, [&](QDialog& d) {
        EXPECT_EQ(Child<CNumEdit>(d, "monthlyEdit").text(), "83,33");
        shown = Child<CNumEdit>(d, "annualEdit").text();
        Retype(Child<CNumEdit>(d, "monthlyEdit"), "90");
        Click(d, "cancelButton");
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(shown, "1.000,00");
    EXPECT_NEAR(dialog.m_dJahreswert, 1000.00, 0.005);
}

TEST(CMonatsDlg, F1OpensHelpTopic10) {
    platform::ui::HelpRecorder help;
    platform::ui::setHelpNoticeSink([](const std::string&) {});
    CMonatsDlg dialog;
    WhenDialogShown user(CMonatsDlg::staticMetaObject, [&](QDialog& d) {
        QTest::keyClick(&Child<CNumEdit>(d, "monthlyEdit"), Qt::Key_F1);
        EXPECT_TRUE(d.isVisible());
    });
    dialog.exec();
    platform::ui::setHelpNoticeSink({});
    EXPECT_TRUE(user.ran());
    EXPECT_EQ(help.topicIds(), std::vector<int>{10});
}
