#include "login_lib/CAuswahl.h"

#include "login_lib/CRsMandant.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/RecordSetFill.h"
#include "platform/ui/Help.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 400;

}  // namespace

CAuswahl::CAuswahl(CRsMandant& rs, QWidget* parent)
    : QDialog(parent),
      m_Rs(rs),
      m_pList(new QListWidget(this)),
      m_pOkButton(new QPushButton(QStringLiteral("Übernehmen"), this)) {
    setWindowTitle(QStringLiteral("Mandanten- Auswahl"));
    m_pList->setObjectName("mandantList");
    m_pOkButton->setObjectName("okButton");
    m_pOkButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName("cancelButton");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOkButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addLayout(buttons);

    connect(m_pList, &QListWidget::itemSelectionChanged, this,
            [this] { m_pOkButton->setEnabled(!m_pList->selectedItems().isEmpty()); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] {
        m_pOkButton->setEnabled(true);
        OnOK();
    });
    connect(m_pOkButton, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CAuswahl::DoModal() {
    OnInitDialog();
    return exec();
}

void CAuswahl::OnInitDialog() {
    FillListBox(*m_pList, m_Rs);
    m_pOkButton->setEnabled(false);
}

void CAuswahl::OnOK() {
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty()) return;
    // A client deleted meanwhile keeps the picker open.
    if (m_Rs.FindById(selected.front()->data(Qt::UserRole).toInt(), true)) accept();
}

void CAuswahl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openHelp(PelmoraSettings::instance().GetHelpFile(), kHelpTopic);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
