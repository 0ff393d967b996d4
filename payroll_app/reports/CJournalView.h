#pragma once

#include <QTreeWidget>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/shell/ReportTabView.h"

class CTarvCalc;

// The tab "Berechnungsjournal": every employee of the client with the results stored for one
// month (gross, SV, wage tax, deductions, expense allowance, net). Reads the stored results only;
// nothing is recomputed or written. Lives as long as its tab.
class CJournalView : public QTreeWidget, public ReportTabView {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 330;
    static constexpr int kColumns = 8;
    // Results exist up to this year; later years show its months.
    static constexpr int kLastResultYear = calc_legal::kLastRuleYear;

    CJournalView(const CTarvCalc& program, CalculationRecords records, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void RefreshPeriod(int year, int month) override;
    // Fills again for the period shown.
    void StoredMonthsChanged() override;

    void SetupColumns();
    // Year and month 0 mean today's.
    void FillJournal(int year, int month);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const CTarvCalc& m_program;
    CalculationRecords m_records;
    // The period last filled, as asked for (0: today's).
    int m_nYear = 0;
    int m_nMonth = 0;
};
