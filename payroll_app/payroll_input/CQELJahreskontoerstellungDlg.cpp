#include "payroll_app/payroll_input/CQELJahreskontoerstellungDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>
#include <strings.h>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/MonthLog.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/MonthPartsLog.h"
#include "payroll_app/core/db/RecordChangeLog.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/core/ui/EmployeeLists.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/ui/SVSymboleCombos.h"
#include "payroll_app/payroll_input/CalcCommandHost.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/HeldMessages.h"
#include "platform/ui/MessageBox.h"
#include "shared/NumericHelpers.h"
#include "shared/db/ShowDaoError.h"
#include "shared/ui/CExComboBox.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/ListHelpers.h"
#include "shared/ui/LookupCombos.h"
#include "platform/text/Transliteration.h"

namespace {

using platform::dao::Value;

// The rows a replacement of the year deletes, every column but the row numbers; each row opens
// with its table's name. Throws the database's error.
std::vector<Value> ReadYear(long adrId, int year) {
    std::vector<Value> rows;
    for (const char* table : {CAbrRs::kTableName, CAbfRs::kTableName, CErgRs::kTableName}) {
        platform::dao::Statement read = g_Db.GetDatabase().prepare(std::string("SELECT * FROM ") + table +
                                                                   " WHERE AdrId = ? AND Jahr = ? ORDER BY Monat, rowid");
        read.bind(1, Value(std::int64_t{adrId}));
        read.bind(2, Value(std::int64_t{year}));
        while (read.step()) {
            rows.emplace_back(std::string(table));
            for (int i = 0; i < read.columnCount(); ++i) {
                if (strcasecmp(read.columnName(i).c_str(), "Id") != 0) rows.push_back(read.columnValue(i));
            }
        }
    }
    return rows;
}

constexpr int kBvKasseAbJahr = 2003;
constexpr int kDefaultMonths[3] = {6, 11, 3};

std::string DateText(int day, int month, int year) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
    return text;
}

// Monthly pay and the year's special payments, up to 9.999.999,99.
CNumEdit* AmountEdit(QWidget* parent, const char* name) {
    auto* edit = new CNumEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->Setup(0.0, 7, 2, 0);
    return edit;
}

template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The days 1 to the month's last in the year, keeping day when the month has it, else fallback
// (0 for the last day).
void FillDays(QComboBox& box, int month, int year, int day, int fallback) {
    const QSignalBlocker blocker(&box);
    const int last = DaysOfMonth(month, year);
    box.clear();
    for (int d = 1; d <= last; ++d) box.addItem(QString::number(d), d);
    const int chosen = day >= 1 && day <= last ? day : (fallback == 0 ? last : fallback);
    box.setCurrentIndex(chosen - 1);
}

void SelectMonth(QComboBox& box, int month) {
    const QSignalBlocker blocker(&box);
    box.setCurrentIndex(month - 1);
}

int Chosen(const QComboBox& box) { return box.currentIndex() < 0 ? 0 : box.currentData().toInt(); }

}  // namespace

CQELJahreskontoerstellungDlg::CQELJahreskontoerstellungDlg(const CTarvCalc& program, QWidget* parent)
    : QDialog(parent), m_calc(program), m_nYear(program.Jahr) {
    setWindowTitle(QStringLiteral("Tarvenza - Jahreslohnkontoerstellung"));
    BuildControls();

    m_pSvSymbolBox->SetColumns(3, 0, 0);
    m_pSvSymbolBox->SetColumnWidths({30, 40, 200});
    m_pSvSymbolBox->SetShowsWholeRow(true);
    m_pKilometerBox->SetColumns(2, 0, 0);
    m_pKilometerBox->SetColumnWidths({35, 50});
    m_pKilometerBox->SetShowsWholeRow(true);
    for (QComboBox* box : m_pMonthBoxes) FillMonatCombo(*box, QDate());
    FillMonatCombo(*m_pStartMonthBox, QDate());
    FillMonatCombo(*m_pEndMonthBox, QDate());

    m_span.year = m_nYear;
    ResetCalc();
    {
        const QSignalBlocker blocker(m_pEmployeeBox);
        FillEmployeeCombo(g_AdrRs, *m_pEmployeeBox, true, m_calc);
    }
    RefillSvSymbolBox();
    ConnectControls();
    OnNew();
}

CQELJahreskontoerstellungDlg::~CQELJahreskontoerstellungDlg() = default;

void CQELJahreskontoerstellungDlg::RefillSvSymbolBox() {
    const QSignalBlocker blocker(m_pSvSymbolBox);
    m_pSvSymbolBox->ResetContent();
    FillSVSymbolCombo(*m_pSvSymbolBox, m_calc);
    // The client's symbols as the file holds them now, also those another user added.
    g_SVSymboleRs.DoRequery(false);
    FillExCombo(g_SVSymboleRs, *m_pSvSymbolBox, 1000, false);
}

