#include "payroll_app/payroll_input/CBerechPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/ExactOracle.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/payroll_input/RecalculationReasonDlg.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "payroll_app/payroll_input/PayGrid.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "platform/dao/Statement.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/db/CDb.h"
#include "shared/ui/CCurrencyEdit.h"
#include "shared/ui/CExComboBox.h"
#include "shared/ui/CNumEdit.h"

using platform::ui::IDNO;
using platform::ui::testing::WhenDialogShown;
using platform::ui::IDYES;
using Strings = std::vector<std::string>;

namespace {

constexpr double kCent = 0.005;
const char kSaveQuestion[] = "Soll die Abrechnung gespeichert werden?";

}  // namespace

class CBerechPageTest : public InputPageTest {
protected:
    QCheckBox* Check(const char* name) const { return Control<QCheckBox>(name); }
    QComboBox* Box(const char* name) const { return Control<QComboBox>(name); }
    void Click(const char* check) { Check(check)->click(); }
    // In June 2018, the recalculation of the employee's March, chosen as a user does.
    void RecalculateMarchInJune(long id) {
        ChoosePeriod(6, 2018);
        ChooseEmployee(id);
        page->SwitchAufrollungMode(0);
        ChooseIndex(*Box("aufrollungBox"), 2);  // März
    }
    // Changes the shown calculation as a user does: a tax-free amount typed into its field.
    void TypeTaxFree(const char* amount) {
        auto* edit = Control<CCurrencyEdit>("lstFreiEdit");
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(amount));
    }
};

TEST_F(CBerechPageTest, AnEmployeeWhoLeftIsCalculatedOnlyAfterAYes) {
    const long id = AddEmployee([](CAdrRs& rs) {
        rs.Ausgetreten = 1;
        rs.Austritt = "15.03.2018";
    });

    messages.queueAnswer(IDYES);
    ChooseEmployee(id);
    EXPECT_EQ(messages.texts(), Strings{"Dienstnehmer ist am 15.03.2018 ausgetreten!\nLohn-/Gehaltberechnung durchführen?"});
    EXPECT_EQ(page->State().employeeId, id);
    EXPECT_EQ(Box("toDayBox")->currentText(), "15");
    EXPECT_EQ(g_Calc.Abrbis, 15);
    EXPECT_EQ(page->State().exitThisMonth, 1);

    messages.clear();
    ChoosePeriod(2, 2018);
    EXPECT_EQ(messages.texts(), Strings{});
    EXPECT_EQ(page->State().employeeId, id);
    EXPECT_EQ(Box("toDayBox")->currentText(), "28");

    messages.queueAnswer(IDNO);
    ChoosePeriod(4, 2018);
    EXPECT_EQ(messages.texts(), Strings{"Dienstnehmer ist am 15.03.2018 ausgetreten!\nLohn-/Gehaltberechnung durchführen?"});
    EXPECT_EQ(page->State().employeeId, -1);
    EXPECT_EQ(g_Calc.AdrId, -1);
    EXPECT_EQ(Box("employeeBox")->currentIndex(), 0);
    EXPECT_EQ(g_Calc.Bezug, 0);
}

TEST_F(CBerechPageTest, AnEmployeeWhoEntersLaterIsAskedForBeforeAndStartsOnTheEntryDay) {
    const long id = AddEmployee([](CAdrRs& rs) { rs.Eintritt = "10.06.2018"; });
    ChoosePeriod(5, 2018);

    messages.queueAnswer(IDYES);
    ChooseEmployee(id);
    EXPECT_EQ(messages.texts(),
              Strings{"Dienstnehmer ist laut Stammdaten erst am 10.06.2018 eingetreten!\nLohn-/Gehaltberechnung durchführen?"});

    messages.clear();
    ChoosePeriod(6, 2018);
    EXPECT_EQ(messages.texts(), Strings{});
    EXPECT_EQ(Box("fromDayBox")->currentText(), "10");
    EXPECT_EQ(g_Calc.Abrvon, 10);
}

TEST_F(CBerechPageTest, AChangedMonthIsOfferedForSavingOnceBeforeThePeriodChanges) {
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        ChoosePeriod(3, 2018);
        const long id = AddEmployee();
        ChooseEmployee(id);
        TypeTaxFree("250");
        EXPECT_EQ(page->State().changed, 1);

        messages.clear();
        messages.queueAnswer(answer);
        ChoosePeriod(4, 2018);
        EXPECT_EQ(messages.texts(), Strings{kSaveQuestion});
        EXPECT_EQ(CountRows("Berechnungsbasis", id, 2018, 3), answer == IDYES ? 1 : 0);
        EXPECT_EQ(CountRows("Berechnungsergebnis", id, 2018, 3), answer == IDYES ? 1 : 0);
        EXPECT_EQ(CountRows("Berechnungsbasis", id, 2018, 4), 0);
        EXPECT_EQ(page->State().changed, 0);

        // Nothing is asked again for the month that was left.
        messages.clear();
        ChoosePeriod(5, 2018);
        EXPECT_EQ(messages.texts(), Strings{});
    }
    // The month stored with Yes holds the changed input.
    ASSERT_TRUE(g_AbrRs.FindPeriod(1, 2018, 3, false));
    EXPECT_NEAR(g_AbrRs.LStfrei, 250, kCent);
}

TEST_F(CBerechPageTest, AnyChangeOfAShownMonthCountsEvenWhenTheNetStays) {
    const long id = AddEmployee();
    ChooseEmployee(id);
    const double net = g_Calc.Nettobezug;
    Click("uBahnCheck");
    EXPECT_NEAR(g_Calc.Nettobezug, net, kCent);
    EXPECT_EQ(page->State().changed, 1);

    messages.queueAnswer(IDNO);
    ChoosePeriod(4, 2018);
    EXPECT_EQ(messages.texts(), Strings{kSaveQuestion});
}

