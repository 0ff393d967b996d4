#pragma once

#include <QDialog>
#include <string>

class QProgressBar;
class QPushButton;
class QRadioButton;

// "Schnellberechnung": computes and stores the current month of the employees from their master
// data. The opener sets m_strSelectedName (empty when it has none) before exec(); the dialog
// closes with OK after a run.
class CBatchDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 540;

    explicit CBatchDlg(QWidget* parent = nullptr);

    std::string m_strSelectedName;
    // The employee being processed.
    std::string m_strSuchname;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnRun();

    QRadioButton* m_pNotYet;
    QRadioButton* m_pAll;
    QRadioButton* m_pSelected;
    QProgressBar* m_pProgress;
    QPushButton* m_pRun;
    QPushButton* m_pCancel;
    bool m_bRunning = false;
};

// The batch handler's runner: the dialog with an empty selected name, true after a run.
bool RunBatchDialog(QWidget* parent);
