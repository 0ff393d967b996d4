#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/ui/BenefitDialogs.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CDnPage.h"
#include "payroll_app/shell/tests/AdrSheetTestSupport.h"
#include "shared/ui/CCurrencyEdit.h"
#include "shared/ui/CExComboBox.h"

namespace {

constexpr double kCent = 0.005;

// The first entry of the SV-symbol box whose text says so, or -1.
int FindSymbolEntry(const CExComboBox& box, const QString& text) {
    for (int row = 0; row < box.count(); ++row) {
        if (box.GetColumnText(row, 2).contains(text)) return row;
    }
    return -1;
}

QCheckBox* Check(CDnPage& page, const char* name) { return page.findChild<QCheckBox*>(QString::fromLatin1(name)); }
CCurrencyEdit* Amount(CDnPage& page, const char* name) { return page.findChild<CCurrencyEdit*>(QString::fromLatin1(name)); }

class DnPageTest : public AdrSheetTest {
protected:
    // Runs the sheet on the payroll page of an employee (a new one for id -1).
    bool OnDnPage(long id, const std::function<void(CAdrSheet&, CDnPage&)>& action) {
        return RunSheet([&](CAdrSheet& sheet) {
            if (id != -1) {
                ChooseInList(*sheet.AdrPage(), id);
            } else {
                Type(*Control<QLineEdit>(*sheet.AdrPage(), "name1Edit"), "Neu");
                Type(*Control<QLineEdit>(*sheet.AdrPage(), "plzEdit"), "1010");
                Type(*Control<QLineEdit>(*sheet.AdrPage(), "ortEdit"), "Wien");
            }
            ASSERT_TRUE(sheet.SetActivePage(sheet.DnPage()));
            action(sheet, *sheet.DnPage());
        });
    }
};

}  // namespace

TEST_F(DnPageTest, ThePensionersSymbolMakesAPensionerWithoutLeviesOrECards) {
    OnDnPage(-1, [](CAdrSheet&, CDnPage& page) {
        auto* box = page.findChild<CExComboBox*>("svSymbolBox");
        Type(*Amount(page, "eCardEdit"), "1");
        EXPECT_NEAR(Amount(page, "eCardEdit")->value(), 1, kCent);
        const int index = box->findData(200);
        ASSERT_GE(index, 0);
        ChooseIndex(*box, index);
        EXPECT_TRUE(Check(page, "pensionistCheck")->isChecked());
        for (const char* levy : {"dbCheck", "dzCheck", "komCheck"}) {
            EXPECT_FALSE(Check(page, levy)->isChecked()) << levy;
            EXPECT_FALSE(Check(page, levy)->isEnabled()) << levy;
        }
        EXPECT_NEAR(Amount(page, "eCardEdit")->value(), 0, kCent);
        EXPECT_FALSE(Amount(page, "eCardEdit")->isEnabled());
        EXPECT_EQ(page.Image().Svsymbol, 200);
    });
}

TEST_F(DnPageTest, TheInputRulesOfPayBasisECardsAndAllowances) {
    OnDnPage(-1, [](CAdrSheet& sheet, CDnPage& page) {
        (Check(page, "stundenlohnCheck"))->click();
        EXPECT_FALSE(Amount(page, "bezugEdit")->isEnabled());
        Type(*Amount(page, "stundenEdit"), "160");
        Type(*Amount(page, "stdlohnEdit"), "12,50");
        EXPECT_EQ(Amount(page, "bezugEdit")->text(), QStringLiteral("2.000,00"));
        EXPECT_TRUE(sheet.AdrPage()->IsModified());

        Type(*Amount(page, "eCardEdit"), "5");
        EXPECT_EQ(Amount(page, "eCardEdit")->text(), QStringLiteral("2"));

        auto* avab = Check(page, "avabCheck");
        auto* aeab = Check(page, "aeabCheck");
        EXPECT_FALSE(Amount(page, "kinderEdit")->isEnabled());
        (avab)->click();
        EXPECT_TRUE(Amount(page, "kinderEdit")->isEnabled());
        Type(*Amount(page, "kinderEdit"), "3");
        (aeab)->click();
        EXPECT_FALSE(avab->isChecked());
        EXPECT_TRUE(Amount(page, "kinderEdit")->isEnabled());
        (avab)->click();
        EXPECT_FALSE(aeab->isChecked());
        (avab)->click();
        EXPECT_FALSE(Amount(page, "kinderEdit")->isEnabled());
        EXPECT_NEAR(Amount(page, "kinderEdit")->value(), 0, kCent);
    });
}