TEST_F(CBerechPageTest, ChoosingAnotherEmployeeAsksForTheChangedOne) {
    const long first = AddEmployee();
    const long second = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Bauer"; });
    ChooseEmployee(first);
    TypeTaxFree("80");

    messages.queueAnswer(IDYES);
    ChooseEmployee(second);
    EXPECT_EQ(messages.texts(), Strings{kSaveQuestion});
    EXPECT_EQ(CountRows("Berechnungsbasis", first, 2018, 3), 1);
    EXPECT_EQ(page->State().employeeId, second);
}

TEST_F(CBerechPageTest, SavingWithoutEmployeeStoresNothingAndAFailedStoreKeepsTheWork) {
    TypeTaxFree("100");
    EXPECT_EQ(page->SaveCalculation(), 1);
    EXPECT_EQ(page->State().changed, 0);
    platform::dao::Statement all = g_Db.GetDatabase().prepare("SELECT COUNT(*) FROM Berechnungsbasis");
    ASSERT_TRUE(all.step());
    EXPECT_EQ(all.columnInt64(0), 0);

    const long id = AddEmployee();
    ChooseEmployee(id);
    TypeTaxFree("175");
    ASSERT_EQ(page->State().changed, 1);
    g_Db.GetDatabase().execute(
        "CREATE TEMP TRIGGER Fehler BEFORE INSERT ON Berechnungsergebnis BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
    messages.clear();
    EXPECT_EQ(page->SaveCalculation(), 0);
    EXPECT_FALSE(messages.texts().empty());  // the database error
    EXPECT_EQ(page->State().changed, 1);
    EXPECT_EQ(CountRows("Berechnungsbasis", id, 2018, 3), 0);
    EXPECT_NEAR(Control<CCurrencyEdit>("lstFreiEdit")->value(), 175, kCent);
    EXPECT_NEAR(g_Calc.LStfrei, 175, kCent);

    // A period change that cannot store the month keeps it: period, inputs and the question.
    messages.clear();
    messages.queueAnswer(IDYES);
    ChoosePeriod(4, 2018);
    EXPECT_EQ(g_Calc.Monat, 3);
    EXPECT_EQ(frame->GetMonthBox()->currentData().toInt(), 3);
    EXPECT_EQ(page->State().employeeId, id);
    EXPECT_EQ(page->State().changed, 1);

    g_Db.GetDatabase().execute("DROP TRIGGER Fehler");
    EXPECT_EQ(page->SaveCalculation(), 1);
    EXPECT_EQ(CountRows("Berechnungsbasis", id, 2018, 3), 1);
    EXPECT_EQ(page->State().changed, 0);
}

TEST_F(CBerechPageTest, TheOldMarginalCode30IsShownComputedAndStoredAs10) {
    const struct {
        int masterData;
        int symbol;
        double sv;
    } rows[] = {
        {30, 10, 0},
        {10, 10, 0},
        // A full employee share for comparison: 18.12 % of 3,000.00.
        {0, 0, 543.60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.masterData);
        const long id = AddEmployee([&row](CAdrRs& rs) { rs.Svsymbol = row.masterData; });
        ChooseEmployee(id);
        EXPECT_EQ(Box("svSymbolBox")->currentData().toInt(), row.symbol);
        EXPECT_EQ(g_Calc.SvSymbol, row.symbol);
        ASSERT_EQ(page->SaveCalculation(), 1);
        ASSERT_TRUE(g_AbrRs.FindPeriod(id, 2018, 3, false));
        EXPECT_EQ(g_AbrRs.Svsymbol, row.symbol);
        ASSERT_TRUE(g_ErgRs.FindPeriod(id, 2018, 3, false));
        EXPECT_NEAR(g_ErgRs.SV, row.sv, kCent);
        ChooseEmployee(-1);
    }
    EXPECT_EQ(messages.texts(), Strings{});
}

// The page computes and stores the symbol the master data holds, also a client symbol another
// user created after the window was built: the box is filled anew before it shows an employee,
// and a box with nothing chosen keeps the employee's symbol rather than billing the full share.
TEST_F(CBerechPageTest, AClientSymbolAnotherUserCreatedIsShownComputedAndStored) {
    const long huber = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
    ChooseEmployee(huber);
    ChooseEmployee(-1);
    ASSERT_EQ(AddSvSymbolAsOtherUser("Eigen", 10, 20), 1001);
    const int eigen = 1001;
    const long id = AddEmployee([eigen](CAdrRs& rs) {
        rs.Suchname = "Bauer";
        rs.Svsymbol = eigen;
    });
    page->LoadEmployeeList();
    ChooseEmployee(id);
    EXPECT_EQ(Box("svSymbolBox")->currentData().toInt(), eigen) << "the box as the table is now";
    EXPECT_EQ(g_Calc.SvSymbol, eigen);
    ASSERT_EQ(page->SaveCalculation(), 1);
    ASSERT_TRUE(g_AbrRs.FindPeriod(id, 2018, 3, false));
    EXPECT_EQ(g_AbrRs.Svsymbol, eigen);
    ASSERT_TRUE(g_ErgRs.FindPeriod(id, 2018, 3, false));
    EXPECT_NEAR(g_ErgRs.SV, 300, kCent) << "10 % of 3,000.00";

    // Nothing chosen in the box: the stored month is shown and computed again under its symbol.
    ChooseEmployee(-1);
    ChooseEmployee(id);
    Box("svSymbolBox")->setCurrentIndex(-1);
    page->ApplyInputs(1);
    EXPECT_EQ(g_Calc.SvSymbol, eigen);
    ASSERT_EQ(page->SaveCalculation(), 1);
    ASSERT_TRUE(g_AbrRs.FindPeriod(id, 2018, 3, false));
    EXPECT_EQ(g_AbrRs.Svsymbol, eigen);
    ASSERT_TRUE(g_ErgRs.FindPeriod(id, 2018, 3, false));
    EXPECT_NEAR(g_ErgRs.SV, 300, kCent);
    EXPECT_EQ(messages.texts(), Strings{});
}

// A client symbol another user deleted while an employee's master data still holds it is refused
// with a message, wherever it meets the page: when the employee is chosen, when the month shown
// under it is saved, and when the period changes. Nothing is computed or stored at 0 % or at
// the full share in its place.
TEST_F(CBerechPageTest, AClientSymbolAnotherUserDeletedIsRefused) {
    const std::string gone = " ist nicht mehr vorhanden (inzwischen von einem anderen Benutzer gelöscht?).";
    const int eigen = AddSvSymbolAsOtherUser("Eigen", 10, 20);
    ASSERT_GT(eigen, 1000);
    const std::string symbol = "Das SV-Symbol " + std::to_string(eigen) + " des Dienstnehmers Bauer";
    const long id = AddEmployee([eigen](CAdrRs& rs) {
        rs.Suchname = "Bauer";
        rs.Svsymbol = eigen;
    });
    page->LoadEmployeeList();

    // Deleted before the employee is chosen: he is not calculated.
    {
        ASSERT_TRUE(DeleteSvSymbolAsOtherUser(eigen));
        platform::ui::testing::AnsweredMessageBoxes boxes;
        ChooseEmployee(id);
        EXPECT_EQ(boxes.texts(), Strings{symbol + gone + "\nDie Abrechnung wird nicht durchgeführt."});
        EXPECT_EQ(unexpectedBoxes, boxes.texts());  // the start-up's catch-all notes every box
        unexpectedBoxes.clear();
        EXPECT_EQ(page->State().employeeId, -1);
        EXPECT_EQ(g_Calc.AdrId, -1);
        EXPECT_EQ(Box("employeeBox")->currentIndex(), 0);
        EXPECT_EQ(page->SaveCalculation(), 1);
        EXPECT_EQ(CountRows("Berechnungsbasis", id) + CountRows("Berechnungsergebnis", id), 0);
    }

    // Deleted while the month is shown: the store is refused and the month stays shown for
    // another symbol; a period change does not calculate him either.
    const int again = AddSvSymbolAsOtherUser("Eigen", 10, 20);
    g_Db.GetDatabase().execute("UPDATE Adressen SET Svsymbol = " + std::to_string(again) +
                               " WHERE Id = " + std::to_string(id));
    g_AdrRs.DoRequery(false);
    const std::string againSymbol = "Das SV-Symbol " + std::to_string(again) + " des Dienstnehmers Bauer";
    ChooseEmployee(id);
    ASSERT_EQ(Box("svSymbolBox")->currentData().toInt(), again);
    ASSERT_TRUE(DeleteSvSymbolAsOtherUser(again));
    {
        platform::ui::testing::AnsweredMessageBoxes boxes;
        EXPECT_EQ(page->SaveCalculation(), 0);
        EXPECT_EQ(boxes.texts(), Strings{againSymbol + gone + "\nDie Abrechnung wird nicht gespeichert."});
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        EXPECT_EQ(page->State().employeeId, id);
        EXPECT_EQ(CountRows("Berechnungsbasis", id) + CountRows("Berechnungsergebnis", id), 0);

        boxes.clear();
        ChoosePeriod(4, 2018);
        EXPECT_EQ(boxes.texts(), Strings{againSymbol + gone + "\nDie Abrechnung wird nicht durchgeführt."});
        EXPECT_EQ(unexpectedBoxes, boxes.texts());
        unexpectedBoxes.clear();
        EXPECT_EQ(page->State().employeeId, -1);
        EXPECT_EQ(CountRows("Berechnungsbasis", id) + CountRows("Berechnungsergebnis", id), 0);
    }
    EXPECT_EQ(messages.texts(), Strings{});
}

TEST_F(CBerechPageTest, LimitedLiabilityOnlyUpTo1996AndTheBvFundFrom2003) {
    page->SetPeriod(5, 1996);
    EXPECT_TRUE(Check("beschraenktCheck")->isEnabled());
    Click("beschraenktCheck");
    EXPECT_EQ(g_Calc.Beschraenkt, 1);
    EXPECT_FALSE(Check("bvKasseCheck")->isEnabled());
    EXPECT_FALSE(Check("bvKasseCheck")->isChecked());

    page->SetPeriod(5, 1997);
    EXPECT_FALSE(Check("beschraenktCheck")->isEnabled());
    EXPECT_FALSE(Check("beschraenktCheck")->isChecked());
    EXPECT_EQ(g_Calc.Beschraenkt, 0);

    page->SetPeriod(5, 2002);
    EXPECT_FALSE(Check("bvKasseCheck")->isEnabled());
    EXPECT_FALSE(Check("bvKasseCheck")->isChecked());
    page->SetPeriod(5, 2003);
    EXPECT_TRUE(Check("bvKasseCheck")->isEnabled());
}

TEST_F(CBerechPageTest, AStoredMonthComesBackAsItWasStored) {
    const long first = AddEmployee([](CAdrRs& rs) {
        rs.Pendlerpauschale = 1;
        rs.Oeffentlich = 0;
        rs.Kilometer = 1;
        rs.PendlerpauschaleEinschleifung = 0;
        rs.KilometerPendlereuro = 35;
    });
    const long second = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Bauer"; });
    ChooseEmployee(first);
    // Inputs that differ from the master data, so that the stored month can be told apart.
    ChooseIndex(*Box("svSymbolBox"), Box("svSymbolBox")->findData(1));
    ChooseIndex(*Box("toDayBox"), 19);
    Click("avabCheck");
    Click("nachtarbeitCheck");
    Click("uBahnCheck");
    ChooseIndex(*Box("kilometerBox"), 2);
    ChooseIndex(*Box("einschleifungBox"), 1);
    auto* km = Control<CNumEdit>("kmEdit");
    km->selectAll();
    QTest::keyClicks(km, "48");
    TypeTaxFree("123,45");
    const CTarvCalc stored = g_Calc;
    ASSERT_EQ(stored.Alleinverdiener, 1);
    ASSERT_EQ(page->SaveCalculation(), 1);

    ChooseEmployee(second);
    EXPECT_EQ(g_Calc.AdrId, second);
    ChooseEmployee(first);
    EXPECT_EQ(messages.texts(), Strings{});
    EXPECT_EQ(Box("svSymbolBox")->currentData().toInt(), 1);
    EXPECT_EQ(Box("toDayBox")->currentText(), "20");
    EXPECT_TRUE(Check("avabCheck")->isChecked());
    EXPECT_TRUE(Check("nachtarbeitCheck")->isChecked());
    EXPECT_TRUE(Check("pendlerCheck")->isChecked());
    EXPECT_EQ(Check("uBahnCheck")->isChecked(), stored.UBahn != 0);
    EXPECT_EQ(Box("kilometerBox")->currentIndex(), 2);
    EXPECT_EQ(Box("einschleifungBox")->currentIndex(), 1);
    EXPECT_EQ(km->value(), 48);
    EXPECT_NEAR(Control<CCurrencyEdit>("lstFreiEdit")->value(), 123.45, kCent);

    EXPECT_EQ(g_Calc.SvSymbol, stored.SvSymbol);
    EXPECT_EQ(g_Calc.Abrvon, stored.Abrvon);
    EXPECT_EQ(g_Calc.Abrbis, stored.Abrbis);
    EXPECT_EQ(g_Calc.PvBonus, stored.PvBonus);
    EXPECT_EQ(g_Calc.Alleinverdiener, 1);
    EXPECT_EQ(g_Calc.IsNachtarbeit(), stored.IsNachtarbeit());
    EXPECT_EQ(g_Calc.UBahn, stored.UBahn);
    EXPECT_EQ(g_Calc.Pendlerpauschale, 1);
    EXPECT_EQ(g_Calc.Kilometer, 2);
    EXPECT_EQ(g_Calc.PendlerpauschaleEinschleifung, 1);
    EXPECT_EQ(g_Calc.KilometerPendlereuro, 48);
    EXPECT_NEAR(g_Calc.LStfrei, 123.45, kCent);
    EXPECT_NEAR(g_Calc.Nettobezug, stored.Nettobezug, kCent);
    EXPECT_EQ(page->State().calculatedForEmployee, first);

    // A month without stored row takes the master data and becomes the month calculated for.
    ChoosePeriod(4, 2018);
    EXPECT_EQ(Box("svSymbolBox")->currentData().toInt(), 0);
    EXPECT_FALSE(Check("nachtarbeitCheck")->isChecked());
    EXPECT_EQ(Control<CCurrencyEdit>("lstFreiEdit")->value(), 0);
    EXPECT_EQ(page->State().calculatedForMonth, 4);
    EXPECT_EQ(page->State().calculatedForYear, 2018);
}

TEST_F(CBerechPageTest, TheInputsOfTheChosenEmployeeHoldWhereverTheEmployeeTableMoves) {
    const long id = AddEmployee([](CAdrRs& rs) {
        rs.MVAb = "01.07.2012";
        rs.Unterbrechung = 1;
        rs.Unterbrechungdatum = "12.02.2018";
        rs.Unterbrechnungsgrund = 2;
        rs.Unterbrechungsmvbemessung = 640;
    });
    AddEmployee([](CAdrRs& rs) {
        rs.Suchname = "Bauer";
        rs.MVAb = "01.01.2015";
    });
    ChooseEmployee(id);
    // A list elsewhere has read the other employee into the table's buffer.
    ASSERT_TRUE(g_AdrRs.FindById(id + 1, false));
    page->ApplyInputs(1);
    EXPECT_EQ(g_Calc.MVAbJahr, 2012);
    EXPECT_EQ(g_Calc.MVAbMonat, 7);
    EXPECT_EQ(g_Calc.Unterbrechung, 1);
    EXPECT_EQ(g_Calc.Unterbrechungmonat, 2);
    EXPECT_EQ(g_Calc.Unterbrechungsgrund, 2);
    EXPECT_NEAR(g_Calc.Unterbrechungsbemessung, 640, kCent);
}

TEST_F(CBerechPageTest, TheRecalculationMonthsEndBeforeTheBillingMonthOrAfterTheExit) {
    const long stays = AddEmployee();
    const long left = AddEmployee([](CAdrRs& rs) {
        rs.Suchname = "Bauer";
        rs.Ausgetreten = 1;
        rs.Austritt = "31.03.2018";
    });
    ChoosePeriod(6, 2018);
    auto* months = Box("aufrollungBox");

    ChooseEmployee(stays);
    page->SwitchAufrollungMode(0);
    EXPECT_TRUE(months->isVisibleTo(page));
    std::vector<QString> names;
    for (int i = 0; i < months->count(); ++i) names.push_back(months->itemText(i));
    EXPECT_EQ(names, (std::vector<QString>{"Jänner", "Februar", "März", "April", "Mai"}));
    EXPECT_EQ(months->currentText(), "Mai");
    EXPECT_FALSE(frame->GetMonthBox()->isEnabled());
    EXPECT_FALSE(frame->GetYearBox()->isEnabled());

    page->SwitchAufrollungMode(1);
    EXPECT_FALSE(months->isVisibleTo(page));
    EXPECT_TRUE(frame->GetMonthBox()->isEnabled());

    messages.queueAnswer(IDYES);
    ChooseEmployee(left);
    page->SwitchAufrollungMode(0);
    EXPECT_EQ(months->count(), 3);
    EXPECT_EQ(months->currentText(), "März");
    page->SwitchAufrollungMode(1);
}

// An exit entered after the exit month was billed: the recalculation of that month bills the
// leaver's last started week as well, the week of Sunday 5 April for an exit on Tuesday 31 March.
TEST_F(CBerechPageTest, ARecalculatedExitMonthBillsTheLeaversLastStartedWeek) {
    g_IniFile.m_nUBahn = 1;
    ChoosePeriod(3, 2026);
    const long id = AddEmployee();
    ChooseEmployee(id);
    ASSERT_TRUE(Check("uBahnCheck")->isChecked());
    EXPECT_EQ(exact::CentsOf(g_Calc.UBahnAbgabe), 1000);
    ASSERT_EQ(page->SaveCalculation(), 1);
    ChooseEmployee(-1);
    g_Db.GetDatabase().execute("UPDATE Adressen SET Ausgetreten = 1, Austritt = '31.03.2026' WHERE Id = " +
                               std::to_string(id));
    g_AdrRs.DoRequery(false);
    page->LoadEmployeeList();

    // The exit question comes with each month loaded: April, and March for the recalculation.
    ChoosePeriod(4, 2026);
    messages.queueAnswer(IDYES);
    ChooseEmployee(id);
    messages.queueAnswer(IDYES);
    page->SwitchAufrollungMode(0);
    messages.queueAnswer(IDYES);
    ChooseIndex(*Box("aufrollungBox"), 2);  // März
    ASSERT_EQ(g_Calc.Monat, 3);
    ASSERT_EQ(g_Calc.Aufrollung, 1);
    EXPECT_EQ(exact::CentsOf(g_Calc.AufrollungUBahnalt), 1000);
    EXPECT_EQ(exact::CentsOf(g_Calc.AufrollungUBahnneu), 1200);
    page->SwitchAufrollungMode(1);
}

TEST_F(CBerechPageTest, ARecalculatedMonthStoresOneRowBilledInTheBillingMonthWhenItChanged) {
    const long id = AddEmployee();
    ChooseEmployee(id);
    ASSERT_EQ(page->SaveCalculation(), 1);  // March 2018 as it was paid
    RecalculateMarchInJune(id);

    EXPECT_EQ(g_Calc.Monat, 3);
    EXPECT_EQ(g_Calc.Aufrollung, 1);
    EXPECT_EQ(g_Calc.AufrollungAbrMonat, 6);
    EXPECT_EQ(g_Calc.AufrollungAbrJahr, 2018);
    EXPECT_EQ(g_Calc.GetAufrollungDifferenz(), 0) << "the stored month unchanged";

    // Unchanged: stored again, no recalculation row.
    ASSERT_EQ(page->SaveCalculation(), 1);
    EXPECT_EQ(CountRows("Aufrollung", id), 0);
    EXPECT_EQ(g_Calc.Aufrollung, 1);

    page->ApplyInputs(1);
    g_Calc.SetBezug(3200);
    g_Calc.CalcMonat();
    page->StoreAufrollungNew();
    ASSERT_EQ(page->SaveCalculation(), 1);
    EXPECT_EQ(CountRows("Aufrollung", id), 1);
    platform::dao::Statement row =
        g_Db.GetDatabase().prepare("SELECT AufrollungMonat, AufrollungAbrMonat, AufrollungAbrJahr, "
                                   "AufrollungBruttoalt, AufrollungBruttoneu FROM Aufrollung");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnInt64(0), 3);
    EXPECT_EQ(row.columnInt64(1), 6);
    EXPECT_EQ(row.columnInt64(2), 2018);
    EXPECT_NEAR(row.columnDouble(3), 3000, kCent);
    EXPECT_NEAR(row.columnDouble(4), 3200, kCent);
    // After the store both halves describe what is stored now, and the flag stays.
    EXPECT_EQ(g_Calc.Aufrollung, 1);
    EXPECT_EQ(g_Calc.GetAufrollungDifferenz(), 0);
    page->SwitchAufrollungMode(1);
    EXPECT_EQ(g_Calc.Monat, 6);
}

