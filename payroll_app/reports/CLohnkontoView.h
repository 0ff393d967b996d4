#pragma once

#include <array>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/reports/StoredMonthRun.h"
#include "payroll_app/reports/PayrollAccountValues.h"
#include "platform/grid/CFPSpreadView.h"
#include "payroll_app/reports/ReportViewHelpers.h"
#include "shared/Money.h"

// The payroll account of the employee that the employee record set holds, for one year: a column
// per month and the year's total, each stored month recomputed in a calculator of its own (a copy
// of the program's, taken at creation); nothing is written and the program's calculator stays as
// it is. The right pane of CLohnkontoBaseView.
class CLohnkontoView : public report_view::ReportView<CFPSpreadView> {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 340;
    static constexpr int kColumns = 13;
    static constexpr int kTotalColumn = 1;
    static constexpr int kSoleEarnerRow = 25;
    static constexpr int kSixthRow = 43;

    CLohnkontoView(const CTarvCalc& program, CalculationRecords records, QWidget* parent = nullptr);

    void OnInitialUpdate() override;

    void LayoutAccount();
    // Whether the employee record set holds the employee to show; without one the header and the
    // values stay empty.
    void SetEmployeeChosen(bool chosen) { m_bEmployeeChosen = chosen; }
    void FillYear(int year);
    // Empties every value cell.
    void ClearValues();
    bool PrintAccount();
    // The block from the header corner to the last cell onto the clipboard.
    void CopyAccount();
    int Year() const { return m_Calc.Jahr; }

    int m_nZeilen = payroll_account::kAccountRows;

protected:
    void PrintReport() override { PrintAccount(); }
    void CopyReport() override { CopyAccount(); }
    int HelpTopic() const override { return kHelpTopic; }

private:
    // The captions, month heads and rows of the year's layout; nothing when the grid shows them for
    // that year already.
    void WriteCaptions();
    void WriteHeader();
    // A text cell, written only when it shows another text: a refill of the same employee and
    // year lays out nothing again.
    void SetText(int column, int row, const std::string& text);
    // The month on the run's current row into m_month, added to the year's totals.
    void AccumulateMonth(StoredMonthRun& run);
    void WriteColumn(int column);
    // Shows or hides the block of the tax-free bonuses.
    void ShowPraemien(bool show);
    void SetFonts();

    CTarvCalc m_Calc;
    CalculationRecords m_records;
    // The months as billed: an employee's year read in one statement, kept for the view's life.
    StoredMonthSource m_source{m_records};
    bool m_bEmployeeChosen = true;
    int m_captionsYear = 0;  // the year whose captions the grid shows; 0: none
    payroll_account::AccountMonth m_month;
    std::array<Money, payroll_account::kAccountRows + 1> m_totals{};
};
