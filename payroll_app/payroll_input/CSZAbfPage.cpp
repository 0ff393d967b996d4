/*
 * Severance page of a special-payments sheet: it gathers pay bases, years of service and a monthly
 * pay, and shows the statutory claim that follows from them. OnInitDialog loads the fields from
 * the global g_Calc, and until then the computing and storing methods do nothing. Edits run
 * Recompute, which sums the bases, derives pay and number of months, passes them to
 * ClaimFromMonthlyPay and sends bases and quarter on to linked pages. Results reach g_Calc mainly
 * in OnOK, but the quarter base is exchanged on each page change and Recompute may zero the
 * breakdown of other pay there at once.
 */
#include "payroll_app/payroll_input/CSZAbfPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/CJahresviertelDlg.h"
#include "payroll_app/payroll_input/CSZErsatzPage.h"
#include "payroll_app/payroll_input/CSonstigeBezuege.h"
#include "payroll_app/core/calc/CalcMonatsentgelt.h"
#include "payroll_app/payroll_input/SZAbfRules.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CNumEdit.h"

// Only builds the fields; their values come later in OnInitDialog, once g_Calc is to be read.
CSZAbfPage::CSZAbfPage(const QString& caption, QWidget* parent) : SZSheetPage(caption, parent) {
    setObjectName(QStringLiteral("CSZAbfPage"));
    CreateControls();
}

CSZAbfPage::~CSZAbfPage() = default;

// The row counter is captured by reference, so each add call moves on to the next grid row. It
// restarts at 0 for the second grid.
void CSZAbfPage::CreateControls() {
    auto* grid = new QGridLayout;
    int row = 0;
    // Severance bases and payments up to 9.999.999,99; computed sums show any value.
    const auto amount = [this](const char* name) {
        auto* edit = new CNumEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->Setup(0, 7, 2, 0);
        return edit;
    };
    const auto display = [this](const char* name) {
        auto* edit = new CNumEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetupDisplay(0, 2, false);
        return edit;
    };
    // Puts label and field in columns 0 and 1. A computed twelfth, if given, takes columns 2 and 3
    // of the same row.
    const auto add = [&](const char* label, QWidget* field, QWidget* twelfth = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(field, row, 1);
        if (twelfth != nullptr) {
            grid->addWidget(new QLabel(QStringLiteral("1/12"), this), row, 2);
            grid->addWidget(twelfth, row, 3);
        }
        ++row;
    };
    // Qt's default tab order follows creation order, so reordering this block also changes how Tab
    // walks through the fields.
    m_pLfdBezug = amount("edit1259");
    m_pSachbezug = amount("edit5049");
    m_pUZ = amount("edit1263");
    m_pUZ12 = display("edit1266");
    m_pWR = amount("edit1264");
    m_pWR12 = display("edit1268");
    m_pSonstSZ = amount("edit1265");
    m_pSonstSZ12 = display("edit1269");
    m_pUeberstunden = amount("edit5050");
    m_pZulagen = amount("edit1262");
    m_pProvision = amount("edit1267");
    m_pAndererBezug = amount("edit5425");
    m_pJahreAktuell = amount("edit5706");
    m_pJahreBisher = amount("edit5707");
    m_pErhalten = amount("edit1271");
    m_pJahresviertel = amount("edit5424");
    m_pMonatsentgelt = amount("edit1272");
    m_pMonatsentgelte = amount("edit5135");
    m_pAnspruch = display("edit1274");
    m_pBezahlt = amount("edit5450");
    // These four fields get a button because each can be filled from a dialog; the buttonPressed
    // connections below open it.
    for (CNumEdit* edit : {m_pJahresviertel, m_pJahreAktuell, m_pJahreBisher, m_pAndererBezug}) edit->SetButton(2, 1);

    add("lfd. Bezug monatl. (Basis für Abfertigung bzw. Vervielfacher)", m_pLfdBezug);
    add("Sachbezug monatlich", m_pSachbezug);
    add("Urlaubszuschuß jährlich", m_pUZ, m_pUZ12);
    add("Weihnachtsremuneration jährlich", m_pWR, m_pWR12);
    add("Sonstige Sonderzahlung jährlich", m_pSonstSZ, m_pSonstSZ12);
    add("Überstunden (Durschnitt aus den letzten 3 bis 12  Monaten)", m_pUeberstunden);
    add("Zulagen (Durchschnitt aus 12 Monaten)", m_pZulagen);
    add("Provisionen (Durchschnitt aus 12 Monaten)", m_pProvision);
    add("Andere laufende Bezüge (Durchschnitt aus 12 Monaten)", m_pAndererBezug);
    auto* bezuege = new QGroupBox(QStringLiteral("Bezüge"), this);
    bezuege->setLayout(grid);

    auto* rest = new QGridLayout;
    row = 0;
    const auto addRest = [&](const char* label, QWidget* field) {
        rest->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        rest->addWidget(field, row++, 1);
    };
    addRest("Jahre aus dem aktuellen Dienstverhältnis", m_pJahreAktuell);
    addRest("Jahre aus Vordienstzeiten", m_pJahreBisher);
    addRest("Abfertigung aus Vordienstzeiten", m_pErhalten);
    addRest("Jahresviertel gem § 67 (6) 1. Satz EStG", m_pJahresviertel);
    addRest("Höhe des Monatsentgelts", m_pMonatsentgelt);
    addRest("Anzahl der Monatsentgelte", m_pMonatsentgelte);
    addRest("Gesetzlicher Abfertigungsanspruch", m_pAnspruch);
    addRest("Bezahlte Abfertigung (gesetzlich und freiwillig)", m_pBezahlt);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bezuege);
    layout->addLayout(rest);
    layout->addStretch(1);

    // editingFinished comes on Return or loss of focus, not on each keystroke, so a half-typed
    // number is not computed.
    for (CNumEdit* edit : {m_pLfdBezug, m_pZulagen, m_pProvision, m_pErhalten, m_pSachbezug, m_pUeberstunden,
                           m_pJahresviertel, m_pJahreAktuell, m_pJahreBisher}) {
        connect(edit, &QLineEdit::editingFinished, this, &CSZAbfPage::Recompute);
    }
    for (CNumEdit* edit : {m_pUZ, m_pWR, m_pSonstSZ, m_pAndererBezug}) {
        connect(edit, &QLineEdit::editingFinished, this, &CSZAbfPage::ShowTwelfths);
    }
    // Typed pay or number of months goes straight to the claim. Recompute would replace both with
    // values derived from the bases.
    for (CNumEdit* edit : {m_pMonatsentgelte, m_pMonatsentgelt}) {
        connect(edit, &QLineEdit::editingFinished, this, &CSZAbfPage::ClaimFromMonthlyPay);
    }
    connect(m_pJahresviertel, &NumberEdit::buttonPressed, this, &CSZAbfPage::OnJahresviertelButton);
    connect(m_pJahreAktuell, &NumberEdit::buttonPressed, this, &CSZAbfPage::OnDienstzeitenButton);
    connect(m_pJahreBisher, &NumberEdit::buttonPressed, this, &CSZAbfPage::OnDienstzeitenButton);
    connect(m_pAndererBezug, &NumberEdit::buttonPressed, this, &CSZAbfPage::OnSonstigeButton);
}

