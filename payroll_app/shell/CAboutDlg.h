#pragma once

#include <QDialog>

class QLabel;

// "Inf&o über Tarvenza...": the program's version with the logged-in client and user, read from
// the current client's record when the dialog is made. F1 opens the help file at its topic.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kVersion = "2026.12";
    static constexpr int kHelpTopic = 260;

    explicit CAboutDlg(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_pVersion;
    QLabel* m_pMandant;
    QLabel* m_pUser;
};
