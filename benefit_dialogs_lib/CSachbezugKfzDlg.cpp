#include "benefit_dialogs_lib/CSachbezugKfzDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "platform/ui/Clock.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/LookupCombos.h"

namespace {

constexpr int kFirstYear = 2002;
constexpr int kLastYear = calc_legal::kLastRuleYear;
// In 2020 the threshold changed with the first registration's month: from April WLTP values.
constexpr int kWltpSwitchYear = 2020;
constexpr int kWltpSwitchMonth = 4;
constexpr double kDefaultCo2 = 150;
constexpr double kPoolDefaultPercent = 2.0;

// Input ids.
constexpr int kYear = 30005, kMonth = 30007, kMonthLabel = 30201, kPool = 30104;
constexpr int kListPrice = 30066, kListPriceLabel = 30207, kContribution = 30071, kContributionLabel = 30208;
constexpr int kAcquisitionYear = 30008, kAcquisitionYearLabel = 30205, kElectric = 30102;
constexpr int kAcquisitionMonth = 30009, kAcquisitionMonthLabel = 30209;
constexpr int kCo2 = 30103, kCo2Label = 30206, kDemonstration = 30070, kLogbook = 30067, kChauffeur = 30069;
constexpr int kKm = 30068, kReimbursement = 30072, kGarage = 30073, kGarageReimbursement = 30084;
constexpr int kCommuting = 30101;
// Result ids.
constexpr int kPercent = 30080, kRemaining = 30098, kShare = 30090, kCapLegend = 30006, kTwelfthLegend = 30010;
constexpr int kExplanation = 30099, kBenefitLSt = 30036, kBenefitSV = 30148;

struct ResultRow {
    const char* label;
    int v1;
    int v2;
};
// The two columns of the result table, top to bottom (the percentage and share rows apart).
constexpr ResultRow kListPriceRow{"Anschaffungspreis (Listenpreis)", 30074, 30088};
constexpr ResultRow kSurchargeRow{"+ Zuschlag Vorführwagen (20%)", 30075, 30089};
constexpr ResultRow kCutRow{"- Kürzung einmaliger Kostenbeitrag", 30076, 30100};
constexpr ResultRow kBaseRow{"Berechnungsgrundlage", 30077, 30091};
constexpr ResultRow kPercentRow{"davon", 30078, 30092};
constexpr ResultRow kReimbursementRow{"- laufende Kostenersätze Kfz", 30083, 30094};
constexpr ResultRow kCappedRow{"", 30081, 30093};
constexpr ResultRow kCarRow{"= SB Kfz Privatnutzung", 30085, 30095};
constexpr ResultRow kGarageRow{"SB Garagenplatz", 30086, 30096};
constexpr ResultRow kGarageReimbursementRow{"- laufende Kostenersätze Garage", 30111, 30112};
constexpr ResultRow kNetGarageRow{"= SB Garagenplatz", 30113, 30114};
constexpr ResultRow kTotalRow{"Sachbezug Kfz/Garage", 30087, 30097};

}  // namespace

CSachbezugKfzDlg::CSachbezugKfzDlg(int year, int month, bool showTakeOver, QWidget* parent)
    : DorvaniDialog(QStringLiteral("Sachbezug - Kfz Privatnutzung"), {1005, 510}, true, parent),
      m_nYear(year),
      m_nMonth(month) {
    setObjectName(QStringLiteral("CSachbezugKfzDlg"));
    BuildControls(showTakeOver);

    SwitchField(Field(kKm), false);
    SwitchField(Field(kGarageReimbursement), false);
    MarkInitialised();

    // A year the lists do not hold has no rules; it is treated like 0, today's year.
    const QDate today = platform::ui::today();
    FillJahrCombo(*m_pYear, kFirstYear, kLastYear, true, today);
    FillJahrCombo(*m_pAcquisitionYear, kFirstYear, kLastYear, true, today);
    if (m_nYear >= kFirstYear && m_nYear <= kLastYear) {
        m_pYear->setCurrentIndex(kLastYear - m_nYear);
        m_pAcquisitionYear->setCurrentIndex(kLastYear - m_nYear);
    }
    m_nYear = m_pYear->currentData().toInt();

    m_pMonth->addItems({QStringLiteral("bis Februar"), QStringLiteral("ab März")});
    m_pMonth->setCurrentIndex(m_nMonth > 2 ? 1 : 0);
    ShowYearControls();
    ParameterStep();
}

