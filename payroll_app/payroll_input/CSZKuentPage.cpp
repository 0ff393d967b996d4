/*
 * Four entry fields feed the global calculator, and ten display fields show what comes back.
 * Opening the page loads the stored inputs and recomputes, and each finished edit in an entry
 * field runs the same Recompute. That method hands the inputs to g_Calc, runs its calculation step
 * and then builds the totals from one field to the next. The display fields therefore hold the
 * intermediate results, and OnOK stores what they show without calculating again.
 */
#include "payroll_app/payroll_input/CSZKuentPage.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <cmath>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/SZPageFields.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CNumEdit.h"

using namespace sz_fields;

namespace {

// A notice compensation without days stands for one month.
constexpr int kMonatsTage = 30;

}  // namespace

CSZKuentPage::CSZKuentPage(const QString& caption, QWidget* parent) : SZSheetPage(caption, parent) {
    setObjectName(QStringLiteral("CSZKuentPage"));
    CreateControls();
}

CSZKuentPage::~CSZKuentPage() = default;

void CSZKuentPage::CreateControls() {
    m_pLfd = Input(this, 1282);
    m_pSZ = Input(this, 5150);
    m_pBrutto = Display(this, 1285);
    m_pTage = Input(this, 1260, 3, 0);
    m_pVormonate = Input(this, 17151);
    m_pSVBem = Display(this, 17152);
    m_pSV = Display(this, 5157);
    m_pSVSZBem = Display(this, 17153);
    m_pSVSZ = Display(this, 5165);
    m_pGesamt = Display(this, 17154);
    m_pSVSumme = Display(this, 17155);
    m_pNetto = Display(this, 17156);
    m_pFrei = Display(this, 5018);
    m_pTarif = Display(this, 17158);

    auto* grid = new QGridLayout;
    int row = 0;
    AddRow(grid, row++, "Bezug laufend", m_pLfd);
    AddRow(grid, row++, "Sonderzahlung", m_pSZ, m_pBrutto);
    AddRow(grid, row++, "SV Tage", m_pTage);
    AddRow(grid, row++, "SV Bemessung aus SZ. in den Vormonaten", m_pVormonate);
    AddRow(grid, row++, "SV Bemessung laufend", m_pSVBem, m_pSV);
    AddRow(grid, row++, "SV Bemessung Sonderzahlung", m_pSVSZBem, m_pSVSZ);
    AddRow(grid, row++, "Bezug + Sonderzahlung", m_pGesamt);
    AddRow(grid, row++, "- SV Lfd - SV SZ", m_pSVSumme);
    AddRow(grid, row++, "davon 1/5 steuerfrei", m_pNetto, m_pFrei);
    AddRow(grid, row++, "Lohnsteuerbemessung aus Kündigungsentschädigung", m_pTarif);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);

    // Only the entry fields are connected. Qt sends editingFinished on Return or loss of focus,
    // not when code sets the text, so the values Recompute writes don't start it again.
    for (CNumEdit* edit : {m_pLfd, m_pSZ, m_pTage, m_pVormonate}) {
        connect(edit, &QLineEdit::editingFinished, this, &CSZKuentPage::Recompute);
    }
}

// All four fields must be filled before Recompute, because it writes them straight back to g_Calc,
// and an unfilled field would overwrite its stored input.
void CSZKuentPage::OnInitDialog() {
    m_pLfd->setValue(g_Calc.Kueent);
    m_pSZ->setValue(g_Calc.KueentSZAnteil);
    m_pTage->setValue(g_Calc.KueentTage);
    m_pVormonate->setValue(g_Calc.KueentLStBisher);
    Recompute();
    m_bInitialized = true;
}

