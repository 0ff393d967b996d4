/*
 * Gathers the leaving date, holiday days and pay for the holiday compensation, has ComputeErsatz
 * calculate it and shows the total, its special-payment share and the SV days. Edits of the inputs
 * end in Recompute, which also passes the base amounts to the severance page; the total can then
 * be corrected by hand. OnInitDialog copies stored values from g_Calc's shared members into the
 * Ersatz ones, and OnOK writes both sets back. Two separate tests tell old rules from new:
 * ErsatzNewTreatment goes by the dates, while the handling of the quarter base goes by
 * ParamZeitraum.
 */
#include "payroll_app/payroll_input/CSZErsatzPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/CJahresviertelDlg.h"
#include "payroll_app/payroll_input/CSZAbfPage.h"
#include "shared/ui/CDateEdit.h"
#include "shared/ui/CNumEdit.h"

namespace {

// Before 2001 the compensation is measured against the quarter base of § 67 (6) EStG.
constexpr int kNeueBehandlungAbZeitraum = 200101;

}  // namespace

CSZErsatzPage::CSZErsatzPage(const QString& caption, QWidget* parent) : SZSheetPage(caption, parent) {
    setObjectName(QStringLiteral("CSZErsatzPage"));
    CreateControls();
}

CSZErsatzPage::~CSZErsatzPage() = default;

