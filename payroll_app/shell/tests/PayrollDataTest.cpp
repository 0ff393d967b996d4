#include "payroll_app/shell/tests/PayrollDataTest.h"

#include <QAction>
#include <QComboBox>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/shell/CMainFrame.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "shared/NumericHelpers.h"

void PayrollDataTest::SetUp() {
    SeedAdministration();
    WriteOption("StartUp", 1);
    ASSERT_TRUE(StartWithLogin());
    frame = app.GetMainWnd();
    ASSERT_NE(frame, nullptr);
    ChoosePeriod(3, 2018);
    ASSERT_EQ(g_Calc.Jahr, 2018);
    messages.clear();
}

void PayrollDataTest::ChoosePeriod(int month, int year) {
    QComboBox* years = frame->GetYearBox();
    // A year the box lacks would leave the program in the year before without a word.
    if (years->findData(year) < 0) ADD_FAILURE() << "the year box offers no " << year;
    QComboBox* months = frame->GetMonthBox();
    if (months->findData(month) < 0) ADD_FAILURE() << "the month box offers no " << month;
    if (years->currentData().toInt() != year) {
        years->setCurrentIndex(years->findData(year));
        emit years->activated(years->currentIndex());
    }
    if (months->currentData().toInt() != month) {
        months->setCurrentIndex(months->findData(month));
        emit months->activated(months->currentIndex());
    }
}

long PayrollDataTest::AddEmployee(const std::string& name, const std::function<void(CAdrRs&)>& change) {
    g_AdrRs.ResetFields();
    g_AdrRs.Suchname = name;
    g_AdrRs.Name1 = name;
    g_AdrRs.Nation = "A";
    g_AdrRs.Plz = "1020";
    g_AdrRs.Ort = "Wien";
    g_AdrRs.Eintritt = "01.04.2010";
    if (change) change(g_AdrRs);
    EXPECT_TRUE(g_AdrRs.AddRecord(true));
    return static_cast<long>(g_Db.GetDatabase().lastInsertId());
}

CTarvCalc SalariedMonth(long adrId, int year, int month, double pay) {
    CTarvCalc c;
    c.AdrId = static_cast<std::int32_t>(adrId);
    c.SetAbrechnungsjahr(year);
    c.SetAbrechnungsmonat(month);
    c.SetAbrechnungsvontag(1);
    c.SetAbrechnungsbistag(DaysOfMonth(month, year));
    c.SetZeitraum(year, month, 1, DaysOfMonth(month, year));
    c.Kilometer = -1;
    c.Zumutbar = 0;
    c.Bezugstext = "Gehalt";
    c.SetBezug(pay);
    return c;
}

CTarvCalc PayrollDataTest::StoreMonth(long adrId, int year, int month, double pay, int soleEarner) {
    CTarvCalc c = SalariedMonth(adrId, year, month, pay);
    c.Alleinverdiener = soleEarner;
    c.CalcMonat();
    CalculationRecords records = ProgramCalculationRecords();
    EXPECT_TRUE(StoreCalculation(c.AdrId, c, records));
    return c;
}

int PayrollDataTest::CountRows(const std::string& table, long adrId) {
    platform::dao::Statement count = g_Db.GetDatabase().prepare("SELECT COUNT(*) FROM " + table + " WHERE AdrId = ?");
    count.bind(1, platform::dao::Value(static_cast<std::int64_t>(adrId)));
    return count.step() ? static_cast<int>(count.columnInt64(0)) : -1;
}

void PayrollDataTest::Run(int id) {
    frame->UpdateCommands();
    frame->GetCommand(id)->trigger();
}
