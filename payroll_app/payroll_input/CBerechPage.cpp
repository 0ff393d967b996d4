#include "payroll_app/payroll_input/CBerechPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/ui/EmployeeLists.h"
#include "payroll_app/core/ui/SVSymboleCombos.h"
#include "payroll_app/payroll_input/CTageComboBox.h"
#include "payroll_app/payroll_input/EmployeeRow.h"
#include "payroll_app/payroll_input/InputPageFrame.h"
#include "platform/ui/MessageBox.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/CCurrencyEdit.h"
#include "shared/ui/CExComboBox.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/ListHelpers.h"
#include "shared/ui/LookupCombos.h"

namespace {

using platform::ui::showMessage;

constexpr int kBuakAbZeitraum = 201201;
constexpr int kBvKasseAbJahr = 2003;
constexpr int kZukunftssicherungAbJahr = 2004;
constexpr int kKinderAbZeitraum = 200406;
constexpr int kEinschleifungAbJahr = 2013;
constexpr int kPvBonusAbJahr = 2017;
constexpr int kEuroAbJahr = 2002;
constexpr int kPensionistSymbol = 200;
// Limited tax liability can be chosen only in periods up to this year.
constexpr int kBeschraenktBisJahr = 1996;

const char* const kMonthNames[] = {"Jänner", "Februar", "März", "April", "Mai", "Juni",
                                   "Juli", "August", "September", "Oktober", "November"};

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

int SelectedData(const QComboBox* box) { return box->currentIndex() < 0 ? -1 : box->currentData().toInt(); }

void SelectByData(QComboBox* box, int data) { box->setCurrentIndex(FindComboItemByData(*box, data)); }

// A German message with %1 in place of the date text.
std::string WithDate(const char* text, const std::string& date) {
    return QString::fromUtf8(text).arg(FromStd(date)).toStdString();
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text) {
    auto* check = new QCheckBox(QString::fromUtf8(text), parent);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text = "") {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

CBerechPage::CBerechPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CBerechPage"));
    setWindowTitle(QStringLiteral("Berechnung"));
    g_Calc.AdrId = -1;
    g_Calc.Svmatrix = 0;
    CreateControls();

    // Page start: the boxes first, so that their fillers cannot overwrite a month loaded later.
    FillDayBoxes();
    m_pSalariesBox->setCurrentIndex(0);
    LoadEmployeeList();
    RefillSVSymbolCombo();
    RefreshCommuterBoxes();
    ResetInputs(1);
    OnDayChanged();
    OnDayChanged();
    ConnectControls();
}

CBerechPage::~CBerechPage() = default;

void CBerechPage::CreateControls() {
    m_pEmployeeBox = new QComboBox(this);
    m_pEmployeeBox->setObjectName(QStringLiteral("employeeBox"));
    m_pFromDayBox = new CTageComboBox(this);
    m_pFromDayBox->setObjectName(QStringLiteral("fromDayBox"));
    m_pToDayBox = new CTageComboBox(this);
    m_pToDayBox->setObjectName(QStringLiteral("toDayBox"));
    m_pDaysLabel = MakeLabel(this, "daysLabel");

    m_pSvSymbolBox = new CExComboBox(this);
    m_pSvSymbolBox->setObjectName(QStringLiteral("svSymbolBox"));
    m_pSvSymbolBox->SetColumns(3, 0, 0);
    m_pSvSymbolBox->SetColumnWidths({30, 40, 280});

    m_pPvBonusCheck = MakeCheck(this, "pvBonusCheck", "PV-Bonusphase");
    m_pAvabCheck = MakeCheck(this, "avabCheck", "AVAB/AEAB");
    m_pChildrenEdit = new CNumEdit(this);
    m_pChildrenEdit->setObjectName(QStringLiteral("childrenEdit"));
    m_pChildrenEdit->Setup(0, 2, 0, 0);
    m_pChildrenLabel = MakeLabel(this, "childrenLabel", "Anzahl der Kinder");
    m_pPensionistCheck = MakeCheck(this, "pensionistCheck", "Pensionist");
    m_pNachtarbeitCheck = MakeCheck(this, "nachtarbeitCheck", "Überwiegende Nachtarbeit");
    m_pBeschraenktCheck = MakeCheck(this, "beschraenktCheck", "Steuerfplicht beschränkt");
    m_pLStFreiEdit = new CCurrencyEdit(this);
    m_pLStFreiEdit->setObjectName(QStringLiteral("lstFreiEdit"));
    m_pLStFreiEdit->Setup(0, 9, 2);
    m_pLStFreiLabel = MakeLabel(this, "lstFreiLabel", "Lohnsteuerfrei (monatlich)");

    m_pPendlerCheck = MakeCheck(this, "pendlerCheck", "Pendlerpauschale");
    m_pNichtZumutbarCheck = MakeCheck(this, "nichtZumutbarCheck", "Öffentl. Verkehrsmittel nicht zumutbar");
    m_pKilometerBox = new CExComboBox(this);
    m_pKilometerBox->setObjectName(QStringLiteral("kilometerBox"));
    m_pKilometerBox->SetColumns(2, 0, 0);
    m_pKilometerBox->SetColumnWidths({40, 65});
    m_pKilometerLabel = MakeLabel(this, "kilometerLabel", "EURO/Kilometer");
    m_pEinschleifungBox = new CExComboBox(this);
    m_pEinschleifungBox->setObjectName(QStringLiteral("einschleifungBox"));
    m_pEinschleifungBox->SetColumns(2, 0, 0);
    m_pEinschleifungBox->SetColumnWidths({40, 65});
    m_pEinschleifungLabel = MakeLabel(this, "einschleifungLabel", "Fahrten pro Monat");
    m_pKmEdit = new CNumEdit(this);
    m_pKmEdit->setObjectName(QStringLiteral("kmEdit"));
    m_pKmEdit->Setup(0, 3, 0, 0);
    m_pKmLabel = MakeLabel(this, "kmLabel", "Kilometer für Pendlereuro");

    m_pUBahnCheck = MakeCheck(this, "uBahnCheck", "U-Bahn Steuer");
    m_pBvKasseCheck = MakeCheck(this, "bvKasseCheck", "BV-Kasse");
    m_pNeuFoegCheck = MakeCheck(this, "neuFoegCheck", "NeuFög");
    m_pBuakCheck = MakeCheck(this, "buakCheck", "Buak Mitglied");

    m_pSalariesBox = new QComboBox(this);
    m_pSalariesBox->setObjectName(QStringLiteral("salariesBox"));
    m_pSalariesBox->addItems({QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16")});
    m_pSalariesLabel = MakeLabel(this, "salariesLabel", "Anzahl Gehälter");
    m_pSZInklCheck = MakeCheck(this, "szInklCheck", "Sonderzahlungen inkl. Überstunden");

    m_pAufrollungBox = new QComboBox(this);
    m_pAufrollungBox->setObjectName(QStringLiteral("aufrollungBox"));
    m_pAufrollungLabel = MakeLabel(this, "aufrollungLabel", "Aufrollungsmonat");
    m_pStreetLine = MakeLabel(this, "streetLine");
    m_pTownLine = MakeLabel(this, "townLine");
    m_pEntryLine = MakeLabel(this, "entryLine");
    m_pExitLine = MakeLabel(this, "exitLine");

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(MakeLabel(this, "employeeLabel", "Dienstnehmer"), row, 0);
    grid->addWidget(m_pEmployeeBox, row++, 1, 1, 3);
    auto* days = new QHBoxLayout;
    days->addWidget(MakeLabel(this, "fromDayLabel", "Von"));
    days->addWidget(m_pFromDayBox);
    days->addWidget(MakeLabel(this, "toDayLabel", "Bis"));
    days->addWidget(m_pToDayBox);
    days->addWidget(MakeLabel(this, "daysCaption", "LSt/SV Tage"));
    days->addWidget(m_pDaysLabel);
    days->addStretch();
    grid->addLayout(days, row++, 0, 1, 4);
    grid->addWidget(MakeLabel(this, "svSymbolLabel", "SV-Symbol"), row, 0);
    grid->addWidget(m_pSvSymbolBox, row++, 1, 1, 3);
    grid->addWidget(m_pPvBonusCheck, row, 0);
    grid->addWidget(m_pAvabCheck, row, 1);
    grid->addWidget(m_pChildrenLabel, row, 2);
    grid->addWidget(m_pChildrenEdit, row++, 3);
    grid->addWidget(m_pPensionistCheck, row, 0);
    grid->addWidget(m_pNachtarbeitCheck, row, 1);
    grid->addWidget(m_pBeschraenktCheck, row++, 2, 1, 2);
    grid->addWidget(m_pLStFreiLabel, row, 0);
    grid->addWidget(m_pLStFreiEdit, row++, 1);
    grid->addWidget(m_pPendlerCheck, row, 0);
    grid->addWidget(m_pNichtZumutbarCheck, row++, 1, 1, 3);
    grid->addWidget(m_pKilometerLabel, row, 0);
    grid->addWidget(m_pKilometerBox, row, 1);
    grid->addWidget(m_pEinschleifungLabel, row, 2);
    grid->addWidget(m_pEinschleifungBox, row++, 3);
    grid->addWidget(m_pKmLabel, row, 0);
    grid->addWidget(m_pKmEdit, row++, 1);
    grid->addWidget(m_pUBahnCheck, row, 0);
    grid->addWidget(m_pBvKasseCheck, row, 1);
    grid->addWidget(m_pNeuFoegCheck, row, 2);
    grid->addWidget(m_pBuakCheck, row++, 3);
    grid->addWidget(m_pSalariesLabel, row, 0);
    grid->addWidget(m_pSalariesBox, row, 1);
    grid->addWidget(m_pSZInklCheck, row++, 2, 1, 2);
    grid->addWidget(m_pAufrollungLabel, row, 0);
    grid->addWidget(m_pAufrollungBox, row++, 1);

    auto* info = new QVBoxLayout;
    for (QLabel* line : {m_pStreetLine, m_pTownLine, m_pEntryLine, m_pExitLine}) info->addWidget(line);
    grid->addLayout(info, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);
    setLayout(grid);

    // The annual view's inputs and the recalculation month show only in their mode.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pSalariesBox, m_pSalariesLabel, m_pSZInklCheck,
                                                      m_pAufrollungBox, m_pAufrollungLabel}) {
        w->hide();
    }
}

void CBerechPage::ConnectControls() {
    connect(m_pEmployeeBox, &QComboBox::activated, this, [this] { OnEmployeeSelected(); });
    connect(m_pFromDayBox, &QComboBox::activated, this, [this] {
        OnDayChanged();
        OnInputChanged();
    });
    connect(m_pToDayBox, &QComboBox::activated, this, [this] {
        OnDayChanged();
        OnInputChanged();
    });
    connect(m_pAufrollungBox, &QComboBox::activated, this, [this] { OnAufrollungMonth(); });
    for (QComboBox* box : {static_cast<QComboBox*>(m_pSvSymbolBox), static_cast<QComboBox*>(m_pKilometerBox),
                           static_cast<QComboBox*>(m_pEinschleifungBox), m_pSalariesBox}) {
        connect(box, &QComboBox::activated, this, [this] { OnInputChanged(); });
    }
    for (QCheckBox* check : {m_pPvBonusCheck, m_pAvabCheck, m_pPensionistCheck, m_pNachtarbeitCheck,
                             m_pBeschraenktCheck, m_pPendlerCheck, m_pNichtZumutbarCheck, m_pUBahnCheck,
                             m_pBvKasseCheck, m_pNeuFoegCheck, m_pBuakCheck, m_pSZInklCheck}) {
        connect(check, &QCheckBox::clicked, this, [this] { OnInputChanged(); });
    }
    for (NumberEdit* edit : std::initializer_list<NumberEdit*>{m_pChildrenEdit, m_pLStFreiEdit, m_pKmEdit}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { OnInputChanged(); });
    }
}

