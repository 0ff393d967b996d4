#include "payroll_app/core/db/CAufRs.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/db/CDb.h"
#include "payroll_app/core/db/RecordSetSteps.h"
#include "shared/db/FieldDesc.h"

using platform::dao::Value;

namespace {

// The 16-bit columns: recalculated month, billing month and both SV symbols. The calculator
// holds them in 32 bits.
struct ShortColumn {
    const char* column;
    std::int16_t CAufRs::*member;
    int CTarvCalc::*calc;
};

// An amount or base column, the calculator member of the same name, whether a billing month
// sums it, and the first row version that holds it (older rows read it as 0).
struct DoubleColumn {
    const char* column;
    double CAufRs::*member;
    double CTarvCalc::*calc;
    bool summed;
    int since;
};

// In table order, which is also the order a new table receives them.
constexpr ShortColumn kShorts[] = {
    {"AufrollungJahr", &CAufRs::AufrollungJahr, &CTarvCalc::AufrollungJahr},
    {"AufrollungMonat", &CAufRs::AufrollungMonat, &CTarvCalc::AufrollungMonat},
    {"AufrollungAbrJahr", &CAufRs::AufrollungAbrJahr, &CTarvCalc::AufrollungAbrJahr},
    {"AufrollungAbrMonat", &CAufRs::AufrollungAbrMonat, &CTarvCalc::AufrollungAbrMonat},
    {"AufrollungSVSymbolalt", &CAufRs::AufrollungSVSymbolalt, &CTarvCalc::AufrollungSVSymbolalt},
    {"AufrollungSVSymbolneu", &CAufRs::AufrollungSVSymbolneu, &CTarvCalc::AufrollungSVSymbolneu},
};

// In table order, between the 16-bit columns and Version.
constexpr DoubleColumn kDoubles[] = {
    {"AufrollungDBBemalt", &CAufRs::AufrollungDBBemalt, &CTarvCalc::AufrollungDBBemalt, true, 0},
    {"AufrollungDZBemalt", &CAufRs::AufrollungDZBemalt, &CTarvCalc::AufrollungDZBemalt, true, 0},
    {"AufrollungKomstBemalt", &CAufRs::AufrollungKomstBemalt, &CTarvCalc::AufrollungKomstBemalt, true, 0},
    {"AufrollungDBalt", &CAufRs::AufrollungDBalt, &CTarvCalc::AufrollungDBalt, true, 0},
    {"AufrollungDZalt", &CAufRs::AufrollungDZalt, &CTarvCalc::AufrollungDZalt, true, 0},
    {"AufrollungKomstalt", &CAufRs::AufrollungKomstalt, &CTarvCalc::AufrollungKomstalt, true, 0},
    {"AufrollungUBahnalt", &CAufRs::AufrollungUBahnalt, &CTarvCalc::AufrollungUBahnalt, true, 0},
    {"AufrollungDBBemneu", &CAufRs::AufrollungDBBemneu, &CTarvCalc::AufrollungDBBemneu, true, 0},
    {"AufrollungKomstBemneu", &CAufRs::AufrollungKomstBemneu, &CTarvCalc::AufrollungKomstBemneu, true, 0},
    {"AufrollungDZBemneu", &CAufRs::AufrollungDZBemneu, &CTarvCalc::AufrollungDZBemneu, true, 0},
    {"AufrollungDBneu", &CAufRs::AufrollungDBneu, &CTarvCalc::AufrollungDBneu, true, 0},
    {"AufrollungDZneu", &CAufRs::AufrollungDZneu, &CTarvCalc::AufrollungDZneu, true, 0},
    {"AufrollungKomstneu", &CAufRs::AufrollungKomstneu, &CTarvCalc::AufrollungKomstneu, true, 0},
    {"AufrollungUBahnneu", &CAufRs::AufrollungUBahnneu, &CTarvCalc::AufrollungUBahnneu, true, 0},
    {"AufrollungLStBemalt", &CAufRs::AufrollungLStBemalt, &CTarvCalc::AufrollungLStBemalt, true, 0},
    {"AufrollungLStSZBemalt", &CAufRs::AufrollungLStSZBemalt, &CTarvCalc::AufrollungLStSZBemalt, true, 0},
    {"AufrollungLStalt", &CAufRs::AufrollungLStalt, &CTarvCalc::AufrollungLStalt, true, 0},
    {"AufrollungLStSZalt", &CAufRs::AufrollungLStSZalt, &CTarvCalc::AufrollungLStSZalt, true, 0},
    {"AufrollungLStBemneu", &CAufRs::AufrollungLStBemneu, &CTarvCalc::AufrollungLStBemneu, true, 0},
    {"AufrollungLStSZBemneu", &CAufRs::AufrollungLStSZBemneu, &CTarvCalc::AufrollungLStSZBemneu, true, 0},
    {"AufrollungLStneu", &CAufRs::AufrollungLStneu, &CTarvCalc::AufrollungLStneu, true, 0},
    {"AufrollungLStSZneu", &CAufRs::AufrollungLStSZneu, &CTarvCalc::AufrollungLStSZneu, true, 0},
    {"AufrollungSVBemalt", &CAufRs::AufrollungSVBemalt, &CTarvCalc::AufrollungSVBemalt, true, 0},
    {"AufrollungSVSZBemalt", &CAufRs::AufrollungSVSZBemalt, &CTarvCalc::AufrollungSVSZBemalt, true, 0},
    {"AufrollungSValt", &CAufRs::AufrollungSValt, &CTarvCalc::AufrollungSValt, true, 0},
    {"AufrollungSVSZalt", &CAufRs::AufrollungSVSZalt, &CTarvCalc::AufrollungSVSZalt, true, 0},
    {"AufrollungSVBemneu", &CAufRs::AufrollungSVBemneu, &CTarvCalc::AufrollungSVBemneu, true, 0},
    {"AufrollungSVSZBemneu", &CAufRs::AufrollungSVSZBemneu, &CTarvCalc::AufrollungSVSZBemneu, true, 0},
    {"AufrollungSVneu", &CAufRs::AufrollungSVneu, &CTarvCalc::AufrollungSVneu, true, 0},
    {"AufrollungSVSZneu", &CAufRs::AufrollungSVSZneu, &CTarvCalc::AufrollungSVSZneu, true, 0},
    {"AufrollungSVBuakneu", &CAufRs::AufrollungSVBuakneu, &CTarvCalc::AufrollungSVBuakneu, true, 2},
    {"AufrollungSVBuakalt", &CAufRs::AufrollungSVBuakalt, &CTarvCalc::AufrollungSVBuakalt, true, 2},
    {"AufrollungDbBuakneu", &CAufRs::AufrollungDbBuakneu, &CTarvCalc::AufrollungDbBuakneu, true, 4},
    {"AufrollungDbBuakalt", &CAufRs::AufrollungDbBuakalt, &CTarvCalc::AufrollungDbBuakalt, true, 4},
    {"AufrollungDzBuakneu", &CAufRs::AufrollungDzBuakneu, &CTarvCalc::AufrollungDzBuakneu, true, 3},
    {"AufrollungDzBuakalt", &CAufRs::AufrollungDzBuakalt, &CTarvCalc::AufrollungDzBuakalt, true, 3},
    {"AufrollungKommStBuakneu", &CAufRs::AufrollungKommStBuakneu, &CTarvCalc::AufrollungKommStBuakneu, true, 3},
    {"AufrollungKommStBuakalt", &CAufRs::AufrollungKommStBuakalt, &CTarvCalc::AufrollungKommStBuakalt, true, 3},
    {"AufrollungAVBemAlt", &CAufRs::AufrollungAVBemAlt, &CTarvCalc::AufrollungAVBemAlt, false, 1},
    {"AufrollungAVSZBemAlt", &CAufRs::AufrollungAVSZBemAlt, &CTarvCalc::AufrollungAVSZBemAlt, false, 1},
    {"AufrollungAVBemNeu", &CAufRs::AufrollungAVBemNeu, &CTarvCalc::AufrollungAVBemNeu, false, 1},
    {"AufrollungAVSZBemNeu", &CAufRs::AufrollungAVSZBemNeu, &CTarvCalc::AufrollungAVSZBemNeu, false, 1},
    {"AufrollungAVErhAlt", &CAufRs::AufrollungAVErhAlt, &CTarvCalc::AufrollungAVErhAlt, false, 1},
    {"AufrollungAVSZErhAlt", &CAufRs::AufrollungAVSZErhAlt, &CTarvCalc::AufrollungAVSZErhAlt, false, 1},
    {"AufrollungAVErhNeu", &CAufRs::AufrollungAVErhNeu, &CTarvCalc::AufrollungAVErhNeu, false, 1},
    {"AufrollungAVSZErhNeu", &CAufRs::AufrollungAVSZErhNeu, &CTarvCalc::AufrollungAVSZErhNeu, false, 1},
    {"AufrollungSVDGDGBemAlt", &CAufRs::AufrollungSVDGDGBemAlt, &CTarvCalc::AufrollungSVDGDGBemAlt, false, 1},
    {"AufrollungSVDGDGSZBemAlt", &CAufRs::AufrollungSVDGDGSZBemAlt, &CTarvCalc::AufrollungSVDGDGSZBemAlt, false, 1},
    {"AufrollungSVDGDGBemNeu", &CAufRs::AufrollungSVDGDGBemNeu, &CTarvCalc::AufrollungSVDGDGBemNeu, false, 1},
    {"AufrollungSVDGDGSZBemNeu", &CAufRs::AufrollungSVDGDGSZBemNeu, &CTarvCalc::AufrollungSVDGDGSZBemNeu, false, 1},
    {"AufrollungN25aAlt", &CAufRs::AufrollungN25aAlt, &CTarvCalc::AufrollungN25aAlt, false, 1},
    {"AufrollungN25aNeu", &CAufRs::AufrollungN25aNeu, &CTarvCalc::AufrollungN25aNeu, false, 1},
    {"AufrollungN25bAlt", &CAufRs::AufrollungN25bAlt, &CTarvCalc::AufrollungN25bAlt, false, 1},
    {"AufrollungN25bNeu", &CAufRs::AufrollungN25bNeu, &CTarvCalc::AufrollungN25bNeu, false, 1},
    {"AufrollungN25cAlt", &CAufRs::AufrollungN25cAlt, &CTarvCalc::AufrollungN25cAlt, false, 1},
    {"AufrollungN25cNeu", &CAufRs::AufrollungN25cNeu, &CTarvCalc::AufrollungN25cNeu, false, 1},
    {"AufrollungN25dAlt", &CAufRs::AufrollungN25dAlt, &CTarvCalc::AufrollungN25dAlt, false, 7},
    {"AufrollungN25dNeu", &CAufRs::AufrollungN25dNeu, &CTarvCalc::AufrollungN25dNeu, false, 7},
    {"AufrollungN25eAlt", &CAufRs::AufrollungN25eAlt, &CTarvCalc::AufrollungN25eAlt, false, 7},
    {"AufrollungN25eNeu", &CAufRs::AufrollungN25eNeu, &CTarvCalc::AufrollungN25eNeu, false, 7},
    {"AufrollungDGSVSZneu", &CAufRs::AufrollungDGSVSZneu, &CTarvCalc::AufrollungDGSVSZneu, true, 0},
    {"AufrollungDGSVneu", &CAufRs::AufrollungDGSVneu, &CTarvCalc::AufrollungDGSVneu, true, 0},
    {"AufrollungDGSVSZalt", &CAufRs::AufrollungDGSVSZalt, &CTarvCalc::AufrollungDGSVSZalt, true, 0},
    {"AufrollungDGSValt", &CAufRs::AufrollungDGSValt, &CTarvCalc::AufrollungDGSValt, true, 0},
    {"AufrollungDGSVBemalt", &CAufRs::AufrollungDGSVBemalt, &CTarvCalc::AufrollungDGSVBemalt, true, 0},
    {"AufrollungDGSVSZBemalt", &CAufRs::AufrollungDGSVSZBemalt, &CTarvCalc::AufrollungDGSVSZBemalt, true, 0},
    {"AufrollungDGSVBemneu", &CAufRs::AufrollungDGSVBemneu, &CTarvCalc::AufrollungDGSVBemneu, true, 0},
    {"AufrollungDGSVSZBemneu", &CAufRs::AufrollungDGSVSZBemneu, &CTarvCalc::AufrollungDGSVSZBemneu, true, 0},
    {"AufrollungN80Neu", &CAufRs::AufrollungN80Neu, &CTarvCalc::AufrollungN80Neu, true, 6},
    {"AufrollungN80Alt", &CAufRs::AufrollungN80Alt, &CTarvCalc::AufrollungN80Alt, true, 6},
    {"AufrollungMVKassealt", &CAufRs::AufrollungMVKassealt, &CTarvCalc::AufrollungMVKassealt, true, 0},
    {"AufrollungMVKasseBemalt", &CAufRs::AufrollungMVKasseBemalt, &CTarvCalc::AufrollungMVKasseBemalt, true, 0},
    {"AufrollungMVKasseneu", &CAufRs::AufrollungMVKasseneu, &CTarvCalc::AufrollungMVKasseneu, true, 0},
    {"AufrollungMVKasseBemneu", &CAufRs::AufrollungMVKasseBemneu, &CTarvCalc::AufrollungMVKasseBemneu, true, 0},
    {"AufrollungSwBemalt", &CAufRs::AufrollungSwBemalt, &CTarvCalc::AufrollungSwBemalt, true, 0},
    {"AufrollungSwalt", &CAufRs::AufrollungSwalt, &CTarvCalc::AufrollungSwalt, true, 0},
    {"AufrollungSwBemneu", &CAufRs::AufrollungSwBemneu, &CTarvCalc::AufrollungSwBemneu, true, 0},
    {"AufrollungSwneu", &CAufRs::AufrollungSwneu, &CTarvCalc::AufrollungSwneu, true, 0},
    {"AufrollungSachbezugalt", &CAufRs::AufrollungSachbezugalt, &CTarvCalc::AufrollungSachbezugalt, true, 0},
    {"AufrollungSachbezugneu", &CAufRs::AufrollungSachbezugneu, &CTarvCalc::AufrollungSachbezugneu, true, 0},
    {"AufrollungAufwandLStFreialt", &CAufRs::AufrollungAufwandLStFreialt, &CTarvCalc::AufrollungAufwandLStFreialt, true, 0},
    {"AufrollungAufwandLStFreineu", &CAufRs::AufrollungAufwandLStFreineu, &CTarvCalc::AufrollungAufwandLStFreineu, true, 0},
    {"AufrollungBruttoalt", &CAufRs::AufrollungBruttoalt, &CTarvCalc::AufrollungBruttoalt, true, 0},
    {"AufrollungBruttoneu", &CAufRs::AufrollungBruttoneu, &CTarvCalc::AufrollungBruttoneu, true, 0},
    {"AufrollungNettoalt", &CAufRs::AufrollungNettoalt, &CTarvCalc::AufrollungNettoalt, true, 0},
    {"AufrollungNettoneu", &CAufRs::AufrollungNettoneu, &CTarvCalc::AufrollungNettoneu, true, 0},
    {"AufrollungNeuFoegBemAlt", &CAufRs::AufrollungNeuFoegBemAlt, &CTarvCalc::AufrollungNeuFoegBemAlt, true, 5},
    {"AufrollungNeuFoegSZBemAlt", &CAufRs::AufrollungNeuFoegSZBemAlt, &CTarvCalc::AufrollungNeuFoegSZBemAlt, true, 5},
    {"AufrollungNeuFoegBemNeu", &CAufRs::AufrollungNeuFoegBemNeu, &CTarvCalc::AufrollungNeuFoegBemNeu, true, 5},
    {"AufrollungNeuFoegSZBemNeu", &CAufRs::AufrollungNeuFoegSZBemNeu, &CTarvCalc::AufrollungNeuFoegSZBemNeu, true, 5},
    {"AufrollungPVBonusBemAlt", &CAufRs::AufrollungPVBonusBemAlt, &CTarvCalc::AufrollungPVBonusBemAlt, true, 8},
    {"AufrollungPVBonusSZBemAlt", &CAufRs::AufrollungPVBonusSZBemAlt, &CTarvCalc::AufrollungPVBonusSZBemAlt, true, 8},
    {"AufrollungPVBonusBemNeu", &CAufRs::AufrollungPVBonusBemNeu, &CTarvCalc::AufrollungPVBonusBemNeu, true, 8},
    {"AufrollungPVBonusSZBemNeu", &CAufRs::AufrollungPVBonusSZBemNeu, &CTarvCalc::AufrollungPVBonusSZBemNeu, true, 8},
};

// Id, AdrId, the 16-bit columns, the doubles and Version, ended by the entry of kind -1.
constexpr auto kFields = [] {
    std::array<FieldDesc, 2 + std::size(kShorts) + std::size(kDoubles) + 1 + 1> list{};
    std::size_t next = 0;
    const auto add = [&](const char* name, std::int16_t type, std::int32_t attributes) {
        FieldDesc& desc = list[next++];
        for (std::size_t i = 0; name[i] != '\0'; ++i) desc.name[i] = name[i];
        desc.type = type;
        desc.attributes = attributes;
    };
    add("Id", dbLong, dbAutoIncrField);
    add("AdrId", dbLong, dbFixedField);
    for (const ShortColumn& c : kShorts) add(c.column, dbInteger, dbFixedField);
    for (const DoubleColumn& c : kDoubles) add(c.column, dbDouble, dbFixedField);
    add("Version", dbInteger, dbFixedField);
    list[next].kind = -1;
    return list;
}();

static_assert(kFields.size() == 104, "Aufrollung has 103 columns");

}  // namespace

