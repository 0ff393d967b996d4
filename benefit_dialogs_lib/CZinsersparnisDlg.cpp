#include "benefit_dialogs_lib/CZinsersparnisDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "benefit_dialogs_lib/ZinsersparnisBenefit.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "platform/grid/CFPSpreadView.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Clock.h"
#include "shared/AmountFormat.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/LookupCombos.h"

using platform::grid::CellType;
using platform::grid::kAll;

namespace {

constexpr int kFirstYear = 2002;
constexpr int kLastYear = calc_legal::kLastRuleYear;
constexpr int kMonths = 12;

constexpr int kYear = 30037, kMonth = 30038, kEmployee = 30036, kRate = 30041, kBalance = 30045;
constexpr int kRepayment = 30043, kRateNote = 30100, kGrid = 30003;

// The columns of the grid.
constexpr int kBalanceColumn = 1, kRepaymentColumn = 2, kRateColumn = 3, kBenefitColumn = 4;
constexpr const char* kColumnHeaders[] = {"Berechnungsbasis", "Rückzahlung", "Zins %", "Sachbezug"};

constexpr int kGridWidth = 420;  // the columns are laid out from a quarter of it
constexpr int kRowHeight = 17;
constexpr double kYearChangeRate = 100;

}  // namespace

CZinsersparnisDlg::CZinsersparnisDlg(int year, QWidget* parent)
    : DorvaniDialog(QStringLiteral("Sachbezug - Zinsersparnis"), {1025, 500}, true, parent) {
    setObjectName(QStringLiteral("CZinsersparnisDlg"));
    BuildControls();
    FillYears(*m_pYear, kFirstYear, kLastYear, year);
    FillMonatCombo(*m_pMonth, platform::ui::today());
    m_pMonth->setCurrentIndex(0);
    SetUpGrid();
    MonthChange();
    MarkInitialised();
}

CZinsersparnisDlg::~CZinsersparnisDlg() { EndTriggers(); }

int CZinsersparnisDlg::Year() const { return m_pYear->currentData().toInt(); }

void CZinsersparnisDlg::BuildControls() {
    auto* inputs = new QGridLayout;
    int row = 0;
    const auto input = [&](const char* label, QWidget& control) {
        inputs->addWidget(&Label(0, label), row, 0);
        inputs->addWidget(&control, row++, 1);
    };
    m_pYear = &List(kYear);
    input("Jahr", *m_pYear);
    m_pMonth = &List(kMonth);
    input("Monat", *m_pMonth);
    m_pEmployee = new QLineEdit(this);
    m_pEmployee->setObjectName(ControlName(kEmployee));
    input("Dienstnehmer", *m_pEmployee);
    input("Zinssatz", NumberInput(kRate, 9, 2));
    input("Darlehen abz.Freibetrag", NumberInput(kBalance, 9, 2));
    input("monatl. Rückzahlung", NumberInput(kRepayment, 9, 2));
    inputs->addWidget(&Label(kRateNote, "Zinssatzvorschlag = Höchstzinssatz laut § 5 d.VO"), row++, 0, 1, 2);

    m_pGrid = new TSpread(this);
    m_pGrid->setObjectName(ControlName(kGrid));
    m_pGrid->setFixedHeight(19 * kRowHeight);

    auto* columns = new QHBoxLayout(&CurrencyBox());
    columns->addLayout(inputs);
    columns->addWidget(m_pGrid);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&CurrencyBox());
    auto* buttons = MakeButtonRow(false, QStringLiteral("Beenden"));
    layout->addLayout(buttons);

    OnTrigger(*m_pYear, [this] {
        // The rate starts again from the new year's proposal.
        Field(kRate).SetMax(kYearChangeRate);
        Field(kRate).setValue(kYearChangeRate);
        Compute(false);
    });
    OnTrigger(*m_pMonth, [this] { MonthChange(); });
    for (int id : {kRate, kBalance}) OnTrigger(Field(id), [this] { Compute(false); });
    OnTrigger(Field(kRepayment), [this] { Compute(true); });
    connect(m_pEmployee, &QLineEdit::editingFinished, this, [this] {
        if (IsInitialised()) Compute(false);
    });
    // A repayment typed into a month's cell counts for that month only.
    connect(m_pGrid, &TSpread::editEnded, this, [this] {
        if (IsInitialised()) Compute(false);
    });
}