CSachbezugKfzDlg::~CSachbezugKfzDlg() { EndTriggers(); }

CNumEdit& CSachbezugKfzDlg::Input(QGridLayout& grid, int row, int labelId, const char* label, int id, int digits,
                                  int decimals) {
    CNumEdit& field = NumberInput(id, digits, decimals);
    grid.addWidget(&Label(labelId, label), row, 0);
    grid.addWidget(&field, row, 1);
    OnTrigger(field, [this] { Compute(); });
    return field;
}

void CSachbezugKfzDlg::BuildControls(bool showTakeOver) {
    auto* inputs = new QGridLayout;
    int row = 0;
    m_pYear = new QComboBox(this);
    m_pYear->setObjectName(ControlName(kYear));
    inputs->addWidget(&Label(0, "Abrechnungsjahr"), row, 0);
    inputs->addWidget(m_pYear, row++, 1);
    m_pMonth = new QComboBox(this);
    m_pMonth->setObjectName(ControlName(kMonth));
    inputs->addWidget(&Label(kMonthLabel, "Abrechnungsmonat"), row, 0);
    inputs->addWidget(m_pMonth, row++, 1);
    inputs->addWidget(&Check(kPool, "Fahrzeugpool"), row++, 0);
    Input(*inputs, row++, kListPriceLabel, "Anschaffungs-/Listenpreis", kListPrice, 9, 2);
    Input(*inputs, row++, kContributionLabel, "Einm. Kostenbeitrag Anschaffung", kContribution, 9, 2);
    m_pAcquisitionYear = new QComboBox(this);
    m_pAcquisitionYear->setObjectName(ControlName(kAcquisitionYear));
    inputs->addWidget(&Label(kAcquisitionYearLabel, "Anschaffungsjahr"), row, 0);
    inputs->addWidget(m_pAcquisitionYear, row++, 1);
    m_pAcquisitionMonth = new QComboBox(this);
    m_pAcquisitionMonth->setObjectName(ControlName(kAcquisitionMonth));
    m_pAcquisitionMonth->addItems({QStringLiteral("bis März"), QStringLiteral("ab April")});
    inputs->addWidget(&Label(kAcquisitionMonthLabel, "Erstzulassung 2020"), row, 0);
    inputs->addWidget(m_pAcquisitionMonth, row++, 1);
    inputs->addWidget(&Check(kElectric, "Elektroantrieb"), row++, 0);
    Input(*inputs, row++, kCo2Label, "CO2-Emission", kCo2, 9, 2).setValue(kDefaultCo2);
    inputs->addWidget(&Check(kDemonstration, "Vorführwagen"), row++, 0);
    inputs->addWidget(&Check(kLogbook, "Fahrtenbuch"), row++, 0);
    inputs->addWidget(&Check(kChauffeur, "Chauffeur"), row++, 0);
    Input(*inputs, row++, 0, "Durchschnitts km monatlich priv.", kKm, 5, 0);
    Input(*inputs, row++, 0, "lfd. Kostenersätze Kfz jährl.", kReimbursement, 9, 2);
    inputs->addWidget(&Check(kGarage, "Kfz-Abstell/Garagenplatz(§ 4a VO)"), row++, 0);
    Input(*inputs, row++, 0, "lfd. Kostenersätze Garage", kGarageReimbursement, 9, 2);
    Input(*inputs, row++, 0, "fiktive Fahrtkosten Arb-Wohn-Arb.", kCommuting, 9, 2);

    auto* results = new QGridLayout;
    row = 0;
    results->addWidget(new QLabel(QStringLiteral("Variante 1"), this), row, 3);
    results->addWidget(new QLabel(QStringLiteral("Variante 2"), this), row++, 4);
    const auto addRow = [&](const ResultRow& r, QLabel& label) {
        results->addWidget(&label, row, 0);
        results->addWidget(&Result(r.v1), row, 3);
        results->addWidget(&Result(r.v2), row++, 4);
    };
    addRow(kListPriceRow, Label(0, kListPriceRow.label));
    addRow(kSurchargeRow, Label(0, kSurchargeRow.label));
    addRow(kCutRow, Label(0, kCutRow.label));
    addRow(kBaseRow, Label(0, kBaseRow.label));
    results->addWidget(&Result(kPercent, 3), row, 1);
    results->addWidget(&Label(0, "%"), row, 2);
    addRow(kPercentRow, Label(0, kPercentRow.label));
    results->addWidget(&Label(0, " Kürzung 12,5 % von"), row, 0);
    results->addWidget(&Result(kRemaining), row, 1);
    results->addWidget(&Label(kTwelfthLegend, "EURO : 12"), row, 2);
    results->addWidget(&Result(kShare), row++, 4);
    addRow(kReimbursementRow, Label(30082, kReimbursementRow.label));
    addRow(kCappedRow, Label(kCapLegend, ""));
    addRow(kCarRow, Label(0, kCarRow.label));
    addRow(kGarageRow, Label(0, kGarageRow.label));
    addRow(kGarageReimbursementRow, Label(0, kGarageReimbursementRow.label));
    addRow(kNetGarageRow, Label(0, kNetGarageRow.label));
    addRow(kTotalRow, Label(0, kTotalRow.label));
    results->addWidget(&Label(0, "Sachbezugbemessung LSt"), row, 0);
    results->addWidget(&Result(kBenefitLSt), row++, 3);
    results->addWidget(&Label(0, "Sachbezugbemessung SV"), row, 0);
    results->addWidget(&Result(kBenefitSV), row++, 3);
    results->addWidget(&Label(kExplanation, ""), row++, 0, 1, 5);

    auto* columns = new QHBoxLayout(&CurrencyBox());
    columns->addLayout(inputs);
    columns->addLayout(results);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&CurrencyBox());
    layout->addLayout(MakeButtonRow(showTakeOver, QStringLiteral("Abbrechen")));

    OnTrigger(*m_pYear, [this] { OnYearOrMonth(); });
    OnTrigger(*m_pMonth, [this] { OnYearOrMonth(); });
    OnTrigger(*m_pAcquisitionYear, [this] {
        ShowYearControls();
        Compute();
    });
    OnTrigger(*m_pAcquisitionMonth, [this] { Compute(); });
    OnTrigger(Box(kChauffeur), [this] { Compute(); });
    OnTrigger(Box(kDemonstration), [this] { Compute(); });
    OnTrigger(Box(kLogbook), [this] {
        SwitchField(Field(kKm), Box(kLogbook).isChecked());
        Compute();
    });
    OnTrigger(Box(kGarage), [this] {
        SwitchField(Field(kGarageReimbursement), Box(kGarage).isChecked());
        Compute();
    });
    OnTrigger(Box(kElectric), [this] {
        ShowYearControls();
        Compute();
    });
    OnTrigger(Box(kPool), [this] { OnPool(); });
}

