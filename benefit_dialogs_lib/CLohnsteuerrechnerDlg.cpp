#include "benefit_dialogs_lib/CLohnsteuerrechnerDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

#include "benefit_dialogs_lib/TaxCalculatorParts.h"
#include "shared/ui/CCurrencyEdit.h"
#include "shared/ui/CExComboBox.h"
#include "shared/ui/LookupCombos.h"

namespace {

constexpr int kBase = 118, kPeriod = 123, kDays = 122, kPension = 119, kAllowance = 120, kChildren = 30149;
constexpr int kKm = 5727, kTrips = 5032, kWithoutAvab = 124, kWithAvab = 125;
constexpr int kAllowanceLabel = 5118, kChildrenLabel = 30154, kKmLabel = 5893, kTripsLabel = 5117;
// The Familienbonus Plus: children under 18 and from 18, and the half share.
constexpr int kFaboUnder18 = 30170, kFaboFrom18 = 30171, kFaboHalf = 30172, kFaboUnder18Label = 30173,
              kFaboFrom18Label = 30174;

enum Period { kMonthly, kYearly, kDaily };
constexpr int kPeriodDays[] = {30, 360, 1};

constexpr int kFirstChildrenYear = 2004;
constexpr int kFirstCommuterYear = 2013;
// From 2015 the allowance may be entered together with a pension again.
constexpr int kFirstAllowanceWithPensionYear = 2015;

}  // namespace

CLohnsteuerrechnerDlg::CLohnsteuerrechnerDlg(int year, int month, dorvani::TaxRequest request, QWidget* parent)
    : DorvaniDialog(QStringLiteral("Lohnsteuerrechner"), {1008, 390}, false, parent),
      m_nYear(year),
      m_nMonth(month),
      m_Request(std::move(request)) {
    setObjectName(QStringLiteral("CLohnsteuerrechnerDlg"));
    BuildControls();
    m_pTrips->SetColumns(2, 0, 1);
    m_pTrips->SetColumnWidths({40, 65});
    FillPendlerEinschleifungCombo(*m_pTrips, m_nYear * 100 + 1);
    m_pTrips->setCurrentIndex(-1);
    MarkInitialised();
    if (m_nYear < kFirstChildrenYear) {
        m_pChildren->setEnabled(false);
        Legend(kChildrenLabel).setEnabled(false);
    }
    if (m_nYear < kFirstCommuterYear) {
        for (QWidget* control : std::initializer_list<QWidget*>{m_pKm, &Legend(kKmLabel), m_pTrips, &Legend(kTripsLabel)}) {
            control->setEnabled(false);
        }
    }
    Compute();
}

CLohnsteuerrechnerDlg::~CLohnsteuerrechnerDlg() {
    EndTriggers();
    // The fields lose their focus while the widgets are torn down, after this part is gone.
    for (QObject* control : std::initializer_list<QObject*>{m_pBase, m_pAllowance, m_pDays, m_pChildren, m_pKm, m_pTrips,
                                                            m_pFaboUnder18, m_pFaboFrom18}) {
        control->disconnect(this);
    }
}