void CSZAbfPage::OnInitDialog() {
    m_pLfdBezug->setValue(g_Calc.LfdBezug);
    m_pSachbezug->setValue(g_Calc.AbfSachbezug);
    m_pUZ->setValue(g_Calc.UZ);
    m_pWR->setValue(g_Calc.WR);
    m_pSonstSZ->setValue(g_Calc.SonstSZ);
    m_pUeberstunden->setValue(g_Calc.Ueberstunden);
    m_pZulagen->setValue(g_Calc.Zulagen);
    m_pProvision->setValue(g_Calc.Provision);
    m_pAndererBezug->setValue(g_Calc.AndererBezug);
    m_pJahreAktuell->setValue(g_Calc.Jahreaktuell);
    m_pJahreBisher->setValue(g_Calc.Jahrebisher);
    m_pErhalten->setValue(g_Calc.ErhalteneAbfertigung);
    m_pJahresviertel->setValue(g_Calc.Jahresviertel);
    m_pMonatsentgelt->setValue(g_Calc.Monatsentgelt);
    m_pMonatsentgelte->setValue(g_Calc.GesMonatsentgelte);
    m_pAnspruch->setValue(g_Calc.GesAbfertigung);
    m_pBezahlt->setValue(g_Calc.FrwAbfertigung);
    ShowTwelfths();
    // Set last, so a Recompute set off while the fields are still being filled returns at once
    // instead of working on a half-loaded page.
    m_bInitialized = true;
}

void CSZAbfPage::ShowTwelfths() { BaseFields().ShowTwelfths(); }

// Bundles the base fields this page has in common with the replacement page, so both can exchange
// them as one set of amounts. The initialiser goes by position: its order must match the struct's
// members.
sz_fields::BaseFields CSZAbfPage::BaseFields() const {
    return {m_pLfdBezug, m_pSachbezug, m_pUZ, m_pUZ12, m_pWR, m_pWR12, m_pSonstSZ, m_pSonstSZ12};
}

