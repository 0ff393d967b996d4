#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/reports/EmployerContributionTotals.h"
#include "payroll_app/reports/ReportHost.h"
#include "payroll_app/reports/ReportTabView.h"
#include "payroll_app/reports/StoredMonthRun.h"
#include "platform/grid/CFPSpreadView.h"
#include "payroll_app/reports/ReportViewHelpers.h"

// The tab "Dienstgeberliste": for the employees and the month range of the employee selection,
// what the employer paid (social insurance, tax office, municipality, total cost), one column per
// employee and a "Gesamt" column in front, recomputed from the stored months in a calculator of
// its own. Its number of rows is fixed by the program's year when it is created (the termination
// levy has rows from 2013). Prints (701) and copies (32859) itself; lives as long as its tab.
class CDgListeView : public report_view::ReportView<CFPSpreadView>, public ReportTabView {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 120;
    // The first year with the termination-levy rows.
    static constexpr int kTerminationLevyFrom = 2013;

    // The employees are those `host` has chosen when the view is made, their months those it has
    // chosen at every fill; program gives the year (its calculator is only read).
    CDgListeView(const ReportHost& host, const CTarvCalc& program, CalculationRecords records,
                 std::string clientName, std::string clientTown, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void RefreshPeriod(int year, int month) override;

    // Writes labels, heading and every column for the selection's months of the program's year.
    void FillReport(int year);
    int ValueRows() const { return m_nValueRows; }

    static std::string Title(int fromMonth, int toMonth, int year);

protected:
    void PrintReport() override { Print(); }
    int HelpTopic() const override { return kHelpTopic; }

private:
    bool WithTerminationLevy() const { return m_nValueRows == 32; }
    void LayoutGrid();
    void SetFonts();
    void WriteLabels();
    void WriteColumn(int column, const std::string& name, const EmployerLevyValues& v);
    // The sums of each chosen employee's stored months of the chosen range, read in one run.
    std::map<std::int32_t, EmployerLevyValues> SumChosenMonths(StoredMonthRun& run);
    void Print();

    const ReportHost& m_host;
    const CTarvCalc& m_program;
    CTarvCalc m_calc;
    CalculationRecords m_records;
    std::string m_clientName;
    std::string m_clientTown;
    int m_nValueRows;
    std::vector<unsigned int> m_ids;
    int m_nVonMonat = 0;
    int m_nBisMonat = 0;
    // The statements of the runs over the chosen months, kept while the view lives.
    std::unique_ptr<StoredMonthSource> m_source;
};
