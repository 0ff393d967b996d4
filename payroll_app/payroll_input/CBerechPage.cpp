#include "payroll_app/payroll_input/CBerechPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <iterator>
#include <tuple>
#include <cmath>
#include <utility>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/core/calc/CalcFieldTable.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/CalcSnapshot.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/payroll_input/RecalculationReasonDlg.h"
#include "payroll_app/core/ui/EmployeeLists.h"
#include "payroll_app/core/ui/SVSymboleCombos.h"
#include "payroll_app/payroll_input/CAufwandDlg.h"
#include "payroll_app/payroll_input/CLohnGehaltDlg.h"
#include "payroll_app/payroll_input/CMonatsDlg.h"
#include "payroll_app/payroll_input/CSZSheet.h"
#include "payroll_app/payroll_input/CTageComboBox.h"
#include "payroll_app/payroll_input/CUeberSheet.h"
#include "payroll_app/payroll_input/EmployeeRow.h"
#include "payroll_app/payroll_input/InputPageFrame.h"
#include "payroll_app/payroll_input/PayGrid.h"
#include "payroll_app/payroll_input/PayGridValues.h"
#include "payroll_app/reports/CSVHinzurechnungDlg.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "shared/AmountFormat.h"
#include "shared/NumericHelpers.h"
#include "shared/db/ShowDaoError.h"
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

constexpr int kLastRuleYear = calc_legal::kLastRuleYear;
constexpr int kHelpPage = 320;
// The employee another user deleted, by the name the page knew him by.
std::string EmployeeGoneText(const std::string& name) {
    return (name.empty() ? std::string("Der Dienstnehmer") : "Der Dienstnehmer " + name) +
           " ist in den Stammdaten nicht mehr vorhanden.";
}
// The grids' rows whose amount the user types, and the rows of the target net.
constexpr int kMonthlyPayRow = 1;
constexpr int kMonthlyNetRow = 20;
constexpr int kMonthlyEuroRow = 21;
constexpr int kMonthlyGrossRow = 11;
constexpr int kMonthlyBenefitsRow = 6;
constexpr int kAnnualGrossRow = 1;
constexpr int kAnnualNetRow = 10;
constexpr int kMonthlyInputRows[] = {3, 4, 5, 6, 8, 15, 16, 17};
constexpr int kAnnualInputRows[] = {3, 6, 7, 9};

const std::array<PayGridRow, PayGrid::kRows> kMonthlyRows = {{
    {"Bezug", true, true, true},
    {"   Überstunden/Mehrstunden", true, true, false},
    {"   LSt und SV pflichtig", true, true, false},
    {"   LSt § 68 SV pflichtig", true, true, false},
    {"   Schmutzzulage", true, false, false},
    {"   Sachbezug", true, true, false},
    {"   SV Hinzur./Trinkgeldpauschale", true, true, false},
    {"   LSt pflichtig und SV frei", true, true, false},
    {"   Sonderzahlung", true, true, false},
    {"   Aufwandentsch. LSt/SV pflichtig", true, true, false},
    {"Bruttobezug", true, false, true},
    {"Abzüge", false, false, true},
    {"   Sozialversicherung", true, false, false},
    {"   Lohnsteuer", true, false, false},
    {"   Gewerkschaftsbeitrag", true, false, false},
    {"   Betriebsratsumlage", true, false, false},
    {"   Sonstige Abzüge", true, true, false},
    {"Abzüge gesamt", true, false, true},
    {"   Aufwandentsch. LSt/SV frei", true, true, false},
    {"Netto Auszahlung in EURO", true, false, true},
    {"", true, false, true},
}};

const std::array<PayGridRow, PayGrid::kRows> kAnnualRows = {{
    {"Jahres - Bruttobezug", true, true, true},
    {"   incl. Überstunden", true, true, false},
    {"   zuzügl. Sachbezug", true, true, false},
    {"   Sozialversicherung", true, false, false},
    {"   Lohnsteuer", true, false, false},
    {"   Gewerkschaftsbeitrag", true, true, false},
    {"   Betriebsratsumlage", true, true, false},
    {"Abzüge gesamt", true, false, true},
    {"   Aufwandsentschädigung", true, true, false},
    {"Jahresnetto", true, false, true},
    {"", false, false, false},
    {"", false, false, false},
    {"Jahresbrutto", true, false, true},
    {"   Aufwandsentschädigung", true, false, false},
    {"   Sachbezug", true, false, false},
    {"   SV Dienstgeberanteil", true, false, false},
    {"   MV Kasse", true, false, false},
    {"   Finanzamt (DZ/DB)", true, false, false},
    {"   Gemeindesteuern", true, false, false},
    {"Gesamtkosten", true, false, true},
    {"", false, false, false},
}};

// The help topic of the dialog behind a "..." button of the monthly grid.
int MonthlyButtonHelp(int row) {
    switch (row) {
    case 1: return 120;
    case 2: return 50;
    case 3: return 300;
    case 4: return 280;
    case 6: return 370;
    case 8: return 290;
    case 9: return 30;
    case 10:
    case 19: return 100;
    case 17: return 420;
    default: return g_nHelpContext;
    }
}

// F1 inside a sub-dialog opens that dialog's topic; the page's topic comes back afterwards.
class HelpContextScope {
public:
    explicit HelpContextScope(int topic) : m_previous(g_nHelpContext) { g_nHelpContext = topic; }
    ~HelpContextScope() { g_nHelpContext = m_previous; }
    HelpContextScope(const HelpContextScope&) = delete;
    HelpContextScope& operator=(const HelpContextScope&) = delete;

private:
    int m_previous;
};

// The month-value dialog of an annual row: its title.
const char* MonthValueTitle(int row) {
    switch (row) {
    case 3: return "Sachbezug";
    case 6: return "Gewerkschaftsbeitrag";
    case 7: return "Betriebsratsumlage";
    case 9: return "Aufwandsentschädigung";
    default: return nullptr;
    }
}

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

// Whether Adressen holds the employee; a database that cannot tell counts as holding him.
bool IsStoredEmployee(int id) {
    try {
        platform::dao::Statement row = g_Db.GetDatabase().prepare("SELECT 1 FROM Adressen WHERE Id = ?");
        row.bind(1, platform::dao::Value(std::int64_t{id}));
        return row.step();
    } catch (const platform::dao::DatabaseError&) {
        return true;
    }
}

// Names the employee the symbol was chosen for; without one, the symbol alone.
std::string GoneSvSymbolText(int code, const std::string& employee) {
    if (!employee.empty()) return MissingUserSvSymbolText(code, employee);
    return "Das SV-Symbol " + std::to_string(code) +
           " ist nicht mehr vorhanden (inzwischen von einem anderen Benutzer gelöscht?).";
}

