/*
 * Works out a settlement in either direction: from a sum to its net, or from a wanted net back to
 * the sum by repeated trial. The edit fields and check boxes lead to Recompute, which reads the
 * inputs, calls Compute once or several times and shows m_result. Compute hands its values to
 * g_Calc, has it calculate and copies the results, so g_Calc changes while the page is still open,
 * not only on OK. Recompute must set m_tage, m_verbraucht and m_vormonate before Compute uses
 * them. OnOK recomputes once more and stores the inputs.
 */
#include "payroll_app/payroll_input/CSZVergleichPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/SZPageFields.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CNumEdit.h"

using namespace sz_fields;

namespace {

// A settlement without days stands for one month; its wage tax is that of a full month.
constexpr int kMonatsTage = 30;
// The fixed rate for the part with a staff-provision entitlement came with 2003.
constexpr int kAnwartschaftAbJahr = 2003;
// Each round of the net-target search moves the sum by the missing net times this factor.
constexpr double kSuchFaktor = 1.3;
// Without a percentage split the special-payment part is the sixth of twelve monthly pays in
// fourteen: one seventh of the sum.
constexpr double kSZSiebentel = 7;

// ShowEnabling joins the two texts: the addition about the seventh stands only while the
// percentage split is off.
const QString kNettoText = QStringLiteral("Nettovergleich");
const QString kSiebentelText = QStringLiteral(" (1/7 SZ)");

}  // namespace

CSZVergleichPage::CSZVergleichPage(const QString& caption, QWidget* parent) : SZSheetPage(caption, parent) {
    setObjectName(QStringLiteral("CSZVergleichPage"));
    CreateControls();
}

CSZVergleichPage::~CSZVergleichPage() = default;