void CQELJahreskontoerstellungDlg::BuildControls() {
    m_pEmployeeBox = Named(new QComboBox(this), "employeeBox");
    m_pNameEdit = Named(new QLineEdit(this), "nameEdit");
    m_pPlzEdit = Named(new QLineEdit(this), "plzEdit");
    m_pOrtEdit = Named(new QLineEdit(this), "ortEdit");
    m_pSvSymbolBox = Named(new CExComboBox(this), "svSymbolBox");
    m_pLstFreiEdit = AmountEdit(this, "lstFreiEdit");
    m_pAlleinverdienerCheck = Named(new QCheckBox(QStringLiteral("Alleinverdiener/Alleinerzieher"), this),
                                    "alleinverdienerCheck");
    m_pPendlerCheck = Named(new QCheckBox(QStringLiteral("Pendlerpauschale"), this), "pendlerCheck");
    m_pOeffentlichCheck =
        Named(new QCheckBox(QString::fromUtf8("Öffentl. Vkm. nicht zumutbar"), this), "oeffentlichCheck");
    m_pKilometerBox = Named(new CExComboBox(this), "kilometerBox");
    m_pKilometerLabel = Named(new QLabel(QStringLiteral("Betrag/KM"), this), "kilometerLabel");
    m_pUBahnCheck = Named(new QCheckBox(QStringLiteral("Ubahnsteuer"), this), "ubahnCheck");
    m_pBvKasseCheck = Named(new QCheckBox(QStringLiteral("BV Kasse"), this), "bvKasseCheck");
    m_pStartDayBox = Named(new QComboBox(this), "startDayBox");
    m_pStartMonthBox = Named(new QComboBox(this), "startMonthBox");
    m_pEndDayBox = Named(new QComboBox(this), "endDayBox");
    m_pEndMonthBox = Named(new QComboBox(this), "endMonthBox");
    m_pStartYearLabel = Named(new QLabel(this), "startYearLabel");
    m_pEndYearLabel = Named(new QLabel(this), "endYearLabel");
    m_pMonthlyPayEdit = AmountEdit(this, "monthlyPayEdit");
    m_pFirstPayEdit = AmountEdit(this, "firstPayEdit");
    m_pLastPayEdit = AmountEdit(this, "lastPayEdit");
    m_pMonthlyBenefitsEdit = AmountEdit(this, "monthlyBenefitsEdit");
    m_pFirstBenefitsEdit = AmountEdit(this, "firstBenefitsEdit");
    m_pLastBenefitsEdit = AmountEdit(this, "lastBenefitsEdit");
    const char* monthNames[3] = {"holidayMonthBox", "christmasMonthBox", "furtherMonthBox"};
    const char* amountNames[3] = {"holidayEdit", "christmasEdit", "furtherEdit"};
    const char* sixthNames[3] = {"holidaySixthEdit", "christmasSixthEdit", "furtherSixthEdit"};
    for (int i = 0; i < 3; ++i) {
        m_pMonthBoxes[i] = Named(new QComboBox(this), monthNames[i]);
        m_pAmountEdits[i] = AmountEdit(this, amountNames[i]);
        m_pSixthEdits[i] = Named(new CNumEdit(this), sixthNames[i]);
        m_pSixthEdits[i]->SetupDisplay(0.0, 2, false);
    }
    m_pNewButton = Named(new QPushButton(QStringLiteral("Neu"), this), "newButton");
    m_pOkButton = Named(new QPushButton(QStringLiteral("Berechnen"), this), "okButton");
    auto* cancel = Named(new QPushButton(QStringLiteral("Abbrechen"), this), "cancelButton");
    m_pOkButton->setDefault(true);

    auto* master = new QGridLayout;
    int row = 0;
    const auto add = [&](const char* label, QWidget* field) {
        master->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        master->addWidget(field, row++, 1);
    };
    add("Auswahl", m_pEmployeeBox);
    add("Name", m_pNameEdit);
    add("Plz", m_pPlzEdit);
    add("Ort", m_pOrtEdit);
    add("SV-Symbol", m_pSvSymbolBox);
    add("Lohnsteuerfrei (monatlich)", m_pLstFreiEdit);
    master->addWidget(m_pAlleinverdienerCheck, row++, 1);
    master->addWidget(m_pPendlerCheck, row, 0);
    master->addWidget(m_pOeffentlichCheck, row++, 1);
    master->addWidget(m_pKilometerLabel, row, 0);
    master->addWidget(m_pKilometerBox, row++, 1);
    master->addWidget(m_pUBahnCheck, row, 0);
    master->addWidget(m_pBvKasseCheck, row++, 1);

    auto* span = new QGridLayout;
    span->addWidget(new QLabel(QStringLiteral("ab Tag"), this), 0, 0);
    span->addWidget(m_pStartDayBox, 0, 1);
    span->addWidget(new QLabel(QStringLiteral("Monat"), this), 0, 2);
    span->addWidget(m_pStartMonthBox, 0, 3);
    span->addWidget(m_pStartYearLabel, 0, 4);
    span->addWidget(new QLabel(QStringLiteral("bis Tag"), this), 1, 0);
    span->addWidget(m_pEndDayBox, 1, 1);
    span->addWidget(new QLabel(QStringLiteral("Monat"), this), 1, 2);
    span->addWidget(m_pEndMonthBox, 1, 3);
    span->addWidget(m_pEndYearLabel, 1, 4);

    auto* pays = new QGridLayout;
    pays->addWidget(new QLabel(QStringLiteral("Monatsbezug"), this), 0, 0);
    pays->addWidget(m_pMonthlyPayEdit, 0, 1);
    pays->addWidget(new QLabel(QStringLiteral("Bezug im ersten Monat"), this), 1, 0);
    pays->addWidget(m_pFirstPayEdit, 1, 1);
    pays->addWidget(new QLabel(QStringLiteral("Bezug im letzten Monat"), this), 2, 0);
    pays->addWidget(m_pLastPayEdit, 2, 1);
    auto* benefits = new QGroupBox(QStringLiteral("Sachbezug"), this);
    auto* benefitGrid = new QGridLayout(benefits);
    benefitGrid->addWidget(new QLabel(QStringLiteral("Bezug monatlich"), this), 0, 0);
    benefitGrid->addWidget(m_pMonthlyBenefitsEdit, 0, 1);
    benefitGrid->addWidget(new QLabel(QStringLiteral("Bezug im ersten Monat"), this), 1, 0);
    benefitGrid->addWidget(m_pFirstBenefitsEdit, 1, 1);
    benefitGrid->addWidget(new QLabel(QStringLiteral("Bezug im letzten Monat"), this), 2, 0);
    benefitGrid->addWidget(m_pLastBenefitsEdit, 2, 1);

    auto* special = new QGridLayout;
    const char* labels[3] = {"Urlaubsgeld", "Weihnachtsrem.", "SZ LSt u. SV als SZ."};
    for (int i = 0; i < 3; ++i) {
        special->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        special->addWidget(m_pMonthBoxes[i], i, 1);
        special->addWidget(m_pAmountEdits[i], i, 2);
        special->addWidget(new QLabel(QStringLiteral("Jahrssechstel"), this), i, 3);
        special->addWidget(m_pSixthEdits[i], i, 4);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pNewButton);
    buttons->addStretch(1);
    buttons->addWidget(m_pOkButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(master);
    layout->addLayout(span);
    layout->addLayout(pays);
    layout->addWidget(benefits);
    layout->addLayout(special);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CQELJahreskontoerstellungDlg::ConnectControls() {
    connect(m_pEmployeeBox, &QComboBox::activated, this, &CQELJahreskontoerstellungDlg::OnEmployeeChosen);
    connect(m_pNewButton, &QPushButton::clicked, this, [this] {
        {
            const QSignalBlocker blocker(m_pEmployeeBox);
            m_pEmployeeBox->setCurrentIndex(0);
        }
        OnNew();
    });
    connect(m_pOkButton, &QPushButton::clicked, this, &CQELJahreskontoerstellungDlg::OnBerechnen);
    connect(m_pPendlerCheck, &QCheckBox::clicked, this, &CQELJahreskontoerstellungDlg::OnPendler);
    connect(m_pOeffentlichCheck, &QCheckBox::clicked, this, &CQELJahreskontoerstellungDlg::OnOeffentlich);
    for (QComboBox* box : {m_pStartDayBox, m_pStartMonthBox, m_pEndDayBox, m_pEndMonthBox}) {
        connect(box, &QComboBox::activated, this, [this, box] { OnSpanChanged(box); });
    }
    for (QLineEdit* edit : {m_pNameEdit, m_pPlzEdit, m_pOrtEdit}) {
        connect(edit, &QLineEdit::textEdited, this, &CQELJahreskontoerstellungDlg::Refresh);
    }
    for (QComboBox* box : m_pMonthBoxes) connect(box, &QComboBox::activated, this, &CQELJahreskontoerstellungDlg::Refresh);
    for (CNumEdit* edit : {m_pMonthlyPayEdit, m_pMonthlyBenefitsEdit}) {
        connect(edit, &QLineEdit::textEdited, this, &CQELJahreskontoerstellungDlg::OnFirstAndLast);
    }
}

void CQELJahreskontoerstellungDlg::ResetCalc() {
    m_calc.SetAbrechnungsjahr(m_nYear);
    m_calc.SetAbrechnungsmonat(1);
    m_calc.SetAbrechnungsvontag(1);
    m_calc.SetAbrechnungsbistag(31);
    m_calc.Reset();
}

void CQELJahreskontoerstellungDlg::OnNew() {
    ResetCalc();
    m_calc.Bundesland = g_IniFile.m_nBundesland;
    m_calc.SvSymbol = g_IniFile.m_nSvSymbol;
    for (QLineEdit* edit : {m_pNameEdit, m_pPlzEdit, m_pOrtEdit}) edit->clear();
    for (CNumEdit* edit : {m_pLstFreiEdit, m_pMonthlyPayEdit, m_pFirstPayEdit, m_pLastPayEdit, m_pMonthlyBenefitsEdit,
                           m_pFirstBenefitsEdit, m_pLastBenefitsEdit}) {
        edit->setValue(0);
    }
    for (int i = 0; i < 3; ++i) {
        m_pAmountEdits[i]->setValue(0);
        m_pSixthEdits[i]->setValue(0);
        m_payments[i] = {};
    }
    {
        const QSignalBlocker blocker(m_pSvSymbolBox);
        m_pSvSymbolBox->setCurrentIndex(FindComboItemByData(*m_pSvSymbolBox, g_IniFile.m_nSvSymbol));
    }
    RefillBands(true);
    m_pStartYearLabel->setText(QString::number(m_nYear));
    m_pEndYearLabel->setText(QString::number(m_nYear));
    m_pPendlerCheck->setChecked(false);
    m_pOeffentlichCheck->setChecked(true);
    m_pAlleinverdienerCheck->setChecked(false);
    m_pUBahnCheck->setChecked(g_IniFile.m_nUBahn != 0);
    m_pBvKasseCheck->setChecked(false);
    m_span = {m_nYear, 1, 1, 12, 31};
    ShowSpan();
    for (int i = 0; i < 3; ++i) SelectMonth(*m_pMonthBoxes[i], kDefaultMonths[i]);
    m_strSuchname.clear();
    SetMasterDataEnabled(true);
    m_pOeffentlichCheck->setEnabled(false);
    m_pKilometerBox->setEnabled(false);
    m_pKilometerLabel->setEnabled(false);
    Refresh();
}

void CQELJahreskontoerstellungDlg::ForgetDeletedEmployee() {
    {
        const QSignalBlocker blocker(m_pEmployeeBox);
        FillEmployeeCombo(g_AdrRs, *m_pEmployeeBox, true, m_calc);
        m_pEmployeeBox->setCurrentIndex(0);
    }
    OnNew();
}

void CQELJahreskontoerstellungDlg::SetMasterDataEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_pNameEdit, m_pPlzEdit, m_pOrtEdit, m_pSvSymbolBox, m_pAlleinverdienerCheck, m_pPendlerCheck,
             m_pOeffentlichCheck, m_pKilometerBox, m_pKilometerLabel, m_pUBahnCheck, m_pLstFreiEdit, m_pStartDayBox,
             m_pStartMonthBox, m_pEndDayBox, m_pEndMonthBox}) {
        w->setEnabled(enabled);
    }
    m_pBvKasseCheck->setEnabled(enabled && m_nYear >= kBvKasseAbJahr);
}

