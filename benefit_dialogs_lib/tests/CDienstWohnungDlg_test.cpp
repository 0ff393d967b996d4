/*
 * Drives the two company housing dialogs through their real controls: one for the years up to
 * 2008, the other for the years from 2009. A test builds a dialog, shows it, types, clicks or
 * picks by control id, then compares the displayed texts, the enabled states and the value of
 * Benefit(). Each entry recalculates at once, so the order of the steps matters: a box has to be
 * enabled before it can be clicked. The copied report is compared as a whole text. Tests that
 * depend on today's date pin it with a FixedClock before a dialog is built.
 */
#include "benefit_dialogs_lib/CDienstWohnungAb2009.h"
#include "benefit_dialogs_lib/CDienstWohnungDlg.h"
#include "benefit_dialogs_lib/Dorvani.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>

#include "benefit_dialogs_lib/tests/DorvaniTestSupport.h"
#include "platform/ui/Clock.h"
#include "platform/ui/testing/WhenDialogShown.h"

using namespace dorvani_test;

namespace {

std::string LabelText(QWidget& dialog, int id) { return Control<QLabel>(dialog, id).text().toStdString(); }

}  // namespace

// The field refuses the keystroke that would take the year past 2018, so typing 2019 leaves the
// first three digits, 201, standing. The entry is not replaced by the limit, and 2018 itself is
// still accepted.
TEST(CDienstWohnungDlgTest, AConstructionYearAbove2018IsNotTaken) {
    CDienstWohnungDlg dialog(2005, true);
    ShowActive(dialog);
    Enter(dialog, 30040, "70");
    Enter(dialog, 30062, "2019");
    EXPECT_EQ(Shown(dialog, 30062), "201");
    Enter(dialog, 30062, "2018");
    EXPECT_EQ(Shown(dialog, 30062), "2018");
    EXPECT_EQ(Shown(dialog, 30048), "2,76");
}

// The older dialog's list ends with 2008. Year 0 in 2026 is therefore held to 2008, while in 2004
// it gives 2004. A requested 2012 is not in the list and falls back to today's 2004, not to the
// nearest end of the list. A listed year such as 2003 stands whatever today is.
TEST(CDienstWohnungDlgTest, YearZeroOrOutsideTheListIsTodaysYearHeldToTheList) {
    const struct {
        QDate today;
        int year;
        int shown;
    } cases[] = {{QDate(2026, 3, 1), 0, 2008}, {QDate(2004, 7, 15), 0, 2004}, {QDate(2004, 7, 15), 2012, 2004},
                 {QDate(2026, 3, 1), 2003, 2003}};
    for (const auto& c : cases) {
        const platform::ui::FixedClock clock(c.today);
        CDienstWohnungDlg dialog(c.year, false);
        EXPECT_EQ(dialog.Year(), c.shown) << c.year;
        EXPECT_EQ(Control<QComboBox>(dialog, 30039).currentText().toInt(), c.shown) << c.year;
    }
    // The newer dialog follows the same rule from the other side: 2005 lies before its list, so it
    // opens with today's 2026, just as year 0 does.
    const platform::ui::FixedClock clock(QDate(2026, 3, 1));
    EXPECT_EQ(CDienstWohnungAb2009(0, false).Year(), 2026);
    EXPECT_EQ(CDienstWohnungAb2009(2005, false).Year(), 2026);
}

// Both values are followed by hand. By floor space: 70 x 2.61 = 182.70. By rent: 500 less the
// employee's 100 of running costs is 400, and 75 % of that is 300. The benefit is the larger of
// the two, here 300.
TEST(CDienstWohnungDlgTest, TheBoxesSwitchTheirFieldsAndTheLargerValueIsTaken) {
    CDienstWohnungDlg dialog(2008, true);
    ShowActive(dialog);
    EXPECT_EQ(dialog.Benefit(), 0);
    EXPECT_FALSE(Control<CNumEdit>(dialog, 30056).isEnabled());
    EXPECT_FALSE(Control<CNumEdit>(dialog, 30057).isEnabled());
    Enter(dialog, 30040, "70");
    Enter(dialog, 30062, "1985");
    EXPECT_EQ(Shown(dialog, 30062), "1985");  // a year, shown without a thousands dot
    EXPECT_EQ(Shown(dialog, 30035), "182,70");
    Click(dialog, 30065);
    Enter(dialog, 30057, "50");
    // The heating surcharge is 70 x 0.58 = 40.60. The employee's 50 is counted only up to that
    // amount, so the two cancel out and the value stays at 182.70 instead of falling below it.
    EXPECT_EQ(Shown(dialog, 30050), "40,60");
    EXPECT_EQ(Shown(dialog, 30061), "40,60");
    EXPECT_EQ(Shown(dialog, 30035), "182,70");
    // Taking the mark away also empties the field behind it; otherwise the 50 would remain as a
    // hidden deduction.
    Click(dialog, 30065);
    EXPECT_EQ(Shown(dialog, 30057), "0,00");
    Click(dialog, 30064);
    Enter(dialog, 30042, "500");
    Enter(dialog, 30056, "100");
    // With the running costs paid by the employee, the floor space value loses 20 %: 182.70 -
    // 36.54 = 146.16.
    EXPECT_EQ(Shown(dialog, 30044), "146,16");
    EXPECT_EQ(Shown(dialog, 30046), "300,00");
    EXPECT_EQ(dialog.Benefit(), 300);
}

