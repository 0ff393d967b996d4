#include "payroll_app/payroll_input/HoursPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/OvertimeRules.h"
#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/PropertySheet.h"
#include "shared/ui/CNumEdit.h"

namespace {

using platform::grid::CellType;
using platform::grid::kAll;

constexpr int kColumns = 4;
// What a divisor of 0 becomes when the page opens: the usual monthly hours.
constexpr double kStandardTeiler = 173;

QFont GridFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QColor PaletteColor(QPalette::ColorRole role) { return QApplication::palette().color(QPalette::Active, role); }

CNumEdit* MakeNumber(QWidget* parent, const char* name) {
    auto* edit = new CNumEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->Setup(0, 6, 2, 0);  // a divisor or a base wage
    return edit;
}

}  // namespace

HoursPage::HoursPage(const Labels& labels, QWidget* parent)
    : platform::ui::PropertyPage(QString::fromUtf8(labels.caption), parent),
      m_pDivisorRadio(new QRadioButton(QString::fromUtf8(labels.divisorRadio), this)),
      m_pBaseWageRadio(new QRadioButton(QString::fromUtf8(labels.baseWageRadio), this)),
      m_pDivisorEdit(MakeNumber(this, "divisorEdit")),
      m_pBaseWageEdit(MakeNumber(this, "baseWageEdit")),
      m_pKollektivCheck(new QCheckBox(QStringLiteral("Kollektivvertragslohn"), this)),
      m_pKollektivEdit(MakeNumber(this, "kollektivEdit")),
      m_pZuschlagEdit(MakeNumber(this, "zuschlagEdit")),
      m_pGrid(new TSpread(this)),
      m_pLayout(new QGridLayout(this)) {
    m_pDivisorRadio->setObjectName(QStringLiteral("divisorRadio"));
    m_pBaseWageRadio->setObjectName(QStringLiteral("baseWageRadio"));
    m_pKollektivCheck->setObjectName(QStringLiteral("kollektivCheck"));
    m_pGrid->setObjectName(QStringLiteral("grid"));

    m_pLayout->addWidget(m_pDivisorRadio, 0, 0);
    m_pLayout->addWidget(m_pDivisorEdit, 0, 1);
    m_pLayout->addWidget(m_pBaseWageRadio, 1, 0);
    m_pLayout->addWidget(m_pBaseWageEdit, 1, 1);
    m_pLayout->addWidget(m_pKollektivCheck, 3, 0);
    m_pLayout->addWidget(m_pKollektivEdit, 3, 1);
    m_pLayout->addWidget(new QLabel(QStringLiteral("+"), this), 3, 2);
    m_pLayout->addWidget(m_pZuschlagEdit, 3, 3);
    m_pLayout->addWidget(new QLabel(QStringLiteral("Prozent"), this), 3, 4);
    auto* note = new QLabel(QString::fromUtf8("Der Kollekivvertragslohn wird für Berechnung des Überstundenzuschlags "
                                              "z.Bsp bei Bauarbeitern benötigt. "),
                            this);
    note->setWordWrap(true);
    m_pLayout->addWidget(note, 4, 0, 1, 5);
    m_pLayout->addWidget(m_pGrid, 5, 0, 1, 5);
    m_pLayout->setRowStretch(5, 1);

    for (CNumEdit* edit : {m_pDivisorEdit, m_pBaseWageEdit, m_pKollektivEdit, m_pZuschlagEdit}) {
        edit->installEventFilter(this);
    }
    m_pGrid->installEventFilter(this);
    connect(m_pDivisorRadio, &QRadioButton::clicked, this, [this] { OnModeClicked(true); });
    connect(m_pBaseWageRadio, &QRadioButton::clicked, this, [this] { OnModeClicked(false); });
    connect(m_pKollektivCheck, &QCheckBox::clicked, this, [this](bool on) { OnKollektivClicked(on); });
    connect(m_pGrid, &TSpread::editEnded, this, [this] { OnGridEdit(true); });
    connect(m_pGrid, &TSpread::cellChanged, this, [this] { OnGridEdit(false); });
}

HoursPage::~HoursPage() = default;

void HoursPage::AddControl(QWidget* control) { m_pLayout->addWidget(control, 2, 0, 1, 2); }

