#include "benefit_dialogs_lib/CStockOptionDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

#include "benefit_dialogs_lib/StockOptionBenefit.h"
#include "platform/ui/MessageBox.h"
#include "shared/ui/CDateEdit.h"
#include "shared/ui/CNumEdit.h"

namespace {

constexpr int kGrantDate = 30117, kGranted = 30116, kGrantPrice = 30118;
constexpr int kAcquisitionDate = 30120, kAcquired = 30119, kAcquisitionPrice = 30121, kPricePaid = 30122;
constexpr int kFavouredShares = 30124, kFavouredValue = 30125, kUnfavouredShares = 30126, kUnfavouredValue = 30127;
constexpr int kYears = 30123, kPercent = 30138, kGrantValue = 30139, kAdvantage = 30140, kFavouredAcquired = 30128;
constexpr int kTotalAdvantage = 30135, kIncrease = 30136, kTotalIncrease = 30137, kReduction = 30134;
constexpr int kDeferred = 30132, kDeferral = 30133, kUnfavouredIncrease = 30129, kRemaining = 30130;
constexpr int kTaxedAtAcquisition = 30131;
constexpr int kReliefNote = 30141;  // why a grant from April 2009 is taxed whole

constexpr int kLastSchillingYear = 2001;

constexpr const char* kTooManyShares = "Es können nicht mehr Aktien erworben werden, wie eingeräumt wurden!";
constexpr const char* kAcquiredBeforeGrant = "Ein Erwerb vor der Einräumung ist nicht möglich!";

QString DateParts(const CDateEdit& field) {
    return QStringLiteral("%1.%2.%3").arg(field.day()).arg(field.month()).arg(field.year());
}

}  // namespace

CStockOptionDlg::CStockOptionDlg(int year, bool flag, QWidget* parent)
    : DorvaniDialog(QStringLiteral("Stock Options"), {1020, 565}, true, parent), m_nYear(year), m_bFlag(flag) {
    setObjectName(QStringLiteral("CStockOptionDlg"));
    BuildControls();
    m_pDeferral->setText(m_pGrantDate->isEmpty() ? QString() : DeferralText(m_pGrantDate->year()));
    MarkInitialised();
    m_LastAcquired = std::trunc(Field(kAcquired).value());
    m_LastGrantDate = m_pGrantDate->GetDate();
    m_LastAcquisitionDate = m_pAcquisitionDate->GetDate();
}

CStockOptionDlg::~CStockOptionDlg() {
    EndTriggers();
    // The fields lose their focus while the widgets are torn down, after this part is gone.
    for (QObject* field : {m_pGrantDate, m_pAcquisitionDate}) field->disconnect(this);
}

QString CStockOptionDlg::DeferralText(int year) {
    return QStringLiteral("31.12.%1").arg(year, 4, 10, QLatin1Char('0'));
}

