#pragma once

#include <functional>
#include <memory>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/reports/MbgmList.h"
#include "payroll_app/reports/SvStatementBuilder.h"
#include "payroll_app/reports/ReportTabView.h"
#include "platform/grid/CFPSpreadView.h"
#include "payroll_app/reports/ReportViewHelpers.h"

class CSVBeitragsnachweisDlg;
class ReportHost;
class StoredMonthSource;

// The tab "SV - Beitragsnachweis": the monthly SV contribution statement of the program's billing
// period, recomputed from the stored months (and, if asked, the recalculations billed in the
// month) in a calculator of its own; nothing is written. From January 2019, when the monthly
// contribution base report per employee (mBGM) replaced the statement, the tab lists per employee
// what that report carries, with the employer's totals; a recalculated earlier month is reported
// again with that month, so its list shows it. The period boxes of the main window stay
// held while it lives. Prints (701) and copies (32859) itself.
class CSVBeitragsnachweisView : public report_view::ReportView<CFPSpreadView>, public ReportTabView {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 70;
    static constexpr int kColumns = 7;
    static constexpr int kRows = 61;
    static constexpr int kFirstLineRow = 8;
    static constexpr int kLineRows = 20;  // rows 8 to 27 before the form grows

    struct Client {
        std::string name1, name2, account, town;
        std::string user;  // who closes the month when the list offers it
    };

    // holdPeriod(true) on creation, (false) when the view goes.
    // closingChanged: the list closed the month (offered once the mBGM list is made on opening).
    CSVBeitragsnachweisView(const CTarvCalc& program, CalculationRecords records, Client client,
                            std::function<void(bool)> holdPeriod, QWidget* parent = nullptr,
                            std::function<void()> closingChanged = {});
    ~CSVBeitragsnachweisView() override;

    void OnInitialUpdate() override;
    void RefreshPeriod(int year, int month) override;

    void BuildStatement();
    bool PrintStatement();
    // The rows the form grew by for lines beyond twenty.
    int ExtraRows() const { return m_nExtraRows; }
    bool IncludesRecalculations() const { return m_nMitAufrollung != 0; }
    // True when the month is one of the mBGM (from 2019); MbgmLines then holds what the grid shows.
    bool ShowsMbgm() const { return m_bMbgm; }
    const mbgm::List& MbgmLines() const { return m_mbgm; }
    // The rows of the mBGM list: the column heads, the first employee line.
    static constexpr int kMbgmColumns = 11;
    static constexpr int kMbgmHeadRow = 7;
    static constexpr int kMbgmFirstLineRow = 8;
    // The row of the employer's totals below `lines` employee lines.
    static int MbgmTotalRow(int lines) { return kMbgmFirstLineRow + lines + 1; }

protected:
    void PrintReport() override { PrintStatement(); }
    int HelpTopic() const override { return kHelpTopic; }

private:
    void LayoutStatement(int lineCount);
    void FormatLineRows(int first, int last);
    int Row(int fixedRow) const { return fixedRow >= kFirstLineRow + kLineRows ? fixedRow + m_nExtraRows : fixedRow; }
    void Output(const sv_statement::Statement& s);
    void SetBodyFonts();
    // Runs the parameter dialog with the check box preset; false when cancelled.
    bool RunDialog(bool withRecalculations);
    void BuildMbgmList();
    void LayoutMbgmList(int lineCount);
    void OutputMbgmList();
    // The statements the runs over the stored months read with, kept while the view lives.
    StoredMonthSource& Source();

    const CTarvCalc& m_program;
    CTarvCalc m_calc;
    CalculationRecords m_records;
    Client m_client;
    std::function<void(bool)> m_holdPeriod;
    std::function<void()> m_closingChanged;
    int m_nMitAufrollung = 0;
    double m_dN35 = 0, m_dN45 = 0, m_dN99 = 0;
    int m_nExtraRows = 0;
    bool m_bMbgm = false;
    mbgm::List m_mbgm;
    std::unique_ptr<StoredMonthSource> m_source;
    // The parameter dialog, a child of the view once it was first asked for.
    CSVBeitragsnachweisDlg* m_dialog = nullptr;
};

// Registers the view class of the tab "SV - Beitragsnachweis" and command 32840 (user SV symbols).
void RegisterSvReports(ReportHost& host, const CTarvCalc& program);
