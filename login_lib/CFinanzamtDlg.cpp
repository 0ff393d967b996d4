#include "login_lib/CFinanzamtDlg.h"

#include "login_lib/FinanzamtLine.h"
#include "login_lib/PelmoraSettings.h"
#include "platform/ui/FieldWidth.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <vector>

using namespace platform::ui;

namespace {

constexpr int kHelpTopic = 400;
// The widest the list grows, so that the dialog stays on a small screen.
constexpr int kWidestList = 900;

}  // namespace

CFinanzamtDlg::CFinanzamtDlg(QWidget* parent)
    : QDialog(parent), m_pList(new QListWidget(this)), m_pOkButton(new QPushButton(QStringLiteral("OK"), this)) {
    setWindowTitle(QStringLiteral("Tarvenza - Finanzämter"));
    m_pList->setObjectName("finanzamtList");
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
    connect(m_pOkButton, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CFinanzamtDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CFinanzamtDlg::OnInitDialog() {
    m_pOkButton->setEnabled(false);
    LoadList();
}

void CFinanzamtDlg::LoadList() {
    const std::string path = PelmoraSettings::instance().GetFinanzamtList().string();
    std::ifstream file(path);
    if (!file.is_open()) {
        showMessage("Datei: " + path + " - konnte nicht geöffnet werden", MB_OK);
        return;
    }
    std::vector<pelmora::FinanzamtEntry> entries;
    std::string line;
    while (std::getline(file, line)) {
        if (entries.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a byte-order mark
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (std::optional<pelmora::FinanzamtEntry> entry = pelmora::parseFinanzamtLine(line)) {
            entries.push_back(std::move(*entry));
        }
    }
    if (file.bad()) showMessage("Datei: " + path + " - konnte nicht gelesen werden", MB_OK);

    // Sorted as a German reader expects: umlauts beside their letters, letter case aside.
    QCollator collator(QLocale(QLocale::German, QLocale::Austria));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QString, int>> items;
    for (const pelmora::FinanzamtEntry& entry : entries) {
        items.emplace_back(QString::fromStdString(entry.name), entry.number);
    }
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    for (const auto& [name, number] : items) {
        auto* item = new QListWidgetItem(name, m_pList);
        item->setData(Qt::UserRole, number);
    }
    // The list is as wide as its longest office name, so that no name has to be scrolled to.
    widenToEntries(*m_pList, kWidestList);
}

void CFinanzamtDlg::OnOK() {
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty()) return;
    m_strName = selected.front()->text().toStdString();
    m_nNumber = selected.front()->data(Qt::UserRole).toInt();
    accept();
}

void CFinanzamtDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        openHelp(PelmoraSettings::instance().GetHelpFile(), kHelpTopic);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
