#include "payroll_app/core/db/CErgRs.h"

#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/RecordSetSteps.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/dao/DatabaseError.h"
#include "shared/db/ShowDaoError.h"
#include "shared/db/FieldDesc.h"

using platform::dao::Value;

namespace {

// The columns of Berechnungsergebnis in table order.
constexpr FieldDesc kFields[] = {
    {0, "Id", dbLong, 0, dbAutoIncrField, 0},
    {0, "AdrId", dbLong, 0, dbFixedField, 0},
    {0, "AbrId", dbLong, 0, dbFixedField, 0},
    {0, "Jahr", dbInteger, 0, dbFixedField, 0},
    {0, "Monat", dbInteger, 0, dbFixedField, 0},
    {0, "Abrvon", dbLong, 0, dbFixedField, 0},
    {0, "Abrbis", dbLong, 0, dbFixedField, 0},
    {0, "Bruttobezug", dbDouble, 0, dbFixedField, 0},
    {0, "SV", dbDouble, 0, dbFixedField, 0},
    {0, "LSt", dbDouble, 0, dbFixedField, 0},
    {0, "Abzuegegesamt", dbDouble, 0, dbFixedField, 0},
    {0, "Aufwandentschaedigung", dbDouble, 0, dbFixedField, 0},
    {0, "Nettobezug", dbDouble, 0, dbFixedField, 0},
    {0, "Sonderzahlungstext", dbText, 50, dbVariableField, 1},
    {0, "Bezugstext", dbText, 40, dbVariableField, 1},
    {0, "Text1", dbText, 40, dbVariableField, 1},
    {0, "Text2", dbText, 40, dbVariableField, 1},
    {0, "Text3", dbText, 40, dbVariableField, 1},
    {-1, "", 0, 0, 0, 0},
};

// Id is read only: the database numbers the rows.
constexpr ColumnMember<CErgRs, std::int32_t> kLongs[] = {
    {"AdrId", &CErgRs::AdrId},
    {"AbrId", &CErgRs::AbrId},
    {"Abrvon", &CErgRs::Abrvon},
    {"Abrbis", &CErgRs::Abrbis},
};

constexpr ColumnMember<CErgRs, std::int16_t> kShorts[] = {
    {"Jahr", &CErgRs::Jahr},
    {"Monat", &CErgRs::Monat},
};

constexpr ColumnMember<CErgRs, double> kDoubles[] = {
    {"Bruttobezug", &CErgRs::Bruttobezug},
    {"SV", &CErgRs::SV},
    {"LSt", &CErgRs::LSt},
    {"Abzuegegesamt", &CErgRs::Abzuegegesamt},
    {"Aufwandentschaedigung", &CErgRs::Aufwandentschaedigung},
    {"Nettobezug", &CErgRs::Nettobezug},
};

constexpr ColumnMember<CErgRs, std::string> kTexts[] = {
    {"Sonderzahlungstext", &CErgRs::Sonderzahlungstext},
    {"Bezugstext", &CErgRs::Bezugstext},
    {"Text1", &CErgRs::Text1},
    {"Text2", &CErgRs::Text2},
    {"Text3", &CErgRs::Text3},
};

// The columns WriteBuffer writes, in the order it hands their values over: the members as
// Exchange(kWrite) writes them, then the kept results.
const std::vector<std::string_view>& WrittenColumnNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const auto& c : kLongs) all.push_back(c.column);
        for (const auto& c : kShorts) all.push_back(c.column);
        for (const auto& c : kDoubles) all.push_back(c.column);
        for (const auto& c : kTexts) all.push_back(c.column);
        all.push_back(stored_results::kColumn);
        return all;
    }();
    return names;
}

}  // namespace

CErgRs::CErgRs() { ResetFields(); }

CErgRs::CErgRs(CDb& db) : CRs(db) { ResetFields(); }

CErgRs::~CErgRs() = default;

