/*
 * Fills the page with one spreadsheet grid and leaves the column widths to the derived class. The
 * constructor puts an event filter on the grid's viewport, and each resize seen there calls the
 * derived SetColumnWidths. F1 opens the page's own help topic. The context menu carries nothing
 * out itself: it emits the chosen id through commandChosen.
 */
#include "payroll_app/payroll_input/ResultGridPage.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/ui/Help.h"

namespace {

// The grid's own scroll area, whose viewport is the client area the column widths divide.
QWidget* ClientArea(QWidget& grid) {
    // Direct children alone are searched, so a scroll area nested deeper in the grid is not
    // mistaken for its client area.
    auto* area = grid.findChild<QAbstractScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    return area ? area->viewport() : nullptr;
}

}  // namespace

ResultGridPage::ResultGridPage(const QString& caption, int columns, int helpTopic, QWidget* parent)
    : platform::ui::PropertyPage(caption, parent),
      m_pGrid(new CFPSpreadBaseWnd(this)),
      m_nColumns(columns),
      m_nHelpTopic(helpTopic) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid);
    if (QWidget* client = ClientArea(*m_pGrid)) client->installEventFilter(this);
}

ResultGridPage::~ResultGridPage() = default;

TSpread& ResultGridPage::Grid() { return *m_pGrid; }

void ResultGridPage::CopyToClipboard() {
    CFPSpreadBaseWnd& grid = *m_pGrid;
    grid.setClipboardOptions(0);
    // The copy works through the grid's selection, so a selection made before is gone afterwards.
    grid.setSelection(1, 1, m_nColumns, grid.rowCount());
    grid.copySelection();
    grid.clearSelection();
}

bool ResultGridPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == ClientArea(*m_pGrid)) SetColumnWidths();
    return platform::ui::PropertyPage::eventFilter(watched, event);
}

// F1 on the page is the page's help, not the main window's.
bool ResultGridPage::event(QEvent* event) {
    // Accepting ShortcutOverride makes Qt deliver F1 as an ordinary key press instead of firing a
    // shortcut; keyPressEvent then opens the help.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return platform::ui::PropertyPage::event(event);
}

void ResultGridPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(m_nHelpTopic);
        return;
    }
    platform::ui::PropertyPage::keyPressEvent(event);
}

void ResultGridPage::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at =
        event->reason() == QContextMenuEvent::Keyboard ? m_pGrid->mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menu509"));
    menu.addAction(QStringLiteral("Drucken..."))->setData(kCmdDrucken);
    menu.addAction(QStringLiteral("Kopieren"))->setData(kCmdKopieren);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Beenden..."))->setData(kCmdBeenden);
    // exec returns null when the menu is dismissed, and then no signal goes out.
    if (const QAction* chosen = menu.exec(at)) emit commandChosen(chosen->data().toInt());
}