// Fields made with Input take the user's values, those made with Display show results of
// Recompute. The net amount is both: the target in net mode, a result otherwise.
void CSZVergleichPage::CreateControls() {
    m_pSumme = Input(this, 1282);
    m_pSZ = Input(this, 5150);
    m_pSVFrei = Input(this, 5151);
    m_pTage = Input(this, 1260, 3, 0);
    m_pVerbraucht = Input(this, 17155);
    m_pVormonate = Input(this, 17151);
    m_pSVBem = Display(this, 17152);
    m_pSV = Display(this, 5157);
    m_pSVSZBem = Display(this, 17153);
    m_pSVSZ = Display(this, 5165);
    m_pSummeGezeigt = Display(this, 17154);
    m_pAnwartschaft = new QCheckBox(QStringLiteral("für Zeitraum mit BV Anwartschaft mit festem Steuersatz"), this);
    m_pAnwartschaft->setObjectName(QStringLiteral("check5837"));
    m_pFix = Display(this, 17157);
    m_pSVFix = Display(this, 5166);
    m_pFixBasis = Display(this, 17159);
    m_pZwischen = Display(this, 17156);
    m_pSVTarif = Display(this, 5167);
    m_pNachSV = Display(this, 5168);
    m_pFrei = Display(this, 5018);
    m_pTarif = Display(this, 17158);
    m_pNetto = new QCheckBox(kNettoText + kSiebentelText, this);
    m_pNetto->setObjectName(QStringLiteral("check5838"));
    m_pNettoBetrag = Input(this, 17160);
    m_pProzent = new QCheckBox(QStringLiteral("prozentuelle Aufteilung"), this);
    m_pProzent->setObjectName(QStringLiteral("check5839"));
    m_pProzentSZ = Input(this, 5169, 3, 2);
    m_pProzentFrei = Input(this, 5170, 3, 2);
    m_pLabelSZ = new QLabel(QStringLiteral("Sonderzahlung"), this);
    m_pLabelSZ->setObjectName(QStringLiteral("label5931"));
    m_pLabelFrei = new QLabel(QStringLiteral("SV frei"), this);
    m_pLabelFrei->setObjectName(QStringLiteral("label5932"));

    auto* grid = new QGridLayout;
    int row = 0;
    AddRow(grid, row++,
           "Vergleichssumme (ohne § 3 / 1 EStG, § 26 EStG, Abfertigung, Pensionsabfindung, Sozialplan)", m_pSumme);
    AddRow(grid, row++, "davon SV Sonderzahlung", m_pSZ);
    AddRow(grid, row++, "davon SV frei", m_pSVFrei);
    AddRow(grid, row++, "SV Tage", m_pTage);
    AddRow(grid, row++, "SV Bemessung lfd verbraucht in den Vergleichsmonaten", m_pVerbraucht);
    AddRow(grid, row++, "SV Bemessung aus SZ. in den Vormonaten", m_pVormonate);
    AddRow(grid, row++, "SV Bemessung laufend", m_pSVBem, m_pSV);
    AddRow(grid, row++, "SV Bemessung Sonderzahlung", m_pSVSZBem, m_pSVSZ);
    AddRow(grid, row++, "Vergleichssumme", m_pSummeGezeigt);
    // The check box takes the place of the row's label, so the row is laid out by hand; row
    // advances with the second widget.
    grid->addWidget(m_pAnwartschaft, row, 0);
    grid->addWidget(m_pFix, row++, 1);
    AddRow(grid, row++, "- Anteilige SV - LSt fester Satz", m_pSVFix);
    AddRow(grid, row++, "LSt.Bemessung fester Steuersatz", m_pFixBasis);
    AddRow(grid, row++, "Zwischensumme", m_pZwischen);
    AddRow(grid, row++, "- Anteilige SV - LSt nach Tarif", m_pSVTarif, m_pNachSV);
    AddRow(grid, row++, "- davon 1/5 steuerfrei", m_pFrei);
    AddRow(grid, row++, "LSt.Bemessung nach Tarif", m_pTarif);
    grid->addWidget(m_pNetto, row, 0);
    grid->addWidget(m_pNettoBetrag, row++, 1);
    grid->addWidget(m_pProzent, row, 0);
    auto* prozente = new QHBoxLayout;
    // The list type is spelled out because labels and number fields have different pointer types,
    // from which no common element type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pLabelSZ, m_pProzentSZ, m_pLabelFrei, m_pProzentFrei}) {
        prozente->addWidget(w);
    }
    grid->addLayout(prozente, row++, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);

    // Recompute writes to several of these fields itself. That starts no new round, since setValue
    // does not count as finished editing.
    for (CNumEdit* edit : {m_pSumme, m_pSZ, m_pSVFrei, m_pTage, m_pVerbraucht, m_pVormonate, m_pProzentSZ,
                           m_pProzentFrei, m_pNettoBetrag}) {
        connect(edit, &QLineEdit::editingFinished, this, &CSZVergleichPage::Recompute);
    }
    // clicked answers the user only; the setChecked calls in OnInitDialog and OnClear do not start
    // a calculation.
    connect(m_pAnwartschaft, &QCheckBox::clicked, this, &CSZVergleichPage::Recompute);
    connect(m_pNetto, &QCheckBox::clicked, this, &CSZVergleichPage::OnNettoClicked);
    connect(m_pProzent, &QCheckBox::clicked, this, &CSZVergleichPage::OnProzentClicked);
}

// Loads the inputs and resets the modes; the results are left to the first Recompute.
// m_bInitialized comes last and opens the page for OnOK and OnClear.
void CSZVergleichPage::OnInitDialog() {
    m_pSumme->setValue(g_Calc.Vergleichlfdbezug);
    m_pSZ->setValue(g_Calc.Vergleichsz);
    m_pSVFrei->setValue(g_Calc.VergleichSvFrei);
    m_pTage->setValue(g_Calc.Vergleichtage);
    m_pVerbraucht->setValue(g_Calc.VergleichSVBemVerbraucht);
    m_pVormonate->setValue(g_Calc.VergleichSVBemvormonate);
    m_result = {};
    // For 2002 and earlier the box is unticked and locked, so Compute and OnOK pass on 0 whatever
    // g_Calc held before.
    const bool mitAnwartschaft = g_Calc.Jahr >= kAnwartschaftAbJahr;
    m_pAnwartschaft->setChecked(mitAnwartschaft && g_Calc.VergleichMVAnwartschaft != 0);
    m_pAnwartschaft->setEnabled(mitAnwartschaft);
    m_pNetto->setChecked(false);
    m_pProzent->setChecked(false);
    // setChecked sends no clicked signal, so the fields have to be matched to the two boxes here.
    ShowEnabling();
    m_bInitialized = true;
}