int CBerechPage::FrameMonth() const { return m_pFrame != nullptr ? m_pFrame->BoxMonth() : g_Calc.Monat; }
int CBerechPage::FrameYear() const { return m_pFrame != nullptr ? m_pFrame->BoxYear() : g_Calc.Jahr; }

bool CBerechPage::IsVisibleToUser() const { return isVisible(); }

bool CBerechPage::BelongsToCalculatedFor() const {
    return m_state.employeeId >= 0 && m_state.employeeId == m_state.calculatedForEmployee;
}

void CBerechPage::OnInputChanged() {
    ApplyInputs(1);
    // Any change of the inputs of a shown calculation is unsaved work, whether or not the net moved.
    if (BelongsToCalculatedFor()) m_state.changed = 1;
}

void CBerechPage::LoadEmployeeList() {
    FillEmployeeCombo(g_AdrRs, *m_pEmployeeBox, false, g_Calc);
    if (m_pEmployeeBox->currentIndex() < 0 && m_pEmployeeBox->count() > 0) m_pEmployeeBox->setCurrentIndex(0);
}

void CBerechPage::ToNoEmployee() {
    g_Calc.AdrId = -1;
    m_state.employeeId = -1;
    m_state.exitThisMonth = 0;
    m_employee.reset();
    SwitchAufrollungMode(1);
    m_pEmployeeBox->setCurrentIndex(0);
    for (QCheckBox* check : {m_pAvabCheck, m_pNachtarbeitCheck, m_pBeschraenktCheck, m_pPendlerCheck,
                             m_pNichtZumutbarCheck, m_pBuakCheck}) {
        check->setChecked(false);
    }
    m_pLStFreiEdit->setValue(0);
    m_state.altersteilzeit = 0;
    m_pNeuFoegCheck->setChecked(g_IniFile.m_nNeufoeg != 0);
    ResetInputs(1);
    ApplyInputs(1);
}

