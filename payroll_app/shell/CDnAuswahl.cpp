#include "payroll_app/shell/CDnAuswahl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/ui/EmployeeLists.h"
#include "platform/ui/Help.h"

namespace {

// An entry's place in the employee list as filled.
constexpr int kPlaceRole = Qt::UserRole + 1;

const char* const kMonths[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QComboBox* MonthBox(const char* name, int month, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const char* text : kMonths) box->addItem(QString::fromUtf8(text));
    box->setCurrentIndex(month >= 1 && month <= 12 ? month - 1 : 0);
    return box;
}

}  // namespace

CDnAuswahl::CDnAuswahl(std::vector<unsigned int>& selected, CAdrRs& rs, const CTarvCalc& calc, QWidget* parent)
    : QDialog(parent), m_selected(selected) {
    setWindowTitle(QStringLiteral("Tarvenza - Dienstnehmerauswahl"));
    setObjectName(QStringLiteral("CDnAuswahl"));

    m_pAvailable = new QListWidget(this);
    m_pAvailable->setObjectName(QStringLiteral("availableList"));
    m_pChosen = new QListWidget(this);
    m_pChosen->setObjectName(QStringLiteral("chosenList"));
    m_pAdd = Button(">", "addButton", this);
    m_pAddAll = Button(">>", "addAllButton", this);
    m_pRemove = Button("<", "removeButton", this);
    m_pRemoveAll = Button("<<", "removeAllButton", this);
    m_pOK = Button("Übernehmen", "okButton", this);
    m_pOK->setDefault(true);
    QPushButton* cancel = Button("Abbrechen", "cancelButton", this);
    m_pFrom = MonthBox("fromMonth", calc.Monat, this);
    m_pTo = MonthBox("toMonth", calc.Monat, this);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* button : {m_pAdd, m_pAddAll, m_pRemove, m_pRemoveAll}) moves->addWidget(button);
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_pAvailable);
    lists->addLayout(moves);
    lists->addWidget(m_pChosen);
    auto* months = new QHBoxLayout;
    months->addWidget(m_pFrom);
    months->addWidget(new QLabel(QStringLiteral("bis"), this));
    months->addWidget(m_pTo);
    months->addStretch();
    months->addWidget(m_pOK);
    months->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(months);

    FillEmployeeListBox(rs, *m_pAvailable, calc);
    for (int row = 0; row < m_pAvailable->count(); ++row) m_pAvailable->item(row)->setData(kPlaceRole, row);

    connect(m_pAdd, &QPushButton::clicked, this, [this] { Move(*m_pAvailable, *m_pChosen, false); });
    connect(m_pAddAll, &QPushButton::clicked, this, [this] { Move(*m_pAvailable, *m_pChosen, true); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { Move(*m_pChosen, *m_pAvailable, false); });
    connect(m_pRemoveAll, &QPushButton::clicked, this, [this] { Move(*m_pChosen, *m_pAvailable, true); });
    connect(m_pAvailable, &QListWidget::itemDoubleClicked, this, [this] { Move(*m_pAvailable, *m_pChosen, false); });
    connect(m_pChosen, &QListWidget::itemDoubleClicked, this, [this] { Move(*m_pChosen, *m_pAvailable, false); });
    // Selecting in one list clears the selection of the other.
    connect(m_pAvailable, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_pAvailable->selectedItems().isEmpty()) m_pChosen->clearSelection();
        UpdateButtons();
    });
    connect(m_pChosen, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_pChosen->selectedItems().isEmpty()) m_pAvailable->clearSelection();
        UpdateButtons();
    });
    connect(m_pFrom, &QComboBox::activated, this, &CDnAuswahl::OnFromMonth);
    connect(m_pTo, &QComboBox::activated, this, &CDnAuswahl::OnToMonth);
    connect(m_pOK, &QPushButton::clicked, this, &CDnAuswahl::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_pAvailable->clearSelection();
    m_pAvailable->setCurrentRow(-1);
    UpdateButtons();
}

void CDnAuswahl::UpdateButtons() {
    const bool available = m_pAvailable->count() > 0;
    const bool chosen = m_pChosen->count() > 0;
    m_pAddAll->setEnabled(available);
    m_pAdd->setEnabled(available && !m_pAvailable->selectedItems().isEmpty());
    m_pOK->setEnabled(chosen);
    m_pRemoveAll->setEnabled(chosen);
    m_pRemove->setEnabled(chosen && !m_pChosen->selectedItems().isEmpty());
}

// Entries move with text and id; each list keeps them in the order of the employee list.
void CDnAuswahl::Move(QListWidget& from, QListWidget& to, bool all) {
    const QList<QListWidgetItem*> moving = all ? from.findItems(QStringLiteral("*"), Qt::MatchWildcard)
                                               : from.selectedItems();
    for (int row = 0; row < from.count();) {
        QListWidgetItem* item = from.item(row);
        if (!moving.contains(item)) {
            ++row;
            continue;
        }
        QListWidgetItem* moved = from.takeItem(row);
        const int place = moved->data(kPlaceRole).toInt();
        int at = 0;
        while (at < to.count() && to.item(at)->data(kPlaceRole).toInt() < place) ++at;
        to.insertItem(at, moved);
    }
    from.clearSelection();
    to.clearSelection();
    UpdateButtons();
}

void CDnAuswahl::OnFromMonth() {
    if (m_pFrom->currentIndex() > m_pTo->currentIndex()) m_pTo->setCurrentIndex(m_pFrom->currentIndex());
}

void CDnAuswahl::OnToMonth() {
    if (m_pTo->currentIndex() < m_pFrom->currentIndex()) m_pFrom->setCurrentIndex(m_pTo->currentIndex());
}

void CDnAuswahl::OnOK() {
    m_selected.clear();
    for (int row = 0; row < m_pChosen->count(); ++row) {
        m_selected.push_back(m_pChosen->item(row)->data(Qt::UserRole).toUInt());
    }
    m_nVonMonat = m_pFrom->currentIndex() + 1;
    m_nBisMonat = m_pTo->currentIndex() + 1;
    accept();
}

void CDnAuswahl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::openApplicationHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}
