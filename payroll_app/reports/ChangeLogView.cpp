#include "payroll_app/reports/ChangeLogView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/RecordChangeLog.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "payroll_app/reports/PrintCommand.h"
#include "payroll_app/reports/ReportHost.h"
#include "payroll_app/reports/ReportViewHelpers.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/edit/DateEdit.h"
#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/CellType.h"
#include "platform/grid/FileChooser.h"
#include "platform/text/SpreadsheetText.h"
#include "platform/grid/GridAddress.h"
#include "platform/grid/GridPrintFormat.h"
#include "platform/grid/GridSheet.h"
#include "platform/grid/TextOverflow.h"
#include "platform/grid/XlsxExport.h"
#include "platform/text/GermanFormat.h"
#include "platform/ui/Clock.h"
#include "platform/ui/FileReplace.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/ShowDaoError.h"

using platform::grid::headerRow;
using platform::grid::kAll;

namespace change_log_view {

namespace {

constexpr const char* kCaption = "Änderungsprotokoll";
constexpr const char* kRemoved = "(entfernt)";
constexpr const char* kEveryChoice = "(alle)";
static_assert(kMostShownRows <= platform::grid::GridSheet::kMaxRows - platform::grid::GridSheet::kMaxHeaders,
              "the grid holds the rows shown and its heading");
constexpr int kHeaderRows = 4;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QDateTime UtcTime(const std::string& utc) {
    QDateTime time = QDateTime::fromString(Q(utc), Qt::ISODate);
    if (time.isValid()) time = time.toTimeZone(QTimeZone::utc());
    return time;
}

std::string PeriodText(int jahr, int monat) {
    if (jahr <= 0) return {};
    if (monat <= 0) return std::to_string(jahr);
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%04d", monat, jahr);
    return text;
}

std::string Personal(const std::optional<std::string>& value) { return value ? *value : kRemoved; }

int CompareText(const std::string& a, const std::string& b) {
    return Q(a).compare(Q(b), Qt::CaseInsensitive);
}

// A row of one of the client's payee accounts names its field with the account's role
// ("Dienstgeberabgabe Wien: IBAN"): the role, whose account it is, and the field apart; nothing
// for any other row.
std::optional<std::pair<std::string, std::string>> AccountRoleAndField(const change_log::Row& row) {
    if (row.kind != record_log::kPayeeAccount || row.adrId > 0) return std::nullopt;
    const std::size_t colon = row.field.find(": ");
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    return std::pair(row.field.substr(0, colon), row.field.substr(colon + 2));
}

}  // namespace

const char* ColumnCaption(int column) {
    switch (column) {
    case Nr: return "Nr.";
    case Zeit: return "Zeit";
    case Benutzer: return "Benutzer";
    case Art: return "Art";
    case Vorgang: return "Vorgang";
    case Dienstnehmer: return "Dienstnehmer";
    case Zeitraum: return "Zeitraum";
    case Feld: return "Feld";
    case Alt: return "Alt";
    case Neu: return "Neu";
    case Grund: return "Grund";
    }
    return "";
}

QDate LocalDay(const std::string& utc) {
    const QDateTime time = UtcTime(utc);
    return time.isValid() ? time.toLocalTime().date() : QDate();
}

std::string ShownValue(const std::string& value) {
    // An amount written with a decimal point and cents, as a program may store one ("-1234.50");
    // values the log keeps in German already, dates and numbers of other kinds stay as they are.
    // Read by hand: the list shows tens of thousands of them.
    const std::size_t sign = !value.empty() && value.front() == '-' ? 1 : 0;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (value.size() < sign + 4) return value;
    const std::size_t point = value.size() - 3;
    if (value[point] != '.' || !isDigit(value[point + 1]) || !isDigit(value[point + 2]) ||
        !std::all_of(value.begin() + static_cast<std::ptrdiff_t>(sign), value.begin() + static_cast<std::ptrdiff_t>(point),
                     isDigit)) {
        return value;
    }
    // The digits as stored, grouped: no rounding through a floating-point number.
    const std::string_view digits(value.data() + sign, point - sign);
    std::string shown(value.data(), sign);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) shown += '.';
        shown += digits[i];
    }
    return shown + "," + value.substr(point + 1);
}

std::string CellText(const change_log::Row& row, int column) {
    switch (column) {
    case Nr: return std::to_string(row.nr);
    case Zeit: return change_log::LocalTimeText(row.time);
    case Benutzer: return row.user;
    case Art: return row.kind;
    case Vorgang: return row.action;
    case Dienstnehmer:
        if (const auto account = AccountRoleAndField(row)) return account->first;
        return row.adrId > 0 ? Personal(row.whose) : row.whose.value_or("");
    case Zeitraum: return PeriodText(row.jahr, row.monat);
    case Feld:
        if (const auto account = AccountRoleAndField(row)) return account->second;
        return row.field;
    case Alt: return row.oldValue ? ShownValue(*row.oldValue) : kRemoved;
    case Neu: return row.newValue ? ShownValue(*row.newValue) : kRemoved;
    case Grund: return row.reason ? *row.reason : kRemoved;
    }
    return {};
}

