#include "benefit_dialogs_lib/CSachbezugKfzDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include "benefit_dialogs_lib/tests/DorvaniTestSupport.h"
#include "platform/ui/Clock.h"

using namespace dorvani_test;

namespace {

constexpr int kYear = 30005, kMonth = 30007, kMonthLabel = 30201, kPool = 30104;
constexpr int kListPrice = 30066, kContribution = 30071, kAcquisitionYear = 30008, kCo2 = 30103;
constexpr int kLogbook = 30067, kKm = 30068, kBenefitLSt = 30036;

std::string LabelText(QWidget& dialog, int id) { return Control<QLabel>(dialog, id).text().toStdString(); }

}  // namespace

TEST(CSachbezugKfzDlgTest, ThePoolBoxRelabelsTheCarFieldsAndRestoresThem) {
    CSachbezugKfzDlg dialog(2017, 1, true);
    ShowActive(dialog);
    Enter(dialog, kContribution, "1000");

    Click(dialog, kPool);
    EXPECT_EQ(LabelText(dialog, 30207), "Durchschnitts Anschaffungskosten");
    EXPECT_EQ(LabelText(dialog, 30208), "Durchschnitts Prozentsatz");
    EXPECT_EQ(LabelText(dialog, 30206), "max. Prozentsatz im Pool");
    EXPECT_EQ(Shown(dialog, kCo2), "2,00");
    EXPECT_EQ(Shown(dialog, kContribution), "0,00");
    EXPECT_FALSE(Control<QComboBox>(dialog, kAcquisitionYear).isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(dialog, 30102).isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(dialog, 30070).isEnabled());
    EXPECT_TRUE(Control<CNumEdit>(dialog, kCo2).isEnabled());

    Click(dialog, kPool);
    EXPECT_EQ(LabelText(dialog, 30207), "Anschaffungs-/Listenpreis");
    EXPECT_EQ(LabelText(dialog, 30208), "Einm. Kostenbeitrag Anschaffung");
    EXPECT_EQ(LabelText(dialog, 30206), "CO2-Emission");
    EXPECT_EQ(Shown(dialog, kCo2), "150,00");
    EXPECT_TRUE(Control<QCheckBox>(dialog, 30070).isEnabled());
}

