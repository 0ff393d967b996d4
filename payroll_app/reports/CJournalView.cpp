#include "payroll_app/reports/CJournalView.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/PraemieColumns.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/ReadScope.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/text/DateTime.h"
#include "platform/ui/HeldMessages.h"
#include "shared/db/CDb.h"
#include "shared/ui/EmployeeImages.h"
#include "payroll_app/reports/ReportViewHelpers.h"
#include "platform/ui/Clock.h"
#include "shared/AmountFormat.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/ListHelpers.h"

namespace {

constexpr const char* kAmountSample = "301.234.567,89-";

// An amount to the cent as the payslip prints it, in whole cents.
long long CentsOf(double amount) { return std::llround(RoundValue(amount, 2) * 100); }

// The text of an amount as the lists show it, German whatever the locale.
QString Amount(double amount) { return QString::fromLatin1(FormatBetrag(amount)); }

// A journal line: its picture, the picture's number and the employee's Id come from the line
// itself, and every column but the name is right-aligned, instead of a value stored in each cell.
class JournalItem : public QTreeWidgetItem {
public:
    JournalItem(std::int32_t id, int image, const QIcon& icon) : m_id(id), m_image(image), m_icon(icon) {}

    QVariant data(int column, int role) const override {
        if (role == Qt::TextAlignmentRole && column > 0) return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        if (column == 0) {
            if (role == Qt::DecorationRole) return m_icon;
            if (role == ListImageRole) return m_image;
            if (role == Qt::UserRole) return static_cast<qlonglong>(m_id);
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    std::int32_t m_id;
    int m_image;
    QIcon m_icon;
};

}  // namespace

CJournalView::CJournalView(const CTarvCalc& program, CalculationRecords records, QWidget* parent)
    : QTreeWidget(parent), m_program(program), m_records(records) {
    setObjectName(QStringLiteral("CJournalView"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setRootIsDecorated(false);
    setSortingEnabled(false);
    header()->setSectionsClickable(false);
    setIconSize(QSize(16, 16));
    // Every line is as high as the next: the view need not ask each line for its height.
    setUniformRowHeights(true);
    m_images[0] = EmployeeListImage(0);
    m_images[1] = EmployeeListImage(1);
}

void CJournalView::OnInitialUpdate() {
    SetupColumns();
    FillJournal(m_program.Jahr, m_program.Monat);
}

void CJournalView::RefreshPeriod(int year, int month) { FillJournal(year, month); }

void CJournalView::StoredMonthsChanged() { FillJournal(m_nYear, m_nMonth); }

void CJournalView::SetupColumns() {
    clear();
    setColumnCount(0);
    const QFontMetrics metrics = fontMetrics();
    const QString letters = QStringLiteral("AZWIabcdefghijklmnopqrstuvwxyz");
    const int amount = metrics.horizontalAdvance(QString::fromLatin1(kAmountSample));
    InsertListColumn(this, 0, QStringLiteral("Dienstnehmer"), metrics.horizontalAdvance(letters) / 30 * 30);
    InsertListColumn(this, 1, QStringLiteral("Austritt"), metrics.horizontalAdvance(QStringLiteral("12.34.5678")),
                     Qt::AlignRight);
    const char* const heads[] = {"Bruttobezug", "SV",         "LSt",           "Abzüge gesamt",
                                 "Aufwandent.", "Nettobezug", "Familienbonus", "Prämien LSt-frei"};
    for (int c = 2; c < kColumns; ++c) InsertListColumn(this, c, QString::fromUtf8(heads[c - 2]), amount, Qt::AlignRight);
}

void CJournalView::FillJournal(int year, int month) {
    m_nYear = year;
    m_nMonth = month;
    const QDate today = platform::ui::today();
    if (year == 0) year = today.year();
    if (month == 0) month = today.month();
    const int resultYear = std::min(year, kLastResultYear);
    const bool credits = resultYear >= kCreditsFromYear;
    std::vector<Line> lines;
    // As many as the last fill had, as a rule the same employees: the lines are not moved as they grow.
    lines.reserve(m_lastLineCount);
    if (!ReadLines(resultYear, month, credits, lines)) {
        lines.clear();
        ReadLinesThroughRecordSets(resultYear, month, credits, lines);
    }
    m_lastLineCount = lines.size();
    ShowLines(lines, credits);
}

bool CJournalView::ReadLines(int year, int month, bool credits, std::vector<Line>& lines) {
    // Each table once, in one read, all as of one moment: a read transaction of its own unless the
    // connection is in one already. It takes no write lock, so another user's store waits at most
    // for this read, never for a lock it could not get. The month's rows are found through their
    // period index, so that the read costs the same whatever other months the file holds.
    platform::dao::Database& db = m_records.db.GetDatabase();
    // A box of the read waits for its end.
    const platform::ui::HeldMessages held;
    try {
        platform::dao::ReadScope scope(db);
        const std::string sql =
            "SELECT a.Id, a.Suchname, a.Ausgetreten, a.Austritt, e.rowid, e.Bruttobezug, e.SV, e.LSt, e.Abzuegegesamt, "
            "e.Aufwandentschaedigung, e.Nettobezug FROM " +
            platform::dao::quotedName(CAdrRs::kTableName) + " AS a LEFT JOIN " +
            platform::dao::quotedName(CErgRs::kTableName) +
            " AS e ON e.AdrId = a.Id AND e.Jahr = ? AND e.Monat = ?"
            // The employees in the order they were entered, as the program's record set holds them.
            " ORDER BY a.rowid";
        platform::dao::Statement& read = m_reads.Get(db, kLines, sql);
        const platform::dao::Rewound done(read);
        read.bind(1, platform::dao::Value(std::int64_t{static_cast<std::int16_t>(year)}));
        read.bind(2, platform::dao::Value(std::int64_t{static_cast<std::int16_t>(month)}));
        constexpr int kResult = 4;
        // A value of a kind the record sets read otherwise (a number stored as text, ...) leaves
        // the run to them, which read and report it as always.
        platform::dao::Value value;
        const auto take = [&](int column, auto& out) {
            read.readColumnInto(column, value);
            return CRs::TakeValue(value, out);
        };
        std::int32_t lastId = 0;
        bool any = false;
        while (read.step()) {
            Line line;
            std::int16_t ausgetreten = 0;
            if (!take(0, line.id) || !take(2, ausgetreten)) return false;
            // A second row of the same month (an old file's) joins the employee once more: the
            // first, as a search of the record set finds it.
            if (any && line.id == lastId) continue;
            any = true;
            lastId = line.id;
            take(3, line.exit);
            // Leavers of earlier years than the program's stay out, whatever month is shown.
            line.left = ausgetreten != 0;
            if (line.left) {
                platform::DateTime exit = platform::DateTime::invalid();
                ParseDateString(exit, line.exit);
                if ((exit.isValid() ? exit.year() : -1) < m_program.Jahr) continue;
            }
            take(1, line.name);
            line.stored = !read.columnIsNull(kResult);
            if (line.stored) {
                for (int c = 0; c < kResultColumns; ++c) {
                    if (!take(kResult + 1 + c, line.amounts[c])) return false;
                }
            }
            lines.push_back(std::move(line));
        }
        // The parts from the month's rows, read apart from the wide rows (see TakeCredits), as of
        // the same moment.
        if (credits) TakeCredits(year, month, lines);
        scope.commit();
        return true;
    } catch (const platform::dao::DatabaseError&) {
        // The record sets read it again, and show what fails.
        return false;
    }
}

void CJournalView::TakeCredits(int year, int month, std::vector<Line>& lines) {
    // The month's stored parts of every employee in one read, not a row read per line.
    const std::optional<MonthCredits> monthCredits = CreditsOfStoredMonths(year, month);
    for (Line& line : lines) {
        if (!line.stored) continue;
        if (monthCredits) {
            const auto known = std::lower_bound(monthCredits->begin(), monthCredits->end(), line.id,
                                                [](const auto& credit, std::int32_t id) { return credit.first < id; });
            if (known != monthCredits->end() && known->first == line.id) line.credits = known->second;
        } else {
            line.credits = CreditsOfStoredMonth(line.id, year, month);
        }
    }
}

void CJournalView::ReadLinesThroughRecordSets(int year, int month, bool credits, std::vector<Line>& lines) {
    CAdrRs& adr = m_records.adr;
    CErgRs& results = m_records.erg;
    for (bool found = adr.MoveFirstRecord(false); found; found = adr.MoveNextRecord(false)) {
        if (adr.Ausgetreten != 0 && adr.AustrittJahr < m_program.Jahr) continue;
        Line line;
        line.id = adr.Id;
        line.name = adr.Suchname;
        line.left = adr.Ausgetreten != 0;
        line.exit = adr.Austritt;
        line.stored = results.FindPeriod(adr.Id, year, month, false);
        if (line.stored) {
            line.amounts = {results.Bruttobezug, results.SV, results.LSt, results.Abzuegegesamt,
                            results.Aufwandentschaedigung, results.Nettobezug};
        }
        lines.push_back(std::move(line));
    }
    if (credits) TakeCredits(year, month, lines);
}

void CJournalView::ShowLines(const std::vector<Line>& lines, bool credits) {
    clear();
    setColumnHidden(kFamilienbonusColumn, !credits);
    setColumnHidden(kPraemienColumn, !credits);
    const QString noExit = QStringLiteral(" ");
    const QString zero = QStringLiteral("0,00");
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(lines.size()));
    for (const Line& line : lines) {
        auto* item = new JournalItem(line.id, line.left ? 1 : 0, m_images[line.left ? 1 : 0]);
        // The last column first: the line's cells are then made at once, not one more per column.
        // Earlier months have no credit columns: their cells stay empty.
        if (credits) {
            item->setText(kPraemienColumn, Amount(static_cast<double>(line.credits.second) / 100));
            item->setText(kFamilienbonusColumn, Amount(static_cast<double>(line.credits.first) / 100));
        }
        for (int c = kResultColumns - 1; c >= 0; --c) item->setText(2 + c, line.stored ? Amount(line.amounts[c]) : zero);
        item->setText(1, line.left ? QString::fromStdString(line.exit) : noExit);
        item->setText(0, QString::fromStdString(line.name));
        items.push_back(item);
    }
    // All lines in one insertion: the view takes them in once, not once a line.
    addTopLevelItems(items);
}

std::pair<long long, long long> CJournalView::CreditsOfStoredMonth(std::int32_t adrId, int year, int month) {
    // The parts as the month was billed and stored with it; nothing is computed again, so a later
    // change of the children or of the calculator never changes what the journal shows.
    if (!m_records.abr.FindPeriod(adrId, year, month, false)) return {0, 0};
    const CAbrRs& row = m_records.abr;
    // Each bonus to the cent as the payslip prints it, then summed in whole cents.
    long long praemien = 0;
    for (const double frei : row.PraemieLStFrei) praemien += CentsOf(frei);
    return {CentsOf(row.Familienbonus), praemien};
}

std::optional<CJournalView::MonthCredits> CJournalView::CreditsOfStoredMonths(int year, int month) {
    try {
        // Only the columns the journal shows, of the months with a part, by period and employee:
        // the parts index holds just these, so that the month's wide rows are not read at all. A
        // line whose month is not among them has no part: 0.
        std::string columns = std::string("AdrId, ") + month_input_columns::kFamilienbonus;
        for (const char* column : praemie_columns::kLStFrei) columns += std::string(", ") + column;
        platform::dao::Statement& read =
            m_reads.Get(m_records.db.GetDatabase(), kCredits,
                        "SELECT " + columns + " FROM " + platform::dao::quotedName(CAbrRs::kTableName) +
                            " WHERE Jahr = ? AND Monat = ? AND " + MonthHasPartsCondition() + " ORDER BY AdrId");
        const platform::dao::Rewound readDone(read);
        read.bind(1, platform::dao::Value(std::int64_t{static_cast<std::int16_t>(year)}));
        read.bind(2, platform::dao::Value(std::int64_t{static_cast<std::int16_t>(month)}));
        // A value of a kind the record set reads otherwise leaves each line to it.
        platform::dao::Value value;
        const auto take = [&](int column, auto& out) {
            read.readColumnInto(column, value);
            return CRs::TakeValue(value, out);
        };
        MonthCredits credits;
        std::int32_t adrId = 0;
        double familienbonus = 0;
        while (read.step()) {
            if (!take(0, adrId) || !take(1, familienbonus)) return std::nullopt;
            // As CreditsOfStoredMonth: each bonus to the cent as the payslip prints it, summed in cents.
            long long praemien = 0;
            for (int k = 0; k < static_cast<int>(praemie_columns::kLStFrei.size()); ++k) {
                double frei = 0;
                if (!take(2 + k, frei)) return std::nullopt;
                praemien += CentsOf(frei);
            }
            // A second row of the same month (an old file's): the first, as a search finds it.
            if (!credits.empty() && credits.back().first == adrId) continue;
            credits.emplace_back(adrId, std::pair<long long, long long>{CentsOf(familienbonus), praemien});
        }
        return credits;
    } catch (const platform::dao::DatabaseError&) {
        // Each line then reads its own row, as before.
        return std::nullopt;
    }
}

bool CJournalView::event(QEvent* event) {
    if (report_view::TakesF1(event)) return true;
    return QTreeWidget::event(event);
}

void CJournalView::keyPressEvent(QKeyEvent* event) {
    if (report_view::OpenHelpOnF1(event, kHelpTopic)) return;
    QTreeWidget::keyPressEvent(event);
}
