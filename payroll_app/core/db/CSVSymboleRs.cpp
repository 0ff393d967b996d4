#include "payroll_app/core/db/CSVSymboleRs.h"

#include "payroll_app/core/db/RecordSetSteps.h"
#include "shared/db/FieldDesc.h"

namespace {

// The columns of SVSymbole in table order.
constexpr FieldDesc kFields[] = {
    {0, "Id", dbLong, 0, dbAutoIncrField, 0},
    {0, "Jahr", dbInteger, 0, dbFixedField, 0},
    {0, "Monat", dbInteger, 0, dbFixedField, 0},
    {0, "Text", dbText, 30, dbVariableField, 1},
    {0, "DNSV", dbDouble, 0, dbFixedField, 0},
    {0, "DNSVSZ", dbDouble, 0, dbFixedField, 0},
    {0, "DNZurechnung", dbDouble, 0, dbFixedField, 0},
    {0, "DNNebenabgaben", dbDouble, 0, dbFixedField, 0},
    {0, "DGSV", dbDouble, 0, dbFixedField, 0},
    {0, "DGSVSZ", dbDouble, 0, dbFixedField, 0},
    {0, "DGZurechnung", dbDouble, 0, dbFixedField, 0},
    {0, "DGNebenabgaben", dbDouble, 0, dbFixedField, 0},
    {0, "Version", dbInteger, 0, dbFixedField, 0},
    {0, "IE", dbInteger, 0, dbFixedField, 0},
    {0, "KU", dbInteger, 0, dbFixedField, 0},
    {0, "WF", dbInteger, 0, dbFixedField, 0},
    {0, "LKU", dbInteger, 0, dbFixedField, 0},
    {0, "NB", dbInteger, 0, dbFixedField, 0},
    {0, "SW", dbInteger, 0, dbFixedField, 0},
    {0, "AV", dbInteger, 0, dbFixedField, 0},
    {0, "KV", dbInteger, 0, dbFixedField, 0},
    {0, "PV", dbInteger, 0, dbFixedField, 0},
    {0, "UV", dbInteger, 0, dbFixedField, 0},
    {-1, "", 0, 0, 0, 0},
};

// The eight percentages in column order.
constexpr struct {
    const char* column;
    double CSVSymboleRs::*field;
} kPercentages[] = {
    {"DNSV", &CSVSymboleRs::DNSV},
    {"DNSVSZ", &CSVSymboleRs::DNSVSZ},
    {"DNZurechnung", &CSVSymboleRs::DNZurechnung},
    {"DNNebenabgaben", &CSVSymboleRs::DNNebenabgaben},
    {"DGSV", &CSVSymboleRs::DGSV},
    {"DGSVSZ", &CSVSymboleRs::DGSVSZ},
    {"DGZurechnung", &CSVSymboleRs::DGZurechnung},
    {"DGNebenabgaben", &CSVSymboleRs::DGNebenabgaben},
};

// The ten liability flags in the order they are read and written.
constexpr struct {
    const char* column;
    std::int32_t CSVSymboleRs::*field;
} kFlags[] = {
    {"IE", &CSVSymboleRs::IE},   {"KU", &CSVSymboleRs::KU}, {"WF", &CSVSymboleRs::WF}, {"LKU", &CSVSymboleRs::LKU},
    {"NB", &CSVSymboleRs::NB},   {"SW", &CSVSymboleRs::SW}, {"AV", &CSVSymboleRs::AV}, {"KV", &CSVSymboleRs::KV},
    {"PV", &CSVSymboleRs::PV},   {"UV", &CSVSymboleRs::UV},
};

}  // namespace

CSVSymboleRs::CSVSymboleRs() { ResetFields(); }

CSVSymboleRs::~CSVSymboleRs() = default;

bool CSVSymboleRs::OpenTable() { return CRs::OpenTable(kTableName, true); }

bool CSVSymboleRs::CheckTable() {
    const int opened = OpenTableCheck(*this, kTableName);
    if (opened == 0) return false;
    if (!CheckFields(kFields)) return false;
    if (!CheckIndexes()) return false;
    if (!CloseTableDef(opened)) return false;
    if (opened == 1 && CRs::OpenTable(kTableName, true)) DoClose(true);
    return true;
}

bool CSVSymboleRs::CheckIndexes() { return HasIndex(*this, "Primary") || CreateIndexes(); }

bool CSVSymboleRs::CreateIndexes() { return CreatePrimaryIndex(*this, true); }

void CSVSymboleRs::ResetFields() {
    Id = 0;
    Jahr = Monat = 0;
    Text.clear();
    for (const auto& p : kPercentages) this->*p.field = 0;
    for (const auto& f : kFlags) this->*f.field = 0;
}

void CSVSymboleRs::UpgradeVersion(int version) {
    // Version 0 rows had no liability flags, version 1 rows only IE, KU and WF.
    if (version == 0) {
        for (const auto& f : kFlags) this->*f.field = 0;
    } else if (version == 1) {
        LKU = NB = SW = AV = KV = PV = UV = 0;
    }
}

bool CSVSymboleRs::Exchange(int direction) {
    if (direction == kRead) {
        ResetFields();
        GetFieldLong("Id", Id);
        GetFieldShort("Jahr", Jahr);
        GetFieldShort("Monat", Monat);
        GetFieldText("Text", Text);
        for (const auto& p : kPercentages) GetFieldDouble(p.column, this->*p.field);
        // A row from before the Version column has none and reads as version 0.
        std::int16_t version = 0;
        GetFieldShort("Version", version);
        for (const auto& f : kFlags) GetFieldLong(f.column, this->*f.field);
        UpgradeVersion(version);
    } else {
        SetFieldShort("Jahr", Jahr);
        SetFieldShort("Monat", Monat);
        SetFieldText("Text", Text);
        for (const auto& p : kPercentages) SetFieldDouble(p.column, this->*p.field);
        for (const auto& f : kFlags) SetFieldLong(f.column, this->*f.field);
        SetFieldShort("Version", kVersion);
    }
    return true;
}

bool CSVSymboleRs::AddRecord(bool showError) { return AddFromBuffer(*this, showError); }

bool CSVSymboleRs::UpdateRecord(bool showError) { return UpdateFromBuffer(*this, showError); }

bool CSVSymboleRs::FindById(long id, bool showError) {
    if (!CRs::FindById(id, showError)) return false;
    Exchange(kRead);
    return true;
}
