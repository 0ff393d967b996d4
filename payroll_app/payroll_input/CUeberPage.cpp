#include "payroll_app/payroll_input/CUeberPage.h"

#include <QCheckBox>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/OvertimeRules.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/TSpread.h"

namespace {

constexpr int kPercent = 2;
constexpr int kHours = 3;
constexpr int kAmount = 4;
constexpr int kFirstRow = 2;
constexpr int kLastRow = 5;
// The lines with a premium of their own.
constexpr int kFreeRow = 4;
constexpr int kTaxedRow = 5;

}  // namespace

CUeberPage::CUeberPage(QWidget* parent)
    : HoursPage({"Überstunden", "Überstundenteiler", "Überstundengrundlohn"}, parent),
      m_pFlatRateCheck(new QCheckBox(QString::fromUtf8("Überstundenpauschale"), this)) {
    setObjectName(QStringLiteral("CUeberPage"));
    m_pFlatRateCheck->setObjectName(QStringLiteral("flatRateCheck"));
    AddControl(m_pFlatRateCheck);
    connect(m_pFlatRateCheck, &QCheckBox::clicked, this, [this](bool on) { OnFlatRateClicked(on); });
}

void CUeberPage::OnInitDialog() {
    m_pFlatRateCheck->setChecked(g_Calc.Ueberpauschale != 0);
    HoursPage::OnInitDialog();
}

double& CUeberPage::CalcDivisor() const { return Calc().Ueberstundenteiler; }
double& CUeberPage::CalcBaseWage() const { return Calc().Ueberstundengrundlohn; }
int CUeberPage::StartOption() const { return g_IniFile.m_nUeberstunden; }

bool CUeberPage::FlatRate() const { return m_pFlatRateCheck->isChecked(); }

int CUeberPage::Premium(int row) const {
    switch (row) {
    case 2: return 50;
    case 3: return 100;
    default: return static_cast<int>(CellNumber(kPercent, row));
    }
}

void CUeberPage::LayoutGrid() {
    TSpread& grid = Grid();
    const char* labels[] = {"Lohnsteuerfrei nach § 68 (2)", "Lohnsteuerfrei nach § 68 (1)",
                            "Lohnsteuerfrei nach § 68 (1)", "Lohnsteuerpflichtig", "Summe"};
    for (int row = kFirstRow; row <= kTotalRow; ++row) grid.setValue(1, row, labels[row - kFirstRow]);
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        platform::grid::SetInputCell(grid, kPercent, row, row == kFreeRow || row == kTaxedRow);
        platform::grid::SetInputCell(grid, kHours, row, !FlatRate());
        platform::grid::SetInputCell(grid, kAmount, row, FlatRate());
    }
}

void CUeberPage::FillGrid() {
    const CTarvCalc& c = Calc();
    TSpread& grid = Grid();
    grid.setInteger(kPercent, 2, 50);
    grid.setInteger(kPercent, 3, 100);
    grid.setInteger(kPercent, kFreeRow, c.Ueberstundenfreiproc);
    grid.setInteger(kPercent, kTaxedRow, c.UeberstundenLStproc);
    const double hours[] = {c.Ueberstunden50, c.Ueberstunden100, c.Ueberstundenfrei, c.UeberstundenLSt};
    const double amounts[] = {c.Ueberstunden50Betrag, c.Ueberstunden100Betrag, c.UeberstundenfreiBetrag,
                              c.UeberstundenLStBetrag};
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        grid.setNumber(kHours, row, hours[row - kFirstRow]);
        grid.setNumber(kAmount, row, amounts[row - kFirstRow]);
    }
    grid.setNumber(kAmount, kTotalRow, Calc().CalcUeberstundenGesamt());
}

void CUeberPage::StoreGrid() {
    CTarvCalc& c = Calc();
    c.Ueberstundenfreiproc = static_cast<int>(CellNumber(kPercent, kFreeRow));
    c.UeberstundenLStproc = static_cast<int>(CellNumber(kPercent, kTaxedRow));
    c.Ueberstunden50 = CellNumber(kHours, 2);
    c.Ueberstunden100 = CellNumber(kHours, 3);
    c.Ueberstundenfrei = CellNumber(kHours, kFreeRow);
    c.UeberstundenLSt = CellNumber(kHours, kTaxedRow);
    c.Ueberstunden50Betrag = CellNumber(kAmount, 2);
    c.Ueberstunden100Betrag = CellNumber(kAmount, 3);
    c.UeberstundenfreiBetrag = CellNumber(kAmount, kFreeRow);
    c.UeberstundenLStBetrag = CellNumber(kAmount, kTaxedRow);
    Money total;
    for (const double amount : {c.Ueberstunden50Betrag, c.Ueberstunden100Betrag, c.UeberstundenfreiBetrag,
                                c.UeberstundenLStBetrag}) {
        total += Money::FromAmount(amount);
    }
    c.UeberstundenGesamt = total.Amount();
}

void CUeberPage::ComputeGrid() {
    TSpread& grid = Grid();
    const overtime::KollektivLohn k{KollektivWage(), KollektivSurcharge()};
    Money total;
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        if (FlatRate()) {
            grid.setNumber(kHours, row, overtime::HoursFromAmount(CellNumber(kAmount, row), Premium(row), BaseWage()));
        } else {
            const Money amount = overtime::AmountOfHours(CellNumber(kHours, row), Premium(row), HourlyWage(), k);
            grid.setNumber(kAmount, row, amount.Amount());
        }
        total += Money::FromAmount(CellNumber(kAmount, row));
    }
    grid.setNumber(kAmount, kTotalRow, total.Amount());
}

std::pair<int, int> CUeberPage::CellAfterEdit() const { return {FlatRate() ? kAmount : kHours, 2}; }

void CUeberPage::OnFlatRateClicked(bool checked) {
    g_Calc.Ueberpauschale = checked ? 1 : 0;
    LayoutGrid();
}