// The net-target mode takes the wanted net instead of the sum; the percentages only count for
// its split.
void CSZVergleichPage::ShowEnabling() {
    const bool netto = m_pNetto->isChecked();
    const bool prozent = m_pProzent->isChecked();
    // In net mode Recompute fills these three itself, so they are locked against typing but still
    // hold the values OnOK stores.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pSumme, m_pSZ, m_pSVFrei}) w->setEnabled(!netto);
    m_pNettoBetrag->setEnabled(netto);
    m_pProzent->setEnabled(netto);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pProzentSZ, m_pProzentFrei, m_pLabelSZ, m_pLabelFrei}) {
        // Leaving net mode locks the percentages but keeps the tick, so the split is back when net
        // mode returns.
        w->setEnabled(netto && prozent);
    }
    m_pNetto->setText(prozent ? kNettoText : kNettoText + kSiebentelText);
}

// Recompute shows the net in both modes, so ticking the box starts with the last net reached as
// the target. The user can then change it.
void CSZVergleichPage::OnNettoClicked() {
    ShowEnabling();
    Recompute();
}

void CSZVergleichPage::OnProzentClicked() {
    ShowEnabling();
    Recompute();
}

// Divides a trial sum in net mode; in the other mode the user enters the parts. Without
// percentages 7000 gives 1000 special payment and nothing SV-free; with 10 and 5 percent it gives
// 700 and 350. Both parts are rounded to cents.
CSZVergleichPage::Split CSZVergleichPage::SplitOf(double sum) const {
    if (m_pProzent->isChecked()) {
        return {RoundValue(sum * m_pProzentSZ->value() * 0.01, 2), RoundValue(sum * m_pProzentFrei->value() * 0.01, 2)};
    }
    return {RoundValue(sum / kSZSiebentel, 2), 0};
}

// Returns the net for one sum and leaves the details in m_result. They are reset first, so a sum
// of 0 or less shows zeros and not the results of an earlier call; g_Calc's inputs are then left
// alone too.
double CSZVergleichPage::Compute(double sum, const Split& split) {
    m_result = {};
    double lst = 0;
    if (sum > 0) {
        // CalcVergleich takes no arguments: its inputs have to be in g_Calc before the call, and
        // its results are read from there afterwards.
        g_Calc.Vergleichlfdbezug = sum;
        g_Calc.Vergleichsz = split.sz;
        g_Calc.VergleichSvFrei = split.svFrei;
        g_Calc.Vergleichtage = m_tage;
        g_Calc.VergleichSVBemVerbraucht = m_verbraucht;
        g_Calc.VergleichSVBemvormonate = m_vormonate;
        g_Calc.VergleichMVAnwartschaft = m_pAnwartschaft->isChecked() ? 1 : 0;
        g_Calc.CalcVergleich();
        Result& r = m_result;
        r.svBem = g_Calc.VergleichSVBemessung;
        r.sv = g_Calc.SVVergleichLfd;
        r.svSZBem = g_Calc.VergleichSVSZBemessung;
        r.svSZ = g_Calc.VergleichSVSZ;
        r.fix = g_Calc.VergleichFixTeil;
        r.svFix = g_Calc.VergleichSVFixTeil;
        r.svTarif = g_Calc.VergleichSVTarifTeil;
        // Rounded before it is subtracted, so the tariff base agrees with the tax-free amount on
        // display. With a sum of 7000, a fixed part of 1000, SV of 900 on the tariff part and 1020
        // tax-free, the base is 4080.
        r.frei = RoundValue(g_Calc.VergleichFrei, 2);
        r.tarifBasis = sum - r.fix - r.frei - r.svTarif;
        r.fixBasis = r.fix - r.svFix;

        // The settlement's wage tax: what its tariff base adds to the month's.
        g_Calc.LStTage = kMonatsTage;
        g_Calc.VergleichTarif = r.tarifBasis;
        g_Calc.CalcLStSonstBezTarif(0);
        // The second calculation overwrites g_Calc.LSt, so the first result is saved here. If the
        // tax is 1900 with the settlement and 700 without, the settlement's share is 1200. Only
        // VergleichTarif may differ between the two runs; it is left at 0 afterwards.
        const double mit = g_Calc.LSt;
        g_Calc.VergleichTarif = 0;
        g_Calc.CalcLStSonstBezTarif(0);
        lst = mit - g_Calc.LSt;
    }
    // Both SV amounts, VergleichLSt and the tariff tax come off the sum: 7000 less 1050, 51 and
    // 1200 leaves 4699.
    return sum - (m_result.sv + m_result.svSZ) - g_Calc.VergleichLSt - lst;
}