void CBerechPage::OnEmployeeSelected() {
    const int index = m_pEmployeeBox->currentIndex();
    const int id = SelectedData(m_pEmployeeBox);
    if (!PromptSave()) {
        // The calculation could not be stored: it stays, with its employee.
        SelectByData(m_pEmployeeBox, m_state.employeeId);
        return;
    }
    m_state.employeeId = -1;
    m_state.calculatedForEmployee = -2;
    g_Calc.Svmatrix = 0;

    if (id == -1 || index <= 0) {
        ToNoEmployee();
        return;
    }

    if (g_AdrRs.FindById(id, true)) {
        const EmployeeMasterData employee = EmployeeRowOf(g_AdrRs);
        ResetInputs(0);
        m_state.children = 0;
        m_state.altersteilzeit = employee.Altersteilzeit;
        m_state.zukunftssicherung = g_Calc.Jahr > 2003 ? employee.Zukunftsicherungsbetrag : 0;
        const bool withChildren = (employee.Alleinerzieher != 0 || employee.Alleinverdiener != 0) &&
                                  g_Calc.ParamZeitraum > kKinderAbZeitraum;
        if (withChildren) m_state.children = employee.Kinder;
        SetChildrenEnabled(withChildren);
        ShowControlValues();
        m_employee = employee;
        m_state.employeeId = id;
        g_Calc.AdrId = id;

        if (HasLeftBy(employee, g_Calc.Jahr, g_Calc.Monat)) {
            const int answer =
                showMessage(WithDate("Dienstnehmer ist am %1 ausgetreten!\nLohn-/Gehaltberechnung durchführen?",
                                     employee.Austritt),
                            platform::ui::MB_YESNO | platform::ui::MB_ICONINFORMATION);
            if (answer != platform::ui::IDYES) {
                ToNoEmployee();
                return;
            }
            if (employee.AustrittJahr == g_Calc.Jahr && employee.AustrittMonat == g_Calc.Monat) {
                m_pToDayBox->setCurrentIndex(employee.AustrittTag - 1);
                OnDayChanged();
                m_state.exitThisMonth = 1;
            }
        }
        if (EntersAfter(employee, g_Calc.Jahr, g_Calc.Monat)) {
            const int answer = showMessage(
                WithDate("Dienstnehmer ist laut Stammdaten erst am %1 eingetreten!\nLohn-/Gehaltberechnung durchführen?",
                         employee.Eintritt),
                platform::ui::MB_YESNO | platform::ui::MB_ICONINFORMATION);
            if (answer != platform::ui::IDYES) {
                ToNoEmployee();
                return;
            }
        }
        if (employee.EintrittJahr == g_Calc.Jahr && employee.EintrittMonat == g_Calc.Monat) {
            m_pFromDayBox->setCurrentIndex(employee.EintrittTag - 1);
            OnDayChanged();
        }

        LoadStoredMonth();
        ApplyInputs(1);
        m_state.calculatedForEmployee = m_state.employeeId;
    }

    if (m_pFromDayBox->currentIndex() < 0) m_pFromDayBox->setCurrentIndex(0);
    if (m_pToDayBox->currentIndex() < 0) m_pToDayBox->setCurrentIndex(m_pToDayBox->count() - 1);
    if (m_state.view == 1) {
        UpdateEmployeeInfo();
        OnDayChanged();
        OnDayChanged();
    }
}