void CZinsersparnisDlg::SetUpGrid() {
    TSpread& grid = *m_pGrid;
    grid.setColumnCount(kGridColumns);
    grid.setRowCount(kTotalRow);
    grid.setCellType(1, 1, kGridColumns, kTotalRow, CellType::floatNumber(CellType::kFloatSeparators, 10, 2, 0, 9999999999999));
    grid.setLocked(kAll, kAll, kAll, kAll, true);
    grid.setLockColors(QPalette().color(QPalette::ToolTipBase), QPalette().color(QPalette::ToolTipText));
    for (int row = 1; row <= kTotalRow; ++row) {
        for (int column = 1; column <= kGridColumns; ++column) platform::grid::SetInputCell(grid, column, row, false);
    }
    for (int column = 1; column <= kGridColumns; ++column) grid.setValue(column, 0, kColumnHeaders[column - 1]);
    grid.setValue(0, kTotalRow, " ");
    const int w = kGridWidth / 4;
    grid.setColumnWidth(1, w + 10);
    grid.setColumnWidth(2, w);
    grid.setColumnWidth(3, w / 2);
    grid.setColumnWidth(4, w + 2);
    for (int row = 0; row < kTotalRow; ++row) grid.setRowHeight(row, kRowHeight);
    grid.setFont(kAll, kAll, kAll, kAll, CFPSpreadView::systemFont(false));
    // The benefit column is the dialog's only output: the grid is as wide as its columns, whatever
    // their header texts and the font make of them.
    grid.setFixedWidth(grid.wholeWidth());
}

void CZinsersparnisDlg::RateCheck() {
    const int year = Year();
    CNumEdit& rate = Field(kRate);
    rate.SetMax(dorvani::ZinsReferenceRate(year));
    const double checked = dorvani::ZinsCheckedRate(year, rate.value());
    if (checked != rate.value()) rate.setValue(checked);
    CurrencyBox().setTitle(QStringLiteral("Beträge in EURO"));
}

void CZinsersparnisDlg::Compute(bool fromField) {
    RateCheck();
    TSpread& grid = *m_pGrid;
    dorvani::ZinsersparnisInput input;
    input.firstMonth = m_pMonth->currentIndex() + 1;
    input.balance = Field(kBalance).value();
    input.rate = Field(kRate).value();
    for (int month = 1; month <= kMonths; ++month) {
        input.repayments[static_cast<std::size_t>(month - 1)] =
            fromField ? Field(kRepayment).value() : grid.number(kRepaymentColumn, month).value_or(0);
    }
    const dorvani::ZinsersparnisResult result = dorvani::ComputeZinsersparnis(input);
    for (int month = input.firstMonth; month <= kMonths; ++month) {
        const dorvani::ZinsersparnisRow& row = result.months[static_cast<std::size_t>(month - 1)];
        grid.setNumber(kBalanceColumn, month, row.balance);
        grid.setNumber(kRepaymentColumn, month, row.repayment);
        grid.setLocked(kRepaymentColumn, month, false);
        grid.setNumber(kRateColumn, month, row.rate);
        grid.setNumber(kBenefitColumn, month, row.benefit);
    }
    grid.setNumber(kBenefitColumn, kTotalRow, result.total);
}

void CZinsersparnisDlg::MonthChange() {
    TSpread& grid = *m_pGrid;
    const int first = m_pMonth->currentIndex() + 1;
    for (int month = 1; month <= kMonths; ++month) {
        if (month < first) grid.setNumber(1, month, kGridColumns, month, 0);
        platform::grid::SetInputCell(grid, kRepaymentColumn, month, month >= first);
    }
    Compute(true);
}

QString CZinsersparnisDlg::ReportText() const {
    const auto line = [](const QString& label, const QString& value) { return label + '\t' + value + '\n'; };
    const auto amount = [this](int column, int row) {
        return QString::fromStdString(FormatBetrag(m_pGrid->number(column, row).value_or(0)));
    };
    QString report = CurrencyBox().title() + QStringLiteral("\n\n");
    report += line(QStringLiteral("Jahr"), m_pYear->currentText());
    report += line(QStringLiteral("Monat"), m_pMonth->currentText());
    report += line(QStringLiteral("Dienstnehmer"), m_pEmployee->text());
    report += line(QStringLiteral("Zinssatz"), Field(kRate).GetText());
    report += line(QStringLiteral("Darlehen abz. Freibetrag"), Field(kBalance).GetText());
    report += line(QStringLiteral("Monatliche Rückzahlung"), Field(kRepayment).GetText()) + '\n';
    report += QStringLiteral("Monat");
    for (const char* header : kColumnHeaders) report += '\t' + QString::fromUtf8(header);
    report += '\n';
    for (int month = 1; month <= kMonths; ++month) {
        report += QString::number(month);
        for (int column = 1; column <= kGridColumns; ++column) report += '\t' + amount(column, month);
        report += '\n';
    }
    report += QStringLiteral("\t\t\tSumme\t%1\n").arg(amount(kBenefitColumn, kTotalRow));
    return report;
}