// A recalculation asks for its reason before it is stored: "Abbrechen" stores nothing and logs
// nothing; the reason typed is logged with every row the recalculation writes, under the user who
// logged in.
TEST_F(CBerechPageTest, ARecalculationAsksForItsReasonAndCancelStoresNothing) {
    const long id = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber Eva"; });
    ChooseEmployee(id);
    ASSERT_EQ(page->SaveCalculation(), 1);  // March 2018 as it was paid
    RecalculateMarchInJune(id);
    page->ApplyInputs(1);
    g_Calc.SetBezug(3200);
    g_Calc.CalcMonat();
    page->StoreAufrollungNew();
    reasons.reset();  // this test answers the question itself
    auto logRows = [] { return change_log::ReadRows(g_Db.GetDatabase()); };
    const std::size_t before = logRows().size();

    bool okWhileEmpty = true;
    std::string label;
    {
        WhenDialogShown cancel(RecalculationReasonDlg::staticMetaObject, [&](QDialog& d) {
            auto* buttons = d.findChild<QDialogButtonBox*>();
            okWhileEmpty = buttons->button(QDialogButtonBox::Ok)->isEnabled();
            label = d.findChild<QLabel*>(QStringLiteral("reasonLabel"))->text().toStdString();
            buttons->button(QDialogButtonBox::Cancel)->click();
        });
        EXPECT_EQ(page->SaveCalculation(), 0);
        EXPECT_TRUE(cancel.ran());
    }
    EXPECT_FALSE(okWhileEmpty);
    EXPECT_EQ(label, "Grund der Aufrollung März 2018:");
    EXPECT_EQ(logRows().size(), before);
    EXPECT_EQ(CountRows("Aufrollung", id), 0);
    platform::dao::Statement bezug =
        g_Db.GetDatabase().prepare("SELECT Bezug FROM Berechnungsbasis WHERE Jahr = 2018 AND Monat = 3");
    ASSERT_TRUE(bezug.step());
    EXPECT_NEAR(bezug.columnDouble(0), 3000, kCent);
    bezug.reset();

    {
        WhenDialogShown answer(RecalculationReasonDlg::staticMetaObject, [](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("reasonEdit")), QStringLiteral("Nachzahlung KV"));
            d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_EQ(page->SaveCalculation(), 1);
        EXPECT_TRUE(answer.ran());
    }
    EXPECT_EQ(CountRows("Aufrollung", id), 1);
    const std::vector<change_log::Row> rows = logRows();
    ASSERT_GT(rows.size(), before);
    bool bezugLogged = false;
    for (std::size_t i = before; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].action, "aufgerollt");
        EXPECT_EQ(rows[i].reason.value_or(""), "Nachzahlung KV");
        EXPECT_EQ(rows[i].user, ProgramUserName());
        EXPECT_EQ(rows[i].whose.value_or(""), "Huber Eva");
        EXPECT_EQ(rows[i].monat, 3);
        if (rows[i].field == "Bezug") {
            bezugLogged = true;
            EXPECT_EQ(rows[i].oldValue.value_or(""), "3.000,00");
            EXPECT_EQ(rows[i].newValue.value_or(""), "3.200,00");
        }
    }
    EXPECT_TRUE(bezugLogged);
    EXPECT_FALSE(ProgramUserName().empty());
    page->SwitchAufrollungMode(1);
}

