#include "payroll_app/payments/PaymentMonth.h"

#include <QCryptographicHash>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcSnapshot.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CachedStatements.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/payments/CountryCodes.h"
#include "payroll_app/payments/SepaText.h"
#include "payroll_app/reports/EmployerContributionTotals.h"
#include "payroll_app/reports/MbgmList.h"
#include "payroll_app/reports/SvStatementBuilder.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/ReadScope.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/ui/HeldMessages.h"
#include "shared/Iban.h"
#include "shared/Money.h"
#include "shared/db/CDb.h"

namespace payments {

namespace {

bool NonZeroCents(double amount) { return Money::FromAmount(amount).Cents() != 0; }

std::string SpecialPaymentOf(const CTarvCalc& c) {
    if (!NonZeroCents(c.SZAnteilMonat)) return {};
    if (NonZeroCents(c.GetUrlaubsgeld())) return "Urlaubsgeld";
    if (NonZeroCents(c.SZVarTab001)) return "Weihnachtsgeld";
    return "Sonderzahlung";
}

std::string MonthText(int year, int month) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%04d", month, year);
    return text;
}

// "Hauptstrasse 12a" as street and building number; a street without a number stays whole.
void SplitStreet(const std::string& street, PostalAddress& a) {
    const std::size_t space = street.find_last_of(' ');
    if (space != std::string::npos && space + 1 < street.size() && street[space + 1] >= '0' && street[space + 1] <= '9' &&
        street.size() - space - 1 <= 16) {
        const std::size_t end = street.find_last_not_of(' ', space);
        a.street = end == std::string::npos ? std::string() : street.substr(0, end + 1);
        a.building = street.substr(space + 1);
    } else {
        a.street = street;
    }
}

// The most a SEPA credit transfer carries: 999.999.999,99 EUR.
constexpr std::int64_t kLargestTransfer = 99'999'999'999;

std::string TooLarge(const std::string& what, std::int64_t cents) {
    return what + " " + CentsGerman(cents) + " EUR: mehr als eine Überweisung tragen kann (" + CentsGerman(kLargestTransfer) +
           " EUR)";
}

// A name the bank can match: at least one letter once it is in the SEPA set.
bool HasLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

const char* const kNoSepaName = "der Name enthält keinen Buchstaben des SEPA-Zeichensatzes";

class Texts {
public:
    std::string Take(const std::string& owner, const std::string& typed, std::size_t length) {
        SepaText t = ToSepaText(typed, length);
        // Told once per owner, in the order met; a firm where most names change stays linear.
        if (t.changed && told.insert(owner).second) owners.push_back(owner);
        return t.text;
    }
    // A name as the file writes it; empty, and nothing told, when no letter of it is left.
    std::string Name(const std::string& owner, const std::string& typed) {
        if (!HasLetter(ToSepaText(typed, kNameLength).text)) return {};
        return Take(owner, typed, kNameLength);
    }
    // The address cut to the schema's lengths once it is in the SEPA set; the country an ISO
    // code or empty (then no address is written).
    PostalAddress Address(const std::string& owner, const std::string& street, const std::string& postcode,
                          const std::string& town, const std::string& country) {
        PostalAddress a;
        SplitStreet(Take(owner, street, std::string::npos), a);
        a.street = Take(owner, a.street, 70);
        a.building = Take(owner, a.building, 16);
        a.postcode = Take(owner, postcode, 16);
        a.town = Take(owner, town, 35);
        a.country = country;
        return a;
    }
    std::vector<std::string> owners;

private:
    static constexpr std::size_t kNameLength = 70;
    std::unordered_set<std::string> told;
};

// The file's message id: unique for the bank across the clients of the installation (the
// client's number) and across one client's files (their count and the second made); with the
// month paid in front where the id's 35 characters less the block's "-N" allow it.
std::string MessageId(int client, int year, int month, std::int64_t fileNumber, const QDateTime& created) {
    const std::string number = std::to_string(client < 0 ? 0 : client);
    const std::string made = created.toString(QStringLiteral("yyMMddHHmmss")).toStdString();
    std::string file = std::to_string(fileNumber < 0 ? 0 : fileNumber);
    char period[16];
    std::snprintf(period, sizeof period, "LOHN%04d%02d-", year % 10000, month % 100);
    std::string id = period + ("M" + number + "-" + file + "-" + made);
    if (id.size() <= 33) return id;
    const std::size_t room = 33 - (number.size() + made.size() + 3);
    if (file.size() > room) file.erase(0, file.size() - room);
    return "M" + number + "-" + file + "-" + made;
}

using platform::dao::Database;
using platform::dao::Rewound;
using platform::dao::Statement;
using platform::dao::Value;

// The month's reads, prepared once per connection and kept: for a small firm, preparing and
// freeing them again for every file took as long as reading its rows. Each use is rewound
// (`Rewound`), so that no read holds the file between runs.
enum MonthRead : std::size_t { kEmployees, kRecalculated, kSeverance, kStoredNets, kRowsInOrder, kRowsBySymbol, kRecalculatedLater };

Statement& Kept(Database& db, MonthRead read, const std::string& sql) {
    static CachedStatements kept;
    return kept.Get(db, read, sql);
}

// The stored month's net pays, by AdrId: one read for the month.
std::map<std::int32_t, double> StoredNets(Database& db, const std::vector<Value>& period) {
    std::map<std::int32_t, double> stored;
    Statement& read = Kept(db, kStoredNets, std::string("SELECT AdrId, Nettobezug FROM ") + CErgRs::kTableName + " WHERE Jahr = ? AND Monat = ?");
    const Rewound rewound(read);
    read.bind(1, period[0]);
    read.bind(2, period[1]);
    while (read.step()) stored[static_cast<std::int32_t>(read.columnInt64(0))] = read.columnDouble(1);
    return stored;
}

// What the file and the lists need of an employee.
struct Employee {
    mbgm::Employee listed;  // name, insurance number, position
    std::string street, postcode, town, nation;
};

// Every employee, by Id: one read for the run.
std::unordered_map<std::int32_t, Employee> Employees(Database& db) {
    std::unordered_map<std::int32_t, Employee> employees;
    Statement& read = Kept(db, kEmployees, std::string("SELECT Id, Suchname, Svnummer, SozStellung, Strasse, Plz, Ort, Nation FROM ") + CAdrRs::kTableName);
    const Rewound rewound(read);
    while (read.step()) {
        Employee& e = employees[static_cast<std::int32_t>(read.columnInt64(0))];
        e.listed.name = read.columnText(1);
        e.listed.insuranceNumber = read.columnText(2);
        if (!read.columnIsNull(3)) e.listed.sozStellung = static_cast<int>(read.columnInt64(3));
        e.street = read.columnText(4);
        e.postcode = read.columnText(5);
        e.town = read.columnText(6);
        e.nation = read.columnText(7);
    }
    return employees;
}

// The employees whose month has a severance row: one read for the month.
std::set<std::int32_t> SeveranceRows(Database& db, const std::vector<Value>& period) {
    std::set<std::int32_t> ids;
    Statement& read = Kept(db, kSeverance, std::string("SELECT AdrId FROM ") + CAbfRs::kTableName + " WHERE Jahr = ? AND Monat = ?");
    const Rewound rewound(read);
    read.bind(1, period[0]);
    read.bind(2, period[1]);
    while (read.step()) ids.insert(static_cast<std::int32_t>(read.columnInt64(0)));
    return ids;
}

// The employees with recalculation rows billed in the month: one read for the month.
std::set<std::int32_t> RecalculatedEmployees(Database& db, const std::vector<Value>& period) {
    std::set<std::int32_t> ids;
    Statement& read = Kept(db, kRecalculated, std::string("SELECT DISTINCT AdrId FROM ") + CAufRs::kTableName +
               " WHERE AufrollungAbrJahr = ? AND AufrollungAbrMonat = ?");
    const Rewound rewound(read);
    read.bind(1, period[0]);
    read.bind(2, period[1]);
    while (read.step()) ids.insert(static_cast<std::int32_t>(read.columnInt64(0)));
    return ids;
}

// The later recalculations of the month: by employee, the net differences they billed and the
// months that billed them (yyyymm, in order).
struct LaterRecalculations {
    std::map<std::int32_t, double> net;
    std::map<std::int32_t, std::vector<int>> months;
    std::vector<int> allMonths;
};

LaterRecalculations RecalculatedLater(Database& db, const std::vector<Value>& period) {
    LaterRecalculations later;
    Statement& read = Kept(db, kRecalculatedLater,
                           std::string("SELECT AdrId, AufrollungAbrJahr * 100 + AufrollungAbrMonat, AufrollungNettoneu - "
                                       "AufrollungNettoalt FROM ") +
                               CAufRs::kTableName +
                               " WHERE AufrollungJahr = ? AND AufrollungMonat = ? ORDER BY AufrollungAbrJahr, "
                               "AufrollungAbrMonat, Id");
    const Rewound rewound(read);
    read.bind(1, period[0]);
    read.bind(2, period[1]);
    const auto addMonth = [](std::vector<int>& months, int billed) {
        if (std::find(months.begin(), months.end(), billed) == months.end()) months.push_back(billed);
    };
    while (read.step()) {
        const auto adrId = static_cast<std::int32_t>(read.columnInt64(0));
        const int billed = static_cast<int>(read.columnInt64(1));
        later.net[adrId] += read.columnIsNull(2) ? 0.0 : read.columnDouble(2);
        addMonth(later.months[adrId], billed);
        addMonth(later.allMonths, billed);
    }
    return later;
}

// The recalculation rows' changes summed as "Dienstgeberabgaben gesamt" sums them for its sheet
// "Differenz": those billed in the month (billed) or those recalculating it (!billed).
DgaAmounts RecalculationChange(CalculationRecords& records, int year, int month, bool billed) {
    CTarvCalc rows;
    CAufRs rs(records.db);
    const bool found = billed ? rs.AddPeriodToCalc(rows, year, month) : rs.AddRecalculatedMonthToCalc(rows, year, month);
    return found ? DgaRecalculationChange(rows) : DgaAmounts();
}

// The health insurer's part of the recalculation rows billed in the month (billed) or recalculating
// it (!billed): what they change in the mBGM of the months they recalculate from 2019 (each row the
// difference of its employee's line, as the corrected report differs from the first), and the
// months before 2019 they recalculate (yyyymm), whose SV statements are compared whole.
struct HealthRows {
    Money mbgm;
    std::set<int> statementMonths;
};

HealthRows RecalculationHealthRows(CDb& db, int year, int month, bool billed) {
    HealthRows health;
    CAufRs rows(db);
    const std::vector<Value> period = {Value(std::int64_t{year}), Value(std::int64_t{month})};
    if (!rows.OpenSql(billed ? "SELECT * FROM %s WHERE AufrollungAbrJahr = ? AND AufrollungAbrMonat = ?"
                             : "SELECT * FROM %s WHERE AufrollungJahr = ? AND AufrollungMonat = ?",
                      period)) {
        return health;
    }
    CTarvCalc row;
    for (bool found = rows.MoveFirstRecord(false); found; found = rows.MoveNextRecord(false)) {
        if (rows.AufrollungJahr >= mbgm::kFromYear) {
            rows.CopyToCalc(row);
            health.mbgm += mbgm::RecalculationChange(row);
        } else {
            health.statementMonths.insert(rows.AufrollungJahr * 100 + rows.AufrollungMonat);
        }
    }
    rows.DoClose(false);
    return health;
}

// A billing month later than any (yyyymm).
constexpr int kLastBilling = 999912;

// The SV statement's total as the form shows it, to the cent (no malus or fee amounts typed).
Money StatementTotal(const sv_statement::Builder& builder, int year, int month) {
    return Money::FromAmount(builder.Finish(year, month, 0, 0, 0).total);
}

// The month's rows as billed, each loaded into the calculator in turn: in one pass of one plain
// statement over the input rows and their stored results, in the order the record set reads
// them. A row the plain read cannot take as the record set reads it (an unusual value, no stored
// results or results that do not decode) is read again through the record set and loaded as
// every stored month is, which computes or reports it as it always has.
class MonthRows {
public:
    MonthRows(CalculationRecords& records, StoredMonthReader& asBilled, const std::vector<Value>& period, bool bySymbol)
        : m_records(records), m_asBilled(asBilled), m_basis(records.db), m_read(Read(records.db.GetDatabase(), bySymbol)),
          m_rewound(m_read) {
        m_first = CAbrRs::PlainColumnCount();
        m_read.bind(1, period[0]);
        m_read.bind(2, period[1]);
        m_numbers = ReadResultFieldNumbers(records.db.GetDatabase());
    }

