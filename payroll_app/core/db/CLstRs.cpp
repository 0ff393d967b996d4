#include "payroll_app/core/db/CLstRs.h"

#include "payroll_app/core/db/RecordSetSteps.h"
#include "shared/db/FieldDesc.h"

namespace {

// The columns of Hinzurechnung in table order.
constexpr FieldDesc kFields[] = {
    {0, "Id", dbLong, 0, dbAutoIncrField, 0},
    {0, "AdrId", dbLong, 0, dbFixedField, 0},
    {0, "Jahr", dbInteger, 0, dbFixedField, 0},
    {0, "Zeitraum", dbInteger, 0, dbFixedField, 0},
    {0, "LSttage", dbInteger, 0, dbFixedField, 0},
    {0, "Alleinverdiener", dbInteger, 0, dbFixedField, 0},
    {0, "Steuerpflicht", dbInteger, 0, dbFixedField, 0},
    {0, "Pension", dbInteger, 0, dbFixedField, 0},
    {0, "Bemessung", dbDouble, 0, dbFixedField, 0},
    {0, "Hinzurechnung", dbDouble, 0, dbFixedField, 0},
    {0, "Memo", dbMemo, 0, dbVariableField, 1},
    {-1, "", 0, 0, 0, 0},
};

constexpr ColumnMember<CLstRs, std::int16_t> kShorts[] = {
    {"Jahr", &CLstRs::Jahr},
    {"Zeitraum", &CLstRs::Zeitraum},
    {"LSttage", &CLstRs::LSttage},
    {"Alleinverdiener", &CLstRs::Alleinverdiener},
    {"Pension", &CLstRs::Pension},
    {"Steuerpflicht", &CLstRs::Steuerpflicht},
};

}  // namespace

CLstRs::CLstRs() { ResetFields(); }

CLstRs::CLstRs(CDb& db) : CRs(db) { ResetFields(); }

CLstRs::~CLstRs() = default;

bool CLstRs::OpenTable() { return CRs::OpenTable(kTableName, true); }

bool CLstRs::CheckTable() {
    const int opened = OpenTableCheck(*this, kTableName);
    if (opened == 0) return false;
    // A column or index that cannot be made has shown its box; the check goes on regardless.
    CreateFields();
    CheckIndexes();
    return CloseTableDef(opened);
}

bool CLstRs::CreateFields() {
    CheckFields(kFields);
    return true;
}

bool CLstRs::CheckIndexes() { return HasIndex(*this, "Primary") || CreateIndexes(); }

bool CLstRs::CreateIndexes() { return CreatePrimaryIndex(*this); }

void CLstRs::ResetFields() {
    Id = AdrId = 0;
    ClearColumns(*this, kShorts);
    Bemessung = Hinzurechnung = 0;
    Memo.clear();
}

bool CLstRs::Exchange(int direction) {
    if (direction == kRead) {
        ResetFields();
        // Unlike the other tables, a failed Id read does not end the copy.
        GetFieldLong("Id", Id);
        GetFieldLong("AdrId", AdrId);
        ReadColumns(*this, kShorts);
        GetFieldDouble("Bemessung", Bemessung);
        GetFieldDouble("Hinzurechnung", Hinzurechnung);
        GetFieldText("Memo", Memo);
    } else if (direction == kWrite) {
        SetFieldLong("AdrId", AdrId);
        WriteColumns(*this, kShorts);
        SetFieldDouble("Bemessung", Bemessung);
        SetFieldDouble("Hinzurechnung", Hinzurechnung);
        SetFieldText("Memo", Memo);
    }
    return true;
}

bool CLstRs::DeleteEmployee(std::int32_t adrId) {
    const bool deleted = DeleteMatchingRows("AdrId", adrId, kTableName);
    if (DoMoveFirst(false)) Exchange(kRead);
    return deleted;
}