CAufRs::CAufRs() { ResetFields(); }

CAufRs::CAufRs(CDb& db) : CRs(db) { ResetFields(); }

CAufRs::~CAufRs() = default;

bool CAufRs::CheckTable() {
    const int opened = OpenTableCheck(*this, kTableName);
    if (opened == 0) return false;
    // A column or index that cannot be made has shown its box; the check goes on regardless.
    CreateFields();
    CheckIndexes();
    return CloseTableDef(opened);
}

void CAufRs::CreateFields() { CheckFields(kFields.data()); }

bool CAufRs::CheckIndexes() { return HasIndex(*this, "Primary") || CreateIndexes(); }

bool CAufRs::CreateIndexes() {
    const auto create = [this](const char* name, std::vector<IndexInfo::Field> fields, bool primary, bool unique) {
        return CreateIndexOf(*this, name, std::move(fields), primary, unique);
    };
    return create("Primary", {{"Id", false}}, true, false) &&
           create("Index2", {{"AufrollungJahr", false}, {"AufrollungMonat", false}}, false, false) &&
           create("Index1", {{"AdrId", false}, {"AufrollungJahr", false}, {"AufrollungMonat", false}, {"Id", false}},
                  false, true);
}

bool CAufRs::OpenTable() { return CRs::OpenTable(kTableName, true); }