void CSZErsatzPage::CreateControls() {
    const auto number = [this](const char* name, int digits, int decimals) {
        auto* edit = new CNumEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->Setup(0, digits, decimals, 0);
        return edit;
    };
    const auto display = [this](const char* name) {
        auto* edit = new CNumEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetupDisplay(0, 2, false);
        return edit;
    };
    const auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    m_pWerktage = named(new QRadioButton(QStringLiteral("Werktagen"), this), "radio5592");
    m_pArbeitstage = named(new QRadioButton(QStringLiteral("Arbeitstagen"), this), "radio5615");
    m_pWochentage = named(new QRadioButton(QStringLiteral("Wochentage"), this), "radio5923");
    m_pTageProWoche = number("edit5726", 1, 0);
    m_pSpin = named(new QSpinBox(this), "spin5924");
    m_pSpin->setRange(1, 7);
    m_pAbfindung = named(new QCheckBox(QStringLiteral("Urlaubsabfindung"), this), "check5590");
    m_pEntschaedigung = named(new QCheckBox(QStringLiteral("Urlaubsentschädigung"), this), "check5591");
    m_pAustritt = named(new CDateEdit(this), "date5128");
    m_pAustritt->Setup(3);
    m_pUrlaubsjahr = named(new CDateEdit(this), "date17129");
    m_pUrlaubsjahr->Setup(1);
    m_pAnspruch = number("edit1257", 3, 0);
    m_pRest = number("edit1258", 3, 0);
    m_pRundung = named(new QCheckBox(QStringLiteral("Aliquoten Urlaubsanspruch runden"), this), "check5925");
    // The year's pay and payments up to 9.999.999,99.
    m_pLfdBezug = number("edit1259", 7, 2);
    m_pSachbezug = number("edit5049", 7, 2);
    m_pUZ = number("edit1263", 7, 2);
    m_pUZ12 = display("edit1266");
    m_pWR = number("edit1264", 7, 2);
    m_pWR12 = display("edit1268");
    m_pSonstSZ = number("edit1265", 7, 2);
    m_pSonstSZ12 = display("edit1269");
    m_pUeberstunden = number("edit5050", 7, 2);
    m_pZulagen = number("edit1262", 7, 2);
    m_pJahresviertel = number("edit5424", 7, 2);
    m_pJahresviertel->SetButton(2, 1);
    m_pGesamt = number("edit1282", 7, 2);
    m_pLfd = display("edit1284");
    m_pDavonSz = number("edit1285", 7, 2);
    m_pSVTage = number("edit1260", 3, 0);
    m_pTageZeile = named(new QLabel(this), "label1011");

    auto* unitBox = new QGroupBox(QStringLiteral("Urlaub in"), this);
    auto* unitLayout = new QHBoxLayout(unitBox);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pWerktage, m_pArbeitstage, m_pWochentage, m_pTageProWoche,
                                                      m_pSpin}) {
        unitLayout->addWidget(w);
    }
    auto* choiceBox = new QGroupBox(QStringLiteral("§ 67 (6) EStG"), this);
    auto* choiceLayout = new QHBoxLayout(choiceBox);
    choiceLayout->addWidget(m_pAbfindung);
    choiceLayout->addWidget(m_pEntschaedigung);

    auto* grid = new QGridLayout;
    int row = 0;
    // A field with a twelfth gets it in the same row, behind a 1/12 label of its own; the row
    // counter moves on by itself.
    const auto add = [&](const char* label, QWidget* field, QWidget* twelfth = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(field, row, 1);
        if (twelfth != nullptr) {
            grid->addWidget(new QLabel(QStringLiteral("1/12"), this), row, 2);
            grid->addWidget(twelfth, row, 3);
        }
        ++row;
    };
    add("Austrittsdatum", m_pAustritt);
    add("Beginn des neuen Urlaubsjahres", m_pUrlaubsjahr);
    add("Jährlicher Urlaubsanspruch in Tagen (nicht aliquotiert)", m_pAnspruch);
    add("Resturlaub (alt + neu) bei Austritt in Tagen (nicht aliquotiert)", m_pRest);
    grid->addWidget(m_pRundung, row++, 0, 1, 2);
    add("Laufender Bezug monatlich", m_pLfdBezug);
    add("Sachbezug monatlich", m_pSachbezug);
    add("Urlaubszuschuß jährlich", m_pUZ, m_pUZ12);
    add("Weihnachtsremuneration jährlich", m_pWR, m_pWR12);
    add("Sonstige Sonderzahlung jährlich", m_pSonstSZ, m_pSonstSZ12);
    add("Überstunden monatlich (Durchschnitt aus 13 Wochen)", m_pUeberstunden);
    add("Zulagen monatlich (Durchschnitt aus 13 Wochen)", m_pZulagen);
    add("Jahresviertel gem § 67 (6) 1. Satz EStG (bis incl. 2000)", m_pJahresviertel);
    add("Ersatzleistung (UA/UE)  gesamt", m_pGesamt);
    add("lfd", m_pLfd);
    add("Davon Anteil Sonderzahlung", m_pDavonSz);
    add("SV Tage", m_pSVTage);
    grid->addWidget(m_pTageZeile, row++, 0, 1, 4);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(unitBox);
    top->addWidget(choiceBox);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addStretch(1);

    // The cast is not checked at run time, so just widgets derived from QLineEdit may stand in
    // this list. The total, its share and the days a week are missing because they have handlers
    // of their own.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pAnspruch, m_pRest, m_pLfdBezug, m_pZulagen, m_pUZ, m_pWR,
                                                      m_pSonstSZ, m_pSachbezug, m_pUeberstunden, m_pAustritt,
                                                      m_pUrlaubsjahr}) {
        connect(static_cast<QLineEdit*>(w), &QLineEdit::editingFinished, this, &CSZErsatzPage::Recompute);
    }
    // These two must not reach Recompute, which would replace the total just typed.
    connect(m_pGesamt, &QLineEdit::editingFinished, this, &CSZErsatzPage::OnTotalFinished);
    connect(m_pDavonSz, &QLineEdit::editingFinished, this, &CSZErsatzPage::OnTotalFinished);
    connect(m_pTageProWoche, &QLineEdit::editingFinished, this, &CSZErsatzPage::OnDaysAWeekFinished);
    // Covers a change made in the spin box itself; SetDaysAWeek fills both controls with this
    // signal blocked.
    connect(m_pSpin, &QSpinBox::valueChanged, this, [this](int days) {
        m_pTageProWoche->setValue(days);
        if (m_bInitialized) Recompute();
    });
    // Unlike toggled, clicked is not sent for setChecked, so the boxes that Recompute and
    // ShowTreatment set by code do not start another calculation.
    connect(m_pRundung, &QCheckBox::clicked, this, [this] {
        if (m_bInitialized) Recompute();
    });
    connect(m_pWerktage, &QRadioButton::clicked, this, [this] { OnUnitClicked(ErsatzUnit::Werktage); });
    connect(m_pArbeitstage, &QRadioButton::clicked, this, [this] { OnUnitClicked(ErsatzUnit::Arbeitstage); });
    connect(m_pWochentage, &QRadioButton::clicked, this, [this] { OnUnitClicked(ErsatzUnit::Wochentage); });
    // Check boxes do not exclude one another as the radio buttons of a group do, so both are
    // handed to OnChoiceClicked, which keeps them opposite.
    connect(m_pAbfindung, &QCheckBox::clicked, this, [this] { OnChoiceClicked(m_pAbfindung, m_pEntschaedigung); });
    connect(m_pEntschaedigung, &QCheckBox::clicked, this,
            [this] { OnChoiceClicked(m_pEntschaedigung, m_pAbfindung); });
    connect(m_pJahresviertel, &NumberEdit::buttonPressed, this, &CSZErsatzPage::OnJahresviertelButton);
}