void CStockOptionDlg::BuildControls() {
    const auto date = [this](int id) {
        auto* field = new CDateEdit(this);
        field->setObjectName(ControlName(id));
        field->SetupExtended(2);
        return field;
    };
    m_pGrantDate = date(kGrantDate);
    m_pAcquisitionDate = date(kAcquisitionDate);
    CurrencyBox().setTitle(QStringLiteral("Beträge in ATS"));

    auto* inputs = new QGridLayout;
    inputs->addWidget(&Label(0, "Einräumung"), 0, 1);
    inputs->addWidget(&Label(0, "Erwerb"), 0, 2);
    inputs->addWidget(&Label(0, "Datum"), 1, 0);
    inputs->addWidget(m_pGrantDate, 1, 1);
    inputs->addWidget(m_pAcquisitionDate, 1, 2);
    inputs->addWidget(&Label(0, "Anzahl Aktien"), 2, 0);
    inputs->addWidget(&NumberInput(kGranted, 6, 0), 2, 1);
    inputs->addWidget(&NumberInput(kAcquired, 6, 0), 2, 2);
    inputs->addWidget(&Label(0, "Börsenkurs"), 3, 0);
    inputs->addWidget(&NumberInput(kGrantPrice, 9, 2), 3, 1);
    inputs->addWidget(&NumberInput(kAcquisitionPrice, 9, 2), 3, 2);
    inputs->addWidget(&Label(0, "Kaufpreis"), 4, 0);
    inputs->addWidget(&NumberInput(kPricePaid, 9, 2), 4, 2);

    auto* results = new QGridLayout;
    int row = 0;
    const auto result = [&](const char* label, int id, int decimals) {
        CNumEdit& field = Result(id);
        if (decimals != 2) field.SetupDisplay(0, decimals, false);
        results->addWidget(&Label(0, label), row, 0);
        results->addWidget(&field, row++, 1);
    };
    result("Begünstigter Rahmen: Anzahl", kFavouredShares, 0);
    result("Begünstigter Rahmen: Wert", kFavouredValue, 2);
    result("Nicht begünstigt: Anzahl", kUnfavouredShares, 0);
    result("Nicht begünstigt: Wert", kUnfavouredValue, 2);
    result("Beteiligungsdauer Jahre", kYears, 0);
    result("Dauer in %", kPercent, 2);
    result("Wert bei Einräumung", kGrantValue, 2);
    result("Vorteil pro Aktie", kAdvantage, 2);
    result("Anzahl Aktien", kFavouredAcquired, 0);
    result("Gesamtvorteil", kTotalAdvantage, 2);
    result("Wertsteigerung pro Aktie", kIncrease, 2);
    result("Gesamtwertsteigerung", kTotalIncrease, 2);
    result("Ermässigung (steuerfrei)", kReduction, 2);
    result("Begünstigung", kDeferred, 2);
    m_pDeferral = &Label(kDeferral, "");
    results->addWidget(&Label(0, "gem. § 67 Abs 10 spätestens zu versteuern bis"), row, 0);
    results->addWidget(m_pDeferral, row++, 1);
    result("gem § 67 Abs 10 zu versteuern: Wertsteigerung", kUnfavouredIncrease, 2);
    result("gem § 67 Abs 10 zu versteuern: Vorteil", kRemaining, 2);
    result("Bei Erwerb zu versteuern", kTaxedAtAcquisition, 2);
    m_pReliefNote = &Label(kReliefNote, "");
    m_pReliefNote->setWordWrap(true);
    results->addWidget(m_pReliefNote, row++, 0, 1, 2);

    auto* columns = new QHBoxLayout(&CurrencyBox());
    columns->addLayout(inputs);
    columns->addLayout(results);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&CurrencyBox());
    layout->addLayout(MakeButtonRow(false, QStringLiteral("Beenden")));

    OnTrigger(Field(kGranted), [this] { GrantedCountCheck(); });
    OnTrigger(Field(kAcquired), [this] { AcquiredCountCheck(); });
    for (int id : {kGrantPrice, kAcquisitionPrice, kPricePaid}) OnTrigger(Field(id), [this] { Recompute(); });
    for (CDateEdit* field : {m_pGrantDate, m_pAcquisitionDate}) {
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            if (IsInitialised()) DateCheck(*field);
        });
    }
}

void CStockOptionDlg::GrantedCountCheck() {
    CNumEdit& granted = Field(kGranted);
    if (std::trunc(granted.value()) < std::trunc(Field(kAcquired).value())) {
        platform::ui::showMessage(kTooManyShares);
        granted.setValue(m_LastGranted);
        granted.setFocus();
        return;
    }
    m_LastGranted = std::trunc(granted.value());
    Recompute();
}

void CStockOptionDlg::AcquiredCountCheck() {
    CNumEdit& acquired = Field(kAcquired);
    if (std::trunc(Field(kGranted).value()) < std::trunc(acquired.value())) {
        platform::ui::showMessage(kTooManyShares);
        acquired.setValue(m_LastAcquired);
        acquired.setFocus();
        return;
    }
    m_LastAcquired = std::trunc(acquired.value());
    Recompute();
}

// Only two dates are compared: a date not yet entered leaves the other free, so either may be
// entered first.
void CStockOptionDlg::DateCheck(CDateEdit& changed) {
    const platform::DateTime grant = m_pGrantDate->GetDate();
    const platform::DateTime acquisition = m_pAcquisitionDate->GetDate();
    const bool inOrder = !grant.isValid() || !acquisition.isValid() || acquisition >= grant;
    if (!inOrder) {
        platform::ui::showMessage(kAcquiredBeforeGrant);
        const platform::DateTime& last = &changed == m_pGrantDate ? m_LastGrantDate : m_LastAcquisitionDate;
        changed.SetDate(last, !last.isValid());
        changed.setFocus();
    } else {
        (&changed == m_pGrantDate ? m_LastGrantDate : m_LastAcquisitionDate) = changed.GetDate();
        Recompute();
    }
    const bool euro = m_pAcquisitionDate->year() > kLastSchillingYear;
    CurrencyBox().setTitle(euro ? QStringLiteral("Beträge in EURO") : QStringLiteral("Beträge in ATS"));
}