// The month's fields of a calculator as bytes: whether a dialog changed any of them.
std::string MonthFieldsOf(const CTarvCalc& c) {
    static const std::vector<std::uint32_t> numbers = [] {
        std::vector<std::uint32_t> all(CalcFieldTable::Fields().size());
        std::iota(all.begin(), all.end(), 1U);
        return all;
    }();
    return calc_snapshot::Encode(c, numbers);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text = "") {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

CBerechPage::CBerechPage(QWidget* parent) : platform::ui::PropertyPage(QStringLiteral("Berechnung"), parent) {
    setObjectName(QStringLiteral("CBerechPage"));
    setWindowTitle(QStringLiteral("Berechnung"));
    g_Calc.AdrId = -1;
    g_Calc.Svmatrix = 0;
    CreateControls();

    // Page start: the boxes first, so that their fillers cannot overwrite a month loaded later.
    FillDayBoxes();
    SetDirectionColors();
    m_pYearGrid->hide();
    m_pYearGrid->setEnabled(false);
    m_pMonthGrid->show();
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
    m_pSvSymbolBox->SetShowsWholeRow(true);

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
    m_pLStFreiEdit->Setup(0, 6, 2);  // a monthly amount
    m_pLStFreiLabel = MakeLabel(this, "lstFreiLabel", "Lohnsteuerfrei (monatlich)");
    // The bonuses as the law grants them; in a year without a kind its amount is ordinary pay.
    static const char* const kPraemieNames[] = {"teuerungspraemieEdit", "teuerungspraemieKVEdit", "mitarbeiterpraemieEdit",
                                                "gewinnbeteiligungEdit", "coronapraemieEdit"};
    static const char* const kPraemieTexts[] = {"Teuerungsprämie", "Teuerungsprämie (KV/BV)", "Mitarbeiterprämie",
                                                "Gewinnbeteiligung", "Corona-Prämie"};
    static_assert(std::size(kPraemieNames) == std::tuple_size_v<decltype(m_pPraemieEdits)>);
    for (std::size_t k = 0; k < m_pPraemieEdits.size(); ++k) {
        m_pPraemieEdits[k] = new CCurrencyEdit(this);
        m_pPraemieEdits[k]->setObjectName(QString::fromLatin1(kPraemieNames[k]));
        m_pPraemieEdits[k]->Setup(0, 6, 2);  // paid in the month
        m_pPraemieLabels[k] = MakeLabel(this, "praemieLabel", kPraemieTexts[k]);
    }
    m_pPraemieMonatlichCheck = MakeCheck(this, "praemieMonatlichCheck", "Mitarbeiterprämie monatlich ausbezahlt");
    m_pPraemieFreiLine = new QLabel(this);
    m_pPraemieFreiLine->setObjectName(QStringLiteral("praemieFreiLine"));

    m_pPendlerCheck = MakeCheck(this, "pendlerCheck", "Pendlerpauschale");
    m_pNichtZumutbarCheck = MakeCheck(this, "nichtZumutbarCheck", "Öffentl. Verkehrsmittel nicht zumutbar");
    m_pKilometerBox = new CExComboBox(this);
    m_pKilometerBox->setObjectName(QStringLiteral("kilometerBox"));
    m_pKilometerBox->SetColumns(2, 0, 0);
    m_pKilometerBox->SetColumnWidths({40, 65});
    m_pKilometerBox->SetShowsWholeRow(true);
    m_pKilometerLabel = MakeLabel(this, "kilometerLabel", "EURO/Kilometer");
    m_pEinschleifungBox = new CExComboBox(this);
    m_pEinschleifungBox->setObjectName(QStringLiteral("einschleifungBox"));
    m_pEinschleifungBox->SetColumns(2, 0, 0);
    m_pEinschleifungBox->SetColumnWidths({40, 65});
    m_pEinschleifungBox->SetShowsWholeRow(true);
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
    m_pClosedLine = MakeLabel(this, "closedMonthLine", "Monat abgeschlossen – Änderungen nur über die Aufrollung");
    m_pClosedLine->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    m_pClosedLine->hide();

    m_pMonthGrid = new PayGrid(kMonthlyRows, this);
    m_pMonthGrid->setObjectName(QStringLiteral("monthGrid"));
    m_pYearGrid = new PayGrid(kAnnualRows, this);
    m_pYearGrid->setObjectName(QStringLiteral("yearGrid"));
    for (int row : kMonthlyInputRows) m_pMonthGrid->SetInput(row, true);
    for (int row : kAnnualInputRows) m_pYearGrid->SetInput(row, true);
    // Buttons whose dialogs the program does not have yet stay grey.
    for (int row = 1; row <= PayGrid::kRows; ++row) {
        m_pMonthGrid->SetButtonEnabled(row, row == 1 || row == 2 || row == 3 || row == 4 || row == 6 || row == 7 ||
                                                row == 8 || row == 9 || row == 10 || row == 17 || row == 19);
        m_pYearGrid->SetButtonEnabled(row, row == 1 || row == 2 || MonthValueTitle(row) != nullptr);
    }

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
    grid->addWidget(m_pLStFreiEdit, row, 1);
    grid->addWidget(m_pPraemieFreiLine, row++, 2, 1, 2);
    for (std::size_t k = 0; k < m_pPraemieEdits.size(); k += 2) {
        grid->addWidget(m_pPraemieLabels[k], row, 0);
        grid->addWidget(m_pPraemieEdits[k], row, 1);
        if (k + 1 == m_pPraemieEdits.size()) {
            ++row;
            break;
        }
        grid->addWidget(m_pPraemieLabels[k + 1], row, 2);
        grid->addWidget(m_pPraemieEdits[k + 1], row++, 3);
    }
    grid->addWidget(m_pPraemieMonatlichCheck, row++, 0, 1, 2);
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
    for (QLabel* line : {m_pStreetLine, m_pTownLine, m_pEntryLine, m_pExitLine, m_pClosedLine}) info->addWidget(line);
    grid->addLayout(info, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);
    auto* grids = new QVBoxLayout;
    grids->addWidget(m_pMonthGrid);
    grids->addWidget(m_pYearGrid);
    auto* page = new QHBoxLayout;
    page->addLayout(grid);
    page->addLayout(grids, 1);
    setLayout(page);
    resize(900, 560);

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
    connect(m_pSvSymbolBox, &QComboBox::activated, this, [this] { OnSvSymbolChanged(); });
    connect(m_pSalariesBox, &QComboBox::activated, this, [this] { OnSalariesChanged(); });
    for (QComboBox* box : {static_cast<QComboBox*>(m_pKilometerBox), static_cast<QComboBox*>(m_pEinschleifungBox)}) {
        connect(box, &QComboBox::activated, this, [this] { OnInputChanged(); });
    }
    connect(m_pAvabCheck, &QCheckBox::clicked, this, [this] { OnAvabClicked(); });
    connect(m_pPendlerCheck, &QCheckBox::clicked, this, [this] { OnPendlerClicked(); });
    connect(m_pNichtZumutbarCheck, &QCheckBox::clicked, this, [this] { OnNichtZumutbarClicked(); });
    connect(m_pPensionistCheck, &QCheckBox::clicked, this, [this] { OnPensionistClicked(); });
    connect(m_pBuakCheck, &QCheckBox::clicked, this, [this] { OnBuakClicked(); });
    for (QCheckBox* check : {m_pPvBonusCheck, m_pNachtarbeitCheck, m_pBeschraenktCheck, m_pUBahnCheck, m_pBvKasseCheck,
                             m_pNeuFoegCheck, m_pSZInklCheck, m_pPraemieMonatlichCheck}) {
        connect(check, &QCheckBox::clicked, this, [this] { OnInputChanged(); });
    }
    for (PayGrid* grid : {m_pMonthGrid, m_pYearGrid}) {
        // After the editor has closed: the rules move the active cell and rewrite the grid.
        connect(grid, &TSpread::editEnded, this, [this, grid](int c, int r) {
            m_endedGridEdits.push_back({grid, c, r});
            QMetaObject::invokeMethod(this, [this] { RunEndedGridEdits(); }, Qt::QueuedConnection);
        });
        connect(grid, &TSpread::leaveCell, this, [this, grid](int c, int r, int nc, int nr) {
            if (nc > 0 && nr > 0) OnGridLeaveCell(grid, c, r);
        });
        connect(grid, &TSpread::buttonPressed, this, [this, grid](int c, int r) { OnGridButton(grid, c, r); });
    }
    for (NumberEdit* edit : std::initializer_list<NumberEdit*>{m_pChildrenEdit, m_pLStFreiEdit, m_pKmEdit}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { OnInputChanged(); });
    }
    for (CCurrencyEdit* edit : m_pPraemieEdits) {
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
    LeaveMonthAsBilled();
    ApplyInputs(1);
    MarkChangedByUser();
}

// Any change of the inputs of a shown calculation is unsaved work, whether or not the net moved.
// A month shown as billed is computed first: what is offered for saving is what the screen shows.
void CBerechPage::MarkChangedByUser() {
    if (m_state.asBilled) {
        LeaveMonthAsBilled();
        ApplyInputs(1);
    }
    if (BelongsToCalculatedFor()) m_state.changed = 1;
}

void CBerechPage::CalculatorChanged() {
    LeaveMonthAsBilled();
    ApplyInputs(1);
}

bool CBerechPage::RestoreMonthAsBilled() {
    StoredMonthReader reader(ProgramCalculationRecords());
    m_state.asBilled = reader.RestoreResults(m_state.employeeId, g_Calc.Jahr, g_Calc.Monat, g_Calc);
    return m_state.asBilled;
}

void CBerechPage::LeaveMonthAsBilled() {
    if (!m_state.asBilled) return;
    m_state.asBilled = false;
    // The stored results hold the rule values of the month as billed; today's calculator takes
    // the period's values as they are now.
    g_Calc.LoadParameter(0);
}

void CBerechPage::LoadEmployeeList() {
    FillEmployeeCombo(g_AdrRs, *m_pEmployeeBox, false, g_Calc);
    // The employee the page calculates for stays chosen in the new list.
    if (m_state.employeeId != -1) SelectByData(m_pEmployeeBox, m_state.employeeId);
    if (m_pEmployeeBox->currentIndex() < 0 && m_pEmployeeBox->count() > 0) m_pEmployeeBox->setCurrentIndex(0);
}

bool CBerechPage::DropMonthOfDeletedEmployee() {
    if (m_state.employeeId < 0 || IsStoredEmployee(m_state.employeeId)) return false;
    m_state.changed = 0;
    m_state.calculatedForEmployee = -2;
    return true;
}

void CBerechPage::ToNoEmployee() {
    g_Calc.AdrId = -1;
    m_state.employeeId = -1;
    m_employeeName.clear();
    m_state.exitThisMonth = 0;
    m_employee.reset();
    SwitchAufrollungMode(1);
    m_pEmployeeBox->setCurrentIndex(0);
    for (QCheckBox* check : {m_pAvabCheck, m_pNachtarbeitCheck, m_pBeschraenktCheck, m_pPendlerCheck,
                             m_pNichtZumutbarCheck, m_pBuakCheck}) {
        check->setChecked(false);
    }
    m_pLStFreiEdit->setValue(0);
    for (CCurrencyEdit* edit : m_pPraemieEdits) edit->setValue(0);
    m_pPraemieMonatlichCheck->setChecked(false);
    m_state.altersteilzeit = 0;
    m_pNeuFoegCheck->setChecked(g_IniFile.m_nNeufoeg != 0);
    ResetInputs(1);
    ApplyInputs(1);
}

void CBerechPage::OnEmployeeSelected() {
    // The employee and his month are the page's state: the main window's commands follow it.
    struct Notify {
        CBerechPage& page;
        ~Notify() { page.NotifyStateChanged(); }
    } notify{*this};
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

    if (!g_AdrRs.FindById(id, true)) {
        // Another user deleted him since the list was filled: the page says so, lists the
        // employees as they are now and goes to no employee, as its entry does, leaving a
        // recalculation with it; nothing is calculated under his name.
        // The list marks a leaver with "* " before his name.
        std::string listed = m_pEmployeeBox->itemText(index).toStdString();
        if (listed.rfind("* ", 0) == 0) listed.erase(0, 2);
        showMessage(EmployeeGoneText(listed), platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        FillEmployeeCombo(g_AdrRs, *m_pEmployeeBox, false, g_Calc);
        ToNoEmployee();
        return;
    }
    {
        const EmployeeMasterData employee = EmployeeRowOf(g_AdrRs);
        m_employeeName = g_AdrRs.Suchname;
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

        if (m_state.aufrollungMode != 0) {
            // The box offers the months he worked in; the month it shows is the month loaded. A
            // month after his exit gives way to his exit month, which is loaded with him.
            FillAufrollungMonths(true);
            if (m_pAufrollungBox->currentIndex() >= 0 && SelectedData(m_pAufrollungBox) != g_Calc.Monat) {
                LoadAufrollungMonth();
                return;
            }
        }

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

        {
            // A symbol gone is told once below, for the month as loaded.
            const QScopedValueRollback loading(m_loadingEmployee, true);
            LoadStoredMonth();
        }
        // A client symbol another user deleted has no rates: the month is not computed at 0 %, nor
        // at another symbol in its place; the clerk chooses another one in the master data.
        if (RefuseMissingSvSymbol(g_Calc.SvSymbol, "Die Abrechnung wird nicht durchgeführt.")) {
            ToNoEmployee();
            return;
        }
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
    m_storedMonth.Remember(g_Db, id, g_Calc.Jahr, g_Calc.Monat);
    if (!g_AbrRs.FindPeriod(id, g_Calc.Jahr, g_Calc.Monat, true)) {
        // A month not billed yet pays no bonus; the yearly limits count the earlier months'.
        for (CCurrencyEdit* edit : m_pPraemieEdits) edit->setValue(0);
        m_pPraemieMonatlichCheck->setChecked(false);
        // A month billed now takes the children, the earlier bonuses and the rates on file now.
        TakeTodaysMonthInputs(g_Db, g_Calc);
        ApplyInputs(1);
        m_state.calculatedForMonth = g_Calc.Monat;
        m_state.calculatedForYear = g_Calc.Jahr;
        if (m_state.aufrollungMode != 0) StartAufrollungOfMonthNeverBilled();
        return 1;
    }

    // A stored month is the calculation shown as much as a new one: a change of it must be offered
    // for saving too.
    m_state.calculatedForMonth = g_Calc.Monat;
    m_state.calculatedForYear = g_Calc.Jahr;
    m_pLStFreiEdit->setValue(g_AbrRs.LStfrei);
    for (std::size_t k = 0; k < m_pPraemieEdits.size(); ++k) m_pPraemieEdits[k]->setValue(g_AbrRs.Praemie[k]);
    m_pPraemieMonatlichCheck->setChecked(g_AbrRs.PraemieMonatlich != 0);
    m_state.altersteilzeit = g_AbrRs.Altersteilzeit;
    m_pToDayBox->setCurrentIndex(g_AbrRs.Abrbis - 1);
    m_pFromDayBox->setCurrentIndex(g_AbrRs.Abrvon - 1);
    SelectSvSymbol(SvSymbolInUse(g_AbrRs.Svsymbol));
    RefreshPvBonusBox();
    m_pPvBonusCheck->setChecked(g_AbrRs.PvBonus != 0);

    CalculationRecords records = ProgramCalculationRecords();
    const bool withResult = g_ErgRs.FindPeriod(id, g_Calc.Jahr, g_Calc.Monat, true);
    StoredMonthReader(records).LoadInputs(g_AbrRs, withResult ? &g_ErgRs : nullptr, g_Calc);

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
    // The flags, like the children and the earlier bonuses, are the ones the month was billed with.

    ShowControlValues();
    // The month is shown as it was billed and paid: its stored results, never the month computed
    // again with today's calculator (a later correction of it, or a child entered since, would
    // show figures nobody was paid). Only a month whose results cannot be read is computed.
    if (m_state.aufrollungMode == 0) RestoreMonthAsBilled();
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
        s_svBoxMonth = month;
        s_svBoxYear = year;
        RefillSVSymbolCombo();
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

    // The day change computes the month again and sets the pay date.
    OnDayChanged();
}

bool CBerechPage::ResetInputs(int all) {
    if (!PromptSave()) return false;
    m_state.altersteilzeit = 0;
    m_state.changed = 0;
    m_state.asBilled = false;

    if (all == 1) {
        m_state.employeeId = -1;
        m_employeeName.clear();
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
        for (CCurrencyEdit* edit : m_pPraemieEdits) edit->setValue(0);
        m_pPraemieMonatlichCheck->setChecked(false);
        m_pKilometerBox->setCurrentIndex(-1);
        m_pEinschleifungBox->setCurrentIndex(-1);
        m_state.kilometerPendlereuro = 0;
        RefreshCommuterBoxes();
        RefreshPvBonusBox();
        m_pNeuFoegCheck->setChecked(g_IniFile.m_nNeufoeg != 0);
        ShowControlValues();
        m_pYearGrid->WriteAmount(kAnnualNetRow, 0);
        m_pMonthGrid->WriteAmount(kMonthlyNetRow, 0);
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
    SetDirectionColors();
    if (all == 1) NotifyStateChanged();
    return true;
}

bool CBerechPage::PromptSave() {
    EndGridEdit();
    const bool current = m_state.changed != 0 && m_state.employeeId >= 0 && BelongsToCalculatedFor() &&
                         m_state.calculatedForYear == g_Calc.Jahr && m_state.calculatedForMonth == g_Calc.Monat;
    if (current && m_bMonthClosed) {
        // What was typed into a closed month cannot be stored here; it is dropped only when the
        // clerk says so, else the month stays on the screen (for the recalculation, say).
        const int answer = showMessage(closed_months::DiscardQuestion(g_Calc.Jahr, g_Calc.Monat),
                                       platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION |
                                           platform::ui::MB_DEFBUTTON2);
        if (answer != platform::ui::IDYES) return false;
        m_state.calculatedForEmployee = -2;
    } else if (current) {
        const int answer = showMessage("Soll die Abrechnung gespeichert werden?",
                                       platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
        if (answer == platform::ui::IDYES && SaveCalculation() == 0) return false;
        m_state.calculatedForEmployee = -2;
    }
    m_state.changed = 0;
    return true;
}

int CBerechPage::SaveCalculation() {
    EndGridEdit();
    // A month shown as billed is stored as it was billed, under the rule period it was billed with.
    if (!m_state.asBilled) {
        g_Calc.CalcParamZeitraum();
        g_Calc.Svmatrix = g_Calc.ParamZeitraum;
    }
    // Without an employee there is nowhere to store the month.
    if (m_state.employeeId != -1) {
        // What refuses the month is read in the store's own transaction, before anything is
        // asked about the month: an employee another user deleted has nowhere to store it,
        // whatever the answer; a client symbol he deleted leaves the month for another symbol.
        bool symbolGone = false;
        const auto refusal = [&]() -> std::string {
            if (!IsStoredEmployee(m_state.employeeId)) {
                return EmployeeGoneText(m_employeeName) + "\nDie Abrechnung wurde nicht gespeichert.";
            }
            if (IsMissingUserSvSymbol(g_Calc.SvSymbol, g_Calc)) {
                symbolGone = true;
                return GoneSvSymbolText(g_Calc.SvSymbol, m_employeeName) + "\nDie Abrechnung wird nicht gespeichert.";
            }
            return closed_months::StoreRefusal(g_Db.GetDatabase(), g_Calc);
        };
        // A recalculation is stored only with the clerk's reason, which the change log keeps.
        std::optional<change_log::ReasonScope> reason;
        if (g_Calc.Aufrollung != 0) {
            const int m = g_Calc.Monat;
            const std::string month = (m >= 1 && m <= 12 ? std::string(kMonthNames[m - 1]) + " " : std::string()) +
                                      std::to_string(g_Calc.Jahr);
            const std::optional<std::string> given = AskRecalculationReason(month, this);
            if (!given) return 0;
            reason.emplace(*given);
        }
        CalculationRecords records = ProgramCalculationRecords();
        // A month shown as billed keeps its totals as billed.
        const bool stored = m_storedMonth.Store(records, g_Calc, m_state.employeeId, refusal,
                                                m_state.asBilled ? StoredTotals::AsKept : StoredTotals::Summed);
        if (symbolGone) ++m_svRefusalsTold;
        if (!stored) return 0;
        // What the calculator holds is now the month as billed: nothing computes it again.
        if (m_state.aufrollungMode == 0) m_state.asBilled = true;
        // The mark of a month changed after its transfer follows the store.
        UpdateEmployeeInfo();
    }
    if (m_state.aufrollungMode != 0) {
        StoreAufrollungOld();
        StoreAufrollungNew();
    }
    m_state.changed = 0;
    // The journal open beside the window shows what is stored now, not the month's earlier row.
    if (m_pFrame != nullptr && (m_state.employeeId != -1 || m_state.aufrollungMode != 0)) m_pFrame->MonthStored();
    return 1;
}

bool CBerechPage::SwitchAufrollungMode(int mode) {
    if (mode == 0) {
        if (m_state.aufrollungMode != 0) return true;
        // The billing month shown is offered for saving before the calculator leaves it.
        if (!PromptSave()) return false;
        // The recalculation computes the month's new half with today's calculator.
        LeaveMonthAsBilled();
        m_state.aufrollungMode = 1;
        m_pAufrollungBox->show();
        m_pAufrollungLabel->show();
        for (QLabel* line : {m_pStreetLine, m_pTownLine, m_pEntryLine, m_pExitLine}) line->hide();
        if (m_pFrame != nullptr) m_pFrame->HoldPeriodBoxes(true);
        FillAufrollungMonths();
        // The month the box shows is the month loaded: choosing it in the box would load it too.
        if (m_pAufrollungBox->currentIndex() >= 0) LoadAufrollungMonth();
        NotifyStateChanged();
        return true;
    }
    const bool wasOn = m_state.aufrollungMode != 0 || g_Calc.Aufrollung != 0;
    // While the calculator still holds the recalculated month, so that a Yes stores it with its
    // difference row under its own rule period.
    if (wasOn && !PromptSave()) return false;
    m_state.aufrollungMode = 0;
    if (wasOn) LeaveAufrollungInCalculators();
    m_pAufrollungBox->hide();
    m_pAufrollungLabel->hide();
    SetChildrenEnabled(false);
    UpdateEmployeeInfo();
    if (m_state.view == 1) {
        for (QLabel* line : {m_pStreetLine, m_pTownLine, m_pEntryLine, m_pExitLine}) line->show();
    }
    if (m_pFrame != nullptr) m_pFrame->HoldPeriodBoxes(false);
    NotifyStateChanged();
    return true;
}

// Whichever way the recalculation is left, the calculators leave it too: the flag, the billing
// month and both halves of the difference go, and both calculators are back in the billing month
// with all its days. Otherwise the next store of another employee, or a batch run, would take them
// for a recalculation still going on.
void CBerechPage::LeaveAufrollungInCalculators() {
    const int month = FrameMonth();
    const int year = FrameYear();
    g_Calc.SetAufrollung(0);
    for (CTarvCalc* c : {&g_Calc, &g_CalcJahr}) {
        c->SetAbrechnungsjahr(year);
        c->SetAbrechnungsmonat(month);
        c->SetAbrechnungsvontag(1);
        c->SetAbrechnungsbistag(DaysOfMonth(month, year));
    }
    g_Calc.SetZeitraum(year, month, 1, DaysOfMonth(month, year));
    g_Calc.LoadParameter(0);
    UpdateDaysLabel();
    UpdateYearLabels();
}

void CBerechPage::FillAufrollungMonths(bool keepChosen) {
    // The months of the billing year before the billing month that the employee worked in: up to
    // his exit month when he left in this year, none when he left before it.
    int n = FrameMonth();
    if (m_state.employeeId != -1 && m_employee && m_employee->Ausgetreten != 0) {
        if (m_employee->AustrittJahr == FrameYear()) n = std::min(n, m_employee->AustrittMonat + 1);
        if (m_employee->AustrittJahr < FrameYear()) n = 1;
    }
    const int chosen = keepChosen && m_pAufrollungBox->currentIndex() >= 0 ? SelectedData(m_pAufrollungBox) : 0;
    const QSignalBlocker blocker(m_pAufrollungBox);
    m_pAufrollungLabel->setText(QStringLiteral("Aufrollungsmonat"));
    m_pAufrollungBox->clear();
    for (int month = 1; month < n && month <= 11; ++month) {
        m_pAufrollungBox->addItem(QString::fromUtf8(kMonthNames[month - 1]), month);
    }
    const int kept = chosen != 0 ? m_pAufrollungBox->findData(chosen) : -1;
    m_pAufrollungBox->setCurrentIndex(kept >= 0 ? kept : m_pAufrollungBox->count() - 1);
}

void CBerechPage::OnAufrollungMonth() {
    if (m_pAufrollungBox->currentIndex() < 0) return;
    // The month shown is offered for saving while the calculator still holds it; one that could
    // not be stored stays chosen.
    if (!PromptSave()) {
        const QSignalBlocker blocker(m_pAufrollungBox);
        SelectByData(m_pAufrollungBox, g_Calc.Monat);
        return;
    }
    LoadAufrollungMonth();
}

void CBerechPage::LoadAufrollungMonth() {
    g_Calc.SetAufrollung(1);
    const int month = m_pAufrollungBox->currentIndex() + 1;
    const int year = FrameYear();
    g_Calc.SetZeitraum(year, month, 1, DaysOfMonth(month, year));
    g_Calc.AufrollungAbrMonat = FrameMonth();
    g_Calc.AufrollungAbrJahr = FrameYear();
    g_Calc.LoadParameter(0);
    SetPeriod(month, year);
    NotifyStateChanged();
}

void CBerechPage::ShowClosing() {
    bool closed = false;
    if (m_state.aufrollungMode == 0 && g_Db.IsOpen()) {
        try {
            closed = closed_months::IsClosed(g_Db.GetDatabase(), g_Calc.Jahr, g_Calc.Monat);
        } catch (const platform::dao::DatabaseError&) {
            // Unknown: the store reads it again and says why it refuses.
        }
    }
    m_bMonthClosed = closed;
    m_pClosedLine->setVisible(closed);
}

void CBerechPage::NotifyStateChanged() {
    ShowClosing();
    if (m_pFrame != nullptr) m_pFrame->StateChanged();
}

void CBerechPage::StoreAufrollungOld() {
    const int month = m_pAufrollungBox->currentIndex() + 1;
    // The old values under the rules the month was stored with.
    const int code = g_Calc.Svmatrix != 0 ? g_Calc.Svmatrix : g_Calc.GetParamZeitraum(g_Calc.Jahr, g_Calc.Monat);
    g_Calc.LoadParameter(code);
    // The old half is the month as billed: its stored results. Only a month stored without them
    // is computed from its stored inputs.
    const bool stored = g_ErgRs.AdrId == g_Calc.AdrId && g_ErgRs.Jahr == g_Calc.Jahr && g_ErgRs.Monat == month;
    StoredMonthReader reader(ProgramCalculationRecords());
    if (!stored || !reader.RestoreResults(g_Calc.AdrId, g_Calc.Jahr, month, g_Calc)) g_Calc.CalcMonat();
    g_Calc.Aufrollung = 1;
    g_Calc.SetZeitraum(g_Calc.Jahr, month, g_Calc.Abrvon, g_Calc.Abrbis);
    SetPayDate();
    g_Calc.UAUEUrlDatum = VXDateTime(g_Calc.Jahr, 1, 1);
    FillAufrollungHeader(g_Calc, month, g_Calc.Jahr, FrameMonth(), FrameYear());
    FillAufrollungAlt(g_Calc);
    // The new half: the month under today's rules with the children, earlier bonuses, flag and
    // client rates on file now.
    g_Calc.LoadParameter(0);
    TakeTodaysMonthInputs(g_Db, g_Calc);
    g_Calc.CalcMonat();
}

// A recalculated month that was never billed has nothing old: its old half is zero, so the
// difference is the whole month, and never the old half of the employee shown before.
void CBerechPage::StartAufrollungOfMonthNeverBilled() {
    g_Calc.ClearAufrollung();
    FillAufrollungHeader(g_Calc, m_pAufrollungBox->currentIndex() + 1, g_Calc.Jahr, FrameMonth(), FrameYear());
    StoreAufrollungNew();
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
    QString exit = e.Ausgetreten != 0 ? QStringLiteral("Austritt: %1").arg(FromStd(e.Austritt)) : QStringLiteral(" ");
    // The month was paid by a transfer file and has been stored with another amount since.
    if (payments::EmployeeChangedAfterTransfer(g_Db, static_cast<std::int32_t>(m_state.employeeId), g_Calc.Jahr,
                                               g_Calc.Monat)) {
        exit = (e.Ausgetreten != 0 ? exit + QStringLiteral("   ") : QString()) +
               QString::fromUtf8(payments::kChangedAfterTransfer);
    }
    m_pExitLine->setText(exit);
    m_pEntryLine->setText(QStringLiteral("Eintritt: %1").arg(FromStd(e.Eintritt)));
    m_pTownLine->setText(FromStd(e.Plz) + QLatin1Char(' ') + FromStd(e.Ort));
    m_pStreetLine->setText(FromStd(e.Strasse));
}

PageInputs CBerechPage::ReadInputs() const {
    PageInputs in;
    in.fromDay = m_pFromDayBox->currentIndex() + 1;
    in.toDay = m_pToDayBox->currentIndex() + 1;
    in.svSymbol = ShownSvSymbol();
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

void CBerechPage::ShowPraemien() {
    // The clerk sees what the law leaves free, so that a bonus of a year without it, or one
    // beyond its yearly limit, is not taken for tax-free.
    if (g_Calc.PraemieGesamt == 0) {
        m_pPraemieFreiLine->clear();
        return;
    }
    m_pPraemieFreiLine->setText(QStringLiteral("Prämien %1, davon lohnsteuerfrei %2")
                                    .arg(QString::fromStdString(FormatBetrag(g_Calc.PraemieGesamt)),
                                         QString::fromStdString(FormatBetrag(g_Calc.PraemieLStFreiGesamt))));
}

void CBerechPage::ApplyInputs(int) {
    // An edit that ended (or is still open) goes in before the grid is written from the
    // calculator: a click elsewhere on the page must not write the old amount over the typed one.
    EndGridEdit();
    m_state.children = static_cast<int>(m_pChildrenEdit->value());
    m_state.kilometerPendlereuro = static_cast<int>(m_pKmEdit->value());
    const PageInputs in = ReadInputs();
    const EmployeeMasterData* employee = m_state.employeeId != -1 && m_employee ? &*m_employee : nullptr;
    if (m_state.asBilled) {
        // The month keeps the inputs it was billed with; the annual view takes the page's.
        const auto unused = std::make_unique<CTarvCalc>(g_Calc);
        WriteInputs(in, employee, *unused, g_CalcJahr);
    } else {
        WriteInputs(in, employee, g_Calc, g_CalcJahr);
        for (std::size_t k = 0; k < m_pPraemieEdits.size(); ++k) g_Calc.Praemie[k] = m_pPraemieEdits[k]->value();
        g_Calc.PraemieMonatlich = m_pPraemieMonatlichCheck->isChecked() ? 1 : 0;
    }
    if (m_state.view == 1) {
        RecalcMonthly();
    } else {
        RecalcAnnual();
    }
}

void CBerechPage::RecalcMonthly() {
    UpdateDaysLabel();
    if (SvSymbolGone(g_Calc)) return;
    // A month shown as billed is shown with its stored results, computed by nobody.
    const bool billed = m_state.asBilled;
    if (!billed) {
        g_Calc.Pendlerpauschale = m_pPendlerCheck->isChecked();
        g_Calc.Kilometer = m_pKilometerBox->currentIndex();
        g_Calc.Zumutbar = m_pNichtZumutbarCheck->isChecked();
        g_Calc.PendlerpauschaleEinschleifung = m_pEinschleifungBox->currentIndex();
        g_Calc.KilometerPendlereuro = m_state.kilometerPendlereuro;

        if (m_state.direction == 1) {
            if (m_state.employeeId != -1 && m_employee) ApplyECardFee(*m_employee, g_Calc);
            g_Calc.CalcMonat();
        } else {
            g_Calc.Nettobezug = m_pMonthGrid->Amount(kMonthlyNetRow);
            // Without a pay that reaches the target the month stays computed for the nearest pay,
            // and the grid shows the net that pay gives.
            g_Calc.CalcNettoBrutto();
        }
    }

    for (int row = 1; row < kMonthlyNetRow; ++row) {
        if (row != 12) m_pMonthGrid->WriteAmount(row, MonthlyGridAmount(g_Calc, row));
    }
    if (m_pMonthGrid->WriteAmount(kMonthlyNetRow, g_Calc.Nettobezug) && !billed && BelongsToCalculatedFor()) {
        m_state.changed = 1;
    }
    if (g_Calc.Jahr < kEuroAbJahr) {
        m_pMonthGrid->WriteAmount(kMonthlyEuroRow, g_Calc.Nettobezug == 0 ? 0 : AtsToEuro(g_Calc.Nettobezug));
    }
    ShowPraemien();
    if (m_state.aufrollungMode != 0) StoreAufrollungNew();
}

void CBerechPage::RecalcAnnual() {
    SetAnnualDirectionColors();
    if (SvSymbolGone(g_CalcJahr)) return;
    const double salaries = m_pSalariesBox->currentText().toDouble();
    g_Calc.AnzahlBezuege = salaries;
    g_CalcJahr.AnzahlBezuege = salaries;
    if (m_state.direction == 1) {
        g_CalcJahr.CalcJahresBruttoNetto();
    } else {
        g_CalcJahr.JahresNetto = m_pYearGrid->Amount(kAnnualNetRow);
        g_CalcJahr.CalcJahresNettoBrutto();
    }
    for (int row = 1; row <= PayGrid::kRows; ++row) {
        if (kAnnualRows[row - 1].amount && row != 11 && row != 12 && row != 21) {
            m_pYearGrid->WriteAmount(row, AnnualGridAmount(g_CalcJahr, row));
        }
    }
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
    SetPayDate();
}

// The pay date is the last day of the billing period.
void CBerechPage::SetPayDate() {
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

// Up to 2001 the net is paid in schillings, with its euro value below.
void CBerechPage::UpdateYearLabels() {
    const bool euro = g_Calc.Jahr >= kEuroAbJahr;
    m_pKilometerLabel->setText(euro ? QStringLiteral("EURO/Kilometer") : QStringLiteral("ATS/Kilometer"));
    m_pMonthGrid->SetLabel(kMonthlyNetRow, euro ? QStringLiteral("Netto Auszahlung in EURO")
                                                : QStringLiteral("Netto Auszahlung in ATS"));
    m_pMonthGrid->SetLabel(kMonthlyEuroRow, euro ? QString() : QStringLiteral("Netto Auszahlung in EURO"));
    m_pMonthGrid->SetAmountCell(kMonthlyEuroRow, !euro);
}

void CBerechPage::SetChildrenEnabled(bool enabled) {
    m_pChildrenEdit->setEnabled(enabled);
    m_pChildrenLabel->setEnabled(enabled);
}

void CBerechPage::SelectSvSymbol(int code) {
    // Another user may have created or removed a client symbol since the box was last filled.
    RefillSVSymbolCombo();
    m_svSymbol = code;
    SelectByData(m_pSvSymbolBox, code);
}

bool CBerechPage::RefuseMissingSvSymbol(int code, const char* consequence) {
    if (!IsMissingUserSvSymbol(code, g_Calc)) return false;
    showMessage(GoneSvSymbolText(code, m_employeeName) + "\n" + consequence,
                platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    ++m_svRefusalsTold;
    return true;
}

bool CBerechPage::SvSymbolGone(const CTarvCalc& calc) {
    const int code = calc.SvSymbol;
    if (!IsMissingUserSvSymbol(code, calc)) {
        m_refusedSvSymbol = 0;
        return false;
    }
    if (m_loadingEmployee || code == m_refusedSvSymbol) return true;
    m_refusedSvSymbol = code;
    RefuseMissingSvSymbol(code, "Die Abrechnung wird nicht durchgeführt.");
    // The box lists the symbols as they are now: the gone one no longer, so none is chosen.
    RefillSVSymbolCombo();
    return true;
}

int CBerechPage::ShownSvSymbol() const {
    return m_pSvSymbolBox->currentIndex() < 0 ? m_svSymbol : m_pSvSymbolBox->currentData().toInt();
}

void CBerechPage::RefillSVSymbolCombo() {
    const int kept = ShownSvSymbol();
    const QSignalBlocker blocker(m_pSvSymbolBox);
    m_pSvSymbolBox->ResetContent();
    FillSVSymbolCombo(*m_pSvSymbolBox, g_Calc);
    // The client's symbols as the file holds them now, also those another user added.
    g_SVSymboleRs.DoRequery(false);
    FillExCombo(g_SVSymboleRs, *m_pSvSymbolBox, 1000, false);
    m_pSvSymbolBox->setCurrentIndex(FindComboItemByData(*m_pSvSymbolBox, kept));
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
    const bool allowed = g_Calc.Jahr >= kPvBonusAbJahr && g_Calc.IsMitAnsprAlterspension(ShownSvSymbol());
    m_pPvBonusCheck->setEnabled(allowed);
    if (!allowed) m_pPvBonusCheck->setChecked(false);
}

void CBerechPage::ApplyFundRule() {
    const FundChoice current{m_pBuakCheck->isChecked(), m_pBvKasseCheck->isChecked()};
    const EmployeeMasterData* employee = m_state.employeeId != -1 && m_employee ? &*m_employee : nullptr;
    ApplyBuakAndBvKasse(ConstructionWorkerRule(ShownSvSymbol(), employee, g_Calc, current));
}

void CBerechPage::ApplyBuakAndBvKasse(const FundChoice& choice) {
    m_pBuakCheck->setChecked(choice.buak);
    g_Calc.Buak = choice.buak && g_Calc.ParamZeitraum > 201200;
    // The fund exists from 2003; before, its box stays clear.
    const bool bvKasse = choice.bvKasse && g_Calc.Jahr >= kBvKasseAbJahr;
    m_pBvKasseCheck->setChecked(bvKasse);
    g_Calc.MVKasse = bvKasse ? 1 : 0;
}

PayGrid* CBerechPage::VisibleGrid() const { return m_state.view == 1 ? m_pMonthGrid : m_pYearGrid; }

// Gross to net takes the pay and computes the net; net to gross the reverse.
void CBerechPage::SetDirectionColors() {
    const bool grossToNet = m_state.direction == 1;
    m_pMonthGrid->SetInput(kMonthlyPayRow, grossToNet);
    m_pMonthGrid->SetInput(kMonthlyNetRow, !grossToNet);
}

void CBerechPage::SetAnnualDirectionColors() {
    const bool grossToNet = m_state.direction == 1;
    m_pYearGrid->SetInput(kAnnualGrossRow, grossToNet);
    m_pYearGrid->SetInput(kAnnualNetRow, !grossToNet);
}

void CBerechPage::SetCalcDirection(int direction) {
    if (direction == m_state.direction) return;
    m_state.direction = direction;
    ResetInputs(1);
    ApplyInputs(1);
    SetDirectionColors();
}

void CBerechPage::ShowAnnualView() {
    m_pSalariesBox->show();
    m_pSalariesLabel->show();
    m_pSZInklCheck->show();
    m_pSalariesBox->setCurrentIndex(0);
    m_pAufrollungBox->hide();
    m_pAufrollungLabel->hide();
    for (QLabel* line : {m_pStreetLine, m_pTownLine, m_pEntryLine, m_pExitLine}) line->hide();
    ShowView(0);
}

void CBerechPage::ShowMonthlyView() {
    m_pSalariesBox->hide();
    m_pSalariesLabel->hide();
    m_pSZInklCheck->hide();
    for (QLabel* line : {m_pStreetLine, m_pTownLine, m_pEntryLine, m_pExitLine}) line->show();
    UpdateEmployeeInfo();
    ShowView(1);
}

// 1 the monthly grid, 0 the annual one; a change recomputes the view shown.
void CBerechPage::ShowView(int view) {
    if (m_state.view == view) return;
    PayGrid* shown = view == 1 ? m_pMonthGrid : m_pYearGrid;
    PayGrid* hidden = view == 1 ? m_pYearGrid : m_pMonthGrid;
    hidden->hide();
    hidden->setEnabled(false);
    shown->show();
    shown->setEnabled(true);
    m_state.view = view;
    ApplyInputs(1);
    NotifyStateChanged();
}

void CBerechPage::CopyToClipboard() {
    PayGrid* grid = VisibleGrid();
    grid->setClipboardOptions(0);
    grid->setSelection(PayGrid::kLabel, 1, PayGrid::kAmount, PayGrid::kRows);
    grid->copySelection();
    grid->clearSelection();
}

bool CBerechPage::OnSetActive() {
    m_resultsRefused = false;
    UpdateYearLabels();
    g_Calc.RestoreZeitraum();
    ApplyInputs(1);
    return true;
}

bool CBerechPage::OnKillActive() {
    // The tabs are a way off the page like any command: the pay being typed goes in first.
    if (!ReadyToShowOrPrint()) return false;
    m_pSvSymbolBox->setFocus();
    ApplyInputs(1);
    return true;
}

bool CBerechPage::ReadyToShowOrPrint() {
    const int told = m_svRefusalsTold;
    EndGridEdit();
    // The result pages show the month; the annual view prints its year.
    const CTarvCalc& calc =
        m_state.view == 0 && IsMissingUserSvSymbol(g_CalcJahr.SvSymbol, g_CalcJahr) ? g_CalcJahr : g_Calc;
    if (!IsMissingUserSvSymbol(calc.SvSymbol, calc)) return true;
    // Told by the edit's own computation already, or now.
    if (m_svRefusalsTold == told) {
        m_refusedSvSymbol = 0;
        SvSymbolGone(calc);
    }
    return false;
}

bool CBerechPage::ReadyToShowResults() {
    if (!IsMissingUserSvSymbol(g_Calc.SvSymbol, g_Calc)) {
        m_resultsRefused = false;
        return true;
    }
    // The sheet goes back to the page it came from, which asks too: the clerk was told already.
    if (std::exchange(m_resultsRefused, false)) return false;
    RefuseMissingSvSymbol(g_Calc.SvSymbol, "Die Abrechnung wird nicht durchgeführt.");
    m_resultsRefused = true;
    return false;
}

TSpread* CBerechPage::MonthlyGrid() const { return m_pMonthGrid; }

void CBerechPage::SetCommandAvailable(int id, bool available) {
    if (available) {
        m_unavailableCommands.erase(id);
    } else {
        m_unavailableCommands.insert(id);
    }
}

QMenu* CBerechPage::BuildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const auto add = [this, menu](const char* text, int id) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setData(id);
        action->setEnabled(!m_unavailableCommands.contains(id));
        return action;
    };
    add("Neu...", kCmdNeu);
    QAction* save = add("Speichern", kCmdSpeichern);
    add("Drucken...", kCmdDrucken);
    menu->addSeparator();
    QAction* grossToNet = add("Bruttonettoberechnung", kCmdBruttoNetto);
    QAction* netToGross = add("Nettobruttoberechnung", kCmdNettoBrutto);
    QAction* aufrollung = add("Aufrollung...", kCmdAufrollung);
    QAction* history = add("Verlauf dieses Monats...", kCmdVerlauf);
    menu->addSeparator();
    add("Dienstnehmerverwaltung...", kCmdDienstnehmer);
    add("Änderung der Lohnsteuerberechnung...", kCmdLstBearbeitung);
    add("Kopieren", kCmdKopieren);
    menu->addSeparator();
    add("Beenden...", kCmdBeenden);
    grossToNet->setCheckable(true);
    netToGross->setCheckable(true);
    aufrollung->setCheckable(true);

    // A menu only shows what can be done: greying the item never ends a recalculation, which the
    // calculators and the main window's period boxes would go on holding. While one is on, the
    // item stays the way out of it.
    const bool recalculating = m_state.aufrollungMode != 0;
    const auto grey = [aufrollung, recalculating] {
        if (!recalculating) aufrollung->setEnabled(false);
    };
    if (m_state.view == 0 || m_state.employeeId == -1) {
        save->setEnabled(false);
        grey();
    }
    if (m_state.direction == 1) {
        grossToNet->setChecked(true);
        // A past month can be recalculated only within the last year the rules know, from February.
        const bool periodAfterJanuary = g_Calc.Jahr == kLastRuleYear && g_Calc.Monat > 1;
        const bool billedAfterJanuary = g_Calc.Aufrollung != 0 && g_Calc.AufrollungAbrJahr == kLastRuleYear &&
                                        g_Calc.AufrollungAbrMonat > 1;
        const bool leftInAnotherYear = m_employee && m_employee->Ausgetreten != 0 &&
                                       m_employee->AustrittJahr != kLastRuleYear;
        if ((!periodAfterJanuary && !billedAfterJanuary) || leftInAnotherYear) grey();
    } else {
        netToGross->setChecked(true);
        grey();
    }
    aufrollung->setChecked(recalculating);
    // Only an employee's month has a history.
    if (m_state.employeeId <= 0) history->setEnabled(false);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) { emit commandChosen(action->data().toInt()); });
    return menu;
}

void CBerechPage::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu* menu = BuildContextMenu(this);
    menu->exec(at);
    delete menu;
}

// F1 on the page is the page's help, not the main window's.
bool CBerechPage::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return platform::ui::PropertyPage::event(event);
}

void CBerechPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpPage);
        return;
    }
    platform::ui::PropertyPage::keyPressEvent(event);
}