// None is the answer when no button is set, as after loading a g_Calc whose three unit flags are
// 0.
ErsatzUnit CSZErsatzPage::Unit() const {
    if (m_pWerktage->isChecked()) return ErsatzUnit::Werktage;
    if (m_pArbeitstage->isChecked()) return ErsatzUnit::Arbeitstage;
    if (m_pWochentage->isChecked()) return ErsatzUnit::Wochentage;
    return ErsatzUnit::None;
}

// Clamped on reading as well, so a typed count that OnDaysAWeekFinished has not yet seen cannot
// reach ComputeErsatz: 0 counts as 1, 9 as 7.
int CSZErsatzPage::DaysAWeek() const { return ClampWochentage(static_cast<int>(m_pTageProWoche->value())); }

void CSZErsatzPage::SetDaysAWeek(int days) {
    // Without the blocker the spin box would call Recompute in the middle of the caller's work,
    // for instance before OnUnitClicked has adjusted the entitlement.
    const QSignalBlocker block(m_pSpin);
    m_pSpin->setValue(ClampWochentage(days));
    m_pTageProWoche->setValue(ClampWochentage(days));
}

void CSZErsatzPage::ShowDatesFromCalc() {
    m_pAustritt->SetDate(g_Calc.UAUEAusDatum, false);
    m_pUrlaubsjahr->SetDate(g_Calc.UAUEUrlDatum, false);
    m_pRundung->setChecked(g_Calc.ErsatzRundung != 0);
}

