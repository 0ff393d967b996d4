/*
 * Works out the burden percentage of a notice compensation from the wage-tax base and tax of a
 * chosen year. Small rules carry an edited amount between the monthly and the yearly fields; then
 * Compute puts the fields into g_Calc, calculates on a copy set to the chosen year and brings the
 * results back. OnInitDialog has to run first, as the handlers do nothing until it has loaded the
 * fields. The Belastung values follow the edits, while the BP values are stored on OK.
 */
#include "payroll_app/payroll_input/CSZBelastProcPage.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/SZPageFields.h"
#include "shared/ui/CNumEdit.h"

using namespace sz_fields;

namespace {

// The monthly wage tax is that of a full month.
constexpr int kMonatsTage = 30;
constexpr int kMonate = 12;
// From 2003 the last full year of service is the one before the billing year.
constexpr int kVorjahrAbJahr = 2003;

}  // namespace

CSZBelastProcPage::CSZBelastProcPage(const QString& caption, QWidget* parent) : SZSheetPage(caption, parent) {
    setObjectName(QStringLiteral("CSZBelastProcPage"));
    CreateControls();
}

CSZBelastProcPage::~CSZBelastProcPage() = default;

void CSZBelastProcPage::CreateControls() {
    m_pJahr = new QComboBox(this);
    m_pJahr->setObjectName(QStringLiteral("combo5133"));
    m_pBemMonat = Input(this, 5161);
    m_pLStMonat = Input(this, 5163);
    m_pBemJahr = Input(this, 5151);
    m_pLStJahr = Input(this, 5152);
    m_pKueent = Input(this, 5153);
    m_pSZAnteil = Input(this, 5164);
    m_pTage = Input(this, 5155, 3, 0);
    m_pProzent = Display(this, 5154);
    m_pProzent->setFormat(3, 2);  // a share of the pay in per cent

    auto* grid = new QGridLayout;
    int row = 0;
    AddRow(grid, row++, "Letztes volles Dienstjahr", m_pJahr);
    AddRow(grid, row++, "LSt Bemessungsgrundlage monatlich", m_pBemMonat);
    AddRow(grid, row++, "LSt monatlich", m_pLStMonat);
    AddRow(grid, row++, "LSt Bemessungsgrundlage jährlich", m_pBemJahr);
    AddRow(grid, row++, "LSt jährlich", m_pLStJahr);
    AddRow(grid, row++, "Kündigungsentschädigung brutto", m_pKueent);
    AddRow(grid, row++, "Sonderzahlungsanteil für SV", m_pSZAnteil);
    AddRow(grid, row++, "Tage", m_pTage);
    AddRow(grid, row++, "Belastungsprozentsatz", m_pProzent);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);

    connect(m_pJahr, &QComboBox::currentIndexChanged, this, &CSZBelastProcPage::OnYearChosen);
    // These three react while being typed and again when the field is left. QLineEdit sends
    // neither signal for text set by code, so a rule that fills another field does not start that
    // field's rule.
    for (auto [edit, rule] : {std::pair{m_pBemMonat, &CSZBelastProcPage::OnMonthlyBase},
                              std::pair{m_pBemJahr, &CSZBelastProcPage::OnYearlyBase},
                              std::pair{m_pLStMonat, &CSZBelastProcPage::OnMonthlyTax}}) {
        connect(edit, &QLineEdit::textEdited, this, rule);
        connect(edit, &QLineEdit::editingFinished, this, rule);
    }
    connect(m_pLStJahr, &QLineEdit::textEdited, this, [this] {
        if (m_bInitialized) Compute(false);
    });
    for (CNumEdit* edit : {m_pLStJahr, m_pKueent, m_pTage, m_pSZAnteil}) {
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            if (m_bInitialized) Compute(true);
        });
    }
}

void CSZBelastProcPage::OnInitDialog() {
    {
        const QSignalBlocker block(m_pJahr);
        // SelectedYear derives the year from the position, so the list has to run down from
        // kErstesJahr without gaps.
        for (int year = kErstesJahr; year >= kLetztesJahr; --year) m_pJahr->addItem(QString::number(year));
        // Billing year 2003 proposes 2002, billing year 2002 proposes 2002 itself; a year stored
        // by an earlier OK takes precedence over both.
        int year = g_Calc.Jahr >= kVorjahrAbJahr ? g_Calc.Jahr - 1 : g_Calc.Jahr;
        if (g_Calc.BelastungJahr > 0) year = g_Calc.BelastungJahr;
        m_pJahr->setCurrentIndex(m_pJahr->findText(QString::number(year)));
    }
    // The monthly amounts are not stored. At 0 they leave the loaded yearly figures in force until
    // a monthly base is entered.
    m_pBemMonat->setValue(0);
    m_pLStMonat->setValue(0);
    m_pBemJahr->setValue(g_Calc.BPLStbgbisher);
    m_pLStJahr->setValue(g_Calc.BPLStbisher);
    m_pKueent->setValue(g_Calc.BPKueent);
    m_pSZAnteil->setValue(g_Calc.BPKueentszanteil);
    m_pTage->setValue(g_Calc.BPTage);
    m_pProzent->setValue(0);
    m_bInitialized = true;
}