// The inputs reach g_Calc here at every run, not first on OK, because the calculator works on its
// own members.
void CSZKuentPage::Recompute() {
    // Zero days are replaced in the field itself, so the user sees the 30 that is calculated with.
    // This also applies to a stored zero at opening and to the first edit after a clear.
    if (m_pTage->value() == 0) m_pTage->setValue(kMonatsTage);
    g_Calc.KueentTage = std::trunc(m_pTage->value());
    g_Calc.Kueent = m_pLfd->value();
    g_Calc.KueentSZAnteil = m_pSZ->value();
    g_Calc.KueentLStBisher = m_pVormonate->value();
    // Needs the four inputs above and produces the two bases and the tax-free part read below.
    g_Calc.CalcKuendigungsentschaedigung();

    m_pSVBem->setValue(g_Calc.KueentSVBemessung);
    m_pSVSZBem->setValue(g_Calc.KueentSVSZBemessung);
    m_pSV->setValue(g_Calc.CalcKueentSV(m_pSVBem->value()));
    m_pSVSZ->setValue(g_Calc.CalcKueentSVSZ(m_pSVSZBem->value()));

    // With 3000 current and 500 special the sum is 3500. If the contributions are 540 and 85, 625
    // goes off and 2875 remains. With a tax-free part of 575 the wage-tax base is 2300.
    const double gesamt = m_pSZ->value() + m_pLfd->value();
    m_pBrutto->setValue(gesamt);
    m_pSVSumme->setValue(m_pSVSZ->value() + m_pSV->value());
    m_pGesamt->setValue(gesamt);
    m_pNetto->setValue(m_pGesamt->value() - m_pSVSumme->value());
    // Rounded before the subtraction below, so that the tax-free part and the wage-tax base shown
    // add up to the net amount.
    m_pFrei->setValue(RoundValue(g_Calc.KueentFrei, 2));
    m_pTarif->setValue(m_pNetto->value() - m_pFrei->value());
}

// Before initialisation the fields don't hold the stored values, so the guard keeps them from
// overwriting g_Calc.
void CSZKuentPage::OnOK() {
    if (!m_bInitialized) return;
    g_Calc.Kueent = m_pLfd->value();
    g_Calc.KueentSZAnteil = m_pSZ->value();
    g_Calc.KueentTage = std::trunc(m_pTage->value());
    g_Calc.KueentSV = m_pSVSumme->value();
    g_Calc.KueentLStBisher = m_pVormonate->value();
    g_Calc.KueentSVSZBemessung = m_pSVSZBem->value();
    g_Calc.KueentSVBemessung = m_pSVBem->value();
    g_Calc.KueentFrei = m_pFrei->value();
    g_Calc.KueentTarif = m_pTarif->value();
    g_Calc.KueentNetto = m_pNetto->value();
    g_Calc.KueentGesamt = m_pGesamt->value();
    g_Calc.KueentBrutto = m_pBrutto->value();
}

void CSZKuentPage::OnClear() {
    if (!m_bInitialized) return;
    // The display fields are zeroed too, as no Recompute follows; one would put 30 back into the
    // days. g_Calc keeps its values until OK or the next finished edit.
    for (CNumEdit* edit : {m_pLfd, m_pSZ, m_pBrutto, m_pTage, m_pVormonate, m_pSVBem, m_pSV, m_pSVSZBem, m_pSVSZ,
                           m_pGesamt, m_pSVSumme, m_pNetto, m_pFrei, m_pTarif}) {
        edit->setValue(0);
    }
}

std::string CSZKuentPage::CopyText() const {
    std::string t = "Kündigungsentschädigung\n\n";
    t += "Bezug laufend\t" + Betrag(m_pLfd->value()) + "\n";
    t += "Sonderzahlung\t" + Betrag(m_pSZ->value()) + "\t" + Betrag(m_pBrutto->value()) + "\n\n";
    // Truncated like the days passed to g_Calc, so the copied text shows the number used in the
    // calculation.
    t += "SV Tage\t\t" + Betrag(std::trunc(m_pTage->value())) + "\n";
    t += "SV Bemessung aus SZ in den Vormonaten\t\t" + Betrag(m_pVormonate->value()) + "\n";
    t += "SV Bemessung laufend\t" + Betrag(m_pSVBem->value()) + "\t" + Betrag(m_pSV->value()) + "\n";
    t += "SV Bemessung Sonderzahlung\t" + Betrag(m_pSVSZBem->value()) + "\t" + Betrag(m_pSVSZ->value()) + "\n\n";
    t += "Bezug + Sonderzahlung\t" + Betrag(m_pGesamt->value()) + "\n";
    t += "abzüglich SV Lfd und SV SZ\t" + Betrag(m_pSVSumme->value()) + "\n";
    t += "davon 1/5 steuerfrei\t" + Betrag(m_pNetto->value()) + "\t" + Betrag(m_pFrei->value()) + "\n";
    t += "Lohnsteuerbemessung aus Kündigungsentschädigung\t\t" + Betrag(m_pTarif->value()) + "\n";
    return t;
}
