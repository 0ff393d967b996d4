#pragma once

#include <cstdint>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/reports/CL16SpreadView.h"
#include "payroll_app/reports/L16Familienbonus.h"
#include "payroll_app/reports/ReportViewHelpers.h"

class ReportHost;
struct L16Month;

// The L16 of the employee that the employee record set holds: every stored month of the year
// recomputed in a calculator of the view's own (a copy of the program's, taken at each fill, with
// a severance record set dated by it), added into the form's value slots and written into the
// layout of the year. Showing it stores nothing and the program's calculator stays as it is. The
// right pane of CL16BaseView.
//
// Printing it (to paper or to a PDF file) makes the employee's L16 of the year: once the print is
// out, the change log gains one row of it (kind "L16", "erstellt", the employee, the year), in a
// transaction of its own. The keeping period counts that row as the employee's last entry.
class CL16View : public report_view::ReportView<CL16SpreadView> {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 280;

    // host: the window whose shown year the first fill reads; may be null.
    CL16View(const CTarvCalc& program, CalculationRecords records, const ReportHost* host = nullptr,
             QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    bool OnCommand(int command) override;

    // Prints the form as one print command and, once it is out, logs the making of the shown
    // employee's L16. False when the print failed or was cancelled (told by the print command), or
    // the log row could not be written (told here).
    bool Print();

    void FillForm(int year);
    // Whether the employee record set holds the employee to show; without one the form shows no
    // employee and no values.
    void SetEmployeeChosen(bool chosen) { m_bEmployeeChosen = chosen; }
    // Takes the program's period again and draws the layout of its year with empty slots.
    void ResetToProgramPeriod();

    int m_nLetztesJahr = 0;
    int m_nErsatzleistungTage = 0;
    // The Familienbonus Plus of the year's months, from 2019 on the form.
    l16_familienbonus::Year m_familienbonus;

protected:
    void PrintReport() override { PrintForm(); }
    void CopyReport() override { CopyForm(); }
    int HelpTopic() const override { return kHelpTopic; }

private:
    // The log row of the shown employee's L16 of the year, after it was printed.
    bool LogMade();
    void ComputeYear();
    void AccumulateMonth(int month);
    void WriteHeader2001();
    void WriteHeader2002();
    void WriteHeader2003(int year);
    void WriteFamilienbonus();
    // The employee and client texts that the 2002 and 2003 forms share.
    void WriteCommonHeader();
    std::string PeriodText() const;
    const CAdrRs& Employee() const { return m_bEmployeeChosen ? m_records.adr : m_nobody; }
    // An employee's text, empty while none is chosen.
    std::string OfEmployee(std::string text) const { return m_bEmployeeChosen ? std::move(text) : std::string(); }

    const CTarvCalc& m_program;
    const ReportHost* m_pHost;
    CTarvCalc m_Calc;
    CAbfRs m_abf;  // dated by m_Calc
    CalculationRecords m_records;
    // The months as billed, read through one statement for the view's life.
    StoredMonthReader m_stored{m_records};
    bool m_bEmployeeChosen = true;
    CAdrRs m_nobody;  // the empty employee shown while none is chosen
    // Whose L16 of which year the form shows, as the last fill took them (the employee record set
    // may have moved on since).
    std::int32_t m_nShownAdrId = 0;
    std::string m_strShownName;
};