bool Matches(const change_log::Row& row, const Filter& filter) {
    if (filter.adrId && row.adrId != *filter.adrId) return false;
    if (filter.jahr > 0 && row.jahr != filter.jahr) return false;
    if (filter.monat > 0 && row.monat != filter.monat) return false;
    if (!filter.user.empty() && row.user != filter.user) return false;
    if (!filter.kind.empty() && row.kind != filter.kind) return false;
    if (filter.from.isValid() || filter.to.isValid()) {
        const QDate day = LocalDay(row.time);
        if (!day.isValid()) return false;
        if (filter.from.isValid() && day < filter.from) return false;
        if (filter.to.isValid() && day > filter.to) return false;
    }
    if (filter.writtenYear > 0) {
        const QDate day = LocalDay(row.time);
        if (!day.isValid() || day.year() != filter.writtenYear) return false;
    }
    return true;
}

namespace {

// The UTC time the local day begins at, as the log writes times: rows of that day and later are
// those whose time is not less.
std::string DayStartUtc(const QDate& day) {
    return QDateTime(day, QTime(0, 0)).toUTC().toString(Qt::ISODate).toStdString();
}

}  // namespace

Condition WhereOf(const Filter& filter) {
    Condition condition;
    const auto add = [&condition](const char* test, platform::dao::Value value) {
        condition.where += condition.where.empty() ? test : std::string(" AND ") + test;
        condition.values.push_back(std::move(value));
    };
    if (filter.adrId) add("AdrId = ?", std::int64_t{*filter.adrId});
    if (filter.jahr > 0) add("Jahr = ?", std::int64_t{filter.jahr});
    if (filter.monat > 0) add("Monat = ?", std::int64_t{filter.monat});
    // Byte for byte, as the list compares: the columns' own order ignores case.
    if (!filter.user.empty()) add("Benutzer = ? COLLATE BINARY", filter.user);
    if (!filter.kind.empty()) add("Art = ? COLLATE BINARY", filter.kind);
    // Times as the log writes them ("2026-03-01T08:15:00Z") sort as their bytes.
    if (filter.from.isValid()) add("Zeit >= ? COLLATE BINARY", DayStartUtc(filter.from));
    if (filter.to.isValid()) add("Zeit < ? COLLATE BINARY", DayStartUtc(filter.to.addDays(1)));
    if (filter.writtenYear > 0) {
        add("Zeit >= ? COLLATE BINARY", DayStartUtc(QDate(filter.writtenYear, 1, 1)));
        add("Zeit < ? COLLATE BINARY", DayStartUtc(QDate(filter.writtenYear + 1, 1, 1)));
    }
    return condition;
}

void SortRows(std::vector<change_log::Row>& rows, int column, bool descending) {
    const auto less = [column](const change_log::Row& a, const change_log::Row& b) {
        switch (column) {
        case Nr: return a.nr < b.nr;
        // ISO times in UTC sort as text.
        case Zeit: return a.time < b.time;
        case Zeitraum: return std::pair(a.jahr, a.monat) < std::pair(b.jahr, b.monat);
        default: return CompareText(CellText(a, column), CellText(b, column)) < 0;
        }
    };
    std::stable_sort(rows.begin(), rows.end(), [&less, descending](const auto& a, const auto& b) {
        return descending ? less(b, a) : less(a, b);
    });
}