// The number of months depends on the current employment's years alone; earlier years do not enter
// it. Yearly payments count through their twelfth fields: 3,000 running pay with twelfths of 250
// and 250 gives a monthly pay of 3,500.
void CSZAbfPage::Recompute() {
    if (!m_bInitialized) return;
    const int months = AbfertigungMonate(m_pJahreAktuell->value());
    const double base = m_pLfdBezug->value() + m_pZulagen->value() + m_pWR12->value() + m_pUZ12->value() +
                        m_pUeberstunden->value() + m_pSonstSZ12->value() + m_pSachbezug->value() +
                        m_pProvision->value();
    // A typed total that no longer matches the dialog's breakdown makes the breakdown void.
    const double breakdown =
        g_Calc.LStSVpflichtig + g_Calc.LSt68pflichtig + g_Calc.Schmutz + g_Calc.LStpflichtigSVfrei + g_Calc.Aufwand;
    // Both sides are rounded to cents because sums of doubles carry tiny errors: parts of 100.10
    // and 200.20 must still match a shown 300.30. A typed 250 does not match, and the five parts
    // become 0.
    if (RoundValue(breakdown, 2) != RoundValue(m_pAndererBezug->value(), 2)) {
        g_Calc.LStSVpflichtig = g_Calc.LSt68pflichtig = g_Calc.Schmutz = g_Calc.LStpflichtigSVfrei = g_Calc.Aufwand = 0;
    }
    const double total = m_pAndererBezug->value() + base;
    // With no bases entered, a monthly pay typed by hand stays, and so does its claim. With a
    // positive total both pay and months are overwritten.
    if (total > 0) {
        m_pMonatsentgelte->setValue(months);
        m_pMonatsentgelt->setValue(total);
        ClaimFromMonthlyPay();
    }
    // The links are optional: without them the page computes for itself alone, and each target is
    // checked separately.
    if (m_pLinks == nullptr) return;
    if (m_pLinks->ersatz != nullptr) {
        m_pLinks->ersatz->ReceiveBase(BaseFields().Amounts());
        m_pLinks->ersatz->ReceiveQuarter(m_pJahresviertel->value());
    }
    if (m_pLinks->pensionQuarter) m_pLinks->pensionQuarter(m_pJahresviertel->value());
}

// Raises the paid amount to at least the claim and never lowers it: with a claim of 7,000, a paid
// 5,000 becomes 7,000 while 9,000 stays.
void CSZAbfPage::ClaimFromMonthlyPay() {
    const double claim = AbfertigungAnspruch(m_pMonatsentgelt->value(), static_cast<int>(m_pMonatsentgelte->value()),
                                             g_Calc.Jahr);
    m_pAnspruch->setValue(claim);
    if (m_pBezahlt->value() < claim) m_pBezahlt->setValue(claim);
}

// Fills the fields without calling Recompute, so a page that sends its bases here does not get
// them sent back by this method.
void CSZAbfPage::ReceiveBase(const SZBaseAmounts& base) { BaseFields().Show(base); }

void CSZAbfPage::ReceiveQuarter(double quarterBase) { m_pJahresviertel->setValue(quarterBase); }

// Another page may have changed the quarter base meanwhile, so it is read again from g_Calc on
// each activation, and the pension quarter is set equal to it.
bool CSZAbfPage::OnSetActive() {
    if (m_bInitialized) {
        m_pJahresviertel->setValue(g_Calc.Jahresviertel);
        g_Calc.Pensionsjahresviertel = g_Calc.Jahresviertel;
    }
    return SZSheetPage::OnSetActive();
}

bool CSZAbfPage::OnKillActive() {
    if (m_bInitialized) {
        // Moving the focus makes a field still being edited finish its input, so its handler runs
        // before the quarter is read below.
        m_pLfdBezug->setFocus();
        g_Calc.Jahresviertel = g_Calc.Pensionsjahresviertel = m_pJahresviertel->value();
    }
    return SZSheetPage::OnKillActive();
}

