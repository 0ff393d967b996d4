// The wage-tax and income-tax calculators of 2019 to 2026, driven as the clerk drives them, show
// the payroll calculator's tax to the cent, without and with the sole-earner deduction. The
// calculator is linked here and is the reference: its tariff run for the wage tax, its tariff
// tables and sole-earner credit for the income tax.
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "benefit_dialogs_lib/CEinkommensteuerrechnerDlg.h"
#include "benefit_dialogs_lib/CLohnsteuerrechnerDlg.h"
#include "benefit_dialogs_lib/tests/TaxCalculatorTestSupport.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/WageTaxTariffs.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CExComboBox.h"
#include "shared/ui/FormatNumberLocale.h"

using namespace dorvani_test;

namespace {

constexpr int kBase = 118, kPeriod = 123, kDays = 122, kChildren = 30149, kKm = 5727, kTrips = 5032;
constexpr int kWithoutAvab = 124, kWithAvab = 125;

struct Commuter {
    int km;
    int trips;  // the entry of "Fahrten pro Monat": 0 every day, 1 two thirds, 2 one third
};

// Monthly bases from below the first bracket to above the top one (1,000,000 a year).
constexpr int kMonthlyBases[] = {700, 1150, 1400, 1800, 2300, 3100, 4500, 6200, 8900, 12000, 90000};

std::string Text(double amount) { return FormatNumberLocale(amount, 2); }

// The calculator's wage tax of the same case, the commuter euro going with a commuter allowance.
double CalculatorWageTax(CTarvCalc& calc, int days, double base, bool soleEarner, int children, const Commuter& c) {
    calc.Alleinverdiener = soleEarner ? 1 : 0;
    calc.Kinder = children;
    calc.Pendlerpauschale = c.km > 0 ? 1 : 0;
    calc.Kilometer = c.km > 0 ? 1 : 0;
    calc.KilometerPendlereuro = c.km;
    calc.PendlerpauschaleEinschleifung = c.trips;
    return calc.CalcLSt(base, days);
}

double CalculatorIncomeTax(CTarvCalc& calc, double income, bool soleEarner, int children) {
    calc.Kinder = children;
    const double tariff = wage_tax::BracketTax(wage_tax::Brackets2016At(calc.ParamZeitraum), income);
    const double credit = soleEarner && children > 0 ? calc.GetAlleinverdienerabsetzbetrag() : 0.0;
    return RoundValue(std::max(tariff - credit, 0.0), 2);
}

void Choose(QWidget& dialog, int id, int index) {
    auto& box = Control<QComboBox>(dialog, id);
    box.setCurrentIndex(index);
    emit box.activated(index);
}

class TaxCalculatorYears2019Test : public GermanNumbers {};

}  // namespace

// Every year, the months around the commuter euro of May 2022 to June 2023, a month's and a
// year's base, 0 to 2 children, no, a small partial and a large commuter euro.
TEST_F(TaxCalculatorYears2019Test, TheWageTaxCalculatorShowsTheCalculatorsTaxInEveryYear) {
    struct Month {
        int year;
        int month;
    };
    std::vector<Month> months;
    for (int year = 2019; year <= calc_legal::kLastRuleYear; ++year) {
        months.push_back({year, 1});
        months.push_back({year, 7});
    }
    months.push_back({2022, 5});
    for (const Month& m : months) {
        CLohnsteuerrechnerDlg dialog(m.year, m.month);
        ShowActive(dialog);
        CTarvCalc calc = calc_test::MakeEmployeeMonth(m.year, m.month);
        for (const int period : {0, 1}) {  // monatlich, jährlich
            Choose(dialog, kPeriod, period);
            const int days = period == 0 ? 30 : 360;
            for (const Commuter& commuter : {Commuter{0, 0}, Commuter{7, 2}, Commuter{62, 0}}) {
                EnterAmount(dialog, kKm, std::to_string(commuter.km).c_str());
                if (commuter.km > 0) Choose(dialog, kTrips, commuter.trips);
                for (const int children : {0, 1, 2}) {
                    EnterAmount(dialog, kChildren, std::to_string(children).c_str());
                    for (const int monthly : kMonthlyBases) {
                        const int base = monthly * days / 30;
                        EnterAmount(dialog, kBase, std::to_string(base).c_str());
                        const std::string name = std::to_string(m.year) + "-" + std::to_string(m.month) + " days " +
                                                 std::to_string(days) + " base " + std::to_string(base) + " km " +
                                                 std::to_string(commuter.km) + " children " + std::to_string(children);
                        EXPECT_EQ(ResultShown(dialog, kWithoutAvab),
                                  Text(CalculatorWageTax(calc, days, base, false, children, commuter)))
                            << name;
                        EXPECT_EQ(ResultShown(dialog, kWithAvab),
                                  Text(CalculatorWageTax(calc, days, base, true, children, commuter)))
                            << name;
                    }
                }
            }
        }
    }
}

