/*
 * Moves one month's termination payments between the rows of Abfertigung, the members of CAbfRs
 * that serve as its buffer, and a payroll calculator. A compile-time descriptor list drives the
 * creation of the table, while two member tables and the numbered families drive clearing, reading
 * and writing, so a new column has to be entered in both places. Exchange carries a row to or from
 * the buffer and ends a read by upgrading older row formats. CopyToCalc and CopyFromCalc join
 * buffer and calculator but leave out the key, so AdrId, Jahr and Monat have to be set before a
 * row is added.
 */
#include "payroll_app/core/db/CAbfRs.h"

#include <array>
#include <cstddef>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcMonatsentgelt.h"
#include "payroll_app/core/db/RecordSetSteps.h"
#include "shared/db/FieldDesc.h"

namespace {

// The numbered families of the buffer; their entries are numbered from 01.
enum Family { kJVMonat, kJVJahr, kJVBezug, kDZFirma, kDZVon, kDZBis, kDZAbfErhalten, kFamilyCount };

// kJVMonat and 0 give "JVMonat01"; the names are made once, reads run for every row a find visits.
const std::string& familyColumn(Family family, std::size_t index) {
    // Built on the first call and kept for the rest of the run, so references and string views to
    // these names stay valid.
    static const auto names = [] {
        constexpr const char* prefixes[kFamilyCount] = {"JVMonat", "JVJahr", "JVBezug", "DZFirma",
                                                        "DZVon", "DZBis", "DZAbfErhalten"};
        // The grid is rectangular: the DZ families also get names numbered 11 and 12, which have
        // no columns in kFields and which the loops over 10 entries do not reach.
        std::array<std::array<std::string, 12>, kFamilyCount> all;  // kFamilySize
        for (std::size_t f = 0; f < all.size(); ++f) {
            for (std::size_t i = 0; i < all[f].size(); ++i) {
                // The number is the index plus one in two digits: index 8 gives '0' and '9', index
                // 9 gives '1' and '0'.
                all[f][i] = std::string(prefixes[f]) + static_cast<char>('0' + (i + 1) / 10) +
                            static_cast<char>('0' + (i + 1) % 10);
            }
        }
        return all;
    }();
    return names[family][index];
}

constexpr std::size_t kFamilySize = 12;

// Where each family column lies in the set's table: family * kFamilySize + index.
const std::vector<std::size_t>& FamilyPositions(CRs& rs) {
    // The address serves as the key and the value is not used; being static, the address is the
    // same on each call. For k = 28 the callback names family 28 / 12 = 2 and index 28 % 12 = 4,
    // that is "JVBezug05".
    static const char list = 0;  // tells this list apart from the set's other column lists
    return rs.ColumnPositions(&list, kFamilyCount * kFamilySize, [](std::size_t k) {
        return std::string_view(familyColumn(static_cast<Family>(k / kFamilySize), k % kFamilySize));
    });
}

// The column of a family entry, with its position.
CRs::ColumnRef FamilyColumn(const std::vector<std::size_t>& at, Family family, std::size_t index) {
    // The list must come from FamilyPositions of the same set, because name and position are
    // paired by index alone: kDZFirma (3) and index 5 take position 3 * 12 + 5 = 41, the place of
    // "DZFirma06".
    return {familyColumn(family, index), at[family * kFamilySize + index]};
}

// The columns of Abfertigung in table order, the order a new table receives them in.
constexpr auto kFields = [] {
    // Room for 128 columns and the end entry. The list is filled at compile time, where an index
    // past the end is an error, so a column too many stops the build. The entries start
    // zero-filled, which ends a copied name after its last character.
    std::array<FieldDesc, 128 + 1> list{};
    std::size_t next = 0;
    const auto add = [&](const char* name, int number, std::int16_t type, std::int32_t size) {
        FieldDesc& desc = list[next++];
        std::size_t length = 0;
        for (; name[length] != '\0'; ++length) desc.name[length] = name[length];
        // Number 0 marks a plain column. A family entry gets two digits, 3 giving "JVMonat03", and
        // this must match the spelling familyColumn builds for reads and writes.
        if (number > 0) {
            desc.name[length++] = static_cast<char>('0' + number / 10);
            desc.name[length++] = static_cast<char>('0' + number % 10);
        }
        desc.type = type;
        desc.size = size;
        // Text columns have to accept an empty string, because ResetFields leaves the DZ texts
        // empty and a write stores them that way.
        desc.attributes = type == dbText ? dbVariableField : dbFixedField;
        desc.allowZeroLength = type == dbText ? 1 : 0;
    };
    add("Id", 0, dbLong, 0);
    // The line above entered Id as a fixed column; the attribute is replaced because the database
    // numbers the rows.
    list[0].attributes = dbAutoIncrField;
    for (const char* name : {"AdrId", "Jahr", "Monat"}) add(name, 0, dbLong, 0);
    for (const char* name : {"Abfertigung", "UA", "UE"}) add(name, 0, dbInteger, 0);
    for (const char* name : {"LfdBezug", "Sachbezug", "UZ", "WR", "SonstSZ", "Zulagen", "Provision", "AndererBezug",
                             "Ueberstunden", "Jahresviertel", "Schmutz", "Aufwand", "LSt68pflichtig",
                             "LStpflichtigSVfrei", "LStSVpflichtig", "Monatsentgelt"}) {
        add(name, 0, dbDouble, 0);
    }
    for (const char* name : {"Jahrebisher", "Jahreaktuell", "GesMonatsentgelte"}) add(name, 0, dbInteger, 0);
    for (const char* name : {"ErhalteneAbfertigung", "GesAbfertigung", "FrwAbfertigung"}) add(name, 0, dbDouble, 0);
    for (const char* name : {"UAUEArbeitstage", "UAUEWochen"}) add(name, 0, dbInteger, 0);
    for (const char* name : {"UAUEUeberstunden", "UAUEZulagen", "UAUEAnderebezuege"}) add(name, 0, dbDouble, 0);
    add("UEUEUrlaubstage", 0, dbInteger, 0);
    // "UAUEBrutto1bezug" is read and written as "UAUEBrutto1Bezug". Column names compare without
    // regard to case, so both spellings reach the same column.
    for (const char* name : {"UEUEVerbrauchtUrlaubstage", "UEUEGesamtUrlaubstage", "UAUEBrutto1bezug",
                             "UAUEBrutto2Bezug", "UAUEDavonSz"}) {
        add(name, 0, dbDouble, 0);
    }
    add("UAUESVTage", 0, dbInteger, 0);
    // The families interleave: JVMonat01, JVJahr01, JVBezug01, then JVMonat02. Exchange finds the
    // positions by name, so this order shapes a new table but does not matter to reads and writes.
    for (int i = 1; i <= 12; ++i) {
        add("JVMonat", i, dbInteger, 0);
        add("JVJahr", i, dbInteger, 0);
        add("JVBezug", i, dbDouble, 0);
    }
    for (int i = 1; i <= 10; ++i) {
        add("DZFirma", i, dbText, 50);
        add("DZVon", i, dbText, 15);
        add("DZBis", i, dbText, 15);
        add("DZAbfErhalten", i, dbDouble, 0);
    }
    for (const char* name : {"Version", "UAUEUrlTag", "UAUEUrlMonat", "UAUEUrlJahr", "UAUEAusTag", "UAUEAusMonat",
                             "UAUEAusJahr", "UAUEWochentage", "UAUEWochentageanzahl", "UAUEWerktage", "UAUERundung"}) {
        add(name, 0, dbInteger, 0);
    }
    // CheckFields receives a bare pointer without a length, so this entry is what ends the list.
    list[next].kind = -1;
    return list;
}();

// With a column too few, entry 127 would be the end entry with an empty name, and the first test
// would fail.
static_assert(kFields[127].name[0] == 'U' && kFields[128].kind == -1, "Abfertigung has 128 columns");

// Every whole number is held in 32 bits, whatever its column. Id is read only.
constexpr ColumnMember<CAbfRs, std::int32_t> kLongs[] = {
    {"AdrId", &CAbfRs::AdrId},
    {"Jahr", &CAbfRs::Jahr},
    {"Monat", &CAbfRs::Monat},
    {"Abfertigung", &CAbfRs::Abfertigung},
    {"UA", &CAbfRs::UA},
    {"UE", &CAbfRs::UE},
    {"Jahrebisher", &CAbfRs::Jahrebisher},
    {"Jahreaktuell", &CAbfRs::Jahreaktuell},
    {"GesMonatsentgelte", &CAbfRs::GesMonatsentgelte},
    {"UAUEArbeitstage", &CAbfRs::UAUEArbeitstage},
    {"UAUEWochen", &CAbfRs::UAUEWochen},
    {"UEUEUrlaubstage", &CAbfRs::UEUEUrlaubstage},
    {"UAUESVTage", &CAbfRs::UAUESVTage},
    {"UAUEUrlTag", &CAbfRs::UAUEUrlTag},
    {"UAUEUrlMonat", &CAbfRs::UAUEUrlMonat},
    {"UAUEUrlJahr", &CAbfRs::UAUEUrlJahr},
    {"UAUEAusTag", &CAbfRs::UAUEAusTag},
    {"UAUEAusMonat", &CAbfRs::UAUEAusMonat},
    {"UAUEAusJahr", &CAbfRs::UAUEAusJahr},
    {"UAUEWochentage", &CAbfRs::UAUEWochentage},
    {"UAUEWochentageanzahl", &CAbfRs::UAUEWochentageanzahl},
    {"UAUEWerktage", &CAbfRs::UAUEWerktage},
    {"UAUERundung", &CAbfRs::UAUERundung},
};

// The amounts outside the families; JVBezug and DZAbfErhalten are arrays and go through
// familyColumn. A plain member missing from both tables would be neither cleared by ResetFields
// nor moved by Exchange.
constexpr ColumnMember<CAbfRs, double> kDoubles[] = {
    {"LfdBezug", &CAbfRs::LfdBezug},
    {"Sachbezug", &CAbfRs::Sachbezug},
    {"UZ", &CAbfRs::UZ},
    {"WR", &CAbfRs::WR},
    {"SonstSZ", &CAbfRs::SonstSZ},
    {"Zulagen", &CAbfRs::Zulagen},
    {"Provision", &CAbfRs::Provision},
    {"AndererBezug", &CAbfRs::AndererBezug},
    {"Ueberstunden", &CAbfRs::Ueberstunden},
    {"Jahresviertel", &CAbfRs::Jahresviertel},
    {"Schmutz", &CAbfRs::Schmutz},
    {"Aufwand", &CAbfRs::Aufwand},
    {"LSt68pflichtig", &CAbfRs::LSt68pflichtig},
    {"LStpflichtigSVfrei", &CAbfRs::LStpflichtigSVfrei},
    {"LStSVpflichtig", &CAbfRs::LStSVpflichtig},
    {"Monatsentgelt", &CAbfRs::Monatsentgelt},
    {"ErhalteneAbfertigung", &CAbfRs::ErhalteneAbfertigung},
    {"GesAbfertigung", &CAbfRs::GesAbfertigung},
    {"FrwAbfertigung", &CAbfRs::FrwAbfertigung},
    {"UAUEUeberstunden", &CAbfRs::UAUEUeberstunden},
    {"UAUEZulagen", &CAbfRs::UAUEZulagen},
    {"UAUEAnderebezuege", &CAbfRs::UAUEAnderebezuege},
    {"UEUEVerbrauchtUrlaubstage", &CAbfRs::UEUEVerbrauchtUrlaubstage},
    {"UEUEGesamtUrlaubstage", &CAbfRs::UEUEGesamtUrlaubstage},
    {"UAUEBrutto1Bezug", &CAbfRs::UAUEBrutto1Bezug},
    {"UAUEBrutto2Bezug", &CAbfRs::UAUEBrutto2Bezug},
    {"UAUEDavonSz", &CAbfRs::UAUEDavonSz},
};

int flag(int value) { return value != 0 ? 1 : 0; }

// The parts of a stored date; a part is held in 16 bits in the table.
VXDateTime dateOf(std::int32_t year, std::int32_t month, std::int32_t day) {
    // A part of -1, which CopyFromCalc stores for an invalid date, keeps its value through the
    // casts.
    return VXDateTime(static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                      static_cast<std::int16_t>(day));
}

}  // namespace

