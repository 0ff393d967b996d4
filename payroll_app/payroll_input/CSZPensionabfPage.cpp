/*
 * Three amounts are edited here, and nothing is calculated from them. The social plan and the
 * pension settlement stay in their fields until OK. The quarter base moves more often: it is
 * reloaded from g_Calc at each activation, written back when the page is left, and can be set from
 * outside or by the dialog behind the field's button.
 */
#include "payroll_app/payroll_input/CSZPensionabfPage.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/CJahresviertelDlg.h"
#include "payroll_app/payroll_input/SZPageFields.h"
#include "shared/ui/CNumEdit.h"

using namespace sz_fields;

CSZPensionabfPage::CSZPensionabfPage(const QString& caption, QWidget* parent) : SZSheetPage(caption, parent) {
    setObjectName(QStringLiteral("CSZPensionabfPage"));
    m_pSozialplan = Input(this, 5702);
    m_pPensionsabfindung = Input(this, 5195);
    m_pJahresviertel = Input(this, 5705);
    m_pJahresviertel->SetButton(2, 1);

    auto* grid = new QGridLayout;
    AddRow(grid, 0, "Sozialplan  gem § 67 (8) f EstG ", m_pSozialplan);
    AddRow(grid, 1, "Pensionsabfindung gem § 67 (8)  EstG ", m_pPensionsabfindung);
    AddRow(grid, 2, "Jahresviertel gem. § 67 (6) EStG", m_pJahresviertel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    connect(m_pJahresviertel, &NumberEdit::buttonPressed, this, &CSZPensionabfPage::OnJahresviertelButton);
}

CSZPensionabfPage::~CSZPensionabfPage() = default;

void CSZPensionabfPage::OnInitDialog() {
    m_pPensionsabfindung->setValue(g_Calc.Pensionsabfindung);
    m_pSozialplan->setValue(g_Calc.Sozialplan);
    m_pJahresviertel->setValue(g_Calc.Jahresviertel);
    m_bInitialized = true;
}

bool CSZPensionabfPage::OnSetActive() {
    // Another page may have changed the quarter base meanwhile. The other two fields are not
    // reloaded, since that would discard entries not yet confirmed with OK.
    if (m_bInitialized) m_pJahresviertel->setValue(g_Calc.Jahresviertel);
    return SZSheetPage::OnSetActive();
}

// The sibling pages show the quarter base when they are entered, so it is handed on at once.
bool CSZPensionabfPage::OnKillActive() {
    if (m_bInitialized) {
        // Moving the focus away ends an edit still open in the quarter field before its value is
        // read.
        m_pPensionsabfindung->setFocus();
        g_Calc.Jahresviertel = g_Calc.Pensionsjahresviertel = m_pJahresviertel->value();
    }
    return SZSheetPage::OnKillActive();
}

void CSZPensionabfPage::OnOK() {
    if (!m_bInitialized) return;
    g_Calc.Pensionsabfindung = m_pPensionsabfindung->value();
    g_Calc.Sozialplan = m_pSozialplan->value();
    // Only a positive base is stored. With 9000 in g_Calc and 0 in the field, both members keep
    // their value.
    if (m_pJahresviertel->value() > 0) g_Calc.Pensionsjahresviertel = g_Calc.Jahresviertel = m_pJahresviertel->value();
}

// The quarter base stays: it belongs to the month. The social plan's results go at once, so that
// a cancelled sheet does not leave them behind.
void CSZPensionabfPage::OnClear() {
    if (!m_bInitialized) return;
    m_pPensionsabfindung->setValue(0);
    m_pSozialplan->setValue(0);
    g_Calc.Sozialplan = 0;
    // Covers the results of the pension settlement as well as those of the social plan. The
    // settlement amount itself is zeroed only in its field and reaches g_Calc with OK.
    for (double* result : {&g_Calc.SozialplanViertel, &g_Calc.SozialplanUeberViertel, &g_Calc.SozialplanTarif,
                           &g_Calc.SozialplanTarifAlt, &g_Calc.SozialplanSechsProzent, &g_Calc.LStSZSozialplan,
                           &g_Calc.LStSZBemSozialplan, &g_Calc.PensionsabfindungViertel,
                           &g_Calc.PensionsabfindungUeberViertel, &g_Calc.PensionsabfindungTarif,
                           &g_Calc.PensionsabfindungFrei, &g_Calc.PensionsabfindungSechsProzent}) {
        *result = 0;
    }
}

std::string CSZPensionabfPage::CopyText() const {
    std::string t = "Sozial/Pensionsabfindung\n\n";
    t += "Sozialplan gem § 67 (8) f EStG\t" + Betrag(m_pSozialplan->value()) + "\n";
    t += "Pensionsabfindung gem § 67 (8) EStG\t" + Betrag(m_pPensionsabfindung->value()) + "\n\n";
    t += "Jahresviertel gem § 67 (6) EStG\t" + Betrag(m_pJahresviertel->value()) + "\n";
    return t;
}

// Changes only the field. g_Calc receives the value when the page is left or on OK, and the next
// activation reloads the field from g_Calc.
void CSZPensionabfPage::ReceiveQuarter(double quarterBase) { m_pJahresviertel->setValue(quarterBase); }

void CSZPensionabfPage::OnJahresviertelButton() {
    CJahresviertelDlg dialog;
    // A cancelled dialog leaves the quarter base as it was.
    if (dialog.exec() != QDialog::Accepted) return;
    m_pJahresviertel->setValue(dialog.Result());
}
