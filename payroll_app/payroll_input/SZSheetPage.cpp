#include "payroll_app/payroll_input/SZSheetPage.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

void SZSheetPage::OnCopy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return;
    clipboard->setText(QString::fromStdString(CopyText()));
}

void SZSheetPage::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menu715"));
    menu.addAction(QStringLiteral("&Kopieren"))->setData(kCmdKopieren);
    const QAction* chosen = menu.exec(at);
    if (chosen != nullptr && chosen->data().toInt() == kCmdKopieren) OnCopy();
}