// The set keeps a reference, so the period object must outlive it. It must also be constructed
// already, since ResetFields reads its year, month and last day here.
CAbfRs::CAbfRs(const CTarvCalc& period) : m_Period(period) { ResetFields(); }

CAbfRs::CAbfRs(CDb& db, const CTarvCalc& period) : CRs(db), m_Period(period) { ResetFields(); }

CAbfRs::~CAbfRs() = default;

bool CAbfRs::CheckTable() {
    // A result of 0 means there is nothing to close; any other value goes back to CloseTableDef.
    // Columns are checked before the index, because an index needs its columns to exist.
    const int opened = OpenTableCheck(*this, kTableName);
    if (opened == 0) return false;
    // A column or index that cannot be made has shown its box; the check goes on regardless.
    CheckFields(kFields.data());
    if (!HasIndex(*this, "Primary")) CreatePrimaryIndex(*this);
    return CloseTableDef(opened);
}

bool CAbfRs::OpenTable() { return CRs::OpenTable(kTableName, true); }

// Spans 1 January to the last settled day of the calculator's month: Jahr 2010, Monat 5 and Abrbis
// 31 give 1.1.2010 to 31.5.2010. The period is read at the time of the call, so the calculator has
// to stand on the wanted month by then.
void CAbfRs::SetHolidayYearFromPeriod() {
    UAUEUrlJahr = m_Period.Jahr;
    UAUEUrlMonat = 1;
    UAUEUrlTag = 1;
    UAUEAusJahr = m_Period.Jahr;
    UAUEAusMonat = m_Period.Monat;
    UAUEAusTag = m_Period.Abrbis;
}