    // The next row into c; false after the last.
    bool Next(CTarvCalc& c, const std::optional<std::set<std::int32_t>>& severance) {
        Statement& read = m_read;
        if (!read.step()) return false;
        const std::int64_t rowid = read.columnInt64(m_first);
        if (m_last && rowid == *m_last) {
            // One input row met twice: a period with more than one result row, which the
            // start-up check does not let in. Not paid twice.
            throw platform::dao::DatabaseError(1, "Ein Abrechnungsmonat hat mehr als ein gespeichertes Ergebnis.",
                                               m_records.db.GetDatabase().file().string());
        }
        m_last = rowid;
        c.Reset();
        m_storedNet.reset();
        const bool results = !read.columnIsNull(m_first + 1);
        if (results) m_storedNet = read.columnDouble(m_first + 2);
        if (m_basis.ReadPlain(read, 0) && results && !read.columnIsNull(m_first + 3)) {
            StoredMonthLookups known;
            known.hasSeverance = !severance || severance->contains(m_basis.AdrId);
            m_asBilled.LoadInputs(m_basis, nullptr, c, &known);
            const calc_snapshot::MonthOfRecord month{m_basis.AdrId, m_basis.Jahr, m_basis.Monat,
                                                     KeptTotalsAt(read, m_first + 4)};
            if (TakeKeptRecord(read.columnBlob(m_first + 3), *m_numbers, month, c)) {
                m_adrId = m_basis.AdrId;
                m_svsymbol = m_basis.Svsymbol;
                return true;
            }
            c.Reset();
        }
        CAbrRs row(m_records.db);
        if (!row.OpenSql("SELECT * FROM %s WHERE rowid = ?", {Value(rowid)}) || !row.MoveFirstRecord(false)) {
            throw platform::dao::DatabaseError(1, "Ein Abrechnungsmonat konnte nicht gelesen werden.",
                                               m_records.db.GetDatabase().file().string());
        }
        StoredMonthLookups known;
        known.hasSeverance = !severance || severance->contains(row.AdrId);
        m_asBilled.Load(row, nullptr, c, known);
        m_adrId = row.AdrId;
        m_svsymbol = row.Svsymbol;
        row.DoClose(false);
        return true;
    }