int CSZBelastProcPage::SelectedYear() const {
    const int index = m_pJahr->currentIndex();
    return index >= 0 ? kErstesJahr - index : 0;
}

// Copies g_Calc as it stands, so inputs have to be there before the call. Without a chosen year
// the copy keeps g_Calc's own year.
CTarvCalc CSZBelastProcPage::YearCalc() const {
    CTarvCalc year = g_Calc;
    if (SelectedYear() > 0) year.SetAbrechnungsjahr(SelectedYear());
    return year;
}

// A base of 2000 gives 24000 a year; if its tax for 30 days is 150, the yearly tax becomes 1800.
// Zero counts as not entered and leaves the yearly fields alone.
void CSZBelastProcPage::ApplyMonthlyBase(CTarvCalc& year) {
    if (m_pBemMonat->value() == 0) return;
    m_pBemJahr->setValue(m_pBemMonat->value() * kMonate);
    m_pLStMonat->setValue(year.CalcLSt(m_pBemMonat->value(), kMonatsTage));
    m_pLStJahr->setValue(m_pLStMonat->value() * kMonate);
}

// Goes back to the month for the tariff: 24000 is taxed as 2000 for 30 days, and that tax is
// multiplied by 12.
void CSZBelastProcPage::ApplyYearlyBase(CTarvCalc& year) {
    m_pLStJahr->setValue(year.CalcLSt(m_pBemJahr->value() / kMonate, kMonatsTage) * kMonate);
}

void CSZBelastProcPage::ApplyMonthlyTax() {
    if (m_pBemMonat->value() != 0) m_pLStJahr->setValue(m_pLStMonat->value() * kMonate);
}

// The fields go to g_Calc before YearCalc copies it, and the results are fetched from the copy,
// where the calculation ran. The days come back with them, so g_Calc ends with the copy's count.
void CSZBelastProcPage::Compute(bool show) {
    g_Calc.BelastungLStbgbisher = m_pBemJahr->value();
    g_Calc.BelastungLStbisher = m_pLStJahr->value();
    g_Calc.BelastungTage = static_cast<int>(std::trunc(m_pTage->value()));
    g_Calc.BelastungKueent = m_pKueent->value();
    g_Calc.BelastungKueentszanteil = m_pSZAnteil->value();
    CTarvCalc year = YearCalc();
    year.CalcBelastungsprozentsatz();
    g_Calc.BelastungTage = year.BelastungTage;
    g_Calc.Belastungsprozentsatz = year.Belastungsprozentsatz;
    g_Calc.BelastungSV = year.BelastungSV;
    if (show) m_pProzent->setValue(year.Belastungsprozentsatz);
}

void CSZBelastProcPage::OnYearChosen() {
    if (!m_bInitialized) return;
    CTarvCalc year = YearCalc();
    // The last step that applies decides the yearly tax: with a monthly base the monthly tax times
    // 12, without one the tax of the yearly base. A yearly tax entered by hand is replaced either
    // way.
    ApplyMonthlyBase(year);
    ApplyYearlyBase(year);
    ApplyMonthlyTax();
    Compute(true);
}

void CSZBelastProcPage::OnMonthlyBase() {
    if (!m_bInitialized) return;
    CTarvCalc year = YearCalc();
    ApplyMonthlyBase(year);
    Compute(true);
}

void CSZBelastProcPage::OnYearlyBase() {
    if (!m_bInitialized) return;
    CTarvCalc year = YearCalc();
    ApplyYearlyBase(year);
    Compute(true);
}

void CSZBelastProcPage::OnMonthlyTax() {
    if (!m_bInitialized) return;
    ApplyMonthlyTax();
    Compute(true);
}

// Without a chosen year the stored one stays.
void CSZBelastProcPage::OnOK() {
    if (!m_bInitialized) return;
    Compute(true);
    if (SelectedYear() > 0) g_Calc.BelastungJahr = SelectedYear();
    // OnInitDialog reads these back. The days come from the field, not from BelastungTage, which
    // Compute takes from its copy.
    g_Calc.BPTage = static_cast<int>(std::trunc(m_pTage->value()));
    g_Calc.BPLStbgbisher = m_pBemJahr->value();
    g_Calc.BPKueent = m_pKueent->value();
    g_Calc.BPKueentszanteil = m_pSZAnteil->value();
    g_Calc.BPLStbisher = m_pLStJahr->value();
}

void CSZBelastProcPage::OnClear() {
    if (!m_bInitialized) return;
    // No Compute follows, so g_Calc keeps its last result until the next edit or OK. The year and
    // the days stay.
    for (CNumEdit* edit : {m_pLStJahr, m_pBemJahr, m_pSZAnteil, m_pKueent, m_pLStMonat, m_pBemMonat, m_pProzent}) {
        edit->setValue(0);
    }
}

void CSZBelastProcPage::contextMenuEvent(QContextMenuEvent* event) { event->ignore(); }