// Floor space gives 182.70 + 40.60 - 10 = 213.30 and rent gives 300 + 40.60 - 10 = 330.60; the
// report's benefit is the larger. The line for the 25 % shows what is left of the rent, 300, and
// not the 100 taken off.
TEST(CDienstWohnungDlgTest, TheReportUntil2008) {
    CDienstWohnungDlg dialog(2006, true);
    ShowActive(dialog);
    Enter(dialog, 30040, "70");
    Enter(dialog, 30062, "1985");
    Click(dialog, 30065);
    Enter(dialog, 30057, "10");
    Enter(dialog, 30042, "400");
    // Emptied first, so that text left by an earlier test cannot pass for this report.
    QApplication::clipboard()->clear();
    Click(dialog, DorvaniDialog::kCopyButton);
    const std::string expected =
        "Beträge in EURO\n"
        "\n"
        "Abrechnungsjahr\t2006\n"
        "Baujahr\t1985\n"
        "Kategorie\tAndere\n"
        "Wohnfläche in m2\t70,00\n"
        "Betriebskosten zahlt Arbeitnehmer\tnein\n"
        "Heizkosten zahlt Arbeitgeber\tja\n"
        "Vom Arbeitnehmer bez. Heizkosten\t10,00\n"
        "Vom Arbeitgeber bez. Miete (incl. MwSt)\t400,00\n"
        "Sachbezug\t330,60\n"
        "\n"
        "Sachbezug nach m2 berechnet\n"
        "70,00 m2 x 2,61\t182,70\n"
        " + Heizkosten-Zuschlag EURO 0,58 pro m2\t40,60\n"
        " - vom Arbeitnehmer bez. Heizkosten\t10,00\n"
        " - Betriebskosten 20% von 0,00\t0,00\n"
        "Wert nach m2 in EURO\t213,30\n"
        "\n"
        "Sachbezug nach Miete berechnet\n"
        "Gesamtmiete incl. BK\t400,00\n"
        " - Betriebskosten\t0,00\n"
        " - 25 % von 400,00\t300,00\n"
        " + Heizkosten-Zuschlag EURO 0,58 pro m2\t40,60\n"
        " - vom Arbeitnehmer bez. Heizkosten\t10,00\n"
        "Wert nach Miete\t330,60\n"
        "\n";
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
}

// The field for the value of December 2008 matters only while the phase-in runs. Picking 2012 must
// clear the typed 200 as well as disable the field, or it would still be there for the
// calculation. The legend loses its percentage at the same time.
TEST(CDienstWohnungAb2009Test, ChangingTo2012ClearsAndDisablesTheDecember2008Field) {
    CDienstWohnungAb2009 dialog(2010, true);
    ShowActive(dialog);
    EXPECT_EQ(LabelText(dialog, 30201), "Sachbezug nach 50 % Einschleifung");
    EXPECT_TRUE(Control<CNumEdit>(dialog, 30066).isEnabled());
    Enter(dialog, 30066, "200");
    Pick(dialog, 30039, "2012");
    EXPECT_EQ(Shown(dialog, 30066), "0,00");
    EXPECT_FALSE(Control<CNumEdit>(dialog, 30066).isEnabled());
    EXPECT_FALSE(Control<QLabel>(dialog, 30197).isEnabled());
    EXPECT_EQ(LabelText(dialog, 30201), "Sachbezug nach Einschleifung");
}

