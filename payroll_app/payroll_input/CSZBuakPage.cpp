/*
 * Carries ten values of a direct Buak payment between g_Calc and the entry fields without
 * calculating anything. OnInitDialog loads them, and the billing year and month decide which
 * fields are open. Write takes them back, both when the page is left and on OK. Until OnInitDialog
 * has run, the writing and clearing methods leave the fields and g_Calc alone.
 */
#include "payroll_app/payroll_input/CSZBuakPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/SZPageFields.h"
#include "shared/ui/CNumEdit.h"

using namespace sz_fields;

namespace {

// Direct payments through the fund began in April 2010; the employer levies on them are entered
// from 2011, DB from July 2011.
constexpr int kAbgabenAbJahr = 2011;
constexpr int kDirektAbMonat = 4;
constexpr int kDirektAbJahr = 2010;
constexpr int kDbAbMonat2011 = 7;

}  // namespace

CSZBuakPage::CSZBuakPage(const QString& caption, QWidget* parent) : SZSheetPage(caption, parent) {
    setObjectName(QStringLiteral("CSZBuakPage"));
    m_pBezug = Input(this, 5703);
    m_pBezugSz = Input(this, 5928);
    m_pSvDn = Input(this, 5197);
    m_pSvDnSz = Input(this, 5929);
    m_pSvDg = Input(this, 5706);
    m_pSvDgSz = Input(this, 5930);
    m_pKommSt = Input(this, 5932);
    m_pDb = Input(this, 5934);
    m_pDz = Input(this, 5931);
    m_pLStTage = Input(this, 5196, 3, 0);

    auto* frame = new QGroupBox(QStringLiteral("Abrechnung Direktauszahlung Buak"), this);
    auto* grid = new QGridLayout(frame);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Urlaubsgeld"), frame), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Urlaubszuschuss"), frame), row++, 2);
    AddRow(grid, row++, "Bezug", m_pBezug, m_pBezugSz);
    AddRow(grid, row++, "SV-Beitrag Dienstnehmer", m_pSvDn, m_pSvDnSz);
    AddRow(grid, row++, "SV-Beitrag Dienstgeber", m_pSvDg, m_pSvDgSz);
    AddRow(grid, row++, "Kommunalsteuer", m_pKommSt);
    AddRow(grid, row++, "DB", m_pDb);
    AddRow(grid, row++, "DZ", m_pDz);
    AddRow(grid, row++, "Anzahl Kalendertage für Lohnsteuer", m_pLStTage);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addStretch(1);
}

CSZBuakPage::~CSZBuakPage() = default;

void CSZBuakPage::OnInitDialog() {
    m_pBezug->setValue(g_Calc.BuakBezug);
    m_pBezugSz->setValue(g_Calc.BuakBezugSz);
    m_pSvDn->setValue(g_Calc.BuakSvDn);
    m_pSvDnSz->setValue(g_Calc.BuakSvDnSz);
    m_pSvDg->setValue(g_Calc.BuakSvDg);
    m_pSvDgSz->setValue(g_Calc.BuakSvDgSz);
    m_pKommSt->setValue(g_Calc.BuakKommSt);
    m_pDb->setValue(g_Calc.BuakDb);
    m_pDz->setValue(g_Calc.BuakDz);
    m_pLStTage->setValue(g_Calc.BuakLStTage);

    const int year = g_Calc.Jahr;
    const int month = g_Calc.Monat;
    // March 2010 keeps the payment fields locked, April 2010 opens them. Other years skip the
    // month test, as the page is meant for periods from 2010 on.
    const bool direkt = !(year == kDirektAbJahr && month < kDirektAbMonat);
    for (CNumEdit* edit : {m_pBezug, m_pBezugSz, m_pSvDn, m_pSvDnSz, m_pSvDg, m_pSvDgSz, m_pLStTage}) {
        edit->setEnabled(direkt);
    }
    const bool abgaben = year >= kAbgabenAbJahr;
    m_pKommSt->setEnabled(abgaben);
    m_pDz->setEnabled(abgaben);
    // In June 2011 Kommunalsteuer and DZ are open and DB is locked; from July 2011 the three are
    // open, and throughout 2010 none of them is.
    m_pDb->setEnabled(abgaben && !(year == kAbgabenAbJahr && month < kDbAbMonat2011));
    m_bInitialized = true;
}

// Takes the fields whether they are enabled or not, so a locked one hands back the amount it was
// loaded with, or 0 after OnClear. The days are cut to a whole number.
void CSZBuakPage::Write() {
    g_Calc.BuakBezug = m_pBezug->value();
    g_Calc.BuakBezugSz = m_pBezugSz->value();
    g_Calc.BuakSvDn = m_pSvDn->value();
    g_Calc.BuakSvDnSz = m_pSvDnSz->value();
    g_Calc.BuakSvDg = m_pSvDg->value();
    g_Calc.BuakSvDgSz = m_pSvDgSz->value();
    g_Calc.BuakKommSt = m_pKommSt->value();
    g_Calc.BuakDb = m_pDb->value();
    g_Calc.BuakDz = m_pDz->value();
    g_Calc.BuakLStTage = static_cast<int>(std::trunc(m_pLStTage->value()));
}

// The values are stored before the base class answers, so they are in g_Calc even if it refuses
// the change of page.
bool CSZBuakPage::OnKillActive() {
    if (m_bInitialized) Write();
    return SZSheetPage::OnKillActive();
}

void CSZBuakPage::OnOK() {
    // Without the flag, a page that was not loaded would overwrite g_Calc with its unfilled
    // fields.
    if (m_bInitialized) Write();
}

void CSZBuakPage::OnClear() {
    if (!m_bInitialized) return;
    // Touches the fields alone; g_Calc follows when the page is left or on OK.
    for (CNumEdit* edit : {m_pBezug, m_pBezugSz, m_pSvDn, m_pSvDnSz, m_pSvDg, m_pSvDgSz, m_pKommSt, m_pDb, m_pDz,
                           m_pLStTage}) {
        edit->setValue(0);
    }
}

// Reads the fields, so entries not yet written to g_Calc appear too. Tabs separate the columns:
// the three levies have no first amount, and their two tabs put them in the Urlaubszuschuss
// column.
std::string CSZBuakPage::CopyText() const {
    std::string t = "Direktauszahlung Buak\n\n";
    t += "\tUrlaubsgeld\tUrlaubszuschuss\n";
    t += "Bezug\t" + Betrag(m_pBezug->value()) + "\t" + Betrag(m_pBezugSz->value()) + "\n";
    t += "Abzug SV-Beitrag Dienstnehmer\t" + Betrag(m_pSvDn->value()) + "\t" + Betrag(m_pSvDnSz->value()) + "\n";
    t += "Anzahl Kalendertage für Lohnsteuer\t" + Betrag(m_pLStTage->value()) + "\n";
    t += "SV-Beitrag Dienstgeber\t" + Betrag(m_pSvDg->value()) + "\t" + Betrag(m_pSvDgSz->value()) + "\n";
    t += "Kommunalsteuer\t\t" + Betrag(m_pKommSt->value()) + "\n";
    t += "DB\t\t" + Betrag(m_pDb->value()) + "\n";
    t += "DZ\t\t" + Betrag(m_pDz->value()) + "\n";
    return t;
}