TEST(CSachbezugKfzDlgTest, TheMonthListIsShownOnlyFor2014) {
    const struct {
        int year;
        bool shown;
    } cases[] = {{2013, false}, {2014, true}, {2015, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        CSachbezugKfzDlg opened(c.year, 5, false);
        EXPECT_EQ(!Control<QComboBox>(opened, kMonth).isHidden(), c.shown);
        EXPECT_EQ(!Control<QLabel>(opened, kMonthLabel).isHidden(), c.shown);

        CSachbezugKfzDlg picked(2012, 5, false);
        Pick(picked, kYear, QString::number(c.year));
        EXPECT_EQ(picked.Year(), c.year);
        EXPECT_EQ(!Control<QComboBox>(picked, kMonth).isHidden(), c.shown);
    }
    CSachbezugKfzDlg march(2014, 3, false);
    EXPECT_EQ(Control<QComboBox>(march, kMonth).currentText().toStdString(), "ab März");
    CSachbezugKfzDlg february(2014, 2, false);
    EXPECT_EQ(Control<QComboBox>(february, kMonth).currentText().toStdString(), "bis Februar");
}

TEST(CSachbezugKfzDlgTest, YearZeroIsTodaysYearAtMostTheLastTheRulesKnow) {
    const struct {
        QDate today;
        int year;
    } cases[] = {{QDate(2027, 3, 1), 2026}, {QDate(2026, 3, 1), 2026}, {QDate(2010, 7, 15), 2010}};
    for (const auto& c : cases) {
        const platform::ui::FixedClock clock(c.today);
        CSachbezugKfzDlg dialog(0, 0, false);
        EXPECT_EQ(dialog.Year(), c.year);
        EXPECT_EQ(Control<QComboBox>(dialog, kYear).currentText().toInt(), c.year);
    }
}

TEST(CSachbezugKfzDlgTest, TheLogbookBoxSwitchesTheKilometreField) {
    CSachbezugKfzDlg dialog(2016, 1, false);
    ShowActive(dialog);
    auto& km = Control<CNumEdit>(dialog, kKm);
    EXPECT_FALSE(km.isEnabled());
    Click(dialog, kLogbook);
    EXPECT_TRUE(km.isEnabled());
    Enter(dialog, kKm, "250");
    Click(dialog, kLogbook);
    EXPECT_FALSE(km.isEnabled());
    EXPECT_EQ(km.text().toStdString(), "0");
    EXPECT_EQ(km.palette().color(QPalette::Base), QPalette().color(QPalette::Button));
}

TEST(CSachbezugKfzDlgTest, TheReportOfTheContributionCaseIsCopied) {
    CSachbezugKfzDlg dialog(2012, 6, true);
    ShowActive(dialog);
    Enter(dialog, kListPrice, "45000");
    Enter(dialog, kContribution, "6000");
    EXPECT_EQ(Shown(dialog, kBenefitLSt), "585,00");

    QApplication::clipboard()->clear();
    Click(dialog, DorvaniDialog::kCopyButton);
    const std::string expected =
        "Beträge in EURO\n"
        "\n"
        "Abrechnungsjahr\t2012\n"
        "Anschaffungs-/Listenpreis\t45.000,00\n"
        "Einmaliger Kostenbeitrag für Anschaffung\t6.000,00\n"
        "Vorführwagen\tnein\n"
        "Fahrtenbuch\tnein\n"
        "Chauffeur\tnein\n"
        "Kfz-Abstell-/Garagenplatz (§ 4a VO)\tnein\n"
        "\n"
        "Sachbezugbemessung SV\t585,00\n"
        "Sachbezugbemessung LSt.\t585,00\n"
        "\n"
        "Berechnung nach\tVariante 1\tVariante 2\n"
        "Anschaffungs-/Listenpreis\t45.000,00\t45.000,00\n"
        " + Zuschlag Vorführwagen (20%)\t0,00\t0,00\n"
        " - Kürzung einmaliger Kostenbeitrag\t6.000,00\t5.000,00\n"
        "Berechnungsgrundlage\t39.000,00\t40.000,00\n"
        "davon 1,50 %\t585,00\t600,00\n"
        "Kürzung 12,5 % von 1.000,00 EURO : 12\t \t10,42\n"
        " - laufende Kostenersätze Kfz\t0,00\t0,00\n"
        "Höchstens  EURO 600 (300)\t585,00\t589,58\n"
        "Sachbezug Privatnutzung Kfz\t585,00\t589,58\n"
        "Sachbezug Garagenplatz\t0,00\t0,00\n"
        " - laufende Kostenersätze Garagenplatz\t0,00\t0,00\n"
        "Sachbezug Garagenplatz\t0,00\t0,00\n"
        "Sachbezug Kfz+Garage\t585,00\t589,58\n"
        "\n";
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
}

TEST(CSachbezugKfzDlgTest, ALogbookReportEndsWithItsExplanation) {
    CSachbezugKfzDlg dialog(2016, 1, false);
    ShowActive(dialog);
    Pick(dialog, kAcquisitionYear, "2016");
    Enter(dialog, kCo2, "120");
    Enter(dialog, kListPrice, "40000");
    Click(dialog, kLogbook);
    Enter(dialog, kKm, "250");
    EXPECT_EQ(Shown(dialog, kBenefitLSt), "125,00");
    EXPECT_EQ(LabelText(dialog, 30099), "Sachbezug = 0,50 mal 250 Privatkilometer, abzüglich Kostenersätze");
    const std::string report = dialog.ReportText().toStdString();
    EXPECT_NE(report.find("Fahrzeugpool\tnein\nAnschaffungsjahr\t2016\nElektroantrieb\tnein\nCO2-Emision\t120,00\n"),
              std::string::npos);
    EXPECT_NE(report.find("Durchchschnitts km monatlich privat\t250\n"), std::string::npos);
    EXPECT_TRUE(report.ends_with("Sachbezugbemessung LSt.\t125,00\n\n"
                                 "Sachbezug = 0,50 mal 250 Privatkilometer, abzüglich Kostenersätze\n\n"))
        << report;
}

// The pool's kilometre rate comes from its own band, not from whichever car was computed before.
TEST(CSachbezugKfzDlgTest, APoolWithLogbookDoesNotDependOnTheCarComputedBefore) {
    std::vector<std::string> shown;
    for (const char* co2 : {"150", "100"}) {
        SCOPED_TRACE(co2);
        CSachbezugKfzDlg dialog(2017, 1, false);
        ShowActive(dialog);
        Pick(dialog, kAcquisitionYear, "2017");
        Enter(dialog, kListPrice, "30000");
        Enter(dialog, kCo2, co2);
        Click(dialog, kPool);
        Enter(dialog, kListPrice, "30000");
        Enter(dialog, kContribution, "1,5");
        Click(dialog, kLogbook);
        Enter(dialog, kKm, "100");
        shown.push_back(Shown(dialog, kBenefitLSt));
    }
    // Highest percentage 2: the higher band, 100 km at 0.67.
    EXPECT_EQ(shown, (std::vector<std::string>{"67,00", "67,00"}));
}

TEST(CSachbezugKfzDlgTest, NothingIsComputedBeforeTheFirstInput) {
    CSachbezugKfzDlg dialog(2015, 1, true);
    EXPECT_EQ(dialog.NotionalCommutingCosts(), 0);
    EXPECT_EQ(dialog.BenefitWageTax(), 0);
    EXPECT_EQ(LabelText(dialog, 30006), "Höchstens  EURO 720 (360)");
    EXPECT_EQ(Control<QWidget>(dialog, DorvaniDialog::kCurrencyBox).property("title").toString().toStdString(),
              "Beträge in EURO");
}

// A list price emptied and left counts as 0,00: the dialog works the benefit out again, and
// "Übernehmen" takes what it shows, not the benefit of the price that was there before.
TEST(CSachbezugKfzDlgTest, AnEmptiedListPriceRecomputesAndIsTakenOver) {
    CSachbezugKfzDlg dialog(2018, 1, true);
    ShowActive(dialog);
    Enter(dialog, kListPrice, "30000");
    ASSERT_EQ(Shown(dialog, kBenefitLSt), "600,00");

    auto& listPrice = Control<CNumEdit>(dialog, kListPrice);
    listPrice.setFocus();
    listPrice.selectAll();
    QTest::keyClick(&listPrice, Qt::Key_Delete);
    QTest::keyClick(&listPrice, Qt::Key_Tab);
    EXPECT_EQ(Shown(dialog, kListPrice), "0,00");
    EXPECT_EQ(Shown(dialog, kBenefitLSt), "0,00");

    Click(dialog, 30146);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.BenefitWageTax(), 0.0);
}