void CAbfRs::ResetFields() {
    // kLongs contains AdrId, Jahr, Monat and UAUEArbeitstage, so ClearColumns sets them to 0; the
    // values to keep are saved first and put back afterwards.
    const std::int32_t keptId = Id, keptAdrId = AdrId, keptJahr = Jahr, keptMonat = Monat;
    const std::int32_t keptArbeitstage = UAUEArbeitstage;
    ClearColumns(*this, kLongs);
    ClearColumns(*this, kDoubles);
    for (int i = 0; i < 12; ++i) {
        JVMonat[i] = JVJahr[i] = 0;
        JVBezug[i] = 0;
    }
    for (int i = 0; i < 10; ++i) {
        DZFirma[i].clear();
        DZVon[i].clear();
        DZBis[i].clear();
        DZAbfErhalten[i] = 0;
    }
    Id = keptId;
    AdrId = keptAdrId;
    Jahr = keptJahr;
    Monat = keptMonat;
    UAUEArbeitstage = keptArbeitstage;
    Abfertigung = 1;
    // Has to follow the clearing, which set the six date parts to 0.
    SetHolidayYearFromPeriod();
}

bool CAbfRs::Exchange(int direction) {
    if (direction == kRead) {
        // Apart from the members ResetFields keeps, a value the row does not supply then falls
        // back to its default instead of staying from the previous row.
        ResetFields();
        GetFieldLong("Id", Id);
        ReadColumns(*this, kLongs);
        ReadColumns(*this, kDoubles);
        const std::vector<std::size_t>& at = FamilyPositions(*this);
        // Fetched once for the 76 family columns, which are then picked by position.
        const platform::dao::Value* row = CurrentRowValues();
        for (std::size_t i = 0; i < 12; ++i) {
            ReadColumnOfRow(*this, row, FamilyColumn(at, kJVMonat, i), JVMonat[i]);
            ReadColumnOfRow(*this, row, FamilyColumn(at, kJVJahr, i), JVJahr[i]);
            ReadColumnOfRow(*this, row, FamilyColumn(at, kJVBezug, i), JVBezug[i]);
        }
        for (std::size_t i = 0; i < 10; ++i) {
            ReadColumnOfRow(*this, row, FamilyColumn(at, kDZFirma, i), DZFirma[i]);
            ReadColumnOfRow(*this, row, FamilyColumn(at, kDZVon, i), DZVon[i]);
            ReadColumnOfRow(*this, row, FamilyColumn(at, kDZBis, i), DZBis[i]);
            ReadColumnOfRow(*this, row, FamilyColumn(at, kDZAbfErhalten, i), DZAbfErhalten[i]);
        }
        // A row from before the Version column reads as version 0.
        std::int32_t version = 0;
        GetFieldLong("Version", version);
        // Comes last, because its steps replace values the lines above have just read.
        UpgradeVersion(version);
    } else if (direction == kWrite) {
        // Needs a row that is being added or edited. Id is not in kLongs and so is not written.
        WriteColumns(*this, kLongs);
        WriteColumns(*this, kDoubles);
        const std::vector<std::size_t>& at = FamilyPositions(*this);
        for (std::size_t i = 0; i < 12; ++i) {
            SetFieldLong(FamilyColumn(at, kJVMonat, i), JVMonat[i]);
            SetFieldLong(FamilyColumn(at, kJVJahr, i), JVJahr[i]);
            SetFieldDouble(FamilyColumn(at, kJVBezug, i), JVBezug[i]);
        }
        for (std::size_t i = 0; i < 10; ++i) {
            SetFieldText(FamilyColumn(at, kDZFirma, i), DZFirma[i]);
            SetFieldText(FamilyColumn(at, kDZVon, i), DZVon[i]);
            SetFieldText(FamilyColumn(at, kDZBis, i), DZBis[i]);
            SetFieldDouble(FamilyColumn(at, kDZAbfErhalten, i), DZAbfErhalten[i]);
        }
        // Marks the row with the current format, so values filled in by UpgradeVersion are stored
        // as the row's own and the next read takes them unchanged.
        SetFieldLong("Version", kVersion);
    }
    return true;
}