void HoursPage::OnInitDialog() {
    CTarvCalc& c = Calc();
    m_dDivisor = CalcDivisor();
    m_dBaseWage = CalcBaseWage();

    TSpread& grid = *m_pGrid;
    platform::grid::SetupDialogGrid(grid, kColumns, GridRows(), TSpread::EnterAction::Next);
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    grid.setFont(kAll, kAll, kAll, kAll, GridFont());
    grid.setCellType(1, 1, 1, GridRows(), CellType::staticText(CellType::kAlignLeft));
    grid.setCellType(1, 1, kColumns, 1, CellType::staticText(CellType::kAlignCenter));
    grid.setCellType(2, 2, 2, GridRows(), CellType::integer(0, 500));
    grid.setCellType(3, 2, kColumns, GridRows(),
                     CellType::floatNumber(CellType::kFloatSeparators, 9, 2, 0, 99999999.99));
    grid.setColors(1, 1, kColumns, 1, PaletteColor(QPalette::Highlight), PaletteColor(QPalette::HighlightedText));
    const char* headings[] = {"Art", "%", "Stunden", "Betrag"};
    for (int col = 1; col <= kColumns; ++col) grid.setValue(col, 1, headings[col - 1]);
    LayoutGrid();
    SetColumnWidths();

    m_pDivisorEdit->setValue(m_dDivisor);
    m_pBaseWageEdit->setValue(m_dBaseWage);
    m_bDivisorMode = StartOption() != 1;
    if (m_bDivisorMode) {
        SetBaseWageField(overtime::PerHour(c.Bezug, m_dDivisor));
    } else {
        SetDivisorField(overtime::PerHour(c.Bezug, m_dBaseWage));
    }
    SetEditable(m_pDivisorEdit, m_bDivisorMode);
    SetEditable(m_pBaseWageEdit, !m_bDivisorMode);
    if (m_pDivisorEdit->value() == 0) SetDivisorField(kStandardTeiler);
    // A partial month has no full monthly hours to divide by: only the base wage can be given.
    const bool partialMonth = c.LStTage < 30;
    if (partialMonth) {
        m_bDivisorMode = false;
        SetEditable(m_pDivisorEdit, false);
        SetEditable(m_pBaseWageEdit, true);
    }
    m_pDivisorRadio->setEnabled(!partialMonth);
    m_pDivisorRadio->setChecked(m_bDivisorMode);
    m_pBaseWageRadio->setChecked(!m_bDivisorMode);

    m_pKollektivEdit->setValue(c.Kollektivvertragslohn);
    m_pZuschlagEdit->setValue(c.Kollektivlohnzuschlag != 0 ? c.Kollektivlohnzuschlag
                                                           : overtime::DefaultKollektivZuschlag(c.ParamZeitraum));
    m_pKollektivCheck->setChecked(c.Kollektivvertragslohn != 0);
    SetKollektivEnabled(c.Kollektivvertragslohn != 0);

    FillGrid();
    Store();
    ComputeGrid();
}

bool HoursPage::OnSetActive() {
    const CTarvCalc& c = Calc();
    m_pKollektivEdit->setValue(c.Kollektivvertragslohn);
    m_pZuschlagEdit->setValue(c.Kollektivlohnzuschlag);
    m_pKollektivCheck->setChecked(c.Kollektivvertragslohn != 0);
    SetKollektivEnabled(c.Kollektivvertragslohn != 0);
    Store();
    ComputeGrid();
    return platform::ui::PropertyPage::OnSetActive();
}

bool HoursPage::OnKillActive() {
    Store();
    return platform::ui::PropertyPage::OnKillActive();
}

// The page that is not shown stored its values when it was left; storing them again would put
// back the collective-agreement wage that the other page has changed since.
bool HoursPage::IsActivePage() const { return Sheet() == nullptr || Sheet()->GetActivePage() == this; }

void HoursPage::OnOK() {
    if (IsActivePage()) Store();
    CopyDivisorsToAnnual();
}

bool HoursPage::OnApply() {
    OnOK();
    return true;
}

void HoursPage::CopyDivisorsToAnnual() {
    if (g_CalcJahr.Jahresbrutto > 0 && g_CalcJahr.OhneUeberstundenIteration == 0) {
        g_CalcJahr.Ueberstundenteiler = Calc().Ueberstundenteiler;
        g_CalcJahr.Mehrstundenteiler = Calc().Mehrstundenteiler;
    }
}

double HoursPage::KollektivWage() const { return m_pKollektivEdit->value(); }
double HoursPage::KollektivSurcharge() const { return m_pZuschlagEdit->value(); }

overtime::HourlyWage HoursPage::HourlyWage() const {
    return m_bDivisorMode ? overtime::WageOfPay(Calc().Bezug, m_dDivisor) : overtime::TypedWage(m_dBaseWage);
}

double HoursPage::CellNumber(int column, int row) const { return m_pGrid->number(column, row).value_or(0); }

void HoursPage::Store() {
    CTarvCalc& c = Calc();
    CalcDivisor() = m_dDivisor;
    CalcBaseWage() = m_dBaseWage;
    c.Kollektivvertragslohn = KollektivWage();
    c.Kollektivlohnzuschlag = KollektivSurcharge();
    StoreGrid();
}