dorvani::KfzInput CSachbezugKfzDlg::ReadInput() const {
    dorvani::KfzInput input;
    input.year = m_nYear;
    input.month = m_nMonth;
    input.pool = Box(kPool).isChecked();
    input.listPrice = Field(kListPrice).value();
    input.contribution = Field(kContribution).value();
    input.acquisitionYear = m_pAcquisitionYear->currentData().toInt();
    input.acquisitionMonth = m_pAcquisitionMonth->currentIndex() == 1 ? kWltpSwitchMonth : 1;
    input.electric = Box(kElectric).isChecked();
    input.co2 = Field(kCo2).value();
    input.demonstrationCar = Box(kDemonstration).isChecked();
    input.logbook = Box(kLogbook).isChecked();
    input.chauffeur = Box(kChauffeur).isChecked();
    input.privateKm = Field(kKm).value();
    input.yearlyReimbursement = Field(kReimbursement).value();
    input.garage = Box(kGarage).isChecked();
    input.garageReimbursement = Field(kGarageReimbursement).value();
    input.notionalCommutingCosts = Field(kCommuting).value();
    return input;
}

void CSachbezugKfzDlg::ParameterStep() {
    CurrencyBox().setTitle(QStringLiteral("Beträge in EURO"));
    Legend(kTwelfthLegend).setText(QStringLiteral("EURO : 12"));
    Legend(kCapLegend).setText(QString::fromStdString(dorvani::KfzCapLegend(dorvani::KfzParametersFor(ReadInput()))));
}