// The near-workplace box (30071) is open from 2013 for up to 40 m². The short-use box (30070) also
// needs that mark and more than 30 m². The areas sit on the edges: 40 is still in and 41 is out,
// 30 leaves the second box closed and 31 opens it.
TEST(CDienstWohnungAb2009Test, TheNearWorkplaceBoxesFollowYearAndFloorSpace) {
    const struct {
        int year;
        const char* area;
        bool nearChecked;
        bool nearEnabled;
        bool shortEnabled;
    } cases[] = {
        {2012, "35", true, false, false}, {2013, "41", true, false, false}, {2013, "40", true, true, true},
        {2013, "30", true, true, false},  {2013, "35", false, true, false}, {2018, "31", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + ", " + c.area + " m²");
        CDienstWohnungAb2009 dialog(2013, false);
        ShowActive(dialog);
        // Clicked while the dialog still stands at 2013 with no area, when the box is open. After
        // picking 2012 or entering 41 m² it would be disabled and the click would do nothing.
        if (c.nearChecked) Click(dialog, 30071);
        Pick(dialog, 30039, QString::number(c.year));
        Enter(dialog, 30040, c.area);
        EXPECT_EQ(Control<QCheckBox>(dialog, 30071).isEnabled(), c.nearEnabled);
        EXPECT_EQ(Control<QCheckBox>(dialog, 30070).isEnabled(), c.shortEnabled);
        EXPECT_EQ(Control<QCheckBox>(dialog, 30071).isChecked(), c.nearChecked) << "disabling keeps the mark";
    }
}

