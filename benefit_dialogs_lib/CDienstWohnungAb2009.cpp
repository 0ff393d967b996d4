/*
 * Shows a dialog that works out the taxable benefit of a company flat from 2009 on and can put the
 * calculation into a text report. The constructor builds the controls, fills the lists and runs
 * the first calculation; after that each input's trigger adjusts dependent controls where needed
 * and ends in Compute. Compute gathers the inputs, leaves the arithmetic to
 * dorvani::ComputeWohnungAb2009 and writes amounts and legends back into the controls. ReportText
 * calculates nothing and reads those same controls, so it reflects the last Compute. Legends are
 * split between YearStep, RentedLegends and Compute, which therefore have to run together when the
 * year or the rented box changes.
 */
#include "benefit_dialogs_lib/CDienstWohnungAb2009.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "shared/ui/CNumEdit.h"

namespace {

constexpr int kFirstYear = 2009;
constexpr int kLastYear = calc_legal::kLastRuleYear;
// Up to and including this year the December 2008 amount can be entered; from 2012 on YearStep
// sets it to zero and disables it.
constexpr int kLastPhaseInYear = 2011;
// Both limits are in m2 and here only decide which check boxes are enabled. The calculation
// receives the area itself, not the outcome of these comparisons.
constexpr double kSmallApartmentLimit = 40;
constexpr double kFreeAreaLimit = 30;

// Input ids.
constexpr int kYear = 30039, kState = 5198, kArea = 30040, kNearWorkplace = 30071, kShortUse = 30070;
// Controls are created under these numbers and later found by them through Field, Box and Legend,
// so the numbers must stay distinct within the dialog.
constexpr int kBelowStandard = 30068, kCaretaker = 30069, kRented = 30067, kRent = 30042, kRentLegend = 30198;
constexpr int kOperatingCostsBox = 30064, kEmployeeOperatingCosts = 30056, kHeatingBox = 30155;
constexpr int kTotalHeating = 30065, kEmployeeHeating = 30057, kDecember2008 = 30066, kDecember2008Legend = 30197;
// Comparison value 1: legend and field of each row.
constexpr int kValue0Legend = 30168, kValue0 = 30158, kBelowStandardLegend = 30165, kBelowStandardCut = 30160;
constexpr int kValue1 = 30170, kCaretakerLegend = 30166, kCaretakerCut = 30161, kValue2Legend = 30171, kValue2 = 30172;
constexpr int kOperatingCostLegend = 30167, kOperatingCostCut = 30162, kValue3Legend = 30200, kValue3 = 30163;
// Comparison value 2, top to bottom.
constexpr int kBlock2Legends[5] = {30173, 30175, 30193, 30179, 30180};
// Entry i belongs to legend i above and to block2[i] of the result, so the two arrays and the
// result must keep the same order.
constexpr int kBlock2Fields[5] = {30174, 30025, 30176, 30177, 30178};
// The benefit.
constexpr int kTakenLegend = 30181, kTaken = 30182, kHeatingLegend = 30199, kHeating = 30184;
constexpr int kEmployeeHeatingShown = 30186, kBenefit = 30035, kPhaseInLegend = 30201, kPhasedIn = 30036;
constexpr int kNote1 = 30202, kNote2 = 30203, kNoteTitle = 30204, kResultBox = 30004;

// "%.2f" with a decimal comma and no grouping, as the legends show numbers.
QString Fixed2(double value) { return QString::asprintf("%.2f", value).replace('.', ','); }

// The format must hold exactly one floating-point placeholder and write a literal percent sign as
// %%. "- %.0f %% Abschlag Hausbesorger" with 35 becomes "- 35 % Abschlag Hausbesorger".
QString Percent0(const char* format, double percent) { return QString::asprintf(format, percent); }

// The pointers refer to string literals, which live as long as the program, so the struct can be
// returned and copied freely. The texts are UTF-8 and are converted when they are set.
struct PhaseInTexts {
    const char* legend;
    const char* note1;
    const char* note2;
};

// The legend of the phased benefit and the notes naming the two other phase-in years.
PhaseInTexts PhaseInTextsFor(int year) {
    switch (year) {
        case 2009: return {"Sachbezug nach 25 % Einschleifung", "2010 50 % Einschleifung", "2011 75 % Einschleifung"};
        case 2010: return {"Sachbezug nach 50 % Einschleifung", "2009 25 % Einschleifung", "2011 75 % Einschleifung"};
        case 2011: return {"Sachbezug nach 75 % Einschleifung", "2009 25 % Einschleifung", "2010 50 % Einschleifung"};
        // Years after 2011 land here and get a legend without a percentage.
        default: return {"Sachbezug nach Einschleifung", "2009 25 % Einschleifung", "2011 75 % Einschleifung"};
    }
}

}  // namespace