int CBerechPage::LoadStoredMonth() {
    ApplyMasterData(1);
    const int id = m_state.employeeId;
    if (!g_AbrRs.FindPeriod(id, g_Calc.Jahr, g_Calc.Monat, true)) {
        ApplyInputs(1);
        m_state.calculatedForMonth = g_Calc.Monat;
        m_state.calculatedForYear = g_Calc.Jahr;
        return 1;
    }

    // A stored month is the calculation shown as much as a new one: a change of it must be offered
    // for saving too.
    m_state.calculatedForMonth = g_Calc.Monat;
    m_state.calculatedForYear = g_Calc.Jahr;
    m_pLStFreiEdit->setValue(g_AbrRs.LStfrei);
    m_state.altersteilzeit = g_AbrRs.Altersteilzeit;
    m_pToDayBox->setCurrentIndex(g_AbrRs.Abrbis - 1);
    m_pFromDayBox->setCurrentIndex(g_AbrRs.Abrvon - 1);
    SelectSvSymbol(g_AbrRs.Svsymbol == 30 ? 10 : g_AbrRs.Svsymbol);
    RefreshPvBonusBox();
    m_pPvBonusCheck->setChecked(g_AbrRs.PvBonus != 0);

    CalculationRecords records = ProgramCalculationRecords();
    const bool withResult = g_ErgRs.FindPeriod(id, g_Calc.Jahr, g_Calc.Monat, true);
    LoadCalcFromRecords(g_AbrRs, withResult ? &g_ErgRs : nullptr, g_Calc, records);

    m_state.children = 0;
    m_state.zukunftssicherung = 0;
    m_state.altersteilzeit = g_Calc.Altersteilzeit;
    if (g_Calc.Jahr > 2003) m_state.zukunftssicherung = g_Calc.Zukunftssicherung;
    const bool withChildren = g_Calc.ParamZeitraum > kKinderAbZeitraum && g_Calc.Alleinverdiener != 0;
    if (withChildren) m_state.children = g_Calc.Kinder;
    ShowControlValues();
    SetChildrenEnabled(m_state.aufrollungMode != 0 || withChildren);

    m_pAvabCheck->setChecked(g_Calc.Alleinverdiener != 0);
    m_pNachtarbeitCheck->setChecked(g_Calc.IsNachtarbeit() != 0);
    m_pPensionistCheck->setChecked(g_Calc.Pensionist != 0);
    m_pBeschraenktCheck->setChecked(g_Calc.Beschraenkt != 0);
    m_pPendlerCheck->setChecked(g_Calc.Pendlerpauschale != 0);
    m_pBvKasseCheck->setChecked(g_Calc.MVKasse != 0);
    m_pNeuFoegCheck->setChecked(g_Calc.NeuFoeg != 0);
    m_pBuakCheck->setChecked(g_Calc.Buak != 0);

    if (m_pPendlerCheck->isChecked()) {
        m_pNichtZumutbarCheck->setChecked(g_Calc.Zumutbar != 0);
        RefreshCommuterBoxes();
        m_pKilometerBox->setCurrentIndex(g_AbrRs.Kilometer);
        m_pEinschleifungBox->setCurrentIndex(g_AbrRs.PendlerpauschaleEinschleifung);
        m_state.kilometerPendlereuro = g_AbrRs.KilometerPendlereuro;
    } else {
        m_pNichtZumutbarCheck->setChecked(false);
        RefreshCommuterBoxes();
    }

    g_Calc.Kilometer = m_pKilometerBox->currentIndex();
    g_Calc.PendlerpauschaleEinschleifung = m_pEinschleifungBox->currentIndex();
    g_Calc.KilometerPendlereuro = m_state.kilometerPendlereuro;
    m_pUBahnCheck->setChecked(g_Calc.UBahn != 0);
    g_Calc.Landarbeiter = m_employee ? m_employee->Landarbeiter : 0;

    ShowControlValues();
    ApplyInputs(1);
    if (m_state.aufrollungMode != 0) StoreAufrollungOld();
    ShowControlValues();
    return 1;
}