void CLohnsteuerrechnerDlg::BuildControls() {
    using dorvani::AmountField;
    m_pBase = &AmountField(*this, kBase, 0, 9, 2);
    m_pPeriod = &List(kPeriod);
    m_pPeriod->addItems({QStringLiteral("monatlich"), QStringLiteral("jährlich"), QStringLiteral("täglich")});
    m_pPeriod->setCurrentIndex(kMonthly);
    m_pDays = &AmountField(*this, kDays, kPeriodDays[kMonthly], 3, 0);
    m_pPension = &Check(kPension, "Pensionsbezug");
    m_pAllowance = &AmountField(*this, kAllowance, 0, 9, 2);
    m_pChildren = &AmountField(*this, kChildren, 0, 2, 0);
    m_pFaboUnder18 = &AmountField(*this, kFaboUnder18, 0, 2, 0);
    m_pFaboFrom18 = &AmountField(*this, kFaboFrom18, 0, 2, 0);
    m_pFaboHalf = &Check(kFaboHalf, "Familienbonus Plus zur Hälfte");
    m_pKm = &AmountField(*this, kKm, 0, 2, 0);
    m_pTrips = new CExComboBox(this);
    m_pTrips->setObjectName(ControlName(kTrips));
    m_pWithoutAvab = &dorvani::ResultText(*this, kWithoutAvab);
    m_pWithAvab = &dorvani::ResultText(*this, kWithAvab);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto line = [&](QLabel& label, QWidget& control) {
        grid->addWidget(&label, row, 0);
        grid->addWidget(&control, row++, 1);
    };
    line(Label(0, "Lohnsteuerbemessung:"), *m_pBase);
    line(Label(0, "Zeitraum"), *m_pPeriod);
    line(Label(0, "LSt Tage"), *m_pDays);
    grid->addWidget(m_pPension, row++, 1);
    line(Label(kAllowanceLabel, "berücksichtigter Freibetrag"), *m_pAllowance);
    line(Label(kChildrenLabel, "Anzahl Kinder"), *m_pChildren);
    line(Label(kFaboUnder18Label, "Familienbonus Plus: Kinder unter 18"), *m_pFaboUnder18);
    line(Label(kFaboFrom18Label, "Familienbonus Plus: Kinder ab 18"), *m_pFaboFrom18);
    grid->addWidget(m_pFaboHalf, row++, 1);
    line(Label(kKmLabel, "Kilometer für Pendlereuro"), *m_pKm);
    line(Label(kTripsLabel, "Fahrten pro Monat"), *m_pTrips);
    line(Label(0, "Lohnsteuer ohne AVAB"), *m_pWithoutAvab);
    line(Label(0, "Lohnsteuer mit AVAB"), *m_pWithAvab);
    CurrencyBox().hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(dorvani::CloseButtonRow(*this));

    OnTrigger(*m_pPeriod, [this] {
        PeriodType();
        Compute();
    });
    OnTrigger(*m_pPension, [this] {
        SwitchField(*m_pAllowance, m_nYear >= kFirstAllowanceWithPensionYear && !m_pPension->isChecked());
        Compute();
    });
    OnTrigger(*m_pFaboHalf, [this] { Compute(); });
    for (CCurrencyEdit* field : {m_pBase, m_pAllowance, m_pDays, m_pChildren, m_pFaboUnder18, m_pFaboFrom18}) {
        connect(field, &QLineEdit::editingFinished, this, [this] {
            if (IsInitialised()) Compute();
        });
    }
    const auto commuter = [this] {
        if (!IsInitialised()) return;
        CommuterControls();
        Compute();
    };
    connect(m_pKm, &QLineEdit::editingFinished, this, commuter);
    connect(m_pTrips, &QComboBox::activated, this, commuter);
}

void CLohnsteuerrechnerDlg::SetFamilienbonusKinder(const dorvani::FamilienbonusKinder& children) {
    m_pFaboUnder18->setValue(children.under18);
    m_pFaboFrom18->setValue(children.from18);
    m_pFaboHalf->setChecked(children.percent < 100);
    Compute();
}

void CLohnsteuerrechnerDlg::PeriodType() {
    const int period = m_pPeriod->currentIndex();
    if (period < kMonthly || period > kDaily) return;
    m_pDays->setValue(kPeriodDays[period]);
    m_pDays->setEnabled(period == kDaily);
}

void CLohnsteuerrechnerDlg::CommuterControls() {
    const bool km = std::trunc(m_pKm->GetDoubleValue()) != 0;
    m_pTrips->setEnabled(km);
    Legend(kTripsLabel).setEnabled(km);
    if (km && m_pTrips->currentIndex() < 0 && m_pTrips->count() > 0) m_pTrips->setCurrentIndex(0);
    if (!km) m_pTrips->setCurrentIndex(-1);
}

void CLohnsteuerrechnerDlg::Compute() {
    if (!IsInitialised()) return;
    // A year whose law the engine does not know shows no tax rather than 0,00 or another year's.
    if (!CQELObject::KnowsYear(m_nYear)) {
        for (QLabel* shown : {m_pWithoutAvab, m_pWithAvab}) shown->clear();
        return;
    }
    dorvani::TaxRunInput input;
    input.year = m_nYear;
    input.month = m_nMonth;
    input.days = static_cast<int>(std::trunc(m_pDays->GetDoubleValue()));
    input.children = static_cast<int>(std::trunc(m_pChildren->GetDoubleValue()));
    input.commuterKm = static_cast<int>(std::trunc(m_pKm->GetDoubleValue()));
    input.commuterSteps = m_pTrips->currentIndex();
    input.base = m_pBase->GetDoubleValue();
    input.monthlyAllowance = m_pAllowance->GetDoubleValue();
    input.pension = m_pPension->isChecked();
    dorvani::FamilienbonusKinder children;
    children.under18 = static_cast<int>(std::trunc(m_pFaboUnder18->GetDoubleValue()));
    children.from18 = static_cast<int>(std::trunc(m_pFaboFrom18->GetDoubleValue()));
    children.percent = m_pFaboHalf->isChecked() ? 50 : 100;
    const double bonus = dorvani::FamilienbonusOfPeriod(m_nYear, m_nMonth, input.days, children);
    for (QLabel* shown : {m_pWithoutAvab, m_pWithAvab}) {
        const double tax = dorvani::RunTax(m_Berechnung, m_Lohn, input, shown == m_pWithAvab, m_Request);
        dorvani::ShowTax(*shown, dorvani::LessFamilienbonus(tax, bonus));
    }
}