// The order matters: the controls must exist before the lists are filled, and both lists need a
// selection before YearStep, because it reads the year from its list and calls Compute, which
// reads the state.
CDienstWohnungAb2009::CDienstWohnungAb2009(int year, bool showTakeOver, QWidget* parent)
    : DorvaniDialog(QStringLiteral("Sachbezug Dienstwohnung ab 2009"), {1006, 521}, true, parent), m_nYear(year) {
    setObjectName(QStringLiteral("CDienstWohnungAb2009"));
    BuildControls(showTakeOver);
    // Compute casts the list index straight to dorvani::WohnungState, so these entries must stay
    // in the order of that enum. Sorting them or inserting one would calculate with another
    // state's values.
    m_pState->addItems({QStringLiteral("Vorarlberg"), QStringLiteral("Tirol"), QStringLiteral("Salzburg"),
                        QStringLiteral("Kärnten"), QStringLiteral("Oberösterreich"), QStringLiteral("Niederösterreich"),
                        QStringLiteral("Steiermark"), QStringLiteral("Burgenland"), QStringLiteral("Wien")});
    m_pState->setCurrentIndex(static_cast<int>(dorvani::WohnungState::Tirol));
    m_nYear = FillYears(*m_pYear, kFirstYear, kLastYear, year);
    // These three amounts depend on the operating costs and heating boxes, whose triggers switch
    // them on, so they start switched off.
    for (int id : {kEmployeeOperatingCosts, kTotalHeating, kEmployeeHeating}) SwitchField(Field(id), false);
    // Sets the legends that Compute leaves alone, so that none is still empty when the dialog
    // first appears.
    RentedLegends();
    YearStep();
    MarkInitialised();
}

// The trigger handlers capture this object and use its members, so they are ended before anything
// of it is destroyed.
CDienstWohnungAb2009::~CDienstWohnungAb2009() { EndTriggers(); }