TEST_F(TaxCalculatorYears2019Test, TheIncomeTaxCalculatorShowsTheYearsTariffLessTheSoleEarnerCredit) {
    for (int year = 2019; year <= calc_legal::kLastRuleYear; ++year) {
        CEinkommensteuerrechnerDlg dialog(year, 6);
        ShowActive(dialog);
        CTarvCalc calc = calc_test::MakeEmployeeMonth(year, 6);
        for (const int children : {0, 1, 2}) {
            EnterAmount(dialog, kChildren, std::to_string(children).c_str());
            for (const int monthly : kMonthlyBases) {
                const int income = monthly * 12;
                EnterAmount(dialog, 118, std::to_string(income).c_str());
                const std::string name = std::to_string(year) + " income " + std::to_string(income) + " children " +
                                         std::to_string(children);
                EXPECT_EQ(ResultShown(dialog, kWithoutAvab), Text(CalculatorIncomeTax(calc, income, false, children)))
                    << name;
                EXPECT_EQ(ResultShown(dialog, kWithAvab), Text(CalculatorIncomeTax(calc, income, true, children)))
                    << name;
            }
        }
    }
}

// The children for the Familienbonus Plus as the calculation page holds them: under 18 and from
// 18, each claimed in full or half. The page's tax of the month is the tariff's less the bonus,
// never below 0; the wage-tax calculator shows that tax for the month, the income-tax calculator
// the year's tariff less twelve months of the bonus.
struct FaboCase {
    int under18, from18, percent;
};
constexpr FaboCase kFaboCases[] = {{0, 0, 100}, {1, 0, 100}, {1, 0, 50},  {0, 1, 100}, {0, 1, 50},
                                   {3, 0, 100}, {3, 0, 50},  {1, 2, 100}, {2, 1, 50}};

// The page's calculator with the children of the case in the month.
void TakeChildren(CTarvCalc& calc, int year, int month, const FaboCase& c) {
    calc.FamilienbonusKindGeburt = {};
    calc.FamilienbonusKindProzent = {};
    std::size_t k = 0;
    for (int i = 0; i < c.under18; ++i, ++k) {
        calc.FamilienbonusKindGeburt[k] = (year - 5 - i) * 100 + month;
        calc.FamilienbonusKindProzent[k] = c.percent;
    }
    for (int i = 0; i < c.from18; ++i, ++k) {
        calc.FamilienbonusKindGeburt[k] = (year - 19 - i) * 100 + month;
        calc.FamilienbonusKindProzent[k] = c.percent;
    }
}

double LessBonus(double tax, double bonus) { return RoundValue(tax - std::min(bonus, tax), 2); }

TEST_F(TaxCalculatorYears2019Test, BothCalculatorsDeductTheFamilienbonusAsTheCalculationPageDoes) {
    const Commuter none{0, 0};
    for (int year = 2019; year <= calc_legal::kLastRuleYear; ++year) {
        for (const int month : {1, 7}) {
            CLohnsteuerrechnerDlg wage(year, month);
            ShowActive(wage);
            CEinkommensteuerrechnerDlg income(year, month);
            ShowActive(income);
            CTarvCalc calc = calc_test::MakeEmployeeMonth(year, month);
            for (const FaboCase& c : kFaboCases) {
                TakeChildren(calc, year, month, c);
                const double bonus = calc.CalcFamilienbonus();
                wage.SetFamilienbonusKinder({c.under18, c.from18, c.percent});
                income.SetFamilienbonusKinder({c.under18, c.from18, c.percent});
                for (const int monthly : {1150, 1800, 2300, 3100, 6200}) {
                    const std::string name = std::to_string(year) + "-" + std::to_string(month) + " base " +
                                             std::to_string(monthly) + " children " + std::to_string(c.under18) + "/" +
                                             std::to_string(c.from18) + " " + std::to_string(c.percent) + " %";
                    ShowActive(wage);
                    EnterAmount(wage, kBase, std::to_string(monthly).c_str());
                    EXPECT_EQ(ResultShown(wage, kWithoutAvab),
                              Text(LessBonus(CalculatorWageTax(calc, 30, monthly, false, 0, none), bonus)))
                        << name;
                    EXPECT_EQ(ResultShown(wage, kWithAvab),
                              Text(LessBonus(CalculatorWageTax(calc, 30, monthly, true, 0, none), bonus)))
                        << name;
                    ShowActive(income);
                    EnterAmount(income, 118, std::to_string(monthly * 12).c_str());
                    EXPECT_EQ(ResultShown(income, kWithoutAvab),
                              Text(LessBonus(CalculatorIncomeTax(calc, monthly * 12, false, 0), 12 * bonus)))
                        << name;
                }
            }
        }
    }
}

