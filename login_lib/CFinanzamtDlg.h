#pragma once

#include <QDialog>

#include <string>

class QKeyEvent;
class QListWidget;
class QPushButton;

// The tax-office picker of the client administration: the offices of the list "Param/fatab.txt"
// in the program folder, sorted by name. Lives for one choice.
class CFinanzamtDlg : public QDialog {
    Q_OBJECT

public:
    explicit CFinanzamtDlg(QWidget* parent = nullptr);

    void OnInitDialog();
    // The initialisation, then the modal run.
    int DoModal();

    // The chosen office after OK.
    std::string m_strName;
    int m_nNumber = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadList();
    void OnOK();

    QListWidget* m_pList;
    QPushButton* m_pOkButton;
};
