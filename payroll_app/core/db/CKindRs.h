#pragma once

#include <cstdint>
#include <string>

#include "shared/db/CRs.h"

namespace platform::dao {
class Database;
}

// The record set of table Kinder: the children for whom an employee claims the Familienbonus Plus
// (form E 30), one row each, by the employee's AdrId. The child's age in a month decides the
// amount of that month; the share is 100 or 50 (split with the other parent); the claim holds
// from the month Von to the month Bis (both yyyymm; Bis 0: open).
class CKindRs : public CRs {
public:
    static constexpr const char* kTableName = "Kinder";
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;
    // The calculator takes at most this many children a month.
    static constexpr int kMaxKinder = 10;

    CKindRs();
    explicit CKindRs(CDb& db);
    ~CKindRs() override;

    // The children of one employee, by birth date.
    bool OpenForEmployee(std::int32_t adrId, bool showError);

    void ResetFields();
    bool Exchange(int direction);
    bool AddRecord(bool showError);
    bool UpdateRecord(bool showError);

    std::int32_t Id = 0;
    std::int32_t AdrId = 0;
    std::string Name;
    std::int32_t Geburtsdatum = 0;  // yyyymmdd
    std::string Svnummer;
    std::int16_t Prozent = 100;
    std::int32_t Von = 0;  // yyyymm
    std::int32_t Bis = 0;  // yyyymm; 0: open
};

// The upgrade step that makes the table, with its index by employee. Throws DatabaseError.
void AddKinderTable(platform::dao::Database& db);

// What the wage slip names of the child in a month's calculator slot. A month's children take the
// slots in birth order, so among the employee's children born in bornMonth (yyyymm) the one the
// slot holds is counted past those born before; twins beyond what the slot tells keep the first.
// Empty where the file keeps no such child (or no children at all).
struct KindText {
    std::string name, svnummer;
};
KindText KindOfSlot(platform::dao::Database& db, std::int32_t adrId, int slot, int bornMonth);
