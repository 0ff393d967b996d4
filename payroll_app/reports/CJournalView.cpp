#include "payroll_app/reports/CJournalView.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/PraemieColumns.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "shared/db/CDb.h"
#include "shared/ui/EmployeeImages.h"
#include "payroll_app/reports/ReportViewHelpers.h"
#include "platform/ui/Clock.h"
#include "shared/AmountFormat.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/ListHelpers.h"

namespace {

constexpr const char* kAmountSample = "301.234.567,89-";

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
    clear();
    CAdrRs& adr = m_records.adr;
    CErgRs& results = m_records.erg;
    const int resultYear = std::min(year, kLastResultYear);
    const QIcon images[] = {EmployeeListImage(0), EmployeeListImage(1)};
    const bool credits = resultYear >= kCreditsFromYear;
    setColumnHidden(kFamilienbonusColumn, !credits);
    setColumnHidden(kPraemienColumn, !credits);
    // The month's stored parts of every employee in one read, not a row read per line.
    std::optional<std::unordered_map<std::int32_t, std::pair<long long, long long>>> monthCredits;
    if (credits) monthCredits = CreditsOfStoredMonths(resultYear, month);
    int index = 0;
    for (bool found = adr.MoveFirstRecord(false); found; found = adr.MoveNextRecord(false)) {
        // Leavers of earlier years than the program's stay out, whatever month is shown.
        if (adr.Ausgetreten != 0 && adr.AustrittJahr < m_program.Jahr) continue;
        const int image = adr.Ausgetreten != 0 ? 1 : 0;
        SetListItemText(this, index, 0, QString::fromStdString(adr.Suchname), image);
        QTreeWidgetItem* item = topLevelItem(index);
        item->setIcon(0, images[image]);
        SetListItemText(this, index, 1, adr.Ausgetreten != 0 ? QString::fromStdString(adr.Austritt) : QStringLiteral(" "));
        const bool stored = results.FindPeriod(adr.Id, resultYear, month, false);
        const double amounts[] = {results.Bruttobezug, results.SV, results.LSt,
                                  results.Abzuegegesamt, results.Aufwandentschaedigung, results.Nettobezug};
        for (int c = 2; c < kFamilienbonusColumn; ++c) {
            SetListItemText(this, index, c, QString::fromStdString(stored ? FormatBetrag(amounts[c - 2]) : "0,00"));
        }
        std::pair<long long, long long> creditCents{0, 0};
        if (credits && stored) {
            if (monthCredits) {
                const auto known = monthCredits->find(adr.Id);
                if (known != monthCredits->end()) creditCents = known->second;
            } else {
                creditCents = CreditsOfStoredMonth(adr.Id, resultYear, month);
            }
        }
        SetListItemText(this, index, kFamilienbonusColumn,
                        QString::fromStdString(credits ? FormatBetrag(static_cast<double>(creditCents.first) / 100) : ""));
        SetListItemText(this, index, kPraemienColumn,
                        QString::fromStdString(credits ? FormatBetrag(static_cast<double>(creditCents.second) / 100) : ""));
        for (int c = 1; c < kColumns; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, Qt::UserRole, static_cast<qlonglong>(adr.Id));
        ++index;
    }
}

std::pair<long long, long long> CJournalView::CreditsOfStoredMonth(std::int32_t adrId, int year, int month) {
    // The parts as the month was billed and stored with it; nothing is computed again, so a later
    // change of the children or of the calculator never changes what the journal shows.
    if (!m_records.abr.FindPeriod(adrId, year, month, false)) return {0, 0};
    const CAbrRs& row = m_records.abr;
    // Each bonus to the cent as the payslip prints it, then summed in whole cents.
    long long praemien = 0;
    for (const double frei : row.PraemieLStFrei) praemien += std::llround(RoundValue(frei, 2) * 100);
    return {std::llround(RoundValue(row.Familienbonus, 2) * 100), praemien};
}

std::optional<std::unordered_map<std::int32_t, std::pair<long long, long long>>>
CJournalView::CreditsOfStoredMonths(int year, int month) {
    try {
        std::string columns = "AdrId, Familienbonus";
        for (const char* column : praemie_columns::kLStFrei) columns += std::string(", ") + column;
        platform::dao::Statement read = m_records.db.GetDatabase().prepare(
            "SELECT " + columns + " FROM " + platform::dao::quotedName(CAbrRs::kTableName) + " WHERE Jahr = ? AND Monat = ?");
        read.bind(1, platform::dao::Value(std::int64_t{year}));
        read.bind(2, platform::dao::Value(std::int64_t{month}));
        std::unordered_map<std::int32_t, std::pair<long long, long long>> credits;
        while (read.step()) {
            // As CreditsOfStoredMonth: each bonus to the cent as the payslip prints it, summed in cents.
            long long praemien = 0;
            for (int k = 0; k < static_cast<int>(praemie_columns::kLStFrei.size()); ++k) {
                praemien += std::llround(RoundValue(read.columnDouble(2 + k), 2) * 100);
            }
            credits.emplace(static_cast<std::int32_t>(read.columnInt64(0)),
                            std::pair<long long, long long>{std::llround(RoundValue(read.columnDouble(1), 2) * 100), praemien});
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