    std::int32_t AdrId() const { return m_adrId; }
    int Svsymbol() const { return m_svsymbol; }
    // The month's net pay as its result row keeps it; none without a result row.
    const std::optional<double>& StoredNet() const { return m_storedNet; }

private:
    // A file without a column of the set or without the stored results fails here: then the whole
    // month goes through the record set.
    static Statement& Read(Database& db, bool bySymbol) {
        return Kept(db, bySymbol ? kRowsBySymbol : kRowsInOrder,
                    "SELECT " + CAbrRs::PlainColumns("b") + ", b.rowid, e.rowid, e.Nettobezug, e." +
                   platform::dao::quotedName(stored_results::kColumn) + ", " + KeptTotalsColumns("e") + " FROM " +
                   platform::dao::quotedName(CAbrRs::kTableName) + " AS b LEFT JOIN " +
                   platform::dao::quotedName(CErgRs::kTableName) +
                   " AS e ON e.AdrId = b.AdrId AND e.Jahr = b.Jahr AND e.Monat = b.Monat" +
                   " WHERE b.Jahr = ? AND b.Monat = ? ORDER BY " + (bySymbol ? "b.Svsymbol, " : "") + "b.rowid");
    }

    CalculationRecords& m_records;
    StoredMonthReader& m_asBilled;
    CAbrRs m_basis;  // a buffer only, never opened
    Statement& m_read;
    const Rewound m_rewound;
    std::shared_ptr<const ResultFieldNumbers> m_numbers;
    int m_first = 0;
    std::optional<std::int64_t> m_last;
    std::int32_t m_adrId = 0;
    int m_svsymbol = 0;
    std::optional<double> m_storedNet;
};

// Every stored month of the period loaded into calc in turn, as billed, and handed to take with its
// employee, its SV symbol and the net pay its result row keeps (none without one); in the order of
// the SV symbols for a statement, whose group takes the rate of the first month met in it. False
// when the months cannot be read at all.
using TakeMonth = std::function<void(std::int32_t adrId, int svsymbol, const std::optional<double>& storedNet)>;

bool ForEachMonth(CalculationRecords& records, StoredMonthReader& asBilled, CTarvCalc& calc,
                  const std::vector<Value>& period, bool statement, const std::optional<std::set<std::int32_t>>& severance,
                  const TakeMonth& take) {
    std::optional<MonthRows> rows;
    try {
        rows.emplace(records, asBilled, period, statement);
    } catch (const platform::dao::DatabaseError&) {
        // A file the plain read does not fit: every month through the record set below.
    }
    if (rows) {
        while (rows->Next(calc, severance)) take(rows->AdrId(), rows->Svsymbol(), rows->StoredNet());
        return true;
    }
    const std::map<std::int32_t, double> stored = StoredNets(records.db.GetDatabase(), period);
    CAbrRs months(records.db);
    if (!months.OpenSql(statement ? "SELECT * FROM %s WHERE Jahr = ? AND monat = ? ORDER BY Svsymbol"
                                  : "SELECT * FROM %s WHERE Jahr = ? AND monat = ?",
                        period)) {
        return false;
    }
    for (bool found = months.MoveFirstRecord(false); found; found = months.MoveNextRecord(false)) {
        calc.Reset();
        StoredMonthLookups known;
        known.hasSeverance = !severance || severance->contains(months.AdrId);
        asBilled.Load(months, nullptr, calc, known);
        const auto net = stored.find(months.AdrId);
        take(months.AdrId, months.Svsymbol, net != stored.end() ? std::optional<double>(net->second) : std::nullopt);
    }
    months.DoClose(false);
    return true;
}

// What the recalculations of year/month (before 2019) billed in `billing` (yyyymm) change in the
// month's SV statement: its total after them less its total before them, each as the form shows it.
// The statement groups the bases and rounds each group once, so the change is the two statements'
// difference, not the rows' amounts rounded. Recalculations of the month billed after `billing`
// are taken back first. base: a calculator to copy, left as it is.
Money StatementChange(CalculationRecords& records, StoredMonthReader& asBilled, const CTarvCalc& base,
                      const sv_statement::Builder::Lookups& lookups, int year, int month, int billing) {
    CTarvCalc calc(base);
    calc.Reset();
    // The month's rules even where it has no stored month left.
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(month);
    const std::vector<Value> period = {Value(std::int64_t{year}), Value(std::int64_t{month})};
    std::optional<std::set<std::int32_t>> severance;
    try {
        severance = SeveranceRows(records.db.GetDatabase(), period);
    } catch (const platform::dao::DatabaseError&) {
        // Unknown: each month then looks for its own row.
    }
    sv_statement::Builder after(calc, lookups);
    ForEachMonth(records, asBilled, calc, period, true, severance,
                 [&after](std::int32_t adrId, int svsymbol, const std::optional<double>&) { after.AddEmployee(svsymbol, adrId); });
    after.TakeBackRecalculations(records.db, year, month, billing + 1, kLastBilling);
    sv_statement::Builder before(after);
    before.TakeBackRecalculations(records.db, year, month, billing, billing);
    return StatementTotal(after, year, month) - StatementTotal(before, year, month);
}

}  // namespace