// Lays out inputs on the left and results on the right, then connects the triggers. Result legends
// created with an empty text are filled later by YearStep, RentedLegends or Compute.
void CDienstWohnungAb2009::BuildControls(bool showTakeOver) {
    auto* inputs = new QGridLayout;
    int row = 0;
    // The three helper lambdas share the row counter by reference, and each advances it once per
    // line, so controls appear in the order of the calls.
    const auto input = [&](QLabel& label, QWidget& control) {
        inputs->addWidget(&label, row, 0);
        inputs->addWidget(&control, row++, 1);
    };
    const auto box = [&](int id, const char* text) { inputs->addWidget(&Check(id, text), row++, 0, 1, 2); };
    m_pYear = &List(kYear);
    input(Label(30037, "Abrechnungsjahr"), *m_pYear);
    m_pState = &List(kState);
    input(Label(30194, "Bundesland"), *m_pState);
    input(Label(30189, "Wohnfläche in m2"), NumberInput(kArea, 9, 2));
    box(kNearWorkplace, "Nähe zum Arbeitsplatz im Interesse des Arbeitgebers");
    box(kShortUse, "Nutzung weniger als 12 Monate");
    box(kBelowStandard, "unter Standard einer Normwohnung");
    box(kCaretaker, "Hausbesorger");
    box(kRented, "Mietwohnung");
    input(Label(kRentLegend, "fremdüblicher Mietzins"), NumberInput(kRent, 9, 2));
    box(kOperatingCostsBox, "Betriebskosten zahlt Arbeitnehmer");
    input(Label(30191, "Vom Arbeitnehmer bez. Betriebskosten"), NumberInput(kEmployeeOperatingCosts, 9, 2));
    box(kHeatingBox, "Heizkosten zahlt Arbeitgeber");
    input(Label(30190, "Heizkosten gesamt"), NumberInput(kTotalHeating, 9, 2));
    input(Label(30183, "Vom Arbeitnehmer bez. Heizkosten"), NumberInput(kEmployeeHeating, 9, 2));
    input(Label(kDecember2008Legend, "Sachbezug Dezember 2008"), NumberInput(kDecember2008, 9, 2));
    inputs->addWidget(&Label(kNoteTitle, "Einschleifung Sachbezug 12/2008:"), row++, 0, 1, 2);
    inputs->addWidget(&Label(kNote1, ""), row++, 0, 1, 2);
    inputs->addWidget(&Label(kNote2, ""), row++, 0, 1, 2);

    // The dialog is only the first parent; adding the box to the columns layout below moves it
    // into the currency box.
    auto* resultBox = new QGroupBox(QStringLiteral("Beträge in EUR"), this);
    resultBox->setObjectName(ControlName(kResultBox));
    auto* results = new QGridLayout(resultBox);
    // The results have a grid of their own, so the shared counter starts again at the top.
    row = 0;
    const auto result = [&](int legendId, const char* legend, int id) {
        results->addWidget(&Label(legendId, legend), row, 0);
        results->addWidget(&Result(id), row++, 1);
    };
    result(kValue0Legend, "", kValue0);
    result(kBelowStandardLegend, "", kBelowStandardCut);
    result(30169, "Zwischensumme", kValue1);
    result(kCaretakerLegend, "", kCaretakerCut);
    result(kValue2Legend, "", kValue2);
    result(kOperatingCostLegend, "", kOperatingCostCut);
    result(kValue3Legend, "", kValue3);
    for (int i = 0; i < 5; ++i) result(kBlock2Legends[i], "", kBlock2Fields[i]);
    result(kTakenLegend, "", kTaken);
    result(kHeatingLegend, "", kHeating);
    result(30185, "- Heizkosten Arbeitnehmer", kEmployeeHeatingShown);
    result(30192, "Sachbezug", kBenefit);
    result(kPhaseInLegend, "", kPhasedIn);

    CurrencyBox().setTitle(QStringLiteral("Beträge in EUR"));
    auto* columns = new QHBoxLayout(&CurrencyBox());
    columns->addLayout(inputs);
    columns->addWidget(resultBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&CurrencyBox());
    layout->addLayout(MakeButtonRow(showTakeOver, QStringLiteral("Abbrechen")));

    OnTrigger(*m_pYear, [this] { YearStep(); });
    OnTrigger(*m_pState, [this] { Compute(); });
    for (int id : {kBelowStandard, kCaretaker, kShortUse}) OnTrigger(Box(id), [this] { Compute(); });
    // Whether the short-use box is enabled depends on this one, so the enabling is refreshed
    // before calculating.
    OnTrigger(Box(kNearWorkplace), [this] {
        EnablingStep();
        Compute();
    });
    OnTrigger(Box(kRented), [this] { RentedStep(); });
    // The amount field is switched first, so that Compute reads it in its new state.
    OnTrigger(Box(kOperatingCostsBox), [this] {
        SwitchField(Field(kEmployeeOperatingCosts), Box(kOperatingCostsBox).isChecked());
        Compute();
    });
    OnTrigger(Box(kHeatingBox), [this] {
        // Total heating costs can be entered only for a rented flat whose heating the employer
        // pays. RentedStep repeats this condition for changes of the other box, so the two must
        // stay alike.
        SwitchField(Field(kTotalHeating), Box(kHeatingBox).isChecked() && Box(kRented).isChecked());
        SwitchField(Field(kEmployeeHeating), Box(kHeatingBox).isChecked());
        Compute();
    });
    // The area decides whether both small-apartment boxes are enabled, so each change goes through
    // EnablingStep as well.
    OnTrigger(Field(kArea), [this] {
        EnablingStep();
        Compute();
    });
    for (int id : {kRent, kEmployeeOperatingCosts, kEmployeeHeating, kTotalHeating, kDecember2008}) {
        OnTrigger(Field(id), [this] { Compute(); });
    }
}

// Brings everything that depends on the year up to date and then recalculates. It also serves as
// the last step of the constructor's set-up.
void CDienstWohnungAb2009::YearStep() {
    m_nYear = m_pYear->currentData().toInt();
    const bool phaseIn = m_nYear <= kLastPhaseInYear;
    // Compute passes this amount on whatever the year, so it is cleared when the phase-in is over.
    // Changing from 2011 to 2012 and back therefore leaves 0, not the earlier entry.
    if (!phaseIn) Field(kDecember2008).setValue(0);
    Field(kDecember2008).setEnabled(phaseIn);
    Legend(kDecember2008Legend).setEnabled(phaseIn);
    const PhaseInTexts texts = PhaseInTextsFor(m_nYear);
    Legend(kPhaseInLegend).setText(QString::fromUtf8(texts.legend));
    Legend(kNote1).setText(QString::fromUtf8(texts.note1));
    Legend(kNote2).setText(QString::fromUtf8(texts.note2));
    EnablingStep();
    Compute();
}