// The steps add up: versions 0 and 1 run both, version 2 runs the second, version 3 runs none. The
// dates come from the calculator's period, not from the Jahr and Monat of the row.
void CAbfRs::UpgradeVersion(int v) {
    // Rows before version 2 had no holiday-compensation dates: the current period stands in.
    if (v < 2) SetHolidayYearFromPeriod();
    // Rows before version 3 knew only work days (five a week, rounded) or working days (six).
    if (v < 3) {
        // The value just read decides: a version 2 row with UAUEArbeitstage 1 becomes a five-day
        // week, one with 0 a six-day week with UAUEWerktage 1. UAUERundung is 1 in both cases.
        if (UAUEArbeitstage != 0) {
            UAUERundung = 1;
            UAUEWochentageanzahl = 5;
            UAUEWerktage = 0;
            UAUEWochentage = 0;
        } else {
            UAUEWochentageanzahl = 6;
            UAUEWerktage = 1;
            UAUEWochentage = 0;
            UAUERundung = 1;
        }
    }
}

bool CAbfRs::FindPeriod(std::int32_t adrId, int jahr, int monat) {
    // The outcome of reading the rows in turn, without reading them all: the first row of the
    // period in the set's order; after a miss the last row in the buffer and the set on its first.
    // A set that read no rows still asks the file: another user may have stored the period since,
    // and this answer decides between showing, adding, overwriting and deleting its row.
    if (!IsOpen()) return false;
    const FindCriteria period = {
        {"AdrId", platform::dao::Value(std::int64_t{adrId})},
        {"Jahr", platform::dao::Value(std::int64_t{jahr})},
        {"Monat", platform::dao::Value(std::int64_t{monat})},
    };
    // The last row comes with the search, so that a miss costs no second read of the file.
    bool lastRead = false;
    if (DoFindFirstOrLast(period, lastRead)) return Exchange(kRead);
    // A set without rows has no last row to read (asking for one would only fail).
    if (lastRead || (!Keys().empty() && CountRecords(false) > 0)) Exchange(kRead);
    // Follows the read, so after a miss the buffer holds the last row while the set stands on its
    // first. The two belong to different rows until the next find or read.
    DoMoveFirstUnread();
    return false;
}