void CQELJahreskontoerstellungDlg::OnEmployeeChosen() {
    const int id = m_pEmployeeBox->currentData().toInt();
    if (m_pEmployeeBox->currentIndex() <= 0 || id == -1) {
        OnNew();
        return;
    }
    if (!g_AdrRs.FindById(id, true)) {
        // Another user deleted him since the list was filled: he is named, the list shows the
        // employees as they are now and the dialog starts a new employee, so that nothing of the
        // employee chosen before stands under his name.
        QString name = m_pEmployeeBox->currentText();
        if (name.startsWith(QStringLiteral("* "))) name.remove(0, 2);
        platform::ui::showMessage("Der Dienstnehmer " + name.toStdString() +
                                      " wurde inzwischen von einem anderen Benutzer gelöscht.",
                                  platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        ForgetDeletedEmployee();
        return;
    }
    m_loadedEmployee.Take(g_AdrRs);
    const CAdrRs& e = g_AdrRs;
    SetMasterDataEnabled(false);
    m_strSuchname = e.Suchname;
    m_pNameEdit->setText(QString::fromStdString(e.Suchname));
    m_pPlzEdit->setText(QString::fromStdString(e.Plz));
    m_pOrtEdit->setText(QString::fromStdString(e.Ort));
    // The employee's symbol is what the year is computed under, also one the box does not list.
    m_calc.SvSymbol = SvSymbolInUse(e.Svsymbol);
    RefillSvSymbolBox();
    {
        const QSignalBlocker blocker(m_pSvSymbolBox);
        m_pSvSymbolBox->setCurrentIndex(FindComboItemByData(*m_pSvSymbolBox, m_calc.SvSymbol));
    }
    m_pAlleinverdienerCheck->setChecked(e.Alleinverdiener != 0 || e.Alleinerzieher != 0);
    m_pBvKasseCheck->setChecked(e.MVKasse != 0 && m_nYear >= kBvKasseAbJahr);
    const int oeffentlich = e.Oeffentlich;
    const int kilometer = e.Kilometer;
    m_pPendlerCheck->setChecked(e.Pendlerpauschale != 0);
    OnPendler();
    if (m_pPendlerCheck->isChecked()) {
        m_pOeffentlichCheck->setChecked(oeffentlich != 0);
        OnOeffentlich();
        m_pKilometerBox->setCurrentIndex(kilometer < m_pKilometerBox->count() ? kilometer : -1);
    }
    m_pLstFreiEdit->setValue(e.Lstfreibetrag);
    m_pMonthlyPayEdit->setValue(e.Bezug);
    m_pMonthlyBenefitsEdit->setValue(e.Sachbezug);
    m_span = {m_nYear, 1, 1, 12, 31};
    if (e.EintrittJahr == m_nYear && e.EintrittMonat >= 1) {
        m_span.startMonth = e.EintrittMonat;
        m_span.startDay = e.EintrittTag;
    }
    if (e.Ausgetreten != 0 && e.AustrittJahr == m_nYear && e.AustrittMonat >= 1) {
        m_span.endMonth = e.AustrittMonat;
        m_span.endDay = e.AustrittTag;
    }
    ShowSpan();
    for (int i = 0; i < 3; ++i) SelectMonth(*m_pMonthBoxes[i], kDefaultMonths[i]);
    OnFirstAndLast();
}

void CQELJahreskontoerstellungDlg::RefillBands(bool large) {
    const QSignalBlocker blocker(m_pKilometerBox);
    m_pKilometerBox->ResetContent();
    FillPendlerpauschaleCombo(*m_pKilometerBox, m_calc.ParamZeitraum, large ? 1 : 0, m_calc);
}

void CQELJahreskontoerstellungDlg::OnPendler() {
    const bool on = m_pPendlerCheck->isChecked();
    m_pOeffentlichCheck->setChecked(false);
    RefillBands(false);
    m_pKilometerBox->setCurrentIndex(on && m_pKilometerBox->count() > 0 ? 0 : -1);
    if (m_pEmployeeBox->currentIndex() <= 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_pOeffentlichCheck, m_pKilometerBox, m_pKilometerLabel}) {
            w->setEnabled(on);
        }
    }
}

