#include "benefit_dialogs_lib/CNebenkostenDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "benefit_dialogs_lib/NebenkostenCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "platform/grid/CFPSpreadView.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/TSpread.h"
#include "shared/AmountFormat.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CExComboBox.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/LookupCombos.h"

using platform::grid::CellType;
using platform::grid::kAll;

namespace {

constexpr int kSymbol = 30030, kMonthly = 30027, kHourly = 30029, kWageLabel = 30028, kGrid = 30023;
constexpr int kWage = 30011, kWeeklyHours = 30013, kDaysPerWeek = 30015, kLeave = 30016, kHolidays = 30017;
constexpr int kSick = 30018, kOtherAbsence = 30019, kSeverance = 30020, kOtherSpecial = 30021;

constexpr int kLastSchillingYear = 2001;
constexpr int kProvisionFundFromYear = 2003;
constexpr double kProvisionFundPercent = 1.53;  // BMSVG § 6
constexpr double kSeverancePercent = 4.6;

struct FieldDefault {
    int id;
    const char* label;
    double value;
};
// The year's figures; the wage and the severance follow from the year.
constexpr FieldDefault kYearFields[] = {
    {kWeeklyHours, "Wochenarbeitszeit in Stunden", 38.5}, {kDaysPerWeek, "Arbeitstage pro Woche", 5},
    {kLeave, "Urlaub in Arbeitstagen", 25},              {kHolidays, "Durchschnittliche Feiertage", 11.2},
    {kSick, "Krankenstand in Tagen", 0},                 {kOtherAbsence, "Sonstige Verhinderung in Tagen", 0},
};

constexpr const char* kRowTexts[CNebenkostenDlg::kGridRows] = {
    "Basis Anwesenheitszeit",         "   Anwesenheits - Entgelt",     "   Nichtanwesenheits - Entgelt",
    "   Laufende Bezüge",             "   Sonderzahlungen",            "   Direkte Arbeitskosten",
    "   Summe Sozialabgaben lfd.",    "   Summe Sozialabgaben SZ",     "   Sonstige Kosten",
    "Nebenkosten",                    "Basis Bruttomonatsentgelt",     "   Laufende Bezüge",
    "   Sonderzahlung",               "   Direkte Arbeitskosten",      "   Sozialabgaben",
    "   Sonstige Kosten",             "Nebenkosten",                   "Stundensatzkalkulation",
    "   Bruttostundenentgelt",        "   Nebenkosten",                "Arbeitskosten pro Stunde",
};
constexpr int kHeadingRows[] = {1, 11, 18};
constexpr int kTotalRows[] = {10, 17, 21};

constexpr int kGridWidth = 420;
constexpr int kRowHeight = 17;

bool IsIn(const int (&rows)[3], int row) { return row == rows[0] || row == rows[1] || row == rows[2]; }

}  // namespace

CNebenkostenDlg::CNebenkostenDlg(int year, int month, int federalState, bool uBahn, QWidget* parent)
    : DorvaniDialog(QStringLiteral("Lohn- und Gehaltsnebenkosten"), {1007, 450}, false, parent),
      m_nYear(year), m_nMonth(month), m_nFederalState(federalState), m_bUBahn(uBahn) {
    setObjectName(QStringLiteral("CNebenkostenDlg"));
    BuildControls();

    Field(kWage).setValue(year > kLastSchillingYear ? 10 : 100);
    for (const FieldDefault& field : kYearFields) Field(field.id).setValue(field.value);
    const bool provisionFund = year >= kProvisionFundFromYear;
    Field(kSeverance).setValue(provisionFund ? kProvisionFundPercent : kSeverancePercent);
    Field(kSeverance).setEnabled(!provisionFund);

    g_NebenkostenCalc.SetAbrechnungsjahr(year);
    g_NebenkostenCalc.SetAbrechnungsmonat(month);
    m_pSymbol->SetColumns(3, 0, 1);
    m_pSymbol->SetColumnWidths({40, 40, 250});
    FillSVSymbolCombo(*m_pSymbol, g_NebenkostenCalc);
    m_pHourly->setChecked(true);
    SetUpGrid();
    m_pSymbol->setCurrentIndex(0);
    m_pSymbol->setFocus();

    g_NebenkostenCalc.Reset();
    g_NebenkostenCalc.UBahn = uBahn ? 1 : 0;
    g_NebenkostenCalc.CalcUBahnAbgabe();
    m_UBahnMonth = g_NebenkostenCalc.UBahnAbgabe;

    MarkInitialised();
    Recompute();
}

