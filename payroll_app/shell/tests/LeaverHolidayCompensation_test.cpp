// A leaver's holiday compensation under the rules from 2001 is current pay taxed by the tariff and
// a share within the sixth: nothing of it is tax-free or taxed at a fixed rate. The annual wage
// slip and the employer's annual report of a year whose months were billed on the calculation
// page and kept as billed show it so.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/payroll_input/CSZErsatzPage.h"
#include "payroll_app/payroll_input/CSZKuentPage.h"
#include "payroll_app/payroll_input/CSZPensionabfPage.h"
#include "payroll_app/payroll_input/CSZSheet.h"
#include "payroll_app/payroll_input/CSZUZWRPage.h"
#include "payroll_app/payroll_input/PayGrid.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/payroll_input/tests/SZTestSupport.h"
#include "payroll_app/reports/CL16View.h"
#include "payroll_app/reports/L16MonthValues.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/wage_slips/DGMExportMonth.h"
#include "payroll_app/wage_slips/DGMExportRecords.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/ui/CCurrencyEdit.h"
#include "shared/ui/CDateEdit.h"
#include "shared/ui/CNumEdit.h"

namespace {

using platform::ui::testing::WhenDialogShown;

long long Cents(double amount) { return std::llround(amount * 100); }

template <class W>
W* Child(QWidget* page, const char* name) {
    auto* widget = page->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

}  // namespace

class LeaverHolidayCompensationTest : public InputPageTest {
protected:
    // The holiday compensation typed on its page of the special-payments sheet as the clerk does:
    // six working days a week, the monthly salary and the year's 13th and 14th, no entitlement of
    // the year left but the remaining days.
    void EnterHolidayCompensation(const char* exit, const char* salary, const char* days) {
        WhenDialogShown when(CSZSheet::staticMetaObject, [&](QDialog& dialog) {
            auto& sheet = static_cast<CSZSheet&>(dialog);
            dialog.activateWindow();
            sheet.SetActivePage(sheet.ErsatzPage());
            QWidget* page = sheet.ErsatzPage();
            QWidget* next = Child<CNumEdit>(page, "edit5050");
            auto* rounding = Child<QCheckBox>(page, "check5925");
            if (!rounding->isChecked()) QTest::mouseClick(rounding, Qt::LeftButton, {}, QPoint(4, 4));
            QTest::mouseClick(Child<QRadioButton>(page, "radio5592"), Qt::LeftButton, {}, QPoint(4, 4));
            for (const char* field : {"edit1259", "edit1263", "edit1264"}) {
                TypeAndLeave(Child<CNumEdit>(page, field), salary, next);
            }
            TypeAndLeave(Child<CDateEdit>(page, "date5128"), exit, next);
            TypeAndLeave(Child<CDateEdit>(page, "date17129"), "01.01.2025", next);
            TypeAndLeave(Child<CNumEdit>(page, "edit1257"), "0", next);
            TypeAndLeave(Child<CNumEdit>(page, "edit1258"), days, next);
            shownTotal = Child<CNumEdit>(page, "edit1282")->text().toStdString();
            shownCurrent = Child<CNumEdit>(page, "edit1284")->text().toStdString();
            shownSixth = Child<CNumEdit>(page, "edit1285")->text().toStdString();
            QTest::mouseClick(sheet.GetButton(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        ASSERT_TRUE(ClickMonthButton(9));
        ASSERT_TRUE(when.ran());
    }

    // Types an amount into a row of the monthly grid and presses Enter, as the clerk does.
    void TypeIntoMonth(int row, const char* text) {
        auto* grid = Control<PayGrid>("monthGrid");
        ASSERT_NE(grid, nullptr);
        frame->GetCalcWindow()->activateWindow();
        grid->setActiveCell(PayGrid::kAmount, row);
        grid->setFocus();
        QCoreApplication::processEvents();
        for (const char* c = text; *c != 0; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // The months billed on the page and saved; the last, the month of exit, with the pay up to the
    // exit day and the holiday compensation.
    // `others` types what a month before it has besides the salary.
    void BillYear(long id, int lastMonth, const char* exit, const char* salary, const char* lastPay, const char* days,
                  const std::function<void(int month)>& others = {}) {
        for (int month = 1; month <= lastMonth; ++month) {
            ChoosePeriod(month, kYear);
            // "Dienstnehmer ist am ... ausgetreten! Lohn-/Gehaltberechnung durchführen?": yes.
            if (month == lastMonth) messages.queueAnswer(platform::ui::IDYES);
            ChooseEmployee(id);
            if (others && month < lastMonth) others(month);
            if (month == lastMonth) {
                TypeIntoMonth(1, lastPay);
                ASSERT_EQ(Cents(g_Calc.Bezug), Cents(std::atof(lastPay)));
                EnterHolidayCompensation(exit, salary, days);
            }
            ASSERT_EQ(page->SaveCalculation(), 1) << month;
            ASSERT_EQ(CountRows("Berechnungsbasis", id, kYear, month), 1) << month;
            ChooseEmployee(-1);
        }
    }

    // Fields of the special-payments sheet typed on their page, each left for `leaveTo`, and taken
    // with OK.
    void TypeOnSheet(const std::function<platform::ui::PropertyPage*(CSZSheet&)>& pageOf,
                     const std::vector<std::pair<const char*, const char*>>& fields, const char* leaveTo) {
        WhenDialogShown when(CSZSheet::staticMetaObject, [&](QDialog& dialog) {
            auto& sheet = static_cast<CSZSheet&>(dialog);
            dialog.activateWindow();
            platform::ui::PropertyPage* page = pageOf(sheet);
            sheet.SetActivePage(page);
            QCoreApplication::processEvents();
            QWidget* next = Child<CNumEdit>(page, leaveTo);
            for (const auto& [name, text] : fields) TypeAndLeave(Child<CNumEdit>(page, name), text, next);
            QTest::mouseClick(sheet.GetButton(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        ASSERT_TRUE(ClickMonthButton(9));
        ASSERT_TRUE(when.ran());
    }

    // An earlier month recalculated in the month being billed, as the clerk does with
    // "Aufrollung...": the month chosen, the pay typed when given, saved.
    void RecalculateEarlier(int month, const char* pay) {
        page->SwitchAufrollungMode(0);
        ChooseIndex(*Control<QComboBox>("aufrollungBox"), month - 1);
        ASSERT_EQ(g_Calc.Monat, month);
        ASSERT_EQ(g_Calc.Aufrollung, 1);
        if (pay != nullptr) {
            TypeIntoMonth(1, pay);
            ASSERT_EQ(Cents(g_Calc.Bezug), Cents(std::atof(pay)));
        }
        page->ApplyInputs(1);
        page->StoreAufrollungNew();
        {
            platform::ui::testing::AnsweredMessageBoxes boxes;
            EXPECT_EQ(page->SaveCalculation(), 1) << month;
            unexpectedBoxes.clear();
        }
        page->SwitchAufrollungMode(1);
    }

    // The wage-tax bases of the kept months, as the payroll account adds them.
    long long KeptWageTaxBases(long id, int lastMonth) {
        CalculationRecords records = ProgramCalculationRecords();
        StoredMonthReader reader(records);
        long long sum = 0;
        for (int month = 1; month <= lastMonth; ++month) {
            CTarvCalc kept;
            kept.Reset();
            EXPECT_TRUE(reader.RestoreResults(static_cast<std::int32_t>(id), kYear, month, kept)) << month;
            sum += Cents(kept.LStBemessung);
        }
        return sum;
    }

    static constexpr int kYear = 2025;
    std::string shownTotal, shownCurrent, shownSixth;
};

// Czerny, 2.800,00 a month, leaves on 15.09.2025 with 21 days of holiday compensation: 2.638,46,
// of which 2.261,54 current pay and 376,92 within the sixth. The fixed-rate pre-column and KZ 243
// stay 0,00; KZ 245 is the year's wage-tax bases, 21.352,22. The employer's annual report alike,
// also for a September kept before the page set the compensation's part within the quarter-year
// base and its SV days as the load of the month does (0 there).
TEST_F(LeaverHolidayCompensationTest, TheSlipAndTheEmployerReportTaxItAsCurrentPayAndItsSixth) {
    const long id = AddEmployee([](CAdrRs& a) {
        a.Suchname = a.Name1 = "Czerny";
        a.Bezug = 2800;
        a.Austritt = "15.09.2025";
        a.Ausgetreten = 1;
    });
    BillYear(id, 9, "15.09.2025", "2800", "1400", "21");
    EXPECT_EQ(shownTotal, "2.638,46");
    EXPECT_EQ(shownCurrent, "2.261,54");
    EXPECT_EQ(shownSixth, "376,92");
    const long long bases = KeptWageTaxBases(id, 9);
    EXPECT_EQ(bases, 2135222);

    CalculationRecords records = ProgramCalculationRecords();
    for (const bool keptEarlier : {false, true}) {
        SCOPED_TRACE(keptEarlier ? "kept earlier with 0 within the quarter" : "kept as billed now");
        CTarvCalc september;
        september.Reset();
        StoredMonthReader reader(records);
        ASSERT_TRUE(reader.RestoreResults(static_cast<std::int32_t>(id), kYear, 9, september));
        if (keptEarlier) {
            september.UAUEJahresviertel = 0;
            september.UAUESVTageSZ = 0;
            WriteStoredResults(g_Db.GetDatabase(), static_cast<std::int32_t>(id), kYear, 9, september);
        } else {
            // As the load of the month sets them.
            EXPECT_EQ(Cents(september.UAUEJahresviertel), 263846);
            EXPECT_EQ(september.UAUESVTageSZ, september.UAUESVTage);
            EXPECT_GT(september.UAUESVTage, 15);
        }

        ChoosePeriod(12, kYear);
        ASSERT_TRUE(g_AdrRs.FindById(id, false));
        CL16View l16(g_Calc, ProgramCalculationRecords());
        l16.FillForm(kYear);
        const TSpread& g = l16.grid();
        EXPECT_EQ(g.value(1, 32), "Steuerfreie bzw. mit festen Sätzen versteuerte Bezüge");
        EXPECT_EQ(g.formattedText(4, 33), "0,00") << "§ 67 Abs. 3 bis 8";
        EXPECT_EQ(g.formattedText(8, 31), "0,00") << "KZ 243";
        EXPECT_EQ(Cents(g.number(8, 34).value_or(0)), bases) << "KZ 245";

        ASSERT_TRUE(g_AdrRs.FindById(id, false));
        DGMExportRecords report(kYear, DGMExportEmployer{}, g_Calc);
        ASSERT_TRUE(report.PrepareEmployee(records));
        const DGMExportTotals& t = report.Totals();
        EXPECT_EQ(Cents(t.festeSaetze), 0) << "§ 67 Abs. 3 bis 8";
        EXPECT_EQ(Cents(t.Abzuege()), 0) << "KZ 243";
        EXPECT_EQ(Cents(t.Steuerpflichtig()), bases) << "KZ 245";
        // The SV days of the compensation carry the SV period from the 15th on into October.
        EXPECT_EQ(t.letzterMonat, 10);
    }
}

// A month the reports read as kept gives each L16 slot and each sum of the employer's annual report
// what the same month gives when its stored inputs are loaded and computed again, nothing having
// changed since it was billed: current pay, Christmas pay, a tax-free profit share, a notice
// settlement, a pension settlement, holiday pay from the special-payments sheet, a severance,
// earlier months recalculated with nothing changed and with a changed pay, and the month of exit
// with a holiday compensation.
TEST_F(LeaverHolidayCompensationTest, EveryKeptMonthGivesTheAnnualStatementsWhatItsLoadGives) {
    const long id = AddEmployee([](CAdrRs& a) {
        a.Suchname = a.Name1 = "Czerny";
        a.Bezug = 2800;
        a.Austritt = "15.09.2025";
        a.Ausgetreten = 1;
    });
    BillYear(id, 9, "15.09.2025", "2800", "1400", "21", [this, id](int month) {
        if (month == 2) {
            TypeOnSheet([](CSZSheet& s) { return s.UZWRPage(); }, {{"edit1274", "2800"}}, "edit1273");
            ASSERT_EQ(Cents(g_Calc.SZVarTab001), 280000);
        }
        if (month == 4) {
            TypeOnSheet([](CSZSheet& s) { return s.KuentPage(); }, {{"edit1282", "4000"}}, "edit5150");
            ASSERT_EQ(Cents(g_Calc.Kueent), 400000);
        }
        if (month == 5) {
            TypeOnSheet([](CSZSheet& s) { return s.PensionabfPage(); }, {{"edit5195", "3000"}}, "edit5702");
            ASSERT_EQ(Cents(g_Calc.Pensionsabfindung), 300000);
        }
        if (month == 7) {
            TypeOnSheet([](CSZSheet& s) { return s.AbfPage(); },
                        {{"edit1259", "2800"}, {"edit1263", "2800"}, {"edit1264", "2800"}, {"edit5706", "10"}},
                        "edit5049");
            ASSERT_GT(g_Calc.GesAbfertigung, 0);
        }
        if (month == 8) {
            RecalculateEarlier(1, nullptr);
            RecalculateEarlier(2, "3000");
            ChoosePeriod(8, kYear);
            ChooseEmployee(id);
            ASSERT_EQ(g_Calc.Monat, 8);
            ASSERT_EQ(g_Calc.Aufrollung, 0);
        }
        if (month == 3) {
            auto* edit = Control<CCurrencyEdit>("gewinnbeteiligungEdit");
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, "1000");
            QTest::keyClick(edit, Qt::Key_Tab);
            page->ApplyInputs(1);
            ASSERT_GT(g_Calc.PraemieLStFreiGesamt, 0);
        }
        if (month == 6) {
            WhenDialogShown when(CSZSheet::staticMetaObject, [](QDialog& dialog) {
                auto& sheet = static_cast<CSZSheet&>(dialog);
                dialog.activateWindow();
                auto* holiday = sheet.findChild<CNumEdit*>("edit1273");
                TypeAndLeave(holiday, "2800", sheet.findChild<CNumEdit*>("edit5446"));
                QTest::mouseClick(sheet.GetButton(QDialogButtonBox::Ok), Qt::LeftButton);
            });
            ASSERT_TRUE(ClickMonthButton(9));
            ASSERT_TRUE(when.ran());
            ASSERT_EQ(Cents(g_Calc.SZVarTab000), 280000);
        }
    });

    CalculationRecords records = ProgramCalculationRecords();
    ASSERT_TRUE(g_AdrRs.FindById(id, false));
    for (int month = 1; month <= 9; ++month) {
        SCOPED_TRACE(month);
        ASSERT_TRUE(records.abr.FindPeriod(static_cast<std::int32_t>(id), kYear, month, false));
        CTarvCalc kept;
        kept.Reset();
        StoredMonthReader reader(records);
        reader.LoadInputs(records.abr, nullptr, kept);
        ASSERT_TRUE(reader.RestoreResults(static_cast<std::int32_t>(id), kYear, month, kept));
        CTarvCalc loaded;
        loaded.Reset();
        LoadCalcFromRecords(records.abr, nullptr, loaded, records);
        loaded.CalcMonat();

        std::vector<double> keptSlots(l16_slots::kCount), loadedSlots(l16_slots::kCount);
        int keptDays = 0, loadedDays = 0;
        l16_slots::AddMonth(std::span<double, l16_slots::kCount>(keptSlots.data(), l16_slots::kCount), keptDays,
                            L16Month::FromCalc(kept));
        l16_slots::AddMonth(std::span<double, l16_slots::kCount>(loadedSlots.data(), l16_slots::kCount), loadedDays,
                            L16Month::FromCalc(loaded));
        for (int slot = 0; slot < l16_slots::kCount; ++slot) {
            EXPECT_EQ(Cents(keptSlots[slot]), Cents(loadedSlots[slot])) << "L16 slot " << slot;
        }
        EXPECT_EQ(keptDays, loadedDays);

        const auto totals = [&](const CTarvCalc& c) {
            DGMExportRecords report(kYear, DGMExportEmployer{}, c);
            report.BeginEmployee(DGMExportEmployee::FromAdr(g_AdrRs, "D1"));
            DGMExportMonth m = DGMExportMonth::FromCalc(c);
            m.month = month;
            m.abrvon = records.abr.Abrvon;
            m.abrbis = records.abr.Abrbis;
            report.AddMonth(m);
            return report.Totals();
        };
        const DGMExportTotals k = totals(kept), l = totals(loaded);
        const std::pair<const char*, double DGMExportTotals::*> sums[] = {
            {"brutto", &DGMExportTotals::brutto},           {"lStGesamt", &DGMExportTotals::lStGesamt},
            {"lStFest", &DGMExportTotals::lStFest},         {"frei68", &DGMExportTotals::frei68},
            {"sonstige67", &DGMExportTotals::sonstige67},   {"svGesamt", &DGMExportTotals::svGesamt},
            {"sv225", &DGMExportTotals::sv225},             {"sv226", &DGMExportTotals::sv226},
            {"festeSaetze", &DGMExportTotals::festeSaetze}, {"tarifSonstige", &DGMExportTotals::tarifSonstige},
            {"szBemessung", &DGMExportTotals::szBemessung}, {"svBemessung", &DGMExportTotals::svBemessung},
            {"mvBemessung", &DGMExportTotals::mvBemessung}, {"mvBeitrag", &DGMExportTotals::mvBeitrag},
            {"praemieFrei", &DGMExportTotals::praemieFrei}, {"folgejahrBemessung", &DGMExportTotals::folgejahrBemessung},
        };
        for (const auto& [name, field] : sums) EXPECT_EQ(Cents(k.*field), Cents(l.*field)) << name;
        EXPECT_EQ(k.letzterMonat, l.letzterMonat);
        EXPECT_EQ(Cents(k.Steuerpflichtig()), Cents(l.Steuerpflichtig()));
    }
}