void CSZErsatzPage::OnInitDialog() {
    m_pJahresviertel->setValue(g_Calc.Jahresviertel);
    // The pay is shared with the severance page and is taken from the members that page stores, so
    // whatever the Ersatz members held before is overwritten here.
    g_Calc.ErsatzLfdBezug = g_Calc.LfdBezug;
    g_Calc.ErsatzSachbezug = g_Calc.AbfSachbezug;
    g_Calc.ErsatzUZ = g_Calc.UZ;
    g_Calc.ErsatzWR = g_Calc.WR;
    g_Calc.ErsatzSonstSZ = g_Calc.SonstSZ;
    g_Calc.ErsatzUeberstunden = g_Calc.UAUEUeberstunden;
    g_Calc.ErsatzZulagen = g_Calc.UAUEZulagen;
    g_Calc.ErsatzUrlaubstage = g_Calc.UEUEUrlaubstage;
    g_Calc.ErsatzGesamtUrlaubstage = static_cast<int>(g_Calc.UEUEGesamtUrlaubstage);
    g_Calc.ErsatzSVTage = g_Calc.UAUESVTage;
    g_Calc.UAUEAnderebezuege = 0;
    // The total decides which set counts. If UAUEBrutto2Bezug is not 0, its three amounts go to
    // the Ersatz members; if it is 0, the Ersatz amounts go the other way, so both sets agree
    // afterwards.
    if (g_Calc.UAUEBrutto2Bezug != 0) {
        g_Calc.ErsatzBrutto2Bezug = g_Calc.UAUEBrutto2Bezug;
        g_Calc.ErsatzBrutto1Bezug = g_Calc.UAUEBrutto1Bezug;
        g_Calc.ErsatzDavonSz = g_Calc.UAUEDavonSz;
    } else {
        g_Calc.UAUEBrutto2Bezug = g_Calc.ErsatzBrutto2Bezug;
        g_Calc.UAUEBrutto1Bezug = g_Calc.ErsatzBrutto1Bezug;
        g_Calc.UAUEDavonSz = g_Calc.ErsatzDavonSz;
    }
    m_pWerktage->setChecked(g_Calc.ErsatzWerktage != 0);
    m_pArbeitstage->setChecked(g_Calc.ErsatzArbeitstage != 0);
    m_pWochentage->setChecked(g_Calc.ErsatzWochentage != 0);
    SetDaysAWeek(g_Calc.ErsatzWochentageanzahl);
    ShowDatesFromCalc();

    m_pLfdBezug->setValue(g_Calc.ErsatzLfdBezug);
    m_pSachbezug->setValue(g_Calc.ErsatzSachbezug);
    m_pUZ->setValue(g_Calc.ErsatzUZ);
    m_pWR->setValue(g_Calc.ErsatzWR);
    m_pSonstSZ->setValue(g_Calc.ErsatzSonstSZ);
    m_pUZ12->setValue(g_Calc.ErsatzUZ / 12);
    m_pWR12->setValue(g_Calc.ErsatzWR / 12);
    m_pSonstSZ12->setValue(g_Calc.ErsatzSonstSZ / 12);
    m_pUeberstunden->setValue(g_Calc.ErsatzUeberstunden);
    m_pZulagen->setValue(g_Calc.ErsatzZulagen);
    m_pAnspruch->setValue(g_Calc.ErsatzGesamtUrlaubstage);
    m_pRest->setValue(g_Calc.ErsatzUrlaubstage);
    m_pGesamt->setValue(g_Calc.ErsatzBrutto2Bezug);
    m_pLfd->setValue(g_Calc.ErsatzBrutto1Bezug);
    m_pDavonSz->setValue(g_Calc.ErsatzDavonSz);
    m_pSVTage->setValue(g_Calc.ErsatzSVTage);

    // Judged by the dates now in the fields, as Recompute does, so opening the page and editing it
    // lead to the same treatment.
    const bool newTreatment = ErsatzNewTreatment(m_pAustritt->GetDate(), m_pUrlaubsjahr->GetDate());
    ShowTreatment(newTreatment);
    if (!newTreatment) {
        // One flag holds the choice: not 0 means Urlaubsabfindung, 0 Urlaubsentschädigung. OnOK
        // also stores 0 under the new treatment, where neither box is set.
        m_pAbfindung->setChecked(g_Calc.Abfertigung != 0);
        m_pEntschaedigung->setChecked(g_Calc.Abfertigung == 0);
    }
    // The flag has to be set first, or Recompute would return at once. Without regular pay nothing
    // is calculated and the stored total stays on show; with it the total is worked out anew.
    m_bInitialized = true;
    if (m_pLfdBezug->value() != 0) Recompute();
}

