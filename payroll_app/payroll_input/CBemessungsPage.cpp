#include "payroll_app/payroll_input/CBemessungsPage.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QVBoxLayout>

#include <utility>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/BemessungRows.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/CellType.h"
#include "platform/grid/DialogGrid.h"
#include "platform/grid/GridAddress.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "shared/NumericHelpers.h"

namespace {

using platform::grid::CellType;
using platform::grid::kAll;

constexpr int kLabel = 1;
constexpr int kFirstAmount = 2;

const CellType kAmountType = CellType::floatNumber(CellType::kFloatSeparators, 9, 2, 0, 999999999.99);
const CellType kRightText = CellType::staticText(CellType::kAlignRight);

QFont GridFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QColor PaletteColor(QPalette::ColorRole role) { return QApplication::palette().color(QPalette::Active, role); }

// The grid's own scroll area, whose viewport is the client area the column widths divide.
QWidget* ClientArea(QWidget& grid) {
    auto* area = grid.findChild<QAbstractScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    return area ? area->viewport() : nullptr;
}

}  // namespace

CBemessungsPage::CBemessungsPage(QWidget* parent)
    : platform::ui::PropertyPage(QStringLiteral("Bemessungsgrundlagen"), parent), m_pGrid(new CFPSpreadBaseWnd(this)) {
    setObjectName(QStringLiteral("CBemessungsPage"));
    m_pGrid->setObjectName(QStringLiteral("grid5098"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid);
    if (QWidget* client = ClientArea(*m_pGrid)) client->installEventFilter(this);
}

CBemessungsPage::~CBemessungsPage() = default;

void CBemessungsPage::OnInitDialog() {
    CFPSpreadBaseWnd& grid = *m_pGrid;
    platform::grid::SetupDialogGrid(grid, kColumns, kRowsBeforeBuild, TSpread::EnterAction::Down);
    // The dialog look freezes every row; this grid is longer than its window and must scroll.
    grid.setFrozen(0, 0);
    grid.setColumnHeadersShown(false);
    grid.setRowHeadersShown(false);
    grid.setFont(kAll, kAll, kAll, kAll, GridFont());
    grid.setCellType(kLabel, 1, kLabel, kRowsBeforeBuild, CellType::staticText(CellType::kAlignLeft));
    grid.setCellType(kFirstAmount, 1, kColumns, 1, kRightText);
    grid.setCellType(kFirstAmount, 2, kColumns, kRowsBeforeBuild, kAmountType);
    SetColumnWidths();
}

bool CBemessungsPage::OnSetActive() {
    Build();
    return platform::ui::PropertyPage::OnSetActive();
}

void CBemessungsPage::Build() {
    OnInitDialog();
    CFPSpreadBaseWnd& grid = *m_pGrid;
    grid.setUpdatesLocked(true);
    QFont bold = GridFont();
    bold.setBold(true);
    int r = 1;
    for (const BemessungRow& row : BuildBemessungRows(g_Calc)) {
        grid.setValue(kLabel, r, row.label);
        if (row.header) {
            grid.setCellType(kFirstAmount, r, kColumns, r, kRightText);
            for (int c = kFirstAmount; c <= kColumns; ++c) grid.setValue(c, r, row.headings[c - kFirstAmount]);
            grid.setFont(kLabel, r, kColumns, r, bold);
            grid.setColors(kLabel, r, kColumns, r, PaletteColor(QPalette::Highlight),
                           PaletteColor(QPalette::HighlightedText));
        } else {
            for (int c = kFirstAmount; c <= kColumns; ++c) {
                if (const auto amount = row.amount(c)) grid.setNumber(c, r, RoundValue(*amount, 2));
            }
        }
        ++r;
    }
    // The grid keeps the next free row after the built ones.
    grid.setRowCount(r);
    grid.setUpdatesLocked(false);
    if (!IsCalculationPresent(g_Calc)) {
        platform::ui::showMessage(kKeineBerechnungText, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    }
}

void CBemessungsPage::CopyToClipboard() {
    CFPSpreadBaseWnd& grid = *m_pGrid;
    grid.setClipboardOptions(0);
    grid.setSelection(kLabel, 1, kColumns, grid.rowCount());
    grid.copySelection();
    grid.clearSelection();
}

TSpread& CBemessungsPage::Grid() { return *m_pGrid; }

void CBemessungsPage::SetColumnWidths() {
    const int w = m_pGrid->clientRect().width();
    m_pGrid->setColumnWidth(1, 3 * (w / 7));
    for (int c = 2; c <= 4; ++c) m_pGrid->setColumnWidth(c, w / 7);
    m_pGrid->setColumnWidth(5, w / 7 + 1);
}

bool CBemessungsPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == ClientArea(*m_pGrid)) SetColumnWidths();
    return platform::ui::PropertyPage::eventFilter(watched, event);
}

// F1 on the page is the page's help, not the main window's.
bool CBemessungsPage::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return platform::ui::PropertyPage::event(event);
}

void CBemessungsPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    platform::ui::PropertyPage::keyPressEvent(event);
}

void CBemessungsPage::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menu509"));
    for (const auto& [text, id] : {std::pair{"Drucken...", kCmdDrucken}, std::pair{"Kopieren", kCmdKopieren},
                                   std::pair{"Beenden...", kCmdBeenden}}) {
        menu.addAction(QString::fromUtf8(text))->setData(id);
    }
    if (const QAction* chosen = menu.exec(at)) emit commandChosen(chosen->data().toInt());
}