// The check marks stay as they are; a disabled box still counts only where the rules know it.
void CDienstWohnungAb2009::EnablingStep() {
    const bool rules = dorvani::WohnungHasSmallApartmentRules(m_pYear->currentData().toInt());
    const double area = Field(kArea).value();
    // The limit itself still counts as small, and so does an area of 0, which is what an empty
    // input amounts to.
    const bool small = area <= kSmallApartmentLimit;
    Box(kNearWorkplace).setEnabled(rules && small);
    // Short use matters only above 30 and up to 40 m2. In a year with these rules and with the
    // first box ticked, 35 m2 enables both boxes, 30 m2 only the first and 40.01 m2 neither.
    Box(kShortUse).setEnabled(rules && small && area > kFreeAreaLimit && Box(kNearWorkplace).isChecked());
}

// Handles a change of the rented box. The legends come before Compute, which completes the ones
// RentedLegends leaves out.
void CDienstWohnungAb2009::RentedStep() {
    SwitchField(Field(kTotalHeating), Box(kHeatingBox).isChecked() && Box(kRented).isChecked());
    RentedLegends();
    Compute();
}

// Sets the legends that depend only on the rented box. Compute writes the others of the second
// block: entry 3 in both cases, and entries 1 and 4 when the flat is not rented. Between them, no
// text of the other case remains after a change.
void CDienstWohnungAb2009::RentedLegends() {
    if (Box(kRented).isChecked()) {
        Legend(kRentLegend).setText(QStringLiteral("Vom Arbeitgeber bezahlte Miete (inkl. BK)"));
        Legend(kBlock2Legends[0]).setText(QStringLiteral("Miete (inkl. BK)"));
        Legend(kBlock2Legends[1]).setText(QStringLiteral("- Betriebskosten Arbeitnehmer"));
        Legend(kBlock2Legends[2]).setText(QStringLiteral("Zwischensumme"));
        Legend(kBlock2Legends[4]).setText(QStringLiteral("Vergleichswert 2"));
    } else {
        Legend(kRentLegend).setText(QStringLiteral("fremdüblicher Mietzins"));
        Legend(kBlock2Legends[0]).setText(QStringLiteral("fremdüblicher Mietzins"));
        Legend(kBlock2Legends[2]).setText(QStringLiteral("Vergleichswert 2"));
    }
}

