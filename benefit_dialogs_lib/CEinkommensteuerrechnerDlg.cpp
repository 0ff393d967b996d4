#include "benefit_dialogs_lib/CEinkommensteuerrechnerDlg.h"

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
    line(Label(0, "Einkommensteuer ohne AVAB"), *m_pWithoutAvab);
    line(Label(0, "Einkommensteuer mit AVAB"), *m_pWithAvab);
    QLabel& limits = Label(0, kLimits);
    limits.setWordWrap(true);
    grid->addWidget(&limits, row++, 0, 1, 2);
    CurrencyBox().hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(dorvani::CloseButtonRow(*this));

    for (CCurrencyEdit* field : {m_pIncome, m_pChildren}) {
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
    for (QObject* field : {m_pIncome, m_pChildren}) field->disconnect(this);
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
    for (QLabel* shown : {m_pWithoutAvab, m_pWithAvab}) {
        dorvani::ShowTax(*shown, dorvani::RunTax(berechnung, lohn, input, shown == m_pWithAvab, m_Request));
    }
}