void CBerechPage::ApplyMasterData(int withAmounts) {
    if (!m_employee) return;
    const EmployeeMasterData& e = *m_employee;
    const PageInputs in = InputsFromMasterData(e, g_IniFile.m_nNeufoeg != 0, g_Calc.Jahr);

    SelectSvSymbol(in.svSymbol);
    m_pPvBonusCheck->setChecked(in.pvBonus);
    m_pAvabCheck->setChecked(in.alleinverdiener);
    m_pPensionistCheck->setChecked(in.pensionist);
    m_pNachtarbeitCheck->setChecked(in.nachtarbeit);
    m_pBeschraenktCheck->setChecked(in.beschraenkt);
    m_pLStFreiEdit->setValue(in.lstFrei);
    m_state.altersteilzeit = in.altersteilzeit;
    m_pNeuFoegCheck->setChecked(in.neuFoeg);
    m_pBuakCheck->setChecked(in.buak);
    m_pBvKasseCheck->setChecked(in.bvKasse);
    m_pPendlerCheck->setChecked(in.pendlerpauschale);
    if (in.pendlerpauschale) m_pNichtZumutbarCheck->setChecked(in.nichtZumutbar);

    ApplyMasterDataToCalc(e, withAmounts != 0, g_Calc);

    RefreshCommuterBoxes();
    RefreshPvBonusBox();
    if (in.pendlerpauschale) {
        m_pKilometerBox->setCurrentIndex(in.kilometer);
        m_pEinschleifungBox->setCurrentIndex(in.einschleifung);
        m_state.kilometerPendlereuro = in.kilometerPendlereuro;
        ShowControlValues();
    }
    ApplyECardFee(e, g_Calc);
}

void CBerechPage::SetPeriod(int month, int year) {
    // Before the calculators take the new period, so that a Yes stores the month shown.
    PromptSave();

    for (CTarvCalc* c : {&g_Calc, &g_CalcJahr}) {
        c->SetAbrechnungsjahr(year);
        c->SetAbrechnungsmonat(month);
        c->SetAbrechnungsvontag(1);
        c->SetAbrechnungsbistag(DaysOfMonth(month, year));
    }

    m_pBvKasseCheck->setEnabled(year >= kBvKasseAbJahr);
    if (year < kBvKasseAbJahr) m_pBvKasseCheck->setChecked(false);

    static int s_svBoxMonth = 0;
    static int s_svBoxYear = 0;
    if (month != s_svBoxMonth || year != s_svBoxYear) {
        const int kept = m_pSvSymbolBox->currentIndex() < 0 ? 0 : SelectedData(m_pSvSymbolBox);
        s_svBoxMonth = month;
        s_svBoxYear = year;
        RefillSVSymbolCombo();
        const int found = FindComboItemByData(*m_pSvSymbolBox, kept);
        if (found >= 0) m_pSvSymbolBox->setCurrentIndex(found);
    }

    UpdateDaysLabel();
    UpdateYearLabels();

    const bool beschraenkt = year <= kBeschraenktBisJahr && m_state.employeeId == -1;
    m_pBeschraenktCheck->setEnabled(beschraenkt);
    if (!beschraenkt) m_pBeschraenktCheck->setChecked(false);

    if (m_state.employeeId != -1 && IsVisibleToUser()) {
        OnEmployeeSelected();
    } else {
        ResetInputs(1);
    }

    ApplyInputs(1);
    g_Calc.UAUEAusDatum = VXDateTime(g_Calc.Jahr, g_Calc.Monat, std::max(g_Calc.Abrbis, 1));
    OnDayChanged();
}

void CBerechPage::ResetInputs(int all) {
    PromptSave();
    m_state.altersteilzeit = 0;
    m_state.changed = 0;

    if (all == 1) {
        m_state.employeeId = -1;
        g_Calc.AdrId = -1;
        m_state.exitThisMonth = 0;
        m_employee.reset();
        SwitchAufrollungMode(1);
        if (m_pEmployeeBox->count() > 0) m_pEmployeeBox->setCurrentIndex(0);
        for (QCheckBox* check : {m_pPvBonusCheck, m_pAvabCheck, m_pNachtarbeitCheck, m_pBeschraenktCheck,
                                 m_pPendlerCheck, m_pNichtZumutbarCheck, m_pSZInklCheck, m_pBuakCheck}) {
            check->setChecked(false);
        }
        m_state.children = 0;
        SetChildrenEnabled(false);
        m_state.zukunftssicherung = 0;
        m_pBvKasseCheck->setChecked(g_Calc.Jahr >= kBvKasseAbJahr);
        m_pPensionistCheck->setChecked(false);
        m_pLStFreiEdit->setValue(0);
        m_pKilometerBox->setCurrentIndex(-1);
        m_pEinschleifungBox->setCurrentIndex(-1);
        m_state.kilometerPendlereuro = 0;
        RefreshCommuterBoxes();
        RefreshPvBonusBox();
        m_pNeuFoegCheck->setChecked(g_IniFile.m_nNeufoeg != 0);
        ShowControlValues();
    }

    FillDayBoxes();
    g_Calc.Reset();
    g_CalcJahr.Reset();

    m_pSvSymbolBox->setEnabled(true);
    SelectSvSymbol(g_Calc.SvSymbol);
    m_pAvabCheck->setEnabled(true);
    m_pPensionistCheck->setEnabled(true);
    m_pNachtarbeitCheck->setEnabled(true);
    m_pBeschraenktCheck->setEnabled(g_Calc.Jahr < 1997);
    m_pBuakCheck->setEnabled(g_Calc.ParamZeitraum > 201200);
    ApplyFundRule();

    if (g_Calc.Jahr < kZukunftssicherungAbJahr) m_state.zukunftssicherung = 0;
    if (g_Calc.ParamZeitraum < 200807) {
        g_Calc.AvBemessung = 0;
        g_Calc.AvBemessungSz = 0;
    }

    m_pLStFreiEdit->setEnabled(true);
    m_pLStFreiLabel->setEnabled(true);
    m_pUBahnCheck->setChecked(g_IniFile.m_nUBahn != 0);
    if (all == 1) ApplyInputs(1);
}

