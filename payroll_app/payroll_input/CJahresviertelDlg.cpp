/*
 * Collects twelve monthly pay amounts in a small grid and derives the quarter base from them.
 * SetupGrid builds the title row, the month rows and the sum row; grid signals then keep the sum
 * current through ShowSum. Nothing reaches g_Calc until OnUebernehmen runs, which stores the
 * result both in the dialog and in the calculator.
 */
#include "payroll_app/payroll_input/CJahresviertelDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "payroll_app/payroll_input/TakeOverButtons.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/SZAbfRules.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/ui/Help.h"
#include "platform/ui/FieldWidth.h"

namespace {

using platform::grid::CellType;

constexpr int kColumns = 2;
constexpr int kRows = 14;  // a title row, twelve months and the sum
// The sum row is also the last row, so the month loops run from 2 to 13 and must stop before it.
constexpr int kSumRow = 14;

QColor PaletteColor(QPalette::ColorRole role) { return QApplication::palette().color(QPalette::Active, role); }

QFont BoldGridFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 9);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    return font;
}

}  // namespace

CJahresviertelDlg::CJahresviertelDlg(QWidget* parent)
    : QDialog(parent), m_dResult(g_Calc.Jahresviertel), m_pGrid(new CFPSpreadBaseWnd(this)) {
    setObjectName(QStringLiteral("CJahresviertelDlg"));
    setWindowTitle(QStringLiteral("Tarvenza - Jahresviertel - Basis"));
    m_pGrid->setObjectName(QStringLiteral("grid130"));
    const TakeOverButtons buttons = MakeTakeOverButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid, 1);
    layout->addLayout(buttons.row);
    platform::ui::keepTitleWhole(*this);
    resize(360, 420);

    connect(buttons.ok, &QPushButton::clicked, this, &CJahresviertelDlg::OnUebernehmen);
    // Several signals lead to the same handler. Repeated calls do no harm, since the sum is added
    // up afresh each time and never accumulated.
    connect(m_pGrid, &TSpread::editEnded, this, [this] { ShowSum(); });
    connect(m_pGrid, &TSpread::cellChanged, this, [this] { ShowSum(); });
    connect(m_pGrid, &TSpread::leaveCell, this, [this] { ShowSum(); });
    SetupGrid();
}

CJahresviertelDlg::~CJahresviertelDlg() = default;

void CJahresviertelDlg::SetupGrid() {
    CFPSpreadBaseWnd& grid = *m_pGrid;
    platform::grid::SetupDialogGrid(grid, kColumns, kRows, TSpread::EnterAction::Next);
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    const QColor infoBack = PaletteColor(QPalette::ToolTipBase);
    const QColor infoText = PaletteColor(QPalette::ToolTipText);
    grid.setColors(1, 1, kColumns, kRows, infoBack, infoText);
    grid.setLockColors(infoBack, infoText);
    grid.setCellType(1, 1, 1, kRows, CellType::staticText(CellType::kAlignLeft));
    grid.setCellType(2, 1, CellType::staticText(CellType::kAlignLeft));
    // The number type includes the sum row, so the total appears with the same separators and two
    // decimals as the months.
    grid.setCellType(2, 2, 2, kRows, CellType::floatNumber(CellType::kFloatSeparators, 9, 2, 0, 999999999.99));
    grid.setValue(1, 1, "Monat");
    grid.setValue(2, 1, "lfd. Bezug");
    grid.setValue(1, kSumRow, "Gesamt Bezug");
    grid.setFont(1, 1, kColumns, 1, BoldGridFont());
    grid.setFont(1, kSumRow, kColumns, kSumRow, BoldGridFont());
    const std::array<std::string, 12> months = JahresviertelMonate(g_Calc.Monat, g_Calc.Jahr);
    for (int row = 2; row <= 13; ++row) {
        // Row 2 takes months[0] and row 13 takes months[11]. Only these twelve cells become input
        // cells; the sum cell is left out.
        grid.setValue(1, row, months[row - 2]);
        platform::grid::SetInputCell(grid, 2, row, true);
    }
    // This has to follow the colouring of the whole grid above, which would otherwise cover the
    // input cells' own colours.
    grid.setColors(2, 2, 2, 13, PaletteColor(QPalette::Base), PaletteColor(QPalette::Text));
    grid.setNumber(2, 2, 2, kSumRow, 0.0);
    grid.setActiveCell(2, 2);
}

double CJahresviertelDlg::Sum() const {
    double sum = 0;
    // An empty cell counts as 0. Reading row 14 as well would add the previous total to the new
    // one.
    for (int row = 2; row <= 13; ++row) sum += m_pGrid->number(2, row).value_or(0.0);
    return sum;
}

void CJahresviertelDlg::ShowSum() { m_pGrid->setNumber(2, kSumRow, Sum()); }

void CJahresviertelDlg::OnUebernehmen() {
    ShowSum();
    // Twelve months of 2000 make 24000 and a quarter base of 6000, which is three average months.
    // The result is not rounded here.
    m_dResult = Sum() * 0.25;
    g_Calc.Jahresviertel = m_dResult;
    accept();
}

void CJahresviertelDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int width = m_pGrid->clientRect().width();
    m_pGrid->setColumnWidth(1, width / 2);
    m_pGrid->setColumnWidth(2, width / 2);
}

bool CJahresviertelDlg::event(QEvent* event) {
    // Accepting the override tells Qt not to treat F1 as a shortcut, so it arrives as an ordinary
    // key press in keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void CJahresviertelDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}
