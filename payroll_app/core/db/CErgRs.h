#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Value.h"
#include "shared/db/CRs.h"

class CDb;

// The record set of table Berechnungsergebnis: the result of one employee's month (gross,
// SV, wage tax, deductions, expense allowances, net) with the payslip's pay and special-payment
// row texts, one row per employee and period beside its Berechnungsbasis row. The program keeps
// one open on the whole table; reports open their own on a month's or a year's rows. The buffer
// holds the row last read, or the fresh-row defaults.
class CErgRs : public CRs {
public:
    static constexpr const char* kTableName = "Berechnungsergebnis";
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;
    // A fresh row's special-payment text, and the one an empty text reads and writes as; the
    // two have always differed.
    static constexpr const char* kFreshSonderzahlungstext = "SZ LSt und SV als Sonderzahlung";
    static constexpr const char* kDefaultSonderzahlungstext = "SZ LSt u. SV als Sonderzahlung";
    static constexpr const char* kDefaultBezugstext = "Bezug";
    // One row per employee and period, unique.
    static constexpr const char* kPeriodIndex = "AdrIdJahrMonat";
    // Where the start-up check keeps the surplus rows of a period that an older database holds
    // more than once (every row but the first).
    static constexpr const char* kDuplicatesTable = "BerechnungsergebnisDoppelt";

    CErgRs();
    explicit CErgRs(CDb& db);
    ~CErgRs() override;

    // The start-up check: creates the table, its missing columns and its indexes.
    bool CheckTable();
    bool OpenTable();
    // The first "%s" of the program's own text becomes the table name; values for '?' go in params.
    bool OpenSql(const std::string& format, const std::vector<platform::dao::Value>& params = {});

    void ResetFields();
    // direction kRead: current row -> buffer; kWrite: buffer -> row being added or edited. Both
    // give an empty pay or special-payment text its default and blank Text1 to Text3.
    bool Exchange(int direction);

    // The buffer, as Exchange(kWrite) gives it, into a new row (edit false) or the current one,
    // with the month's kept results in their column in the same write when the table has it
    // (`carried` tells; without it the caller writes them on their own). Straight from the members,
    // with the statement kept. FALSE, after the box when asked, when the write fails.
    bool WriteBuffer(bool edit, bool showError, std::string_view results, bool& carried);

    // A miss leaves the buffer as it was.
    bool FindPeriod(std::int32_t adrId, int jahr, int monat, bool showError);
    bool AddRecord(bool showError);
    bool UpdateRecord(bool showError);
    // The first row is current afterwards.
    bool DeleteCurrent(bool showError);
    // Deletes every row of the employee in this set, under a reorganisation progress; FALSE after
    // the error box.
    bool DeleteEmployee(std::int32_t adrId);

    std::string GetSonderzahlungstext() const { return Sonderzahlungstext; }
    std::string GetBezugstext() const { return Bezugstext; }

    std::int32_t Id = 0;
    std::int32_t AdrId = 0;
    std::int32_t AbrId = 0;  // stored and read; the month's store leaves it as the buffer holds it
    std::int16_t Jahr = 0;
    std::int16_t Monat = 0;
    std::int32_t Abrvon = 0;
    std::int32_t Abrbis = 0;
    double Bruttobezug = 0;
    double SV = 0;
    double LSt = 0;
    double Abzuegegesamt = 0;
    double Aufwandentschaedigung = 0;
    double Nettobezug = 0;
    std::string Sonderzahlungstext;
    std::string Bezugstext;
    std::string Text1;
    std::string Text2;
    std::string Text3;

private:
    void ApplyTextDefaults();
};