bool CBerechPage::PromptSave() {
    const bool current = m_state.changed != 0 && m_state.employeeId >= 0 && BelongsToCalculatedFor() &&
                         m_state.calculatedForYear == g_Calc.Jahr && m_state.calculatedForMonth == g_Calc.Monat;
    if (current) {
        const int answer = showMessage("Soll die Abrechnung gespeichert werden?",
                                       platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
        if (answer == platform::ui::IDYES && SaveCalculation() == 0) return false;
        m_state.calculatedForEmployee = -2;
    }
    m_state.changed = 0;
    return true;
}

int CBerechPage::SaveCalculation() {
    g_Calc.CalcParamZeitraum();
    g_Calc.Svmatrix = g_Calc.ParamZeitraum;
    // Without an employee there is nowhere to store the month.
    if (m_state.employeeId != -1) {
        CalculationRecords records = ProgramCalculationRecords();
        if (!StoreCalculation(m_state.employeeId, g_Calc, records)) return 0;
    }
    if (m_state.aufrollungMode != 0) {
        StoreAufrollungOld();
        StoreAufrollungNew();
    }
    m_state.changed = 0;
    return 1;
}

void CBerechPage::SwitchAufrollungMode(int mode) {
    if (mode == 0) {
        m_state.aufrollungMode = 1;
        m_pAufrollungBox->show();
        m_pAufrollungLabel->show();
        for (QLabel* line : {m_pStreetLine, m_pTownLine, m_pEntryLine, m_pExitLine}) line->hide();
        if (m_pFrame != nullptr) m_pFrame->HoldPeriodBoxes(true);
        FillAufrollungMonths();
        return;
    }
    const bool wasOn = m_state.aufrollungMode != 0;
    m_state.aufrollungMode = 0;
    m_pAufrollungBox->hide();
    m_pAufrollungLabel->hide();
    SetChildrenEnabled(false);
    UpdateEmployeeInfo();
    if (m_state.view == 1) {
        for (QLabel* line : {m_pStreetLine, m_pTownLine, m_pEntryLine, m_pExitLine}) line->show();
    }
    if (m_pFrame != nullptr) m_pFrame->HoldPeriodBoxes(false);
    // Back to the billing month; outside the mode the calculator is there already.
    if (wasOn) {
        g_Calc.SetAbrechnungsmonat(FrameMonth());
        g_Calc.SetAbrechnungsjahr(FrameYear());
    }
}

void CBerechPage::FillAufrollungMonths() {
    int n = FrameMonth();
    if (m_state.employeeId != -1 && m_employee && m_employee->Ausgetreten != 0) {
        n = m_employee->AustrittMonat + 1;
        if (FrameMonth() < n) n = FrameMonth();
    }
    m_pAufrollungLabel->setText(QStringLiteral("Aufrollungsmonat"));
    m_pAufrollungBox->clear();
    for (int month = 1; month < n && month <= 11; ++month) {
        m_pAufrollungBox->addItem(QString::fromUtf8(kMonthNames[month - 1]), month);
    }
    m_pAufrollungBox->setCurrentIndex(m_pAufrollungBox->count() - 1);
}

void CBerechPage::OnAufrollungMonth() {
    if (m_pAufrollungBox->currentIndex() < 0) return;
    g_Calc.SetAufrollung(1);
    const int month = m_pAufrollungBox->currentIndex() + 1;
    const int year = FrameYear();
    g_Calc.SetZeitraum(year, month, 1, DaysOfMonth(month, year));
    g_Calc.AufrollungAbrMonat = FrameMonth();
    g_Calc.AufrollungAbrJahr = FrameYear();
    g_Calc.LoadParameter(0);
    SetPeriod(month, year);
}

void CBerechPage::StoreAufrollungOld() {
    const int month = m_pAufrollungBox->currentIndex() + 1;
    // The old values under the rules the month was stored with.
    const int code = g_Calc.Svmatrix != 0 ? g_Calc.Svmatrix : g_Calc.GetParamZeitraum(g_Calc.Jahr, g_Calc.Monat);
    g_Calc.LoadParameter(code);
    g_Calc.CalcMonat();
    g_Calc.Aufrollung = 1;
    g_Calc.SetZeitraum(g_Calc.Jahr, month, g_Calc.Abrvon, g_Calc.Abrbis);
    g_Calc.UAUEAusDatum = VXDateTime(g_Calc.Jahr, g_Calc.Monat, std::max(g_Calc.Abrbis, 1));
    g_Calc.UAUEUrlDatum = VXDateTime(g_Calc.Jahr, 1, 1);
    FillAufrollungHeader(g_Calc, month, g_Calc.Jahr, FrameMonth(), FrameYear());
    FillAufrollungAlt(g_Calc);
    g_Calc.LoadParameter(0);
    g_Calc.CalcMonat();
}

void CBerechPage::StoreAufrollungNew() {
    g_Calc.CalcMonat();
    FillAufrollungNeu(g_Calc);
}

void CBerechPage::UpdateEmployeeInfo() {
    if (m_state.aufrollungMode != 0 || m_state.employeeId == -1 || !m_employee) {
        m_pExitLine->clear();
        m_pEntryLine->clear();
        m_pTownLine->clear();
        m_pStreetLine->setText(QStringLiteral("Abrechnung ohne Dienstnehmerdaten"));
        return;
    }
    const EmployeeMasterData& e = *m_employee;
    m_pExitLine->setText(e.Ausgetreten != 0 ? QStringLiteral("Austritt: %1").arg(FromStd(e.Austritt))
                                            : QStringLiteral(" "));
    m_pEntryLine->setText(QStringLiteral("Eintritt: %1").arg(FromStd(e.Eintritt)));
    m_pTownLine->setText(FromStd(e.Plz) + QLatin1Char(' ') + FromStd(e.Ort));
    m_pStreetLine->setText(FromStd(e.Strasse));
}

PageInputs CBerechPage::ReadInputs() const {
    PageInputs in;
    in.fromDay = m_pFromDayBox->currentIndex() + 1;
    in.toDay = m_pToDayBox->currentIndex() + 1;
    in.svSymbol = SelectedData(m_pSvSymbolBox);
    in.pvBonus = m_pPvBonusCheck->isChecked();
    in.alleinverdiener = m_pAvabCheck->isChecked();
    in.kinder = m_state.children;
    in.pensionist = m_pPensionistCheck->isChecked();
    in.nachtarbeit = m_pNachtarbeitCheck->isChecked();
    in.beschraenkt = m_pBeschraenktCheck->isChecked();
    in.lstFrei = m_pLStFreiEdit->value();
    in.pendlerpauschale = m_pPendlerCheck->isChecked();
    in.nichtZumutbar = m_pNichtZumutbarCheck->isChecked();
    in.kilometer = m_pKilometerBox->currentIndex();
    in.einschleifung = m_pEinschleifungBox->currentIndex();
    in.kilometerPendlereuro = m_state.kilometerPendlereuro;
    in.uBahn = m_pUBahnCheck->isChecked();
    in.bvKasse = m_pBvKasseCheck->isChecked();
    in.neuFoeg = m_pNeuFoegCheck->isChecked();
    in.buak = m_pBuakCheck->isChecked();
    in.anzahlBezuege = m_pSalariesBox->currentText().toDouble();
    in.szInklUeberstunden = m_pSZInklCheck->isChecked();
    in.altersteilzeit = m_state.altersteilzeit;
    in.zukunftssicherung = m_state.zukunftssicherung;
    return in;
}

void CBerechPage::ShowControlValues() {
    m_pChildrenEdit->setValue(m_state.children);
    m_pKmEdit->setValue(m_state.kilometerPendlereuro);
}

void CBerechPage::ApplyInputs(int) {
    m_state.children = static_cast<int>(m_pChildrenEdit->value());
    m_state.kilometerPendlereuro = static_cast<int>(m_pKmEdit->value());
    const PageInputs in = ReadInputs();
    WriteInputs(in, m_state.employeeId != -1 && m_employee ? &*m_employee : nullptr, g_Calc, g_CalcJahr);
    if (m_state.view == 1) RecalcMonthly();
}

void CBerechPage::RecalcMonthly() {
    UpdateDaysLabel();
    if (m_state.employeeId != -1 && m_employee) ApplyECardFee(*m_employee, g_Calc);
    g_Calc.CalcMonat();
    const double net = RoundValue(g_Calc.CalcNettobezug(), 2);
    if (m_shownNet && *m_shownNet != net && BelongsToCalculatedFor()) m_state.changed = 1;
    m_shownNet = net;
    if (m_state.aufrollungMode != 0) StoreAufrollungNew();
}

void CBerechPage::OnDayChanged() {
    if (m_pToDayBox->currentIndex() < m_pFromDayBox->currentIndex()) {
        m_pToDayBox->setCurrentIndex(m_pToDayBox->count() - 1);
    }
    g_Calc.SetAbrechnungsvontag(m_pFromDayBox->currentIndex() + 1);
    g_Calc.SetAbrechnungsbistag(m_pToDayBox->currentIndex() + 1);
    UpdateDaysLabel();
    g_Calc.SetZeitraum(0, 0, g_Calc.Abrvon, g_Calc.Abrbis);
    ApplyInputs(1);
    g_Calc.UAUEAusDatum = VXDateTime(g_Calc.Jahr, g_Calc.Monat, std::max(g_Calc.Abrbis, 1));
}

void CBerechPage::FillDayBoxes() {
    const int days = DaysOfMonth(g_Calc.Monat, g_Calc.Jahr);
    m_pFromDayBox->Fill(g_Calc.Monat, g_Calc.Jahr, 1);
    m_pToDayBox->Fill(g_Calc.Monat, g_Calc.Jahr, days);
}

void CBerechPage::UpdateDaysLabel() {
    m_pDaysLabel->setText(QStringLiteral("%1/%2").arg(g_Calc.LStTage).arg(g_Calc.SVTage));
}

void CBerechPage::UpdateYearLabels() {
    m_pKilometerLabel->setText(g_Calc.Jahr >= kEuroAbJahr ? QStringLiteral("EURO/Kilometer")
                                                          : QStringLiteral("ATS/Kilometer"));
}

void CBerechPage::SetChildrenEnabled(bool enabled) {
    m_pChildrenEdit->setEnabled(enabled);
    m_pChildrenLabel->setEnabled(enabled);
}

void CBerechPage::SelectSvSymbol(int code) { SelectByData(m_pSvSymbolBox, code); }

void CBerechPage::RefillSVSymbolCombo() {
    const int index = m_pSvSymbolBox->currentIndex();
    const QSignalBlocker blocker(m_pSvSymbolBox);
    m_pSvSymbolBox->ResetContent();
    FillSVSymbolCombo(*m_pSvSymbolBox, g_Calc);
    FillExCombo(g_SVSymboleRs, *m_pSvSymbolBox, 1000, false);
    m_pSvSymbolBox->setCurrentIndex(index < m_pSvSymbolBox->count() ? index : -1);
}

void CBerechPage::RefreshCommuterBoxes() {
    const bool pendler = m_pPendlerCheck->isChecked();
    const int band = m_pKilometerBox->currentIndex();
    {
        const QSignalBlocker blocker(m_pKilometerBox);
        m_pKilometerBox->ResetContent();
        FillPendlerpauschaleCombo(*m_pKilometerBox, g_Calc.ParamZeitraum,
                                  pendler && m_pNichtZumutbarCheck->isChecked() ? 1 : 0, g_Calc);
        m_pKilometerBox->setCurrentIndex(pendler && band < m_pKilometerBox->count() ? band : -1);
    }
    m_pNichtZumutbarCheck->setEnabled(pendler);
    m_pKilometerBox->setEnabled(pendler);
    m_pKilometerLabel->setEnabled(pendler);

    const int trips = m_pEinschleifungBox->currentIndex();
    {
        const QSignalBlocker blocker(m_pEinschleifungBox);
        m_pEinschleifungBox->ResetContent();
        FillPendlerEinschleifungCombo(*m_pEinschleifungBox, g_Calc.ParamZeitraum);
        m_pEinschleifungBox->setCurrentIndex(trips < m_pEinschleifungBox->count() ? trips : -1);
    }
    const bool tripsEnabled = pendler && g_Calc.Jahr >= kEinschleifungAbJahr;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pEinschleifungBox, m_pEinschleifungLabel, m_pKmEdit, m_pKmLabel}) {
        w->setEnabled(tripsEnabled);
    }
    if (!tripsEnabled) {
        m_state.kilometerPendlereuro = 0;
        m_pKmEdit->setValue(0);
        m_pEinschleifungBox->setCurrentIndex(-1);
    } else if (m_pEinschleifungBox->currentIndex() < 0 && m_pEinschleifungBox->count() > 0) {
        m_pEinschleifungBox->setCurrentIndex(0);
    }

    g_Calc.Kilometer = m_pKilometerBox->currentIndex();
    g_Calc.PendlerpauschaleEinschleifung = m_pEinschleifungBox->currentIndex();
    g_Calc.KilometerPendlereuro = m_state.kilometerPendlereuro;
}

