/*
 * Edits the amounts of g_Calc's expense lines in two grids that share one layout, of which the tab
 * bar shows one at a time. SetUpGrid fills each grid from the text table and g_Calc while the
 * dialog is built, and accept writes both grids back, so edits live in the grids until OK. RunFor
 * wraps the modal run and swaps the help context around it. Lines count from 1 in the grids but
 * from 0 in g_Calc and in the vector of texts.
 */
#include "payroll_app/payroll_input/CAufwandDlg.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/AufwandTexts.h"
#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/Help.h"

namespace {

using platform::grid::CellType;
using platform::grid::kAll;

// Grid columns, counted from 1.
constexpr int kText = 1;
constexpr int kAmount = 2;

QFont GridFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

CAufwandDlg::CAufwandDlg(int tab, QWidget* parent)
    : QDialog(parent), m_pTabs(new QTabBar(this)), m_pFreeGrid(new TSpread(this)), m_pLiableGrid(new TSpread(this)) {
    setObjectName(QStringLiteral("CAufwandDlg"));
    setWindowTitle(QString::fromUtf8("Tarvenza - Aufwandsentschädigung"));
    m_pTabs->setObjectName(QStringLiteral("tabs"));
    m_pFreeGrid->setObjectName(QStringLiteral("freeGrid"));
    m_pLiableGrid->setObjectName(QStringLiteral("liableGrid"));
    m_pTabs->addTab(QStringLiteral("LSt/SV frei"));
    m_pTabs->addTab(QStringLiteral("LSt/SV pflichtig"));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("okButton"));
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CAufwandDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAufwandDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(m_pFreeGrid, 1);
    layout->addWidget(m_pLiableGrid, 1);
    layout->addWidget(buttons);
    resize(460, 330);

    SetUpGrid(*m_pFreeGrid, aufwand_texts::kFreeKind, true);
    SetUpGrid(*m_pLiableGrid, aufwand_texts::kLiableKind, false);
    // A tab value other than kLiableTab opens the free tab. ShowTab is called directly because
    // currentChanged is connected only afterwards; without the call neither grid would have been
    // hidden yet.
    m_pTabs->setCurrentIndex(tab == kLiableTab ? kLiableTab : kFreeTab);
    ShowTab(m_pTabs->currentIndex());
    connect(m_pTabs, &QTabBar::currentChanged, this, &CAufwandDlg::ShowTab);
    // After an amount on the free lines the cursor goes back to the first one, once the grid has
    // moved it on by its Enter key.
    connect(m_pFreeGrid, &TSpread::editEnded, this, [this] {
        // The queued call runs once control is back in the event loop. The tab may have changed by
        // then, so visibility is tested when the call runs, not when the edit ends.
        QMetaObject::invokeMethod(
            this, [this] { if (m_pFreeGrid->isVisible()) m_pFreeGrid->setActiveCell(kAmount, 1); },
            Qt::QueuedConnection);
    });
}

bool CAufwandDlg::RunFor(QWidget* parent, int tab) {
    const int previousHelp = g_nHelpContext;
    g_nHelpContext = kHelpContext;
    CAufwandDlg dialog(tab, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    g_nHelpContext = previousHelp;
    return accepted;
}

void CAufwandDlg::SetUpGrid(TSpread& grid, int kind, bool free) {
    const int lines = aufwand_texts::kLines;
    platform::grid::SetupDialogGrid(grid, 2, lines, TSpread::EnterAction::Next);
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    grid.setFont(kAll, kAll, kAll, kAll, GridFont());
    grid.setCellType(kText, 1, kText, lines, CellType::staticText(CellType::kAlignLeft));
    // Nine digits before the decimal point and two after it; negative amounts are allowed.
    grid.setCellType(kAmount, 1, kAmount, lines,
                     CellType::floatNumber(CellType::kFloatSeparators, 9, 2, -999999999.99, 999999999.99));
    // Later resizes arrive in eventFilter; the call below sets the widths for the present size.
    grid.installEventFilter(this);
    SetColumnWidths(grid);

    CTextRs rs(g_Db);
    const std::vector<std::string> texts = aufwand_texts::Load(rs, kind);
    for (int n = 1; n <= static_cast<int>(texts.size()); ++n) {
        // Line n takes texts[n - 1] and amount n - 1 of g_Calc. A line without a text still
        // receives its stored amount, since accept reads that cell too; the cell just isn't made
        // an input cell.
        grid.setValue(kText, n, texts[n - 1]);
        grid.setNumber(kAmount, n, free ? g_Calc.GetAufwandLStfrei(n - 1) : g_Calc.GetAufwandLStpflichtig(n - 1));
        if (!texts[n - 1].empty()) platform::grid::SetInputCell(grid, kAmount, n, true);
    }
}

void CAufwandDlg::ShowTab(int tab) {
    m_pFreeGrid->setVisible(tab == kFreeTab);
    m_pFreeGrid->setEnabled(tab == kFreeTab);
    m_pLiableGrid->setVisible(tab == kLiableTab);
    m_pLiableGrid->setEnabled(tab == kLiableTab);
}

// Splits the inner width three to one in whole pixels: 430 gives 322 for the text and 107 for the
// amount, and the remaining pixel stays unused.
void CAufwandDlg::SetColumnWidths(TSpread& grid) {
    const int w = grid.clientRect().width();
    grid.setColumnWidth(kText, w * 3 / 4);
    grid.setColumnWidth(kAmount, w / 4);
}

// Reads the hidden grid as well, so amounts typed on either tab are stored. A cell without a
// number is stored as 0.
void CAufwandDlg::accept() {
    for (int n = 1; n <= aufwand_texts::kLines; ++n) {
        g_Calc.SetAufwandLStfrei(n - 1, m_pFreeGrid->number(kAmount, n).value_or(0));
        g_Calc.SetAufwandLStpflichtig(n - 1, m_pLiableGrid->number(kAmount, n).value_or(0));
    }
    QDialog::accept();
}

bool CAufwandDlg::eventFilter(QObject* watched, QEvent* event) {
    // The comparison with the two grids is what makes the cast to TSpread valid. The event is then
    // passed on, so the grid still handles its own resize.
    if (event->type() == QEvent::Resize && (watched == m_pFreeGrid || watched == m_pLiableGrid)) {
        SetColumnWidths(*static_cast<TSpread*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

// F1 in the dialog is the dialog's help, not the main window's.
bool CAufwandDlg::event(QEvent* event) {
    // Accepting the ShortcutOverride makes Qt deliver F1 as an ordinary key press, which
    // keyPressEvent turns into the help topic.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void CAufwandDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}