TEST_F(DnPageTest, ANewEmployeeStartsWithTheDefaultsAndTheClientsSymbolByCode) {
    g_IniFile.m_nNeufoeg = 1;
    messages.queueAnswer(platform::ui::IDNO);  // "Neu" drops the employee typed first
    OnDnPage(-1, [](CAdrSheet&, CDnPage& page) {
        auto* box = page.findChild<CExComboBox*>("svSymbolBox");
        // A code that is not the position of its entry, so that choosing by position would miss it.
        int index = 1;
        while (index < box->count() && box->itemData(index).toInt() == index) ++index;
        ASSERT_LT(index, box->count());
        const int code = box->itemData(index).toInt();
        g_IniFile.m_nSvSymbol = code;
        QTest::mouseClick(page.parentWidget()->window()->findChild<CAdrPage*>()->findChild<QPushButton*>("newButton"),
                          Qt::LeftButton);
        EXPECT_EQ(box->currentIndex(), index);
        EXPECT_TRUE(Check(page, "bvKasseCheck")->isChecked());
        // The fund is proposed from the day a natural month after the entry the address page shows.
        const QDate entry = page.parentWidget()->window()->findChild<CAdrPage*>()->EntryDate();
        const QDate next = QDate(entry.year(), entry.month(), 1).addMonths(1);
        const QDate due = entry.day() <= next.daysInMonth() ? QDate(next.year(), next.month(), entry.day()) : next.addMonths(1);
        EXPECT_EQ(page.findChild<QDateEdit*>("mvAbDate")->date(), due);
        EXPECT_TRUE(Check(page, "neuFoegCheck")->isChecked());
        EXPECT_TRUE(Check(page, "neuFoegCheck")->isEnabled());
        for (const char* levy : {"lstCheck", "dbCheck", "dzCheck", "komCheck"}) EXPECT_TRUE(Check(page, levy)->isChecked());
        EXPECT_EQ(page.findChild<QComboBox*>("sozStellungBox")->currentIndex(), 2);
        EXPECT_EQ(g_AdrRs.MVAb, due.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
        EXPECT_EQ(g_AdrRs.NeuFoeg, 1);
        EXPECT_EQ(g_AdrRs.Svsymbol, code);
    });
}

// The fund's start is proposed from the entry date with the reason beside it: the first month
// free, or from the first day for a re-entry within twelve months of an earlier employment with
// the firm; the clerk may change the date. The working pensioner's PV relief goes with the row.
TEST_F(DnPageTest, TheFundStartFollowsTheEntryAndAnEarlierEmploymentAndTheClerkMayChangeIt) {
    OnDnPage(-1, [](CAdrSheet& sheet, CDnPage& page) {
        auto* entry = sheet.AdrPage()->findChild<QDateEdit*>("entryDate");
        auto* mvAb = page.findChild<QDateEdit*>("mvAbDate");
        auto* earlier = page.findChild<QDateEdit*>("fruehererAustrittDate");
        struct Step {
            QDate entry;
            QDate earlierExit;  // invalid: none
            QDate due;
            const char* reason;
        };
        const Step steps[] = {
            {QDate(2026, 1, 1), {}, QDate(2026, 2, 1), "Erster Monat BV-frei (Eintritt 01.01.2026): BV-pflichtig ab 01.02.2026"},
            {QDate(2026, 1, 7), {}, QDate(2026, 2, 7), "Erster Monat BV-frei (Eintritt 07.01.2026): BV-pflichtig ab 07.02.2026"},
            {QDate(2026, 1, 31), {}, QDate(2026, 3, 1), "Erster Monat BV-frei (Eintritt 31.01.2026): BV-pflichtig ab 01.03.2026"},
            {QDate(2026, 1, 7), QDate(2025, 2, 7), QDate(2026, 1, 7),
             "Wiedereintritt innerhalb von 12 Monaten nach dem Ende des letzten Dienstverhältnisses (07.02.2025): "
             "BV-pflichtig ab dem ersten Tag"},
            {QDate(2026, 1, 7), QDate(2024, 12, 7), QDate(2026, 2, 7),
             "Erster Monat BV-frei (Eintritt 07.01.2026): BV-pflichtig ab 07.02.2026"},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.reason);
            if (Check(page, "fruehererAustrittCheck")->isChecked() != step.earlierExit.isValid()) {
                Check(page, "fruehererAustrittCheck")->click();
            }
            if (step.earlierExit.isValid()) earlier->setDate(step.earlierExit);
            entry->setDate(step.entry);
            EXPECT_EQ(mvAb->date(), step.due);
            EXPECT_EQ(page.BvStartReason(), QString::fromUtf8(step.reason));
            EXPECT_EQ(page.Image().MVAb, step.due.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
            EXPECT_EQ(page.Image().FruehererAustritt,
                      step.earlierExit.isValid() ? step.earlierExit.toString(QStringLiteral("dd.MM.yyyy")).toStdString() : "");
        }
        mvAb->setDate(QDate(2026, 3, 1));
        EXPECT_EQ(page.Image().MVAb, "01.03.2026");
        EXPECT_TRUE(page.BvStartReason().startsWith(QStringLiteral("Vom Vorschlag abweichend (Vorschlag: 07.02.2026")));

        Check(page, "alterspensionCheck")->click();
        page.findChild<QDateEdit*>("alterspensionVonDate")->setDate(QDate(2024, 3, 15));
        EXPECT_EQ(page.Image().AlterspensionPV, 1);
        EXPECT_EQ(page.Image().AlterspensionVon, "15.03.2024");
        EXPECT_EQ(page.Image().AlterspensionBis, "");
        // Beside the caption: the first month the share is not withheld, the month after the date.
        const auto* entfall = page.findChild<QLabel*>("alterspensionEntfallLabel");
        ASSERT_NE(entfall, nullptr);
        EXPECT_EQ(entfall->text(),
                  QStringLiteral("Entfall ab 01.04.2024 (ab dem Monatsersten nach Erreichung des Regelpensionsalters)"));
        page.findChild<QDateEdit*>("alterspensionVonDate")->setDate(QDate(2024, 3, 1));
        EXPECT_EQ(entfall->text(),
                  QStringLiteral("Entfall ab 01.03.2024 (ab dem Monatsersten nach Erreichung des Regelpensionsalters)"));
        page.findChild<QDateEdit*>("alterspensionVonDate")->setDate(QDate(2024, 3, 15));
        Check(page, "alterspensionBisCheck")->click();
        page.findChild<QDateEdit*>("alterspensionBisDate")->setDate(QDate(2025, 12, 31));
        EXPECT_EQ(page.Image().AlterspensionBis, "31.12.2025");
        EXPECT_TRUE(sheet.AdrPage()->IsModified());
    });
}

// The text beside the pension-age date, as the sheet shows it while the clerk picks the date:
// only a month in which the law takes the share over is named.
TEST_F(DnPageTest, ThePvReliefStartIsShownOnlyWhereTheReliefExists) {
    OnDnPage(-1, [](CAdrSheet&, CDnPage& page) {
        Check(page, "alterspensionCheck")->click();
        auto* date = page.findChild<QDateEdit*>("alterspensionVonDate");
        const auto* shown = page.findChild<QLabel*>("alterspensionEntfallLabel");
        ASSERT_NE(date, nullptr);
        ASSERT_NE(shown, nullptr);
        struct Case {
            QDate reached;
            const char* text;
        };
        const Case cases[] = {
            {QDate(2020, 5, 15), "Entfall ab 01.01.2024 (ab Beginn der Übernahme des PV-Anteils)"},
            {QDate(2024, 5, 15), "Entfall ab 01.06.2024 (ab dem Monatsersten nach Erreichung des Regelpensionsalters)"},
            {QDate(2025, 12, 2), "Kein Entfall (Übernahme des PV-Anteils nur 01.2024 bis 12.2025)"},
        };
        for (const Case& c : cases) {
            date->setDate(c.reached);
            EXPECT_EQ(shown->text(), QString::fromUtf8(c.text)) << c.reached.toString(Qt::ISODate).toStdString();
        }
    });
}

TEST_F(DnPageTest, WithoutCommuterAllowanceNoBandIsStored) {
    const long id = AddEmployee("Pendler", [](CAdrRs& rs) {
        rs.Pendlerpauschale = 1;
        rs.Kilometer = 2;
        rs.PendlerpauschaleEinschleifung = 1;
        rs.KilometerPendlereuro = 35;
    });
    OnDnPage(id, [](CAdrSheet& sheet, CDnPage& page) {
        auto* km = page.findChild<CExComboBox*>("kilometerBox");
        auto* trips = page.findChild<CExComboBox*>("einschleifungBox");
        ASSERT_GT(km->count(), 2);
        EXPECT_EQ(km->currentIndex(), 2);
        EXPECT_NEAR(Amount(page, "kmEdit")->value(), 35, kCent);
        (Check(page, "pendlerCheck"))->click();
        EXPECT_EQ(km->currentIndex(), -1);
        EXPECT_EQ(trips->currentIndex(), -1);
        EXPECT_FALSE(km->isEnabled());
        ASSERT_TRUE(sheet.PressApply());
    });
    ASSERT_TRUE(g_AdrRs.FindById(id, true));
    EXPECT_EQ(g_AdrRs.Pendlerpauschale, 0);
    EXPECT_EQ(g_AdrRs.Kilometer, -1);
    EXPECT_EQ(g_AdrRs.PendlerpauschaleEinschleifung, -1);
    OnDnPage(id, [](CAdrSheet&, CDnPage& page) {
        EXPECT_EQ(page.Image().KilometerPendlereuro, 0);
        EXPECT_NEAR(Amount(page, "kmEdit")->value(), 0, kCent);
    });
}

TEST_F(DnPageTest, AConstructionWorkersSymbolSetsThePageOnlyAndTheSheetLeavesTheCalculatorAlone) {
    const long id = AddEmployee("Maurer");
    // Values the box fillers and the symbol reaction would overwrite.
    g_Calc.Kilometer = 3;
    g_Calc.Buak = 0;
    g_Calc.MVKasse = 1;
    const CTarvCalc before = g_Calc;
    OnDnPage(id, [](CAdrSheet& sheet, CDnPage& page) {
        auto* box = page.findChild<CExComboBox*>("svSymbolBox");
        const int bau = FindSymbolEntry(*box, "Bauarbeiter");
        ASSERT_GE(bau, 0);
        ChooseIndex(*box, bau);
        EXPECT_TRUE(Check(page, "buakCheck")->isChecked());
        EXPECT_FALSE(Check(page, "bvKasseCheck")->isChecked());
        EXPECT_FALSE(page.findChild<QDateEdit*>("mvAbDate")->isEnabled());
        (Check(page, "pendlerCheck"))->click();
        (Check(page, "oeffentlichCheck"))->click();
        ASSERT_TRUE(sheet.PressApply());
    });
    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), std::vector<std::string>{});
    ASSERT_TRUE(g_AdrRs.FindById(id, true));
    EXPECT_EQ(g_AdrRs.Buak, 1);
    EXPECT_EQ(g_AdrRs.MVKasse, 0);
}