void CBerechPage::RefreshPvBonusBox() {
    const bool allowed = g_Calc.Jahr >= kPvBonusAbJahr && g_Calc.IsMitAnsprAlterspension(SelectedData(m_pSvSymbolBox));
    m_pPvBonusCheck->setEnabled(allowed);
    if (!allowed) m_pPvBonusCheck->setChecked(false);
}

void CBerechPage::ApplyFundRule() {
    const FundChoice current{m_pBuakCheck->isChecked(), m_pBvKasseCheck->isChecked()};
    const EmployeeMasterData* employee = m_state.employeeId != -1 && m_employee ? &*m_employee : nullptr;
    ApplyBuakAndBvKasse(ConstructionWorkerRule(SelectedData(m_pSvSymbolBox), employee, g_Calc, current));
}

void CBerechPage::ApplyBuakAndBvKasse(const FundChoice& choice) {
    m_pBuakCheck->setChecked(choice.buak);
    g_Calc.Buak = choice.buak && g_Calc.ParamZeitraum > 201200;
    // The fund exists from 2003; before, its box stays clear.
    const bool bvKasse = choice.bvKasse && g_Calc.Jahr >= kBvKasseAbJahr;
    m_pBvKasseCheck->setChecked(bvKasse);
    g_Calc.MVKasse = bvKasse ? 1 : 0;
}
