/*
 * Drives the severance page and the holiday compensation page inside a real modal property sheet,
 * by typing, clicking and reading the shown text as a user would. Data goes from the global g_Calc
 * into the pages, through their recomputes as fields are left, and back into g_Calc, where the
 * tests check it. The sheet is built inside Run, so the period and the g_Calc values have to be
 * set before that call. Values on the pages can be checked only within the action passed to Run,
 * because the sheet is gone once Run returns. Smaller dialogs opened from field buttons are
 * handled by a second hook, installed before the button is pressed.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/payroll_input/CJahresviertelDlg.h"
#include "payroll_app/payroll_input/CSZAbfPage.h"
#include "payroll_app/payroll_input/CSZErsatzPage.h"
#include "payroll_app/payroll_input/CSonstigeBezuege.h"
#include "payroll_app/payroll_input/tests/SZTestSupport.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/ui/CDateEdit.h"
#include "shared/ui/CNumEdit.h"

using platform::ui::testing::WhenDialogShown;

namespace {

// The two pages in a sheet of their own, joined as the special-payments sheet joins them, with
// the social-plan page's quarter field stood in for by a number.
class PagesSheet : public platform::ui::PropertySheet {
public:
    // Both pages get the same links object, a member of the sheet, so an amount entered on one
    // page can reach the other. Tests also read and type on a page that was not made active by
    // hand, which is why the pages are activated at the start.
    PagesSheet() : platform::ui::PropertySheet(QStringLiteral("Sonderzahlungen")) {
        SetActivateAllPagesAtStart(true);
        ersatz = new CSZErsatzPage;
        abf = new CSZAbfPage;
        links.ersatz = ersatz;
        links.abf = abf;
        links.pensionQuarter = [this](double value) { pensionQuarter = value; };
        ersatz->SetLinks(&links);
        abf->SetLinks(&links);
        AddPage(ersatz);
        AddPage(abf);
    }
    SZPageLinks links;
    CSZErsatzPage* ersatz = nullptr;
    CSZAbfPage* abf = nullptr;
    // The start value -1 differs from the 4000 a test expects here, so a callback that was not
    // called shows up as a failure.
    double pensionQuarter = -1;
};

// The expectation records a failure with the name asked for but does not stop the test, and null
// is still returned. Callers use the result directly, so the name must exist on that page. The
// search is per page because both pages have fields of the same name, such as edit5424.
CNumEdit* Num(QWidget* page, const char* name) {
    auto* edit = page->findChild<CNumEdit*>(QString::fromLatin1(name));
    EXPECT_NE(edit, nullptr) << name;
    return edit;
}
// Returns the text as displayed, so expectations cover the German format and the number of
// decimals too: 7500 is expected as "7.500,00".
QString Shown(QWidget* page, const char* name) { return Num(page, name)->text(); }
template <class W>
W* Child(QWidget* page, const char* name) {
    auto* widget = page->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}
// ASSERT_NE leaves this helper only, not the calling test, and needs a function returning void.
// The mouse click comes back after the dialog behind the button has closed, so callers can check
// the field on the next line.
void PressFieldButton(CNumEdit* edit) {
    auto* button = edit->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}
// QTest clicks the centre of a widget by default. A check box or radio button stretched by a
// layout can have its centre beyond the indicator and text, where Qt ignores the click, so the
// click goes near the top left corner.
void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4)); }

}  // namespace

// Runs one action against a live sheet per call of Run. The calculator is global, so values left
// by one Run are what the next sheet starts from; tests that loop over cases seed the fields they
// depend on again.
class SZAbfPagesTest : public SZCalcTest {
protected:
    int Run(const std::function<void(PagesSheet&)>& action) {
        PagesSheet sheet;
        // The hook has to exist before exec, which blocks until the sheet closes; the action runs
        // from within that event loop. Activating the window and processing events first lets the
        // activation take effect before the action types and moves the focus.
        WhenDialogShown when(platform::ui::PropertySheet::staticMetaObject, [&](QDialog& dialog) {
            dialog.activateWindow();
            QCoreApplication::processEvents();
            action(sheet);
        });
        const int result = sheet.exec();
        // Without this check a sheet that was not shown would pass silently, because the
        // expectations inside the action would not have run.
        EXPECT_TRUE(when.ran());
        return result;
    }
    // OK ends the modal loop and stores the pages' values, so it belongs at the end of an action;
    // what it stored is checked in g_Calc after Run.
    static void PressOK(PagesSheet& sheet) { QTest::mouseClick(sheet.GetButton(QDialogButtonBox::Ok), Qt::LeftButton); }
};

// ---- Quarter bases ----

TEST_F(SZAbfPagesTest, QuarterBasesDialogMonthsEndWithTheBillingMonth) {
    struct Case { int month, year; const char* first; const char* last; };
    // The twelve months run up to and including the billing month. May 2005 gives June 2004 to May
    // 2005 and so crosses a year boundary, while December 2005 stays within one year.
    for (const Case& c : {Case{5, 2005, "Juni 2004", "Mai 2005"}, Case{12, 2005, "Jänner 2005", "Dezember 2005"}}) {
        SetPeriod(c.year, c.month, 0);
        CJahresviertelDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), "Tarvenza - Jahresviertel - Basis");
        // Grid positions are column first, then row. Row 1 is the heading, rows 2 to 13 are the
        // months and row 14 is the total; the constructor alone fills them, as the dialog is not
        // executed here.
        EXPECT_EQ(dialog.Grid().value(1, 1), "Monat");
        EXPECT_EQ(dialog.Grid().value(2, 1), "lfd. Bezug");
        EXPECT_EQ(dialog.Grid().value(1, 2), c.first);
        EXPECT_EQ(dialog.Grid().value(1, 13), c.last);
        EXPECT_EQ(dialog.Grid().value(1, 14), "Gesamt Bezug");
        // Only the amount column of a month row is open for typing. Month names and the total stay
        // locked, since the total is derived from the rows above.
        EXPECT_TRUE(dialog.Grid().isLocked(1, 5));
        EXPECT_FALSE(dialog.Grid().isLocked(2, 5));
        EXPECT_TRUE(dialog.Grid().isLocked(2, 14));
    }
}

TEST_F(SZAbfPagesTest, QuarterBasesDialogTakesAQuarterOfTheSumAndCancelChangesNothing) {
    SetPeriod(2005, 5, 0);
    g_Calc.Jahresviertel = 1234;
    // Cancel goes first, while g_Calc still holds 1234; the accepted pass then overwrites it.
    for (const bool take : {false, true}) {
        // A full copy of the calculator, so that the cancelled pass can be compared field by field
        // and not just on the quarter base.
        const CTarvCalc before = g_Calc;
        double result = -1;
        WhenDialogShown when(CJahresviertelDlg::staticMetaObject, [&](QDialog& d) {
            auto& dialog = static_cast<CJahresviertelDlg&>(d);
            d.activateWindow();
            // The months start at 0 although a quarter base of 1234 is already stored: the dialog
            // does not spread the old value over the rows.
            for (int row = 2; row <= 13; ++row) EXPECT_EQ(dialog.Grid().number(2, row).value_or(-1), 0) << "starts at 0";
            TypeIntoCell(dialog.Grid(), 2, 2, "10000");
            TypeIntoCell(dialog.Grid(), 2, 13, "20000");
            // The total follows the typing at once: 10000 + 20000 = 30000, and a quarter of it,
            // 7500, is what OK hands over.
            EXPECT_EQ(dialog.Grid().number(2, 14).value_or(0), 30000);
            QTest::mouseClick(d.findChild<QPushButton*>(take ? "okButton" : "cancelButton"), Qt::LeftButton);
            result = dialog.Result();
        });
        CJahresviertelDlg dialog;
        const int code = dialog.exec();
        ASSERT_TRUE(when.ran());
        if (take) {
            EXPECT_EQ(code, QDialog::Accepted);
            EXPECT_EQ(result, 7500);
            EXPECT_EQ(g_Calc.Jahresviertel, 7500);
        } else {
            EXPECT_EQ(code, QDialog::Rejected);
            // After Cancel, Result gives the quarter base that was in the calculator before, not a
            // value from the typed months.
            EXPECT_EQ(result, 1234);
            EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), std::vector<std::string>{});
        }
    }
}

TEST_F(SZAbfPagesTest, QuarterBaseButtonsFillTheFieldCancelLeavesIt) {
    SetPeriod(2005, 5, 0);
    g_Calc.Jahresviertel = 1000;
    Run([](PagesSheet& sheet) {
        for (QWidget* page : std::initializer_list<QWidget*>{sheet.abf, sheet.ersatz}) {
            sheet.SetActivePage(static_cast<platform::ui::PropertyPage*>(page));
            for (const bool take : {false, true}) {
                // The button opens a modal dialog, so the hook that types and closes it must be in
                // place before the press. It is created anew in each pass.
                WhenDialogShown when(CJahresviertelDlg::staticMetaObject, [take](QDialog& d) {
                    auto& dialog = static_cast<CJahresviertelDlg&>(d);
                    d.activateWindow();
                    TypeIntoCell(dialog.Grid(), 2, 5, "30000");
                    QTest::mouseClick(d.findChild<QPushButton*>(take ? "okButton" : "cancelButton"), Qt::LeftButton);
                });
                // Sets a known start value before each press, because the accepted pass on the
                // first page leaves 7500 behind. One month of 30000 gives 30000 / 4 = 7500 on OK,
                // and Cancel must keep the 1000.
                Num(page, "edit5424")->setValue(1000);
                PressFieldButton(Num(page, "edit5424"));
                EXPECT_TRUE(when.ran());
                EXPECT_EQ(Shown(page, "edit5424"), take ? "7.500,00" : "1.000,00") << page->objectName().toStdString();
            }
        }
    });
}

// ---- Severance ----

TEST_F(SZAbfPagesTest, SeveranceMonthlyPaysByTheYearsOfTheCurrentEmployment) {
    SetPeriod(2005, 5, 0);
    Run([](PagesSheet& sheet) {
        QWidget* page = sheet.abf;
        sheet.SetActivePage(sheet.abf);
        // TypeAndLeave moves the focus on to the field given last; leaving the edited field is
        // what makes the page recompute.
        TypeAndLeave(Num(page, "edit1259"), "1000", Num(page, "edit5049"));
        struct Case { const char* years; const char* months; };
        // The number of monthly pays changes at 3, 5, 10, 15, 20 and 25 years. The values 2,99 and
        // 24,99 sit just below a step and keep the lower result, so years are not rounded up
        // before the lookup.
        for (const Case& c : {Case{"2,5", "0,00"}, Case{"2,99", "0,00"}, Case{"3", "2,00"}, Case{"5", "3,00"},
                              Case{"10", "4,00"}, Case{"15", "6,00"}, Case{"20", "9,00"}, Case{"24,99", "9,00"},
                              Case{"25", "12,00"}}) {
            TypeAndLeave(Num(page, "edit5706"), c.years, Num(page, "edit5049"));
            EXPECT_EQ(Shown(page, "edit5135"), c.months) << c.years;
        }
        // 2 current and 30 previous years make 32 in total, which would earn 12 monthly pays if
        // the total counted. The result is 0, as previous service does not help to reach the first
        // step.
        TypeAndLeave(Num(page, "edit5706"), "2", Num(page, "edit5049"));
        TypeAndLeave(Num(page, "edit5707"), "30", Num(page, "edit5049"));
        EXPECT_EQ(Shown(page, "edit5135"), "0,00") << "previous service alone";
        // 2,99 years are stored as 2, and 2 + 30 = 32 in total. Rounding instead of truncating
        // would give 3 and 33.
        TypeAndLeave(Num(page, "edit5706"), "2,99", Num(page, "edit5049"));
        PressOK(sheet);
    });
    EXPECT_EQ(g_Calc.AbfertigungMonate, 0);
    EXPECT_EQ(g_Calc.Jahreaktuell, 2) << "truncated when stored";
    EXPECT_EQ(g_Calc.Jahrebisher, 30);
    EXPECT_EQ(g_Calc.JahreGesamt, 32);
}

TEST_F(SZAbfPagesTest, SeveranceClaimPaidAmountAndVoluntaryPart) {
    struct Case { const char* name; int year; const char* paid; const char* claimShown; const char* paidShown; double voluntary; };
    // The claim is 3 × 1234,56 = 3703,68; for 2001 it is rounded to the whole unit 3704. A paid
    // amount of 0 or 1000 is below the claim and is raised to it, while 5000 stays and leaves 5000
    // - 3703,68 = 1296,32 as the voluntary part.
    for (const Case& c : {Case{"2001 whole units", 2001, "0", "3.704,00", "3.704,00", 0},
                          Case{"2002 cents, paid raised", 2002, "1000", "3.703,68", "3.703,68", 0},
                          Case{"paid above the claim stays", 2002, "5000", "3.703,68", "5.000,00", 1296.32}}) {
        SetPeriod(c.year, 5, 0);
        // Reset for each case, so that a voluntary part of an earlier case cannot carry over into
        // this one.
        g_Calc.FrwAbfertigung = 0;
        Run([&c](PagesSheet& sheet) {
            QWidget* page = sheet.abf;
            sheet.SetActivePage(sheet.abf);
            // The paid amount goes in before the claim exists, so the recompute after the next
            // fields has to decide whether to raise it or leave it. Monthly pay and number of pays
            // are typed directly, with no years or base amounts entered.
            TypeAndLeave(Num(page, "edit5450"), c.paid, Num(page, "edit1259"));
            TypeAndLeave(Num(page, "edit1272"), "1234,56", Num(page, "edit1259"));
            TypeAndLeave(Num(page, "edit5135"), "3", Num(page, "edit1259"));
            EXPECT_EQ(Shown(page, "edit1274"), c.claimShown) << c.name;
            EXPECT_EQ(Shown(page, "edit5450"), c.paidShown) << c.name;
            PressOK(sheet);
        });
        EXPECT_DOUBLE_EQ(g_Calc.GesAbfertigung, c.year == 2001 ? 3704 : 3703.68) << c.name;
        // The claim is stored in two fields, and this holds even where the paid amount is higher
        // than the claim.
        EXPECT_DOUBLE_EQ(g_Calc.GesAbfertigung2, g_Calc.GesAbfertigung) << c.name;
        EXPECT_NEAR(g_Calc.FrwAbfertigung, c.voluntary, 1e-9) << c.name;
        EXPECT_EQ(g_Calc.GesMonatsentgelte, 3) << c.name;
    }
}

TEST_F(SZAbfPagesTest, ATypedOtherPayTotalVoidsTheBreakdownAtTheNextRecompute) {
    // Both passes open the breakdown dialog; the second one then types over its total. The parts
    // are seeded inside the loop because the first pass leaves Aufwand at 10.
    for (const bool typed : {false, true}) {
        g_Calc.LStSVpflichtig = 100;
        g_Calc.LSt68pflichtig = 50;
        g_Calc.Schmutz = 25;
        g_Calc.LStpflichtigSVfrei = 0;
        g_Calc.Aufwand = 0;
        g_Calc.AndererBezug = 0;
        Run([typed](PagesSheet& sheet) {
            QWidget* page = sheet.abf;
            sheet.SetActivePage(sheet.abf);
            WhenDialogShown when(CSonstigeBezuege::staticMetaObject, [](QDialog& d) {
                d.activateWindow();
                EXPECT_EQ(d.windowTitle(), "Tarvenza - Andere laufende Bezüge");
                EXPECT_EQ(d.findChild<CNumEdit*>("edit5614")->text(), "25,00");
                // The dialog adds up its parts: 100 + 50 + 25 + 0 + the 10 typed here = 185, which
                // is the total shown on the page after OK.
                TypeAndLeave(d.findChild<CNumEdit*>("edit5617"), "10", d.findChild<CNumEdit*>("edit5618"));
                QTest::mouseClick(d.findChild<QPushButton*>("okButton"), Qt::LeftButton);
            });
            PressFieldButton(Num(page, "edit5425"));
            EXPECT_TRUE(when.ran());
            EXPECT_EQ(Shown(page, "edit5425"), "185,00");
            if (typed) TypeAndLeave(Num(page, "edit5425"), "300", Num(page, "edit1259"));
            // Leaving the base amount triggers the recompute. It gives 2000 + 185 = 2185 with the
            // dialog's total, or 2000 + 300 = 2300 with the typed one.
            TypeAndLeave(Num(page, "edit1259"), "2000", Num(page, "edit5049"));
            EXPECT_EQ(Shown(page, "edit1272"), typed ? "2.300,00" : "2.185,00");
        });
        const std::vector<double> breakdown{g_Calc.LStSVpflichtig, g_Calc.LSt68pflichtig, g_Calc.Schmutz,
                                            g_Calc.LStpflichtigSVfrei, g_Calc.Aufwand};
        // A typed total can no longer be explained by the five parts, so they are zeroed;
        // otherwise they stay as the dialog left them, in the order listed above.
        const std::vector<double> expected =
            typed ? std::vector<double>(5, 0.0) : std::vector<double>{100, 50, 25, 0, 10};
        EXPECT_EQ(breakdown, expected);
    }
}

TEST_F(SZAbfPagesTest, ServicePeriodsAndQuarterDialogsFillTheirFields) {
    SetPeriod(2005, 5, 0);
    Run([](PagesSheet& sheet) {
        QWidget* page = sheet.abf;
        sheet.SetActivePage(sheet.abf);
        int runs = 0;
        // Replaces the service periods dialog with a function: an empty result stands for Cancel,
        // a filled one for OK. The counter is a local of this action, so the runner must not be
        // called after the action has returned.
        sheet.abf->SetDienstzeitenRunner([&runs]() -> std::optional<SZDienstzeiten> {
            ++runs;
            if (runs == 1) return std::nullopt;
            return SZDienstzeiten{4500, 7, 12};
        });
        TypeAndLeave(Num(page, "edit1259"), "2000", Num(page, "edit5049"));
        // The buttons of both year fields lead to the same runner. The first press is cancelled
        // and must leave the field at 0; the second returns a result that fills three fields,
        // whichever button was used.
        PressFieldButton(Num(page, "edit5706"));
        EXPECT_EQ(Shown(page, "edit5706"), "0,00") << "cancelled";
        PressFieldButton(Num(page, "edit5707"));
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(Shown(page, "edit1271"), "4.500,00");
        EXPECT_EQ(Shown(page, "edit5707"), "7,00");
        EXPECT_EQ(Shown(page, "edit5706"), "12,00");
        // The fields set by the runner count like typed ones: 12 current years earn 4 monthly
        // pays, and 4 × 2000 = 8000. The 7 previous years do not raise the step.
        EXPECT_EQ(Shown(page, "edit5135"), "4,00") << "recomputed";
        EXPECT_EQ(Shown(page, "edit1274"), "8.000,00");
    });
}

TEST_F(SZAbfPagesTest, SeveranceOKWritesTheFieldsAndMeasuresTheMonthlyPay) {
    g_Calc.AdrId = 1;
    SetPeriod(2018, 3, 15);
    g_Calc.SvSymbol = 0;
    g_Calc.eCardAnzahl = 0;
    // Differs on purpose from the 3000 typed later: a wage-tax base measured from this field would
    // miss the expected 2456.40.
    g_Calc.Bezug = 1234;
    // This field and the next start at 99 so that the zeros expected after OK prove a reset.
    g_Calc.SZVarTab200 = 99;
    g_Calc.FrwAbfertigungTarif = 99;
    Run([](PagesSheet& sheet) {
        QWidget* page = sheet.abf;
        sheet.SetActivePage(sheet.abf);
        TypeAndLeave(Num(page, "edit1259"), "3000", Num(page, "edit5049"));
        TypeAndLeave(Num(page, "edit1263"), "3000", Num(page, "edit5049"));
        // A yearly special payment counts with a twelfth: 3000 / 12 = 250. The monthly pay is then
        // 3000 + 250 = 3250, and 10 years earn 4 of them, 13000.
        EXPECT_EQ(Shown(page, "edit1266"), "250,00");
        TypeAndLeave(Num(page, "edit1271"), "500", Num(page, "edit1267"));
        TypeAndLeave(Num(page, "edit5424"), "9000", Num(page, "edit1267"));
        TypeAndLeave(Num(page, "edit5706"), "10", Num(page, "edit1267"));
        EXPECT_EQ(Shown(page, "edit1272"), "3.250,00");
        EXPECT_EQ(Shown(page, "edit1274"), "13.000,00");
        PressOK(sheet);
    });
    EXPECT_EQ(g_Calc.LfdBezug, 3000);
    EXPECT_EQ(g_Calc.UZ, 3000);
    EXPECT_EQ(g_Calc.Monatsentgelt, 3250);
    EXPECT_EQ(g_Calc.GesMonatsentgelte, 4);
    EXPECT_EQ(g_Calc.AbfertigungMonate, 4);
    EXPECT_EQ(g_Calc.GesAbfertigung, 13000);
    // The 500 already received is stored further down but does not reduce the claim. As the paid
    // amount was raised to exactly the claim, the voluntary part is 0.
    EXPECT_EQ(g_Calc.GesAbfertigung2, 13000);
    EXPECT_EQ(g_Calc.FrwAbfertigung, 0);
    EXPECT_EQ(g_Calc.ErhalteneAbfertigung, 500);
    // The quarter base is typed once and must end up in both fields.
    EXPECT_EQ(g_Calc.Jahresviertel, 9000);
    EXPECT_EQ(g_Calc.Pensionsjahresviertel, 9000);
    EXPECT_EQ(g_Calc.Jahreaktuell, 10);
    EXPECT_EQ(g_Calc.JahreGesamt, 10);
    EXPECT_EQ(g_Calc.SZVarTab200, 0);
    EXPECT_EQ(g_Calc.FrwAbfertigungTarif, 0);
    // A full month of 3000 current pay in March 2018 has the wage-tax base 2456.40, whatever the billing days.
    EXPECT_NEAR(g_Calc.LStBemessungMonat, 2456.40, 0.005);
}

TEST_F(SZAbfPagesTest, SeveranceCopyText) {
    SetPeriod(2005, 5, 0);
    g_Calc.LfdBezug = 2500;
    g_Calc.AbfSachbezug = 100;
    g_Calc.UZ = 2400;
    g_Calc.WR = 2500;
    g_Calc.SonstSZ = 0;
    g_Calc.Ueberstunden = 150;
    g_Calc.Zulagen = 80;
    g_Calc.Provision = 0;
    g_Calc.AndererBezug = 20;
    g_Calc.Jahreaktuell = 12;
    g_Calc.Jahrebisher = 3;
    g_Calc.ErhalteneAbfertigung = 0;
    g_Calc.Jahresviertel = 7500;
    // Matches the amounts above: 2500 + 100 + 2400 / 12 + 2500 / 12 + 150 + 80 + 20 = 3258.33, and
    // four of these make 13033.32.
    g_Calc.Monatsentgelt = 3258.33;
    g_Calc.GesMonatsentgelte = 4;
    g_Calc.GesAbfertigung = 13033.32;
    g_Calc.FrwAbfertigung = 13033.32;
    std::string text;
    // The text is copied out to a local, because the page no longer exists after Run. In the text,
    // yearly payments carry a second column with their twelfth, such as 208,33 for 2.500,00.
    Run([&text](PagesSheet& sheet) { text = sheet.abf->CopyText(); });
    EXPECT_EQ(text,
              "Abfertigung\n\n"
              "Bezüge\n"
              "lfd. Bezug monatl. (Basis für Abfertigung bzw. Vervielfacher)\t\t\t2.500,00\n"
              "Sachbezug monatlich\t\t\t100,00\n"
              "Urlaubszuschuß jährlich\t2.400,00\tdavon 1/12\t200,00\n"
              "Weihnachtsremuneration jährlich\t2.500,00\tdavon 1/12\t208,33\n"
              "Sonstige Sonderzahlung jährlich\t0,00\tdavon 1/12\t0,00\n"
              "Überstunden (Durchschnitt aus den letzten 3 bis 12 Monaten)\t\t\t150,00\n"
              "Zulagen (Durchschnitt aus 12 Monaten)\t\t\t80,00\n"
              "Provisionen (Durchschnitt aus 12 Monaten)\t\t\t0,00\n"
              "Andere laufende Bezüge (Durchschnitt aus 12 Monaten)\t\t\t20,00\n\n"
              "Jahre aus dem aktuellen Dienstverhältnis\t\t\t12,00\n"
              "Jahre aus Vordienstzeiten\t\t\t3,00\n"
              "Abfertigung aus Vordienstzeiten\t\t\t0,00\n"
              "Jahresviertel gem § 67 (6) 1. Satz EStG\t\t\t7.500,00\n\n"
              "Höhe des Monatsentgelts\t\t\t3.258,33\n"
              "Anzahl der Monatsentgelte\t\t\t4,00\n"
              "Gesetzlicher Abfertigungsanspruch\t\t\t13.033,32\n"
              "Bezahlte Abfertigung (gesetzlich und freiwillig)\t\t\t13.033,32\n");
}

// ---- Holiday compensation ----

class SZErsatzTest : public SZAbfPagesTest {
protected:
    // Exit, start of the holiday year, entitlement and remaining leave typed as a user does.
    static void Enter(QWidget* page, const char* exit, const char* start, const char* entitlement,
                      const char* remaining) {
        // Leaving a field for this one makes the page recompute, so the page passes through four
        // intermediate states; expectations belong after the last entry.
        QWidget* next = Num(page, "edit5050");
        TypeAndLeave(Child<CDateEdit>(page, "date5128"), exit, next);
        TypeAndLeave(Child<CDateEdit>(page, "date17129"), start, next);
        TypeAndLeave(Num(page, "edit1257"), entitlement, next);
        TypeAndLeave(Num(page, "edit1258"), remaining, next);
    }
    // The line is a whole sentence with the number in it, and it is empty when no days are to be
    // paid.
    static QString DaysLine(QWidget* page) { return Child<QLabel>(page, "label1011")->text(); }
};

TEST_F(SZErsatzTest, PaidDaysOfTheNewTreatment) {
    SetPeriod(2005, 3, 0);
    Run([](PagesSheet& sheet) {
        QWidget* page = sheet.ersatz;
        auto* rounding = Child<QCheckBox>(page, "check5925");
        // The box starts as the calculator has it, so it is clicked only when not yet checked; a
        // plain click could switch the rounding off.
        if (!rounding->isChecked()) Click(rounding);
        // 1 January to 31 March 2005 is 90 days, and 25 × 90 / 365 = 6.16. With rounding this
        // becomes 6 whole days.
        Enter(page, "31.03.2005", "01.01.2005", "25", "25");
        EXPECT_EQ(DaysLine(page), "auszuzahlende Urlaubstage: 6,00");
        Click(rounding);
        EXPECT_EQ(DaysLine(page), "auszuzahlende Urlaubstage: 6,16");
        // 30 days left against an entitlement of 25 means 5 from earlier years. They are added
        // without proration: 6.16 + 5 = 11.16.
        TypeAndLeave(Num(page, "edit1258"), "30", Num(page, "edit5050"));
        EXPECT_EQ(DaysLine(page), "auszuzahlende Urlaubstage: 11,16") << "5 days carried over in full";
        EXPECT_FALSE(Child<QCheckBox>(page, "check5590")->isEnabled());
        EXPECT_FALSE(Child<QCheckBox>(page, "check5591")->isChecked());
    });
    // The action does not press OK, so the page has to bring these values into the calculator
    // without it. The 0 reflects the rounding box that was clicked off.
    EXPECT_EQ(g_Calc.ErsatzRundung, 0);
    EXPECT_EQ(g_Calc.UAUEAusDatum.day(), 31);
    EXPECT_EQ(g_Calc.UAUEUrlDatum.year(), 2005);
}

TEST_F(SZErsatzTest, UnitRadiosSetTheDaysAWeekAndTheEntitlement) {
    SetPeriod(2005, 3, 0);
    Run([](PagesSheet& sheet) {
        QWidget* page = sheet.ersatz;
        Enter(page, "31.03.2005", "01.01.2005", "30", "0");
        // Five days a week turn the entitlement of 30 into 25, and six days a week turn it back
        // into 30. In the five-day setting the day count is fixed and its field locked; the third
        // radio button opens it for typing.
        Click(Child<QRadioButton>(page, "radio5615"));
        EXPECT_EQ(Shown(page, "edit1257"), "25");
        EXPECT_EQ(Shown(page, "edit5726"), "5");
        EXPECT_FALSE(Num(page, "edit5726")->isEnabled());
        Click(Child<QRadioButton>(page, "radio5592"));
        EXPECT_EQ(Shown(page, "edit1257"), "30");
        EXPECT_EQ(Shown(page, "edit5726"), "6");
        Click(Child<QRadioButton>(page, "radio5923"));
        EXPECT_TRUE(Num(page, "edit5726")->isEnabled());
        EXPECT_TRUE(Child<QSpinBox>(page, "spin5924")->isEnabled());
        // Typed counts outside 1..7 would divide by zero.
        TypeAndLeave(Num(page, "edit5726"), "9", Num(page, "edit5050"));
        // 9 is pulled down to 7 and 0 up to 1 as the field is left, and the spin box beside it
        // follows the corrected number.
        EXPECT_EQ(Shown(page, "edit5726"), "7");
        TypeAndLeave(Num(page, "edit5726"), "0", Num(page, "edit5050"));
        EXPECT_EQ(Shown(page, "edit5726"), "1");
        EXPECT_EQ(Child<QSpinBox>(page, "spin5924")->value(), 1);
    });
}

TEST_F(SZErsatzTest, OldTreatmentSettlementAndEmptyExitDate) {
    SetPeriod(2000, 6, 0);
    g_Calc.Abfertigung = 0;  // "Urlaubsentschädigung"
    Run([](PagesSheet& sheet) {
        QWidget* page = sheet.ersatz;
        auto* abfindung = Child<QCheckBox>(page, "check5590");
        auto* entschaedigung = Child<QCheckBox>(page, "check5591");
        // 28 days left against 25 of entitlement leave 3 days carried over, which the day count
        // further down relies on.
        Enter(page, "", "01.01.2000", "25", "28");
        EXPECT_TRUE(abfindung->isEnabled()) << "empty exit date: old treatment";
        EXPECT_TRUE(entschaedigung->isEnabled());
        EXPECT_TRUE(entschaedigung->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(page, "radio5923")->isEnabled());

        // 1.1.-30.6.2000: 26 weeks × 25 / 52 = 12.5, plus 3 carried over, to whole days
        TypeAndLeave(Child<CDateEdit>(page, "date5128"), "30.06.2000", Num(page, "edit5050"));
        // The two boxes exclude each other like radio buttons: checking this one has to clear the
        // one that was checked at the start. The day count is 12.5 + 3 = 15.5, rounded to 16.
        Click(abfindung);
        EXPECT_FALSE(entschaedigung->isChecked());
        EXPECT_EQ(DaysLine(page), "auszuzahlende Urlaubstage: 16,00");

        // The exit date decides the treatment. Moving it to 2005 both locks and clears the two
        // boxes, so no old choice stays in force, and it locks the quarter base field as well. The
        // checks wait until the start date fits the exit date again.
        TypeAndLeave(Child<CDateEdit>(page, "date5128"), "31.03.2005", Num(page, "edit5050"));
        TypeAndLeave(Child<CDateEdit>(page, "date17129"), "01.01.2005", Num(page, "edit5050"));
        EXPECT_FALSE(abfindung->isEnabled());
        EXPECT_FALSE(entschaedigung->isEnabled());
        EXPECT_FALSE(abfindung->isChecked());
        EXPECT_FALSE(entschaedigung->isChecked());
        EXPECT_FALSE(Num(page, "edit5424")->isEnabled());
    });
    // 1 January to 30 June 2000 is 182 days, exactly 26 weeks. The later switch to 2005 dates
    // leaves this number as it was.
    EXPECT_EQ(g_Calc.UAUEWochen, 26);
}

TEST_F(SZErsatzTest, AmountsAndSVDays) {
    SetPeriod(2005, 3, 0);
    Run([](PagesSheet& sheet) {
        QWidget* page = sheet.ersatz;
        QWidget* next = Num(page, "edit5050");
        auto* rounding = Child<QCheckBox>(page, "check5925");
        if (!rounding->isChecked()) Click(rounding);
        // Comes before Enter, since choosing a unit can change the entitlement, and this test
        // needs the 0 typed there.
        Click(Child<QRadioButton>(page, "radio5615"));
        TypeAndLeave(Num(page, "edit1259"), "2200", next);
        TypeAndLeave(Num(page, "edit1263"), "2640", next);
        // With an entitlement of 0 the 10 remaining days are treated as carried over, so they are
        // paid in full and no proration disturbs the amounts. The 2640 typed before gives the 220
        // a month for the special payment share.
        Enter(page, "31.03.2005", "01.01.2005", "0", "10");
        // 10 days of 2200 / 22 and 220 / 22; five days a week: 10 + 2 × 2 SV days
        EXPECT_EQ(DaysLine(page), "auszuzahlende Urlaubstage: 10,00");
        EXPECT_EQ(Shown(page, "edit1284"), "1.000,00");
        EXPECT_EQ(Shown(page, "edit1285"), "100,00");
        EXPECT_EQ(Shown(page, "edit1282"), "1.100,00");
        EXPECT_EQ(Shown(page, "edit1260"), "14");
        // Read while the sheet is still open: a sixth of the current part is in the calculator
        // before OK.
        EXPECT_NEAR(g_Calc.ErsatzSechstel, 1000.0 / 6, 1e-9);

        Click(Child<QRadioButton>(page, "radio5592"));  // ÷ 26, six days a week
        // Still 10 days, now 10 × 2200 / 26 = 846,15. Ten days hold one full six-day week, which
        // adds one SV day: 10 + 1 = 11.
        EXPECT_EQ(Shown(page, "edit1284"), "846,15");
        EXPECT_EQ(Shown(page, "edit1260"), "11");
        Click(Child<QRadioButton>(page, "radio5923"));
        // The divisor follows the days a week: 26 × 3 / 6 = 13, so 10 × 2200 / 13 = 1692,31 and 10
        // × 220 / 13 = 169,23.
        TypeAndLeave(Num(page, "edit5726"), "3", next);  // ÷ 13
        EXPECT_EQ(Shown(page, "edit1284"), "1.692,31");
        EXPECT_EQ(Shown(page, "edit1285"), "169,23");

        // With nothing left to pay, the line goes empty and the amounts return to 0, so no result
        // of the previous entry remains on the page.
        TypeAndLeave(Num(page, "edit1258"), "0", next);
        EXPECT_EQ(DaysLine(page), "");
        for (const char* name : {"edit1282", "edit1284", "edit1285"}) EXPECT_EQ(Shown(page, name), "0,00") << name;
    });
}

TEST_F(SZErsatzTest, OKBefore2001SplitsAgainstTheQuarterBase) {
    SetPeriod(2000, 6, 0);
    // The same period as set above, written as year × 100 + month.
    g_Calc.ParamZeitraum = 200006;
    Run([](PagesSheet& sheet) {
        QWidget* page = sheet.ersatz;
        QWidget* next = Num(page, "edit5050");
        TypeAndLeave(Num(page, "edit5424"), "5000", next);
        // The total is typed directly, without dates or days. The current part is what remains
        // after the special payment share: 6000 - 1000 = 5000.
        TypeAndLeave(Num(page, "edit1282"), "6000", next);
        TypeAndLeave(Num(page, "edit1285"), "1000", next);
        EXPECT_EQ(Shown(page, "edit1284"), "5.000,00");
        TypeAndLeave(Num(page, "edit1260"), "20", next);
        // OK stores both pages, and both carry a quarter base, so the severance page must hold the
        // same 5000.
        sheet.SetActivePage(sheet.abf);  // the severance page's quarter base too
        Num(sheet.abf, "edit5424")->setValue(5000);
        PressOK(sheet);
    });
    EXPECT_EQ(g_Calc.UAUEBrutto2Bezug, 6000);
    EXPECT_EQ(g_Calc.ErsatzBrutto2Bezug, 6000);
    EXPECT_EQ(g_Calc.UAUEBrutto1Bezug, 5000);
    // 6000 exceeds the quarter base of 5000 by 1000. The special payment share of 1000 is split in
    // the same ratio: 1000 / 6000 × 1000 = 166.67 belongs to the excess and 833.33 to the part
    // within the base.
    EXPECT_EQ(g_Calc.UAUEUeberhang, 1000);
    EXPECT_EQ(g_Calc.UAUEJahresviertel, 5000);
    EXPECT_DOUBLE_EQ(g_Calc.UAUEUeberhangSz, 1000.0 / 6000 * 1000);
    EXPECT_DOUBLE_EQ(g_Calc.UAUEJahresviertelSz, 1000 - 1000.0 / 6000 * 1000);
    EXPECT_EQ(g_Calc.JahresviertelUeberhang, 1000);
    // The quarter base is used up completely by this payment, so nothing of it remains.
    EXPECT_EQ(g_Calc.JahresviertelRest, 0);
    EXPECT_EQ(g_Calc.UAUESVTage, 20);
    EXPECT_EQ(g_Calc.UAUESVTageSZ, 20);
}

TEST_F(SZErsatzTest, CopyText) {
    SetPeriod(2005, 3, 0);
    // The unit is held in two flags; this pair selects working days, which the text names in its
    // second paragraph.
    g_Calc.ErsatzWerktage = 0;
    g_Calc.ErsatzArbeitstage = 1;
    g_Calc.ErsatzWochentageanzahl = 5;
    g_Calc.ErsatzRundung = 1;
    g_Calc.UAUEAusDatum = VXDateTime(2005, 3, 31);
    g_Calc.UAUEUrlDatum = VXDateTime(2005, 1, 1);
    g_Calc.UEUEGesamtUrlaubstage = 25;
    g_Calc.UEUEUrlaubstage = 25;
    g_Calc.LfdBezug = 2200;
    std::string text;
    // The amounts in the text are computed, not seeded: 25 × 90 / 365 rounds to 6 days, 6 × 2200 /
    // 22 = 600, and one full five-day week adds 2 to make 8 SV days. Dates are written without
    // leading zeros.
    Run([&text](PagesSheet& sheet) { text = sheet.ersatz->CopyText(); });
    EXPECT_EQ(text,
              "Ersatzleistung UA/UE\n\n"
              "Urlaub in Arbeitstagen\t\t\n\n"
              "Austrittsdatum\t31.3.2005\n"
              "Beginn des neuen Urlaubsjahres\t1.1.2005\n"
              "Ges. Urlaubsanspruch für das lfd. Urlaubsjahr in Tagen (nicht aliquotiert)\t25,00\n"
              "Resturlaub bei Austritt in Tagen (nicht aliquotiert)\t25,00\n\n"
              "Laufender Bezug monatlich\t2.200,00\n"
              "Sachbezug monatlich\t0,00\n"
              "Urlaubszuschuß jährlich\t0,00\tdavon 1/12\t0,00\n"
              "Weihnachtsremuneration\t0,00\tdavon 1/12\t0,00\n"
              "Sonstige Sonderzahlung jährlich\t0,00\tdavon 1/12\t0,00\n"
              "Überstunden (Durchschnitt aus 13 Wochen)\t\t\t0,00\n"
              "Zulagen (Durchschnitt aus 13 Wochen)\t\t\t0,00\n"
              "Jahresviertel gem § 67 (6) 1. Satz EStG (bis inkl. 2000)\t\t\t0,00\n\n"
              "Ersatzleistung (UA/UE) gesamt\t600,00\tlfd\t600,00\n"
              "\t\tdavon Anteil Sonderzahlung\t0,00\n"
              "auszuzahlende Urlaubstage: 6,00\t\tSV Tage\t8,00\n");
}

// ---- The two pages together ----

TEST_F(SZAbfPagesTest, BaseAmountsPassBetweenTheSiblingPages) {
    SetPeriod(2005, 3, 0);
    Run([](PagesSheet& sheet) {
        sheet.SetActivePage(sheet.abf);
        TypeAndLeave(Num(sheet.abf, "edit1259"), "2100", Num(sheet.abf, "edit5049"));
        TypeAndLeave(Num(sheet.abf, "edit5424"), "4000", Num(sheet.abf, "edit5049"));
        // Read from the page that is not active: the amounts must arrive when the field is left,
        // not when the pages are switched.
        EXPECT_EQ(Shown(sheet.ersatz, "edit1259"), "2.100,00");
        EXPECT_EQ(Shown(sheet.ersatz, "edit5424"), "4.000,00");
        // The quarter base goes to a third place as well, through the callback that the sheet
        // records.
        EXPECT_EQ(sheet.pensionQuarter, 4000);
        sheet.SetActivePage(sheet.ersatz);
        TypeAndLeave(Num(sheet.ersatz, "edit1259"), "2300", Num(sheet.ersatz, "edit5050"));
        TypeAndLeave(Num(sheet.ersatz, "edit1264"), "2400", Num(sheet.ersatz, "edit5050"));
        EXPECT_EQ(Shown(sheet.abf, "edit1259"), "2.300,00");
        // The receiving page also recomputes what depends on the amount: 2400 / 12 = 200.
        EXPECT_EQ(Shown(sheet.abf, "edit1268"), "200,00");
        PressOK(sheet);
    });
    // 2100 was typed first and 2300 later on the other page. Both pages hold the later value by
    // then, so it does not matter which one is stored last.
    EXPECT_EQ(g_Calc.LfdBezug, 2300);
    EXPECT_EQ(g_Calc.WR, 2400);
}

TEST_F(SZAbfPagesTest, LeavingAPageHandsOnTheQuarterBaseAndClearingResetsTheCalculatorAtOnce) {
    SetPeriod(2005, 3, 0);
    // The fields start with values other than 0, so that the zeros expected after clearing show a
    // real change.
    g_Calc.Jahresviertel = 1000;
    g_Calc.JahreGesamt = 20;
    g_Calc.SZVarTab200 = 50;
    g_Calc.UAUEBrutto2Bezug = g_Calc.ErsatzBrutto2Bezug = 600;
    g_Calc.UAUESVTage = g_Calc.ErsatzSVTage = 8;
    g_Calc.ErsatzSechstel = 100;
    Run([](PagesSheet& sheet) {
        sheet.SetActivePage(sheet.abf);
        TypeAndLeave(Num(sheet.abf, "edit5424"), "4500", Num(sheet.abf, "edit5049"));
        // Switching pages is enough to store the quarter base in both fields; no OK is involved.
        sheet.SetActivePage(sheet.ersatz);
        EXPECT_EQ(g_Calc.Jahresviertel, 4500);
        EXPECT_EQ(g_Calc.Pensionsjahresviertel, 4500);

        // The severance page is cleared first because its clearing keeps the quarter base, which
        // can be checked only while the other page has not yet reset it.
        sheet.abf->OnClear();
        EXPECT_EQ(g_Calc.JahreGesamt, 0);
        EXPECT_EQ(g_Calc.SZVarTab200, 0);
        EXPECT_EQ(Shown(sheet.abf, "edit5424"), "4.500,00") << "the quarter base stays";
        // Clearing this page does reset the quarter base in the calculator, including the 4500
        // handed on from the severance page, and sets the unit back to six days a week.
        sheet.ersatz->OnClear();
        for (double field : {g_Calc.Jahresviertel, g_Calc.Pensionsjahresviertel, g_Calc.UAUEBrutto2Bezug,
                             g_Calc.ErsatzBrutto2Bezug, g_Calc.ErsatzSechstel}) {
            EXPECT_EQ(field, 0);
        }
        EXPECT_EQ(g_Calc.UAUESVTage, 0);
        EXPECT_TRUE(Child<QRadioButton>(sheet.ersatz, "radio5592")->isChecked());
        QTest::mouseClick(sheet.GetButton(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    // Clearing writes to the calculator directly, so closing the sheet with Cancel brings no
    // earlier value back.
    EXPECT_EQ(g_Calc.JahreGesamt, 0) << "Cancel does not undo it";
}
