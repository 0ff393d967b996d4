#include "benefit_dialogs_lib/CDienstWohnungDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/text/GermanFormat.h"
#include "shared/ui/CNumEdit.h"

namespace {

constexpr int kFirstYear = 2002;
constexpr int kLastYear = 2008;
constexpr double kMaxConstructionYear = 2018;

// Input ids.
constexpr int kYear = 30039, kConstructionYear = 30062, kCategory = 30063, kArea = 30040;
constexpr int kOperatingCostsBox = 30064, kHeatingBox = 30065, kEmployeeHeating = 30057, kRent = 30042;
constexpr int kEmployeeOperatingCosts = 30056;
// Result ids: the square-metre value, then the rent value.
constexpr int kBenefit = 30035, kAreaShown = 30047, kRate = 30048, kProduct = 30049, kSurcharge = 30050;
constexpr int kHeatingCounted = 30061, kOperatingCostBase = 30055, kOperatingCostCut = 30051, kBySquareMetre = 30044;
constexpr int kRentShown = 30058, kRentOperatingCosts = 30059, kRentBase = 30052, kRentAfterCut = 30053;
constexpr int kRentSurcharge = 30054, kRentHeating = 30060, kByRent = 30046;
// Legends and the second group box.
constexpr int kSurchargeLegend = 30007, kRentSurchargeLegend = 30008, kBySquareMetreLegend = 30009;
constexpr int kResultBox = 30004;

}  // namespace

CDienstWohnungDlg::CDienstWohnungDlg(int year, bool showTakeOver, QWidget* parent)
    : DorvaniDialog(QStringLiteral("Sachbezug Dienstwohnung bis 2008"), {1006, 520}, true, parent), m_nYear(year) {
    setObjectName(QStringLiteral("CDienstWohnungDlg"));
    BuildControls(showTakeOver);
    m_pCategory->addItems({QStringLiteral("Hausbesorger"), QStringLiteral("Andere"), QStringLiteral("Eigenheim")});
    m_pCategory->setCurrentIndex(static_cast<int>(dorvani::WohnungCategory::Andere));
    m_nYear = FillYears(*m_pYear, kFirstYear, kLastYear, year);
    LegendStep();
    SwitchField(Field(kEmployeeOperatingCosts), false);
    SwitchField(Field(kEmployeeHeating), false);
    MarkInitialised();
}

CDienstWohnungDlg::~CDienstWohnungDlg() { EndTriggers(); }