void CQELJahreskontoerstellungDlg::OnOeffentlich() {
    RefillBands(m_pOeffentlichCheck->isChecked());
    m_pKilometerBox->setCurrentIndex(m_pKilometerBox->count() > 0 ? 0 : -1);
}

void CQELJahreskontoerstellungDlg::OnSpanChanged(QComboBox* changed) {
    AnnualSpan& s = m_span;
    if (changed == m_pStartMonthBox) {
        s.startMonth = Chosen(*m_pStartMonthBox);
        if (s.startDay > DaysOfMonth(s.startMonth, s.year)) s.startDay = 1;
    } else if (changed == m_pEndMonthBox) {
        s.endMonth = Chosen(*m_pEndMonthBox);
        if (s.endDay > DaysOfMonth(s.endMonth, s.year)) s.endDay = DaysOfMonth(s.endMonth, s.year);
    } else if (changed == m_pStartDayBox) {
        s.startDay = Chosen(*m_pStartDayBox);
    } else {
        s.endDay = Chosen(*m_pEndDayBox);
    }
    if (s.endMonth < s.startMonth) {
        s.endMonth = s.startMonth;
        if (s.endDay > DaysOfMonth(s.endMonth, s.year)) s.endDay = DaysOfMonth(s.endMonth, s.year);
    }
    // The span never ends before it starts, whichever box moved.
    if (s.endMonth == s.startMonth && s.endDay < s.startDay) s.endDay = s.startDay;
    ShowSpan();
    OnFirstAndLast();
}