// The clerk may type the children into the calculator too: three under 18 in full, 2026.
TEST_F(TaxCalculatorYears2019Test, TheChildrenTypedIntoTheWageTaxCalculatorTakeTheBonus) {
    CLohnsteuerrechnerDlg wage(2026, 3);
    ShowActive(wage);
    EnterAmount(wage, kBase, "3100");
    const std::string without = ResultShown(wage, kWithoutAvab);
    EnterAmount(wage, 30170, "3");
    CTarvCalc calc = calc_test::MakeEmployeeMonth(2026, 3);
    EXPECT_EQ(Text(CalculatorWageTax(calc, 30, 3100, false, 0, Commuter{0, 0})), without);
    EXPECT_EQ(ResultShown(wage, kWithoutAvab),
              Text(LessBonus(CalculatorWageTax(calc, 30, 3100, false, 0, Commuter{0, 0}), 3 * 166.68)));
}

// Built for a year whose law is not known, neither calculator shows a figure: not 0,00 and not
// another year's tax. The year before is computed.
TEST_F(TaxCalculatorYears2019Test, AYearWithoutRulesShowsNoTax) {
    CLohnsteuerrechnerDlg wage(2027, 3);
    ShowActive(wage);
    EnterAmount(wage, kBase, "3000");
    CEinkommensteuerrechnerDlg income(2027, 3);
    ShowActive(income);
    EnterAmount(income, 118, "36000");
    for (QWidget* dialog : {static_cast<QWidget*>(&wage), static_cast<QWidget*>(&income)}) {
        EXPECT_EQ(ResultShown(*dialog, kWithoutAvab), "");
        EXPECT_EQ(ResultShown(*dialog, kWithAvab), "");
    }
    CLohnsteuerrechnerDlg known(2026, 12);
    ShowActive(known);
    EnterAmount(known, kBase, "3000");
    EXPECT_NE(ResultShown(known, kWithoutAvab), "0,00");
    EXPECT_NE(ResultShown(known, kWithoutAvab), "");
}

// A month worked in part: entered on the 16th of a 30-day month of 2026, one child in full. The
// wage-tax calculator's 15 days take the bonus of 15 days, as the calculation page's month does:
// the month's 166,68 x 15 / 30 = 83,34, never the whole month.
TEST_F(TaxCalculatorYears2019Test, APartMonthTakesTheBonusOfItsDaysInTheCalculatorAndOnThePage) {
    CTarvCalc page = calc_test::MakeEmployeeMonth(2026, 6);
    page.SetAbrechnungsvontag(16);
    page.SetFamilienbonusKinder({{20200101, 100, 0, 0}});
    page.CalcSVLStTage();
    ASSERT_EQ(page.LStTage, 15);
    page.LStpflichtig = 1;
    page.LStBemessung = 1600;
    page.CalcLStSonstBezTarif(0);
    EXPECT_EQ(Text(page.Familienbonus), "83,34");

    CLohnsteuerrechnerDlg wage(2026, 6);
    ShowActive(wage);
    wage.SetFamilienbonusKinder({1, 0, 100});
    Pick(wage, kPeriod, QStringLiteral("täglich"));
    EnterAmount(wage, kDays, "15");
    EnterAmount(wage, kBase, "1600");
    CTarvCalc calc = calc_test::MakeEmployeeMonth(2026, 6);
    EXPECT_EQ(ResultShown(wage, kWithoutAvab),
              Text(LessBonus(CalculatorWageTax(calc, 15, 1600, false, 0, Commuter{0, 0}), 83.34)));
    EXPECT_EQ(ResultShown(wage, kWithoutAvab), Text(page.LSt));
}