// Copies the controls into the input, calculates, and shows the result. Check marks are passed on
// even when their box is disabled, so the called calculation has to decide whether they apply.
void CDienstWohnungAb2009::Compute() {
    m_nYear = m_pYear->currentData().toInt();
    dorvani::WohnungAb2009Input input;
    input.year = m_nYear;
    input.state = static_cast<dorvani::WohnungState>(m_pState->currentIndex());
    input.area = Field(kArea).value();
    input.nearWorkplace = Box(kNearWorkplace).isChecked();
    input.lessThanTwelveMonths = Box(kShortUse).isChecked();
    input.belowStandard = Box(kBelowStandard).isChecked();
    input.caretaker = Box(kCaretaker).isChecked();
    input.rented = Box(kRented).isChecked();
    input.rent = Field(kRent).value();
    input.employeePaysOperatingCosts = Box(kOperatingCostsBox).isChecked();
    input.employeeOperatingCosts = Field(kEmployeeOperatingCosts).value();
    input.employerPaysHeating = Box(kHeatingBox).isChecked();
    input.totalHeating = Field(kTotalHeating).value();
    input.employeeHeating = Field(kEmployeeHeating).value();
    input.december2008 = Field(kDecember2008).value();
    const dorvani::WohnungAb2009Result r = dorvani::ComputeWohnungAb2009(input);

    // An area of 65 and a rent of 6.5 per m2 show as "65,00 m2 x 6,50".
    Legend(kValue0Legend).setText(QStringLiteral("%1 m2 x %2").arg(Fixed2(input.area), Fixed2(r.standardRent)));
    Legend(kBelowStandardLegend).setText(Percent0("- %.0f %% Abschlag unter Normwohnung", r.belowStandardPercent));
    Legend(kCaretakerLegend).setText(Percent0("- %.0f %% Abschlag Hausbesorger", r.caretakerPercent));
    Legend(kOperatingCostLegend)
        .setText(Percent0("- %.0f %% Abschlag Betriebskosten zahlt Arbeitnehmer", r.operatingCostPercent));
    // For a rented flat the operating cost cut is part of comparison value 1, which is then
    // value3. Otherwise comparison value 1 is already complete in value2 and the cut only follows
    // it, so the two legends swap.
    Legend(kValue2Legend).setText(input.rented ? QStringLiteral("Zwischensumme") : QStringLiteral("Vergleichswert 1"));
    Legend(kValue3Legend).setText(input.rented ? QStringLiteral("Vergleichswert 1") : QStringLiteral("Zwischensumme"));
    if (input.rented) {
        Legend(kBlock2Legends[3]).setText(QStringLiteral("- 25 %"));
    } else {
        Legend(kBlock2Legends[1]).setText(QStringLiteral("- 25 %"));
        Legend(kBlock2Legends[3]).setText(QStringLiteral("Untergrenze (50 % von Vergleichswert 1)"));
        Legend(kBlock2Legends[4]).setText(QStringLiteral("Obergrenze (200 % von Vergleichswert 1)"));
    }
    // Names the source of the amount taken. The operating cost addition appears only for a flat
    // that is not rented, because for a rented one comparison value 1 already includes that cut.
    QString taken = r.takenFromComparison2 ? QStringLiteral("Vergleichswert 2")
                    : !input.rented && r.operatingCostPercent > 0
                        ? QStringLiteral("Vergleichswert 1 - Betriebskosten Arbeitnehmer")
                        : QStringLiteral("Vergleichswert 1");
    // With no area there is no amount to reduce, so the reduction is left out of the legend. A
    // reduction of 35 appends "abzügl. 35,00 % Abschlag".
    if (r.reductionPercent > 0 && input.area > 0) {
        taken = QStringLiteral("%1 abzügl. %2 % Abschlag").arg(taken, Fixed2(r.reductionPercent));
    }
    Legend(kTakenLegend).setText(taken);
    // Entered total costs take precedence. Without them, a heating amount of zero gets the bare
    // legend, and any other amount is explained as area times the year's surcharge per m2.
    Legend(kHeatingLegend)
        .setText(input.totalHeating > 0 ? QStringLiteral("+ Heizkosten gesamt")
                 : r.heating == 0       ? QStringLiteral("+ Heizkosten")
                                        : QStringLiteral("+ Heizkostenzuschlag %1 m2 x %2")
                                              .arg(Fixed2(input.area),
                                                   Fixed2(dorvani::WohnungHeatingSurcharge(m_nYear))));

    // Pairs each result field with its value; the second comparison block follows separately
    // because it is an array. A new result field needs an entry here, or it keeps its old content.
    const std::pair<int, double> shown[] = {
        {kValue0, r.value0},
        {kBelowStandardCut, r.belowStandardDeduction},
        {kValue1, r.value1},
        {kCaretakerCut, r.caretakerDeduction},
        {kValue2, r.value2},
        {kOperatingCostCut, r.operatingCostDeduction},
        {kValue3, r.value3},
        {kTaken, r.taken},
        {kHeating, r.heating},
        {kEmployeeHeatingShown, r.employeeHeating},
        {kBenefit, r.benefitBeforePhaseIn},
        {kPhasedIn, r.phasedIn},
    };
    for (const auto& [id, value] : shown) Field(id).setValue(value);
    for (int i = 0; i < 5; ++i) Field(kBlock2Fields[i]).setValue(r.block2[i]);

    // A phased amount of exactly zero means there is nothing to phase in: the field's text turns
    // pale, its legend is disabled and the notes disappear.
    const bool phased = r.phasedIn != 0;
    CNumEdit& phasedField = Field(kPhasedIn);
    // Starts from the field's own palette, so only the text colour changes. The new colour comes
    // from the application's default palette, which lets the field return to normal after having
    // been pale.
    QPalette colours = phasedField.palette();
    colours.setColor(QPalette::Text, QPalette().color(phased ? QPalette::WindowText : QPalette::Mid));
    phasedField.setPalette(colours);
    Legend(kPhaseInLegend).setEnabled(phased);
    for (int id : {kNote1, kNote2, kNoteTitle}) Legend(id).setVisible(phased);
    // Kept apart from the fields, which show the amounts before and after phase-in separately.
    // Each Compute sets it, so it belongs to the inputs currently shown.
    m_dBenefit = r.benefit;
}

