#pragma once

#include <QDialog>
#include <QString>

#include "payroll_app/core/calc/CTarvCalc.h"

class CNumEdit;
class QComboBox;
class QMenu;

// "Belastungsprozentsatz": the burden percentage of a notice compensation (§ 67 (8) a EStG) from
// the wage tax and its base of the last full year of service. Every value change computes on the
// dialog's own copy of the calculator it was given, so the program's month stays as it was.
// Enter does nothing; "Beenden" closes. Lives for one modal run.
class CBelastungsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 80;

    CBelastungsDlg(const CTarvCalc& calc, QWidget* parent = nullptr);

    const CTarvCalc& Calc() const { return m_calc; }

    // "Neu": 30 days, every amount 0, the cursor in the monthly base.
    void OnNeu();
    // The lines "label\tvalue" of the year and of the filled groups, then the percentage.
    QString CopyText() const;
    void OnCopy();
    // "Kopieren", a separator, "Beenden".
    QMenu* BuildContextMenu(QWidget* parent);

    // The hidden OK: Enter leaves the dialog open.
    void accept() override {}

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnYearChosen();
    void OnMonthlyBase();
    void OnMonthlyTax();
    void OnAnnualBase();
    void Compute();

    CTarvCalc m_calc;
    QComboBox* m_pYearBox;         // 5133
    CNumEdit* m_pMonthlyBase;      // 5161
    CNumEdit* m_pMonthlyTax;       // 5163
    CNumEdit* m_pAnnualBase;       // 5151
    CNumEdit* m_pAnnualTax;        // 5152
    CNumEdit* m_pKueent;           // 5153
    CNumEdit* m_pSzAnteil;         // 5164
    CNumEdit* m_pTage;             // 5155
    CNumEdit* m_pProzent;          // 5154
};

// Command "Belastungsprozentsatz...": the dialog on a copy of calc.
void RunBelastungsDlg(QWidget* parent, const CTarvCalc& calc);