// The § 67 (6) choice and the quarter base only count before 2001; the old treatment had no
// days-a-week divisor.
void CSZErsatzPage::ShowTreatment(bool newTreatment) {
    m_pAbfindung->setEnabled(!newTreatment);
    m_pEntschaedigung->setEnabled(!newTreatment);
    m_pJahresviertel->setEnabled(!newTreatment);
    if (newTreatment) {
        // With both boxes off, Recompute passes no Abfindung to the calculation and OnOK stores
        // Abfertigung as 0.
        m_pAbfindung->setChecked(false);
        m_pEntschaedigung->setChecked(false);
        m_pWochentage->setEnabled(true);
        m_pTageProWoche->setEnabled(m_pWochentage->isChecked());
        m_pSpin->setEnabled(m_pWochentage->isChecked());
    } else {
        m_pWochentage->setEnabled(false);
        m_pTageProWoche->setEnabled(false);
        m_pSpin->setEnabled(false);
    }
}

void CSZErsatzPage::Recompute() {
    if (!m_bInitialized) return;
    const platform::DateTime exit = m_pAustritt->GetDate();
    const platform::DateTime start = m_pUrlaubsjahr->GetDate();
    // Dates, rounding and days a week go to g_Calc with the calculation and do not wait for OK;
    // OnClear shows the dates and the rounding again from there.
    g_Calc.UAUEAusDatum = exit;
    g_Calc.UAUEUrlDatum = start;
    g_Calc.ErsatzRundung = m_pRundung->isChecked() ? 1 : 0;
    g_Calc.ErsatzWochentageanzahl = DaysAWeek();

    // The twelfths have to be fresh before monthlySpecial adds them up below.
    BaseFields().ShowTwelfths();

    const bool newTreatment = ErsatzNewTreatment(exit, start);
    ShowTreatment(newTreatment);
    // The old treatment works with one of the two boxes set; both are off after the dates were
    // moved back from the new treatment, which clears them.
    if (!newTreatment && !m_pAbfindung->isChecked() && !m_pEntschaedigung->isChecked()) {
        m_pEntschaedigung->setChecked(true);
    }

    ErsatzInput in;
    in.unit = Unit();
    in.daysAWeek = DaysAWeek();
    in.abfindung = m_pAbfindung->isChecked();
    in.rounding = m_pRundung->isChecked();
    in.exit = exit;
    in.holidayYearStart = start;
    in.entitlement = m_pAnspruch->value();
    in.remaining = m_pRest->value();
    // Regular pay of 3000, benefits in kind of 200, overtime of 150 and Zulagen of 50 give 3400 a
    // month. A yearly UZ and WR of 3000 each add twelfths of 250 + 250 = 500 as monthlySpecial.
    in.monthlyCurrent = m_pZulagen->value() + m_pUeberstunden->value() + m_pSachbezug->value() + m_pLfdBezug->value();
    in.monthlySpecial = m_pSonstSZ12->value() + m_pWR12->value() + m_pUZ12->value();
    const ErsatzResult r = ComputeErsatz(in);

    // A negative number of weeks is not stored, and g_Calc keeps the earlier count.
    if (r.weeks >= 0) g_Calc.UAUEWochen = r.weeks;
    m_pTageZeile->setText(QString::fromStdString(ErsatzDaysLine(r.paidDays)));
    // The results replace a total, share or number of SV days entered by hand. The sixth has no
    // field and goes to g_Calc at once, while the total and its parts wait for OnOK.
    m_pGesamt->setValue(r.total);
    m_pDavonSz->setValue(r.special);
    m_pLfd->setValue(r.current);
    g_Calc.ErsatzSechstel = r.sixth;
    m_pSVTage->setValue(r.svDays);
    g_Calc.ErsatzSVTage = r.svDays;

    if (m_pLinks == nullptr) return;
    if (m_pLinks->abf != nullptr) {
        m_pLinks->abf->ReceiveBase(BaseFields().Amounts());
    }
    // In periods before 2001 the severance and pension sides work with the same quarter base, so
    // they receive it here. g_Calc gets it when the page is left or on OK.
    if (g_Calc.ParamZeitraum < kNeueBehandlungAbZeitraum) {
        if (m_pLinks->abf != nullptr) m_pLinks->abf->ReceiveQuarter(m_pJahresviertel->value());
        if (m_pLinks->pensionQuarter) m_pLinks->pensionQuarter(m_pJahresviertel->value());
    }
}