CNebenkostenDlg::~CNebenkostenDlg() { EndTriggers(); }

bool CNebenkostenDlg::IsEuro() const { return m_nYear > kLastSchillingYear; }

void CNebenkostenDlg::BuildControls() {
    // The dialog names no currency in a box of its own; the wage's label does.
    CurrencyBox().hide();

    m_pSymbol = new CExComboBox(this);
    m_pSymbol->setObjectName(ControlName(kSymbol));
    auto* symbolRow = new QHBoxLayout;
    symbolRow->addWidget(&Label(0, "SV Symbol"));
    symbolRow->addWidget(m_pSymbol, 1);

    auto* wageKind = new QGroupBox(QStringLiteral("Berechnung mit"), this);
    m_pMonthly = new QRadioButton(QStringLiteral("Monatslohn"), wageKind);
    m_pMonthly->setObjectName(ControlName(kMonthly));
    m_pHourly = new QRadioButton(QStringLiteral("Stundenlohn"), wageKind);
    m_pHourly->setObjectName(ControlName(kHourly));
    auto* wageKindLayout = new QHBoxLayout(wageKind);
    wageKindLayout->addWidget(m_pMonthly);
    wageKindLayout->addWidget(m_pHourly);

    const auto fieldGrid = [this](QGroupBox& box) {
        auto* layout = new QGridLayout(&box);
        return [this, layout](int labelId, const char* label, int id) {
            const int row = layout->rowCount();
            layout->addWidget(&Label(labelId, label), row, 0);
            layout->addWidget(&NumberInput(id, 9, 2), row, 1);
        };
    };
    auto* yearBox = new QGroupBox(QStringLiteral("Angaben für ein Jahr"), this);
    const auto yearField = fieldGrid(*yearBox);
    yearField(kWageLabel, "Stundenlohn", kWage);
    for (const FieldDefault& field : kYearFields) yearField(0, field.label, field.id);
    auto* percentBox = new QGroupBox(QStringLiteral("Angaben in Prozent"), this);
    const auto percentField = fieldGrid(*percentBox);
    percentField(0, "Abfertigung ", kSeverance);
    percentField(0, "Sonstige Sonderzahlung - freiwilliger Sozialaufwand", kOtherSpecial);

    m_pGrid = new TSpread(this);
    m_pGrid->setObjectName(ControlName(kGrid));
    m_pGrid->setFixedSize(kGridWidth, (kGridRows + 1) * kRowHeight);

    auto* close = new QPushButton(QStringLiteral("Beenden"), this);
    close->setObjectName(ControlName(2));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* inputs = new QVBoxLayout;
    inputs->addLayout(symbolRow);
    inputs->addWidget(wageKind);
    inputs->addWidget(yearBox);
    inputs->addWidget(percentBox);
    inputs->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(inputs);
    columns->addWidget(m_pGrid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    OnTrigger(*m_pMonthly, [this] { WageDefault(true); });
    OnTrigger(*m_pHourly, [this] { WageDefault(false); });
    OnTrigger(*m_pSymbol, [this] { Recompute(); });
    for (int id : {kWage, kWeeklyHours, kDaysPerWeek, kLeave, kHolidays, kSick, kOtherAbsence, kSeverance,
                   kOtherSpecial}) {
        OnTrigger(Field(id), [this] { Recompute(); });
    }
}

void CNebenkostenDlg::SetUpGrid() {
    TSpread& grid = *m_pGrid;
    grid.setColumnCount(kGridColumns);
    grid.setRowCount(kGridRows);
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    grid.setCellType(1, 1, 1, kGridRows, CellType::staticText(0));
    grid.setCellType(2, 1, kGridColumns, kGridRows,
                     CellType::floatNumber(CellType::kFloatSeparators, 13, 2, 0, 9999999999999));
    const QPalette colours;
    grid.setColors(kAll, kAll, kAll, kAll, colours.color(QPalette::ToolTipBase), colours.color(QPalette::ToolTipText));
    grid.setGridLines(true, colours.color(QPalette::Mid));
    grid.setFont(kAll, kAll, kAll, kAll, CFPSpreadView::systemFont(false));
    for (int row = 1; row <= kGridRows; ++row) {
        grid.setValue(1, row, kRowTexts[row - 1]);
        grid.setRowHeight(row, kRowHeight);
        if (IsIn(kHeadingRows, row)) {
            grid.setColors(1, row, kGridColumns, row, colours.color(QPalette::Highlight),
                           colours.color(QPalette::HighlightedText));
            grid.setCellType(2, row, kGridColumns, row, CellType::staticText(0));
            grid.setValue(2, row, "%");
            grid.setValue(3, row, "%");
        } else if (IsIn(kTotalRows, row)) {
            grid.setColors(1, row, kGridColumns, row, colours.color(QPalette::Button), colours.color(QPalette::ButtonText));
        }
        if (IsIn(kHeadingRows, row) || IsIn(kTotalRows, row)) {
            grid.setFont(1, row, kGridColumns, row, CFPSpreadView::systemFont(true));
        }
    }
    grid.setValue(3, 18, IsEuro() ? "EURO" : "ATS");
    grid.setLocked(kAll, kAll, kAll, kAll, true);
    grid.setEnabled(false);
    const int width = grid.width();
    grid.setColumnWidth(1, width / 2 + 10);
    grid.setColumnWidth(2, width / 4 - 10);
    grid.setColumnWidth(3, width / 4);
}

void CNebenkostenDlg::WageDefault(bool monthly) {
    if (monthly) {
        Field(kWage).setValue(IsEuro() ? 1000 : 15000);
    } else {
        Field(kWage).setValue(IsEuro() ? 10 : 100);
    }
    Recompute();
}

void CNebenkostenDlg::Recompute() {
    if (!IsInitialised()) return;
    dorvani::NebenkostenInput in;
    in.year = m_nYear;
    in.monthlyWage = !m_pHourly->isChecked();
    in.wage = Field(kWage).value();
    in.weeklyHours = Field(kWeeklyHours).value();
    in.daysPerWeek = Field(kDaysPerWeek).value();
    in.leaveDays = Field(kLeave).value();
    in.holidays = Field(kHolidays).value();
    in.sickDays = Field(kSick).value();
    in.otherAbsenceDays = Field(kOtherAbsence).value();
    in.severance = Field(kSeverance).value();
    in.otherSpecial = Field(kOtherSpecial).value();
    in.uBahnMonth = m_UBahnMonth;
    Legend(kWageLabel).setText(QStringLiteral("%1 in %2")
                                   .arg(in.monthlyWage ? QStringLiteral("Monatslohn") : QStringLiteral("Stundenlohn"),
                                        IsEuro() ? QStringLiteral("EURO") : QStringLiteral("ATS")));

    // Without the law of the year no figure is shown rather than another year's.
    if (!calc_legal::KnowsYear(m_nYear)) {
        m_Result = {};
        return;
    }
    SetNebenkostenPeriod(m_nYear, m_nMonth);
    g_NebenkostenCalc.SvSymbol = m_pSymbol->currentData().toInt();
    CTarvCalc& calc = g_NebenkostenCalc;
    in.rates = {calc.DBProzent, calc.GetDZProzent(m_nFederalState), calc.KommStProzent, calc.GetDGSVProzent(-1, true),
                calc.GetDGSVSZProzent(true), calc.Hoechstbeitragsgrundlage};
    m_Result = dorvani::ComputeNebenkosten(in);
    const dorvani::NebenkostenResult& r = m_Result;

    TSpread& grid = *m_pGrid;
    const struct {
        int column, row;
        double value;
    } cells[] = {
        {2, 2, 100},
        {3, 3, r.absenceShare},
        {2, 4, r.currentShare},
        {3, 5, r.specialShare},
        {2, 6, r.directCost},
        {3, 7, r.socialCurrent},
        {3, 8, r.socialSpecial},
        {3, 9, r.otherCosts},
        {3, 10, r.total},
        {2, 12, 100},
        {3, 13, dorvani::kSpecialShareOfGross},
        {2, 14, dorvani::kDirectShareOfGross},
        {3, 15, r.grossSocial},
        {3, 16, r.grossOther},
        {3, 17, r.grossTotal},
        {3, 19, r.hourlyWage},
        {2, 20, r.total},
        {3, 20, r.costPerHour},
        {3, 21, r.labourCostPerHour},
    };
    for (const auto& cell : cells) grid.setNumber(cell.column, cell.row, cell.value);
}

QString CNebenkostenDlg::ReportText() const {
    QString report = windowTitle() + QStringLiteral("\n\n");
    for (int row = 1; row <= kGridRows; ++row) {
        report += QString::fromStdString(m_pGrid->value(1, row));
        for (int column = 2; column <= kGridColumns; ++column) {
            const auto number = m_pGrid->number(column, row);
            report += '\t' + (number ? QString::fromStdString(FormatBetrag(*number))
                                     : QString::fromStdString(m_pGrid->value(column, row)));
        }
        report += '\n';
    }
    return report;
}
