/*
 * Drives five special-payment pages through real key presses and mouse clicks and compares what
 * they show, copy and store with figures worked out from tariff rules or by a second calculator. A
 * test first puts its inputs and billing period into the shared g_Calc, because the page takes its
 * starting values from there. It then passes an action to Run, which executes it while the page's
 * sheet is open as a modal dialog. Inside the action the fields, the clipboard and g_Calc can be
 * checked; after Run returns, g_Calc shows what OK, Cancel or a change of tab left behind.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/payroll_input/CJahresviertelDlg.h"
#include "payroll_app/payroll_input/CSZBelastProcPage.h"
#include "payroll_app/payroll_input/CSZBuakPage.h"
#include "payroll_app/payroll_input/CSZKuentPage.h"
#include "payroll_app/payroll_input/CSZPensionabfPage.h"
#include "payroll_app/payroll_input/CSZVergleichPage.h"
#include "payroll_app/payroll_input/tests/SZTestSupport.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/AmountFormat.h"
#include "shared/ui/CNumEdit.h"

using platform::ui::testing::WhenDialogShown;

namespace {

// One page in a sheet of its own, beside an empty page to leave it for.
class OnePageSheet : public platform::ui::PropertySheet {
public:
    explicit OnePageSheet(SZSheetPage* page) : platform::ui::PropertySheet(QStringLiteral("Sonderzahlungen")) {
        SetActivateAllPagesAtStart(true);
        AddPage(page);
        other = new platform::ui::PropertyPage(QStringLiteral("andere"));
        AddPage(other);
    }
    // Making this page active leaves the tested page without closing the sheet, which is how tests
    // separate what a page writes on leaving its tab from what it writes on OK.
    platform::ui::PropertyPage* other = nullptr;
};

// Finds a field by its object name, the only handle these tests have on a page's controls. A wrong
// name is reported with the name itself, since the failure would otherwise point only to this
// helper.
CNumEdit* Num(QWidget* page, const char* name) {
    auto* edit = page->findChild<CNumEdit*>(QString::fromLatin1(name));
    EXPECT_NE(edit, nullptr) << name;
    return edit;
}
// The text is the formatted one, with a dot for thousands and a comma for decimals, so 3000 in an
// amount field reads "3.000,00", while a day count reads "30".
QString Shown(QWidget* page, const char* name) { return Num(page, name)->text(); }
template <class W>
W* Child(QWidget* page, const char* name) {
    auto* widget = page->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}
// The click goes near the top left corner instead of the centre. A check box reacts only over its
// indicator and label, so a click in the middle of a box wider than its text could miss it.
void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4)); }
std::string Copied(SZSheetPage& page) {
    // Emptied first, so that text left over from an earlier copy cannot satisfy a comparison when
    // OnCopy puts nothing on the clipboard.
    QApplication::clipboard()->clear();
    page.OnCopy();
    return QApplication::clipboard()->text().toStdString();
}

}  // namespace

// Common base for the page tests. Derived fixtures prepare g_Calc in SetUp or in the test body,
// and Run must come after that: a page built earlier would start from the old values.
class SZEndPagesTest : public SZCalcTest {
protected:
    // Builds the page after the test has set g_Calc, and runs `action` inside the sheet's modal loop.
    template <class Page>
    int Run(const std::function<void(Page&, OnePageSheet&)>& action) {
        auto* page = new Page;
        OnePageSheet sheet(page);
        // Has to be set up before exec, which does not return until the sheet is closed. The
        // lambda holds page and sheet by reference; both are still alive when it runs, because it
        // runs inside exec.
        WhenDialogShown when(platform::ui::PropertySheet::staticMetaObject, [&](QDialog& dialog) {
            dialog.activateWindow();
            // Lets the activation take effect before the action starts, since typing into a field
            // and leaving it depends on the window having the focus.
            QCoreApplication::processEvents();
            action(*page, sheet);
        });
        const int result = sheet.exec();
        // Without this check a sheet that never triggered the action would pass, as none of the
        // expectations inside the action would have been evaluated.
        EXPECT_TRUE(when.ran());
        return result;
    }
    // Goes through the sheet's real button, so the page's own OK handling runs. The modal loop
    // ends only after the action has returned, which is why stored results are checked after Run.
    static void PressOK(OnePageSheet& sheet) { QTest::mouseClick(sheet.GetButton(QDialogButtonBox::Ok), Qt::LeftButton); }
    static void PressCancel(OnePageSheet& sheet) {
        QTest::mouseClick(sheet.GetButton(QDialogButtonBox::Cancel), Qt::LeftButton);
    }
};

// ---- Notice compensation ----

// March 2018, white-collar: employee SV 18.12 % on current pay, 17.12 % on special payments,
// maximum monthly base 5,130.00.
class SZKuentTest : public SZEndPagesTest {
protected:
    void SetUp() override {
        SZEndPagesTest::SetUp();
        g_Calc.Kueent = 3000;
        g_Calc.KueentSZAnteil = 500;
        // Zero is deliberate: the page has to turn it into 30 days at its first computation, and
        // the expected sums depend on that.
        g_Calc.KueentTage = 0;
        // Despite its name this value feeds edit17151, the special-payment base already used in
        // earlier months. With 1,000 used, 2 × 5,130 − 1,000 = 9,260 remain, so the 500 special
        // payment is not capped.
        g_Calc.KueentLStBisher = 1000;
    }
};

TEST_F(SZKuentTest, FirstRecomputeTakesAMonthAndTheSumsFollowTheCalculator) {
    Run<CSZKuentPage>([](CSZKuentPage& page, OnePageSheet&) {
        EXPECT_EQ(Shown(&page, "edit1260"), "30") << "0 days are a month";
        EXPECT_EQ(Shown(&page, "edit17152"), "3.000,00");
        // 18.12 % of 3,000. The special part below is 17.12 % of 500 = 85.60, and the two
        // contributions together give the 629.20 taken off the 3,500 gross.
        EXPECT_EQ(Shown(&page, "edit5157"), "543,60");
        EXPECT_EQ(Shown(&page, "edit17153"), "500,00");
        EXPECT_EQ(Shown(&page, "edit5165"), "85,60");
        EXPECT_EQ(Shown(&page, "edit1285"), "3.500,00");
        EXPECT_EQ(Shown(&page, "edit17154"), "3.500,00") << "1282 + 5150";
        EXPECT_EQ(Shown(&page, "edit17155"), "629,20") << "5157 + 5165";
        EXPECT_EQ(Shown(&page, "edit17156"), "2.870,80") << "17154 - 17155";
        EXPECT_EQ(Shown(&page, "edit5018"), "574,16") << "a fifth of 17156";
        EXPECT_EQ(Shown(&page, "edit17158"), "2.296,64") << "17156 - 5018";

        // Ten days cap the current SV base at 10/30 of the maximum base.
        TypeAndLeave(Num(&page, "edit1260"), "10", Num(&page, "edit1282"));
        // 5,130 × 10 / 30 = 1,710, which is below the 3,000 of current pay and so becomes the
        // base. The contribution is then 18.12 % of 1,710 = 309.852, shown as 309,85.
        EXPECT_EQ(Shown(&page, "edit17152"), "1.710,00");
        EXPECT_EQ(Shown(&page, "edit5157"), "309,85");
        // Earlier special payments leave 2 × 5,130 − 10,000 for the special part.
        TypeAndLeave(Num(&page, "edit17151"), "10000", Num(&page, "edit1282"));
        // 10,260 − 10,000 = 260 is less than the 500 special payment, so 17.12 % is taken of 260
        // only: 44.512, shown as 44,51. The ten days typed before still apply, hence 309.85 +
        // 44.51 = 354.36 in total.
        EXPECT_EQ(Shown(&page, "edit17153"), "260,00");
        EXPECT_EQ(Shown(&page, "edit5165"), "44,51");
        EXPECT_EQ(Shown(&page, "edit17155"), "354,36");
        EXPECT_EQ(Shown(&page, "edit17156"), "3.145,64");
        // 3,500 − 354.36 = 3,145.64, a fifth of which is 629.128. The fifth is rounded to 629.13
        // before it is subtracted, which leaves 2,516.51.
        EXPECT_EQ(Shown(&page, "edit5018"), "629,13");
        EXPECT_EQ(Shown(&page, "edit17158"), "2.516,51");
    });
}

TEST_F(SZKuentTest, OKWritesTheTwelveValues) {
    Run<CSZKuentPage>([](CSZKuentPage& page, OnePageSheet& sheet) {
        TypeAndLeave(Num(&page, "edit1282"), "4000", Num(&page, "edit5150"));
        // Wiped after the last recompute, so the values found at the end must have been written by
        // OK and cannot be left over from typing or from SetUp.
        g_Calc.Kueent = g_Calc.KueentSV = g_Calc.KueentNetto = 0;
        PressOK(sheet);
    });
    EXPECT_EQ(g_Calc.Kueent, 4000);
    EXPECT_EQ(g_Calc.KueentSZAnteil, 500);
    // SetUp stored 0; OK writes back the 30 that the page put in its place.
    EXPECT_EQ(g_Calc.KueentTage, 30);
    EXPECT_DOUBLE_EQ(g_Calc.KueentSV, 810.4);  // 724.80 + 85.60
    EXPECT_EQ(g_Calc.KueentLStBisher, 1000);
    EXPECT_EQ(g_Calc.KueentSVSZBemessung, 500);
    EXPECT_EQ(g_Calc.KueentSVBemessung, 4000);
    // The gross is 4,000 + 500 = 4,500. Less 810.40 of contributions that is 3,689.60, split into
    // a tax-free fifth of 737.92 and the remaining 2,951.68.
    EXPECT_DOUBLE_EQ(g_Calc.KueentFrei, 737.92);
    EXPECT_DOUBLE_EQ(g_Calc.KueentTarif, 2951.68);
    EXPECT_DOUBLE_EQ(g_Calc.KueentNetto, 3689.6);
    EXPECT_EQ(g_Calc.KueentGesamt, 4500);
    EXPECT_EQ(g_Calc.KueentBrutto, 4500);
}

TEST_F(SZKuentTest, ClearAndCopyText) {
    Run<CSZKuentPage>([](CSZKuentPage& page, OnePageSheet&) {
        // The copy prints the days as an amount, "30,00", although the field itself shows "30".
        // Tabs separate the columns, so an empty column still needs its tab.
        EXPECT_EQ(Copied(page),
                  "Kündigungsentschädigung\n\n"
                  "Bezug laufend\t3.000,00\n"
                  "Sonderzahlung\t500,00\t3.500,00\n\n"
                  "SV Tage\t\t30,00\n"
                  "SV Bemessung aus SZ in den Vormonaten\t\t1.000,00\n"
                  "SV Bemessung laufend\t3.000,00\t543,60\n"
                  "SV Bemessung Sonderzahlung\t500,00\t85,60\n\n"
                  "Bezug + Sonderzahlung\t3.500,00\n"
                  "abzüglich SV Lfd und SV SZ\t629,20\n"
                  "davon 1/5 steuerfrei\t2.870,80\t574,16\n"
                  "Lohnsteuerbemessung aus Kündigungsentschädigung\t\t2.296,64\n");
        page.OnClear();
        for (const char* name : {"edit1282", "edit5150", "edit1285", "edit17151", "edit17152", "edit5157", "edit17153",
                                 "edit5165", "edit17154", "edit17155", "edit17156", "edit5018", "edit17158"}) {
            EXPECT_EQ(Shown(&page, name), "0,00") << name;
        }
        // Clearing does not run the computation again: that would turn the 0 days back into 30, as
        // it does when the page opens.
        EXPECT_EQ(Shown(&page, "edit1260"), "0");
    });
}

// ---- Settlement ----

class SZVergleichTest : public SZEndPagesTest {
protected:
    static CNumEdit* Net(QWidget* page) { return Num(page, "edit17160"); }
    // Types the wanted net and leaves the field, as a user does in net-target mode.
    static void WantNet(QWidget* page, const char* net) { TypeAndLeave(Net(page), net, Num(page, "edit17151")); }
};

TEST_F(SZVergleichTest, ASumOfZeroClearsTheResultsAndNetsMinusTheFixedRateTaxHeld) {
    struct Case { const char* name; double heldTax; const char* net; };
    for (const Case& c : {Case{"fixed-rate tax left in the calculator", 12.34, "-12,34"},
                          Case{"after a reset", 0, "0,00"}}) {
        // Set again in each pass, so that both cases start from the same current pay.
        g_Calc.Vergleichlfdbezug = 5000;
        Run<CSZVergleichPage>([&c](CSZVergleichPage& page, OnePageSheet&) {
            TypeAndLeave(Num(&page, "edit1282"), "5000", Num(&page, "edit17151"));
            // Makes sure there are results to clear. Without these two checks the zeros expected
            // further down could come from a page that had never computed anything.
            EXPECT_NE(Shown(&page, "edit5157"), "0,00") << c.name;
            EXPECT_NE(Shown(&page, "edit17156"), "0,00") << c.name;
            TypeAndLeave(Num(&page, "edit1282"), "0", Num(&page, "edit17151"));
            // Planted after the sum has become zero, so that the next computation meets it.
            // Leaving edit5150 with 0 triggers that computation: gross and contributions are zero,
            // and the net becomes 0 − 12.34 = −12,34 in the first case and 0,00 in the second.
            g_Calc.VergleichLSt = c.heldTax;
            TypeAndLeave(Num(&page, "edit5150"), "0", Num(&page, "edit17151"));
            for (const char* name : {"edit17152", "edit5157", "edit17153", "edit5165", "edit17154", "edit17157",
                                     "edit5166", "edit17159", "edit17156", "edit5167", "edit5168", "edit5018",
                                     "edit17158"}) {
                EXPECT_EQ(Shown(&page, name), "0,00") << c.name << ": " << name;
            }
            EXPECT_EQ(Shown(&page, "edit17160"), c.net) << c.name;
            // The day count is an input and not a result, so it stays at a month.
            EXPECT_EQ(Shown(&page, "edit1260"), "30") << c.name;
        });
    }
}

TEST_F(SZVergleichTest, ThePlainComputationFollowsTheCalculator) {
    Run<CSZVergleichPage>([](CSZVergleichPage& page, OnePageSheet&) {
        // edit1282 holds the whole sum, with the special payment contained in it. The current part
        // is therefore 7,000 − 1,000 = 6,000, more than the 5,130 maximum base.
        TypeAndLeave(Num(&page, "edit1282"), "7000", Num(&page, "edit17151"));
        TypeAndLeave(Num(&page, "edit5150"), "1000", Num(&page, "edit17151"));
        // 6,000 current and 1,000 special part, one month: the current base capped at the maximum.
        EXPECT_EQ(Shown(&page, "edit17152"), "5.130,00");
        EXPECT_EQ(Shown(&page, "edit17153"), "1.000,00");
        // 141.20 is 14.12 % of 1,000, three points below the 17.12 % special-payment rate.
        EXPECT_EQ(Shown(&page, "edit5165"), "141,20") << "without current pay in the month the AV reduction applies";
        EXPECT_EQ(Shown(&page, "edit17154"), "7.000,00");
        // Taken from the fields because the current contribution depends on the calculator's
        // rates. The test pins how the page combines the figures: the sum less SV, then a fifth of
        // that, then the rest as the tax base.
        const double sv = Num(&page, "edit5157")->value() + Num(&page, "edit5165")->value();
        EXPECT_EQ(Num(&page, "edit5167")->value(), sv) << "no fixed-rate part: all SV goes with the tariff part";
        EXPECT_EQ(Shown(&page, "edit17157"), "0,00");
        EXPECT_EQ(Shown(&page, "edit17156"), "7.000,00");
        EXPECT_DOUBLE_EQ(Num(&page, "edit5168")->value(), RoundValue(7000 - sv, 2));
        EXPECT_DOUBLE_EQ(Num(&page, "edit5018")->value(), RoundValue((7000 - sv) / 5, 2));
        EXPECT_DOUBLE_EQ(Num(&page, "edit17158")->value(),
                         RoundValue(7000 - sv - Num(&page, "edit5018")->value(), 2));
        EXPECT_EQ(g_Calc.LStTage, 30) << "the settlement's tax is that of a month";
        // Only an upper bound is checked, since the exact tariff tax is the calculator's affair.
        // The net must lie below the sum less SV, as tax is still to come off.
        EXPECT_LT(Num(&page, "edit17160")->value(), 7000 - sv) << "the tariff tax comes off the net";
    });
}

TEST_F(SZVergleichTest, NetTargetFindsTheSumAndAPlainComputationOfItNetsTheSame) {
    struct Case { const char* name; bool split; const char* sz; const char* svFrei; };
    for (const Case& c : {Case{"a seventh as special payment", false, "", ""},
                          Case{"percentage split", true, "20", "10"}}) {
        Run<CSZVergleichPage>([&c](CSZVergleichPage& page, OnePageSheet&) {
            auto* netto = Child<QCheckBox>(&page, "check5838");
            // Net-target mode has to be on first: the split box and its percentage fields are
            // disabled without it. The percentages are typed before the net so that the search
            // already uses them.
            Click(netto);
            if (c.split) {
                Click(Child<QCheckBox>(&page, "check5839"));
                TypeAndLeave(Num(&page, "edit5169"), c.sz, Num(&page, "edit17151"));
                TypeAndLeave(Num(&page, "edit5170"), c.svFrei, Num(&page, "edit17151"));
            }
            WantNet(&page, "1000");
            EXPECT_EQ(Net(&page)->text(), "1.000,00") << c.name;
            // The sum the page found for a net of 1,000. It must be larger than the net, because
            // contributions and tax come off it.
            const double sum = Num(&page, "edit1282")->value();
            EXPECT_GT(sum, 1000) << c.name;
            if (c.split) {
                // In split mode both shares are percentages of the found sum: a sum of 1,400 would
                // give 280 as special payment and 140 free of SV. Without the split the special
                // payment is a seventh, 200 of 1,400, and nothing is free of SV.
                EXPECT_EQ(Num(&page, "edit5150")->value(), RoundValue(sum * 0.2, 2)) << c.name;
                EXPECT_EQ(Num(&page, "edit5151")->value(), RoundValue(sum * 0.1, 2)) << c.name;
            } else {
                EXPECT_EQ(Num(&page, "edit5150")->value(), RoundValue(sum / 7, 2)) << c.name;
                EXPECT_EQ(Num(&page, "edit5151")->value(), 0) << c.name;
            }
            EXPECT_EQ(Shown(&page, "edit17154"), Shown(&page, "edit1282")) << c.name;

            // Switching net-target mode off computes forwards from the sum now in the field.
            // Getting 1,000.00 again shows that the search and the plain computation agree to the
            // cent and that the switch leaves the sum alone.
            Click(netto);
            EXPECT_EQ(Num(&page, "edit1282")->value(), sum) << c.name;
            EXPECT_EQ(Net(&page)->text(), "1.000,00") << c.name << ": the plain computation of the found sum";
        });
    }
}

TEST_F(SZVergleichTest, NetTargetOfANegativeAmountSearchesForZero) {
    Run<CSZVergleichPage>([](CSZVergleichPage& page, OnePageSheet&) {
        Click(Child<QCheckBox>(&page, "check5838"));
        // No sum can produce a net below zero here, so the target is treated as zero and the field
        // itself changes from −50 to 0,00.
        WantNet(&page, "-50");
        EXPECT_EQ(Shown(&page, "edit1282"), "0,00");
        EXPECT_EQ(Net(&page)->text(), "0,00");
    });
}

TEST_F(SZVergleichTest, StaffProvisionCheckBoxByBillingYear) {
    struct Case { int year; bool enabled; };
    for (const Case& c : {Case{2002, false}, Case{2003, true}}) {
        SetPeriod(c.year, 5, 0);
        // Stored as set in both cases. For 2002 the page must show the box unchecked and disabled
        // all the same, and OK then overwrites the stored 1 with 0.
        g_Calc.VergleichMVAnwartschaft = 1;
        Run<CSZVergleichPage>([&c](CSZVergleichPage& page, OnePageSheet& sheet) {
            auto* box = Child<QCheckBox>(&page, "check5837");
            EXPECT_EQ(box->isEnabled(), c.enabled) << c.year;
            EXPECT_EQ(box->isChecked(), c.enabled) << c.year;
            PressOK(sheet);
        });
        EXPECT_EQ(g_Calc.VergleichMVAnwartschaft, c.enabled ? 1 : 0) << c.year;
    }
}

TEST_F(SZVergleichTest, FixedRatePartWithAStaffProvisionEntitlement) {
    Run<CSZVergleichPage>([](CSZVergleichPage& page, OnePageSheet&) {
        TypeAndLeave(Num(&page, "edit1282"), "10000", Num(&page, "edit17151"));
        // The click alone has to start a recompute, as no field is left after it. The 10,000 is
        // then divided into 7,500 at the fixed rate and the remaining 2,500 under the tariff.
        Click(Child<QCheckBox>(&page, "check5837"));
        EXPECT_EQ(Shown(&page, "edit17157"), "7.500,00") << "the fixed-rate limit";
        EXPECT_EQ(Shown(&page, "edit17156"), "2.500,00");
        const double fixSV = Num(&page, "edit5166")->value();
        const double tarifSV = Num(&page, "edit5167")->value();
        EXPECT_GT(fixSV, 0);
        // Each part bears its own share of the SV, so the two differences are checked separately;
        // taking all SV off the tariff part, as happens without a fixed-rate part, would fail
        // here.
        EXPECT_DOUBLE_EQ(Num(&page, "edit17159")->value(), RoundValue(7500 - fixSV, 2));
        EXPECT_DOUBLE_EQ(Num(&page, "edit5168")->value(), RoundValue(2500 - tarifSV, 2));
        EXPECT_DOUBLE_EQ(Num(&page, "edit17158")->value(),
                         RoundValue(2500 - Num(&page, "edit5018")->value() - tarifSV, 2));
    });
}

TEST_F(SZVergleichTest, NetTargetAndSplitEnableTheirFields) {
    Run<CSZVergleichPage>([](CSZVergleichPage& page, OnePageSheet&) {
        auto* netto = Child<QCheckBox>(&page, "check5838");
        auto* prozent = Child<QCheckBox>(&page, "check5839");
        // Packs nine enabled states into one string, so a single comparison covers every dependent
        // control and a failure shows the whole pattern. The order is the three sums, the net, the
        // two percentages, the split box and the two percentage labels.
        const auto state = [&page, prozent] {
            std::string s;
            for (const char* name : {"edit1282", "edit5150", "edit5151", "edit17160", "edit5169", "edit5170"}) {
                s += Num(&page, name)->isEnabled() ? '1' : '0';
            }
            s += prozent->isEnabled() ? '1' : '0';
            s += Child<QLabel>(&page, "label5931")->isEnabled() ? '1' : '0';
            s += Child<QLabel>(&page, "label5932")->isEnabled() ? '1' : '0';
            return s;
        };
        //                 sums  net pct box labels
        EXPECT_EQ(state(), "111" "000" "0" "00") << "at the start";
        EXPECT_FALSE(netto->isChecked());
        EXPECT_TRUE(netto->text().contains("(1/7 SZ)"));
        Click(netto);
        EXPECT_EQ(state(), "000" "100" "1" "00") << "net target";
        Click(prozent);
        EXPECT_EQ(state(), "000" "111" "1" "11") << "net target with split";
        EXPECT_FALSE(netto->text().contains("(1/7 SZ)"));
        Click(prozent);
        EXPECT_EQ(state(), "000" "100" "1" "00") << "split off again";
        EXPECT_EQ(netto->text(), "Nettovergleich (1/7 SZ)");
        Click(prozent);
        Click(netto);
        // The split box stays checked but is disabled together with its fields and labels, so
        // their state depends on both boxes and not on the split alone.
        EXPECT_EQ(state(), "111" "000" "0" "00") << "net target off with the split still set";

        // Back in net-target mode with the split still set, so that clearing has a split to undo.
        // The caption must return to the one-seventh wording as well, because it follows the
        // split.
        Click(netto);
        page.OnClear();
        EXPECT_TRUE(netto->isChecked()) << "the net-target mode stays";
        EXPECT_FALSE(prozent->isChecked());
        EXPECT_EQ(state(), "000" "100" "1" "00") << "cleared split";
        EXPECT_EQ(netto->text(), "Nettovergleich (1/7 SZ)");
    });
}

TEST_F(SZVergleichTest, InitialisationFromTheCalculatorAndOKWritesTheInputs) {
    g_Calc.Vergleichlfdbezug = 4200;
    g_Calc.Vergleichsz = 600;
    g_Calc.VergleichSvFrei = 100;
    // A value other than 30, to show that the default month replaces only a missing day count and
    // not a stored one.
    g_Calc.Vergleichtage = 45;
    g_Calc.VergleichSVBemVerbraucht = 300;
    g_Calc.VergleichSVBemvormonate = 2000;
    Run<CSZVergleichPage>([](CSZVergleichPage& page, OnePageSheet& sheet) {
        EXPECT_EQ(Shown(&page, "edit1282"), "4.200,00");
        EXPECT_EQ(Shown(&page, "edit5150"), "600,00");
        EXPECT_EQ(Shown(&page, "edit5151"), "100,00");
        EXPECT_EQ(Shown(&page, "edit1260"), "45");
        EXPECT_EQ(Shown(&page, "edit17155"), "300,00");
        EXPECT_EQ(Shown(&page, "edit17151"), "2.000,00");
        EXPECT_EQ(Shown(&page, "edit17154"), "0,00") << "no results before a computation";
        TypeAndLeave(Num(&page, "edit5151"), "200", Num(&page, "edit17151"));
        // Reset after typing, so the 200 expected at the end has to come from OK.
        g_Calc.VergleichSvFrei = 0;
        PressOK(sheet);
    });
    EXPECT_EQ(g_Calc.Vergleichlfdbezug, 4200);
    EXPECT_EQ(g_Calc.Vergleichsz, 600);
    EXPECT_EQ(g_Calc.VergleichSvFrei, 200);
    EXPECT_EQ(g_Calc.Vergleichtage, 45);
    EXPECT_EQ(g_Calc.VergleichSVBemVerbraucht, 300);
    EXPECT_EQ(g_Calc.VergleichSVBemvormonate, 2000);
    EXPECT_EQ(g_Calc.VergleichMVAnwartschaft, 0);
}

TEST_F(SZVergleichTest, CopyTextAfterARecompute) {
    g_Calc.Vergleichlfdbezug = 7000;
    g_Calc.Vergleichsz = 1000;
    Run<CSZVergleichPage>([](CSZVergleichPage& page, OnePageSheet&) {
        // Must be taken before any amount is read: the page opens without results, and OnCopy
        // fills the fields that the expected text is then built from.
        const std::string text = Copied(page);
        const auto amount = [&page](const char* name) { return Shown(&page, name).toStdString(); };
        EXPECT_EQ(amount("edit17154"), "7.000,00") << "the copy computed first";
        EXPECT_EQ(text, "Vergleich\n\n"
                        "Vergleichssume (ohne § 3/1 EStG, § 26 EStG, Abfertigung, Pensionsabfindung, Sozialplan)\t\t"
                        "7.000,00\n"
                        "davon Sonderzahlungsanteil\t\t1.000,00\n\n"
                        "davon SV frei\t\t0,00\n\n"
                        "SV Tage\t\t30,00\n"
                        "SV Bemessung lfd verbraucht in den Vergleichsmonaten\t\t0,00\n"
                        "SV Bemessung aus SZ in den Vormonaten\t\t0,00\n"
                        "SV Bemessung laufend\t5.130,00\t" +
                            amount("edit5157") +
                            "\n"
                            "SV Bemessung Sonderzahlung\t1.000,00\t141,20\n\n"
                            "Vergleichssumme\t\t7.000,00\n"
                            "davon 1/5 steuerfrei\t7.000,00\t" +
                            amount("edit5018") +
                            "\n"
                            "Lohnsteuerbemessung aus Vergleichszahlung\t\t" +
                            amount("edit17158") + "\n");
    });
}

// ---- Social plan and pension settlement ----

TEST_F(SZEndPagesTest, SocialPlanQuarterBaseOnOKOnlyAboveZeroButAlwaysWhenLeft) {
    struct Case { const char* typed; double onOK; };
    for (const Case& c : {Case{"0", 700}, Case{"2500", 2500}}) {
        g_Calc.Jahresviertel = g_Calc.Pensionsjahresviertel = 1000;
        Run<CSZPensionabfPage>([&c](CSZPensionabfPage& page, OnePageSheet& sheet) {
            EXPECT_EQ(Shown(&page, "edit5705"), "1.000,00");
            TypeAndLeave(Num(&page, "edit5705"), c.typed, Num(&page, "edit5702"));
            // Leaving the tab writes whatever is in the field, zero included, to both quarter
            // bases. OK is stricter, which is why the two cases end differently.
            sheet.SetActivePage(sheet.other);
            EXPECT_EQ(g_Calc.Jahresviertel, Num(&page, "edit5705")->value()) << "written when the tab is left";
            EXPECT_EQ(g_Calc.Pensionsjahresviertel, Num(&page, "edit5705")->value());
            // A sibling page changes it meanwhile.
            g_Calc.Jahresviertel = g_Calc.Pensionsjahresviertel = 700;
            PressOK(sheet);
        });
        EXPECT_EQ(g_Calc.Jahresviertel, c.onOK) << c.typed;
        EXPECT_EQ(g_Calc.Pensionsjahresviertel, c.onOK) << c.typed;
    }
}

TEST_F(SZEndPagesTest, SocialPlanClearResetsTheCalculatorAtOncePensionSettlementOnlyOnOK) {
    for (const bool ok : {false, true}) {
        // All inputs are set again in each pass, because clearing in the first one has already
        // changed g_Calc.
        g_Calc.Sozialplan = 8000;
        g_Calc.Pensionsabfindung = 5000;
        g_Calc.Jahresviertel = 1500;
        g_Calc.SozialplanViertel = g_Calc.SozialplanTarif = g_Calc.LStSZSozialplan = 100;
        g_Calc.PensionsabfindungTarif = g_Calc.PensionsabfindungSechsProzent = 100;
        // A full copy, against which every field altered by OnClear can be found, including ones
        // the page was not expected to touch.
        const CTarvCalc before = g_Calc;
        Run<CSZPensionabfPage>([ok, &before](CSZPensionabfPage& page, OnePageSheet& sheet) {
            EXPECT_EQ(Shown(&page, "edit5702"), FormatBetrag(before.Sozialplan).c_str());
            EXPECT_EQ(Shown(&page, "edit5195"), FormatBetrag(before.Pensionsabfindung).c_str());
            page.OnClear();
            EXPECT_EQ(Shown(&page, "edit5702"), "0,00");
            EXPECT_EQ(Shown(&page, "edit5195"), "0,00");
            EXPECT_EQ(Shown(&page, "edit5705"), "1.500,00") << "the quarter base stays";
            std::vector<std::string> changed = calc_test::ChangedFields(before, g_Calc);
            // Sorted so that the comparison does not depend on the order in which the differences
            // are reported; the expected names are therefore listed alphabetically.
            std::sort(changed.begin(), changed.end());
            EXPECT_EQ(changed, (std::vector<std::string>{"LStSZSozialplan", "PensionsabfindungSechsProzent",
                                                         "PensionsabfindungTarif", "Sozialplan", "SozialplanTarif",
                                                         "SozialplanViertel"}))
                << "the pension settlement itself waits for OK";
            if (ok) {
                PressOK(sheet);
            } else {
                PressCancel(sheet);
            }
        });
        // Zero after Cancel too: clearing has written the social plan straight to g_Calc and
        // Cancel does not bring it back. The pension settlement was cleared only in its field, so
        // Cancel keeps the 5,000.
        EXPECT_EQ(g_Calc.Sozialplan, 0);
        EXPECT_EQ(g_Calc.SozialplanTarif, 0);
        EXPECT_EQ(g_Calc.Pensionsabfindung, ok ? 0 : 5000) << (ok ? "OK" : "Cancel");
    }
}

TEST_F(SZEndPagesTest, SocialPlanOKQuarterButtonAndCopyText) {
    SetPeriod(2005, 5, 0);
    Run<CSZPensionabfPage>([](CSZPensionabfPage& page, OnePageSheet& sheet) {
        TypeAndLeave(Num(&page, "edit5702"), "12000", Num(&page, "edit5195"));
        TypeAndLeave(Num(&page, "edit5195"), "3000,5", Num(&page, "edit5702"));
        // Prepared before the button is clicked, because the click opens a modal dialog and does
        // not return until that dialog has been closed by its own OK button.
        WhenDialogShown dialog(CJahresviertelDlg::staticMetaObject, [](QDialog& d) {
            auto& quarter = static_cast<CJahresviertelDlg&>(d);
            d.activateWindow();
            TypeIntoCell(quarter.Grid(), 2, 13, "24000");
            QTest::mouseClick(d.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        auto* button = Num(&page, "edit5705")->findChild<QToolButton*>();
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(dialog.ran());
        // A quarter of the 24,000 typed into the grid. OK later stores this figure in both quarter
        // bases.
        EXPECT_EQ(Shown(&page, "edit5705"), "6.000,00");
        EXPECT_EQ(Copied(page), "Sozial/Pensionsabfindung\n\n"
                                "Sozialplan gem § 67 (8) f EStG\t12.000,00\n"
                                "Pensionsabfindung gem § 67 (8) EStG\t3.000,50\n\n"
                                "Jahresviertel gem § 67 (6) EStG\t6.000,00\n");
        PressOK(sheet);
    });
    EXPECT_EQ(g_Calc.Sozialplan, 12000);
    EXPECT_EQ(g_Calc.Pensionsabfindung, 3000.5);
    EXPECT_EQ(g_Calc.Jahresviertel, 6000);
    EXPECT_EQ(g_Calc.Pensionsjahresviertel, 6000);
}

// ---- Burden percentage ----

class SZBelastTest : public SZEndPagesTest {
protected:
    // June 2000 lies inside the range of the year box and leaves room for an earlier year, such as
    // 1998, with a different tariff.
    void SetUp() override {
        SZEndPagesTest::SetUp();
        SetPeriod(2000, 6, 0);
    }
    // The wage tax of a month's base under the rules of `year`.
    static double TaxOfYear(int year, double monthlyBase) {
        // Works on a copy, since setting the year on g_Calc itself would change the billing period
        // the page is meant to leave untouched.
        CTarvCalc calc = g_Calc;
        calc.SetAbrechnungsjahr(year);
        return RoundValue(calc.CalcLSt(monthlyBase, 30), 2);
    }
    static QComboBox* Years(QWidget* page) { return Child<QComboBox>(page, "combo5133"); }
    static void Choose(QWidget* page, const char* year) { Years(page)->setCurrentText(QString::fromLatin1(year)); }
    // What the page may change in g_Calc besides its stored inputs on OK.
    static std::vector<std::string> ChangedByPage(const CTarvCalc& before) {
        std::vector<std::string> changed = calc_test::ChangedFields(before, g_Calc);
        const std::vector<std::string> allowed = {"BelastungLStbgbisher", "BelastungLStbisher", "BelastungTage",
                                                  "BelastungKueent", "BelastungKueentszanteil",
                                                  "Belastungsprozentsatz", "BelastungSV", "BelastungJahr",
                                                  "BPTage", "BPLStbgbisher", "BPLStbisher", "BPKueent",
                                                  "BPKueentszanteil"};
        std::erase_if(changed, [&allowed](const std::string& f) {
            return std::find(allowed.begin(), allowed.end(), f) != allowed.end();
        });
        return changed;
    }
};

TEST_F(SZBelastTest, YearBoxAndItsInitialChoice) {
    struct Case { const char* name; int year, stored; const char* shown; };
    // A stored year takes precedence over the billing year, and 0 means that none is stored. For
    // 2026 the box starts one year back although 2026 can be selected; 1995 is not in the list and
    // leaves the box empty.
    for (const Case& c : {Case{"the billing year", 2000, 0, "2000"}, Case{"the stored year", 2000, 1998, "1998"},
                          Case{"the year before the last rule year", 2026, 0, "2025"},
                          Case{"a year before the list", 1995, 0, ""}}) {
        SetPeriod(c.year, 6, 0);
        g_Calc.BelastungJahr = c.stored;
        Run<CSZBelastProcPage>([&c](CSZBelastProcPage& page, OnePageSheet&) {
            QComboBox* years = Years(&page);
            // 2026 − 1996 + 1 = 31 entries, newest first. ASSERT ends only this lambda, not the
            // whole test.
            ASSERT_EQ(years->count(), 31) << "2026 down to 1996";
            EXPECT_EQ(years->itemText(0), "2026");
            EXPECT_EQ(years->itemText(30), "1996");
            EXPECT_EQ(years->currentText(), c.shown) << c.name;
        });
    }
}

TEST_F(SZBelastTest, MonthlyBaseGivesYearlyBaseAndTheChosenYearsTax) {
    const CTarvCalc before = g_Calc;
    Run<CSZBelastProcPage>([&before](CSZBelastProcPage& page, OnePageSheet& sheet) {
        TypeAndLeave(Num(&page, "edit5161"), "2000", Num(&page, "edit5153"));
        EXPECT_EQ(Shown(&page, "edit5151"), "24.000,00");
        // The yearly tax is twelve times the rounded monthly tax, not the tax of 24,000 computed
        // in one go.
        EXPECT_EQ(Num(&page, "edit5163")->value(), TaxOfYear(2000, 2000));
        EXPECT_EQ(Num(&page, "edit5152")->value(), 12 * TaxOfYear(2000, 2000));

        // A base whose tax the two years' tariffs set apart.
        TypeAndLeave(Num(&page, "edit5161"), "30000", Num(&page, "edit5153"));
        // If both years taxed this base alike, the loop below would pass even on a page that
        // ignored the chosen year.
        ASSERT_NE(TaxOfYear(1998, 30000), TaxOfYear(2000, 30000));
        // 2000 comes last on purpose: the box stays on it, and the expectations after the loop use
        // the tariff of 2000.
        for (const auto& [year, text] : {std::pair{1998, "1998"}, std::pair{2000, "2000"}}) {
            Choose(&page, text);
            EXPECT_EQ(Num(&page, "edit5163")->value(), TaxOfYear(year, 30000)) << year;
            EXPECT_EQ(Num(&page, "edit5152")->value(), 12 * TaxOfYear(year, 30000)) << year;
            EXPECT_EQ(g_Calc.Jahr, 2000) << "g_Calc keeps its billing year";
            EXPECT_EQ(g_Calc.ParamZeitraum, before.ParamZeitraum);
        }
        // A typed yearly base takes the tax of a twelfth.
        TypeAndLeave(Num(&page, "edit5161"), "0", Num(&page, "edit5153"));
        TypeAndLeave(Num(&page, "edit5151"), "240000", Num(&page, "edit5153"));
        EXPECT_DOUBLE_EQ(Num(&page, "edit5152")->value(), RoundValue(12 * TaxOfYear(2000, 20000), 2));
        // A typed monthly tax counts only beside a monthly base.
        TypeAndLeave(Num(&page, "edit5163"), "100", Num(&page, "edit5153"));
        EXPECT_DOUBLE_EQ(Num(&page, "edit5152")->value(), RoundValue(12 * TaxOfYear(2000, 20000), 2));
        // Entering the monthly base computes its tax, so the 100 has to be typed afterwards to
        // replace it. The yearly tax then follows the typed figure: 12 × 100 = 1,200.
        TypeAndLeave(Num(&page, "edit5161"), "20000", Num(&page, "edit5153"));
        TypeAndLeave(Num(&page, "edit5163"), "100", Num(&page, "edit5153"));
        EXPECT_EQ(Shown(&page, "edit5152"), "1.200,00");
        PressCancel(sheet);
    });
    EXPECT_EQ(ChangedByPage(before), std::vector<std::string>{}) << "the year's rules stayed on the copy";
}

TEST_F(SZBelastTest, PercentageIsTheCalculatorsOfTheSameInputs) {
    Run<CSZBelastProcPage>([](CSZBelastProcPage& page, OnePageSheet&) {
        Choose(&page, "1998");
        QWidget* next = Num(&page, "edit5161");
        TypeAndLeave(Num(&page, "edit5151"), "360000", next);
        // Typed after the yearly base, because leaving that field fills in a computed yearly tax
        // which this entry has to replace.
        TypeAndLeave(Num(&page, "edit5152"), "54000", next);
        TypeAndLeave(Num(&page, "edit5153"), "90000", next);
        TypeAndLeave(Num(&page, "edit5164"), "15000", next);
        TypeAndLeave(Num(&page, "edit5155"), "60", next);

        // An independent calculator given the same year, month and five inputs, so the expected
        // percentage does not pass through the page. Its month has to match the June set in SetUp.
        CTarvCalc reference;
        reference.SetAbrechnungsjahr(1998);
        reference.SetAbrechnungsmonat(6);
        reference.BelastungLStbgbisher = 360000;
        reference.BelastungLStbisher = 54000;
        reference.BelastungTage = 60;
        reference.BelastungKueent = 90000;
        reference.BelastungKueentszanteil = 15000;
        reference.CalcBelastungsprozentsatz();
        // Rules out the case where both sides are zero and the comparison would prove nothing.
        ASSERT_GT(reference.Belastungsprozentsatz, 0);
        EXPECT_EQ(Num(&page, "edit5154")->value(), reference.Belastungsprozentsatz);
        // The percentage and its inputs are already in g_Calc while the sheet is still open,
        // without OK.
        EXPECT_EQ(g_Calc.Belastungsprozentsatz, reference.Belastungsprozentsatz);
        EXPECT_EQ(g_Calc.BelastungLStbgbisher, 360000);
        EXPECT_EQ(g_Calc.BelastungLStbisher, 54000);
        EXPECT_EQ(g_Calc.BelastungTage, 60);
        EXPECT_EQ(g_Calc.BelastungKueent, 90000);
        EXPECT_EQ(g_Calc.BelastungKueentszanteil, 15000);
    });
}

TEST_F(SZBelastTest, OKStoresTheInputsAndTheYearAndKeepsTheCalculatorsPeriod) {
    struct Case { const char* name; const char* choose; int stored; };
    for (const Case& c : {Case{"1999 chosen", "1999", 1999}, Case{"no year selected keeps the stored one", "", 1997}}) {
        // Restored for each pass, because the first case overwrites it with 1999.
        g_Calc.BelastungJahr = 1997;
        const CTarvCalc before = g_Calc;
        Run<CSZBelastProcPage>([&c](CSZBelastProcPage& page, OnePageSheet& sheet) {
            // Removes the initial choice of 1997. In the second case nothing is chosen afterwards,
            // so OK finds no year and must leave the stored 1997 as it is.
            Years(&page)->setCurrentIndex(-1);
            if (*c.choose != 0) Choose(&page, c.choose);
            QWidget* next = Num(&page, "edit5161");
            TypeAndLeave(Num(&page, "edit5151"), "300000", next);
            TypeAndLeave(Num(&page, "edit5152"), "40000", next);
            TypeAndLeave(Num(&page, "edit5153"), "80000", next);
            TypeAndLeave(Num(&page, "edit5164"), "10000", next);
            TypeAndLeave(Num(&page, "edit5155"), "45", next);
            PressOK(sheet);
        });
        EXPECT_EQ(g_Calc.BelastungJahr, c.stored) << c.name;
        // OK copies the inputs to the BP fields. These are also what the page starts from when it
        // is opened again.
        EXPECT_EQ(g_Calc.BPLStbgbisher, 300000) << c.name;
        EXPECT_EQ(g_Calc.BPLStbisher, 40000) << c.name;
        EXPECT_EQ(g_Calc.BPKueent, 80000) << c.name;
        EXPECT_EQ(g_Calc.BPKueentszanteil, 10000) << c.name;
        EXPECT_EQ(g_Calc.BPTage, 45) << c.name;
        EXPECT_EQ(ChangedByPage(before), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(SZBelastTest, ClearKeepsTheDaysAndTheYear) {
    g_Calc.BPLStbgbisher = 300000;
    // Shown in edit5155 at the start. It is neither zero nor a full month, so a reset or a default
    // would be noticed.
    g_Calc.BPTage = 20;
    Run<CSZBelastProcPage>([](CSZBelastProcPage& page, OnePageSheet&) {
        TypeAndLeave(Num(&page, "edit5161"), "20000", Num(&page, "edit5153"));
        page.OnClear();
        for (const char* name : {"edit5152", "edit5151", "edit5164", "edit5153", "edit5163", "edit5161", "edit5154"}) {
            EXPECT_EQ(Shown(&page, name), "0,00") << name;
        }
        EXPECT_EQ(Shown(&page, "edit5155"), "20");
        EXPECT_EQ(Years(&page)->currentText(), "2000");
    });
}

// ---- Construction workers' fund ----

TEST_F(SZEndPagesTest, BuakFieldsByYearAndMonth) {
    // Listed in the order municipal tax, DB, DZ and addressed by index, because each levy opens at
    // its own date. The payment fields open together and are checked in one loop.
    const char* const levies[] = {"edit5932", "edit5934", "edit5931"};
    const char* const payments[] = {"edit5703", "edit5928", "edit5197", "edit5929", "edit5706", "edit5930", "edit5196"};
    struct Case { const char* name; int year, month; bool payments, kommSt, db, dz; };
    // The cases sit on both sides of the limits: everything is locked in March 2010, the payments
    // are open in April 2010, and DB is still locked in June 2011 but open in July.
    for (const Case& c : {Case{"March 2010: read-only", 2010, 3, false, false, false, false},
                          Case{"April 2010", 2010, 4, true, false, false, false},
                          Case{"June 2011", 2011, 6, true, true, false, true},
                          Case{"July 2011", 2011, 7, true, true, true, true},
                          Case{"2012", 2012, 1, true, true, true, true}}) {
        SetPeriod(c.year, c.month, 0);
        Run<CSZBuakPage>([&](CSZBuakPage& page, OnePageSheet&) {
            for (const char* name : payments) EXPECT_EQ(Num(&page, name)->isEnabled(), c.payments) << c.name << name;
            EXPECT_EQ(Num(&page, levies[0])->isEnabled(), c.kommSt) << c.name;
            EXPECT_EQ(Num(&page, levies[1])->isEnabled(), c.db) << c.name;
            EXPECT_EQ(Num(&page, levies[2])->isEnabled(), c.dz) << c.name;
        });
    }
}

TEST_F(SZEndPagesTest, BuakWritesWhenLeftAndCopyText) {
    // In this period every field of the page is enabled, so all of them can be typed into.
    SetPeriod(2012, 7, 0);
    g_Calc.BuakBezug = 1500;
    g_Calc.BuakLStTage = 12;
    Run<CSZBuakPage>([](CSZBuakPage& page, OnePageSheet& sheet) {
        // edit5703 is only the place to move the focus to. It keeps the 1,500 taken from g_Calc,
        // which is why that amount is in the copied text without having been typed.
        QWidget* next = Num(&page, "edit5703");
        struct Typed { const char* name; const char* text; };
        for (const Typed& t : {Typed{"edit5928", "1200"}, Typed{"edit5197", "270,15"}, Typed{"edit5929", "216,1"},
                               Typed{"edit5706", "320"}, Typed{"edit5930", "250"}, Typed{"edit5932", "45"},
                               Typed{"edit5934", "67,5"}, Typed{"edit5931", "6,3"}, Typed{"edit5196", "14"}}) {
            TypeAndLeave(Num(&page, t.name), t.text, next);
        }
        EXPECT_EQ(Copied(page), "Direktauszahlung Buak\n\n"
                                "\tUrlaubsgeld\tUrlaubszuschuss\n"
                                "Bezug\t1.500,00\t1.200,00\n"
                                "Abzug SV-Beitrag Dienstnehmer\t270,15\t216,10\n"
                                "Anzahl Kalendertage für Lohnsteuer\t14,00\n"
                                "SV-Beitrag Dienstgeber\t320,00\t250,00\n"
                                "Kommunalsteuer\t\t45,00\n"
                                "DB\t\t67,50\n"
                                "DZ\t\t6,30\n");
        // The copied text above was therefore built from the fields and not from g_Calc.
        EXPECT_EQ(g_Calc.BuakBezugSz, 0) << "nothing written while the page is shown";
        // Writes all fields to g_Calc. The Cancel that follows does not take them back, so the
        // values below are expected even though OK was never pressed.
        sheet.SetActivePage(sheet.other);
        PressCancel(sheet);
    });
    EXPECT_EQ(g_Calc.BuakBezug, 1500);
    EXPECT_EQ(g_Calc.BuakBezugSz, 1200);
    EXPECT_EQ(g_Calc.BuakSvDn, 270.15);
    EXPECT_EQ(g_Calc.BuakSvDnSz, 216.1);
    EXPECT_EQ(g_Calc.BuakSvDg, 320);
    EXPECT_EQ(g_Calc.BuakSvDgSz, 250);
    EXPECT_EQ(g_Calc.BuakKommSt, 45);
    EXPECT_EQ(g_Calc.BuakDb, 67.5);
    EXPECT_EQ(g_Calc.BuakDz, 6.3);
    EXPECT_EQ(g_Calc.BuakLStTage, 14);
}

// ---- Help ----

TEST_F(SZEndPagesTest, F1OpensEachPagesTopic) {
    // A case holds a function and not a finished page, so that each page is built only after the
    // period is set. Run needs the page type at compile time, so this test opens the sheet itself.
    struct Case { std::function<SZSheetPage*()> make; const char* field; int topic; };
    const Case cases[] = {{[] { return new CSZKuentPage; }, "edit1282", 630},
                          {[] { return new CSZVergleichPage; }, "edit1282", 660},
                          {[] { return new CSZPensionabfPage; }, "edit5702", 640},
                          {[] { return new CSZBuakPage; }, "edit5703", 700}};
    SetPeriod(2012, 7, 0);
    for (const Case& c : cases) {
        // The list of requested topics keeps growing from pass to pass. Its length beforehand
        // marks where this pass begins, and the comparison at the end covers only what was added,
        // so a second request from one key press would fail too.
        const std::size_t asked = help.topicIds().size();
        SZSheetPage* page = c.make();
        OnePageSheet sheet(page);
        WhenDialogShown when(platform::ui::PropertySheet::staticMetaObject, [&](QDialog& dialog) {
            dialog.activateWindow();
            QTest::keyClick(Num(page, c.field), Qt::Key_F1);
            // Closes the sheet without OK, so that no page writes its inputs and the next pass can
            // begin.
            dialog.reject();
        });
        sheet.exec();
        const std::vector<int> topics = help.topicIds();
        EXPECT_EQ(std::vector<int>(topics.begin() + static_cast<long>(asked), topics.end()), std::vector<int>{c.topic})
            << c.topic;
    }
}