void CStockOptionDlg::Recompute() {
    dorvani::StockOptionInput input;
    input.grantDate = m_LastGrantDate;
    input.acquisitionDate = m_LastAcquisitionDate;
    input.grantedShares = Field(kGranted).value();
    input.grantPrice = Field(kGrantPrice).value();
    input.acquiredShares = Field(kAcquired).value();
    input.acquisitionPrice = Field(kAcquisitionPrice).value();
    input.pricePaid = Field(kPricePaid).value();
    const dorvani::StockOptionResult r = dorvani::ComputeStockOption(input);
    const std::pair<int, double> shown[] = {
        {kYears, r.years},
        {kPercent, r.reductionPercent},
        {kGrantValue, r.grantValue},
        {kFavouredValue, r.favouredValue},
        {kFavouredShares, r.favouredShares},
        {kUnfavouredShares, r.unfavouredShares},
        {kUnfavouredValue, r.unfavouredValue},
        {kAdvantage, r.advantagePerShare},
        {kFavouredAcquired, r.favouredAcquiredShares},
        {kTotalAdvantage, r.totalAdvantage},
        {kIncrease, r.increasePerShare},
        {kTotalIncrease, r.totalIncrease},
        {kReduction, r.taxFreeReduction},
        {kDeferred, r.deferredBenefit},
        {kUnfavouredIncrease, r.unfavouredIncrease},
        {kRemaining, r.remainingAdvantage},
        {kTaxedAtAcquisition, r.taxedAtAcquisition},
    };
    for (const auto& [id, value] : shown) Field(id).setValue(value);
    m_pDeferral->setText(r.deferralYear == 0 ? QString() : DeferralText(r.deferralYear));
    m_pReliefNote->setText(r.reliefEnded ? QString::fromUtf8(dorvani::kStockOptionReliefEndedText) : QString());
}

QString CStockOptionDlg::ReportText() const {
    const auto text = [this](int id) { return Field(id).GetText(); };
    QString report = QStringLiteral("Stock Options - ab dem 01.01.2001\n\n");
    report += CurrencyBox().title() + "\n\n";
    report += QStringLiteral("\tEinräumung\tErwerb\n");
    report += "Datum\t" + DateParts(*m_pGrantDate) + "\t" + DateParts(*m_pAcquisitionDate) + "\n";
    report += "Anzahl\t" + text(kGranted) + "\t" + text(kAcquired) + "\n";
    report += QStringLiteral("Börsenkurs\t") + text(kGrantPrice) + "\t" + text(kAcquisitionPrice) + "\n";
    report += "Kaufpreis\t\t" + text(kPricePaid) + "\n\n";
    report += QStringLiteral("\tBegünstigter Rahmen\tNicht begünstigt\n");
    report += "Anzahl\t" + text(kFavouredShares) + "\t" + text(kUnfavouredShares) + "\n";
    report += "Wert\t" + text(kFavouredValue) + "\t" + text(kUnfavouredValue) + "\n\n";
    report += "Beteiligungsdauer in Jahren\t" + text(kYears) + "\n";
    report += "Dauer in Prozent\t" + text(kPercent) + "%";
    report += QStringLiteral("\nWert bei Einräumung\t") + text(kGrantValue) + "\n\n";
    report += "Vorteil pro Aktie\t" + text(kAdvantage) + "\n";
    report += "Anzahl\t" + text(kFavouredAcquired) + "\n";
    report += "Gesamtvorteil\t" + text(kTotalAdvantage) + "\n\n";
    report += "Wertsteigerung pro Aktie\t" + text(kIncrease) + "\n";
    report += "Gesamtwertsteigerung\t" + text(kTotalIncrease) + "\n";
    report += QStringLiteral("Ermäßigung (steuerfrei)\t") + text(kReduction) + "\n";
    report += QStringLiteral("Begünstigung\t") + text(kDeferred) + "\n";
    report += "zu versteuern bis\t" + m_pDeferral->text() + "\n\n";
    report += QStringLiteral("gem. § 67 Abs 10 zu versteuern\n");
    report += "Wertsteigerung\t" + text(kUnfavouredIncrease) + "\n";
    report += "Vorteil\t" + text(kRemaining) + "\n";
    report += "Bei Erwerb zu versteuern\t" + text(kTaxedAtAcquisition);
    if (!m_pReliefNote->text().isEmpty()) report += "\n" + m_pReliefNote->text();
    return report;
}
