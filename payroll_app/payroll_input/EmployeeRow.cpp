#include "payroll_app/payroll_input/EmployeeRow.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <string>
#include <variant>

#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/EmployeeColumns.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Database.h"
#include "platform/text/DateTime.h"
#include "shared/NumericHelpers.h"

EmployeeMasterData EmployeeRowOf(const CAdrRs& rs) {
    EmployeeMasterData e;
    e.Id = rs.Id;
    e.Svsymbol = rs.Svsymbol;
    e.PvBonus = rs.PvBonus;
    e.Alleinverdiener = rs.Alleinverdiener;
    e.Alleinerzieher = rs.Alleinerzieher;
    e.Kinder = rs.Kinder;
    e.Pensionist = rs.Pensionist;
    e.Nachtarbeit = rs.Nachtarbeit;
    e.Steuerpflicht = rs.Steuerpflicht;
    e.Lstfreibetrag = rs.Lstfreibetrag;
    e.Altersteilzeit = rs.Altersteilzeit;
    e.Zukunftsicherungsbetrag = rs.Zukunftsicherungsbetrag;
    e.NeuFoeg = rs.NeuFoeg;
    e.Buak = rs.Buak;
    e.MVKasse = rs.MVKasse;
    e.MVAbJahr = rs.MVAbJahr;
    e.MVAbMonat = rs.MVAbMonat;
    e.MVAbTag = rs.MVAbTag;
    e.Unterbrechung = rs.Unterbrechung;
    e.Unterbrechungjahr = rs.Unterbrechungjahr;
    e.Unterbrechungmonat = rs.Unterbrechungmonat;
    e.Unterbrechungtag = rs.Unterbrechungtag;
    e.Unterbrechnungsgrund = rs.Unterbrechnungsgrund;
    e.Unterbrechungsmvbemessung = rs.Unterbrechungsmvbemessung;
    e.Pendlerpauschale = rs.Pendlerpauschale;
    e.Oeffentlich = rs.Oeffentlich;
    e.Kilometer = rs.Kilometer;
    e.PendlerpauschaleEinschleifung = rs.PendlerpauschaleEinschleifung;
    e.KilometerPendlereuro = rs.KilometerPendlereuro;
    e.Lohnsteuer = rs.Lohnsteuer;
    e.DBpflichtig = rs.DBpflichtig;
    e.DZpflichtig = rs.DZpflichtig;
    e.Kompflichtig = rs.Kompflichtig;
    e.Landarbeiter = rs.Landarbeiter;
    e.AlterspensionPV = rs.AlterspensionPV;
    e.AlterspensionVon = rs.AlterspensionVon;
    e.AlterspensionBis = rs.AlterspensionBis;
    e.FruehererAustritt = rs.FruehererAustritt;
    e.Bezug = rs.Bezug;
    e.Stunden = rs.Stunden;
    e.Stdlohn = rs.Stdlohn;
    e.Sachbezug = rs.Sachbezug;
    e.KFZ = rs.KFZ;
    e.Wohnung = rs.Wohnung;
    e.FiktiveFahrtkosten = rs.FiktiveFahrtkosten;
    e.Trinkgeldpauschale = rs.Trinkgeldpauschale;
    e.eCardAnzahl = rs.eCardAnzahl;
    e.Ausgetreten = rs.Ausgetreten;
    e.Eintritt = rs.Eintritt;
    e.EintrittJahr = rs.EintrittJahr;
    e.EintrittMonat = rs.EintrittMonat;
    e.EintrittTag = rs.EintrittTag;
    e.Austritt = rs.Austritt;
    e.AustrittJahr = rs.AustrittJahr;
    e.AustrittMonat = rs.AustrittMonat;
    e.AustrittTag = rs.AustrittTag;
    e.Strasse = rs.Strasse;
    e.Plz = rs.Plz;
    e.Ort = rs.Ort;
    return e;
}