// The percentage in the legend of the taken value is written as every other number of the dialog.
TEST(CDienstWohnungAb2009Test, TheReductionOfASmallApartmentIsShownWithADecimalComma) {
    // Near the workplace, up to 30 m² is free of any benefit, hence 100 %. Between 30 and 40 m²
    // the reduction is 35 % and needs the short-use mark as well.
    const struct {
        const char* area;
        bool shortUse;
        const char* legend;
    } cases[] = {
        {"35", true, "Vergleichswert 1 abzügl. 35,00 % Abschlag"},
        {"25", false, "Vergleichswert 1 abzügl. 100,00 % Abschlag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        CDienstWohnungAb2009 dialog(2013, false);
        ShowActive(dialog);
        Pick(dialog, 5198, "Wien");
        Click(dialog, 30071);
        Enter(dialog, 30040, c.area);
        // Has to follow the area and the click on 30071, because both together enable this box.
        if (c.shortUse) Click(dialog, 30070);
        EXPECT_EQ(LabelText(dialog, 30181), c.legend);
    }
}

// The phase-in applies only where the new value exceeds that of December 2008. At 40 m² the value
// is 40 x 4.73 = 189.20, below 200, so it counts in full and the phase-in fields go back to zero,
// disabled or hidden.
TEST(CDienstWohnungAb2009Test, ThePhaseInIsShownOnlyWhenItApplies) {
    CDienstWohnungAb2009 dialog(2010, true);
    ShowActive(dialog);
    Pick(dialog, 5198, "Wien");
    Enter(dialog, 30066, "200");
    Enter(dialog, 30040, "60");
    // 60 x 4.73 = 283.80; 200 + 83.80 x 50 % = 241.90
    EXPECT_EQ(Shown(dialog, 30035), "283,80");
    EXPECT_EQ(Shown(dialog, 30036), "241,90");
    // Compared in whole cents, since a double such as 241.90 need not be exact.
    EXPECT_EQ(std::lround(dialog.Benefit() * 100), 24190);
    EXPECT_TRUE(Control<QLabel>(dialog, 30201).isEnabled());
    EXPECT_FALSE(Control<QLabel>(dialog, 30202).isHidden());
    Enter(dialog, 30040, "40");
    EXPECT_EQ(Shown(dialog, 30036), "0,00");
    EXPECT_EQ(std::lround(dialog.Benefit() * 100), 18920);
    EXPECT_FALSE(Control<QLabel>(dialog, 30201).isEnabled());
    EXPECT_TRUE(Control<QLabel>(dialog, 30202).isHidden());
}

// The first value is 60 x 5.39 = 323.40 less 25 %, so 242.55. The second is (600 - 100) less 25 %,
// so 375. The larger is taken, and only then is the heating surcharge of 60 x 0.58 = 34.80 added,
// which gives 409.80.
TEST(CDienstWohnungAb2009Test, TheReportOfARentedApartment) {
    CDienstWohnungAb2009 dialog(2015, true);
    ShowActive(dialog);
    Pick(dialog, 5198, "Wien");
    Enter(dialog, 30040, "60");
    Click(dialog, 30067);
    Enter(dialog, 30042, "600");
    Click(dialog, 30064);
    Enter(dialog, 30056, "100");
    Click(dialog, 30155);
    EXPECT_EQ(LabelText(dialog, 30181), "Vergleichswert 2");
    QApplication::clipboard()->clear();
    Click(dialog, DorvaniDialog::kCopyButton);
    const std::string expected =
        "Beträge in EURO\n"
        "\n"
        "Abrechnungsjahr\t2015\n"
        "Bundesland\tWien\n"
        "Wohnfläche in m2\t60,00\n"
        "Nähe zum Arbeitsplatz im Interesse des Arbeitgebers\tnein\n"
        "Wohnung steht weniger als 12 Monate zur Verfügung\tnein\n"
        "unter Standard einer Normwohnung\tnein\n"
        "Hausbesorger\tnein\n"
        "Mietwohnung\tja\n"
        "Vom Arbeitgeber bezahlte Miete (inkl. BK)\t600,00\n"
        "Heizkosten zahlt Arbeitgeber\tja\n"
        "Betriebskosten zahlt Arbeitnehmer\tja\n"
        "Vom Arbeitnehmer bez. Betriebskosten\t100,00\n"
        "\n"
        "Berechnung Vergleichswert 1\n"
        "60,00 m2 x 5,39\t323,40\n"
        "- 0 % Abschlag unter Normwohnung\t0,00\n"
        "Zwischensumme\t323,40\n"
        "- 0 % Abschlag Hausbesorger\t0,00\n"
        "Zwischensumme\t323,40\n"
        "- 25 % Abschlag Betriebskosten zahlt Arbeitnehmer\t80,85\n"
        "Vergleichswert 1\t242,55\n"
        "\n"
        "Berechnung Vergleichswert 2\n"
        "Vom Arbeitgeber bezahlte Miete (inkl. BK)\t600,00\n"
        "- Betriebskosten Arbeitnehmer\t100,00\n"
        "Zwischensumme\t500,00\n"
        "- 25 %\t125,00\n"
        "Vergleichswert 2\t375,00\n"
        "\n"
        "Berechnung Sachbezugswert\n"
        "Vergleichswert 2\t375,00\n"
        "+ Heizkostenzuschlag 60,00 m2 x 0,58\t34,80\n"
        "- Heizkosten Arbeitnehmer\t0,00\n"
        "Sachbezug\t409,80\n";
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
}

// Year 0 is today's year, so the export picks the dialog of today's rules.
TEST(CDienstWohnungDlgTest, YearZeroOpensTheDialogOfTodaysYear) {
    const struct {
        QDate today;
        const char* dialog;
    } cases[] = {{QDate(2026, 3, 1), "CDienstWohnungAb2009"}, {QDate(2007, 3, 1), "CDienstWohnungDlg"}};
    for (const auto& c : cases) {
        const platform::ui::FixedClock clock(c.today);
        // Set up before the call below, because a modal dialog holds the caller until it is
        // closed. The dialog is matched by class name, so ran() tells which of the two was opened.
        // Nothing is entered, and the call returns -1.
        platform::ui::testing::WhenDialogShown shown(c.dialog, [](QDialog&) {});
        EXPECT_EQ(QELShowWohnungModal(0, true), -1.0);
        EXPECT_TRUE(shown.ran()) << c.dialog;
    }
}

// An apartment in 2026 in the real dialog: the list runs to 2026 and takes that year's standard
// rents (the Richtwerte of April 2023: Wien 6.67, Vorarlberg 10.25); 2019 takes those of April 2017.
TEST(CDienstWohnungAb2009Test, AnApartmentIn2026TakesThatYearsStandardRent) {
    CDienstWohnungAb2009 dialog(2026, true);
    ShowActive(dialog);
    // The list runs from the newest year down, so its first entry is the last year supported.
    EXPECT_EQ(Control<QComboBox>(dialog, 30039).itemText(0).toStdString(), "2026");
    const struct {
        const char* year;
        const char* state;
        const char* valueText;
        long cents;
    } cases[] = {
        {"2026", "Wien", "533,60", 53360},          // 80 x 6.67
        {"2026", "Vorarlberg", "820,00", 82000},    // 80 x 10.25
        {"2023", "Wien", "492,00", 49200},          // 80 x 6.15
        {"2020", "Salzburg", "642,40", 64240},      // 80 x 8.03
        {"2019", "Burgenland", "407,20", 40720},    // 80 x 5.09
    };
    // One dialog goes through all the cases, so each step also shows that a change of year or
    // state replaces the standard rent of the step before.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.state);
        Pick(dialog, 30039, c.year);
        Pick(dialog, 5198, c.state);
        Enter(dialog, 30040, "80");
        EXPECT_EQ(Shown(dialog, 30035), c.valueText);
        EXPECT_EQ(std::lround(dialog.Benefit() * 100), c.cents);
    }
}
