#pragma once

#include <QDialog>

class CNumEdit;
class QCheckBox;
class QPushButton;

// "L16 - Nachberechnung" (dialog 749): the options of one run of the wage-slip check. The
// members hold what the controls showed when a box was last clicked or OK was pressed. Lives
// for one modal run.
class CDGMCheckDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 749;

    explicit CDGMCheckDlg(QWidget* parent = nullptr);

    bool m_bUnterzahlung = true;   // 1062
    bool m_bUeberzahlung = false;  // 1063
    int m_nKulanzbetrag = 1;       // 1064

    void accept() override;

    QCheckBox& UnterzahlungBox() const { return *m_pUnterzahlung; }
    QCheckBox& UeberzahlungBox() const { return *m_pUeberzahlung; }
    CNumEdit& KulanzEdit() const { return *m_pKulanz; }
    QPushButton& OkButton() const { return *m_pOk; }

private:
    void OnCheckBox();
    void StoreControls();

    QCheckBox* m_pUnterzahlung;
    QCheckBox* m_pUeberzahlung;
    CNumEdit* m_pKulanz;
    QPushButton* m_pOk;
};
