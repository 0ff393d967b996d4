/*
 * Gives the sheet's pages a shared way to copy their summary and open their help. The derived page
 * supplies CopyText and may override BeforeCopy and HelpTopic. The context menu leads to OnCopy,
 * which calls those hooks in a fixed order.
 */
#include "payroll_app/payroll_input/SZSheetPage.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include "platform/ui/Help.h"

void SZSheetPage::OnCopy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return;
    // Must come before CopyText, which is const and reads the figures this step may refresh.
    BeforeCopy();
    clipboard->setText(QString::fromStdString(CopyText()));
}

// F1 is a shortcut of the sheet too; a page with a topic of its own claims it first.
bool SZSheetPage::event(QEvent* event) {
    if (HelpTopic() > 0 && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return platform::ui::PropertyPage::event(event);
}

void SZSheetPage::keyPressEvent(QKeyEvent* event) {
    // Without a topic F1 goes on to the base class, matching the test in event.
    if (HelpTopic() > 0 && event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(HelpTopic());
        return;
    }
    platform::ui::PropertyPage::keyPressEvent(event);
}

void SZSheetPage::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menu715"));
    menu.addAction(QStringLiteral("&Kopieren"))->setData(kCmdKopieren);
    const QAction* chosen = menu.exec(at);
    if (chosen != nullptr && chosen->data().toInt() == kCmdKopieren) OnCopy();
}
