#include "payroll_app/core/db/CKindRs.h"

#include <vector>

#include "payroll_app/core/db/RecordSetSteps.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/Value.h"

using platform::dao::ColumnType;

namespace {

constexpr int kNameSize = 50;
constexpr int kSvnummerSize = 10;

}  // namespace

CKindRs::CKindRs() { ResetFields(); }

CKindRs::CKindRs(CDb& db) : CRs(db) { ResetFields(); }

CKindRs::~CKindRs() = default;

bool CKindRs::OpenForEmployee(std::int32_t adrId, bool showError) {
    return DoOpenOnTable("SELECT * FROM %s WHERE AdrId = ? ORDER BY Geburtsdatum, Id", kTableName, showError,
                         {platform::dao::Value(std::int64_t{adrId})});
}

void CKindRs::ResetFields() {
    Id = AdrId = 0;
    Name.clear();
    Geburtsdatum = 0;
    Svnummer.clear();
    Prozent = 100;
    Von = Bis = 0;
}

bool CKindRs::Exchange(int direction) {
    if (direction == kRead) {
        ResetFields();
        GetFieldLong("Id", Id);
        GetFieldLong("AdrId", AdrId);
        GetFieldText("Name", Name);
        GetFieldLong("Geburtsdatum", Geburtsdatum);
        GetFieldText("Svnummer", Svnummer);
        GetFieldShort("Prozent", Prozent);
        GetFieldLong("Von", Von);
        GetFieldLong("Bis", Bis);
    } else {
        SetFieldLong("AdrId", AdrId);
        SetFieldText("Name", Name);
        SetFieldLong("Geburtsdatum", Geburtsdatum);
        SetFieldText("Svnummer", Svnummer);
        SetFieldShort("Prozent", Prozent);
        SetFieldLong("Von", Von);
        SetFieldLong("Bis", Bis);
    }
    return true;
}

bool CKindRs::AddRecord(bool showError) { return AddFromBuffer(*this, showError); }

bool CKindRs::UpdateRecord(bool showError) { return UpdateFromBuffer(*this, showError); }

void AddKinderTable(platform::dao::Database& db) {
    platform::dao::TableDefinition table = platform::dao::TableDefinition::create(db, CKindRs::kTableName);
    table.addColumn({"Id", ColumnType::Integer32, 0, true});
    table.addColumn({"AdrId", ColumnType::Integer32});
    table.addColumn({"Name", ColumnType::Text, kNameSize});
    table.addColumn({"Geburtsdatum", ColumnType::Integer32});
    table.addColumn({"Svnummer", ColumnType::Text, kSvnummerSize});
    table.addColumn({"Prozent", ColumnType::Integer16});
    table.addColumn({"Von", ColumnType::Integer32});
    table.addColumn({"Bis", ColumnType::Integer32});
    table.createIndex({"Primary", {{"Id"}}, true, true});
    table.createIndex({"AdrId", {{"AdrId"}}});
    table.append();
}

KindText KindOfSlot(platform::dao::Database& db, std::int32_t adrId, int slot, int bornMonth) {
    if (!db.hasTable(CKindRs::kTableName)) return {};
    platform::dao::Statement read = db.prepare(std::string("SELECT Geburtsdatum, Name, Svnummer FROM ") +
                                               CKindRs::kTableName + " WHERE AdrId = ? ORDER BY Geburtsdatum, Id");
    read.bind(1, platform::dao::Value(std::int64_t{adrId}));
    int earlier = 0;
    std::vector<KindText> born;
    while (read.step()) {
        const int month = static_cast<int>(read.columnInt64(0) / 100);
        if (month < bornMonth) ++earlier;
        else if (month == bornMonth) born.push_back({read.columnText(1), read.columnText(2)});
    }
    if (born.empty()) return {};
    const int index = slot - earlier;
    return index >= 0 && index < static_cast<int>(born.size()) ? born[static_cast<std::size_t>(index)] : born.front();
}