// Shows the amounts without calculating, so an exchange between the two pages ends here. The total
// follows at the next Recompute.
void CSZErsatzPage::ReceiveBase(const SZBaseAmounts& base) { BaseFields().Show(base); }

sz_fields::BaseFields CSZErsatzPage::BaseFields() const {
    // The pointers go in by position, a yearly field followed by its twelfth. As they share one
    // type, a swapped pair would compile unnoticed.
    return {m_pLfdBezug, m_pSachbezug, m_pUZ, m_pUZ12, m_pWR, m_pWR12, m_pSonstSZ, m_pSonstSZ12};
}

void CSZErsatzPage::ReceiveQuarter(double quarterBase) { m_pJahresviertel->setValue(quarterBase); }

void CSZErsatzPage::OnUnitClicked(ErsatzUnit unit) {
    const bool own = unit == ErsatzUnit::Wochentage;
    m_pTageProWoche->setEnabled(own);
    m_pSpin->setEnabled(own);
    // A five-day week caps the entitlement at 25 days: 30 becomes 25, 20 stays.
    if (unit == ErsatzUnit::Arbeitstage) {
        SetDaysAWeek(5);
        if (m_pAnspruch->value() > 25) m_pAnspruch->setValue(25);
    } else if (unit == ErsatzUnit::Werktage) {
        // In the other direction 25 or more becomes 30, while 24 stays. Under Wochentage neither
        // the count nor the entitlement is changed.
        SetDaysAWeek(6);
        if (m_pAnspruch->value() >= 25) m_pAnspruch->setValue(30);
    }
    Recompute();
}

void CSZErsatzPage::OnChoiceClicked(QCheckBox* clicked, QCheckBox* other) {
    // Clicking the set box off turns the other one on, so one of the two stays chosen.
    other->setChecked(!clicked->isChecked());
    Recompute();
}

// A total of 1200 with a share of 200 leaves 1000 as the regular part. g_Calc receives the three
// amounts on OK.
void CSZErsatzPage::OnTotalFinished() { m_pLfd->setValue(m_pGesamt->value() - m_pDavonSz->value()); }

// A typed count outside 1..7 is shown as the nearest bound before it divides anything.
void CSZErsatzPage::OnDaysAWeekFinished() {
    SetDaysAWeek(static_cast<int>(m_pTageProWoche->value()));
    Recompute();
}

bool CSZErsatzPage::OnSetActive() {
    if (m_bInitialized) {
        // The severance page stores the quarter base when it is left, so the field is read afresh
        // here and the pension quarter base is brought level with it.
        m_pJahresviertel->setValue(g_Calc.Jahresviertel);
        g_Calc.Pensionsjahresviertel = g_Calc.Jahresviertel;
    }
    return SZSheetPage::OnSetActive();
}

bool CSZErsatzPage::OnKillActive() {
    // A field at 0 leaves the stored base alone here, whereas OnOK stores the 0 as well.
    if (m_bInitialized && m_pJahresviertel->value() > 0) {
        g_Calc.Jahresviertel = g_Calc.Pensionsjahresviertel = m_pJahresviertel->value();
    }
    return SZSheetPage::OnKillActive();
}

