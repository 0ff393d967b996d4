#pragma once

#include <QIcon>
#include <QTreeWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/db/CachedStatements.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/reports/ReportTabView.h"
#include "platform/dao/Statement.h"

class CTarvCalc;
namespace platform::dao {
class Database;
}

// The tab "Berechnungsjournal": every employee of the client with the results stored for one
// month (gross, SV, wage tax, deductions, expense allowance, net). From 2019 two more columns show
// the Familienbonus Plus the wage tax is net of and the tax-free part of the bonuses, as the month
// was billed: the parts stored with its inputs row; nothing is computed again. Nothing is written. Lives as long as its tab.
class CJournalView : public QTreeWidget, public ReportTabView {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 330;
    static constexpr int kColumns = 10;
    static constexpr int kFamilienbonusColumn = 8;
    static constexpr int kPraemienColumn = 9;
    // The credit columns show from this year; earlier months look as they always did.
    static constexpr int kCreditsFromYear = 2019;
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
    static constexpr int kResultColumns = 6;
    // One employee's line as read: the stored results of the month, when there are any.
    struct Line {
        std::int32_t id = 0;
        std::string name;
        bool left = false;
        std::string exit;
        bool stored = false;
        std::array<double, kResultColumns> amounts{};
        std::pair<long long, long long> credits{0, 0};  // cents
    };
    // Each table in one plain read; false when a row needs the record sets' reading or a read failed.
    bool ReadLines(int year, int month, bool credits, std::vector<Line>& lines);
    void ReadLinesThroughRecordSets(int year, int month, bool credits, std::vector<Line>& lines);
    // The Familienbonus and tax-free bonuses of the lines with a stored month.
    void TakeCredits(int year, int month, std::vector<Line>& lines);
    void ShowLines(const std::vector<Line>& lines, bool credits);

    // The Familienbonus Plus and the tax-free bonuses of the employee's stored month, in cents.
    std::pair<long long, long long> CreditsOfStoredMonth(std::int32_t adrId, int year, int month);
    // The same parts of every employee's month, ascending by AdrId; nullopt when they could not
    // be read.
    using MonthCredits = std::vector<std::pair<std::int32_t, std::pair<long long, long long>>>;
    std::optional<MonthCredits> CreditsOfStoredMonths(int year, int month);

    const CTarvCalc& m_program;
    CalculationRecords m_records;
    // The reads of a fill, prepared once per connection and kept for the next.
    enum Read : std::size_t { kLines, kCredits };
    CachedStatements m_reads;
    // The pictures of an employee in service and of one who has left.
    QIcon m_images[2];
    // The period last filled, as asked for (0: today's).
    int m_nYear = 0;
    int m_nMonth = 0;
    // The lines the last fill showed: the next makes room for as many at once.
    std::size_t m_lastLineCount = 0;
};