// The buffer's AdrId, Jahr and Monat must be set beforehand: ResetFields and CopyFromCalc leave
// them as they were, which may be the key of the row read last.
bool CAbfRs::AddRecord(bool showError) { return AddFromBuffer(*this, showError); }

bool CAbfRs::UpdateRecord(bool showError) { return UpdateFromBuffer(*this, showError); }

// The buffer may still hold a deleted row, so the first remaining row is read into it; with none
// left it stays as it was. The result is taken before the move, so a failed move does not change
// it.
bool CAbfRs::DeleteEmployee(std::int32_t adrId) {
    // The scan runs over this table's own rows, so that an employee's severance rows go even
    // when no payroll-basis row is left.
    const bool deleted = DeleteMatchingRows("AdrId", adrId, kTableName);
    if (DoMoveFirst(false)) Exchange(kRead);
    return deleted;
}

// ParamZeitraum of the calculator chooses the ending: below 200101 the amounts are split at the
// quarter-year base, from 200101 on they are copied into the Ersatz fields.
void CAbfRs::CopyToCalc(CTarvCalc& c) const {
    c.Abfertigung = Abfertigung;
    c.UA = UA;
    c.UE = UE;
    for (std::size_t i = 0; i < 12; ++i) {
        c.JVMonat[i] = JVMonat[i];
        c.JVJahr[i] = JVJahr[i];
        c.JVBezug[i] = JVBezug[i];
    }
    c.LfdBezug = LfdBezug;
    // The column's amount goes under another name in the calculator; CopyFromCalc has to use the
    // same pairing.
    c.AbfSachbezug = Sachbezug;
    c.UZ = UZ;
    c.SonstSZ = SonstSZ;
    c.WR = WR;
    c.Zulagen = Zulagen;
    c.Provision = Provision;
    c.AndererBezug = AndererBezug;
    c.Ueberstunden = Ueberstunden;
    // A quarter-year base already in the calculator stays.
    if (c.Jahresviertel == 0) c.Jahresviertel = Jahresviertel;
    c.Schmutz = Schmutz;
    c.Aufwand = Aufwand;
    c.LSt68pflichtig = LSt68pflichtig;
    c.LStpflichtigSVfrei = LStpflichtigSVfrei;
    c.LStSVpflichtig = LStSVpflichtig;
    c.Monatsentgelt = Monatsentgelt;
    c.Jahrebisher = Jahrebisher;
    c.Jahreaktuell = Jahreaktuell;
    c.GesMonatsentgelte = GesMonatsentgelte;
    c.ErhalteneAbfertigung = ErhalteneAbfertigung;
    c.GesAbfertigung = GesAbfertigung;
    c.FrwAbfertigung = FrwAbfertigung;
    for (std::size_t i = 0; i < 10; ++i) {
        c.DZFirma[i] = DZFirma[i];
        c.DZVon[i] = DZVon[i];
        c.DZBis[i] = DZBis[i];
        c.DZAbfErhalten[i] = DZAbfErhalten[i];
    }
    c.FrwAbfertigungTarif = 0;
    c.SZVarTab200 = 0;
    c.JahreGesamt = Jahrebisher + Jahreaktuell;
    c.GesAbfertigung2 = GesAbfertigung;
    // Works on the calculator as filled so far: the compensation fields set below still hold their
    // earlier values during this call.
    if (GesAbfertigung != 0) CalcMonatsentgelt(c, m_Period);

    c.UAUEUrlDatum = dateOf(UAUEUrlJahr, UAUEUrlMonat, UAUEUrlTag);
    c.UAUEAusDatum = dateOf(UAUEAusJahr, UAUEAusMonat, UAUEAusTag);
    c.UAUEArbeitstage = UAUEArbeitstage;
    c.ErsatzArbeitstage = flag(UAUEArbeitstage);
    c.ErsatzWerktage = flag(UAUEWerktage);
    c.ErsatzWochentage = flag(UAUEWochentage);
    c.ErsatzRundung = flag(UAUERundung);
    c.ErsatzWochentageanzahl = UAUEWochentageanzahl;
    c.UAUEWochen = UAUEWochen;
    c.UAUEUeberstunden = UAUEUeberstunden;
    c.UAUEZulagen = UAUEZulagen;
    c.UAUEAnderebezuege = UAUEAnderebezuege;
    c.UEUEUrlaubstage = UEUEUrlaubstage;
    c.UEUEGesamtUrlaubstage = UEUEGesamtUrlaubstage;
    c.UEUEVerbrauchtUrlaubstage = UEUEVerbrauchtUrlaubstage;
    c.UAUEBrutto1Bezug = UAUEBrutto1Bezug;
    c.UAUEBrutto2Bezug = UAUEBrutto2Bezug;
    c.UAUEDavonSz = UAUEDavonSz;
    // Stored twice in the calculator. CopyFromCalc reads these Ersatz copies back, so a change
    // made to them there reaches the row, while one made to UAUEBrutto2Bezug does not.
    c.ErsatzBrutto2Bezug = UAUEBrutto2Bezug;
    c.ErsatzBrutto1Bezug = UAUEBrutto1Bezug;
    // One sixth, so 6000 gives 1000. For earlier periods the calculator keeps the value it had.
    if (c.ParamZeitraum >= 200101) c.ErsatzSechstel = UAUEBrutto1Bezug * 0.16666666666666666;
    c.ErsatzDavonSz = UAUEDavonSz;
    c.UAUESVTage = UAUESVTage;
    // The split sets just one of the two, so both start from 0.
    c.JahresviertelRest = 0;
    c.JahresviertelUeberhang = 0;

    if (c.ParamZeitraum < 200101) {
        // Before 2001 the compensation splits at the quarter-year base: the part within it and
        // the part above, each with its share of the special payments.
        if (c.Jahresviertel < c.UAUEBrutto2Bezug) {
            c.JahresviertelUeberhang = c.UAUEBrutto2Bezug - c.Jahresviertel;
        } else {
            c.JahresviertelRest = c.Jahresviertel - c.UAUEBrutto2Bezug;
        }
        const double h = c.JahresviertelUeberhang;
        // The test keeps a compensation of 0 from being divided by itself when nothing exceeds the
        // base.
        const double m = h > 0 ? h / c.UAUEBrutto2Bezug * UAUEDavonSz : 0;
        c.UAUEJahresviertel = c.UAUEBrutto2Bezug - h;
        c.UAUEJahresviertelSz = UAUEDavonSz - m;
        c.UAUEUeberhangSz = m;
        c.UAUEUeberhang = h;
        c.UAUESVTageSZ = UAUESVTage;
        return;
    }
    // Taken from the calculator rather than from the row, after the copies above have filled it.
    c.ErsatzLfdBezug = c.LfdBezug;
    c.ErsatzSachbezug = c.AbfSachbezug;
    c.ErsatzUZ = c.UZ;
    c.ErsatzWR = c.WR;
    c.ErsatzSonstSZ = c.SonstSZ;
    c.ErsatzZulagen = c.Zulagen;
    c.ErsatzUeberstunden = c.UAUEUeberstunden;
    c.UAUEAnderebezuege = 0;
    c.ErsatzUrlaubstage = UEUEUrlaubstage;
    // The fraction is cut off, 12.5 days giving 12; UEUEGesamtUrlaubstage in the calculator keeps
    // the full value.
    c.ErsatzGesamtUrlaubstage = static_cast<int>(c.UEUEGesamtUrlaubstage);
    c.ErsatzSVTage = c.UAUESVTage;
    c.SetAbrechnungsvontag(c.Abrvon);
    c.SetAbrechnungsbistag(c.Abrbis);
    // From 2001 on there is no split: the whole amount stands as the quarter-year part.
    c.UAUEJahresviertel = c.ErsatzBrutto2Bezug;
    c.UAUESVTageSZ = c.ErsatzSVTage;
}