// Refreshes the claim first, so the stored figures fit the pay and months now shown. Years and
// months are cut to whole numbers: 10.6 and 2.6 years are stored as 10 and 2, giving 12 in total.
void CSZAbfPage::OnOK() {
    if (!m_bInitialized) return;
    ClaimFromMonthlyPay();
    g_Calc.AndererBezug = m_pAndererBezug->value();
    g_Calc.Jahresviertel = g_Calc.Pensionsjahresviertel = m_pJahresviertel->value();
    g_Calc.AbfertigungMonate = AbfertigungMonate(m_pJahreAktuell->value());
    g_Calc.Jahreaktuell = static_cast<int>(m_pJahreAktuell->value());
    g_Calc.Jahrebisher = static_cast<int>(m_pJahreBisher->value());
    g_Calc.Zulagen = m_pZulagen->value();
    g_Calc.WR = m_pWR->value();
    g_Calc.UZ = m_pUZ->value();
    g_Calc.Ueberstunden = m_pUeberstunden->value();
    g_Calc.SonstSZ = m_pSonstSZ->value();
    g_Calc.AbfSachbezug = m_pSachbezug->value();
    g_Calc.Provision = m_pProvision->value();
    g_Calc.Monatsentgelt = m_pMonatsentgelt->value();
    g_Calc.GesMonatsentgelte = static_cast<int>(m_pMonatsentgelte->value());
    g_Calc.LfdBezug = m_pLfdBezug->value();
    g_Calc.GesAbfertigung = m_pAnspruch->value();
    // Only the part above the claim is voluntary: 9,000 paid on a claim of 7,000 gives 2,000, and
    // less than the claim gives 0. Needs GesAbfertigung stored just before.
    g_Calc.FrwAbfertigung = std::max(m_pBezahlt->value() - g_Calc.GesAbfertigung, 0.0);
    g_Calc.ErhalteneAbfertigung = m_pErhalten->value();
    g_Calc.FrwAbfertigungTarif = 0;
    g_Calc.JahreGesamt = g_Calc.Jahreaktuell + g_Calc.Jahrebisher;
    g_Calc.SZVarTab200 = 0;
    g_Calc.GesAbfertigung2 = g_Calc.GesAbfertigung;
    // Takes g_Calc as both arguments, so it must come after the fields are stored. Skipped when
    // there is no claim.
    if (g_Calc.GesAbfertigung != 0) CalcMonatsentgelt(g_Calc, g_Calc);
}

// The quarter base stays: it belongs to the month, not to this severance.
void CSZAbfPage::OnClear() {
    // The other entries in g_Calc keep their values until OnOK. A breakdown of other pay left
    // there is voided by the next Recompute, as it no longer matches the 0 shown.
    if (!m_bInitialized) return;
    for (CNumEdit* edit : {m_pJahreAktuell, m_pJahreBisher, m_pAndererBezug, m_pZulagen, m_pWR12, m_pWR, m_pUZ12,
                           m_pUZ, m_pUeberstunden, m_pSonstSZ12, m_pSonstSZ, m_pSachbezug, m_pProvision,
                           m_pMonatsentgelt, m_pMonatsentgelte, m_pLfdBezug, m_pAnspruch, m_pBezahlt, m_pErhalten}) {
        edit->setValue(0);
    }
    g_Calc.FrwAbfertigungTarif = 0;
    g_Calc.JahreGesamt = 0;
    g_Calc.SZVarTab200 = 0;
}

// Reads the fields, not g_Calc, so the text shows input that OnOK has not stored yet.
std::string CSZAbfPage::CopyText() const {
    AbfCopyValues v;
    v.base = BaseFields().Amounts();
    v.ueberstunden = m_pUeberstunden->value();
    v.zulagen = m_pZulagen->value();
    v.provision = m_pProvision->value();
    v.andererBezug = m_pAndererBezug->value();
    v.jahreAktuell = m_pJahreAktuell->value();
    v.jahreBisher = m_pJahreBisher->value();
    v.erhalteneAbfertigung = m_pErhalten->value();
    v.jahresviertel = m_pJahresviertel->value();
    v.monatsentgelt = m_pMonatsentgelt->value();
    v.monatsentgelte = m_pMonatsentgelte->value();
    v.anspruch = m_pAnspruch->value();
    v.bezahlt = m_pBezahlt->value();
    return AbfCopyText(v);
}

void CSZAbfPage::OnJahresviertelButton() {
    CJahresviertelDlg dialog;
    if (dialog.exec() != QDialog::Accepted) return;
    m_pJahresviertel->setValue(dialog.Result());
    Recompute();
}

// Serves the buttons of both year fields, since one run supplies current years, earlier years and
// severance already received. Without a runner, or when it returns nothing, the fields stay as
// they are.
void CSZAbfPage::OnDienstzeitenButton() {
    if (!m_runDienstzeiten) return;
    const std::optional<SZDienstzeiten> periods = m_runDienstzeiten();
    if (!periods) return;
    m_pErhalten->setValue(periods->erhalteneAbfertigung);
    m_pJahreBisher->setValue(periods->jahreBisher);
    m_pJahreAktuell->setValue(periods->jahreAktuell);
    Recompute();
}

void CSZAbfPage::OnSonstigeButton() {
    CSonstigeBezuege dialog;
    if (dialog.exec() != QDialog::Accepted) return;
    // The total is taken from g_Calc, where its parts are also kept; Recompute then compares the
    // two and adds the total to the monthly pay.
    m_pAndererBezug->setValue(g_Calc.AndererBezug);
    Recompute();
}