void CBerechPage::ApplyGridRules(PayGrid* grid, int row) {
    LeaveMonthAsBilled();
    const double amount = grid->Amount(row);
    if (grid == m_pMonthGrid) {
        const std::string cleared = ClearBeforeMonthlyAmount(g_Calc, row);
        if (!cleared.empty()) showMessage(cleared, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
        ApplyMonthlyAmount(g_Calc, row, amount, g_IniFile.m_nUeberstunden, g_IniFile.m_nMehrstunden);
        if (row == kMonthlyBenefitsRow) {
            m_pMonthGrid->SetLabel(kMonthlyGrossRow, amount != 0 ? QStringLiteral("Bruttobezug o. Sachbezug")
                                                                 : QStringLiteral("Bruttobezug"));
        }
    } else {
        const std::string cleared = ClearBeforeAnnualAmount(g_CalcJahr, row);
        if (!cleared.empty()) showMessage(cleared, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
        ApplyAnnualAmount(g_CalcJahr, row, amount);
    }
    ApplyInputs(1);
}

void CBerechPage::RunEndedGridEdits() {
    while (!m_endedGridEdits.empty()) {
        const EndedGridEdit edit = m_endedGridEdits.front();
        m_endedGridEdits.erase(m_endedGridEdits.begin());
        OnGridEditEnded(edit.grid, edit.column, edit.row);
    }
}

void CBerechPage::EndGridEdit() {
    for (PayGrid* grid : {m_pMonthGrid, m_pYearGrid}) grid->EndEdit();
    RunEndedGridEdits();
}

void CBerechPage::OnGridEditEnded(PayGrid* grid, int column, int row) {
    if (grid != VisibleGrid() || column != PayGrid::kAmount) return;
    grid->setActiveCell(PayGrid::kAmount, m_state.direction == 1 ? 1 : 3);
    // An edit that leaves the amount of a month shown as billed as it was changes nothing.
    if (m_state.asBilled && grid == m_pMonthGrid && grid->Amount(row) == RoundValue(MonthlyGridAmount(g_Calc, row), 2)) {
        return;
    }
    ApplyGridRules(grid, row);
    if (grid == m_pMonthGrid) {
        RecalcMonthly();
    } else {
        RecalcAnnual();
    }
    MarkChangedByUser();
}

// Leaving a cell whose edit ended already ran the rules; a cell the user only passed through
// must keep the detail lines behind its total, so only a value that differs from the calculator's
// is taken.
void CBerechPage::OnGridLeaveCell(PayGrid* grid, int column, int row) {
    if (grid != VisibleGrid() || column != PayGrid::kAmount || !grid->IsInput(row)) return;
    const double held = grid == m_pMonthGrid ? MonthlyGridAmount(g_Calc, row) : AnnualGridAmount(g_CalcJahr, row);
    if (row == (grid == m_pMonthGrid ? kMonthlyNetRow : kAnnualNetRow)) return;
    if (grid->Amount(row) == RoundValue(held, 2)) return;
    ApplyGridRules(grid, row);
    MarkChangedByUser();
}

void CBerechPage::OnGridButton(PayGrid* grid, int column, int row) {
    if (grid != VisibleGrid() || column != PayGrid::kButton || !grid->IsButtonEnabled(row)) return;
    // A dialog of the monthly grid edits the month's calculator: one that changed nothing of a
    // month shown as billed leaves it as billed, one that changed it has it computed from now on.
    const bool billed = m_state.asBilled && grid == m_pMonthGrid;
    const std::string before = billed ? MonthFieldsOf(g_Calc) : std::string();
    const auto changedMonth = [&] {
        if (!billed) return true;
        if (MonthFieldsOf(g_Calc) == before) return false;
        LeaveMonthAsBilled();
        return true;
    };
    if (row == 1) {
        // The pay dialog writes the view's calculator on OK only; then the view is recomputed.
        if (grid == m_pYearGrid) {
            if (RunLohnGehaltDlg(this, g_CalcJahr)) RecalcAnnual();
        } else {
            const HelpContextScope help(MonthlyButtonHelp(row));
            if (RunLohnGehaltDlg(this, g_Calc) && changedMonth()) {
                RecalcMonthly();
                MarkChangedByUser();
            }
        }
        return;
    }
    if (row == 2) {
        // The sheet works on the view's calculator; whatever the user chose, the view is recomputed.
        if (grid == m_pYearGrid) {
            CUeberSheet::RunFor(this, g_CalcJahr);
            RecalcAnnual();
        } else {
            CUeberSheet::RunFor(this, g_Calc);
            changedMonth();
            RecalcMonthly();
        }
        return;
    }
    if (grid == m_pYearGrid) {
        OpenMonthValueDialog(row);
        return;
    }
    if (row == 10 || row == 19) {
        if (CAufwandDlg::RunFor(this, row == 10 ? CAufwandDlg::kLiableTab : CAufwandDlg::kFreeTab) && changedMonth()) {
            RecalcMonthly();
        }
        return;
    }
    if (row == 3 || row == 4 || row == 6 || row == 8 || row == 17) {
        const HelpContextScope help(MonthlyButtonHelp(row));
        if (m_pFrame != nullptr && m_pFrame->RunPayLines(this, row) && changedMonth()) RecalcMonthly();
        return;
    }
    if (row == 7) {
        if (RunSVHinzurechnung(this, g_Calc, m_state.employeeId != -1) && changedMonth()) {
            RecalcMonthly();
            MarkChangedByUser();
        }
        return;
    }
    if (row == 9) {
        CSZSheet::ServicePeriodsRunner servicePeriods;
        if (m_pFrame != nullptr) {
            servicePeriods = [frame = m_pFrame](QWidget* parent) { return frame->RunServicePeriods(parent); };
        }
        CSZSheet::RunFor(this, m_state.employeeId != -1 && m_employee ? &*m_employee : nullptr, servicePeriods);
        // Whatever closed the sheet, what its pages wrote into g_Calc enters the month.
        changedMonth();
        ApplyInputs(1);
        return;
    }
    // The monthly rows' dialogs open here as the program gets them; their buttons stay grey till then.
    const HelpContextScope help(MonthlyButtonHelp(row));
}

void CBerechPage::OpenMonthValueDialog(int row) {
    const char* title = MonthValueTitle(row);
    if (title == nullptr) return;
    CMonatsDlg dialog(this);
    dialog.m_strTitle = QString::fromUtf8(title);
    dialog.m_dJahreswert = m_pYearGrid->Amount(row);
    dialog.m_dMonatswert = RoundValue(dialog.m_dJahreswert / 12, 2);
    if (dialog.exec() != QDialog::Accepted) return;
    ApplyAnnualAmount(g_CalcJahr, row, dialog.m_dJahreswert);
    ApplyInputs(1);
    ApplyGridRules(m_pYearGrid, row);
    MarkChangedByUser();
}

void CBerechPage::OnSvSymbolChanged() {
    LeaveMonthAsBilled();
    const int symbol = ShownSvSymbol();
    m_svSymbol = symbol;
    m_refusedSvSymbol = 0;  // the clerk's choice: a symbol gone is told again
    if (!g_Calc.IsBauarbeiter(symbol)) {
        if (g_Calc.SwBezug != 0) {
            showMessage("Eingaben für Schlechtwetterentschädigung A(13) werden gelöscht",
                        platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
        }
        g_Calc.SwBezug = g_Calc.SwStunden = g_Calc.SwStundenlohn = 0;
        g_Calc.SwAnteil = g_Calc.SwRest = 0;
    }
    ApplyFundRule();
    g_Calc.SvSymbol = symbol;
    RefreshPvBonusBox();
    m_pPensionistCheck->setChecked(symbol == kPensionistSymbol);
    OnInputChanged();
}

void CBerechPage::OnAvabClicked() {
    if (!m_pAvabCheck->isChecked()) {
        m_state.children = 0;
        SetChildrenEnabled(false);
    } else if (g_Calc.ParamZeitraum > kKinderAbZeitraum) {
        SetChildrenEnabled(true);
        m_state.children = m_state.employeeId != -1 && m_employee ? m_employee->Kinder : 0;
    }
    ShowControlValues();
    OnInputChanged();
}

void CBerechPage::OnPendlerClicked() {
    m_pNichtZumutbarCheck->setChecked(false);
    RefreshCommuterBoxes();
    OnInputChanged();
}

void CBerechPage::OnNichtZumutbarClicked() {
    RefreshCommuterBoxes();
    OnInputChanged();
}

void CBerechPage::OnPensionistClicked() {
    LeaveMonthAsBilled();
    const int liable = m_pPensionistCheck->isChecked() ? 0 : 1;
    g_Calc.DBpflichtig = g_Calc.DZpflichtig = g_Calc.Kompflichtig = liable;
    m_pPendlerCheck->setChecked(false);
    m_pNichtZumutbarCheck->setChecked(false);
    RefreshCommuterBoxes();
    OnInputChanged();
}

// The holiday pay lies in one of two fields, by BUAK membership: it follows the box.
void CBerechPage::OnBuakClicked() {
    LeaveMonthAsBilled();
    const bool buak = m_pBuakCheck->isChecked() && g_Calc.ParamZeitraum > 201200;
    g_Calc.Buak = buak;
    double& now = buak ? g_Calc.SZVarTab000Buak : g_Calc.SZVarTab000;
    double& other = buak ? g_Calc.SZVarTab000 : g_Calc.SZVarTab000Buak;
    if (other > 0) {
        now = other;
        other = 0;
    }
    ApplyInputs(1);
    if (m_pBuakCheck->isChecked()) m_pBvKasseCheck->setChecked(false);
    OnInputChanged();
}

void CBerechPage::OnSalariesChanged() {
    const double salaries = m_pSalariesBox->currentText().toDouble();
    g_Calc.AnzahlBezuege = salaries;
    g_CalcJahr.AnzahlBezuege = salaries;
    RecalcAnnual();
    MarkChangedByUser();
}
