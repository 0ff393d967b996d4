#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/Value.h"
#include "shared/db/CRs.h"

class CDb;

// The record set of table Postleitzahlen: country code and postcode to town. The program keeps
// one open sorted by Nation and Ort; the address page looks a typed postcode up on a set of its
// own and stores the pair when it is new. A new client database starts with the nine state
// capitals.
class CPlzRs : public CRs {
public:
    static constexpr const char* kTableName = "Postleitzahlen";
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;

    CPlzRs();
    explicit CPlzRs(CDb& db);
    ~CPlzRs() override;

    // The first "%s" of the program's own text becomes the table name; values for '?' go in params.
    bool OpenSql(const std::string& format, const std::vector<platform::dao::Value>& params = {});
    // The rows of one country code and postcode as the user typed them; the texts are bound
    // values, so quotes or "%" in them are plain characters.
    bool OpenPostcode(const std::string& nation, const std::string& plz);
    // The start-up check; a table it creates receives the state capitals.
    bool CheckTable();
    bool CreateFields();
    bool CheckIndexes();
    bool CreateIndexes();

    void ResetFields();
    // direction kRead: current row -> buffer; kWrite: buffer -> row being added.
    bool Exchange(int direction);
    bool AddRecord(bool showError);
    bool MoveFirstRecord(bool showError);

    std::int32_t Id = 0;
    std::string Nation;
    std::string Plz;
    std::string Ort;
};
