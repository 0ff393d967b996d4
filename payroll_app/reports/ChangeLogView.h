#pragma once

#include <QDate>
#include <QDialog>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/db/ChangeLog.h"

class CFPSpreadBaseWnd;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class ReportHost;
namespace platform::dao {
class Database;
}
namespace platform::grid {
class GridSheet;
}

// The change log as the clerk and the auditor read it: "Extras > Änderungsprotokoll..." shows its
// rows filtered by employee, period, user, kind and date range, sorted by any column, printed (with
// the log's row count and newest hash, so that a printed log shows what the file held) and written
// as an Excel workbook or a CSV file. Times show in local time (the log keeps UTC), amounts in
// German format whatever the locale. The calculation page opens it on one employee's month.
namespace change_log_view {

// The list shows at most this many rows of a selection (what its grid holds below the heading); a
// longer selection is cut, and the list and its print say so.
inline constexpr int kMostShownRows = 65'520;

// The columns of the list, in order.
enum Column { Nr = 1, Zeit, Benutzer, Art, Vorgang, Dienstnehmer, Zeitraum, Feld, Alt, Neu, Grund };
inline constexpr int kColumns = Grund;
const char* ColumnCaption(int column);

struct Filter {
    std::optional<std::int32_t> adrId;  // nothing: every employee
    int jahr = 0, monat = 0;            // 0: every year, every month
    std::string user;                   // empty: every user
    std::string kind;                   // empty: every kind
    QDate from, to;                     // by the local day of the row; null: open
    int writtenYear = 0;                // the local year the row was written in; 0: every year
};

bool Matches(const change_log::Row& row, const Filter& filter);
// The filter as a condition over the log's columns, its values bound to the ? marks in order: the
// rows it chooses are those Matches accepts (but for a row whose time is not one the program
// writes, which Matches decides).
struct Condition {
    std::string where;
    std::vector<platform::dao::Value> values;
};
Condition WhereOf(const Filter& filter);

// The local day of the log's UTC time; null when unreadable.
QDate LocalDay(const std::string& utc);
// A value as the list shows it: an amount written with a decimal point and two decimals in German
// format, everything else (the German amounts the log keeps among them) as stored.
std::string ShownValue(const std::string& value);
// What a cell of the column shows for the row; a personal value removed after the keeping period
// shows as "(entfernt)".
std::string CellText(const change_log::Row& row, int column);

// The rows in the order of the column (stable: equal rows keep the log's order).
void SortRows(std::vector<change_log::Row>& rows, int column, bool descending);

// The rows as a CSV file for a spreadsheet: UTF-8 with a byte-order mark, ';' between fields,
// CR LF between lines, the captions first.
std::string CsvText(const std::vector<change_log::Row>& rows);

class ChangeLogDialog : public QDialog {
    Q_OBJECT
public:
    ChangeLogDialog(platform::dao::Database& db, std::string clientName, const Filter& filter,
                    QWidget* parent = nullptr);
    ~ChangeLogDialog() override;

    // The rows shown, in their order.
    const std::vector<change_log::Row>& ShownRows() const { return m_shown; }
    Filter CurrentFilter() const;
    CFPSpreadBaseWnd& Grid() { return *m_pGrid; }

    // The buttons' work, also for tests: each tells a failure to the clerk once.
    bool Print();
    bool ExportExcel(const std::string& path = {});
    bool ExportCsv(const std::string& path = {});

private:
    struct Choices;
    // The log's count, what the boxes offer and the rows of `filter`, in one pass over the log.
    void Load(const Filter& filter);
    void FillChoices(const Choices& choices, const Filter& filter);
    // The owner of a progress bar: the dialog once it shows.
    QWidget* ProgressOwner();
    // The rows of the filter, read anew.
    void Refresh();
    // The rows read, in the order chosen.
    void Resort();
    void LayoutGrid();
    void FillGrid();
    // A column's width before any text widens it.
    int LeastWidth(int column) const;
    std::string FilterText() const;
    // The heading's line of the selection and the date; a print's also says which rows of the
    // selection it leaves out.
    std::string HeadingText(bool printing) const;

    platform::dao::Database& m_db;
    std::string m_clientName;
    // The rows of the filter only: the log itself is read through the filter's condition.
    std::vector<change_log::Row> m_shown;
    std::int64_t m_logRows = 0;
    change_log::Summary m_summary;
    bool m_bFilling = false;

    QComboBox* m_pEmployee = nullptr;
    QComboBox* m_pYear = nullptr;
    QComboBox* m_pMonth = nullptr;
    QComboBox* m_pWritten = nullptr;
    QComboBox* m_pUser = nullptr;
    QComboBox* m_pKind = nullptr;
    DateEdit* m_pFrom = nullptr;
    DateEdit* m_pTo = nullptr;
    QComboBox* m_pSort = nullptr;
    QCheckBox* m_pDescending = nullptr;
    QLabel* m_pCount = nullptr;
    CFPSpreadBaseWnd* m_pGrid = nullptr;
};

// While one lives, a read shows its progress bar once it has run `milliseconds` (tests). They nest;
// the newest holds.
class ProgressMoment {
public:
    explicit ProgressMoment(int milliseconds);
    ~ProgressMoment();
    ProgressMoment(const ProgressMoment&) = delete;
    ProgressMoment& operator=(const ProgressMoment&) = delete;

private:
    int m_previous;
};

// While one lives, the list shows at most `rows` rows of a selection (at most kMostShownRows): for
// tests of a selection longer than the list that print no year of pages. They nest; the newest
// holds.
class MostShownRows {
public:
    explicit MostShownRows(int rows);
    ~MostShownRows();
    MostShownRows(const MostShownRows&) = delete;
    MostShownRows& operator=(const MostShownRows&) = delete;

private:
    std::size_t m_previous;
};

// Opens the viewer over the program's client file; `filter` chooses what it shows first. From the
// menu it shows the rows written this year: a long log opens on one year's rows, the box offers
// the others.
void OpenChangeLog(QWidget* parent, const std::string& clientName, const Filter& filter);
// The history of one employee's month, from the calculation page.
void OpenMonthHistory(QWidget* parent, const std::string& clientName, std::int32_t adrId, int year, int month);

}  // namespace change_log_view

// "Extras > Änderungsprotokoll..." answered in the window that hosts the reports.
void RegisterChangeLogView(ReportHost& host);
