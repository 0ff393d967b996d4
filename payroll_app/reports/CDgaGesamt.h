#pragma once

#include <QDialog>

#include <memory>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/reports/CLLPrint.h"
#include "payroll_app/reports/EmployerContributionTotals.h"
#include "payroll_app/reports/StoredMonthRun.h"

class CFPSpreadBaseWnd;
class QCheckBox;
class QContextMenuEvent;
class QEvent;
class QKeyEvent;

// The dialog "Dienstgeberabgaben gesamt": every stored month of the billing period recomputed in
// a calculator of its own and summed, shown in the rows of the employer-contribution page; with
// recalculations billed in the month three sheets (before, after, difference). Prints each sheet
// as the total report and copies the shown sheet. The program's calculator is only read. Modal;
// lives for one command.
class CDgaGesamt : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCmdDrucken = 32783;
    static constexpr int kCmdKopieren = 32855;
    static constexpr int kCmdBeenden = 32784;
    static constexpr int kHelpTopic = 110;
    static constexpr int kRows = 25;
    static constexpr int kColumns = 5;

    // program gives the billing period (and the settings); jobs the report engine.
    explicit CDgaGesamt(const CTarvCalc& program, QWidget* parent = nullptr,
                        CLLPrint::JobFactory jobs = CLLPrint::EngineJobs());
    ~CDgaGesamt() override;

    // Sums the period's stored months; recalculations billed in the month go into the
    // calculator's recalculation block.
    void Calculate();
    // Lays the grid out and fills its one or three sheets.
    void RefreshGrid();
    // The check box clicked: the minor-amount rule applied or taken back.
    void OnBagatell();
    // Each sheet printed as the total report, into one output; then the dialog closes.
    void OnPrint();
    // Columns 1 to 5 of every row of the sheet shown, as text.
    void OnCopy();
    void OnCommand(int command);

    CFPSpreadBaseWnd& Grid() { return *m_pGrid; }
    QCheckBox& BagatellBox() { return *m_pBagatell; }
    const DgaTotals& Totals() const { return m_totals; }
    const CTarvCalc& Calc() const { return m_calc; }
    bool HasAufrollung() const { return m_bAufrollung; }
    int GetExtraBits() const { return m_optional.Bits(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void SetColumnWidths();

    CTarvCalc m_calc;
    int m_nJahr;
    int m_nMonat;
    CLLPrint::JobFactory m_jobs;
    DgaTotals m_totals;
    DgaOptionalRows m_optional;
    bool m_bAufrollung = false;
    CFPSpreadBaseWnd* m_pGrid;
    QCheckBox* m_pBagatell;
    // The statements of the month's runs, kept while the dialog lives.
    std::unique_ptr<StoredMonthSource> m_source;
};

// Runs the dialog on the program's billing period.
void RunDgaGesamt(QWidget* parent, const CTarvCalc& program, const CLLPrint::JobFactory& jobs = CLLPrint::EngineJobs());