void CSachbezugKfzDlg::Compute() {
    ParameterStep();
    const dorvani::KfzResult result = dorvani::ComputeKfzBenefit(ReadInput());
    const auto show = [this](const ResultRow& row, double v1, double v2) {
        Field(row.v1).setValue(v1);
        Field(row.v2).setValue(v2);
    };
    const dorvani::KfzVariant& a = result.v1;
    const dorvani::KfzVariant& b = result.v2;
    show(kListPriceRow, a.listPrice, b.listPrice);
    show(kSurchargeRow, a.surcharge, b.surcharge);
    show(kCutRow, a.contributionCut, b.contributionCut);
    show(kBaseRow, a.base, b.base);
    show(kPercentRow, a.percentAmount, b.percentAmount);
    show(kReimbursementRow, result.monthlyReimbursement, result.hasVariant2 ? result.monthlyReimbursement : 0);
    show(kCappedRow, a.carBenefit, b.carBenefit);
    show(kCarRow, a.carBenefit, b.carBenefit);
    show(kGarageRow, a.garageValue, b.garageValue);
    show(kGarageReimbursementRow, a.garageReimbursement, b.garageReimbursement);
    show(kNetGarageRow, a.netGarage, b.netGarage);
    show(kTotalRow, a.total, b.total);
    Field(kPercent).setValue(result.percentInUse);
    Field(kRemaining).setValue(result.remainingContribution);
    Field(kShare).setValue(result.monthlyShare);
    Field(kBenefitLSt).setValue(result.benefitWageTax);
    Field(kBenefitSV).setValue(result.benefitSocialInsurance);
    Legend(kExplanation).setText(QString::fromStdString(result.logbookExplanation));

    m_dBenefitLSt = result.benefitWageTax;
    m_dBenefitSV = result.benefitSocialInsurance;
    m_dNotionalCommutingCosts = result.notionalCommutingCosts;
}

void CSachbezugKfzDlg::OnYearOrMonth() {
    m_nYear = m_pYear->currentData().toInt();
    m_nMonth = m_pMonth->currentIndex() + 2;
    // Leaving the pool years ends pool mode in full, so the boxes it disabled come back.
    if (!dorvani::KfzHasModes(m_nYear) && Box(kPool).isChecked()) {
        Box(kPool).setChecked(false);
        SetPoolMode(false);
    }
    ShowYearControls();
    Compute();
}

void CSachbezugKfzDlg::OnPool() {
    SetPoolMode(Box(kPool).isChecked());
    ShowYearControls();
    Compute();
}

void CSachbezugKfzDlg::SetPoolMode(bool pool) {
    Legend(kListPriceLabel).setText(pool ? QStringLiteral("Durchschnitts Anschaffungskosten")
                                               : QStringLiteral("Anschaffungs-/Listenpreis"));
    Legend(kContributionLabel).setText(pool ? QStringLiteral("Durchschnitts Prozentsatz")
                                                  : QStringLiteral("Einm. Kostenbeitrag Anschaffung"));
    Legend(kCo2Label).setText(pool ? QStringLiteral("max. Prozentsatz im Pool") : QStringLiteral("CO2-Emission"));
    Field(kCo2).setValue(pool ? kPoolDefaultPercent : kDefaultCo2);
    Field(kContribution).setValue(0);
}

void CSachbezugKfzDlg::ShowYearControls() {
    const bool modes = dorvani::KfzHasModes(m_nYear);
    const bool pool = Box(kPool).isChecked();
    m_pMonth->setVisible(m_nYear == 2014);
    Legend(kMonthLabel).setVisible(m_nYear == 2014);
    Box(kPool).setVisible(modes);
    Legend(kAcquisitionYearLabel).setEnabled(modes && !pool);
    m_pAcquisitionYear->setEnabled(modes && !pool);
    const bool switchYear = m_pAcquisitionYear->currentData().toInt() == kWltpSwitchYear;
    m_pAcquisitionMonth->setVisible(switchYear);
    Legend(kAcquisitionMonthLabel).setVisible(switchYear);
    m_pAcquisitionMonth->setEnabled(modes && !pool);
    Legend(kAcquisitionMonthLabel).setEnabled(modes && !pool);
    Box(kElectric).setEnabled(modes && !pool);
    Box(kDemonstration).setEnabled(!pool);
    // In the pool the CO2 field holds the pool's highest percentage.
    const bool co2 = modes && (pool || !Box(kElectric).isChecked());
    Legend(kCo2Label).setEnabled(co2);
    Field(kCo2).setEnabled(co2);
}