// Builds the report as lines of label, tab and value under section headings. Many labels are read
// from the legends, so the report follows the wording Compute and RentedLegends chose for this
// case.
QString CDienstWohnungAb2009::ReportText() const {
    const auto text = [this](int id) { return Field(id).GetText(); };
    const auto line = [](const QString& label, const QString& value) { return label + '\t' + value + '\n'; };
    const auto legendLine = [&](int legend, int field) { return line(Legend(legend).text(), text(field)); };
    // Leaves out optional amounts that are zero or whose field is switched off, so a leftover
    // number in a disabled field does not get into the report.
    const auto shownAndSet = [this](int id) { return Field(id).value() != 0 && Field(id).isEnabled(); };
    QString report = QStringLiteral("Beträge in EURO\n\n");
    report += line(QStringLiteral("Abrechnungsjahr"), m_pYear->currentText());
    report += line(QStringLiteral("Bundesland"), m_pState->currentText());
    report += line(QStringLiteral("Wohnfläche in m2"), text(kArea));
    report += line(QStringLiteral("Nähe zum Arbeitsplatz im Interesse des Arbeitgebers"),
                   YesNo(Box(kNearWorkplace).isChecked()));
    report += line(QStringLiteral("Wohnung steht weniger als 12 Monate zur Verfügung"), YesNo(Box(kShortUse).isChecked()));
    report += line(QStringLiteral("unter Standard einer Normwohnung"), YesNo(Box(kBelowStandard).isChecked()));
    report += line(QStringLiteral("Hausbesorger"), YesNo(Box(kCaretaker).isChecked()));
    report += line(QStringLiteral("Mietwohnung"), YesNo(Box(kRented).isChecked()));
    report += legendLine(kRentLegend, kRent);
    report += line(QStringLiteral("Heizkosten zahlt Arbeitgeber"), YesNo(Box(kHeatingBox).isChecked()));
    if (shownAndSet(kTotalHeating)) report += line(QStringLiteral("Heizkosten gesamt"), text(kTotalHeating));
    if (shownAndSet(kEmployeeHeating)) {
        report += line(QStringLiteral("Vom Arbeitnehmer bez. Heizkosten"), text(kEmployeeHeating));
    }
    report += line(QStringLiteral("Betriebskosten zahlt Arbeitnehmer"), YesNo(Box(kOperatingCostsBox).isChecked()));
    if (shownAndSet(kEmployeeOperatingCosts)) {
        report += line(QStringLiteral("Vom Arbeitnehmer bez. Betriebskosten"), text(kEmployeeOperatingCosts));
    }
    if (shownAndSet(kDecember2008)) report += line(QStringLiteral("Sachbezug Dezember 2008"), text(kDecember2008));

    report += QStringLiteral("\nBerechnung Vergleichswert 1\n");
    report += legendLine(kValue0Legend, kValue0);
    report += legendLine(kBelowStandardLegend, kBelowStandardCut);
    report += line(QStringLiteral("Zwischensumme"), text(kValue1));
    report += legendLine(kCaretakerLegend, kCaretakerCut);
    report += legendLine(kValue2Legend, kValue2);
    report += legendLine(kOperatingCostLegend, kOperatingCostCut);
    report += legendLine(kValue3Legend, kValue3);

    report += QStringLiteral("\nBerechnung Vergleichswert 2\n");
    // The first line takes the legend of the rent input instead of its own, which for a rented
    // flat is the longer text saying that the employer pays. The loop therefore starts at 1.
    report += legendLine(kRentLegend, kBlock2Fields[0]);
    for (int i = 1; i < 5; ++i) report += legendLine(kBlock2Legends[i], kBlock2Fields[i]);

    report += QStringLiteral("\nBerechnung Sachbezugswert\n");
    report += legendLine(kTakenLegend, kTaken);
    report += legendLine(kHeatingLegend, kHeating);
    report += line(QStringLiteral("- Heizkosten Arbeitnehmer"), text(kEmployeeHeatingShown));
    report += line(QStringLiteral("Sachbezug"), text(kBenefit));
    // The same test as in Compute, so the report has the phase-in section exactly when the dialog
    // shows the notes. It checks the value, not visibility, and so also works while the dialog is
    // hidden.
    if (Field(kPhasedIn).value() != 0) {
        report += legendLine(kPhaseInLegend, kPhasedIn);
        report += QStringLiteral("\nEinschleifung Sachbezug 12/2008:\n");
        report += Legend(kNote1).text() + '\n' + Legend(kNote2).text() + '\n';
    }
    return report;
}
