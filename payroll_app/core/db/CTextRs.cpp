#include "payroll_app/core/db/CTextRs.h"

#include "payroll_app/core/db/RecordSetSteps.h"
#include "shared/db/FieldDesc.h"

using platform::dao::Value;

namespace {

// The columns of Texte in table order.
constexpr FieldDesc kFields[] = {
    {0, "Id", dbLong, 0, dbAutoIncrField, 0},
    {0, "Art", dbInteger, 0, dbFixedField, 0},
    {0, "Text", dbText, 30, dbVariableField, 1},
    {0, "Version", dbInteger, 0, dbFixedField, 0},
    {-1, "", 0, 0, 0, 0},
};

// The texts a new table starts with, by kind: 1 bonuses of current pay, 2 hardship and danger
// allowances, 3 benefits in kind (seven lines left empty for the user), 4 items liable to wage
// tax and free of SV, 5 deductions, 10 tax-free and 11 taxable expense allowances.
constexpr struct {
    std::int16_t art;
    const char* text;
} kDefaultTexts[] = {
    {1, "Provision lfd. Bezug"},
    {1, "Prämie lfd. Bezug"},
    {2, "Erschwerniszulage"},
    {2, "Gefahrenzulage"},
    {3, "Freie Verpflegung"},
    {3, ""},
    {3, ""},
    {3, ""},
    {3, ""},
    {3, ""},
    {3, ""},
    {3, ""},
    {3, "Kfz Privatnutzung"},
    {3, "Dienstwohnung"},
    {4, "Fahrkosten Wohnung - Arbeit"},
    {4, "Mankogeld SV. frei"},
    {5, "Akontozahlung"},
    {5, "Darlehens Rückzahlung"},
    {10, "Kilometergeld"},
    {10, "Tagesgeld"},
    {10, "Nächtigungsgeld"},
    {11, "Tagesgeld pflichtig"},
};

}  // namespace

CTextRs::CTextRs() = default;

CTextRs::CTextRs(CDb& db) : CRs(db) {}

CTextRs::~CTextRs() = default;

bool CTextRs::OpenSql(const std::string& format, const std::vector<Value>& params) {
    return DoOpenOnTable(format, kTableName, true, params);
}

bool CTextRs::CheckTable() {
    const int opened = OpenTableCheck(*this, kTableName);
    if (opened == 0) return false;
    if (!CheckFields(kFields)) return false;
    if (!CheckIndexes()) return false;
    if (!CloseTableDef(opened)) return false;
    // Only a table made just now is filled; one that exists stays as it is, even when empty.
    if (opened == 1 && CRs::OpenTable(kTableName, true)) {
        AddDefaultTexts();
        DoClose(true);
    }
    return true;
}

bool CTextRs::CheckIndexes() { return HasIndex(*this, "Primary") || CreateIndexes(); }

bool CTextRs::CreateIndexes() { return CreatePrimaryIndex(*this); }

bool CTextRs::Exchange(int direction) {
    if (direction == kRead) {
        Id = 0;
        Art = 0;
        Text.clear();
        GetFieldLong("Id", Id);
        GetFieldShort("Art", Art);
        GetFieldText("Text", Text);
    } else if (direction == kWrite) {
        SetFieldShort("Art", Art);
        SetFieldText("Text", Text);
    }
    return true;
}

bool CTextRs::AddRecord(bool showError) { return AddFromBuffer(*this, showError); }

bool CTextRs::UpdateRecord(bool showError) { return UpdateFromBuffer(*this, showError); }

bool CTextRs::MoveFirstRecord(bool showError) { return MoveFirstAndRead(*this, showError); }

bool CTextRs::MoveNextRecord(bool showError) { return MoveNextAndRead(*this, showError); }

void CTextRs::AddDefaultTexts() {
    for (const auto& row : kDefaultTexts) {
        Art = row.art;
        Text = row.text;
        if (!DoAddNew(false)) continue;
        SetFieldShort("Art", Art);
        SetFieldText("Text", Text);
        DoUpdate(true);
    }
}

bool CTextRs::OpenKind(int kind) {
    return OpenSql("SELECT * FROM %s WHERE Art = ? ORDER BY Id", {platform::dao::Value(std::int64_t{kind})});
}

std::vector<std::string> CTextRs::LoadKind(int kind, int limit) {
    std::vector<std::string> texts;
    if (limit <= 0 || !OpenKind(kind) || !MoveFirstRecord(true)) return texts;
    do {
        texts.push_back(Text);
    } while (static_cast<int>(texts.size()) < limit && MoveNextRecord(true));
    return texts;
}

bool CTextRs::SaveKind(int kind, const std::vector<std::string>& lines, int maxLines, bool addEmpty) {
    const auto line = [&lines](int n) { return n < static_cast<int>(lines.size()) ? lines[n] : std::string(); };
    if (!OpenKind(kind)) return false;
    int n = 0;
    if (MoveFirstRecord(true)) {
        do {
            Text = line(n);
            if (!UpdateRecord(true)) return false;
            ++n;
        } while (n < maxLines && MoveNextRecord(true));
    }
    for (; n < maxLines; ++n) {
        if (!addEmpty && line(n).empty()) continue;
        Art = static_cast<std::int16_t>(kind);
        Text = line(n);
        if (!AddRecord(true)) return false;
    }
    return true;
}