void CQELJahreskontoerstellungDlg::ShowSpan() {
    SelectMonth(*m_pStartMonthBox, m_span.startMonth);
    SelectMonth(*m_pEndMonthBox, m_span.endMonth);
    FillDays(*m_pStartDayBox, m_span.startMonth, m_span.year, m_span.startDay, 1);
    FillDays(*m_pEndDayBox, m_span.endMonth, m_span.year, m_span.endDay, 0);
    m_span.startDay = Chosen(*m_pStartDayBox);
    m_span.endDay = Chosen(*m_pEndDayBox);
}

void CQELJahreskontoerstellungDlg::OnFirstAndLast() {
    const FirstAndLast pay = FirstAndLastMonth(m_span, m_pMonthlyPayEdit->value(), m_calc);
    const FirstAndLast benefits = FirstAndLastMonth(m_span, m_pMonthlyBenefitsEdit->value(), m_calc);
    m_pFirstPayEdit->setValue(pay.first);
    m_pLastPayEdit->setValue(pay.last);
    m_pFirstBenefitsEdit->setValue(benefits.first);
    m_pLastBenefitsEdit->setValue(benefits.last);
    Refresh();
}

void CQELJahreskontoerstellungDlg::Refresh() {
    // Required: a text of nothing but blanks or invisible characters is none.
    const auto shown = [](const QLineEdit* edit) { return !platform::showsNothing(edit->text().toStdString()); };
    m_pOkButton->setEnabled(shown(m_pNameEdit) && shown(m_pPlzEdit) && shown(m_pOrtEdit));
    const double monthly = m_pMonthlyPayEdit->value();
    const std::optional<HolidayAndChristmas> amounts = HolidayAndChristmasPay(m_span, monthly);
    if (!amounts) {
        m_pMonthlyPayEdit->setValue(0);
        return;
    }
    m_pAmountEdits[kHolidayPayment]->setValue(amounts->holiday);
    m_pAmountEdits[kChristmasPayment]->setValue(amounts->christmas);
    PlacePayments();
}

