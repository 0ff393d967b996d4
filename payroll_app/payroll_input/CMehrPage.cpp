#include "payroll_app/payroll_input/CMehrPage.h"

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/OvertimeRules.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/TSpread.h"

namespace {

constexpr int kPercent = 2;
constexpr int kHours = 3;
constexpr int kAmount = 4;
constexpr int kFirstRow = 2;
constexpr int kLastRow = 4;

}  // namespace

CMehrPage::CMehrPage(QWidget* parent) : HoursPage({"Mehrstunden", "Mehrstundenteiler", "Mehrstundengrundlohn"}, parent) {
    setObjectName(QStringLiteral("CMehrPage"));
}

double& CMehrPage::CalcDivisor() const { return Calc().Mehrstundenteiler; }
double& CMehrPage::CalcBaseWage() const { return Calc().Mehrstundengrundlohn; }
int CMehrPage::StartOption() const { return g_IniFile.m_nMehrstunden; }

void CMehrPage::LayoutGrid() {
    TSpread& grid = Grid();
    const char* labels[] = {"Mehrarbeit LSt frei nach § 68/2", "Mehrarbeit LSt frei nach § 68/2", "Lohnsteuerpflichtig",
                            "Summe"};
    for (int row = kFirstRow; row <= kTotalRow; ++row) grid.setValue(1, row, labels[row - kFirstRow]);
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        platform::grid::SetInputCell(grid, kPercent, row, true);
        platform::grid::SetInputCell(grid, kHours, row, true);
    }
}

void CMehrPage::FillGrid() {
    const CTarvCalc& c = Calc();
    TSpread& grid = Grid();
    const int premiums[] = {c.Mehrstundenproc1, c.Mehrstundenproc2, c.Mehrstundenproc3};
    const double hours[] = {c.Mehrstunden1, c.Mehrstunden2, c.Mehrstunden3};
    const double amounts[] = {c.Mehrstunden1Betrag, c.Mehrstunden2Betrag, c.Mehrstunden3Betrag};
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        grid.setInteger(kPercent, row, premiums[row - kFirstRow]);
        grid.setNumber(kHours, row, hours[row - kFirstRow]);
        grid.setNumber(kAmount, row, amounts[row - kFirstRow]);
    }
    grid.setNumber(kAmount, kTotalRow, Calc().CalcMehrstundenGesamt());
}

void CMehrPage::StoreGrid() {
    CTarvCalc& c = Calc();
    c.Mehrstundenproc1 = static_cast<int>(CellNumber(kPercent, 2));
    c.Mehrstundenproc2 = static_cast<int>(CellNumber(kPercent, 3));
    c.Mehrstundenproc3 = static_cast<int>(CellNumber(kPercent, 4));
    c.Mehrstunden1 = CellNumber(kHours, 2);
    c.Mehrstunden2 = CellNumber(kHours, 3);
    c.Mehrstunden3 = CellNumber(kHours, 4);
    c.Mehrstunden1Betrag = CellNumber(kAmount, 2);
    c.Mehrstunden2Betrag = CellNumber(kAmount, 3);
    c.Mehrstunden3Betrag = CellNumber(kAmount, 4);
    c.MehrstundenGesamt =
        (Money::FromAmount(c.Mehrstunden1Betrag) + Money::FromAmount(c.Mehrstunden2Betrag) +
         Money::FromAmount(c.Mehrstunden3Betrag))
            .Amount();
}

void CMehrPage::ComputeGrid() {
    TSpread& grid = Grid();
    const overtime::KollektivLohn k{KollektivWage(), KollektivSurcharge()};
    Money total;
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        const Money amount = overtime::AmountOfHours(CellNumber(kHours, row),
                                                     static_cast<int>(CellNumber(kPercent, row)), HourlyWage(), k);
        grid.setNumber(kAmount, row, amount.Amount());
        total += amount;
    }
    grid.setNumber(kAmount, kTotalRow, total.Amount());
}