bool CAufRs::OpenSql(const std::string& format, const std::vector<Value>& params) {
    return DoOpenOnTable(format, kTableName, true, params);
}

void CAufRs::ResetFields() {
    Id = 0;
    AdrId = 0;
    ClearColumns(*this, kShorts);
    ClearColumns(*this, kDoubles);
}

bool CAufRs::Exchange(int direction) {
    if (direction == kRead) {
        ResetFields();
        if (!GetFieldLong("Id", Id)) return true;
        GetFieldLong("AdrId", AdrId);
        ReadColumns(*this, kShorts);
        ReadColumns(*this, kDoubles);
        // A row from before the Version column reads as version 0.
        std::int32_t version = 0;
        GetFieldLong("Version", version);
        UpgradeVersion(version);
    } else if (direction == kWrite) {
        SetFieldLong("AdrId", AdrId);
        WriteColumns(*this, kShorts);
        WriteColumns(*this, kDoubles);
        SetFieldShort("Version", kVersion);
    }
    return true;
}

void CAufRs::UpgradeVersion(int version) {
    for (const auto& c : kDoubles) {
        if (version < c.since) this->*c.member = 0;
    }
}

bool CAufRs::MoveFirstRecord(bool showError) { return MoveFirstAndRead(*this, showError); }