PaymentMonth LoadPaymentMonth(CalculationRecords& records, CTarvCalc& calc, int year, int month,
                              const std::function<sv_statement::UserSymbolFlags(int)>& userFlags) {
    PaymentMonth result;
    result.year = year;
    result.month = month;
    Database& db = records.db.GetDatabase();
    const std::vector<Value> period = {Value(std::int64_t{year}), Value(std::int64_t{month})};
    // One read transaction for the whole run: every table as of one moment, each read once, and
    // no lock taken again for every row. It takes no write lock: another user's store neither
    // waits for the clerk's read nor makes it wait; nor does a box of the read, which waits for its end.
    const platform::ui::HeldMessages held;
    std::optional<platform::dao::ReadScope> reading;
    try {
        reading.emplace(db);
    } catch (const platform::dao::DatabaseError&) {
        // Without it every read still answers; only not all as of one moment.
    }
    const std::unordered_map<std::int32_t, Employee> employees = Employees(db);
    const std::set<std::int32_t> recalculated = RecalculatedEmployees(db, period);
    const LaterRecalculations later = RecalculatedLater(db, period);
    std::optional<std::set<std::int32_t>> severance;
    try {
        severance = SeveranceRows(db, period);
    } catch (const platform::dao::DatabaseError&) {
        // Unknown: each month then looks for its own row.
    }
    // A user symbol's flags are looked up once per symbol, not once per employee.
    std::unordered_map<int, sv_statement::UserSymbolFlags> flags;
    const auto flagsOf = [&userFlags, &flags](int code) {
        const auto [known, added] = flags.try_emplace(code);
        if (added && userFlags) known->second = userFlags(code);
        return known->second;
    };
    // Before the mBGM the health insurer is owed what the SV statement shows: its groups and levies
    // charged on the summed bases, rounded once each, not the employees' own rounded amounts.
    const bool statement = year < mbgm::kFromYear;
    sv_statement::Builder::Lookups lookups;
    lookups.userFlags = flagsOf;
    lookups.sozStellung = [&employees](long adrId) -> std::optional<int> {
        const auto employee = employees.find(static_cast<std::int32_t>(adrId));
        if (employee == employees.end()) return std::nullopt;
        return employee->second.listed.sozStellung;
    };
    lookups.symbolText = [](int code, const CTarvCalc& c) {
        std::string text;
        return GetSVSymbolText(text, code, c);
    };
    sv_statement::Builder builder(calc, lookups);
    EmployerLevyValues levies;
    // The mBGM list's total is the sum of its lines' whole cents.
    Money health;
    mbgm::Line line;
    const mbgm::Employee unknown;
    result.employees.reserve(employees.size());
    // The employee's name and address, as far as the employee table knows him.
    const auto payee = [&employees](std::int32_t adrId) {
        EmployeePay pay;
        pay.adrId = adrId;
        const auto found = employees.find(adrId);
        if (found != employees.end()) {
            const Employee& e = found->second;
            pay.name = e.listed.name;
            pay.street = e.street;
            pay.postcode = e.postcode;
            pay.town = e.town;
            pay.nation = e.nation;
        }
        return pay;
    };
    // The net differences billed in the month of an employee who has rows billed in it.
    const auto netDifference = [&](std::int32_t adrId, const CTarvCalc& base) {
        CTarvCalc copy(base);
        copy.ClearAufrollung();
        CAufRs rs(records.db);
        return rs.AddEmployeePeriodToCalc(copy, adrId, year, month) ? copy.AufrollungNettoneu - copy.AufrollungNettoalt : 0.0;
    };
    std::set<std::int32_t> paid;
    // What every month adds once it is loaded into calc.
    const auto take = [&](std::int32_t adrId, int svsymbol, const std::optional<double>& storedNet) {
        levies += EmployerLevyValuesOf(calc);
        EmployeePay pay = payee(adrId);
        paid.insert(adrId);
        const auto found = employees.find(adrId);
        const Employee* e = found != employees.end() ? &found->second : nullptr;
        if (statement) {
            builder.AddEmployee(svsymbol, adrId);
        } else if (mbgm::LineOf(calc, e != nullptr ? e->listed : unknown, flagsOf(svsymbol), line)) {
            health += line.Total();
        }
        if (calc.UBahn != 0) result.authorities.ubahnLiable = true;
        pay.specialPayment = SpecialPaymentOf(calc);
        const double netAmount = storedNet ? *storedNet : calc.CalcNettobezug();
        const double difference = recalculated.contains(adrId) ? netDifference(adrId, calc) : 0.0;
        // What the month billed: a later recalculation's difference is paid in the month that bills it.
        const auto laterNet = later.net.find(adrId);
        const double billedNet = laterNet != later.net.end() ? netAmount - laterNet->second : netAmount;
        // As the payslip shows it: the month's net and the differences, rounded once.
        pay.netCents = Money::FromAmount(billedNet).Cents();
        pay.recalcCents = Money::FromAmount(billedNet + difference).Cents() - pay.netCents;
        result.employees.push_back(std::move(pay));
    };
    StoredMonthReader asBilled(records);
    if (!ForEachMonth(records, asBilled, calc, period, statement, severance, take)) return result;
    // An employee recalculated without a month of his own in it (he left before) is paid his
    // differences all the same: the authorities' amounts hold them too.
    for (const std::int32_t adrId : recalculated) {
        if (paid.contains(adrId)) continue;
        EmployeePay pay = payee(adrId);
        pay.recalcCents = Money::FromAmount(netDifference(adrId, calc)).Cents();
        result.employees.push_back(std::move(pay));
    }
    // The differences billed in the month are paid with it; those of the month's later
    // recalculations are paid in the months that bill them.
    const DgaAmounts billedChange = recalculated.empty() ? DgaAmounts() : RecalculationChange(records, year, month, true);
    const DgaAmounts laterChange = later.allMonths.empty() ? DgaAmounts() : RecalculationChange(records, year, month, false);
    // The health insurer is owed the month's own report (mBGM list or SV statement) as billed, and
    // for each month recalculated in it that month's report as corrected less as it was: what the
    // month's file paid on the earlier report is not paid again, and nothing of it is left unpaid.
    Money healthBilled;
    if (!recalculated.empty()) {
        const HealthRows rows = RecalculationHealthRows(records.db, year, month, true);
        healthBilled = rows.mbgm;
        for (const int recalculatedMonth : rows.statementMonths) {
            healthBilled += StatementChange(records, asBilled, calc, lookups, recalculatedMonth / 100,
                                            recalculatedMonth % 100, year * 100 + month);
        }
    }
    // Later recalculations of the month change its report as it stands now; their differences are
    // paid in the months that bill them.
    Money healthLater;
    if (!later.allMonths.empty()) {
        if (statement) {
            const Money now = StatementTotal(builder, year, month);
            builder.TakeBackRecalculations(records.db, year, month, 0, kLastBilling);
            healthLater = now - StatementTotal(builder, year, month);
        } else {
            healthLater = RecalculationHealthRows(records.db, year, month, false).mbgm;
        }
    }
    if (reading) {
        try {
            reading->commit();
        } catch (const platform::dao::DatabaseError&) {
            // A read transaction has nothing to keep; its destructor rolls it back.
        }
    }
    std::stable_sort(result.employees.begin(), result.employees.end(),
                     [](const EmployeePay& a, const EmployeePay& b) { return a.name < b.name; });
    AuthorityAmounts& a = result.authorities;
    // Each amount as the sheet "DG Abgaben nach Aufrollung" shows it: summed exactly, rounded once.
    const auto owed = [](ShareSum own, const ShareSum& billed, const ShareSum& laterOnes) {
        own += billed;
        own -= laterOnes;
        return Shown(own).Cents();
    };
    a.lst = owed(levies.lst, billedChange.lst, laterChange.lst);
    a.db = owed(levies.db, billedChange.db, laterChange.db);
    a.dz = owed(levies.dz, billedChange.dz, laterChange.dz);
    a.komm = owed(levies.komm, billedChange.komm, laterChange.komm);
    a.ubahn = owed(levies.ubahn, billedChange.ubahn, laterChange.ubahn);
    // The malus and fee amounts the clerk types into the statement are not the program's to know.
    a.health = ((statement ? StatementTotal(builder, year, month) : health - healthLater) + healthBilled).Cents();

    for (const auto& [adrId, months] : later.months) result.recalculatedLater[adrId] = months;
    const auto changed = [](const ShareSum& amount) { return Shown(amount).Cents() != 0; };
    const std::pair<AccountRole, bool> authorities[] = {
        {AccountRole::Finanzamt, changed(laterChange.lst) || changed(laterChange.db) || changed(laterChange.dz)},
        {AccountRole::Krankenkasse, healthLater != Money()},
        {AccountRole::Gemeinde, changed(laterChange.komm)},
        {AccountRole::Dienstgeberabgabe, changed(laterChange.ubahn)}};
    for (const auto& [role, isChanged] : authorities) {
        if (isChanged) result.recalculatedLater[AuthorityLineId(role)] = later.allMonths;
    }
    return result;
}