// The kilometres with a logbook take no minus: "-300" typed stays 300 kilometres.
TEST(CSachbezugKfzDlgTest, TheKilometresTakeNoMinus) {
    CSachbezugKfzDlg dialog(2018, 1, true);
    ShowActive(dialog);
    Enter(dialog, kListPrice, "30000");
    Click(dialog, kLogbook);
    Enter(dialog, kKm, "-300");
    EXPECT_EQ(Shown(dialog, kKm), "300");
    EXPECT_EQ(Shown(dialog, kBenefitLSt), "300,00");  // 300 km x 0,67 is above half of 300
}

// A car in 2026, typed into the real dialog: the list of years runs to 2026, the threshold follows
// the year of the first registration (126 g/km from 2025 on), in 2020 also its month (118 g/km up
// to March, 141 from April), and electric drive gives none. 40,000 at 1.5 % is 600, at 2 % 800.
TEST(CSachbezugKfzDlgTest, ACarIn2026FollowsTheThresholdOfItsFirstRegistration) {
    constexpr int kAcquisitionMonth = 30009, kAcquisitionMonthLabel = 30209, kElectric = 30102;
    CSachbezugKfzDlg dialog(2026, 1, true);
    ShowActive(dialog);
    auto& years = Control<QComboBox>(dialog, kYear);
    EXPECT_EQ(years.itemText(0).toStdString(), "2026");
    EXPECT_EQ(years.currentText().toStdString(), "2026");
    EXPECT_EQ(Control<QComboBox>(dialog, kAcquisitionYear).itemText(0).toStdString(), "2026");
    EXPECT_EQ(Control<QComboBox>(dialog, kAcquisitionYear).currentText().toStdString(), "2026");
    EXPECT_TRUE(Control<QComboBox>(dialog, kAcquisitionMonth).isHidden());

    Enter(dialog, kListPrice, "40000");
    const struct {
        const char* acquired;
        const char* registered;  // nullptr: no month asked
        const char* co2;
        const char* benefit;
        const char* legend;
    } steps[] = {
        {"2026", nullptr, "126", "600,00", "Höchstens  EURO 720 (360)"},
        {"2026", nullptr, "126,01", "800,00", "Höchstens  EURO 960 (480)"},
        {"2024", nullptr, "129", "600,00", "Höchstens  EURO 720 (360)"},
        {"2024", nullptr, "130", "800,00", "Höchstens  EURO 960 (480)"},
        {"2019", nullptr, "121", "600,00", "Höchstens  EURO 720 (360)"},
        {"2019", nullptr, "122", "800,00", "Höchstens  EURO 960 (480)"},
        {"2020", "bis März", "141", "800,00", "Höchstens  EURO 960 (480)"},
        {"2020", "bis März", "118", "600,00", "Höchstens  EURO 720 (360)"},
        {"2020", "ab April", "141", "600,00", "Höchstens  EURO 720 (360)"},
        {"2020", "ab April", "142", "800,00", "Höchstens  EURO 960 (480)"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.acquired) + " " + step.co2);
        Pick(dialog, kAcquisitionYear, QString::fromUtf8(step.acquired));
        EXPECT_EQ(!Control<QComboBox>(dialog, kAcquisitionMonth).isHidden(), step.registered != nullptr);
        EXPECT_EQ(!Control<QLabel>(dialog, kAcquisitionMonthLabel).isHidden(), step.registered != nullptr);
        if (step.registered != nullptr) Pick(dialog, kAcquisitionMonth, QString::fromUtf8(step.registered));
        Enter(dialog, kCo2, step.co2);
        EXPECT_EQ(Shown(dialog, kBenefitLSt), step.benefit);
        EXPECT_EQ(LabelText(dialog, 30006), step.legend);
    }

    QApplication::clipboard()->clear();
    Click(dialog, DorvaniDialog::kCopyButton);
    const std::string report = QApplication::clipboard()->text().toStdString();
    EXPECT_NE(report.find("Abrechnungsjahr\t2026\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Anschaffungsjahr\t2020\nErstzulassung 2020\tab April\n"), std::string::npos) << report;

    // Electric drive: no benefit for the car, whatever its price; the cap legend stays 720.
    Enter(dialog, kListPrice, "90000");
    Click(dialog, kElectric);
    EXPECT_EQ(Shown(dialog, kBenefitLSt), "0,00");
    EXPECT_EQ(dialog.BenefitWageTax(), 0.0);
    // Above the cap without it: 90,000 at 2 % is 1,800, held to 960.
    Click(dialog, kElectric);
    EXPECT_EQ(Shown(dialog, kBenefitLSt), "960,00");
}
