#include "payroll_app/core/db/CAdrRs.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CLstRs.h"
#include "payroll_app/core/db/EmployeeColumns.h"
#include "payroll_app/core/db/RecordSetSteps.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Transaction.h"
#include "platform/text/DateTime.h"
#include "platform/ui/HeldMessages.h"
#include "shared/NumericHelpers.h"
#include "shared/db/FieldDesc.h"
#include "shared/db/ShowDaoError.h"

namespace {

// The columns of Adressen in table order, the order a new table receives them in.
constexpr FieldDesc kFields[] = {
    {0, "Id", dbLong, 0, dbAutoIncrField, 0},
    {0, "NextId", dbLong, 0, dbFixedField, 0},
    {0, "Art", dbInteger, 0, dbFixedField, 0},
    {0, "Suchname", dbText, 40, dbVariableField, 1},
    {0, "Suchfeld", dbInteger, 0, dbFixedField, 0},
    {0, "Anrede", dbText, 40, dbVariableField, 1},
    {0, "Titel", dbText, 40, dbVariableField, 1},
    {0, "Name1", dbText, 40, dbVariableField, 1},
    {0, "Name2", dbText, 40, dbVariableField, 1},
    {0, "Name3", dbText, 40, dbVariableField, 1},
    {0, "Strasse", dbText, 40, dbVariableField, 1},
    {0, "Nation", dbText, 5, dbVariableField, 1},
    {0, "Plz", dbText, 15, dbVariableField, 1},
    {0, "Ort", dbText, 40, dbVariableField, 1},
    {0, "Kontakt", dbText, 40, dbVariableField, 1},
    {0, "Telefon1", dbText, 40, dbVariableField, 1},
    {0, "Telefon2", dbText, 40, dbVariableField, 1},
    {0, "Telefon3", dbText, 40, dbVariableField, 1},
    {0, "Email", dbText, 40, dbVariableField, 1},
    {0, "Internet", dbText, 60, dbVariableField, 1},
    {0, "Svsymbol", dbInteger, 0, dbFixedField, 0},
    {0, "Eintritt", dbText, 10, dbVariableField, 1},
    {0, "Austritt", dbText, 10, dbVariableField, 1},
    {0, "Ausgetreten", dbInteger, 0, dbFixedField, 0},
    {0, "Unterbrechungdatum", dbText, 10, dbVariableField, 1},
    {0, "Unterbrechung", dbInteger, 0, dbFixedField, 0},
    {0, "Unterbrechnungsgrund", dbInteger, 0, dbFixedField, 0},
    {0, "Unterbrechungsmvbemessung", dbDouble, 0, dbFixedField, 0},
    {0, "Zukunftsicherungsbetrag", dbDouble, 0, dbFixedField, 0},
    {0, "Stundenlohn", dbInteger, 0, dbFixedField, 0},
    {0, "Bezug", dbDouble, 0, dbFixedField, 0},
    {0, "Altersteilzeit", dbDouble, 0, dbFixedField, 0},
    {0, "Stunden", dbDouble, 0, dbFixedField, 0},
    {0, "Stdlohn", dbDouble, 0, dbFixedField, 0},
    {0, "Geschlecht", dbInteger, 0, dbFixedField, 0},
    {0, "Lohnsteuer", dbInteger, 0, dbFixedField, 0},
    {0, "DBpflichtig", dbInteger, 0, dbFixedField, 0},
    {0, "DZpflichtig", dbInteger, 0, dbFixedField, 0},
    {0, "Kompflichtig", dbInteger, 0, dbFixedField, 0},
    {0, "Svnummer", dbText, 20, dbVariableField, 1},
    {0, "Svnummer2", dbText, 20, dbVariableField, 1},
    {0, "Alleinverdiener", dbInteger, 0, dbFixedField, 0},
    {0, "Kinder", dbInteger, 0, dbFixedField, 0},
    {0, "Alleinerzieher", dbInteger, 0, dbFixedField, 0},
    {0, "SozStellung", dbInteger, 0, dbFixedField, 0},
    {0, "Nachtarbeit", dbInteger, 0, dbFixedField, 0},
    {0, "Pensionist", dbInteger, 0, dbFixedField, 0},
    {0, "Steuerpflicht", dbInteger, 0, dbFixedField, 0},
    {0, "Lstfreibetrag", dbDouble, 0, dbFixedField, 0},
    {0, "Sachbezug", dbDouble, 0, dbFixedField, 0},
    {0, "Wohnung", dbDouble, 0, dbFixedField, 0},
    {0, "KFZ", dbDouble, 0, dbFixedField, 0},
    {0, "FiktiveFahrtkosten", dbDouble, 0, dbFixedField, 0},
    {0, "Trinkgeldpauschale", dbDouble, 0, dbFixedField, 0},
    {0, "Darlehen", dbDouble, 0, dbFixedField, 0},
    {0, "Pendlerpauschale", dbInteger, 0, dbFixedField, 0},
    {0, "Oeffentlich", dbInteger, 0, dbFixedField, 0},
    {0, "Kilometer", dbInteger, 0, dbFixedField, 0},
    {0, "Landarbeiter", dbInteger, 0, dbFixedField, 0},
    {0, "MVKasse", dbInteger, 0, dbFixedField, 0},
    {0, "MVAb", dbText, 10, dbVariableField, 1},
    {0, "eCardAnzahl", dbInteger, 0, dbFixedField, 0},
    {0, "Version", dbInteger, 0, dbFixedField, 0},
    {0, "NeuFoeg", dbInteger, 0, dbFixedField, 0},
    {0, "Buak", dbInteger, 0, dbFixedField, 0},
    {0, "PendlerpauschaleEinschleifung", dbInteger, 0, dbFixedField, 0},
    {0, "KilometerPendlereuro", dbInteger, 0, dbFixedField, 0},
    {0, "PvBonus", dbInteger, 0, dbFixedField, 0},
    {-1, "", 0, 0, 0, 0},
};

static_assert(std::size(kFields) == 69, "Adressen has 68 columns");

// Buffer members by column. Id is read only (the database numbers the rows); Darlehen and
// Version have no member. Each list gives its columns' fresh-row defaults where they are not
// 0 or "" (the settings' values are set apart).
using TextColumn = ColumnMember<CAdrRs, std::string>;
struct ShortColumn {
    const char* column;
    std::int16_t CAdrRs::*member;
    std::int16_t fresh;
};
using DoubleColumn = ColumnMember<CAdrRs, double>;
// A date text and the three parts it is split into.
struct DateColumn {
    const char* column;
    std::string CAdrRs::*text;
    std::int32_t CAdrRs::*year;
    std::int32_t CAdrRs::*month;
    std::int32_t CAdrRs::*day;
};

constexpr TextColumn kTexts[] = {
    {"Suchname", &CAdrRs::Suchname},   {"Anrede", &CAdrRs::Anrede},     {"Titel", &CAdrRs::Titel},
    {"Name1", &CAdrRs::Name1},         {"Name2", &CAdrRs::Name2},       {"Name3", &CAdrRs::Name3},
    {"Strasse", &CAdrRs::Strasse},     {"Nation", &CAdrRs::Nation},     {"Plz", &CAdrRs::Plz},
    {"Ort", &CAdrRs::Ort},             {"Kontakt", &CAdrRs::Kontakt},   {"Telefon1", &CAdrRs::Telefon1},
    {"Telefon2", &CAdrRs::Telefon2},   {"Telefon3", &CAdrRs::Telefon3}, {"Email", &CAdrRs::Email},
    {"Internet", &CAdrRs::Internet},   {"Svnummer", &CAdrRs::Svnummer}, {"Svnummer2", &CAdrRs::Svnummer2},
};

constexpr DateColumn kDates[] = {
    {"Eintritt", &CAdrRs::Eintritt, &CAdrRs::EintrittJahr, &CAdrRs::EintrittMonat, &CAdrRs::EintrittTag},
    {"Austritt", &CAdrRs::Austritt, &CAdrRs::AustrittJahr, &CAdrRs::AustrittMonat, &CAdrRs::AustrittTag},
    {"MVAb", &CAdrRs::MVAb, &CAdrRs::MVAbJahr, &CAdrRs::MVAbMonat, &CAdrRs::MVAbTag},
    {"Unterbrechungdatum", &CAdrRs::Unterbrechungdatum, &CAdrRs::Unterbrechungjahr, &CAdrRs::Unterbrechungmonat,
     &CAdrRs::Unterbrechungtag},
};

// NeuFoeg's fresh value comes from the settings.
constexpr ShortColumn kShorts[] = {
    {"Art", &CAdrRs::Art, 0},
    {"Suchfeld", &CAdrRs::Suchfeld, 1},
    {"Ausgetreten", &CAdrRs::Ausgetreten, 0},
    {"MVKasse", &CAdrRs::MVKasse, 0},
    {"Unterbrechung", &CAdrRs::Unterbrechung, 0},
    {"Unterbrechnungsgrund", &CAdrRs::Unterbrechnungsgrund, -1},
    {"Geschlecht", &CAdrRs::Geschlecht, 0},
    {"Lohnsteuer", &CAdrRs::Lohnsteuer, 1},
    {"DBpflichtig", &CAdrRs::DBpflichtig, 1},
    {"DZpflichtig", &CAdrRs::DZpflichtig, 1},
    {"Kompflichtig", &CAdrRs::Kompflichtig, 1},
    {"Kinder", &CAdrRs::Kinder, 0},
    {"Alleinverdiener", &CAdrRs::Alleinverdiener, 0},
    {"Alleinerzieher", &CAdrRs::Alleinerzieher, 0},
    {"SozStellung", &CAdrRs::SozStellung, 2},
    {"Pensionist", &CAdrRs::Pensionist, 0},
    {"Nachtarbeit", &CAdrRs::Nachtarbeit, 0},
    {"Steuerpflicht", &CAdrRs::Steuerpflicht, 0},
    {"Pendlerpauschale", &CAdrRs::Pendlerpauschale, 0},
    {"Oeffentlich", &CAdrRs::Oeffentlich, 1},
    {"Kilometer", &CAdrRs::Kilometer, 0},
    {"PendlerpauschaleEinschleifung", &CAdrRs::PendlerpauschaleEinschleifung, 0},
    {"KilometerPendlereuro", &CAdrRs::KilometerPendlereuro, 0},
    {"Landarbeiter", &CAdrRs::Landarbeiter, 0},
    {"Stundenlohn", &CAdrRs::Stundenlohn, 0},
    {"eCardAnzahl", &CAdrRs::eCardAnzahl, 0},
    {"NeuFoeg", &CAdrRs::NeuFoeg, 0},
    {"Buak", &CAdrRs::Buak, 0},
    {"PvBonus", &CAdrRs::PvBonus, 0},
};

constexpr DoubleColumn kDoubles[] = {
    {"Unterbrechungsmvbemessung", &CAdrRs::Unterbrechungsmvbemessung},
    {"Zukunftsicherungsbetrag", &CAdrRs::Zukunftsicherungsbetrag},
    {"Bezug", &CAdrRs::Bezug},
    {"Altersteilzeit", &CAdrRs::Altersteilzeit},
    {"Trinkgeldpauschale", &CAdrRs::Trinkgeldpauschale},
    {"Lstfreibetrag", &CAdrRs::Lstfreibetrag},
    {"Sachbezug", &CAdrRs::Sachbezug},
    {"KFZ", &CAdrRs::KFZ},
    {"FiktiveFahrtkosten", &CAdrRs::FiktiveFahrtkosten},
    {"Wohnung", &CAdrRs::Wohnung},
    {"Stdlohn", &CAdrRs::Stdlohn},
    {"Stunden", &CAdrRs::Stunden},
};

// Splits "DD.MM.YYYY" into the three parts; an empty text, or one that is no valid date, gives
// -1 in each.
void SplitDate(CAdrRs& r, const DateColumn& d) {
    platform::DateTime date = platform::DateTime::invalid();
    ParseDateString(date, r.*d.text);
    const bool valid = date.isValid();
    r.*d.year = valid ? date.year() : -1;
    r.*d.month = valid ? date.month() : -1;
    r.*d.day = valid ? date.day() : -1;
}

// Every stored column with its buffer member, for comparing and copying rows column by column.
template <class F>
void ForEachStoredColumn(F&& f) {
    f("NextId", &CAdrRs::NextId);
    for (const auto& c : kTexts) f(c.column, c.member);
    for (const auto& d : kDates) f(d.column, d.text);
    for (const auto& c : kShorts) f(c.column, c.member);
    for (const auto& c : kDoubles) f(c.column, c.member);
    f("Svsymbol", &CAdrRs::Svsymbol);
    f(employee_columns::kAlterspensionPV, &CAdrRs::AlterspensionPV);
    f(employee_columns::kAlterspensionVon, &CAdrRs::AlterspensionVon);
    f(employee_columns::kAlterspensionBis, &CAdrRs::AlterspensionBis);
    f(employee_columns::kFruehererAustritt, &CAdrRs::FruehererAustritt);
}

}  // namespace

