#include "payroll_app/reports/CDgaGesamt.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/reports/StoredMonthRun.h"
#include "payroll_app/reports/DgaGrid.h"
#include "platform/dao/Value.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/ui/Help.h"
#include "shared/NumericHelpers.h"

namespace {


const char* const kSheetNames[] = {"DG Abgaben vor Aufrollung", "DG Abgaben nach Aufrollung", "Differenz"};


QWidget* ClientArea(QWidget& grid) {
    auto* area = grid.findChild<QAbstractScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    return area ? area->viewport() : nullptr;
}

}  // namespace

CDgaGesamt::CDgaGesamt(const CTarvCalc& program, QWidget* parent, CLLPrint::JobFactory jobs)
    : QDialog(parent),
      m_calc(program),
      m_nJahr(program.Jahr),
      m_nMonat(program.Monat),
      m_jobs(std::move(jobs)),
      m_pGrid(new CFPSpreadBaseWnd(this)),
      m_pBagatell(new QCheckBox(QStringLiteral("Bagatellregelung anwenden"), this)) {
    setObjectName(QStringLiteral("CDgaGesamt"));
    setWindowTitle(QStringLiteral("Tarvenza - Dienstgeberabgaben gesamt"));
    m_pGrid->setObjectName(QStringLiteral("grid5035"));
    m_pBagatell->setObjectName(QStringLiteral("check5207"));
    auto* print = new QPushButton(QStringLiteral("Drucken"), this);
    print->setObjectName(QStringLiteral("okButton"));
    auto* close = new QPushButton(QStringLiteral("Beenden"), this);
    close->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pBagatell);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid);
    layout->addLayout(buttons);
    resize(760, 560);
    connect(print, &QPushButton::clicked, this, &CDgaGesamt::OnPrint);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pBagatell, &QCheckBox::clicked, this, &CDgaGesamt::OnBagatell);
    if (QWidget* client = ClientArea(*m_pGrid)) client->installEventFilter(this);

    m_bAufrollung = CAufRs::HasPeriod(g_Db, m_nJahr, m_nMonat);
    Calculate();
    RefreshGrid();
}

// The calculator is the dialog's own: nothing of the program's to put back.
CDgaGesamt::~CDgaGesamt() = default;

void CDgaGesamt::Calculate() {
    // A fresh calculator on the whole month: no recalculation block or month of another window.
    m_calc.Reset();
    m_calc.SetAufrollung(0);
    m_calc.SetAbrechnungsjahr(m_nJahr);
    m_calc.SetAbrechnungsmonat(m_nMonat);
    m_calc.SetAbrechnungsvontag(1);
    m_calc.SetAbrechnungsbistag(DaysOfMonth(m_nMonat, m_nJahr));
    const BagatellParameters period = BagatellParametersOf(m_calc);

    if (!m_source) m_source = std::make_unique<StoredMonthSource>(ProgramCalculationRecords());
    StoredMonthRun run(*m_source, m_nJahr);
    if (!run.OpenMonths(m_nMonat, m_nMonat)) return;
    m_totals = DgaTotals{};
    while (run.NextMonth()) {
        const CAbrRs& months = run.Month();
        run.Load(months, m_calc);
        AddDgaMonth(m_totals, m_calc);
    }
    if (m_totals.rows > 0) {
        m_calc.SetAufrollung(1);
        if (m_source->HasRecalculations(m_nJahr, m_nMonat)) {
            CAufRs recalculations(g_Db);
            recalculations.AddPeriodToCalc(m_calc, m_nJahr, m_nMonat);
        }
    } else {
        m_calc.SetAufrollung(0);
    }
    m_pBagatell->setEnabled(IsBagatellApplicable(m_totals, m_totals.rows > 0 ? BagatellParametersOf(m_calc) : period));
}

void CDgaGesamt::OnBagatell() {
    if (!m_pBagatell->isChecked()) {
        Calculate();
        RefreshGrid();
        return;
    }
    ApplyBagatell(m_totals, BagatellParametersOf(m_calc), g_IniFile.m_nNeufoeg != 0);
    RefreshGrid();
}