std::string RecalculatedLaterNote(const std::vector<int>& months) {
    std::string text = "aufgerollt in ";
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (i > 0) text += i + 1 == months.size() ? " und " : ", ";
        text += MonthText(months[i] / 100, months[i] % 100);
    }
    return text + ", Differenz dort überwiesen";
}

const char* AuthorityDefaultName(AccountRole role) {
    switch (role) {
    case AccountRole::Finanzamt: return "Finanzamt Oesterreich";
    case AccountRole::Krankenkasse: return "Oesterreichische Gesundheitskasse";
    case AccountRole::Gemeinde: return "Gemeinde";
    case AccountRole::Dienstgeberabgabe: return "Magistrat der Stadt Wien";
    case AccountRole::Auftraggeber: break;
    }
    return "";
}

std::string TaxOfficeRemittance(int year, int month, std::int64_t lst, std::int64_t db, std::int64_t dz) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", year % 100, month);
    std::string r = text;
    const auto add = [&r](std::int64_t cents, const char* code) {
        if (cents == 0) return;
        r += cents < 0 ? "-" : "+";
        r += std::to_string(cents < 0 ? -cents : cents);
        r += code;
    };
    add(lst, "L");
    add(db, "DB");
    add(dz, "DZ");
    return r;
}

std::string HealthInsurerReference(const std::string& contributionAccount) {
    std::string digits;
    for (char c : contributionAccount) {
        if (c == ' ' || c == '/' || c == '-') continue;
        if (c < '0' || c > '9') return {};
        digits.push_back(c);
    }
    if (digits.empty() || digits.size() > 10) return {};
    return "11" + std::string(10 - digits.size(), '0') + digits;
}