// Brings every input change to the display. Both modes end with a sum, its net and the m_result of
// the last Compute call, which the shared part below shows.
void CSZVergleichPage::Recompute() {
    m_tage = static_cast<int>(std::trunc(m_pTage->value()));
    // No days means a full month; the 30 is also written back to the field below.
    if (m_tage == 0) m_tage = kMonatsTage;
    m_verbraucht = m_pVerbraucht->value();
    m_vormonate = m_pVormonate->value();

    double sum = 0;
    double netto = 0;
    if (m_pNetto->isChecked()) {
        // A negative target counts as 0.
        const double ziel = std::max(m_pNettoBetrag->value(), 0.0);
        // The sum is searched in cents, so that the sum shown is the one whose net is shown.
        sum = RoundValue(ziel * kSuchFaktor, 2);
        Split split = SplitOf(sum);
        netto = Compute(sum, split);
        // For a target of 1000 the first sum is 1300; if that nets 900, the next is 1300 + 100 *
        // 1.3 = 1430. The search ends when both nets agree to the cent, or after kMaxSuchRunden
        // rounds with the last sum tried, so it cannot run forever.
        for (int round = 0; round < kMaxSuchRunden && RoundValue(netto, 2) != RoundValue(ziel, 2); ++round) {
            sum = RoundValue(sum + (ziel - netto) * kSuchFaktor, 2);
            // The parts belong to one sum and must be divided anew for each trial, before Compute.
            split = SplitOf(sum);
            netto = Compute(sum, split);
        }
        m_pSumme->setValue(sum);
        m_pSZ->setValue(split.sz);
        m_pSVFrei->setValue(split.svFrei);
    } else {
        sum = m_pSumme->value();
        // Here the parts are taken as entered; neither the seventh nor the percentages apply.
        netto = Compute(sum, {m_pSZ->value(), m_pSVFrei->value()});
    }

    const Result& r = m_result;
    m_pTage->setValue(m_tage);
    m_pSVBem->setValue(r.svBem);
    m_pSV->setValue(r.sv);
    m_pSVSZBem->setValue(r.svSZBem);
    m_pSVSZ->setValue(r.svSZ);
    m_pSummeGezeigt->setValue(sum);
    m_pFix->setValue(r.fix);
    m_pFixBasis->setValue(r.fixBasis);
    m_pSVFix->setValue(r.svFix);
    // Shown as 0 for a sum of 0 or less, in line with the emptied m_result; the same holds for the
    // amount after SV below.
    m_pZwischen->setValue(sum > 0 ? sum - r.fix : 0);
    m_pSVTarif->setValue(r.svTarif);
    m_pNachSV->setValue(sum > 0 ? sum - r.fix - r.svTarif : 0);
    m_pFrei->setValue(r.frei);
    m_pTarif->setValue(r.tarifBasis);
    m_pNettoBetrag->setValue(netto);
}