void CDienstWohnungDlg::BuildControls(bool showTakeOver) {
    auto* inputs = new QGridLayout;
    int row = 0;
    const auto input = [&](const char* label, QWidget& control) {
        inputs->addWidget(&Label(0, label), row, 0);
        inputs->addWidget(&control, row++, 1);
    };
    m_pYear = &List(kYear);
    input("Abrechnungsjahr", *m_pYear);
    CNumEdit& constructionYear = NumberInput(kConstructionYear, 4, 0);
    constructionYear.SetMax(kMaxConstructionYear);
    constructionYear.setGrouping(false);
    input("Baujahr / Jahr der Generalsanierung", constructionYear);
    m_pCategory = &List(kCategory);
    input("Kategorie", *m_pCategory);
    input("Wohnfläche in m2", NumberInput(kArea, 9, 2));
    inputs->addWidget(&Check(kOperatingCostsBox, "Betriebskosten zahlt Arbeitnehmer"), row++, 0, 1, 2);
    inputs->addWidget(&Check(kHeatingBox, "Heizkosten zahlt Arbeitgeber"), row++, 0, 1, 2);
    input("Vom Arbeitnehmer bez. Heizkosten", NumberInput(kEmployeeHeating, 9, 2));
    input("Vom Arbeitgeber. bez. Miete (incl. BK und MwSt)", NumberInput(kRent, 9, 2));
    input("Vom Arbeitnehmer bez. Betriebskosten", NumberInput(kEmployeeOperatingCosts, 9, 2));
    inputs->addWidget(&Label(0, "Sachbezug"), row, 0);
    inputs->addWidget(&Result(kBenefit), row++, 1);

    m_pResultBox = new QGroupBox(this);
    m_pResultBox->setObjectName(ControlName(kResultBox));
    auto* results = new QGridLayout(m_pResultBox);
    row = 0;
    const auto result = [&](QLabel& legend, QWidget* first, int id) {
        results->addWidget(&legend, row, 0);
        if (first) results->addWidget(first, row, 1);
        results->addWidget(&Result(id), row++, 2);
    };
    results->addWidget(&Result(kAreaShown), row, 0);
    results->addWidget(&Label(0, "m2  x"), row, 1);
    results->addWidget(&Result(kRate), row, 2);
    results->addWidget(&Result(kProduct), row++, 3);
    result(Label(kSurchargeLegend, ""), nullptr, kSurcharge);
    result(Label(0, "- vom Arbeitnehmer bez. Heizkosten"), nullptr, kHeatingCounted);
    result(Label(0, "- Betriebskosten 20% von"), &Result(kOperatingCostBase), kOperatingCostCut);
    result(Label(kBySquareMetreLegend, ""), nullptr, kBySquareMetre);
    result(Label(0, "Gesamtmiete incl. BK"), nullptr, kRentShown);
    result(Label(0, "Abzüglich Betriebskosten"), nullptr, kRentOperatingCosts);
    result(Label(0, "- 25 % von"), &Result(kRentBase), kRentAfterCut);
    result(Label(kRentSurchargeLegend, ""), nullptr, kRentSurcharge);
    result(Label(0, "- vom Arbeitnehmer bez. Heizkosten"), nullptr, kRentHeating);
    result(Label(0, "Wert nach Miete"), nullptr, kByRent);

    auto* columns = new QHBoxLayout(&CurrencyBox());
    columns->addLayout(inputs);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&CurrencyBox());
    layout->addWidget(m_pResultBox);
    layout->addLayout(MakeButtonRow(showTakeOver, QStringLiteral("Abbrechen")));

    OnTrigger(*m_pYear, [this] {
        LegendStep();
        Compute();
    });
    OnTrigger(*m_pCategory, [this] { Compute(); });
    OnTrigger(Box(kOperatingCostsBox), [this] {
        SwitchField(Field(kEmployeeOperatingCosts), Box(kOperatingCostsBox).isChecked());
        Compute();
    });
    OnTrigger(Box(kHeatingBox), [this] {
        SwitchField(Field(kEmployeeHeating), Box(kHeatingBox).isChecked());
        Compute();
    });
    for (int id : {kArea, kConstructionYear, kRent, kEmployeeOperatingCosts, kEmployeeHeating}) {
        OnTrigger(Field(id), [this] { Compute(); });
    }
}

void CDienstWohnungDlg::LegendStep() {
    m_nYear = m_pYear->currentData().toInt();
    m_dHeatingSurcharge = dorvani::WohnungHeatingSurcharge(m_nYear);
    CurrencyBox().setTitle(QStringLiteral("Beträge in EURO"));
    m_pResultBox->setTitle(QStringLiteral("Beträge in EURO"));
    const QString surcharge = QStringLiteral("+ Heizkosten-Zuschlag EURO %1 pro m2")
                                  .arg(QString::fromStdString(platform::formatGermanNumber(m_dHeatingSurcharge, 2)));
    Legend(kSurchargeLegend).setText(surcharge);
    Legend(kRentSurchargeLegend).setText(surcharge);
    Legend(kBySquareMetreLegend).setText(QStringLiteral("Wert nach m2 in EURO"));
}