void CQELJahreskontoerstellungDlg::PlacePayments() {
    for (int i = 0; i < 3; ++i) {
        m_payments[i].month = Chosen(*m_pMonthBoxes[i]);
        m_payments[i].amount = m_pAmountEdits[i]->value();
    }
    PlaceSpecialPayments(m_span, m_pMonthlyPayEdit->value(), {m_pFirstPayEdit->value(), m_pLastPayEdit->value()},
                         m_payments, m_calc);
    for (int i = 0; i < 3; ++i) {
        SelectMonth(*m_pMonthBoxes[i], m_payments[i].month);
        m_pSixthEdits[i]->setValue(m_payments[i].sixth);
    }
}

AnnualAccountMasterData CQELJahreskontoerstellungDlg::MasterData() const {
    AnnualAccountMasterData m;
    m.svSymbol = m_pSvSymbolBox->currentIndex() < 0 ? m_calc.SvSymbol : m_pSvSymbolBox->currentData().toInt();
    m.alleinverdiener = m_pAlleinverdienerCheck->isChecked();
    m.uBahn = m_pUBahnCheck->isChecked();
    m.pendlerpauschale = m_pPendlerCheck->isChecked();
    m.nichtZumutbar = m_pOeffentlichCheck->isChecked();
    m.kilometer = m_pKilometerBox->currentIndex();
    m.bvKasse = m_pBvKasseCheck->isChecked();
    m.lstFrei = m_pLstFreiEdit->value();
    return m;
}

