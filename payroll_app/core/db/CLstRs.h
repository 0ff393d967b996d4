#pragma once

#include <cstdint>
#include <string>

#include "shared/db/CRs.h"

class CDb;

// The record set of table Hinzurechnung: wage-tax additions of an employee for a year and
// period, with a free note. The program keeps one open on the whole table from start-up until
// the client database closes; it only creates the table and deletes an employee's rows.
class CLstRs : public CRs {
public:
    static constexpr const char* kTableName = "Hinzurechnung";
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;

    CLstRs();
    explicit CLstRs(CDb& db);
    ~CLstRs() override;

    bool OpenTable();
    // The start-up check: creates the table, its missing columns and its index.
    bool CheckTable();
    bool CreateFields();
    bool CheckIndexes();
    bool CreateIndexes();

    void ResetFields();
    // direction kRead: current row -> buffer; kWrite: buffer -> row being added or edited.
    bool Exchange(int direction);
    // Deletes every row of the employee in this set, under a reorganisation progress; FALSE after
    // the error box.
    bool DeleteEmployee(std::int32_t adrId);

    std::int32_t Id = 0;
    std::int32_t AdrId = 0;
    std::int16_t Jahr = 0;
    std::int16_t Zeitraum = 0;
    std::int16_t LSttage = 0;
    std::int16_t Alleinverdiener = 0;
    std::int16_t Pension = 0;
    std::int16_t Steuerpflicht = 0;
    double Bemessung = 0;
    double Hinzurechnung = 0;
    std::string Memo;
};