void CSZErsatzPage::OnOK() {
    if (!m_bInitialized) return;
    // Stores the fields as shown, without a Recompute, so that a total, share or number of SV days
    // entered by hand survives.
    g_Calc.Abfertigung = m_pAbfindung->isChecked() ? 1 : 0;
    g_Calc.ErsatzGesamtUrlaubstage = static_cast<int>(m_pAnspruch->value());
    g_Calc.ErsatzUrlaubstage = std::trunc(m_pRest->value());
    g_Calc.ErsatzSVTage = static_cast<int>(m_pSVTage->value());
    g_Calc.ErsatzLfdBezug = m_pLfdBezug->value();
    g_Calc.ErsatzSachbezug = m_pSachbezug->value();
    g_Calc.ErsatzUZ = m_pUZ->value();
    g_Calc.ErsatzWR = m_pWR->value();
    g_Calc.ErsatzSonstSZ = m_pSonstSZ->value();
    g_Calc.ErsatzUeberstunden = m_pUeberstunden->value();
    g_Calc.ErsatzZulagen = m_pZulagen->value();
    g_Calc.ErsatzWerktage = m_pWerktage->isChecked() ? 1 : 0;
    g_Calc.ErsatzArbeitstage = m_pArbeitstage->isChecked() ? 1 : 0;
    g_Calc.ErsatzWochentage = m_pWochentage->isChecked() ? 1 : 0;
    g_Calc.ErsatzRundung = m_pRundung->isChecked() ? 1 : 0;
    g_Calc.ErsatzWochentageanzahl = DaysAWeek();
    g_Calc.UAUEAusDatum = m_pAustritt->GetDate();
    g_Calc.UAUEUrlDatum = m_pUrlaubsjahr->GetDate();
    const double quarter = m_pJahresviertel->value();
    g_Calc.Jahresviertel = g_Calc.Pensionsjahresviertel = quarter;

    // The severance page's OK runs later and writes these again from its own fields.
    g_Calc.LfdBezug = g_Calc.ErsatzLfdBezug;
    g_Calc.AbfSachbezug = g_Calc.ErsatzSachbezug;
    g_Calc.UZ = g_Calc.ErsatzUZ;
    g_Calc.WR = g_Calc.ErsatzWR;
    g_Calc.SonstSZ = g_Calc.ErsatzSonstSZ;

    g_Calc.UAUEUeberstunden = g_Calc.ErsatzUeberstunden;
    g_Calc.UAUEZulagen = g_Calc.ErsatzZulagen;
    g_Calc.UAUEAnderebezuege = 0;
    g_Calc.UEUEUrlaubstage = static_cast<int>(g_Calc.ErsatzUrlaubstage);
    g_Calc.UEUEGesamtUrlaubstage = g_Calc.ErsatzGesamtUrlaubstage;
    // An entitlement of 30 days with 12 remaining gives 18 used; a remainder above the entitlement
    // gives 0 and not a negative count.
    g_Calc.UEUEVerbrauchtUrlaubstage =
        std::max(static_cast<double>(g_Calc.ErsatzGesamtUrlaubstage) - g_Calc.ErsatzUrlaubstage, 0.0);
    g_Calc.UAUESVTage = g_Calc.ErsatzSVTage;
    // Stays 0 for periods from 2001 on; before that the split below fills both again.
    g_Calc.JahresviertelRest = g_Calc.JahresviertelUeberhang = 0;
    g_Calc.ErsatzBrutto2Bezug = g_Calc.UAUEBrutto2Bezug = m_pGesamt->value();
    g_Calc.ErsatzDavonSz = g_Calc.UAUEDavonSz = m_pDavonSz->value();
    g_Calc.ErsatzBrutto1Bezug = g_Calc.UAUEBrutto1Bezug = m_pLfd->value();

    if (g_Calc.ParamZeitraum < kNeueBehandlungAbZeitraum) {
        // The total and its share have to be stored first, as the split reads them from g_Calc.
        const QuarterSplit s = SplitAgainstQuarter(quarter, g_Calc.UAUEBrutto2Bezug, g_Calc.UAUEDavonSz);
        g_Calc.JahresviertelRest = s.rest;
        g_Calc.JahresviertelUeberhang = s.excess;
        g_Calc.UAUEJahresviertelSz = s.withinSz;
        g_Calc.UAUEUeberhangSz = s.excessSz;
        g_Calc.UAUEUeberhang = s.excess;
        g_Calc.UAUEJahresviertel = s.within;
    } else {
        // As the load of the month sets it, so that the month keeps it as billed: the annual
        // statements net it against the whole compensation.
        g_Calc.UAUEJahresviertel = g_Calc.ErsatzBrutto2Bezug;
    }
    // The load of a month sets these days in every period; the employer's annual report carries
    // the SV period on by them.
    g_Calc.UAUESVTageSZ = g_Calc.ErsatzSVTage;
}