void CDienstWohnungDlg::Compute() {
    m_dBenefit = 0;
    m_nYear = m_pYear->currentData().toInt();
    dorvani::WohnungBis2008Input input;
    input.year = m_nYear;
    input.constructionYear = Field(kConstructionYear).value();
    input.category = static_cast<dorvani::WohnungCategory>(m_pCategory->currentIndex());
    input.area = Field(kArea).value();
    input.employeePaysOperatingCosts = Box(kOperatingCostsBox).isChecked();
    input.employerPaysHeating = Box(kHeatingBox).isChecked();
    input.employeeHeating = Field(kEmployeeHeating).value();
    input.rent = Field(kRent).value();
    input.employeeOperatingCosts = Field(kEmployeeOperatingCosts).value();
    const dorvani::WohnungBis2008Result r = dorvani::ComputeWohnungBis2008(input);

    const std::pair<int, double> shown[] = {
        {kAreaShown, r.area},
        {kRate, r.rate},
        {kProduct, r.product},
        {kOperatingCostBase, r.operatingCostBase},
        {kOperatingCostCut, r.operatingCostDeduction},
        {kSurcharge, r.surcharge},
        {kHeatingCounted, r.employeeHeating},
        {kBySquareMetre, r.valueBySquareMetre},
        {kRentShown, r.rent},
        {kRentOperatingCosts, r.rentOperatingCosts},
        {kRentBase, r.rentBase},
        {kRentAfterCut, r.rentAfterCut},
        {kRentSurcharge, r.rentSurcharge},
        {kRentHeating, r.rentEmployeeHeating},
        {kByRent, r.valueByRent},
        {kBenefit, r.benefit},
    };
    for (const auto& [id, value] : shown) Field(id).setValue(value);
    m_dBenefit = r.benefit;
    LegendStep();
}

QString CDienstWohnungDlg::ReportText() const {
    const auto text = [this](int id) { return Field(id).GetText(); };
    const auto line = [](const QString& label, const QString& value) { return label + '\t' + value + '\n'; };
    QString report = CurrencyBox().title() + QStringLiteral("\n\n");
    report += line(QStringLiteral("Abrechnungsjahr"), m_pYear->currentText());
    report += line(QStringLiteral("Baujahr"), text(kConstructionYear));
    report += line(QStringLiteral("Kategorie"), m_pCategory->currentText());
    report += line(QStringLiteral("Wohnfläche in m2"), text(kArea));
    report += line(QStringLiteral("Betriebskosten zahlt Arbeitnehmer"), YesNo(Box(kOperatingCostsBox).isChecked()));
    report += line(QStringLiteral("Heizkosten zahlt Arbeitgeber"), YesNo(Box(kHeatingBox).isChecked()));
    if (Field(kEmployeeHeating).value() != 0) {
        report += line(QStringLiteral("Vom Arbeitnehmer bez. Heizkosten"), text(kEmployeeHeating));
    }
    if (Field(kRent).value() != 0) report += line(QStringLiteral("Vom Arbeitgeber bez. Miete (incl. MwSt)"), text(kRent));
    if (Field(kEmployeeOperatingCosts).value() != 0) {
        report += line(QStringLiteral("Vom Arbeitnehmer bez. Betriebskosten"), text(kEmployeeOperatingCosts));
    }
    report += line(QStringLiteral("Sachbezug"), text(kBenefit)) + '\n';

    report += QStringLiteral("Sachbezug nach m2 berechnet\n");
    report += line(QStringLiteral("%1 m2 x %2").arg(text(kAreaShown), text(kRate)), text(kProduct));
    report += line(' ' + Legend(kSurchargeLegend).text(), text(kSurcharge));
    report += line(QStringLiteral(" - vom Arbeitnehmer bez. Heizkosten"), text(kHeatingCounted));
    report += line(QStringLiteral(" - Betriebskosten 20% von %1").arg(text(kOperatingCostBase)), text(kOperatingCostCut));
    report += line(Legend(kBySquareMetreLegend).text(), text(kBySquareMetre)) + '\n';
    if (Field(kRent).value() != 0) {
        report += QStringLiteral("Sachbezug nach Miete berechnet\n");
        report += line(QStringLiteral("Gesamtmiete incl. BK"), text(kRentShown));
        report += line(QStringLiteral(" - Betriebskosten"), text(kRentOperatingCosts));
        report += line(QStringLiteral(" - 25 % von %1").arg(text(kRentBase)), text(kRentAfterCut));
        report += line(' ' + Legend(kRentSurchargeLegend).text(), text(kRentSurcharge));
        report += line(QStringLiteral(" - vom Arbeitnehmer bez. Heizkosten"), text(kRentHeating));
        report += line(QStringLiteral("Wert nach Miete"), text(kByRent)) + '\n';
    }
    return report;
}
