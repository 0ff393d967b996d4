#pragma once

#include <array>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/reports/ReportTabView.h"
#include "platform/grid/CFPSpreadView.h"
#include "payroll_app/reports/ReportViewHelpers.h"

// The tabs "SV - Arbeiter u. Angestellte" and "SV - Geringfügig": the annual contribution-base
// statement of the program's year, one line per employee and class with page sums, totals and
// the signature row (for a year up to 2018; from 2019 a note that the bases are reported monthly).
// Every stored month is recomputed in a calculator of its own (a copy of the
// program's); nothing is written. Prints (701) and copies (32859) itself. Lives as long as its tab.
class CSVBeitragsgrundlagennachweisView : public report_view::ReportView<CFPSpreadView>, public ReportTabView {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 60;
    static constexpr int kColumns = 8;
    static constexpr int kHeaderRows = 6;

    struct Client {
        std::string name1, name2, account, town;
    };

    CSVBeitragsgrundlagennachweisView(const CTarvCalc& program, CalculationRecords records, Client client, bool marginal,
                                      QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void RefreshPeriod(int year, int month) override;

    void Layout();
    void Fill();
    bool Print();
    bool IsMarginal() const { return m_bGeringfuegig; }
    // From 2019 the year has no statement: the tab shows the note instead of the form.
    bool ReportsMonthly() const;
    static const std::array<const char*, 2>& MonthlyReportNote();

protected:
    void PrintReport() override { Print(); }
    int HelpTopic() const override { return kHelpTopic; }

private:
    void SetFonts();
    int AppendRow();
    void InsertPageSums(int lineCount);

    const CTarvCalc& m_program;
    CTarvCalc m_calc;
    CalculationRecords m_records;
    Client m_client;
    bool m_bGeringfuegig;
    int m_nHeaderRowCount = 1;
    int m_nBlattNr = 1;
};