void CSZErsatzPage::OnClear() {
    if (!m_bInitialized) return;
    m_pWerktage->setChecked(true);
    m_pTageProWoche->setEnabled(false);
    m_pSpin->setEnabled(false);
    // Dates and rounding go back to what g_Calc holds, normally the state of the last calculation,
    // instead of being emptied.
    ShowDatesFromCalc();
    for (CNumEdit* edit : {m_pAnspruch, m_pRest, m_pSVTage, m_pZulagen, m_pWR, m_pWR12, m_pUZ, m_pUZ12,
                           m_pUeberstunden, m_pSonstSZ, m_pSonstSZ12, m_pSachbezug, m_pLfdBezug, m_pGesamt,
                           m_pDavonSz, m_pLfd}) {
        edit->setValue(0);
    }
    g_Calc.Jahresviertel = g_Calc.Pensionsjahresviertel = 0;
    g_Calc.ErsatzSVTage = g_Calc.UAUESVTage = 0;
    // Cleared in g_Calc at once, without waiting for OK. Both sets have to go to 0: OnInitDialog
    // falls back on the Ersatz total when the UAUE one is 0, so one left over would bring the old
    // amount back.
    g_Calc.UAUEBrutto2Bezug = g_Calc.UAUEBrutto1Bezug = g_Calc.UAUEDavonSz = 0;
    g_Calc.ErsatzBrutto2Bezug = g_Calc.ErsatzBrutto1Bezug = g_Calc.ErsatzDavonSz = 0;
    g_Calc.JahresviertelRest = g_Calc.JahresviertelUeberhang = 0;
    g_Calc.ErsatzSechstel = 0;
    if (g_Calc.ParamZeitraum >= kNeueBehandlungAbZeitraum) g_Calc.UAUEJahresviertel = 0;
}

std::string CSZErsatzPage::CopyText() const {
    ErsatzCopyValues v;
    v.unit = Unit();
    v.daysAWeek = DaysAWeek();
    // 1 stands for Urlaubsabfindung, 2 for Urlaubsentschädigung and 0 for neither, as under the
    // new treatment.
    v.choice = m_pAbfindung->isChecked() ? 1 : m_pEntschaedigung->isChecked() ? 2 : 0;
    v.exit = m_pAustritt->GetDate();
    v.holidayYearStart = m_pUrlaubsjahr->GetDate();
    v.entitlement = m_pAnspruch->value();
    v.remaining = m_pRest->value();
    v.base = BaseFields().Amounts();
    v.ueberstunden = m_pUeberstunden->value();
    v.zulagen = m_pZulagen->value();
    v.jahresviertel = m_pJahresviertel->value();
    v.total = m_pGesamt->value();
    v.current = m_pLfd->value();
    v.special = m_pDavonSz->value();
    v.svDays = m_pSVTage->value();
    v.daysLine = m_pTageZeile->text().toStdString();
    return ErsatzCopyText(v);
}

void CSZErsatzPage::OnJahresviertelButton() {
    CJahresviertelDlg dialog;
    if (dialog.exec() != QDialog::Accepted) return;
    // Setting the value by code raises no editingFinished, so the calculation is started here; in
    // periods before 2001 it also passes the new base on to the other pages.
    m_pJahresviertel->setValue(dialog.Result());
    Recompute();
}
