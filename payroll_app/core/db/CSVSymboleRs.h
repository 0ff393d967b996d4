#pragma once

#include <cstdint>
#include <string>

#include "shared/db/CRs.h"

// The record set of table SVSymbole: a client's own SV symbols, each with the code 1000 + Id.
// The program keeps one open on the whole table from start-up until the client database
// closes; every user-symbol lookup moves it and leaves the symbol's row in the buffer.
class CSVSymboleRs : public CRs {
public:
    static constexpr const char* kTableName = "SVSymbole";
    // The data version every write stores; older rows read with the upgrade defaults.
    static constexpr std::int16_t kVersion = 2;
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;

    CSVSymboleRs();
    ~CSVSymboleRs() override;

    bool OpenTable();
    // The start-up check: creates the table, its missing columns and its index.
    bool CheckTable();
    bool CheckIndexes();
    bool CreateIndexes();

    void ResetFields();
    void UpgradeVersion(int version);
    // direction kRead: current row -> buffer; kWrite: buffer -> row being added or edited.
    bool Exchange(int direction);
    bool AddRecord(bool showError);
    bool UpdateRecord(bool showError);
    bool FindById(long id, bool showError);

    std::int32_t Id = 0;
    std::int16_t Jahr = 0;
    std::int16_t Monat = 0;
    std::string Text;
    double DNSV = 0;
    double DNSVSZ = 0;
    double DNZurechnung = 0;
    double DNNebenabgaben = 0;
    double DGSV = 0;
    double DGSVSZ = 0;
    double DGZurechnung = 0;
    double DGNebenabgaben = 0;
    std::int32_t IE = 0;
    std::int32_t KU = 0;
    std::int32_t WF = 0;
    std::int32_t LKU = 0;
    std::int32_t NB = 0;
    std::int32_t SW = 0;
    std::int32_t AV = 0;
    std::int32_t PV = 0;
    std::int32_t KV = 0;
    std::int32_t UV = 0;
};