QString CSachbezugKfzDlg::ReportText() const {
    const auto text = [this](int id) { return Field(id).GetText(); };
    const auto line = [](const QString& label, const QString& value) { return label + '\t' + value + '\n'; };
    const auto columns = [&](const QString& label, const ResultRow& row) {
        return label + '\t' + text(row.v1) + '\t' + text(row.v2) + '\n';
    };
    const bool modes = dorvani::KfzHasModes(m_nYear);
    QString report = CurrencyBox().title() + QStringLiteral("\n\n");
    report += line(QStringLiteral("Abrechnungsjahr"), m_pYear->currentText());
    if (Box(kPool).isChecked()) {
        report += line(QStringLiteral("Fahrzeugpool"), YesNo(true));
        report += line(QStringLiteral("Durchschnitts Anschaffungskosten"), text(kListPrice));
        report += line(QStringLiteral("Durchschnitts Prozentsatz"), text(kContribution));
        report += line(QStringLiteral("max. Prozentsatz im Pool"), text(kCo2));
    } else {
        report += line(QStringLiteral("Anschaffungs-/Listenpreis"), text(kListPrice));
        if (Field(kContribution).value() != 0) {
            report += line(QStringLiteral("Einmaliger Kostenbeitrag für Anschaffung"), text(kContribution));
        }
        if (modes) {
            report += line(QStringLiteral("Fahrzeugpool"), YesNo(false));
            report += line(QStringLiteral("Anschaffungsjahr"), m_pAcquisitionYear->currentText());
            if (m_pAcquisitionMonth->isVisibleTo(this)) {
                report += line(QStringLiteral("Erstzulassung 2020"), m_pAcquisitionMonth->currentText());
            }
            report += line(QStringLiteral("Elektroantrieb"), YesNo(Box(kElectric).isChecked()));
            if (!Box(kElectric).isChecked()) report += line(QStringLiteral("CO2-Emision"), text(kCo2));
        }
        report += line(QStringLiteral("Vorführwagen"), YesNo(Box(kDemonstration).isChecked()));
    }
    report += line(QStringLiteral("Fahrtenbuch"), YesNo(Box(kLogbook).isChecked()));
    report += line(QStringLiteral("Chauffeur"), YesNo(Box(kChauffeur).isChecked()));
    if (Box(kLogbook).isChecked()) report += line(QStringLiteral("Durchchschnitts km monatlich privat"), text(kKm));
    if (Field(kReimbursement).value() != 0) {
        report += line(QStringLiteral("Laufende Kostenersätze Kfz jährlich"), text(kReimbursement));
    }
    report += line(QStringLiteral("Kfz-Abstell-/Garagenplatz (§ 4a VO)"), YesNo(Box(kGarage).isChecked()));
    if (Field(kGarageReimbursement).value() != 0) {
        report += line(QStringLiteral("Laufende Kostenersätze Garage"), text(kGarageReimbursement));
    }
    if (Field(kCommuting).value() != 0) {
        report += line(QStringLiteral("fiktive Fahrtkosten Wohnung - Arbeit - Wohnung"), text(kCommuting));
    }
    report += '\n' + line(QStringLiteral("Sachbezugbemessung SV"), text(kBenefitSV));
    report += line(QStringLiteral("Sachbezugbemessung LSt."), text(kBenefitLSt)) + '\n';

    const QString explanation = Legend(kExplanation).text();
    if (!explanation.isEmpty()) return report + explanation + QStringLiteral("\n\n");
    report += QStringLiteral("Berechnung nach\tVariante 1\tVariante 2\n");
    report += columns(QStringLiteral("Anschaffungs-/Listenpreis"), kListPriceRow);
    report += columns(QStringLiteral(" + Zuschlag Vorführwagen (20%)"), kSurchargeRow);
    report += columns(QStringLiteral(" - Kürzung einmaliger Kostenbeitrag"), kCutRow);
    report += columns(QStringLiteral("Berechnungsgrundlage"), kBaseRow);
    report += columns(QStringLiteral("davon %1 %").arg(text(kPercent)), kPercentRow);
    if (!modes) {
        report += QStringLiteral("Kürzung 12,5 % von %1 %2\t \t%3\n")
                      .arg(text(kRemaining), Legend(kTwelfthLegend).text(), text(kShare));
    }
    report += columns(QStringLiteral(" - laufende Kostenersätze Kfz"), kReimbursementRow);
    report += columns(Legend(kCapLegend).text(), kCappedRow);
    report += columns(QStringLiteral("Sachbezug Privatnutzung Kfz"), kCarRow);
    report += columns(QStringLiteral("Sachbezug Garagenplatz"), kGarageRow);
    report += columns(QStringLiteral(" - laufende Kostenersätze Garagenplatz"), kGarageReimbursementRow);
    report += columns(QStringLiteral("Sachbezug Garagenplatz"), kNetGarageRow);
    report += columns(QStringLiteral("Sachbezug Kfz+Garage"), kTotalRow) + '\n';
    return report;
}
