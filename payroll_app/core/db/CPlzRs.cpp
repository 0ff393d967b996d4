#include "payroll_app/core/db/CPlzRs.h"

#include "payroll_app/core/db/RecordSetSteps.h"
#include "shared/db/FieldDesc.h"

using platform::dao::Value;

namespace {

// The columns of Postleitzahlen in table order.
constexpr FieldDesc kFields[] = {
    {0, "Id", dbLong, 0, dbAutoIncrField, 0},
    {0, "Nation", dbText, 10, dbVariableField, 1},
    {0, "Plz", dbText, 15, dbVariableField, 1},
    {0, "Ort", dbText, 40, dbVariableField, 1},
    {-1, "", 0, 0, 0, 0},
};

// The capitals of the nine federal states, all with the country code "A".
constexpr struct {
    const char* plz;
    const char* ort;
} kCapitals[] = {
    {"6020", "Innsbruck"}, {"6900", "Bregenz"}, {"5020", "Salzburg"}, {"4020", "Linz"}, {"3100", "St.Pölten"},
    {"7000", "Eisenstadt"}, {"8020", "Graz"}, {"9020", "Klagenfurt"}, {"1010", "Wien"},
};

}  // namespace

CPlzRs::CPlzRs() { ResetFields(); }

CPlzRs::CPlzRs(CDb& db) : CRs(db) { ResetFields(); }

CPlzRs::~CPlzRs() = default;

bool CPlzRs::OpenSql(const std::string& format, const std::vector<Value>& params) {
    return DoOpenOnTable(format, kTableName, true, params);
}

bool CPlzRs::OpenPostcode(const std::string& nation, const std::string& plz) {
    return OpenSql("SELECT * FROM %s WHERE Nation = ? AND Plz = ?", {Value(nation), Value(plz)});
}

bool CPlzRs::CheckTable() {
    const int opened = OpenTableCheck(*this, kTableName);
    if (opened == 0) return false;
    CreateFields();
    CheckIndexes();
    const bool result = CloseTableDef(opened);
    // Only a table made just now is filled; one that exists stays as it is, even when empty.
    if (opened == 1 && CRs::OpenTable(kTableName, true)) {
        for (const auto& capital : kCapitals) {
            Nation = "A";
            Plz = capital.plz;
            Ort = capital.ort;
            AddRecord(false);
        }
        DoClose(true);
    }
    return result;
}

bool CPlzRs::CreateFields() {
    CheckFields(kFields);
    return true;
}

bool CPlzRs::CheckIndexes() { return HasIndex(*this, "Primary") || CreateIndexes(); }

bool CPlzRs::CreateIndexes() { return CreatePrimaryIndex(*this); }

void CPlzRs::ResetFields() {
    Id = 0;
    Nation = "A";
    Plz.clear();
    Ort.clear();
}

bool CPlzRs::Exchange(int direction) {
    if (direction == kRead) {
        ResetFields();
        GetFieldLong("Id", Id);
        GetFieldText("Nation", Nation);
        GetFieldText("Plz", Plz);
        GetFieldText("Ort", Ort);
    } else if (direction == kWrite) {
        SetFieldText("Nation", Nation);
        SetFieldText("Plz", Plz);
        SetFieldText("Ort", Ort);
    }
    return true;
}

bool CPlzRs::AddRecord(bool showError) { return AddFromBuffer(*this, showError); }

bool CPlzRs::MoveFirstRecord(bool showError) { return MoveFirstAndRead(*this, showError); }