namespace {

std::string CsvField(const std::string& value) {
    const std::string text = platform::spreadsheetCell(value);
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string CsvText(const std::vector<change_log::Row>& rows) {
    std::string text = "\xEF\xBB\xBF";
    for (int column = 1; column <= kColumns; ++column) {
        if (column > 1) text += ';';
        text += CsvField(ColumnCaption(column));
    }
    text += "\r\n";
    for (const change_log::Row& row : rows) {
        for (int column = 1; column <= kColumns; ++column) {
            if (column > 1) text += ';';
            text += CsvField(CellText(row, column));
        }
        text += "\r\n";
    }
    return text;
}

// ---- The dialog

namespace {

std::size_t& MostShownRowsSlot() {
    static std::size_t rows = kMostShownRows;
    return rows;
}

int& ProgressMomentSlot() {
    static int milliseconds = 400;
    return milliseconds;
}

// The bar of a read that runs longer than a moment; a shorter read shows none. Looks at the clock
// once every so many rows.
class ReadProgress {
public:
    ReadProgress(QWidget* owner, std::int64_t total, const char* text)
        : m_owner(owner), m_total(total), m_text(text) {
        m_clock.start();
    }
    // `done` of the total are read.
    void At(std::int64_t done) {
        if ((++m_calls & 0x1FF) != 0) return;
        if (!m_bar) {
            if (m_clock.elapsed() < ProgressMomentSlot()) return;
            m_bar = std::make_unique<QProgressDialog>(QString::fromUtf8(m_text), QString(), 0, kSteps, m_owner);
            m_bar->setObjectName(QStringLiteral("readProgress"));
            m_bar->setWindowTitle(QString::fromUtf8(kCaption));
            m_bar->setWindowModality(Qt::WindowModal);
            m_bar->setMinimumDuration(0);
            m_bar->setAutoClose(false);
            m_bar->setAutoReset(false);
            m_bar->show();
        }
        const std::int64_t part = m_total > 0 ? std::min(done, m_total) * kSteps / m_total : 0;
        m_bar->setValue(static_cast<int>(part));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    static constexpr int kSteps = 1000;
    QWidget* m_owner;
    std::int64_t m_total;
    const char* m_text;
    QElapsedTimer m_clock;
    std::uint32_t m_calls = 0;
    std::unique_ptr<QProgressDialog> m_bar;
};

constexpr const char* kReading = "Das Änderungsprotokoll wird gelesen...";

// Whether the time is one as the log writes it, "2026-03-01T08:15:00Z": such times order as their
// bytes do.
bool IsWrittenTime(std::string_view utc) {
    static constexpr std::string_view kForm = "0000-00-00T00:00:00Z";
    if (utc.size() != kForm.size()) return false;
    for (std::size_t i = 0; i < kForm.size(); ++i) {
        if (kForm[i] == '0' ? (utc[i] < '0' || utc[i] > '9') : utc[i] != kForm[i]) return false;
    }
    return true;
}

// The local year of a time as the log writes it; 0 when unreadable.
int WrittenYear(std::string_view utc) {
    // The local day differs from the UTC one by a day at most: the year only on a year's last
    // and first day.
    if (utc.size() >= 10 && utc[4] == '-' && utc[7] == '-') {
        const std::string_view monthDay = utc.substr(5, 5);
        int year = 0;
        const auto [end, error] = std::from_chars(utc.data(), utc.data() + 4, year);
        if (error == std::errc() && end == utc.data() + 4 && year > 0 && monthDay != "12-31" && monthDay != "01-01") {
            return year;
        }
    }
    const QDate day = LocalDay(std::string(utc));
    return day.isValid() ? day.year() : 0;
}

}  // namespace

namespace {

// While one lives, the connection keeps at most a small page cache; then the size it had again.
class SmallPageCache {
public:
    explicit SmallPageCache(platform::dao::Database& db) : m_db(db) {
        platform::dao::Statement size = m_db.prepare("PRAGMA cache_size");
        if (size.step()) m_previous = size.columnInt64(0);
        m_db.execute("PRAGMA cache_size = -1024");
    }
    ~SmallPageCache() {
        try {
            m_db.execute("PRAGMA cache_size = " + std::to_string(m_previous));
        } catch (const platform::dao::DatabaseError&) {
            // Only the cache stays small: nothing the file holds depends on it.
        }
    }
    SmallPageCache(const SmallPageCache&) = delete;
    SmallPageCache& operator=(const SmallPageCache&) = delete;

private:
    platform::dao::Database& m_db;
    std::int64_t m_previous = -2000;
};

}  // namespace

ProgressMoment::ProgressMoment(int milliseconds) : m_previous(std::exchange(ProgressMomentSlot(), milliseconds)) {}
ProgressMoment::~ProgressMoment() { ProgressMomentSlot() = m_previous; }

MostShownRows::MostShownRows(int rows)
    : m_previous(std::exchange(MostShownRowsSlot(), static_cast<std::size_t>(std::clamp(rows, 0, kMostShownRows)))) {}
MostShownRows::~MostShownRows() { MostShownRowsSlot() = m_previous; }

struct ChangeLogDialog::Choices {
    // Every employee of the log under the name his newest row shows.
    std::map<std::int32_t, std::string> employees;
    std::set<int> years, writtenYears;
    std::set<std::string> users, kinds;
};

ChangeLogDialog::ChangeLogDialog(platform::dao::Database& db, std::string clientName, const Filter& filter,
                                 QWidget* parent)
    : QDialog(parent), m_db(db), m_clientName(std::move(clientName)) {
    setObjectName(QStringLiteral("ChangeLogDialog"));
    setWindowTitle(QString::fromUtf8(kCaption));

    auto* filters = new QGridLayout;
    const auto label = [this, filters](const char* text, int row, int column) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        filters->addWidget(l, row, column);
        return l;
    };
    const auto combo = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(10);
        return box;
    };
    m_pEmployee = combo("employeeBox");
    m_pEmployee->setMinimumContentsLength(22);
    m_pYear = combo("yearBox");
    m_pYear->setMinimumContentsLength(6);
    m_pMonth = combo("monthBox");
    m_pMonth->setMinimumContentsLength(6);
    m_pWritten = combo("writtenYearBox");
    m_pWritten->setMinimumContentsLength(6);
    m_pUser = combo("userBox");
    m_pKind = combo("kindBox");
    m_pKind->setMinimumContentsLength(16);
    m_pFrom = new DateEdit(this);
    m_pFrom->setObjectName(QStringLiteral("fromEdit"));
    m_pTo = new DateEdit(this);
    m_pTo->setObjectName(QStringLiteral("toEdit"));
    m_pSort = combo("sortBox");
    for (int column = 1; column <= kColumns; ++column) m_pSort->addItem(QString::fromUtf8(ColumnCaption(column)), column);
    m_pDescending = new QCheckBox(QStringLiteral("absteigend"), this);
    m_pDescending->setObjectName(QStringLiteral("descendingCheck"));

    label("&Dienstnehmer:", 0, 0)->setBuddy(m_pEmployee);
    filters->addWidget(m_pEmployee, 0, 1, 1, 3);
    label("&Zeitraum:", 0, 4)->setBuddy(m_pMonth);
    filters->addWidget(m_pMonth, 0, 5);
    filters->addWidget(m_pYear, 0, 6);
    label("&Benutzer:", 0, 7)->setBuddy(m_pUser);
    filters->addWidget(m_pUser, 0, 8);
    label("&Art:", 1, 0)->setBuddy(m_pKind);
    filters->addWidget(m_pKind, 1, 1);
    label("&von:", 1, 2)->setBuddy(m_pFrom);
    filters->addWidget(m_pFrom, 1, 3);
    label("bi&s:", 1, 4)->setBuddy(m_pTo);
    filters->addWidget(m_pTo, 1, 5);
    label("S&ortiert nach:", 1, 6)->setBuddy(m_pSort);
    filters->addWidget(m_pSort, 1, 7);
    filters->addWidget(m_pDescending, 1, 8);
    label("geschrieben im &Jahr:", 2, 0)->setBuddy(m_pWritten);
    filters->addWidget(m_pWritten, 2, 1);
    filters->setColumnStretch(1, 1);

    m_pGrid = new CFPSpreadBaseWnd(this);
    m_pGrid->setObjectName(QStringLiteral("logGrid"));

    m_pCount = new QLabel(this);
    m_pCount->setObjectName(QStringLiteral("countLabel"));
    const auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* print = button("&Drucken", "printButton");
    QPushButton* excel = button("&Excel-Datei...", "excelButton");
    QPushButton* csv = button("&CSV-Datei...", "csvButton");
    QPushButton* close = button("Schließen", "closeButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pCount, 1);
    for (QPushButton* b : {print, excel, csv, close}) buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_pGrid, 1);
    layout->addLayout(buttons);
    resize(1000, 680);

    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    connect(excel, &QPushButton::clicked, this, [this] { ExportExcel(); });
    connect(csv, &QPushButton::clicked, this, [this] { ExportCsv(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    LayoutGrid();
    Load(filter);
    for (QComboBox* box : {m_pEmployee, m_pYear, m_pMonth, m_pWritten, m_pUser, m_pKind}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    }
    connect(m_pSort, &QComboBox::currentIndexChanged, this, [this] { Resort(); });
    connect(m_pDescending, &QCheckBox::toggled, this, [this] { Resort(); });
    for (DateEdit* edit : {m_pFrom, m_pTo}) connect(edit, &QLineEdit::editingFinished, this, [this] { Refresh(); });
    Resort();
}

ChangeLogDialog::~ChangeLogDialog() = default;

QWidget* ChangeLogDialog::ProgressOwner() { return isVisible() ? this : parentWidget(); }

void ChangeLogDialog::Load(const Filter& filter) {
    // One pass over the log: what the boxes offer is gathered from every row inside the engine,
    // which hands out only the rows of the filter, the only ones kept.
    Choices choices;
    std::vector<change_log::Row>().swap(m_shown);
    try {
        m_summary = change_log::ReadSummary(m_db);
        // The pass reads each page of the log once: the connection's page cache, which would fill
        // with pages never read again, holds little meanwhile, so that a long log takes no more
        // memory than a short one.
        const SmallPageCache smallCache(m_db);
        ReadProgress progress(ProgressOwner(), m_summary.count, kReading);
        const Condition condition = WhereOf(filter);
        std::int64_t count = 0;
        // The newest row of each employee that shows his name, and the name.
        struct Named {
            std::int64_t nr = 0;
            std::string name;
        };
        std::unordered_map<std::int32_t, Named> employees;
        std::int32_t adrId = 0;
        Named* named = nullptr;
        int jahr = 0, written = 0;
        std::string user, kind;
        const auto text = [](std::span<const unsigned char> bytes) {
            return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        };
        // The arguments of the gathering function, and its answer: whether the filter chooses the row.
        enum { kNr, kAdrId, kWessen, kJahr, kBenutzer, kArt, kZeit, kChosen, kArguments };
        const platform::dao::FunctionScope gather(
            m_db, "TarvLogChoices", kArguments, [&](const platform::dao::FunctionArguments& row) -> std::int64_t {
                progress.At(++count);
                const auto id = static_cast<std::int32_t>(row.int64(kAdrId));
                if (id > 0) {
                    if (named == nullptr || id != adrId) named = &employees[adrId = id];
                    const std::string_view whose = text(row.bytes(kWessen));
                    const std::int64_t nr = row.int64(kNr);
                    if (!whose.empty() && nr >= named->nr) {
                        named->nr = nr;
                        if (named->name != whose) named->name.assign(whose);
                    }
                }
                if (const int j = static_cast<int>(row.int64(kJahr)); j > 0 && j != jahr) choices.years.insert(jahr = j);
                if (const std::string_view u = text(row.bytes(kBenutzer)); count == 1 || u != user) {
                    user.assign(u);
                    if (!choices.users.contains(user)) choices.users.insert(user);
                }
                if (const std::string_view k = text(row.bytes(kArt)); count == 1 || k != kind) {
                    kind.assign(k);
                    if (!choices.kinds.contains(kind)) choices.kinds.insert(kind);
                }
                const int year = WrittenYear(text(row.bytes(kZeit)));
                if (year > 0 && year != written) choices.writtenYears.insert(written = year);
                return row.int64(kChosen) != 0 ? 1 : 0;
            });
        platform::dao::Statement rows = m_db.prepare(
            std::string("SELECT ") + change_log::kListColumns + " FROM " + change_log::kTableName +
            " WHERE TarvLogChoices(Nr, AdrId, Wessen, Jahr, Benutzer, Art, Zeit, " +
            (condition.where.empty() ? std::string("1") : "(" + condition.where + ")") + ") ORDER BY Nr");
        for (std::size_t i = 0; i < condition.values.size(); ++i) rows.bind(static_cast<int>(i) + 1, condition.values[i]);
        while (rows.step()) {
            change_log::Row row = change_log::ListRowOf(rows);
            if (!IsWrittenTime(row.time) && !Matches(row, filter)) continue;
            // The rows not yet read bound how many more can come: when the list grows, room for
            // them at once (up to twice what the grid shows), not twice over and again. The room
            // not used is never touched.
            if (m_shown.size() == m_shown.capacity()) {
                const std::size_t unread = static_cast<std::size_t>(std::max<std::int64_t>(m_summary.count - count, 0)) + 1;
                m_shown.reserve(m_shown.size() + std::min(unread, std::max(m_shown.size(), 2 * MostShownRowsSlot())));
            }
            m_shown.push_back(std::move(row));
        }
        for (auto& [id, employee] : employees) choices.employees.emplace(id, std::move(employee.name));
        m_logRows = count;
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        choices = {};
        m_summary = {};
        m_logRows = 0;
        std::vector<change_log::Row>().swap(m_shown);
    }
    FillChoices(choices, filter);
}

void ChangeLogDialog::FillChoices(const Choices& offered, const Filter& filter) {
    m_bFilling = true;
    // One removed after the keeping period is no one's any more and shows by his number only.
    std::map<std::int32_t, std::string> employees = offered.employees;
    std::set<int> years = offered.years, writtenYears = offered.writtenYears;
    std::set<std::string> users = offered.users, kinds = offered.kinds;
    if (filter.adrId && !employees.contains(*filter.adrId)) employees[*filter.adrId] = {};
    if (filter.jahr > 0) years.insert(filter.jahr);
    if (filter.writtenYear > 0) writtenYears.insert(filter.writtenYear);
    if (!filter.user.empty()) users.insert(filter.user);
    if (!filter.kind.empty()) kinds.insert(filter.kind);

    m_pEmployee->addItem(QString::fromUtf8(kEveryChoice), -1);
    std::vector<std::pair<std::string, std::int32_t>> byName;
    for (const auto& [id, name] : employees) byName.emplace_back(name.empty() ? "Nr. " + std::to_string(id) : name, id);
    std::sort(byName.begin(), byName.end(),
              [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
    for (const auto& [name, id] : byName) m_pEmployee->addItem(Q(name), id);
    m_pYear->addItem(QString::fromUtf8(kEveryChoice), 0);
    for (auto year = years.rbegin(); year != years.rend(); ++year) m_pYear->addItem(QString::number(*year), *year);
    m_pMonth->addItem(QString::fromUtf8(kEveryChoice), 0);
    for (int month = 1; month <= 12; ++month) m_pMonth->addItem(QString::asprintf("%02d", month), month);
    m_pWritten->addItem(QString::fromUtf8(kEveryChoice), 0);
    for (auto year = writtenYears.rbegin(); year != writtenYears.rend(); ++year) {
        m_pWritten->addItem(QString::number(*year), *year);
    }
    m_pUser->addItem(QString::fromUtf8(kEveryChoice), QString());
    for (const std::string& user : users) m_pUser->addItem(Q(user), Q(user));
    m_pKind->addItem(QString::fromUtf8(kEveryChoice), QString());
    for (const std::string& kind : kinds) m_pKind->addItem(Q(kind), Q(kind));

    const auto choose = [](QComboBox* box, const QVariant& value) {
        const int index = box->findData(value);
        box->setCurrentIndex(std::max(index, 0));
    };
    choose(m_pEmployee, filter.adrId ? *filter.adrId : -1);
    choose(m_pYear, filter.jahr);
    choose(m_pMonth, filter.monat);
    choose(m_pWritten, filter.writtenYear);
    choose(m_pUser, Q(filter.user));
    choose(m_pKind, Q(filter.kind));
    if (filter.from.isValid()) m_pFrom->setParts(filter.from.year(), filter.from.month(), filter.from.day());
    if (filter.to.isValid()) m_pTo->setParts(filter.to.year(), filter.to.month(), filter.to.day());
    m_bFilling = false;
}

Filter ChangeLogDialog::CurrentFilter() const {
    Filter filter;
    const int employee = m_pEmployee->currentData().toInt();
    if (employee >= 0 && m_pEmployee->currentIndex() > 0) filter.adrId = employee;
    filter.jahr = m_pYear->currentData().toInt();
    filter.monat = m_pMonth->currentData().toInt();
    filter.writtenYear = m_pWritten->currentData().toInt();
    filter.user = m_pUser->currentData().toString().toStdString();
    filter.kind = m_pKind->currentData().toString().toStdString();
    if (!m_pFrom->isEmpty()) filter.from = QDate(m_pFrom->year(), m_pFrom->month(), m_pFrom->day());
    if (!m_pTo->isEmpty()) filter.to = QDate(m_pTo->year(), m_pTo->month(), m_pTo->day());
    return filter;
}

void ChangeLogDialog::Refresh() {
    if (m_bFilling) return;
    const Filter filter = CurrentFilter();
    const Condition condition = WhereOf(filter);
    // The rows before go first: never two filters' rows at once.
    std::vector<change_log::Row>().swap(m_shown);
    try {
        ReadProgress progress(ProgressOwner(), m_summary.count, kReading);
        change_log::ForEachRow(m_db, condition.where, condition.values, [&](change_log::Row&& row) {
            progress.At(row.nr);
            // The condition holds for every row whose time is one the program writes; one of
            // another form is judged by its local day.
            if (IsWrittenTime(row.time) || Matches(row, filter)) m_shown.push_back(std::move(row));
            return true;
        });
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        std::vector<change_log::Row>().swap(m_shown);
    }
    Resort();
}

void ChangeLogDialog::Resort() {
    if (m_bFilling) return;
    const int column = m_pSort->currentData().toInt();
    const bool descending = m_pDescending->isChecked();
    // As read, the rows are in the order of number: nothing to sort then.
    const bool asRead = column == Nr && !descending &&
                        std::is_sorted(m_shown.begin(), m_shown.end(), [](const auto& a, const auto& b) { return a.nr < b.nr; });
    if (!asRead) SortRows(m_shown, column, descending);
    FillGrid();
}

void ChangeLogDialog::LayoutGrid() {
    CFPSpreadBaseWnd& g = *m_pGrid;
    g.setUpdatesLocked(true);
    g.setColumnCount(kColumns);
    g.setColumnHeaderRows(kHeaderRows);
    g.setRowHeadersShown(false);
    g.setTextOverflow(true);  // the heading texts run on into the empty cells beside them
    for (int column = 1; column <= kColumns; ++column) g.setColumnWidth(column, LeastWidth(column));
    g.setLocked(kAll, kAll, kAll, kAll, true);
    QFont bold = g.font();
    bold.setBold(true);
    g.setFont(1, 0, kColumns, headerRow(kHeaderRows), bold);
    // The hash as its digits, each on its own: no "ff" or "fi" drawn as one ligature, so that the
    // printed digits read (and copy) as stored.
    QFont digits(QStringLiteral("Liberation Mono"));
    digits.setStyleHint(QFont::TypeWriter);
    digits.setStyleStrategy(QFont::PreferNoShaping);
    digits.setPointSizeF(g.font().pointSizeF());
    g.setFont(1, headerRow(2), digits);
    g.setFrozen(0, 0);
    g.setUpdatesLocked(false);
}

int ChangeLogDialog::LeastWidth(int column) const {
    const int digit = m_pGrid->GetDigitWidth();
    const int letter = m_pGrid->GetLetterWidth();
    switch (column) {
    case Nr: return 7 * digit;
    case Zeit: return 20 * digit;
    case Benutzer: return 12 * letter;
    case Art: return 14 * letter;
    case Vorgang: return 13 * letter;
    case Dienstnehmer: return 18 * letter;
    case Zeitraum: return 9 * digit;
    case Feld: return 18 * letter;
    case Alt: return 16 * letter;
    case Neu: return 16 * letter;
    case Grund: return 22 * letter;
    }
    return 0;
}

std::string ChangeLogDialog::FilterText() const {
    const Filter f = CurrentFilter();
    std::vector<std::string> parts;
    if (f.adrId) parts.push_back("Dienstnehmer " + m_pEmployee->currentText().toStdString());
    if (f.jahr > 0 || f.monat > 0) {
        parts.push_back("Zeitraum " + (f.monat > 0 ? QString::asprintf("%02d", f.monat).toStdString() : "alle Monate") +
                        (f.jahr > 0 ? " " + std::to_string(f.jahr) : ""));
    }
    if (!f.user.empty()) parts.push_back("Benutzer " + f.user);
    if (!f.kind.empty()) parts.push_back("Art " + f.kind);
    if (f.writtenYear > 0) parts.push_back("geschrieben im Jahr " + std::to_string(f.writtenYear));
    if (f.from.isValid()) parts.push_back("von " + f.from.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
    if (f.to.isValid()) parts.push_back("bis " + f.to.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
    std::string text = "Auswahl: ";
    if (parts.empty()) return text + "alle Zeilen";
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? ", " : "") + parts[i];
    return text;
}

std::string ChangeLogDialog::HeadingText(bool printing) const {
    std::string text = FilterText();
    if (printing && m_pGrid->rowCount() < static_cast<std::int64_t>(m_shown.size())) {
        text += "   gedruckt werden die ersten " + platform::formatGermanInteger(m_pGrid->rowCount()) + " von " +
                platform::formatGermanInteger(static_cast<long long>(m_shown.size())) + " Zeilen der Auswahl";
    }
    return text + "   " + report_view::PrintDate("Druckdatum: ");
}

void ChangeLogDialog::FillGrid() {
    CFPSpreadBaseWnd& g = *m_pGrid;
    g.setUpdatesLocked(true);
    const int rows = static_cast<int>(std::min(m_shown.size(), MostShownRowsSlot()));
    g.setRowCount(rows);
    g.setCellType(1, 1, kColumns, kAll, platform::grid::CellType::editText(4000));
    g.setValue(1, headerRow(1), std::string(kCaption) + (m_clientName.empty() ? "" : " - " + m_clientName));
    g.setValue(1, headerRow(2),
               "Zeilen im Protokoll: " + platform::formatGermanInteger(m_summary.count) +
                   "   Neuester Hash: " + (m_summary.newestHash.empty() ? "-" : m_summary.newestHash));
    g.setValue(1, headerRow(3), HeadingText(false));
    for (int column = 1; column <= kColumns; ++column) g.setValue(column, headerRow(kHeaderRows), ColumnCaption(column));
    // Whose row it is, the field and both values whole in their own cells: a changed row shows
    // its old and its new value, so neither may run on into the other (a payee's name and IBAN
    // are longer than the columns' least widths). Only a text that could be wider than the
    // column so far is measured.
    const QFontMetrics metrics = g.textMetrics();
    // No character is wider than two capital Ws, and one outside ASCII has two bytes or more in
    // UTF-8: no byte of a text adds more than a W or the widest ASCII character.
    int widestLetter = metrics.horizontalAdvance(QLatin1Char('W'));
    for (char c = ' '; c <= '~'; ++c) widestLetter = std::max(widestLetter, metrics.horizontalAdvance(QLatin1Char(c)));
    widestLetter = std::max(widestLetter, 1);
    const int margins = static_cast<int>(std::ceil(2 * platform::grid::kCellTextInset)) + 2;
    std::array<int, kColumns + 1> widths{};
    for (int column = 1; column <= kColumns; ++column) widths[column] = LeastWidth(column);
    // A long list repeats its names and fields: each text is measured once. The texts kept are
    // few next to the rows, and never more than so many.
    constexpr std::size_t kMostMeasured = 1 << 14;
    std::unordered_map<std::string, int> measured;
    const auto widthOf = [&](const std::string& text) {
        if (const auto known = measured.find(text); known != measured.end()) return known->second;
        const int width = metrics.horizontalAdvance(Q(text)) + margins;
        if (measured.size() < kMostMeasured) measured.emplace(text, width);
        return width;
    };
    // The rows of one store share their time: it is turned into local time once for them.
    std::string lastTime, lastLocalTime;
    for (int r = 0; r < rows; ++r) {
        const change_log::Row& row = m_shown[static_cast<std::size_t>(r)];
        if (r == 0 || row.time != lastTime) {
            lastTime = row.time;
            lastLocalTime = CellText(row, Zeit);
        }
        for (int column = 1; column <= kColumns; ++column) {
            const std::string text = column == Zeit ? lastLocalTime : CellText(row, column);
            if ((column == Dienstnehmer || column == Feld || column == Alt || column == Neu) &&
                static_cast<long long>(text.size()) * widestLetter + margins > widths[column]) {
                widths[column] = std::max(widths[column], widthOf(text));
            }
            g.setValue(column, r + 1, text);
        }
    }
    for (const int column : {Dienstnehmer, Feld, Alt, Neu}) g.setColumnWidth(column, widths[column]);
    g.setUpdatesLocked(false);
    std::string count = platform::formatGermanInteger(static_cast<long long>(m_shown.size())) + " von " +
                        platform::formatGermanInteger(static_cast<long long>(m_logRows)) + " Zeilen";
    if (rows < static_cast<int>(m_shown.size())) {
        count += " (gezeigt werden die ersten " + platform::formatGermanInteger(rows) + "; bitte die Auswahl einschränken)";
    }
    m_pCount->setText(Q(count));
}

bool ChangeLogDialog::Print() {
    // No preview: the job goes to the printer of the printer set-up (or its PDF file); a failure is
    // told once when the command ends.
    const int rows = m_pGrid->rowCount();
    const bool cut = rows < static_cast<std::int64_t>(m_shown.size());
    if (cut && platform::ui::showMessage(
                   "Die Auswahl hat " + platform::formatGermanInteger(static_cast<long long>(m_shown.size())) +
                       " Zeilen; gedruckt werden nur die ersten " + platform::formatGermanInteger(rows) +
                       ", die das Fenster zeigt.\nFür alle Zeilen bitte die Auswahl einschränken oder die Zeilen "
                       "als Excel- oder CSV-Datei schreiben.\n\nDie ersten " +
                       platform::formatGermanInteger(rows) + " Zeilen drucken?",
                   platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION | platform::ui::MB_DEFBUTTON2) !=
                   platform::ui::IDYES) {
        return false;
    }
    PrintCommand command;
    platform::grid::GridPrintFormat format = platform::grid::GridPrintFormat::report();
    format.rowHeaders = false;
    // The printed heading says what the print leaves out; the window's says it below the list.
    if (cut) m_pGrid->setValue(1, headerRow(3), HeadingText(true));
    m_pGrid->print(kCaption, format);
    if (cut) m_pGrid->setValue(1, headerRow(3), HeadingText(false));
    return command.Finish();
}

namespace {

void TellNotWritten(const std::string& path) {
    platform::ui::showMessage("Die Datei " + path + " konnte nicht geschrieben werden.",
                              platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
}

}  // namespace

bool ChangeLogDialog::ExportExcel(const std::string& path) {
    // A worksheet's rows hold the captions and the rows below them.
    const auto rows = static_cast<std::int64_t>(m_shown.size()) + 1;
    if (rows > platform::grid::kXlsxMaxRows) {
        platform::ui::showMessage(
            "Die Auswahl hat " + platform::formatGermanInteger(static_cast<long long>(m_shown.size())) +
                " Zeilen; eine Excel-Datei fasst unter den Spaltentiteln höchstens " +
                platform::formatGermanInteger(platform::grid::kXlsxMaxRows - 1) +
                ".\nBitte die Auswahl einschränken oder die Zeilen als CSV-Datei schreiben.",
            platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    const std::string target =
        path.empty() ? platform::grid::chooseFile(
                           {platform::grid::FileRequest::Mode::Save, CFPSpreadBaseWnd::kExcelFilter, "xlsx", this})
                     : path;
    if (target.empty()) return false;
    // Every row of the selection, not only those the grid holds.
    const platform::grid::TextTable table{kColumns, rows, [this](std::int64_t row, int column) -> std::string {
                                              if (row == 0) return ColumnCaption(column + 1);
                                              return CellText(m_shown[static_cast<std::size_t>(row - 1)], column + 1);
                                          }};
    if (!platform::grid::writeXlsx(table, target, kCaption)) {
        TellNotWritten(target);
        return false;
    }
    return true;
}

bool ChangeLogDialog::ExportCsv(const std::string& path) {
    const std::string target =
        path.empty()
            ? platform::grid::chooseFile({platform::grid::FileRequest::Mode::Save, "CSV-Datei (*.csv)", "csv", this})
            : path;
    if (target.empty()) return false;
    if (!platform::ui::replaceFileContents(target, CsvText(m_shown))) {
        TellNotWritten(target);
        return false;
    }
    return true;
}

// ---- Opening it

void OpenChangeLog(QWidget* parent, const std::string& clientName, const Filter& filter) {
    ChangeLogDialog dialog(g_Db.GetDatabase(), clientName, filter, parent);
    dialog.exec();
}

void OpenMonthHistory(QWidget* parent, const std::string& clientName, std::int32_t adrId, int year, int month) {
    Filter filter;
    filter.adrId = adrId;
    filter.jahr = year;
    filter.monat = month;
    OpenChangeLog(parent, clientName, filter);
}

}  // namespace change_log_view

void RegisterChangeLogView(ReportHost& host) {
    ReportHost* window = &host;
    host.AnswerCommand(ReportCommand::ChangeLog, [window] {
        change_log_view::Filter thisYear;
        thisYear.writtenYear = platform::ui::today().year();
        change_log_view::OpenChangeLog(window->DialogParent(), ClientRecordText(window->Client().Name1), thisYear);
    });
}
