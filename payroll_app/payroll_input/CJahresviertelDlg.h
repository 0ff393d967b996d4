#pragma once

#include <QDialog>

class CFPSpreadBaseWnd;
class QKeyEvent;

// The quarter-bases dialog: the current pay of the twelve months up to g_Calc's billing month,
// their sum and a quarter of it as the quarter base of § 67 (6) EStG, which "Übernehmen" also
// writes into g_Calc's Jahresviertel. Every opening starts at 0. Lives for one modal run.
class CJahresviertelDlg : public QDialog {
    Q_OBJECT
public:
    explicit CJahresviertelDlg(QWidget* parent = nullptr);
    ~CJahresviertelDlg() override;

    // The quarter base: g_Calc's Jahresviertel until "Übernehmen" replaces it.
    double Result() const { return m_dResult; }
    CFPSpreadBaseWnd& Grid() const { return *m_pGrid; }
    double Sum() const;

    void OnUebernehmen();

    static constexpr int kHelpTopic = 610;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetupGrid();
    void ShowSum();

    double m_dResult = 0;
    CFPSpreadBaseWnd* m_pGrid = nullptr;  // 130
};