bool CAufRs::MoveNextRecord(bool showError) { return MoveNextAndRead(*this, showError); }

bool CAufRs::AddRecord(bool showError) { return AddFromBuffer(*this, showError); }

void CAufRs::CopyFromCalc(const CTarvCalc& calc) {
    for (const auto& c : kShorts) this->*c.member = static_cast<std::int16_t>(calc.*c.calc);
    for (const auto& c : kDoubles) this->*c.member = calc.*c.calc;
}

void CAufRs::CopyToCalc(CTarvCalc& calc) const {
    for (const auto& c : kShorts) calc.*c.calc = this->*c.member;
    for (const auto& c : kDoubles) calc.*c.calc = this->*c.member;
}

CTarvCalc& CAufRs::AddToCalc(CTarvCalc& calc) {
    for (const auto& c : kDoubles) {
        if (c.summed) calc.*c.calc += this->*c.member;
        else this->*c.member = 0;
    }
    return calc;
}

bool CAufRs::AddPeriodToCalc(CTarvCalc& calc, int abrJahr, int abrMonat) {
    return SumRows(calc, "SELECT * FROM %s WHERE AufrollungAbrJahr = ? AND AufrollungAbrMonat = ?",
                   {Value(std::int64_t{abrJahr}), Value(std::int64_t{abrMonat})});
}

