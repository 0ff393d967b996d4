#include "payroll_app/shell/KeepingPeriodDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

#include "platform/dao/DatabaseError.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/ShowDaoError.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// As the list and the questions name him: a deleted employee marked so.
std::string Shown(const keeping_period::DueEmployee& employee) {
    return employee.deleted ? employee.name + " (gelöscht)" : employee.name;
}

std::string Names(const std::vector<keeping_period::DueEmployee>& listed, const std::vector<std::int32_t>& ids) {
    std::string names;
    for (const std::int32_t id : ids) {
        std::string name = "Nr. " + std::to_string(id);
        for (const auto& employee : listed) {
            if (employee.adrId == id) name = Shown(employee);
        }
        names += "\n   " + name;
    }
    return names;
}

}  // namespace

KeepingPeriodDlg::KeepingPeriodDlg(platform::dao::Database& db, int currentYear, std::string user, QWidget* parent)
    : QDialog(parent), m_db(db), m_nYear(currentYear), m_user(std::move(user)) {
    setObjectName(QStringLiteral("KeepingPeriodDlg"));
    setWindowTitle(QStringLiteral("Aufbewahrungsfrist"));
    m_pText = new QLabel(this);
    m_pText->setObjectName(QStringLiteral("text"));
    m_pText->setWordWrap(true);
    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("employeeList"));
    m_pList->setRootIsDecorated(false);
    m_pList->setHeaderLabels({QStringLiteral("Dienstnehmer"), QStringLiteral("SV-Nummer"),
                              QStringLiteral("Letzter Monat"), QStringLiteral("Letzter Eintrag")});
    m_pList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_pRemove = new QPushButton(QStringLiteral("&Entfernen..."), this);
    m_pRemove->setObjectName(QStringLiteral("removeButton"));
    m_pRemove->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pRemove);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);
    resize(640, 420);
    connect(m_pRemove, &QPushButton::clicked, this, &KeepingPeriodDlg::OnRemove);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pList, &QTreeWidget::itemChanged, this, [this] { m_pRemove->setEnabled(!Ticked().empty()); });
    Reload();
}

void KeepingPeriodDlg::Reload() {
    try {
        m_due = keeping_period::DueEmployees(m_db, m_nYear);
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        m_due.clear();
    }
    const int lastYear = keeping_period::LastDueYear(m_nYear);
    QString text =
        m_due.empty()
            ? QStringLiteral("Es gibt keinen Dienstnehmer, dessen letzter Monat und letzte Änderung im Jahr %1 "
                             "oder früher liegen.")
                  .arg(lastYear)
            : QStringLiteral("Die Aufbewahrungsfrist von sieben Jahren ab dem Ende des Kalenderjahres der letzten "
                             "Eintragung (§ 132 BAO) ist für diese Dienstnehmer abgelaufen: ihr letzter Monat und "
                             "ihre letzte Änderung liegen im Jahr %1 oder früher. Die angehakten Dienstnehmer werden "
                             "mit ihren Monaten, Aufrollungen und Zahlungsdateizeilen aus dem Mandanten entfernt; "
                             "ihre Zeilen im Änderungsprotokoll verlieren die persönlichen Werte.")
                  .arg(lastYear);
    // Rows the upgrade left keyed by their salt alone (their chain did not fit) answer a guess of
    // their values after the removal too.
    try {
        const std::int64_t keyedFrom = change_log::FirstKeyedRow(m_db);
        const std::int64_t rows = change_log::ReadSummary(m_db).count;
        if (!m_due.empty() && keyedFrom > 1 && rows > 0) {
            text += QStringLiteral(" Die Zeilen 1 bis %1 des Änderungsprotokolls sind nicht mit den Schlüsseln der "
                                   "Dienstnehmer gebildet (das Protokoll passte bei der Umstellung nicht): wer die "
                                   "Werte eines entfernten Dienstnehmers errät, kann sie dort weiterhin bestätigt "
                                   "finden.")
                        .arg(std::min(keyedFrom - 1, rows));
        }
    } catch (const platform::dao::DatabaseError&) {
        // The sentence is left out; the list stands.
    }
    m_pText->setText(text);
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    for (const keeping_period::DueEmployee& employee : m_due) {
        // In the order of m_due: the list is not sorted by the clerk.
        auto* item = new QTreeWidgetItem(
            m_pList, {Q(Shown(employee)), Q(employee.svNumber),
                      employee.lastMonthYear > 0
                          ? QString::asprintf("%02d.%04d", employee.lastMonth, employee.lastMonthYear)
                          : QString(),
                      QString::number(employee.lastEntryYear)});
        item->setData(0, Qt::UserRole, employee.adrId);
        item->setCheckState(0, Qt::Checked);
    }
    m_pRemove->setEnabled(!Ticked().empty());
}

std::vector<keeping_period::DueEmployee> KeepingPeriodDlg::Ticked() const {
    std::vector<keeping_period::DueEmployee> ticked;
    for (int i = 0; i < m_pList->topLevelItemCount() && i < static_cast<int>(m_due.size()); ++i) {
        if (m_pList->topLevelItem(i)->checkState(0) == Qt::Checked) ticked.push_back(m_due[static_cast<std::size_t>(i)]);
    }
    return ticked;
}

void KeepingPeriodDlg::OnRemove() {
    const std::vector<keeping_period::DueEmployee> ticked = Ticked();
    if (ticked.empty()) return;
    std::vector<std::int32_t> ids;
    for (const auto& employee : ticked) ids.push_back(employee.adrId);
    const std::string question =
        (ids.size() == 1 ? std::string("Einen Dienstnehmer") : std::to_string(ids.size()) + " Dienstnehmer") +
        " mit allen Monaten, Aufrollungen und Zahlungsdateizeilen endgültig entfernen?" + Names(m_due, ids) +
        "\n\nDas kann nicht rückgängig gemacht werden.";
    if (platform::ui::showMessage(question, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION | platform::ui::MB_DEFBUTTON2,
                                  "Aufbewahrungsfrist") != platform::ui::IDYES) {
        return;
    }
    keeping_period::Removal removal;
    try {
        removal = keeping_period::RemoveEmployees(m_db, ticked, m_nYear, m_user);
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        Reload();
        return;
    }
    if (!removal.notDue.empty()) {
        platform::ui::showMessage("Für diese Dienstnehmer ist die Aufbewahrungsfrist inzwischen nicht abgelaufen "
                                  "(sie wurden geändert) oder sie sind nicht mehr vorhanden:" +
                                      Names(m_due, removal.notDue) + "\n\nEs wurde nichts entfernt.",
                                  platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, "Aufbewahrungsfrist");
    } else {
        m_bRemoved = true;
        platform::ui::showMessage(std::to_string(removal.removed.size()) + " Dienstnehmer entfernt.",
                                  platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION, "Aufbewahrungsfrist");
    }
    Reload();
}