// Every way out of a recalculation ends it in the calculators too: no flag, no billing month, no
// halves of the difference, both calculators in the billing month with all its days. Otherwise
// the next employee's store or the batch run would take it for a recalculation still going on.
TEST_F(CBerechPageTest, EveryWayOutOfARecalculationEndsItInTheCalculators) {
    const long huber = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
    const long leaver = AddEmployee([](CAdrRs& rs) {
        rs.Suchname = "Leitner";
        rs.Ausgetreten = 1;
        rs.Austritt = "31.01.2018";
        rs.AustrittJahr = 2018;
        rs.AustrittMonat = 1;
        rs.AustrittTag = 31;
    });
    struct Path {
        const char* name;
        std::function<void()> leave;
        std::vector<std::string> asked = {};  // nothing typed: only a leaver's own question
    };
    const Path paths[] = {
        {"the no-employee entry", [&] { ChooseEmployee(-1); }},
        {"a leaver's Nein",
         [&] {
             messages.queueAnswer(IDNO);
             ChooseEmployee(leaver);
         },
         {"Dienstnehmer ist am 31.01.2018 ausgetreten!\nLohn-/Gehaltberechnung durchführen?"}},
        {"the reset after the employee administration",
         [&] {
             page->LoadEmployeeList();
             page->ResetInputs(1);
         }},
        {"Optionen", [&] { frame->OnOptionen([] { return true; }); }},
        {"the direction switch", [&] { page->SetCalcDirection(page->State().direction == 1 ? 2 : 1); }},
        {"the calculation command hiding the window", [&] { frame->OnLohnGehaltsberechnung(); }},
        {"the window's close box",
         [&] {
             frame->GetCalcWindow()->close();
             QCoreApplication::processEvents();
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        if (!frame->GetCalcWindow()->isVisible()) frame->OnLohnGehaltsberechnung();
        if (page->State().direction != 1) page->SetCalcDirection(1);
        RecalculateMarchInJune(huber);
        ASSERT_EQ(g_Calc.Aufrollung, 1);
        ASSERT_EQ(g_Calc.Monat, 3);
        ASSERT_NE(g_Calc.AufrollungLStBemneu, 0);
        messages.clear();

        path.leave();

        EXPECT_EQ(messages.texts(), path.asked);
        EXPECT_EQ(page->State().aufrollungMode, 0);
        EXPECT_EQ(g_Calc.Aufrollung, 0);
        EXPECT_EQ(g_Calc.AufrollungAbrMonat, 0);
        EXPECT_EQ(g_Calc.AufrollungAbrJahr, 0);
        EXPECT_EQ(g_Calc.AufrollungLStBemneu, 0);
        EXPECT_EQ(g_Calc.AufrollungLStBemalt, 0);
        for (const CTarvCalc* c : {&g_Calc, &g_CalcJahr}) {
            EXPECT_EQ(c->Monat, 6);
            EXPECT_EQ(c->Jahr, 2018);
        }
        EXPECT_EQ(g_Calc.Abrbis, 30);
        EXPECT_TRUE(frame->GetMonthBox()->isEnabled());
        EXPECT_TRUE(frame->GetYearBox()->isEnabled());
    }
}

// The context menu only shows what can be done: during a recalculation it never ends it on the
// page alone, whichever employee is chosen. An employee another user deleted is not calculated:
// the page says so and goes to no employee, which leaves the recalculation everywhere. Either
// way the month stored next is the one the main window shows.
TEST_F(CBerechPageTest, TheContextMenuKeepsARecalculationAndAnEmployeeGoneLeavesItAsTheNoEmployeeEntry) {
    const long huber = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
    ChooseEmployee(huber);
    ASSERT_EQ(page->SaveCalculation(), 1);
    struct Case {
        const char* name;
        bool deletedByAnotherUser;  // else he leaves in another year
        bool recalculating;         // after he is chosen
    };
    const Case cases[] = {
        {"an employee who leaves in another year", false, true},
        {"an employee another user deleted", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long chosen = AddEmployee([](CAdrRs& rs) {
            rs.Suchname = "Bauer";
            rs.Ausgetreten = 1;
            rs.Austritt = "31.01.2019";
            rs.AustrittJahr = 2019;
            rs.AustrittMonat = 1;
            rs.AustrittTag = 31;
        });
        const long next = AddEmployee([](CAdrRs& rs) {
            rs.Suchname = "Neumann";
            rs.Bezug = 2000;
        });
        page->LoadEmployeeList();
        RecalculateMarchInJune(huber);
        ASSERT_EQ(g_Calc.Aufrollung, 1);
        if (c.deletedByAnotherUser) {
            CDb other;
            other.SetPassword(kDbPassword);
            ASSERT_TRUE(other.Open(ClientDatabase()));
            other.GetDatabase().execute("DELETE FROM Adressen WHERE Id = " + std::to_string(chosen));
            EXPECT_TRUE(other.Close(true));
        }
        messages.clear();
        ChooseEmployee(chosen);
        EXPECT_EQ(messages.texts(), c.deletedByAnotherUser
                                        ? Strings{"Der Dienstnehmer Bauer ist in den Stammdaten nicht mehr vorhanden."}
                                        : Strings{});
        if (c.deletedByAnotherUser) {
            EXPECT_EQ(Box("employeeBox")->currentIndex(), 0);
            EXPECT_EQ(Box("employeeBox")->findData(static_cast<int>(chosen)), -1) << "the list as it is now";
            EXPECT_EQ(page->State().employeeId, -1);
        }

        // The right-click menu opened and closed again.
        delete page->BuildContextMenu(page);
        EXPECT_EQ(page->State().aufrollungMode, c.recalculating ? 1 : 0);
        EXPECT_EQ(g_Calc.Aufrollung, c.recalculating ? 1 : 0);
        EXPECT_EQ(g_Calc.Monat, c.recalculating ? 3 : 6);
        EXPECT_EQ(frame->GetMonthBox()->isEnabled(), !c.recalculating);

        ChooseEmployee(next);
        ASSERT_EQ(page->SaveCalculation(), 1);
        EXPECT_EQ(CountRows("Berechnungsbasis", next, 2018, c.recalculating ? 3 : 6), 1);
        EXPECT_EQ(CountRows("Berechnungsbasis", next), 1);
        platform::dao::Statement difference = g_Db.GetDatabase().prepare(
            "SELECT AufrollungBruttoalt, AufrollungBruttoneu, AufrollungAbrMonat FROM Aufrollung WHERE AdrId = " +
            std::to_string(next));
        if (c.recalculating) {
            ASSERT_TRUE(difference.step()) << "his own difference row";
            EXPECT_NEAR(difference.columnDouble(0), 0, kCent);
            EXPECT_NEAR(difference.columnDouble(1), 2000, kCent);
            EXPECT_EQ(difference.columnInt64(2), 6);
        }
        EXPECT_FALSE(difference.step());
        ChooseEmployee(-1);
    }
}

// Closing the window during a changed recalculation asks first, then leaves the recalculation:
// the main window's period boxes work again and the reopened window is in the billing month.
TEST_F(CBerechPageTest, ClosingTheWindowDuringARecalculationAsksAndLeavesIt) {
    const long huber = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
    ChooseEmployee(huber);
    ASSERT_EQ(page->SaveCalculation(), 1);
    RecalculateMarchInJune(huber);
    TypeTaxFree("100");
    page->ApplyInputs(1);
    ASSERT_FALSE(frame->GetMonthBox()->isEnabled());
    messages.clear();
    messages.queueAnswer(IDNO);

    frame->GetCalcWindow()->close();
    QCoreApplication::processEvents();

    EXPECT_EQ(messages.texts().size(), 1u) << "the save question";
    EXPECT_FALSE(frame->GetCalcWindow()->isVisible());
    EXPECT_TRUE(frame->GetMonthBox()->isEnabled());
    EXPECT_TRUE(frame->GetYearBox()->isEnabled());
    EXPECT_EQ(CountRows("Aufrollung", huber), 0);
    frame->OnLohnGehaltsberechnung();
    ASSERT_TRUE(frame->GetCalcWindow()->isVisible());
    EXPECT_EQ(page->State().aufrollungMode, 0);
    for (const CTarvCalc* c : {&g_Calc, &g_CalcJahr}) EXPECT_EQ(c->Monat, 6);
    EXPECT_EQ(g_Calc.Aufrollung, 0);
}

// The clerk recalculates Huber's March, types a tax-free amount, leaves through the no-employee
// entry without saving and stores Maier's ordinary June: Maier's month carries nothing of Huber's.
TEST_F(CBerechPageTest, AMonthStoredAfterALeftRecalculationIsAnOrdinaryMonth) {
    const long huber = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
    const long maier = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Maier"; });
    ChooseEmployee(huber);
    ASSERT_EQ(page->SaveCalculation(), 1);  // Huber's March as it was paid
    RecalculateMarchInJune(huber);
    TypeTaxFree("100");
    page->ApplyInputs(1);
    messages.queueAnswer(IDNO);  // the save question
    ChooseEmployee(-1);
    messages.clear();

    ChooseEmployee(maier);
    ASSERT_EQ(page->SaveCalculation(), 1);
    EXPECT_EQ(CountRows("Aufrollung", maier), 0);
    EXPECT_EQ(CountRows("Aufrollung", huber), 0);
    EXPECT_EQ(CountRows("Berechnungsergebnis", maier, 2018, 6), 1);
}

// In a recalculation the next employee is compared with his own stored month: one never billed
// has an old half of nothing, never the old half of the employee chosen before.
TEST_F(CBerechPageTest, ARecalculatedMonthNeverBilledHasNoOldHalf) {
    const long huber = AddEmployee([](CAdrRs& rs) { rs.Suchname = "Huber"; });
    const long maier = AddEmployee([](CAdrRs& rs) {
        rs.Suchname = "Maier";
        rs.Bezug = 2000;
    });
    ChooseEmployee(huber);
    ASSERT_EQ(page->SaveCalculation(), 1);  // Huber's March; Maier's was never billed
    RecalculateMarchInJune(huber);
    ASSERT_NEAR(g_Calc.AufrollungBruttoalt, 3000, kCent);
    ASSERT_GT(g_Calc.AufrollungSValt, 0);

    ChooseEmployee(maier);
    EXPECT_EQ(g_Calc.AufrollungBruttoalt, 0);
    EXPECT_EQ(g_Calc.AufrollungSValt, 0);
    EXPECT_EQ(g_Calc.AufrollungLStalt, 0);
    EXPECT_NEAR(g_Calc.AufrollungBruttoneu, 2000, kCent);
    ASSERT_EQ(page->SaveCalculation(), 1);

    platform::dao::Statement row = g_Db.GetDatabase().prepare(
        "SELECT AufrollungMonat, AufrollungJahr, AufrollungAbrMonat, AufrollungAbrJahr, AufrollungBruttoalt, "
        "AufrollungSValt, AufrollungLStalt, AufrollungBruttoneu, AufrollungSVneu, AufrollungLStneu "
        "FROM Aufrollung WHERE AdrId = ?");
    row.bind(1, platform::dao::Value(static_cast<std::int64_t>(maier)));
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnInt64(0), 3);
    EXPECT_EQ(row.columnInt64(1), 2018);
    EXPECT_EQ(row.columnInt64(2), 6);
    EXPECT_EQ(row.columnInt64(3), 2018);
    EXPECT_EQ(row.columnDouble(4), 0);
    EXPECT_EQ(row.columnDouble(5), 0);
    EXPECT_EQ(row.columnDouble(6), 0);
    EXPECT_NEAR(row.columnDouble(7), 2000, kCent);
    EXPECT_GT(row.columnDouble(8), 0);
    EXPECT_GT(row.columnDouble(9), 0);
    page->SwitchAufrollungMode(1);
}

TEST_F(CBerechPageTest, TheOldHalfUsesTheRulesTheMonthWasStoredWith) {
    // 6,000.00 a month lies above both years' SV ceilings, 4,980 in 2017 and 5,130 in 2018.
    const long id = AddEmployee([](CAdrRs& rs) { rs.Bezug = 6000; });
    ChooseEmployee(id);
    ASSERT_EQ(page->SaveCalculation(), 1);
    for (const auto& [svmatrix, ceiling] : {std::pair{201701, 4980.0}, std::pair{0, 5130.0}}) {
        SCOPED_TRACE(svmatrix);
        // A month stored under those rules before months kept their results: its old half is
        // computed from its stored inputs under the rules it was stored with.
        g_Db.GetDatabase().execute("UPDATE Berechnungsbasis SET Svmatrix = " + std::to_string(svmatrix));
        g_Db.GetDatabase().execute("UPDATE Berechnungsergebnis SET Ergebnisse = NULL");
        ASSERT_TRUE(g_AbrRs.OpenTable());
        ChoosePeriod(6, 2018);
        ChooseEmployee(id);
        page->SwitchAufrollungMode(0);
        ChooseIndex(*Box("aufrollungBox"), 2);
        EXPECT_NEAR(g_Calc.AufrollungSVBemalt, ceiling, kCent);
        EXPECT_NEAR(g_Calc.AufrollungSVBemneu, 5130, kCent);
        page->SwitchAufrollungMode(1);
        ChoosePeriod(3, 2018);
    }
}

// However wide the page leaves the monthly grid (a 1024x768 screen leaves it about 300 pixels),
// its columns lie within it: the "..." buttons at its right edge are shown whole.
TEST_F(CBerechPageTest, TheButtonColumnOfTheMonthlyGridFitsTheGrid) {
    auto* grid = Control<PayGrid>("monthGrid");
    ASSERT_NE(grid, nullptr);
    page->window()->show();
    QCoreApplication::processEvents();
    const int laidOut = grid->width();
    for (const int width : {laidOut, 200, 420, 700}) {
        SCOPED_TRACE(width);
        grid->resize(width, grid->height());
        const int client = grid->clientRect().width();
        const int columns =
            grid->columnWidth(PayGrid::kLabel) + grid->columnWidth(PayGrid::kAmount) + grid->columnWidth(PayGrid::kButton);
        EXPECT_LE(columns, client);
        EXPECT_GE(grid->columnWidth(PayGrid::kButton), PayGrid::kButtonRoom) << "room for the dots";
        EXPECT_EQ(grid->cellRect(PayGrid::kButton, 1).width(), grid->columnWidth(PayGrid::kButton));
    }
}