bool CAufRs::AddEmployeePeriodToCalc(CTarvCalc& calc, std::int32_t adrId, int abrJahr, int abrMonat) {
    return SumRows(calc, "SELECT * FROM %s WHERE AdrId = ? AND AufrollungAbrJahr = ? AND AufrollungAbrMonat = ?",
                   {Value(std::int64_t{adrId}), Value(std::int64_t{abrJahr}), Value(std::int64_t{abrMonat})});
}

bool CAufRs::AddRecalculatedMonthToCalc(CTarvCalc& calc, int jahr, int monat) {
    return SumRows(calc, "SELECT * FROM %s WHERE AufrollungJahr = ? AND AufrollungMonat = ?",
                   {Value(std::int64_t{jahr}), Value(std::int64_t{monat})});
}

bool CAufRs::SumRows(CTarvCalc& calc, const std::string& sql, const std::vector<Value>& params) {
    ResetFields();
    calc.SetAufrollung(0);
    bool found = false;
    if (!OpenSql(sql, params)) return false;
    if (DoMoveFirst(false) && Exchange(kRead)) {
        found = true;
        do {
            AddToCalc(calc);
        } while (DoMoveNext(false) && Exchange(kRead));
    }
    DoClose(true);
    return found;
}

bool CAufRs::HasPeriod(CDb& db, int abrJahr, int abrMonat) {
    return HasRow(db, "SELECT * FROM %s WHERE AufrollungAbrJahr = ? AND AufrollungAbrMonat = ?",
                  {Value(std::int64_t{abrJahr}), Value(std::int64_t{abrMonat})});
}

bool CAufRs::HasEmployeePeriod(CDb& db, std::int32_t adrId, int abrJahr, int abrMonat) {
    return HasRow(db, "SELECT * FROM %s WHERE AdrId = ? AND AufrollungAbrJahr = ? AND AufrollungAbrMonat = ?",
                  {Value(std::int64_t{adrId}), Value(std::int64_t{abrJahr}), Value(std::int64_t{abrMonat})});
}

bool CAufRs::HasRow(CDb& db, const std::string& sql, const std::vector<Value>& params) {
    CAufRs rs(db);
    if (!rs.OpenSql(sql, params)) return false;
    const bool found = rs.DoMoveFirst(false) && rs.Exchange(kRead);
    rs.DoClose(true);
    return found;
}

bool CAufRs::DeleteEmployee(std::int32_t adrId) {
    const bool deleted = DeleteMatchingRows("AdrId", adrId, kTableName);
    if (DoMoveFirst(false)) Exchange(kRead);
    return deleted;
}