void CAbfRs::CopyFromCalc(const CTarvCalc& c) {
    Abfertigung = c.Abfertigung;
    UA = c.UA;
    UE = c.UE;
    for (std::size_t i = 0; i < 12; ++i) {
        JVMonat[i] = c.JVMonat[i];
        JVJahr[i] = c.JVJahr[i];
        JVBezug[i] = c.JVBezug[i];
    }
    Jahresviertel = c.Jahresviertel;
    // Holiday compensation alone keeps these in its copies.
    LfdBezug = c.LfdBezug != 0 ? c.LfdBezug : c.ErsatzLfdBezug;
    // A value of 0 in the first field falls back to the copy: AbfSachbezug 0 and ErsatzSachbezug
    // 150 store 150.
    Sachbezug = c.AbfSachbezug != 0 ? c.AbfSachbezug : c.ErsatzSachbezug;
    UZ = c.UZ != 0 ? c.UZ : c.ErsatzUZ;
    SonstSZ = c.SonstSZ != 0 ? c.SonstSZ : c.ErsatzSonstSZ;
    WR = c.WR != 0 ? c.WR : c.ErsatzWR;
    Zulagen = c.Zulagen != 0 ? c.Zulagen : c.ErsatzZulagen;
    Provision = c.Provision;
    AndererBezug = c.AndererBezug;
    // Has no fallback to ErsatzUeberstunden, because CopyToCalc fills that field from
    // UAUEUeberstunden, which is a column of its own.
    Ueberstunden = c.Ueberstunden;
    Schmutz = c.Schmutz;
    Aufwand = c.Aufwand;
    LSt68pflichtig = c.LSt68pflichtig;
    LStpflichtigSVfrei = c.LStpflichtigSVfrei;
    LStSVpflichtig = c.LStSVpflichtig;
    Monatsentgelt = c.Monatsentgelt;
    Jahrebisher = c.Jahrebisher;
    Jahreaktuell = c.Jahreaktuell;
    GesMonatsentgelte = c.GesMonatsentgelte;
    ErhalteneAbfertigung = c.ErhalteneAbfertigung;
    GesAbfertigung = c.GesAbfertigung;
    FrwAbfertigung = c.FrwAbfertigung;
    for (std::size_t i = 0; i < 10; ++i) {
        DZFirma[i] = c.DZFirma[i];
        DZVon[i] = c.DZVon[i];
        DZBis[i] = c.DZBis[i];
        DZAbfErhalten[i] = c.DZAbfErhalten[i];
    }
    // An invalid date gives -1 in each part.
    UAUEUrlJahr = c.UAUEUrlDatum.year();
    UAUEUrlMonat = c.UAUEUrlDatum.month();
    UAUEUrlTag = c.UAUEUrlDatum.day();
    UAUEAusJahr = c.UAUEAusDatum.year();
    UAUEAusMonat = c.UAUEAusDatum.month();
    UAUEAusTag = c.UAUEAusDatum.day();
    // Taken from the Ersatz switches and reduced to 0 or 1, so -1 and 5 are both stored as 1.
    UAUEArbeitstage = flag(c.ErsatzArbeitstage);
    UAUEWerktage = flag(c.ErsatzWerktage);
    UAUEWochentage = flag(c.ErsatzWochentage);
    UAUERundung = flag(c.ErsatzRundung);
    UAUEWochentageanzahl = c.ErsatzWochentageanzahl;
    UAUEWochen = c.UAUEWochen;
    UAUEUeberstunden = c.UAUEUeberstunden;
    UAUEZulagen = c.UAUEZulagen;
    UAUEAnderebezuege = c.UAUEAnderebezuege;
    UEUEUrlaubstage = c.UEUEUrlaubstage;
    UEUEGesamtUrlaubstage = c.UEUEGesamtUrlaubstage;
    UEUEVerbrauchtUrlaubstage = c.UEUEVerbrauchtUrlaubstage;
    UAUEBrutto1Bezug = c.ErsatzBrutto1Bezug;
    UAUEBrutto2Bezug = c.ErsatzBrutto2Bezug;
    UAUEDavonSz = c.ErsatzDavonSz;
    UAUESVTage = c.UAUESVTage;
}