void HoursPage::SetColumnWidths() {
    const int w = m_pGrid->clientRect().width();
    m_pGrid->setColumnWidth(1, w / 7 * 3);
    m_pGrid->setColumnWidth(2, static_cast<int>(w / 7 * 0.5) + PercentColumnExtra());
    m_pGrid->setColumnWidth(3, static_cast<int>(w / 7 * 1.5));
    m_pGrid->setColumnWidth(4, w / 7 * 2);
}

void HoursPage::SetDivisorField(double value) {
    m_dDivisor = value;
    m_pDivisorEdit->setValue(value);
}

void HoursPage::SetBaseWageField(double value) {
    m_dBaseWage = value;
    m_pBaseWageEdit->setValue(value);
}

void HoursPage::SetEditable(CNumEdit* edit, bool editable) { edit->setReadOnly(!editable); }

void HoursPage::SetKollektivEnabled(bool enabled) {
    m_pKollektivEdit->setEnabled(enabled);
    m_pZuschlagEdit->setEnabled(enabled);
}

// Leaving the divisor. In the annual view the monthly pay follows from the annual gross without
// the overtime, unless the special payments are to include it.
void HoursPage::OnDivisorLeft() {
    CTarvCalc& c = Calc();
    m_dDivisor = m_pDivisorEdit->value();
    if (&c == &g_CalcJahr && g_CalcJahr.Jahresbrutto > 0 && g_CalcJahr.OhneUeberstundenIteration == 0) {
        ComputeGrid();
        Store();
        if (const auto bezug = overtime::BezugFromJahresbrutto(g_CalcJahr.Jahresbrutto, g_CalcJahr.AnzahlBezuege,
                                                               c.UeberstundenGesamt, c.MehrstundenGesamt)) {
            c.SetBezug(*bezug);
        }
    }
    if (m_bDivisorMode) SetBaseWageField(overtime::PerHour(c.Bezug, m_dDivisor));
    ComputeGrid();
}

void HoursPage::OnBaseWageLeft() {
    m_dBaseWage = m_pBaseWageEdit->value();
    OnDivisorLeft();
    if (!m_bDivisorMode) SetDivisorField(overtime::PerHour(Calc().Bezug, m_dBaseWage));
    ComputeGrid();
}

void HoursPage::OnKollektivLeft() {
    Calc().Kollektivvertragslohn = KollektivWage();
    Calc().Kollektivlohnzuschlag = KollektivSurcharge();
    ComputeGrid();
}

void HoursPage::OnModeClicked(bool divisorMode) {
    m_bDivisorMode = divisorMode;
    SetEditable(m_pDivisorEdit, m_bDivisorMode);
    SetEditable(m_pBaseWageEdit, !m_bDivisorMode);
}

void HoursPage::OnKollektivClicked(bool checked) {
    const CTarvCalc& c = Calc();
    if (checked) {
        if (m_pKollektivEdit->value() == 0) m_pKollektivEdit->setValue(c.Kollektivvertragslohn);
        if (m_pZuschlagEdit->value() == 0) m_pZuschlagEdit->setValue(c.Kollektivlohnzuschlag);
        if (m_pZuschlagEdit->value() == 0) {
            m_pZuschlagEdit->setValue(overtime::DefaultKollektivZuschlag(c.ParamZeitraum));
        }
    } else {
        m_pKollektivEdit->setValue(0);
        m_pZuschlagEdit->setValue(0);
    }
    SetKollektivEnabled(checked);
    Store();
    ComputeGrid();
}

void HoursPage::OnGridEdit(bool moveCursor) {
    if (!m_pGrid->isVisible()) return;
    // The cursor goes back to row 2 once the grid has moved it on by its Enter key.
    if (moveCursor) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const auto [column, row] = CellAfterEdit();
                m_pGrid->setActiveCell(column, row);
            },
            Qt::QueuedConnection);
    }
    OnBaseWageLeft();
}

bool HoursPage::eventFilter(QObject* watched, QEvent* event) {
    // A field is left when the focus moves on inside the window, not when the window loses it.
    const auto leftInWindow = [event] {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    if (event->type() == QEvent::FocusOut && IsCreated() && m_pCalc != nullptr && leftInWindow()) {
        if (watched == m_pDivisorEdit) {
            OnDivisorLeft();
        } else if (watched == m_pBaseWageEdit) {
            OnBaseWageLeft();
        } else if (watched == m_pKollektivEdit || watched == m_pZuschlagEdit) {
            OnKollektivLeft();
        }
    } else if (event->type() == QEvent::Resize && watched == m_pGrid) {
        SetColumnWidths();
    }
    return platform::ui::PropertyPage::eventFilter(watched, event);
}
