#pragma once

#include "shared/db/CDb.h"

#include <QDialog>

#include <filesystem>
#include <memory>
#include <string>

class CRsMandant;
class CRsPassword;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
struct MandantRecord;

// The login: the user picks a client and a user name and types the password; on success the
// caller's record receives the client. When no client exists yet it offers the client
// administration. Lives for one call of DoLoginDlg; the administration database is open from
// the initialisation until OK or Cancel.
class CLoginDlg : public QDialog {
    Q_OBJECT

public:
    explicit CLoginDlg(QWidget* parent = nullptr);
    ~CLoginDlg() override;

    // The initialisation, then the modal run unless it already ended the dialog.
    int DoModal();
    // FALSE when the initialisation ended the dialog as cancelled.
    bool OnInitDialog();
    // The client number after OK, -1 after Cancel.
    int GetResult() const { return m_nResult; }

    // Escape and closing the window cancel the login.
    void reject() override;

    std::string m_strTitle;
    std::filesystem::path m_strDbFile;
    MandantRecord* m_pMandantRecord = nullptr;

protected:
    // Runs the client administration modally on this dialog's database for the given client
    // (-1: none), in edit-only mode or as the full administration.
    virtual void RunClientDlg(long current, bool editOnly);
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnOK();
    void OnCancel();
    void OnAendern();
    void OnHelpInfo();
    bool OpenClientDlg(long current, bool editOnly);
    // Finds the chosen user and compares the typed password; says so when it does not match.
    bool CheckPassword(const std::string& typed);
    void FillRecord();
    void EndDialog(int code);

    QComboBox* m_pMandantBox;
    QComboBox* m_pUserBox;
    QLineEdit* m_pPasswordEdit;
    QPushButton* m_pOkButton;
    QPushButton* m_pCancelButton;
    QPushButton* m_pAendernButton;

    CDb m_Db;
    std::unique_ptr<CRsMandant> m_pRsMandant;
    std::unique_ptr<CRsPassword> m_pRsPassword;
    int m_nResult = -1;
    std::string m_strUser;
    bool m_bEnded = false;
};
