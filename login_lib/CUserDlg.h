#pragma once

#include "shared/db/CDb.h"
#include "shared/db/LoadedRow.h"

#include <QDialog>

#include <filesystem>
#include <memory>
#include <string>

class CRsPassword;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPushButton;

// The user administration: adds users with a password and changes a user's name and password
// once the old password has been typed. Stays open after each save; users are never deleted
// here. Lives for one call of DoUserDlg; the database is open while it runs.
class CUserDlg : public QDialog {
    Q_OBJECT

public:
    explicit CUserDlg(QWidget* parent = nullptr);
    ~CUserDlg() override;

    // The initialisation, then the modal run unless it already ended the dialog.
    int DoModal();
    // FALSE when the initialisation ended the dialog as cancelled.
    bool OnInitDialog();

    void done(int code) override;

    std::string m_strTitle;
    std::filesystem::path m_strDbFile;

    // What the clerk is told when the name he stores was given to another user meanwhile.
    static std::string NameTakenMeanwhileText(const std::string& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnOK();
    void OnNeu();
    void OnSelectUser();
    void OnNameKillFocus();
    void OnOldPasswordKillFocus();
    void UpdateButtons();
    void OnHelpInfo();
    // The name typed belongs to the user in the set's buffer since another administrator's store.
    void NameTakenMeanwhile();
    // Loads the row just found into the existing-user state (FALSE: nothing was found).
    bool TakeUser(bool found);
    // Whether the typed old password is the loaded user's; checked once per typed value.
    bool OldPasswordMatches();

    QListWidget* m_pList;
    QLineEdit* m_pNameEdit;
    QLineEdit* m_pOldPasswordEdit;
    QLineEdit* m_pNewPasswordEdit;
    QPushButton* m_pNeuButton;
    QPushButton* m_pSpeichernButton;

    CDb m_Db;
    std::unique_ptr<CRsPassword> m_pRs;
    int m_nNewUser = 1;  // 1: the name is no user yet; 0: the user m_nLoadedId is loaded
    long m_nLoadedId = -1;
    LoadedRow m_loaded;  // the user m_nLoadedId as loaded, for the check of a store
    std::string m_strLoadedName;
    std::string m_strLoadedPassword;  // the loaded user's stored hash
    int m_nOldPasswordCheck = -1;     // -1: not checked since the old password last changed
    bool m_bEnded = false;
};
