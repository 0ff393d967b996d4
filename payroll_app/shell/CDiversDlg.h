#pragma once

#include <QDialog>

#include "payroll_app/core/db/CTextRs.h"

class QMenu;
class TSpread;

// Edits the ten lines of one pay-line group, or of the other deductions, of g_Calc, each named
// by a text of table Texte (read through a record set of its own on g_Db). The kind is the input
// page's row: 3, 4, 6, 8 or 17. On OK the lines and the group's total are in g_Calc and the
// caller recomputes. Lives for one modal run.
class CDiversDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOtherDeductions = 5;

    explicit CDiversDlg(int kind, QWidget* parent = nullptr);
    ~CDiversDlg() override;

    // What the input page's row buttons do; true on OK.
    static bool RunFor(QWidget* parent, int kind);

    static int GroupOfKind(int kind);
    static int HelpTopicOfKind(int kind);
    // The texts page's tab of a kind.
    static int TextTabOfKind(int kind);

    int Group() const { return m_nGroup; }
    TSpread& Grid() const { return *m_pGrid; }
    // The grid's context menu; only "Bezugstexte..." acts.
    QMenu* BuildContextMenu(QWidget* parent);
    // Opens the options sheet at the texts of this kind, then fills the grid again.
    void OnBezugstexte();
    void OnOK();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void SetColumnWidths();

    int m_nKind;
    int m_nGroup;
    TSpread* m_pGrid;  // 5036
    CTextRs m_TextRs;
};
