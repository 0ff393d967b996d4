#include "payroll_app/shell/CVorgabePage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "shared/AmountFormat.h"
#include "shared/ui/CExComboBox.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/ListHelpers.h"
#include "shared/ui/LookupCombos.h"

namespace {

// Salary levels (Lohnstufen) ended with the billing year 2000.
constexpr int kLastLohnstufenYear = 2000;

QRadioButton* Radio(QWidget* parent, const char* name, const char* text) {
    auto* radio = new QRadioButton(QString::fromUtf8(text), parent);
    radio->setObjectName(QString::fromUtf8(name));
    radio->setAutoExclusive(false);
    return radio;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

CNumEdit* Field(QWidget* parent, const char* name) {
    auto* field = new CNumEdit(parent);
    field->setObjectName(QString::fromUtf8(name));
    return field;
}

int WholeNumber(const CNumEdit& field) { return static_cast<int>(std::lround(field.value())); }

}  // namespace

CVorgabePage::CVorgabePage(QWidget* parent)
    : platform::ui::PropertyPage(QStringLiteral("Vorgabe Daten"), parent),
      m_pSvSymbol(new CExComboBox(this)),
      m_pNeufoeg(Check(this, "neufoeg", "Jungunternehmer")),
      m_pBundesland(new QComboBox(this)),
      m_pUBahn(Check(this, "ubahn", "UBahnsteuer")),
      m_pLohnstufen(Check(this, "lohnstufen", "Lohnstufen")),
      m_pDBGesenkt(Check(this, "dbGesenkt", "DB 3,7 % vereinbart (2023-2024)")),
      m_pDZ(Field(this, "dz")),
      m_pUeberTeilerRadio(Radio(this, "ueberTeilerRadio", "Überstundenteiler")),
      m_pUeberGrundlohnRadio(Radio(this, "ueberGrundlohnRadio", "Überstundengrundlohn")),
      m_pUeberteiler(Field(this, "ueberteiler")),
      m_pMehrTeilerRadio(Radio(this, "mehrTeilerRadio", "Mehrstundenteiler")),
      m_pMehrGrundlohnRadio(Radio(this, "mehrGrundlohnRadio", "Mehrstundengrundlohn")),
      m_pMehrteiler(Field(this, "mehrteiler")) {
    setObjectName(QStringLiteral("CVorgabePage"));
    m_pSvSymbol->setObjectName(QStringLiteral("svSymbol"));
    m_pBundesland->setObjectName(QStringLiteral("bundesland"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("SVSymbol"), m_pSvSymbol);
    form->addRow(QString(), m_pNeufoeg);
    form->addRow(QStringLiteral("Bundesland"), m_pBundesland);
    form->addRow(QString(), m_pUBahn);
    form->addRow(QString(), m_pLohnstufen);
    form->addRow(QString(), m_pDBGesenkt);
    form->addRow(QStringLiteral("DZ in Prozent"), m_pDZ);
    auto* hours = new QGridLayout;
    hours->addWidget(m_pUeberTeilerRadio, 0, 0);
    hours->addWidget(m_pUeberteiler, 0, 1);
    hours->addWidget(m_pUeberGrundlohnRadio, 1, 0);
    hours->addWidget(m_pMehrTeilerRadio, 2, 0);
    hours->addWidget(m_pMehrteiler, 2, 1);
    hours->addWidget(m_pMehrGrundlohnRadio, 3, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(hours);
    layout->addStretch(1);

    // Two pairs: each its own group, not the page's one auto-exclusive set.
    for (auto [first, second] : {std::pair{m_pUeberTeilerRadio, m_pUeberGrundlohnRadio},
                                 std::pair{m_pMehrTeilerRadio, m_pMehrGrundlohnRadio}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(first);
        group->addButton(second);
    }
    connect(m_pUeberTeilerRadio, &QRadioButton::clicked, this, [] { g_IniFile.m_nUeberstunden = 0; });
    connect(m_pUeberGrundlohnRadio, &QRadioButton::clicked, this, [] { g_IniFile.m_nUeberstunden = 1; });
    connect(m_pMehrTeilerRadio, &QRadioButton::clicked, this, [] { g_IniFile.m_nMehrstunden = 0; });
    connect(m_pMehrGrundlohnRadio, &QRadioButton::clicked, this, [] { g_IniFile.m_nMehrstunden = 1; });
    // The setting only: the calculator takes NeuFöG from the employee's month, not from this page.
    connect(m_pNeufoeg, &QCheckBox::clicked, this, [this] { g_IniFile.m_nNeufoeg = m_pNeufoeg->isChecked() ? 1 : 0; });
}

void CVorgabePage::OnInitDialog() {
    m_pSvSymbol->SetColumns(3, 0, 0);
    m_pSvSymbol->SetColumnWidths({40, 40, 280});
    m_pSvSymbol->SetShowsWholeRow(true);
    FillSVSymbolCombo(*m_pSvSymbol, g_Calc);
    FillBundeslandCombo(*m_pBundesland, g_Calc);

    m_pUeberTeilerRadio->setChecked(g_IniFile.m_nUeberstunden == 0);
    m_pUeberGrundlohnRadio->setChecked(g_IniFile.m_nUeberstunden == 1);
    m_pMehrTeilerRadio->setChecked(g_IniFile.m_nMehrstunden == 0);
    m_pMehrGrundlohnRadio->setChecked(g_IniFile.m_nMehrstunden == 1);

    m_pBundesland->setCurrentIndex(g_IniFile.m_nBundesland);
    // The old 30 shows as its successor 10; a code the box does not list (a client's own symbol)
    // shows no entry, so that OK keeps it.
    m_pSvSymbol->setCurrentIndex(FindComboItemByData(*m_pSvSymbol, SvSymbolInUse(g_IniFile.m_nSvSymbol)));
    m_pLohnstufen->setChecked(g_IniFile.m_nLohnstufen != 0);
    m_pUBahn->setChecked(g_IniFile.m_nUBahn != 0);
    m_pDBGesenkt->setChecked(g_IniFile.m_nDBGesenkt != 0);

    m_pDZ->Setup(0.0, 9, 2, 0);
    m_pUeberteiler->Setup(g_IniFile.m_nUeberteiler, 4, 0, 0);
    m_pMehrteiler->Setup(g_IniFile.m_nMehrteiler, 4, 0, 0);
    m_pNeufoeg->setChecked(g_IniFile.m_nNeufoeg != 0);
    UpdateEnabling();
    OnStateChosen(m_pBundesland->currentIndex());

    // Connected after the filling, so that loading the boxes stores nothing.
    connect(m_pBundesland, &QComboBox::currentIndexChanged, this, &CVorgabePage::OnStateChosen);
    connect(m_pSvSymbol, &QComboBox::currentIndexChanged, this, [this] { g_IniFile.m_nSvSymbol = SelectedSvSymbol(); });
}

void CVorgabePage::OnStateChosen(int index) {
    g_IniFile.m_nBundesland = index;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", g_Calc.GetDZProzent(index));
    m_pDZ->setValue(std::strtod(text, nullptr));
    g_IniFile.m_strDZ = FormatBetrag(m_pDZ->value());
    if (index == kWien) {
        m_pUBahn->setChecked(true);
    } else {
        m_pLohnstufen->setChecked(false);
        m_pUBahn->setChecked(false);
    }
    UpdateEnabling();
}

void CVorgabePage::UpdateEnabling() {
    const int state = m_pBundesland->currentIndex();
    const bool levies = state == kWien || state == kFreeDZ;
    m_pUBahn->setEnabled(levies);
    m_pLohnstufen->setEnabled(levies && g_Calc.Jahr <= kLastLohnstufenYear);
    m_pDZ->setEnabled(state == kFreeDZ || state < 0);
}

int CVorgabePage::SelectedSvSymbol() const {
    // The stored code stays unless the clerk chose another: with no entry chosen or with 10 still
    // shown for the old 30.
    const int row = m_pSvSymbol->currentIndex();
    const int chosen = row < 0 ? -1 : m_pSvSymbol->itemData(row).toInt();
    return chosen < 0 || chosen == SvSymbolInUse(g_IniFile.m_nSvSymbol) ? g_IniFile.m_nSvSymbol : chosen;
}

void CVorgabePage::OnOK() {
    g_IniFile.m_nUeberteiler = WholeNumber(*m_pUeberteiler);
    g_IniFile.m_nMehrteiler = WholeNumber(*m_pMehrteiler);
    g_IniFile.m_nLohnstufen = m_pLohnstufen->isChecked() ? 1 : 0;
    g_IniFile.m_nUBahn = m_pUBahn->isChecked() ? 1 : 0;
    // Months computed from now on take it (CTarvCalc::Reset); stored months stay as computed.
    g_IniFile.m_nDBGesenkt = m_pDBGesenkt->isChecked() ? 1 : 0;
    g_IniFile.m_nBundesland = m_pBundesland->currentIndex();
    g_IniFile.m_nSvSymbol = SelectedSvSymbol();
    g_IniFile.m_nNeufoeg = m_pNeufoeg->isChecked() ? 1 : 0;
    g_IniFile.m_strDZ = m_pBundesland->currentIndex() == kFreeDZ ? FormatBetrag(m_pDZ->value()) : std::string();
}