std::string TaxOfficeId(int finanzamtnummer, int steuernummer) {
    if (finanzamtnummer <= 0 || finanzamtnummer > 99 || steuernummer <= 0 || steuernummer > 9999999) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d%07d", finanzamtnummer, steuernummer);
    return text;
}

std::string FileHash(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

TransferPlan PlanTransfers(const PaymentMonth& m, const ClientData& client, const ClientAccounts& accounts,
                           const std::map<std::int32_t, EmployeeAccount>& employeeAccounts, const QDate& execution,
                           const QDateTime& created, std::int64_t fileNumber, const PaidByFiles& earlier) {
    TransferPlan plan;
    Texts texts;
    TransferFile& file = plan.file;
    const std::string period = MonthText(m.year, m.month);
    file.messageId = MessageId(client.number, m.year, m.month, fileNumber + 1, created);
    file.created = created;
    file.execution = execution;
    const std::string clientOwner = "Dienstgeber";
    const ClientAccount& own = Of(accounts, AccountRole::Auftraggeber);
    const IbanCheck ownIban = CheckIban(own.iban);
    const BicCheck ownBic = CheckBic(own.bic);
    file.debtor.name = texts.Name(clientOwner, own.name.empty() ? client.name : own.name);
    file.initiator = texts.Name(clientOwner, client.name);
    if (file.initiator.empty()) file.initiator = file.debtor.name;
    file.debtor.iban = ownIban.iban;
    file.debtor.bic = ownBic.bic;
    file.debtor.address = texts.Address(clientOwner, client.street, client.postcode, client.town, "AT");
    std::string debtorRefusal;
    if (own.iban.empty() || !ownIban.ok) {
        debtorRefusal = "kein Auftraggeberkonto (IBAN) hinterlegt";
    } else if (!ownBic.ok) {
        debtorRefusal = "der BIC des Auftraggeberkontos ist ungültig";
    } else if (file.debtor.name.empty()) {
        debtorRefusal = kNoSepaName;
    }
    const bool noDebtor = !debtorRefusal.empty();
    if (noDebtor) plan.unpayable.push_back({"Dienstgeber " + client.name, debtorRefusal});

    plan.payees.resize(2);
    PaymentBlock net;
    net.id = file.messageId + "-N";
    net.categoryPurpose = "SALA";
    net.transfers.reserve(m.employees.size());
    plan.lines.reserve(m.employees.size() + kAccountRoles);
    std::string unnamed;
    for (const EmployeePay& e : m.employees) {
        const std::string& owner = e.name.empty() ? (unnamed = "Dienstnehmer " + std::to_string(e.adrId)) : e.name;
        const auto account = employeeAccounts.find(e.adrId);
        plan.lines.push_back({e.adrId, e.PaidOut()});
        const std::int64_t before = earlier.Of(e.adrId);
        const std::int64_t due = e.PaidOut() - before;
        if (before > 0 && due <= 0) {
            if (due < 0) {
                plan.unpayable.push_back({owner, "Auszahlungsbetrag " + CentsGerman(e.PaidOut()) + " EUR, überwiesen " +
                                                     CentsGerman(before) + " EUR: nichts zu überweisen"});
            }
            continue;
        }
        if (due <= 0) {
            plan.unpayable.push_back({owner, "Auszahlungsbetrag " + CentsGerman(e.PaidOut()) + " EUR: nichts zu überweisen"});
            continue;
        }
        if (account == employeeAccounts.end() || account->second.iban.empty()) {
            plan.unpayable.push_back({owner, "keine IBAN hinterlegt"});
            continue;
        }
        const IbanCheck iban = CheckIban(account->second.iban);
        if (!iban.ok) {
            plan.unpayable.push_back({owner, "die IBAN ist ungültig"});
            continue;
        }
        const BicCheck bic = CheckBic(account->second.bic);
        if (!bic.ok) {
            plan.unpayable.push_back({owner, "der BIC ist ungültig"});
            continue;
        }
        if (due > kLargestTransfer) {
            plan.unpayable.push_back({owner, TooLarge("Auszahlungsbetrag", due)});
            continue;
        }
        Transfer t;
        t.creditor.name = texts.Name(owner, account->second.holder.empty() ? e.name : account->second.holder);
        if (t.creditor.name.empty()) {
            plan.unpayable.push_back({owner, kNoSepaName});
            continue;
        }
        char e2e[36];
        std::snprintf(e2e, sizeof e2e, "DN%d-%04d-%02d", e.adrId, m.year, m.month);
        t.endToEndId = e2e;
        t.cents = due;
        t.creditor.iban = iban.iban;
        t.creditor.bic = bic.bic;
        t.creditor.address = texts.Address(owner, e.street, e.postcode, e.town, IsoCountryOfNation(e.nation));
        std::string remittance = "Lohn/Gehalt " + period;
        if (!e.specialPayment.empty()) remittance += " mit " + e.specialPayment;
        if (e.recalcCents != 0) remittance += " inkl. Aufrollung";
        t.remittance = texts.Take(owner, remittance, 140);
        net.transfers.push_back(std::move(t));
        plan.payees[0].push_back(e.adrId);
        plan.paid.push_back({e.adrId, due});
    }

    PaymentBlock authorities;
    authorities.id = file.messageId + "-A";
    const AuthorityAmounts& a = m.authorities;
    plan.lines.push_back({AuthorityLineId(AccountRole::Finanzamt), a.Tax()});
    plan.lines.push_back({AuthorityLineId(AccountRole::Krankenkasse), a.health});
    plan.lines.push_back({AuthorityLineId(AccountRole::Gemeinde), a.komm});
    plan.lines.push_back({AuthorityLineId(AccountRole::Dienstgeberabgabe), a.ubahn});
    // What the authority is still owed, less what the month's files paid it; 0 when nothing is to
    // be transferred. An authority owed nothing, or owing the firm a refund, or paid more than it is
    // owed now, gets no transfer; it is named with its amount as an employee without a net pay is,
    // so that the clerk sees why. owed: whether the month owes the authority anything at all (a
    // client outside Vienna never owes its levy).
    const auto due = [&](AccountRole role, const char* amountName, std::int64_t cents, bool owed) -> std::int64_t {
        const std::int64_t before = earlier.Of(AuthorityLineId(role));
        const std::int64_t rest = cents - before;
        if (rest > 0) return rest;
        if (before > 0) {
            if (rest < 0) {
                plan.unpayable.push_back({AccountRoleName(role), std::string(amountName) + " " + CentsGerman(cents) +
                                                                     " EUR, überwiesen " + CentsGerman(before) +
                                                                     " EUR: nichts zu überweisen"});
            }
        } else if (cents < 0 || owed) {
            plan.unpayable.push_back(
                {AccountRoleName(role), std::string(amountName) + " " + CentsGerman(cents) + " EUR: nichts zu überweisen"});
        }
        return 0;
    };
    // fixedBic: the payee's bank as the law names it, whatever the account's BIC.
    const auto authority = [&](AccountRole role, std::int64_t cents, const std::string& fallbackName,
                               const char* fixedBic = nullptr) -> Transfer* {
        const ClientAccount& payee = Of(accounts, role);
        const std::string owner = AccountRoleName(role);
        const IbanCheck iban = CheckIban(payee.iban);
        const BicCheck bic = CheckBic(fixedBic != nullptr ? fixedBic : payee.bic);
        std::string refusal;
        if (payee.iban.empty() || !iban.ok) {
            refusal = "kein Empfängerkonto (IBAN) hinterlegt, " + CentsGerman(cents) + " EUR";
        } else if (!bic.ok) {
            refusal = "der BIC des Empfängerkontos ist ungültig, " + CentsGerman(cents) + " EUR";
        } else if (cents > kLargestTransfer) {
            refusal = TooLarge("Betrag", cents);
        }
        Transfer t;
        if (refusal.empty()) {
            t.creditor.name = texts.Name(owner, payee.name.empty() ? fallbackName : payee.name);
            if (t.creditor.name.empty()) refusal = std::string(kNoSepaName) + ", " + CentsGerman(cents) + " EUR";
        }
        if (!refusal.empty()) {
            plan.unpayable.push_back({owner, refusal});
            return nullptr;
        }
        t.cents = cents;
        t.creditor.iban = iban.iban;
        t.creditor.bic = bic.bic;
        authorities.transfers.push_back(std::move(t));
        plan.payees[1].push_back(AuthorityLineId(role));
        plan.paid.push_back({AuthorityLineId(role), cents});
        return &authorities.transfers.back();
    };
    const std::string taxId = TaxOfficeId(client.finanzamtnummer, client.steuernummer);
    if (const std::int64_t tax = due(AccountRole::Finanzamt, "Lohnsteuer, DB und DZ", a.Tax(), true); tax > 0) {
        // Each part is remitted with what the month's files paid of it taken off.
        std::array<std::int64_t, kTaxParts> parts = {a.lst, a.db, a.dz};
        const std::optional<std::array<std::int64_t, kTaxParts>> paidParts = earlier.TaxParts();
        if (paidParts) {
            for (std::size_t p = 0; p < parts.size(); ++p) parts[p] -= (*paidParts)[p];
        }
        if (taxId.empty()) {
            plan.unpayable.push_back({"Finanzamt", "Finanzamts- und Steuernummer fehlen, " + CentsGerman(tax) + " EUR"});
        } else if (!paidParts) {
            plan.unpayable.push_back({"Finanzamt", "Rest " + CentsGerman(tax) +
                                                       " EUR: eine frühere Datei nennt nicht, was sie je für Lohnsteuer, DB "
                                                       "und DZ überwiesen hat"});
        } else if (Transfer* t = authority(AccountRole::Finanzamt, tax, AuthorityDefaultName(AccountRole::Finanzamt), "BUNDATWW")) {
            t->endToEndId = taxId;
            t->purpose = "TAXS";
            t->remittance = TaxOfficeRemittance(m.year, m.month, parts[0], parts[1], parts[2]);
            plan.paid.pop_back();
            for (std::size_t p = 0; p < parts.size(); ++p) {
                if (parts[p] != 0) plan.paid.push_back({TaxPartLineId(static_cast<int>(p)), parts[p]});
            }
        }
    }
    const std::string reference = HealthInsurerReference(client.contributionAccount);
    if (const std::int64_t health = due(AccountRole::Krankenkasse, "Beiträge", a.health, true); health > 0) {
        if (reference.empty()) {
            plan.unpayable.push_back(
                {"Krankenkasse", "keine Beitragskontonummer (Kontonummer) hinterlegt, " + CentsGerman(health) + " EUR"});
        } else if (Transfer* t = authority(AccountRole::Krankenkasse, health, AuthorityDefaultName(AccountRole::Krankenkasse))) {
            t->endToEndId = "SV-" + std::to_string(m.year) + "-" + period.substr(0, 2);
            t->creditorReference = reference;
        }
    }
    if (const std::int64_t komm = due(AccountRole::Gemeinde, "Kommunalsteuer", a.komm, true); komm > 0) {
        if (Transfer* t = authority(AccountRole::Gemeinde, komm, AuthorityDefaultName(AccountRole::Gemeinde))) {
            t->endToEndId = "KOMMST-" + std::to_string(m.year) + "-" + period.substr(0, 2);
            t->remittance = "Kommunalsteuer " + period;
        }
    }
    if (const std::int64_t ubahn = due(AccountRole::Dienstgeberabgabe, "Abgabe", a.ubahn, a.ubahnLiable); ubahn > 0) {
        if (Transfer* t = authority(AccountRole::Dienstgeberabgabe, ubahn, AuthorityDefaultName(AccountRole::Dienstgeberabgabe))) {
            t->endToEndId = "DGA-" + std::to_string(m.year) + "-" + period.substr(0, 2);
            t->remittance = "Dienstgeberabgabe Wien " + period;
        }
    }
    if (noDebtor) {
        // Without the paying account nothing can be written.
        net.transfers.clear();
        authorities.transfers.clear();
        for (std::vector<std::int32_t>& payees : plan.payees) payees.clear();
        plan.paid.clear();
    }
    file.blocks.push_back(std::move(net));
    file.blocks.push_back(std::move(authorities));
    plan.transliterated = std::move(texts.owners);
    return plan;
}

}  // namespace payments