bool CErgRs::CheckTable() {
    const int opened = OpenTableCheck(*this, kTableName);
    if (opened == 0) return false;
    // A column or index that cannot be made has shown its box; the check goes on regardless.
    CheckFields(kFields);
    if (!HasIndex(*this, "Primary")) CreatePrimaryIndex(*this);
    IndexInfo info;
    if (!GetIndexInfo(kPeriodIndex, info, false) || !info.unique) {
        ResetIndexInfo(info);
        info.name = kPeriodIndex;
        info.fields = {{"AdrId", false}, {"Jahr", false}, {"Monat", false}};
        info.unique = true;
        CreateUniqueIndex(info, kDuplicatesTable);
    }
    if (!CloseTableDef(opened)) return false;
    // The column that keeps each month as billed, and the names of the fields it numbers, once
    // the table's definition is written.
    try {
        AddStoredResultLayout(database());
        AddOpenMonthIndexes(database());
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
    return true;
}

bool CErgRs::OpenTable() { return CRs::OpenTable(kTableName, true); }

bool CErgRs::OpenSql(const std::string& format, const std::vector<Value>& params) {
    return DoOpenOnTable(format, kTableName, true, params);
}

void CErgRs::ResetFields() {
    Id = 0;
    ClearColumns(*this, kLongs);
    ClearColumns(*this, kShorts);
    ClearColumns(*this, kDoubles);
    Sonderzahlungstext = kFreshSonderzahlungstext;
    Bezugstext = kDefaultBezugstext;
    Text1.clear();
    Text2.clear();
    Text3.clear();
}

void CErgRs::ApplyTextDefaults() {
    if (Sonderzahlungstext.empty()) Sonderzahlungstext = kDefaultSonderzahlungstext;
    if (Bezugstext.empty()) Bezugstext = kDefaultBezugstext;
    Text1.clear();
    Text2.clear();
    Text3.clear();
}

bool CErgRs::Exchange(int direction) {
    if (direction == kRead) {
        ResetFields();
        GetFieldLong("Id", Id);
        ReadColumns(*this, kLongs);
        ReadColumns(*this, kShorts);
        ReadColumns(*this, kDoubles);
        ReadColumns(*this, kTexts);
        ApplyTextDefaults();
    } else if (direction == kWrite) {
        ApplyTextDefaults();
        WriteColumns(*this, kLongs);
        WriteColumns(*this, kShorts);
        WriteColumns(*this, kDoubles);
        WriteColumns(*this, kTexts);
    }
    return true;
}

bool CErgRs::WriteBuffer(bool edit, bool showError, std::string_view results, bool& carried) {
    carried = false;
    if (!(edit ? DoEdit(showError) : DoAddNew(showError))) return false;
    const std::vector<std::string_view>& names = WrittenColumnNames();
    const std::vector<std::size_t>& at =
        ColumnPositions(&names, names.size(), [&names](std::size_t i) { return names[i]; });
    // Straight from the members when every column is there once; else through the setters, and
    // the kept results as far as the table has their column.
    if (!EachColumnOnce(at)) {
        Exchange(kWrite);
        carried = SetFieldBlob(stored_results::kColumn, std::string(results));
        return DoUpdate(showError);
    }
    ApplyTextDefaults();
    carried = true;
    return WriteDirect(
        &names, at,
        [this, results](DirectRow& row) {
            for (const auto& c : kLongs) row.Long(this->*c.member);
            for (const auto& c : kShorts) row.Long(this->*c.member);
            for (const auto& c : kDoubles) row.Double(this->*c.member);
            for (const auto& c : kTexts) row.Text(this->*c.member);
            row.Blob(results);
        },
        showError);
}

bool CErgRs::FindPeriod(std::int32_t adrId, int jahr, int monat, bool showError) {
    return FindPeriodAndRead(*this, adrId, jahr, monat, showError);
}

bool CErgRs::AddRecord(bool showError) { return AddFromBuffer(*this, showError); }

bool CErgRs::UpdateRecord(bool showError) { return UpdateFromBuffer(*this, showError); }

bool CErgRs::DeleteCurrent(bool showError) { return DoDelete(showError); }

bool CErgRs::DeleteEmployee(std::int32_t adrId) {
    const bool deleted = DeleteMatchingRows("AdrId", adrId, kTableName);
    if (DoMoveFirst(false)) Exchange(kRead);
    return deleted;
}
