#include "doc_reader/ui/QZSearchCommands.h"

#include "doc_reader/ui/CLumarexFindDlg.h"
#include "doc_reader/ui/CQZFindComboButton.h"
#include "doc_reader/ui/CQZSearchBar.h"

QZSearchCommands::QZSearchCommands(CQZSearchBar& searchBar, QWidget* dialogParent, QObject* parent)
    : QObject(parent), m_searchBar(searchBar), m_dialogParent(dialogParent) {}

void QZSearchCommands::AddSearchBox(CQZFindComboButton* box) {
    connect(box, &CQZFindComboButton::searchRequested, this, [this, box] { OnFindCombo(box); });
}

void QZSearchCommands::OnEditFind() {
    CLumarexFindDlg dialog(m_dialogParent);
    if (dialog.exec() != QDialog::Accepted) return;
    m_searchBar.AdvancedSearch(dialog.GetSearchText(), dialog.GetScope(), dialog.GetWholeWord());
}

void QZSearchCommands::OnFindCombo(CQZFindComboButton* box) {
    if (box) {
        m_searchText = box->currentText();
        if (!m_searchText.isEmpty()) {
            const int old = box->findText(m_searchText, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (old >= 0) box->removeItem(old);
            box->insertItem(0, m_searchText);
            box->setCurrentIndex(0);
            box->setEditText(m_searchText);
        }
    }
    m_searchBar.QuickSearch(m_searchText);
}
