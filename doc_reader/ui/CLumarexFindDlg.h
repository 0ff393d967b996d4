#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The dialog "Erweiterte Suche": a search text, a chapter to search in (the sorted titles of the
// chapters that hold pages directly, after " [Allen Dokumenten] " for all of them) and the
// option "nur ganzes Word". OK can be pressed only with a text. Made on the stack for each use;
// after Accepted the three values hold what the user chose.
class CLumarexFindDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 108;
    static constexpr const char* kAllDocuments = " [Allen Dokumenten] ";

    explicit CLumarexFindDlg(QWidget* parent = nullptr);

    const QString& GetSearchText() const { return m_searchText; }
    // Empty for all documents.
    const QString& GetScope() const { return m_scope; }
    bool GetWholeWord() const { return m_wholeWord; }

    void accept() override;

private:
    // Reads the chapters from the help database's contents; without a database or readable
    // contents only " [Allen Dokumenten] " is offered.
    void FillScopeList();
    // Puts the title where the sorted list wants it.
    void AddScope(const QString& title);
    void OnSearchTextChanged();
    void OnScopeChanged(int index);
    void ReadControls();

    QString m_searchText;
    QComboBox* m_scopeBox;
    QString m_scope;
    bool m_wholeWord = false;
    QLineEdit* m_searchEdit;
    QCheckBox* m_wholeWordBox;
    QPushButton* m_okButton;
};