void CQELJahreskontoerstellungDlg::OnBerechnen() {
    if (!m_pOkButton->isEnabled()) return;
    // A client symbol another user deleted has no rates: the year is not computed at 0 %, nor at
    // the client's default in its place. Asked before anything else, so the dialog stays as it is.
    if (const int symbol = MasterData().svSymbol; IsMissingUserSvSymbol(symbol, m_calc)) {
        platform::ui::showMessage(MissingUserSvSymbolText(symbol, m_pNameEdit->text().toStdString()) +
                                      "\nDie Berechnung wird nicht durchgeführt.",
                                  platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return;
    }
    CalculationRecords records = ProgramCalculationRecords();
    const bool newEmployee = m_pEmployeeBox->currentIndex() <= 0;
    long id = newEmployee ? -1 : m_pEmployeeBox->currentData().toInt();
    bool replaceYear = false;
    std::vector<Value> yearSeen;
    if (!newEmployee) {
        // The year as the clerk is asked about it: what he agrees to replace.
        try {
            yearSeen = ReadYear(id, m_nYear);
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
            return;
        }
        for (int month = 1; month <= 12 && !replaceYear; ++month) {
            if (!records.abr.FindPeriod(static_cast<std::int32_t>(id), m_nYear, month, false)) continue;
            const int answer = platform::ui::showMessage(
                "Für den ausgewählten Dienstnehmer: " + m_strSuchname +
                    " wurden bereits Abrechnungen durchgeführt\n\n"
                    "Ja\t---> bestehende Abrechnungen löschen und neue Berechnung durchführen\n"
                    "Nein\t---> Berechnung nicht durchführen",
                platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
            if (answer != platform::ui::IDYES) return;
            replaceYear = true;
        }
    }

    if (!newEmployee) {
        if (ReplaceYear(id, yearSeen)) {
            m_nEmployeeId = id;
            accept();
        }
        return;
    }

    // A new row and every month are one transaction: a failure anywhere leaves the database as it
    // was and the dialog open for another try. Its boxes wait for its end.
    const platform::ui::HeldMessages held;
    std::optional<platform::dao::Transaction> transaction;
    try {
        transaction.emplace(records.db.GetDatabase());
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return;
    }
    bool done = AddEmployeeRow(id) && StoreMonths(id);
    if (done) {
        try {
            transaction->commit();
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
            done = false;
        }
    }
    if (!done) {
        transaction.reset();  // rolls back
        // The sets see the rows as the database holds them again.
        for (CRs* set : {static_cast<CRs*>(&records.abr), static_cast<CRs*>(&records.erg),
                         static_cast<CRs*>(&records.abf), static_cast<CRs*>(&records.auf),
                         static_cast<CRs*>(&records.adr)}) {
            if (set->IsOpen()) set->DoRequery(false);
        }
        return;
    }
    m_nEmployeeId = id;
    accept();
}

bool CQELJahreskontoerstellungDlg::AddEmployeeRow(long& id) {
    CAdrRs& adr = g_AdrRs;
    adr.ResetFields();
    adr.Suchname = m_pNameEdit->text().toStdString();
    adr.Name1 = adr.Suchname;
    adr.Plz = m_pPlzEdit->text().toStdString();
    adr.Nation.assign(1, 'A');  // one character: avoids a false -Wrestrict of g++ 12
    adr.Ort = m_pOrtEdit->text().toStdString();
    adr.Alleinverdiener = m_pAlleinverdienerCheck->isChecked() ? 1 : 0;
    adr.Eintritt = DateText(m_span.startDay, m_span.startMonth, m_nYear);
    const AnnualAccountMasterData master = MasterData();
    adr.Svsymbol = master.svSymbol;
    if (master.pendlerpauschale) {
        adr.Pendlerpauschale = 1;
        adr.Oeffentlich = master.nichtZumutbar ? 1 : 0;
        adr.Kilometer = static_cast<std::int16_t>(master.kilometer);
    }
    adr.Lstfreibetrag = master.lstFrei;
    adr.Bezug = m_pMonthlyPayEdit->value();
    adr.Sachbezug = m_pMonthlyBenefitsEdit->value();
    if (master.bvKasse) {
        adr.MVKasse = 1;
        adr.MVAb = adr.Eintritt;
    }
    if (m_span.endMonth < 12 || m_span.endDay < 31) {
        adr.Austritt = DateText(m_span.endDay, m_span.endMonth, m_nYear);
        adr.Ausgetreten = 1;
    }
    adr.Nachtarbeit = 0;
    if (!adr.AddRecord(true)) return false;
    // The row just added, never a search for equal values: two alike employees stay apart.
    id = static_cast<long>(g_Db.GetDatabase().lastInsertId());
    if (id <= 0) return false;
    const auto adrId = static_cast<std::int32_t>(id);
    return record_log::Logged([&] {
        platform::dao::Database& db = g_Db.GetDatabase();
        record_log::Log(db, {record_log::kEmployee, adrId, adr.Suchname, 0, 0, ""}, std::nullopt,
                        record_log::ReadRow(db, CAdrRs::kTableName, id));
    });
}

bool CQELJahreskontoerstellungDlg::ReplaceYear(long id, const std::vector<Value>& yearSeen) {
    std::vector<Value> seen = yearSeen;
    const LoadedState state{
        [&] {
            if (!m_loadedEmployee.IsSet() || m_loadedEmployee.Id() != id) return LoadedRow::OnFile::Changed;
            const LoadedRow::OnFile employee = m_loadedEmployee.Compare(g_AdrRs);
            if (employee != LoadedRow::OnFile::Unchanged) return employee;
            return ReadYear(id, m_nYear) == seen ? LoadedRow::OnFile::Unchanged : LoadedRow::OnFile::Changed;
        },
        [&] {
            // The clerk's Ja: he replaces the employee's year as it is now.
            const std::optional<std::vector<Value>> now = g_AdrRs.RowOnFile(id);
            if (!now) return false;
            m_loadedEmployee.Retake(id, *now);
            seen = ReadYear(id, m_nYear);
            return true;
        },
        [&] { m_loadedEmployee.Forget(); },
        "Der Dienstnehmer " + m_strSuchname,
    };
    // Old months and every month are one transaction: a failure anywhere leaves the database as it
    // was and the dialog open for another try.
    const RowWritten written =
        WriteLoaded(g_Db.GetDatabase(), state,
                    "Der Dienstnehmer " + m_strSuchname + " (Jahreslohnkonto " + std::to_string(m_nYear) + ")",
                    RowAction::Store, [&] { return DeleteYear(id) && StoreMonths(id); });
    switch (written) {
    case RowWritten::Written: return true;
    case RowWritten::Reload: OnEmployeeChosen(); break;
    case RowWritten::Gone: ForgetDeletedEmployee(); break;
    case RowWritten::Failed: break;
    }
    // The sets see the rows as the database holds them again.
    CalculationRecords records = ProgramCalculationRecords();
    for (CRs* set : {static_cast<CRs*>(&records.abr), static_cast<CRs*>(&records.erg), static_cast<CRs*>(&records.abf),
                     static_cast<CRs*>(&records.auf), static_cast<CRs*>(&records.adr)}) {
        if (set->IsOpen()) set->DoRequery(false);
    }
    return false;
}

bool CQELJahreskontoerstellungDlg::DeleteYear(long id) {
    const auto adrId = static_cast<std::int32_t>(id);
    for (int month = 1; month <= 12; ++month) {
        // A closed month is neither deleted nor billed again here: it changes only through the
        // recalculation. Read in the delete's transaction, so that a month closed meanwhile counts.
        try {
            const bool held = g_AbrRs.FindPeriod(adrId, m_nYear, month, false) ||
                              g_ErgRs.FindPeriod(adrId, m_nYear, month, false) || g_AbfRs.FindPeriod(adrId, m_nYear, month);
            if (held && closed_months::IsClosed(g_Db.GetDatabase(), m_nYear, month)) {
                CTarvCalc closed;
                closed.Jahr = m_nYear;
                closed.Monat = month;
                closed.Aufrollung = 0;
                platform::ui::showMessage(closed_months::StoreRefusal(g_Db.GetDatabase(), closed),
                                          platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
                return false;
            }
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
            return false;
        }
        // The month's row "gelöscht" in the change log, in the delete's transaction.
        try {
            LogMonthDeleted(g_Db.GetDatabase(), change_log::CurrentUser(), adrId, m_nYear, month);
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
            return false;
        }
        // The month's termination payments and additions go to the change log as deleted.
        std::optional<month_parts_log::MonthPartsWrite> parts;
        if (!record_log::Logged([&] { parts.emplace(g_Db.GetDatabase(), adrId, m_nYear, month); })) return false;
        if (g_AbrRs.FindPeriod(adrId, m_nYear, month, false) && !g_AbrRs.DoDelete(true)) return false;
        if (g_AbfRs.FindPeriod(adrId, m_nYear, month) && !g_AbfRs.DoDelete(true)) return false;
        if (g_ErgRs.FindPeriod(adrId, m_nYear, month, false) && !g_ErgRs.DeleteCurrent(true)) return false;
        if (!record_log::Logged([&] { parts->Finish(); })) return false;
    }
    return true;
}

bool CQELJahreskontoerstellungDlg::StoreMonths(long id) {
    PlacePayments();
    const AnnualAccountMasterData master = MasterData();
    const std::vector<PlannedMonth> months =
        PlannedMonths(m_span, m_pMonthlyPayEdit->value(), {m_pFirstPayEdit->value(), m_pLastPayEdit->value()},
                      m_pMonthlyBenefitsEdit->value(), {m_pFirstBenefitsEdit->value(), m_pLastBenefitsEdit->value()});
    CalculationRecords records = ProgramCalculationRecords();
    std::optional<MonthInputReader> inputs;
    for (const PlannedMonth& month : months) {
        SetUpPlannedMonth(m_calc, m_nYear, month, master, m_payments);
        // Each month with the children, earlier bonuses and rates on file now, read through
        // statements prepared once for the year.
        m_calc.AdrId = static_cast<std::int32_t>(id);
        try {
            if (!inputs) inputs.emplace(records.db.GetDatabase());
            HandMonthInputs(inputs->Read(m_calc.AdrId, m_calc.Jahr, m_calc.Monat, m_calc.SvSymbol), m_calc);
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
            return false;
        }
        m_calc.CalcMonat();
        // As every store records it: the rule period the month was computed under.
        m_calc.CalcParamZeitraum();
        m_calc.Svmatrix = m_calc.ParamZeitraum;
        if (!StoreCalculation(static_cast<std::int32_t>(id), m_calc, records, StoreErrors::ShowBox)) return false;
    }
    return true;
}

int RunJahreskontoerstellungDlg(QWidget* parent, const CTarvCalc& program, long& employeeId) {
    CQELJahreskontoerstellungDlg dialog(program, parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    employeeId = dialog.EmployeeId();
    return ok ? 1 : 0;
}

void ConnectAnnualAccount(CalcCommandHost& host, const CTarvCalc& calc) {
    QWidget* owner = host.DialogParent();
    const CTarvCalc* program = &calc;
    host.AnswerAnnualAccount(
        [owner, program](long& employeeId) { return RunJahreskontoerstellungDlg(owner, *program, employeeId); });
}
