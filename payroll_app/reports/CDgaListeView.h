#pragma once

#include <array>
#include <memory>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/reports/EmployerContributionTotals.h"
#include "payroll_app/reports/ReportTabView.h"
#include "payroll_app/reports/StoredMonthRun.h"
#include "platform/grid/CFPSpreadView.h"
#include "payroll_app/reports/ReportViewHelpers.h"

// The tab "Dienstgeberabgaben Jahresliste": per month of the program's billing year what goes to
// the tax office, the municipality and the social insurance, recomputed from the stored months in
// a calculator of its own, and the year's sums. Refilled on every change of period; prints (701)
// and copies (32859) itself. Lives as long as its tab.
class CDgaListeView : public report_view::ReportView<CFPSpreadView>, public ReportTabView {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 120;
    static constexpr int kColumns = 7;
    static constexpr int kRows = 58;
    static constexpr int kSumRow = 54;
    static constexpr int kNoteRow = 58;
    // The last year the month labels name; later years are labelled with it.
    static constexpr int kLastLabelYear = calc_legal::kLastRuleYear;

    // program gives the year (its calculator is only read); clientName heads the list.
    CDgaListeView(const CTarvCalc& program, CalculationRecords records, std::string clientName,
                  QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void RefreshPeriod(int year, int month) override;

    // Writes the heading and the twelve months of the program's year; labelYear (0: this year)
    // names the months.
    void FillYear(int labelYear, int month);

protected:
    void PrintReport() override { Print(); }
    int HelpTopic() const override { return kHelpTopic; }

private:
    void LayoutGrid();
    // The sums of the twelve months of the year over every employee, read in one run.
    std::array<EmployerLevyValues, 12> SumYear(int year);
    void WriteBlock(int row, const std::string& label, const EmployerLevyValues& v, int labelYear);
    void Print();

    const CTarvCalc& m_program;
    CTarvCalc m_calc;
    CalculationRecords m_records;
    std::string m_clientName;
    // The statements of the year's runs, kept while the view lives.
    std::unique_ptr<StoredMonthSource> m_source;
};