// Recomputes first, so that in net mode the stored sum and parts belong to the net now in the
// field.
void CSZVergleichPage::OnOK() {
    if (!m_bInitialized) return;
    Recompute();
    // Stored again although Compute has set them: it skips g_Calc for a sum of 0, and a cleared
    // page would otherwise leave the previous settlement in place.
    g_Calc.Vergleichlfdbezug = m_pSumme->value();
    g_Calc.Vergleichsz = m_pSZ->value();
    g_Calc.VergleichSvFrei = m_pSVFrei->value();
    // Recompute has already turned empty days into 30, so that is what gets stored.
    g_Calc.Vergleichtage = std::trunc(m_pTage->value());
    g_Calc.VergleichSVBemVerbraucht = m_pVerbraucht->value();
    g_Calc.VergleichSVBemvormonate = m_pVormonate->value();
    g_Calc.VergleichMVAnwartschaft = m_pAnwartschaft->isChecked() ? 1 : 0;
}

// The net-target mode stays as it was; the split is switched off.
void CSZVergleichPage::OnClear() {
    // Works on the fields only and starts no calculation; g_Calc receives the cleared inputs on
    // OK.
    if (!m_bInitialized) return;
    for (CNumEdit* edit : {m_pSumme, m_pSZ, m_pSVFrei, m_pTage, m_pVerbraucht, m_pVormonate, m_pSVBem, m_pFrei,
                           m_pZwischen, m_pTarif, m_pSummeGezeigt, m_pSV, m_pSVSZ, m_pSVSZBem, m_pFixBasis, m_pFix,
                           m_pSVFix, m_pSVTarif, m_pNettoBetrag, m_pProzentSZ, m_pProzentFrei}) {
        edit->setValue(0);
    }
    m_pAnwartschaft->setChecked(false);
    m_pProzent->setChecked(false);
    // Needed because setChecked does not send clicked: locks the percentages and puts the seventh
    // back into the net box's text.
    ShowEnabling();
}

// Takes the amounts from the fields as last shown, without recomputing. Tabs separate label and
// amounts, and rows with two amounts put the base or subtotal first. The net and the percentage
// split are not part of the text.
std::string CSZVergleichPage::CopyText() const {
    std::string t = "Vergleich\n\n";
    t += "Vergleichssume (ohne § 3/1 EStG, § 26 EStG, Abfertigung, Pensionsabfindung, Sozialplan)\t\t" +
         Betrag(m_pSumme->value()) + "\n";
    t += "davon Sonderzahlungsanteil\t\t" + Betrag(m_pSZ->value()) + "\n\n";
    t += "davon SV frei\t\t" + Betrag(m_pSVFrei->value()) + "\n\n";
    t += "SV Tage\t\t" + Betrag(std::trunc(m_pTage->value())) + "\n";
    t += "SV Bemessung lfd verbraucht in den Vergleichsmonaten\t\t" + Betrag(m_pVerbraucht->value()) + "\n";
    t += "SV Bemessung aus SZ in den Vormonaten\t\t" + Betrag(m_pVormonate->value()) + "\n";
    t += "SV Bemessung laufend\t" + Betrag(m_pSVBem->value()) + "\t" + Betrag(m_pSV->value()) + "\n";
    t += "SV Bemessung Sonderzahlung\t" + Betrag(m_pSVSZBem->value()) + "\t" + Betrag(m_pSVSZ->value()) + "\n\n";
    t += "Vergleichssumme\t\t" + Betrag(m_pSummeGezeigt->value()) + "\n";
    t += "davon 1/5 steuerfrei\t" + Betrag(m_pZwischen->value()) + "\t" + Betrag(m_pFrei->value()) + "\n";
    t += "Lohnsteuerbemessung aus Vergleichszahlung\t\t" + Betrag(m_pTarif->value()) + "\n";
    return t;
}
