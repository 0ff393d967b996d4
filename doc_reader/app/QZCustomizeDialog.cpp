/*
 * Offers the frame's toolbar buttons as a list of check boxes whose rows run parallel to
 * m_commands, so the row number alone ties an item to its command. A tick goes straight to the
 * frame through ShowButton. The frame holds the state, and the ticks are read back from it after a
 * reset.
 */
#include "doc_reader/app/QZCustomizeDialog.h"

#include "doc_reader/app/CMainFrame.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QZCustomizeDialog::QZCustomizeDialog(CMainFrame& frame)
    : QDialog(&frame), m_frame(frame), m_commands(CMainFrame::GetButtonCommands()), m_list(new QListWidget) {
    setWindowTitle(QStringLiteral("Anpassen"));
    for (int command : m_commands) {
        const QAction* action = frame.GetToolbarAction(command);
        auto* item = new QListWidgetItem(action->icon(), action->iconText(), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
    ReadButtons();
    // Connected after the list is filled and ticked, so that building the dialog does not call
    // ShowButton.
    connect(m_list, &QListWidget::itemChanged, this, &QZCustomizeDialog::OnItemChanged);

    auto* buttons = new QDialogButtonBox;
    QPushButton* reset = buttons->addButton(QStringLiteral("Zurücksetzen"), QDialogButtonBox::ResetRole);
    QPushButton* close = buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(reset, &QPushButton::clicked, this, [this] {
        m_frame.ResetToolbar();
        ReadButtons();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Schaltflächen der Symbolleiste „Standard“:")));
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

void QZCustomizeDialog::ReadButtons() {
    // Setting a tick emits itemChanged, which would send the state just read back to the frame as
    // though the user had changed it.
    const QSignalBlocker quiet(m_list);
    for (int row = 0; row < m_list->count(); ++row) {
        const bool shown = m_frame.IsButtonShown(m_commands[static_cast<std::size_t>(row)]);
        m_list->item(row)->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
}

void QZCustomizeDialog::OnItemChanged(QListWidgetItem* item) {
    const int row = m_list->row(item);
    if (row < 0) return;
    m_frame.ShowButton(m_commands[static_cast<std::size_t>(row)], item->checkState() == Qt::Checked);
}