TEST_F(DnPageTest, TheCompanyCarAndApartmentComeFromTheBenefitDialogs) {
    const long id = AddEmployee("Fahrer");
    OnDnPage(id, [](CAdrSheet&, CDnPage& page) {
        EXPECT_FALSE(page.findChild<QPushButton*>("kfzButton")->isEnabled());
        EXPECT_FALSE(page.findChild<QPushButton*>("wohnungButton")->isEnabled());
    });

    std::vector<std::tuple<int, int, bool>> calls;
    double kfzAnswer = -1.0;
    double wohnungAnswer = -1.0;
    BenefitDialogFunctions fake;
    fake.QELShowKfzModal = [&](int year, int month, double* costs, bool takeOver) {
        calls.emplace_back(year, month, takeOver);
        *costs = 100;
        return kfzAnswer;
    };
    fake.QELShowWohnungModal = [&](int year, bool takeOver) {
        calls.emplace_back(year, 0, takeOver);
        return wohnungAnswer;
    };
    const ScopedBenefitDialogs dialogs(fake);
    OnDnPage(id, [&](CAdrSheet& sheet, CDnPage& page) {
        auto* kfz = page.findChild<QPushButton*>("kfzButton");
        auto* wohnung = page.findChild<QPushButton*>("wohnungButton");
        ASSERT_TRUE(kfz->isEnabled());
        (kfz)->click();
        (wohnung)->click();
        EXPECT_NEAR(Amount(page, "kfzEdit")->value(), 0, kCent);
        EXPECT_NEAR(Amount(page, "wohnungEdit")->value(), 0, kCent);
        EXPECT_FALSE(sheet.AdrPage()->IsModified());

        kfzAnswer = 450;
        wohnungAnswer = 196.2;
        (kfz)->click();
        (wohnung)->click();
        EXPECT_EQ(Amount(page, "kfzEdit")->text(), QStringLiteral("450,00"));
        EXPECT_EQ(Amount(page, "wohnungEdit")->text(), QStringLiteral("196,20"));
        ASSERT_TRUE(sheet.PressApply());
    });
    EXPECT_EQ(calls, (std::vector<std::tuple<int, int, bool>>{
                         {2018, 3, true}, {2018, 0, true}, {2018, 3, true}, {2018, 0, true}}));
    ASSERT_TRUE(g_AdrRs.FindById(id, true));
    EXPECT_NEAR(g_AdrRs.KFZ, 450, kCent);
    EXPECT_NEAR(g_AdrRs.FiktiveFahrtkosten, 100, kCent);
    EXPECT_NEAR(g_AdrRs.Wohnung, 196.2, kCent);
}