void CDgaGesamt::RefreshGrid() {
    CFPSpreadBaseWnd& grid = *m_pGrid;
    grid.setUpdatesLocked(true);
    const int shown = grid.activeSheet();
    // Without a recalculation the one sheet is laid out again in place: a new sheet each time would
    // rebuild the grid's whole view on every refill (the Bagatell box, the levy benchmark's runs).
    if (m_bAufrollung || grid.sheetCount() != 1) grid.deleteSheets(1, grid.sheetCount());
    m_optional = DgaOptionalRowsOf(m_totals.amounts, m_bAufrollung ? &m_calc : nullptr);
    if (!m_bAufrollung) {
        Layout();
        FillDgaRows(grid, DgaTotalLines(m_totals.amounts, m_optional, m_nJahr));
    } else {
        grid.setSheetCount(3);
        for (int s = 1; s <= 3; ++s) grid.setSheetName(s, kSheetNames[s - 1]);
        const DgaAmounts change = DgaRecalculationChange(m_calc);
        DgaAmounts after = m_totals.amounts;
        after += change;
        grid.setSheet(1);
        Layout();
        FillDgaRows(grid, DgaTotalLines(m_totals.amounts, m_optional, m_nJahr));
        grid.setSheet(2);
        Layout();
        FillDgaRows(grid, DgaTotalLines(after, m_optional, m_nJahr));
        grid.setSheet(3);
        Layout();
        FillDgaRows(grid, DgaTotalLines(change, m_optional, m_nJahr));
        grid.setSheet(1);
        grid.setActiveSheet(shown >= 1 && shown <= 3 ? shown : 1);
    }
    grid.setUpdatesLocked(false);
}

void CDgaGesamt::Layout() {
    LayoutDgaGrid(*m_pGrid, kRows);
    SetColumnWidths();
}

// Every sheet, whichever one the grid addresses: a resize reaches the dialog once, and a sheet
// laid out before the dialog was shown would otherwise keep the amount columns of its narrow
// first width (none).
void CDgaGesamt::SetColumnWidths() {
    CFPSpreadBaseWnd& grid = *m_pGrid;
    const int w = grid.clientRect().width();
    const int addressed = grid.sheet();
    for (int s = 1; s <= grid.sheetCount(); ++s) {
        grid.setSheet(s);
        grid.setColumnWidth(1, 150);
        grid.setColumnWidth(2, 180);
        grid.setColumnWidth(3, (w - 330) / 3);
        grid.setColumnWidth(4, (w - 330) / 3);
        grid.setColumnWidth(5, (w - 330) / 3 + 2);
    }
    grid.setSheet(addressed);
}

void CDgaGesamt::OnPrint() {
    // The period variable covers the whole month, whatever days the last employee had.
    CTarvCalc period(m_calc);
    period.SetAbrechnungsvontag(1);
    period.SetAbrechnungsbistag(DaysOfMonth(m_nMonat, m_nJahr));
    {
        CLLPrint printer(m_jobs, period, g_CurrentMandant);
        printer.SetDgaShift(m_optional.SvShift(), m_optional.TotalShift());
        printer.SetBagatell(m_pBagatell->isChecked() ? 1 : 0);
        CFPSpreadBaseWnd& grid = *m_pGrid;
        const int shown = grid.activeSheet();
        for (int s = 1; s <= grid.sheetCount(); ++s) {
            grid.setSheet(s);
            grid.setActiveSheet(s);
            printer.Print(this, CLLPrint::kDgaGesamt, &grid, 0, m_optional.Bits());
        }
        grid.setSheet(shown);
        grid.setActiveSheet(shown);
    }
    accept();
}

void CDgaGesamt::OnCopy() {
    CFPSpreadBaseWnd& grid = *m_pGrid;
    grid.setSheet(grid.activeSheet());
    grid.setClipboardOptions(0);
    // Every row: optional rows push the total cost below row 19.
    grid.setSelection(1, 1, kColumns, grid.rowCount());
    grid.copySelection();
    grid.clearSelection();
}

void CDgaGesamt::OnCommand(int command) {
    if (command == kCmdDrucken) OnPrint();
    else if (command == kCmdKopieren) OnCopy();
    else if (command == kCmdBeenden) reject();
}

bool CDgaGesamt::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == ClientArea(*m_pGrid)) SetColumnWidths();
    return QDialog::eventFilter(watched, event);
}

// F1 in the dialog is the dialog's help, not the main window's.
bool CDgaGesamt::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void CDgaGesamt::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDgaGesamt::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at =
        event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menu509"));
    menu.addAction(QStringLiteral("Drucken..."))->setData(kCmdDrucken);
    menu.addAction(QStringLiteral("Kopieren"))->setData(kCmdKopieren);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Beenden..."))->setData(kCmdBeenden);
    if (const QAction* chosen = menu.exec(at)) OnCommand(chosen->data().toInt());
}

void RunDgaGesamt(QWidget* parent, const CTarvCalc& program, const CLLPrint::JobFactory& jobs) {
    CDgaGesamt dialog(program, parent, jobs);
    dialog.exec();
}
