#pragma once

#include <string>
#include <vector>

#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/shell/EmployeeListTable.h"
#include "payroll_app/reports/ReportTabView.h"
#include "platform/grid/CFPSpreadView.h"

class CTarvCalc;

// The report on the tab "Dienstnehmerliste": one column per chosen employee and a total column in
// front, the months of the chosen range recomputed from the stored payroll data and summed. It is
// computed once, when its tab opens; a new choice needs the tab closed and opened again. Prints
// (701) and copies (32859) itself. Lives as long as its tab.
class CDnListeView : public CFPSpreadView, public ReportTabView {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 160;

    // billing gives the year (and the calculator's settings); clientName heads the report.
    CDnListeView(std::vector<unsigned int> ids, int fromMonth, int toMonth, const CTarvCalc& billing,
                 CalculationRecords records, std::string clientName, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void RefreshPeriod(int, int) override {}
    bool OnCommand(int command) override;
    bool IsCommandEnabled(int command) const override;

    // The report's title as the layout writes it.
    static std::string Title(int fromMonth, int toMonth, int year);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LayoutGrid();
    void SetFonts();
    void WriteTitles();
    void WritePrintDate();
    void Fill();
    void WriteColumn(int column, const EmployeeListColumn& values, bool employee);
    void Print();
    void Copy();

    std::vector<unsigned int> m_ids;
    int m_nVonMonat;
    int m_nBisMonat;
    const CTarvCalc& m_billing;
    CalculationRecords m_records;
    std::string m_clientName;
};
