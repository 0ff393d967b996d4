#include "benefit_dialogs_lib/CEinkommensteuerrechnerDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

#include "benefit_dialogs_lib/TaxCalculatorParts.h"
#include "shared/ui/CCurrencyEdit.h"
#include "tax_engine/Ranvold.h"

namespace {

constexpr int kIncome = 118, kChildren = 30149, kChildrenLabel = 30154, kWithoutAvab = 124, kWithAvab = 125;
constexpr int kFirstChildrenYear = 2004;
// The Familienbonus Plus: children under 18 and from 18, and the half share.
constexpr int kFaboUnder18 = 30170, kFaboFrom18 = 30171, kFaboHalf = 30172, kFaboUnder18Label = 30173,
              kFaboFrom18Label = 30174;
// The income tax is the tariff on a whole year.
constexpr int kYearDays = 360;

constexpr const char* kLimits =
    "Die Einkommensteuer wird lt. ESt.Tarif § 33 EStG, ohne Werbungskostenpauschale, Sonderausgabenpauschale, "
    "Arbeitnehmerabsetzbetrag, Verkehrsabsetzbetrag und Pensionistenabsetzbetrag berechnet.";

}  // namespace

CEinkommensteuerrechnerDlg::CEinkommensteuerrechnerDlg(int year, int month, dorvani::TaxRequest request,
                                                       QWidget* parent)
    : DorvaniDialog(QStringLiteral("Einkommensteuerrechner"), {1021, 190}, false, parent),
      m_nYear(year),
      m_nMonth(month),
      m_Request(std::move(request)) {
    setObjectName(QStringLiteral("CEinkommensteuerrechnerDlg"));
    m_pIncome = &dorvani::AmountField(*this, kIncome, 0, 9, 2);
    m_pChildren = &dorvani::AmountField(*this, kChildren, 0, 2, 0);
    m_pFaboUnder18 = &dorvani::AmountField(*this, kFaboUnder18, 0, 2, 0);
    m_pFaboFrom18 = &dorvani::AmountField(*this, kFaboFrom18, 0, 2, 0);
    m_pFaboHalf = &Check(kFaboHalf, "Familienbonus Plus zur Hälfte");
    m_pWithoutAvab = &dorvani::ResultText(*this, kWithoutAvab);
    m_pWithAvab = &dorvani::ResultText(*this, kWithAvab);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto line = [&](QLabel& label, QWidget& control) {
        grid->addWidget(&label, row, 0);
        grid->addWidget(&control, row++, 1);
    };
    line(Label(0, "Einkommen"), *m_pIncome);
    line(Label(kChildrenLabel, "Anzahl Kinder"), *m_pChildren);
    line(Label(kFaboUnder18Label, "Familienbonus Plus: Kinder unter 18"), *m_pFaboUnder18);
    line(Label(kFaboFrom18Label, "Familienbonus Plus: Kinder ab 18"), *m_pFaboFrom18);
    grid->addWidget(m_pFaboHalf, row++, 1);
    line(Label(0, "Einkommensteuer ohne AVAB"), *m_pWithoutAvab);
    line(Label(0, "Einkommensteuer mit AVAB"), *m_pWithAvab);
    QLabel& limits = Label(0, kLimits);
    limits.setWordWrap(true);
    grid->addWidget(&limits, row++, 0, 1, 2);
    CurrencyBox().hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(dorvani::CloseButtonRow(*this));

    OnTrigger(*m_pFaboHalf, [this] { Compute(); });
    for (CCurrencyEdit* field : {m_pIncome, m_pChildren, m_pFaboUnder18, m_pFaboFrom18}) {
        connect(field, &QLineEdit::editingFinished, this, [this] {
            if (IsInitialised()) Compute();
        });
    }
    if (m_nYear < kFirstChildrenYear) m_pChildren->setEnabled(false);
    MarkInitialised();
    Compute();
}

CEinkommensteuerrechnerDlg::~CEinkommensteuerrechnerDlg() {
    EndTriggers();
    // The fields lose their focus while the widgets are torn down, after this part is gone.
    for (QObject* field : {m_pIncome, m_pChildren, m_pFaboUnder18, m_pFaboFrom18}) field->disconnect(this);
}

void CEinkommensteuerrechnerDlg::SetFamilienbonusKinder(const dorvani::FamilienbonusKinder& children) {
    m_pFaboUnder18->setValue(children.under18);
    m_pFaboFrom18->setValue(children.from18);
    m_pFaboHalf->setChecked(children.percent < 100);
    Compute();
}

void CEinkommensteuerrechnerDlg::Compute() {
    if (!IsInitialised()) return;
    // A year whose law the engine does not know shows no tax rather than 0,00 or another year's.
    if (!CQELObject::KnowsYear(m_nYear)) {
        for (QLabel* shown : {m_pWithoutAvab, m_pWithAvab}) shown->clear();
        return;
    }
    CQELLohn lohn;
    CQELBerechnung berechnung;
    dorvani::TaxRunInput input;
    input.year = m_nYear;
    input.month = m_nMonth;
    input.days = kYearDays;
    input.children = static_cast<int>(std::trunc(m_pChildren->GetDoubleValue()));
    input.base = m_pIncome->GetDoubleValue();
    input.incomeTax = true;
    dorvani::FamilienbonusKinder children;
    children.under18 = static_cast<int>(std::trunc(m_pFaboUnder18->GetDoubleValue()));
    children.from18 = static_cast<int>(std::trunc(m_pFaboFrom18->GetDoubleValue()));
    children.percent = m_pFaboHalf->isChecked() ? 50 : 100;
    const double bonus = dorvani::FamilienbonusOfYear(m_nYear, children);
    for (QLabel* shown : {m_pWithoutAvab, m_pWithAvab}) {
        const double tax = dorvani::RunTax(berechnung, lohn, input, shown == m_pWithAvab, m_Request);
        dorvani::ShowTax(*shown, dorvani::LessFamilienbonus(tax, bonus));
    }
}