CAdrRs::CAdrRs() { ResetFields(); }

CAdrRs::CAdrRs(CDb& db) : CRs(db) { ResetFields(); }

CAdrRs::CAdrRs(const EmployeeSettings* settings) : m_pSettings(settings) { ResetFields(); }

CAdrRs::~CAdrRs() = default;

void CAdrRs::SetSettings(const EmployeeSettings* settings) { m_pSettings = settings; }

int CAdrRs::DefaultSvSymbol() const { return m_pSettings ? m_pSettings->DefaultSvSymbol() : 0; }

int CAdrRs::DefaultNeuFoeg() const { return m_pSettings ? m_pSettings->DefaultNeuFoeg() : 0; }

bool CAdrRs::OpenTable() { return CRs::OpenTable(kTableName, true); }

bool CAdrRs::CheckTable() {
    const int opened = OpenTableCheck(*this, kTableName);
    if (opened == 0) return false;
    CreateFields();
    CheckIndexes();
    if (!CloseTableDef(opened)) return false;
    try {
        AddEmployeeColumns(database());
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
    return true;
}

bool CAdrRs::CreateFields() {
    CheckFields(kFields);
    return true;
}

bool CAdrRs::CheckIndexes() { return HasIndex(*this, "Primary") || CreateIndexes(); }

bool CAdrRs::CreateIndexes() {
    const auto create = [this](const char* name, std::vector<IndexInfo::Field> fields, bool primary, bool unique) {
        return CreateIndexOf(*this, name, std::move(fields), primary, unique);
    };
    return create("Primary", {{"Id", false}}, true, false) &&
           create("Index1", {{"Art", false}, {"Id", false}}, false, true) &&
           create("Index2", {{"Suchname", false}, {"Id", false}}, false, true) &&
           create("Index3", {{"Art", false}, {"Suchname", false}, {"Id", false}}, false, true);
}

void CAdrRs::ResetFields() {
    Id = NextId = 0;
    ClearColumns(*this, kTexts);
    for (const auto& d : kDates) {
        (this->*d.text).clear();
        this->*d.year = this->*d.month = this->*d.day = 0;
    }
    // The provident-fund start that rows without provident-fund data read with.
    MVAbJahr = 2003;
    MVAbMonat = 1;
    MVAbTag = 1;
    for (const auto& c : kShorts) this->*c.member = c.fresh;
    ClearColumns(*this, kDoubles);
    Svsymbol = DefaultSvSymbol();
    NeuFoeg = static_cast<std::int16_t>(DefaultNeuFoeg());
    AlterspensionPV = 0;
    AlterspensionVon.clear();
    AlterspensionBis.clear();
    FruehererAustritt.clear();
}

void CAdrRs::UpgradeVersion(int v) {
    // Each line gives rows written before a release the values of the columns it added.
    if (v == 0) DBpflichtig = DZpflichtig = Kompflichtig = Lohnsteuer;
    if (v <= 1) {
        Unterbrechnungsgrund = -1;
        Unterbrechungsmvbemessung = Zukunftsicherungsbetrag = 0;
    }
    if (v <= 2) Kinder = 0;
    if (v <= 3) {
        Pensionist = Alleinerzieher = 0;
        SozStellung = 2;
        Svnummer2.clear();
    }
    if (v <= 4) {
        MVKasse = 0;
        MVAbJahr = 2003;
        MVAbMonat = 1;
        MVAbTag = 1;
    }
    if (v <= 5) {
        Unterbrechung = 0;
        Unterbrechungdatum.clear();
        Unterbrechungjahr = Unterbrechungmonat = Unterbrechungtag = 0;
    }
    if (v <= 6) Trinkgeldpauschale = 0;
    if (v <= 7) Altersteilzeit = 0;
    if (v <= 8) eCardAnzahl = 0;
    if (v <= 9) FiktiveFahrtkosten = 0;
    if (v <= 10) {
        NeuFoeg = static_cast<std::int16_t>(DefaultNeuFoeg());
        Buak = 0;
    }
    if (v <= 11) PendlerpauschaleEinschleifung = KilometerPendlereuro = 0;
    if (v <= 12) PvBonus = 0;
}

bool CAdrRs::Exchange(int direction) {
    if (direction == kRead) {
        ResetFields();
        if (!GetFieldLong("Id", Id)) return true;
        GetFieldLong("NextId", NextId);
        ReadColumns(*this, kTexts);
        for (const auto& d : kDates) {
            GetFieldText(d.column, this->*d.text);
            SplitDate(*this, d);
        }
        ReadColumns(*this, kShorts);
        ReadColumns(*this, kDoubles);
        GetFieldLong("Svsymbol", Svsymbol);
        GetFieldShort(employee_columns::kAlterspensionPV, AlterspensionPV);
        GetFieldText(employee_columns::kAlterspensionVon, AlterspensionVon);
        GetFieldText(employee_columns::kAlterspensionBis, AlterspensionBis);
        GetFieldText(employee_columns::kFruehererAustritt, FruehererAustritt);
        // A row from before the Version column reads as version 0.
        std::int32_t version = 0;
        GetFieldLong("Version", version);
        UpgradeVersion(version);
    } else if (direction == kWrite) {
        SetFieldLong("NextId", NextId);
        WriteColumns(*this, kTexts);
        for (const auto& d : kDates) SetFieldText(d.column, this->*d.text);
        WriteColumns(*this, kShorts);
        WriteColumns(*this, kDoubles);
        SetFieldLong("Svsymbol", Svsymbol);
        SetFieldShort(employee_columns::kAlterspensionPV, AlterspensionPV);
        SetFieldText(employee_columns::kAlterspensionVon, AlterspensionVon);
        SetFieldText(employee_columns::kAlterspensionBis, AlterspensionBis);
        SetFieldText(employee_columns::kFruehererAustritt, FruehererAustritt);
        SetFieldShort("Version", kVersion);
    }
    return true;
}

bool CAdrRs::AddRecord(bool showError) { return AddFromBuffer(*this, showError); }

bool CAdrRs::UpdateRecord(bool showError) { return UpdateFromBuffer(*this, showError); }

bool CAdrRs::FindById(long id, bool showError) {
    if (!CRs::FindById(id, showError)) return false;
    Exchange(kRead);
    return true;
}

bool CAdrRs::MoveFirstRecord(bool showError) { return MoveFirstAndRead(*this, showError); }

bool CAdrRs::MoveNextRecord(bool showError) { return MoveNextAndRead(*this, showError); }

bool CAdrRs::DeleteCurrentEmployee(bool showError, PayrollRecordSets& payroll) {
    // The employee and the rows of the five payroll tables go together or not at all.
    const platform::ui::HeldMessages held;  // a box of the write waits for its end
    std::optional<platform::dao::Transaction> transaction;
    try {
        transaction.emplace(database());
    } catch (const platform::dao::DatabaseError& error) {
        if (showError) ShowDaoError(error);
        return false;
    }
    // An employee who is still there keeps the payroll rows.
    if (!DoDelete(showError)) return false;
    const std::int32_t id = Id;
    bool deleted = payroll.abr.DeleteEmployee(id) && payroll.erg.DeleteEmployee(id) &&
                   payroll.auf.DeleteEmployee(id) && payroll.abf.DeleteEmployee(id) &&
                   payroll.lst.DeleteEmployee(id);
    if (deleted) {
        try {
            transaction->commit();
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
            deleted = false;
        }
    }
    if (deleted) return true;
    transaction.reset();  // rolls back
    // The sets take their rows again as the file holds them now; the employee stays current.
    for (CRs* set : std::initializer_list<CRs*>{&payroll.abr, &payroll.erg, &payroll.auf, &payroll.abf, &payroll.lst}) {
        set->DoRequery(false);
    }
    DoRequery(false);
    CRs::FindById(id, false);
    return false;
}

bool CAdrRs::IsListed(int year) const { return Ausgetreten == 0 || AustrittJahr >= year; }

void CAdrRs::CopyBuffer(const CAdrRs& from) {
    Id = from.Id;
    ForEachStoredColumn([this, &from](const char*, auto member) { this->*member = from.*member; });
    for (const auto& d : kDates) {
        this->*d.year = from.*d.year;
        this->*d.month = from.*d.month;
        this->*d.day = from.*d.day;
    }
}

CAdrRs::MergeResult CAdrRs::UpdateChangedColumns(const CAdrRs& loaded, const CAdrRs& shown, bool showError) {
    CAdrRs edited;
    edited.CopyBuffer(*this);
    const auto failed = [this, &edited] {
        CopyBuffer(edited);
        return MergeResult::Failed;
    };
    const platform::ui::HeldMessages held;  // a box of the write waits for its end
    std::optional<platform::dao::Transaction> transaction;
    try {
        transaction.emplace(database());
    } catch (const platform::dao::DatabaseError& error) {
        if (showError) ShowDaoError(error);
        return failed();
    }
    // The row as it is on file now, read inside the transaction so that no write slips in between.
    if (!CRs::FindById(edited.Id, showError)) return failed();
    Exchange(kRead);
    std::int16_t version = 0;
    GetFieldShort("Version", version);

    std::vector<const char*> columns;  // to write, with the value the buffer now holds
    bool conflict = false;
    ForEachStoredColumn([&](const char* column, auto member) {
        const auto& mine = edited.*member;
        const bool changedHere = !(mine == shown.*member);
        const bool changedThere = !(this->*member == loaded.*member);
        if (changedHere) {
            if (changedThere && !(this->*member == mine)) conflict = true;
        } else if (changedThere || shown.*member == loaded.*member) {
            return;  // the other user's value, or nothing to write
        }
        if (this->*member == mine) return;
        this->*member = mine;
        columns.push_back(column);
    });
    if (conflict) {
        transaction.reset();
        // The buffer holds the other user's row: with the edit partly taken over it would be a
        // mix of both.
        if (!CRs::FindById(edited.Id, false) || !Exchange(kRead)) return failed();
        return MergeResult::Conflict;
    }
    for (const auto& d : kDates) SplitDate(*this, d);
    const bool upgrade = version < kVersion;
    if (!columns.empty() || upgrade) {
        if (!DoEdit(showError)) return failed();
        if (upgrade) {
            // The columns this format added hold nothing in an older row: all of them are written.
            Exchange(kWrite);
        } else {
            ForEachStoredColumn([&](const char* column, auto member) {
                if (std::find(columns.begin(), columns.end(), column) != columns.end()) {
                    WriteColumn(*this, {column}, this->*member);
                }
            });
        }
        if (!DoUpdate(showError)) return failed();
    }
    try {
        transaction->commit();
    } catch (const platform::dao::DatabaseError& error) {
        if (showError) ShowDaoError(error);
        return failed();
    }
    return MergeResult::Written;
}