namespace {

using platform::dao::Value;

// How the record set holds a column in its buffer, which decides how a stored value converts.
enum class Held { Short, Long, Amount, Text, Date };

// A column of Adressen a month takes and the member of the value it fills; a date fills its text
// and the three parts.
struct EmployeeColumn {
    const char* name;
    Held held;
    int EmployeeMasterData::*whole = nullptr;
    double EmployeeMasterData::*amount = nullptr;
    std::string EmployeeMasterData::*text = nullptr;
    int EmployeeMasterData::*year = nullptr;
    int EmployeeMasterData::*month = nullptr;
    int EmployeeMasterData::*day = nullptr;
    bool settingsDefault = false;  // an empty column reads as the settings say
};

using E = EmployeeMasterData;
constexpr EmployeeColumn Short(const char* name, int E::*member) { return {name, Held::Short, member}; }
constexpr EmployeeColumn Amount(const char* name, double E::*member) {
    return {name, Held::Amount, nullptr, member};
}
constexpr EmployeeColumn Text(const char* name, std::string E::*member) {
    return {name, Held::Text, nullptr, nullptr, member};
}
constexpr EmployeeColumn Date(const char* name, std::string E::*member, int E::*year, int E::*month, int E::*day) {
    return {name, Held::Date, nullptr, nullptr, member, year, month, day};
}

// Every member EmployeeRowOf fills but the Id, as CAdrRs holds its column.
const EmployeeColumn kColumns[] = {
    {"Svsymbol", Held::Long, &E::Svsymbol, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    Short("PvBonus", &E::PvBonus),
    Short("Alleinverdiener", &E::Alleinverdiener),
    Short("Alleinerzieher", &E::Alleinerzieher),
    Short("Kinder", &E::Kinder),
    Short("Pensionist", &E::Pensionist),
    Short("Nachtarbeit", &E::Nachtarbeit),
    Short("Steuerpflicht", &E::Steuerpflicht),
    Amount("Lstfreibetrag", &E::Lstfreibetrag),
    Amount("Altersteilzeit", &E::Altersteilzeit),
    Amount("Zukunftsicherungsbetrag", &E::Zukunftsicherungsbetrag),
    {"NeuFoeg", Held::Short, &E::NeuFoeg, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    Short("Buak", &E::Buak),
    Short("MVKasse", &E::MVKasse),
    Date("MVAb", nullptr, &E::MVAbJahr, &E::MVAbMonat, &E::MVAbTag),
    Short("Unterbrechung", &E::Unterbrechung),
    Date("Unterbrechungdatum", nullptr, &E::Unterbrechungjahr, &E::Unterbrechungmonat, &E::Unterbrechungtag),
    Short("Unterbrechnungsgrund", &E::Unterbrechnungsgrund),
    Amount("Unterbrechungsmvbemessung", &E::Unterbrechungsmvbemessung),
    Short("Pendlerpauschale", &E::Pendlerpauschale),
    Short("Oeffentlich", &E::Oeffentlich),
    Short("Kilometer", &E::Kilometer),
    Short("PendlerpauschaleEinschleifung", &E::PendlerpauschaleEinschleifung),
    Short("KilometerPendlereuro", &E::KilometerPendlereuro),
    Short("Lohnsteuer", &E::Lohnsteuer),
    Short("DBpflichtig", &E::DBpflichtig),
    Short("DZpflichtig", &E::DZpflichtig),
    Short("Kompflichtig", &E::Kompflichtig),
    Short("Landarbeiter", &E::Landarbeiter),
    Short(employee_columns::kAlterspensionPV, &E::AlterspensionPV),
    Text(employee_columns::kAlterspensionVon, &E::AlterspensionVon),
    Text(employee_columns::kAlterspensionBis, &E::AlterspensionBis),
    Text(employee_columns::kFruehererAustritt, &E::FruehererAustritt),
    Amount("Bezug", &E::Bezug),
    Amount("Stunden", &E::Stunden),
    Amount("Stdlohn", &E::Stdlohn),
    Amount("Sachbezug", &E::Sachbezug),
    Amount("KFZ", &E::KFZ),
    Amount("Wohnung", &E::Wohnung),
    Amount("FiktiveFahrtkosten", &E::FiktiveFahrtkosten),
    Amount("Trinkgeldpauschale", &E::Trinkgeldpauschale),
    Short("eCardAnzahl", &E::eCardAnzahl),
    Short("Ausgetreten", &E::Ausgetreten),
    Date("Eintritt", &E::Eintritt, &E::EintrittJahr, &E::EintrittMonat, &E::EintrittTag),
    Date("Austritt", &E::Austritt, &E::AustrittJahr, &E::AustrittMonat, &E::AustrittTag),
    Text("Strasse", &E::Strasse),
    Text("Plz", &E::Plz),
    Text("Ort", &E::Ort),
};
constexpr std::size_t kColumnCount = std::size(kColumns);
constexpr std::size_t kFirst = 2;  // after the row format and the search name

// The row format whose rows read as they are stored; older ones take the upgrade's values.
constexpr std::int64_t kPlainVersion = CAdrRs::kVersion;

// As the record set converts a stored value into a member of its own width; false where the set
// would report a mismatch. An empty column keeps the value given.
template <class Width>
bool Convert(const Value& stored, int& out) {
    Width value = static_cast<Width>(out);
    if (!CRs::TakeValue(stored, value)) return false;
    out = value;
    return true;
}

// "DD.MM.YYYY" into its parts, -1 each for an empty text or one that is no valid date.
void SplitDate(const std::string& text, int& year, int& month, int& day) {
    platform::DateTime date = platform::DateTime::invalid();
    ParseDateString(date, text);
    const bool valid = date.isValid();
    year = valid ? date.year() : -1;
    month = valid ? date.month() : -1;
    day = valid ? date.day() : -1;
}

}  // namespace

EmployeeRowReader::EmployeeRowReader(CAdrRs& set) : m_set(set) {
    CAdrRs fresh;  // the fresh-row values, without settings (the two they decide go through the set)
    m_fresh = EmployeeRowOf(fresh);
}

EmployeeRowReader::Plain EmployeeRowReader::ReadPlain(long id, Row& read) {
    if (!m_row) {
        std::string sql = "SELECT Version, Suchname";
        for (const EmployeeColumn& c : kColumns) sql += std::string(", [") + c.name + "]";
        m_row.emplace(m_set.database().prepare(sql + " FROM Adressen WHERE Id = ?"));
        m_values.resize(kColumnCount + kFirst);
    }
    platform::dao::Statement& row = *m_row;
    // Reset after each row, also after a failure: a statement left on a row would keep the file's
    // read lock past the run's block.
    struct Done {
        platform::dao::Statement& row;
        ~Done() {
            try {
                row.reset();
            } catch (const platform::dao::DatabaseError&) {
            }
        }
    } done{row};
    row.bind(1, Value(static_cast<std::int64_t>(id)));
    if (!row.step()) return Plain::Missing;
    for (std::size_t i = 0; i < m_values.size(); ++i) row.readColumnInto(static_cast<int>(i), m_values[i]);

    const auto* version = std::get_if<std::int64_t>(&m_values[0]);
    if (version == nullptr || *version < kPlainVersion || *version > INT32_MAX) return Plain::NotPlain;
    EmployeeMasterData& e = read.employee;
    e = m_fresh;
    e.Id = id;
    CRs::TakeValue(m_values[1], read.searchName);
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        const EmployeeColumn& c = kColumns[i];
        const Value& stored = m_values[i + kFirst];
        if (c.settingsDefault && std::holds_alternative<std::monostate>(stored)) return Plain::NotPlain;
        switch (c.held) {
        case Held::Short:
            if (!Convert<std::int16_t>(stored, e.*c.whole)) return Plain::NotPlain;
            break;
        case Held::Long:
            if (!Convert<std::int32_t>(stored, e.*c.whole)) return Plain::NotPlain;
            break;
        case Held::Amount:
            if (!CRs::TakeValue(stored, e.*c.amount)) return Plain::NotPlain;
            break;
        case Held::Text:
            CRs::TakeValue(stored, e.*c.text);
            break;
        case Held::Date: {
            std::string text;
            CRs::TakeValue(stored, text);
            SplitDate(text, e.*c.year, e.*c.month, e.*c.day);
            if (c.text != nullptr) e.*c.text = std::move(text);
            break;
        }
        }
    }
    return Plain::Read;
}

std::optional<EmployeeRowReader::Row> EmployeeRowReader::Read(long id) {
    if (!m_setOnly) {
        try {
            Row read;
            switch (ReadPlain(id, read)) {
            case Plain::Read: return read;
            case Plain::Missing: return std::nullopt;
            case Plain::NotPlain: break;
            }
        } catch (const platform::dao::DatabaseError&) {
            // The set reads it, or reports why it cannot.
            if (!m_row) m_setOnly = true;
        }
    }
    if (!m_set.FindById(id, false)) return std::nullopt;
    return Row{EmployeeRowOf(m_set), m_set.Suchname};
}

std::vector<std::optional<EmployeeRowReader::Row>> EmployeeRowReader::ReadMany(const std::vector<long>& ids) {
    std::vector<std::size_t> byId(ids.size());
    std::iota(byId.begin(), byId.end(), std::size_t{0});
    std::sort(byId.begin(), byId.end(), [&ids](std::size_t a, std::size_t b) { return ids[a] < ids[b]; });
    std::vector<std::optional<Row>> rows(ids.size());
    for (const std::size_t k : byId) rows[k] = Read(ids[k]);
    return rows;
}
