/*
 * Keeps the calculation basis of the employees' months, moving rows of Berechnungsbasis into and
 * out of the members of CAbrRs. Tables that pair column names with members drive clearing, reading
 * and writing, and a separate group table drives creation. A row reaches the buffer through
 * Exchange from the set or through ReadPlain from a query made with PlainColumns. Both reset the
 * buffer, fill it, add up two sums and upgrade old versions, so a change to one belongs in the
 * other. WriteBuffer stores the buffer by column position, or through Exchange when the positions
 * do not allow it.
 */
#include "payroll_app/core/db/CAbrRs.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/GridCellWriter.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/PraemieColumns.h"
#include "payroll_app/core/db/RecordSetSteps.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"
#include "shared/db/FieldDesc.h"
#include "shared/db/ShowDaoError.h"

using platform::dao::Value;

namespace {

// A column, or a numbered family of columns name00 .. name<count-1>.
struct ColumnGroup {
    // The numbers of a family start at 00: SZVarTab2 with count 4 stands for SZVarTab200 to
    // SZVarTab203.
    const char* name;
    std::int16_t type;
    int count;  // 0: a single column
};

// The columns of Berechnungsbasis in table order; a new table receives them in this order.
constexpr ColumnGroup kColumnGroups[] = {
    {"Id", dbLong, 0},
    {"AdrId", dbLong, 0},
    {"Jahr", dbInteger, 0},
    {"Monat", dbInteger, 0},
    {"Abrvon", dbLong, 0},
    {"Abrbis", dbLong, 0},
    {"Svmatrix", dbLong, 0},
    {"Svsymbol", dbInteger, 0},
    {"Alleinverdiener", dbInteger, 0},
    {"Kinder", dbInteger, 0},
    {"Nachtarbeit", dbInteger, 0},
    {"Beschraenkt", dbInteger, 0},
    {"LStfrei", dbDouble, 0},
    {"Pendlerpauschale", dbInteger, 0},
    {"Zumutbar", dbInteger, 0},
    {"Kilometer", dbInteger, 0},
    {"Bonus", dbInteger, 0},
    {"UBahn", dbInteger, 0},
    {"Bezug", dbDouble, 0},
    {"SwBezug", dbDouble, 0},
    {"Stunden", dbDouble, 0},
    {"SwStunden", dbDouble, 0},
    {"Stundenlohn", dbDouble, 0},
    {"SwStundenlohn", dbDouble, 0},
    {"Schmutzzulage", dbDouble, 0},
    {"Trinkgeldpauschale", dbDouble, 0},
    {"Gewerkschaft", dbDouble, 0},
    {"Betriebsrat", dbDouble, 0},
    {"Aufwandentschaedigung", dbDouble, 0},
    {"Kollektivvertragslohn", dbDouble, 0},
    {"Kollektivlohnzuschlag", dbDouble, 0},
    {"TeilentgeltBezug", dbDouble, 0},
    {"TeilentgeltBezugsvfrei", dbDouble, 0},
    {"TeilentgeltTage", dbDouble, 0},
    {"TeilentgeltTagesvfrei", dbDouble, 0},
    {"IsUeberstundenteiler", dbInteger, 0},
    {"Ueberstundenteiler", dbDouble, 0},
    {"Ueberstundengrundlohn", dbDouble, 0},
    {"Ueberpauschale", dbLong, 0},
    {"Ueberstunden50", dbDouble, 0},
    {"Ueberstunden100", dbDouble, 0},
    {"Ueberstundenfreiproc", dbLong, 0},
    {"Ueberstundenfrei", dbDouble, 0},
    {"UeberstundenLStproc", dbLong, 0},
    {"UeberstundenLSt", dbDouble, 0},
    {"IsMehrstundenteiler", dbInteger, 0},
    {"Mehrstundenteiler", dbDouble, 0},
    {"Mehrstundengrundlohn", dbDouble, 0},
    {"Mehrstundenproc1", dbLong, 0},
    {"Mehrstunden1", dbDouble, 0},
    {"Mehrstundenproc2", dbLong, 0},
    {"Mehrstunden2", dbDouble, 0},
    {"Mehrstundenproc3", dbLong, 0},
    {"Mehrstunden3", dbDouble, 0},
    {"Jahresviertel", dbDouble, 0},
    {"Pensionsabfindung", dbDouble, 0},
    {"Sozialplan", dbDouble, 0},
    {"Pensionsjahresviertel", dbDouble, 0},
    {"Unterbrechung", dbLong, 0},
    {"Unterbrechungjahr", dbLong, 0},
    {"Unterbrechungmonat", dbLong, 0},
    {"Unterbrechungtag", dbLong, 0},
    {"Unterbrechungsgrund", dbLong, 0},
    {"Unterbrechungsbemessung", dbDouble, 0},
    {"Zukunftssicherung", dbDouble, 0},
    {"AvBemessung", dbDouble, 0},
    {"AvBemessungSz", dbDouble, 0},
    {"eCardAnzahl", dbInteger, 0},
    {"eCardBetrag", dbDouble, 0},
    {"LStSvpflichtig", dbDouble, 11},
    {"LSt68Svpflichtig", dbDouble, 11},
    {"Sachbezug", dbDouble, 11},
    {"LStpflichtigSVfrei", dbDouble, 11},
    {"SonstAbzuege", dbDouble, 11},
    {"FiktiveFahrtkosten", dbDouble, 0},
    {"SZFixTab", dbDouble, 7},
    {"SZVarTab0", dbDouble, 2},
    {"SZVarTab1", dbDouble, 2},
    {"SZVarTab2", dbDouble, 4},
    {"SZVarTab3", dbDouble, 3},
    {"SZVarTab4", dbDouble, 4},
    {"BPJahr", dbInteger, 0},
    {"BPTage", dbInteger, 0},
    {"BPLStbisher", dbDouble, 0},
    {"BPLStbgbisher", dbDouble, 0},
    {"BPKueent", dbDouble, 0},
    {"BPKueentszanteil", dbDouble, 0},
    {"LStpflichtig", dbInteger, 0},
    {"DBpflichtig", dbInteger, 0},
    {"DZpflichtig", dbInteger, 0},
    {"Kompflichtig", dbInteger, 0},
    {"Pensionist", dbInteger, 0},
    {"SonstSachbezug", dbDouble, 0},
    {"Wohnung", dbDouble, 0},
    {"KFZ", dbDouble, 0},
    {"Darlehen", dbDouble, 0},
    {"Altersteilzeit", dbDouble, 0},
    {"SZAltersteilzeit", dbDouble, 0},
    {"AufwandLStpflichtig", dbDouble, 11},
    {"AufwandLStfrei", dbDouble, 11},
    {"UserSVSymbol", dbLong, 0},
    {"Version", dbInteger, 0},
    {"Vergleichtage", dbInteger, 0},
    {"Vergleichlfdbezug", dbDouble, 0},
    {"Vergleichsz", dbDouble, 0},
    {"VergleichSvFrei", dbDouble, 0},
    {"VergleichSVBemVerbraucht", dbDouble, 0},
    {"VergleichSVBemvormonate", dbDouble, 0},
    {"VergleichMVAnwartschaft", dbInteger, 0},
    {"MVKasse", dbInteger, 0},
    {"MVAbJahr", dbInteger, 0},
    {"MVAbMonat", dbInteger, 0},
    {"MVAbTag", dbInteger, 0},
    {"BuakBezug", dbDouble, 0},
    {"BuakBezugSz", dbDouble, 0},
    {"BuakSvDn", dbDouble, 0},
    {"BuakSvDnSz", dbDouble, 0},
    {"BuakSvDg", dbDouble, 0},
    {"BuakSvDgSz", dbDouble, 0},
    {"BuakLStTage", dbInteger, 0},
    {"BuakDb", dbDouble, 0},
    {"BuakDz", dbDouble, 0},
    {"BuakKommSt", dbDouble, 0},
    {"NeuFoeg", dbInteger, 0},
    {"Buak", dbInteger, 0},
    {"PendlerpauschaleEinschleifung", dbInteger, 0},
    {"KilometerPendlereuro", dbInteger, 0},
    {"N80Anzahl", dbInteger, 0},
    {"N80Betrag", dbDouble, 0},
    {"PvBonus", dbInteger, 0},
};

// Counts the expanded columns: Bezug adds 1 and SZFixTab adds 7. It is constexpr because the
// result sizes the descriptor array below.
constexpr std::size_t columnCount() {
    std::size_t n = 0;
    for (const ColumnGroup& g : kColumnGroups) n += g.count == 0 ? 1 : static_cast<std::size_t>(g.count);
    return n;
}

// The descriptor list of every column, families expanded, ended by the entry of kind -1.
constexpr auto kFields = [] {
    // One entry more than there are columns, for the end mark. The entries start zero-filled, so a
    // name is ended without writing its closing zero.
    std::array<FieldDesc, columnCount() + 1> list{};
    std::size_t next = 0;
    for (const ColumnGroup& g : kColumnGroups) {
        // Compares addresses, which works because g is a reference into the table; a copy in the
        // loop would not be recognised as the first entry.
        const bool isId = &g == &kColumnGroups[0];
        for (int i = 0; i < (g.count == 0 ? 1 : g.count); ++i) {
            FieldDesc& desc = list[next++];
            std::size_t length = 0;
            while (g.name[length] != '\0') {
                desc.name[length] = g.name[length];
                ++length;
            }
            // Family numbers take two digits, so index 3 of SZVarTab4 gives "SZVarTab403" and
            // index 10 of Sachbezug gives "Sachbezug10". familyColumn has to build the same
            // spelling.
            if (g.count != 0) {
                desc.name[length++] = static_cast<char>('0' + i / 10);
                desc.name[length++] = static_cast<char>('0' + i % 10);
            }
            desc.type = g.type;
            desc.attributes = isId ? dbAutoIncrField : dbFixedField;
        }
    }
    list[next].kind = -1;
    return list;
}();

// A guard for edits of kColumnGroups: adding or dropping a column, or changing the length of a
// family, stops the build until this number is changed as well.
static_assert(kFields.size() == 217, "Berechnungsbasis has 216 columns");

// Buffer members and the columns they are read from and written to. Names compare without
// regard to case, so "SvSymbol" and "LStpflichtigSvfrei.." reach the columns as created.
using ShortColumn = ColumnMember<CAbrRs, std::int16_t>;
using LongColumn = ColumnMember<CAbrRs, std::int32_t>;
using DoubleColumn = ColumnMember<CAbrRs, double>;
// A function that returns a span stands in for a member pointer, because the arrays differ in
// length (2 to 11 elements) and pointers to them would have different types.
struct FamilyColumns {
    const char* prefix;
    std::span<double> (*members)(CAbrRs&);
};

// The member's width decides which table a column belongs to, not the column's type:
// IsUeberstundenteiler is created as dbInteger but held in 32 bits. A column entered here is
// cleared, read by both paths and written without further code.
constexpr ShortColumn kShorts[] = {
    {"Jahr", &CAbrRs::Jahr},
    {"Monat", &CAbrRs::Monat},
    {"SvSymbol", &CAbrRs::Svsymbol},
    {"PvBonus", &CAbrRs::PvBonus},
    {"Kinder", &CAbrRs::Kinder},
    {"Alleinverdiener", &CAbrRs::Alleinverdiener},
    {"Nachtarbeit", &CAbrRs::Nachtarbeit},
    {"Beschraenkt", &CAbrRs::Beschraenkt},
    {"Pensionist", &CAbrRs::Pensionist},
    {"Pendlerpauschale", &CAbrRs::Pendlerpauschale},
    {"Zumutbar", &CAbrRs::Zumutbar},
    {"Kilometer", &CAbrRs::Kilometer},
    {"PendlerpauschaleEinschleifung", &CAbrRs::PendlerpauschaleEinschleifung},
    {"UBahn", &CAbrRs::UBahn},
    {"Bonus", &CAbrRs::Bonus},
    {"BPJahr", &CAbrRs::BPJahr},
    {"BuakLStTage", &CAbrRs::BuakLStTage},
    {"eCardAnzahl", &CAbrRs::eCardAnzahl},
    {"N80Anzahl", &CAbrRs::N80Anzahl},
    {"LStpflichtig", &CAbrRs::LStpflichtig},
    {"DBpflichtig", &CAbrRs::DBpflichtig},
    {"DZpflichtig", &CAbrRs::DZpflichtig},
    {"Kompflichtig", &CAbrRs::Kompflichtig},
    {"NeuFoeg", &CAbrRs::NeuFoeg},
    {"Buak", &CAbrRs::Buak},
};

// Id is read only: the database numbers the rows.
constexpr LongColumn kLongs[] = {
    {"AdrId", &CAbrRs::AdrId},
    {"Svmatrix", &CAbrRs::Svmatrix},
    {"Abrvon", &CAbrRs::Abrvon},
    {"Abrbis", &CAbrRs::Abrbis},
    {"KilometerPendlereuro", &CAbrRs::KilometerPendlereuro},
    {"UserSVSymbol", &CAbrRs::UserSVSymbol},
    {"IsUeberstundenteiler", &CAbrRs::IsUeberstundenteiler},
    {"Ueberpauschale", &CAbrRs::Ueberpauschale},
    {"Ueberstundenfreiproc", &CAbrRs::Ueberstundenfreiproc},
    {"UeberstundenLStproc", &CAbrRs::UeberstundenLStproc},
    {"IsMehrstundenteiler", &CAbrRs::IsMehrstundenteiler},
    {"Mehrstundenproc1", &CAbrRs::Mehrstundenproc1},
    {"Mehrstundenproc2", &CAbrRs::Mehrstundenproc2},
    {"Mehrstundenproc3", &CAbrRs::Mehrstundenproc3},
    {"BPTage", &CAbrRs::BPTage},
    {"Vergleichtage", &CAbrRs::Vergleichtage},
    {"VergleichMVAnwartschaft", &CAbrRs::VergleichMVAnwartschaft},
    {"MVAbJahr", &CAbrRs::MVAbJahr},
    {"MVAbMonat", &CAbrRs::MVAbMonat},
    {"MVAbTag", &CAbrRs::MVAbTag},
    {"MVKasse", &CAbrRs::MVKasse},
    {"Unterbrechung", &CAbrRs::Unterbrechung},
    {"Unterbrechungmonat", &CAbrRs::Unterbrechungmonat},
    {"Unterbrechungjahr", &CAbrRs::Unterbrechungjahr},
    {"Unterbrechungtag", &CAbrRs::Unterbrechungtag},
    {"Unterbrechungsgrund", &CAbrRs::Unterbrechungsgrund},
};

constexpr DoubleColumn kDoubles[] = {
    {"LStfrei", &CAbrRs::LStfrei},
    {"Bezug", &CAbrRs::Bezug},
    {"Altersteilzeit", &CAbrRs::Altersteilzeit},
    {"Stunden", &CAbrRs::Stunden},
    {"Stundenlohn", &CAbrRs::Stundenlohn},
    {"SwBezug", &CAbrRs::SwBezug},
    {"SwStunden", &CAbrRs::SwStunden},
    {"SwStundenlohn", &CAbrRs::SwStundenlohn},
    {"Schmutzzulage", &CAbrRs::Schmutzzulage},
    {"Trinkgeldpauschale", &CAbrRs::Trinkgeldpauschale},
    {"Gewerkschaft", &CAbrRs::Gewerkschaft},
    {"Betriebsrat", &CAbrRs::Betriebsrat},
    {"Aufwandentschaedigung", &CAbrRs::Aufwandentschaedigung},
    {"Kollektivvertragslohn", &CAbrRs::Kollektivvertragslohn},
    {"Kollektivlohnzuschlag", &CAbrRs::Kollektivlohnzuschlag},
    {"TeilentgeltBezug", &CAbrRs::TeilentgeltBezug},
    {"TeilentgeltBezugsvfrei", &CAbrRs::TeilentgeltBezugsvfrei},
    {"TeilentgeltTage", &CAbrRs::TeilentgeltTage},
    {"TeilentgeltTagesvfrei", &CAbrRs::TeilentgeltTagesvfrei},
    {"Ueberstundenteiler", &CAbrRs::Ueberstundenteiler},
    {"Ueberstundengrundlohn", &CAbrRs::Ueberstundengrundlohn},
    {"Ueberstunden50", &CAbrRs::Ueberstunden50},
    {"Ueberstunden100", &CAbrRs::Ueberstunden100},
    {"Ueberstundenfrei", &CAbrRs::Ueberstundenfrei},
    {"UeberstundenLSt", &CAbrRs::UeberstundenLSt},
    {"Mehrstundenteiler", &CAbrRs::Mehrstundenteiler},
    {"Mehrstundengrundlohn", &CAbrRs::Mehrstundengrundlohn},
    {"Mehrstunden1", &CAbrRs::Mehrstunden1},
    {"Mehrstunden2", &CAbrRs::Mehrstunden2},
    {"Mehrstunden3", &CAbrRs::Mehrstunden3},
    {"Jahresviertel", &CAbrRs::Jahresviertel},
    {"Sozialplan", &CAbrRs::Sozialplan},
    {"Pensionsabfindung", &CAbrRs::Pensionsabfindung},
    {"Pensionsjahresviertel", &CAbrRs::Pensionsjahresviertel},
    {"FiktiveFahrtkosten", &CAbrRs::FiktiveFahrtkosten},
    {"SZAltersteilzeit", &CAbrRs::SZAltersteilzeit},
    {"BPLStbisher", &CAbrRs::BPLStbisher},
    {"BPLStbgbisher", &CAbrRs::BPLStbgbisher},
    {"BPKueent", &CAbrRs::BPKueent},
    {"BPKueentszanteil", &CAbrRs::BPKueentszanteil},
    {"Vergleichlfdbezug", &CAbrRs::Vergleichlfdbezug},
    {"Vergleichsz", &CAbrRs::Vergleichsz},
    {"VergleichSvFrei", &CAbrRs::VergleichSvFrei},
    {"VergleichSVBemVerbraucht", &CAbrRs::VergleichSVBemVerbraucht},
    {"VergleichSVBemvormonate", &CAbrRs::VergleichSVBemvormonate},
    {"BuakBezug", &CAbrRs::BuakBezug},
    {"BuakBezugSz", &CAbrRs::BuakBezugSz},
    {"BuakSvDn", &CAbrRs::BuakSvDn},
    {"BuakSvDnSz", &CAbrRs::BuakSvDnSz},
    {"BuakSvDg", &CAbrRs::BuakSvDg},
    {"BuakSvDgSz", &CAbrRs::BuakSvDgSz},
    {"BuakDb", &CAbrRs::BuakDb},
    {"BuakDz", &CAbrRs::BuakDz},
    {"BuakKommSt", &CAbrRs::BuakKommSt},
    {"Unterbrechungsbemessung", &CAbrRs::Unterbrechungsbemessung},
    {"Zukunftssicherung", &CAbrRs::Zukunftssicherung},
    {"AvBemessung", &CAbrRs::AvBemessung},
    {"AvBemessungSz", &CAbrRs::AvBemessungSz},
    {"eCardBetrag", &CAbrRs::eCardBetrag},
    {"N80Betrag", &CAbrRs::N80Betrag},
    {"SonstSachbezug", &CAbrRs::SonstSachbezug},
    {"Wohnung", &CAbrRs::Wohnung},
    {"KFZ", &CAbrRs::KFZ},
    {"Darlehen", &CAbrRs::Darlehen},
};

// The place of an entry is its family number in familyColumn and FamilyPositions, with
// LStSvpflichtig as 0 and SZVarTab4 as 10. The spans point into the record passed in, so writing
// through them changes its buffer.
constexpr FamilyColumns kFamilies[] = {
    {"LStSvpflichtig", [](CAbrRs& r) { return std::span<double>(r.LStSvpflichtig); }},
    {"LSt68Svpflichtig", [](CAbrRs& r) { return std::span<double>(r.LSt68Svpflichtig); }},
    {"Sachbezug", [](CAbrRs& r) { return std::span<double>(r.Sachbezug); }},
    {"LStpflichtigSvfrei", [](CAbrRs& r) { return std::span<double>(r.LStpflichtigSvfrei); }},
    {"SonstAbzuege", [](CAbrRs& r) { return std::span<double>(r.SonstAbzuege); }},
    {"SZFixTab", [](CAbrRs& r) { return std::span<double>(r.SZFixTab); }},
    {"SZVarTab0", [](CAbrRs& r) { return std::span<double>(r.SZVarTab0); }},
    {"SZVarTab1", [](CAbrRs& r) { return std::span<double>(r.SZVarTab1); }},
    {"SZVarTab2", [](CAbrRs& r) { return std::span<double>(r.SZVarTab2); }},
    {"SZVarTab3", [](CAbrRs& r) { return std::span<double>(r.SZVarTab3); }},
    {"SZVarTab4", [](CAbrRs& r) { return std::span<double>(r.SZVarTab4); }},
    {"AufwandLStfrei", [](CAbrRs& r) { return std::span<double>(r.AufwandLStfrei); }},
    {"AufwandLStpflichtig", [](CAbrRs& r) { return std::span<double>(r.AufwandLStpflichtig); }},
};

// "LStSvpflichtig" and 3 give "LStSvpflichtig03"; the names are made once, reads and writes run
// for every stored month.
constexpr std::size_t kFamilySize = 11;

const std::string& familyColumn(std::size_t family, std::size_t index) {
    // Made on the first call and kept, so the references and string views handed out stay valid.
    // Shorter families get 11 names too; the callers stop at the length of the member array and do
    // not use the surplus names.
    static const auto names = [] {
        std::array<std::array<std::string, kFamilySize>, std::size(kFamilies)> all;
        for (std::size_t f = 0; f < all.size(); ++f) {
            for (std::size_t i = 0; i < all[f].size(); ++i) {
                all[f][i] = std::string(kFamilies[f].prefix) + static_cast<char>('0' + i / 10) +
                            static_cast<char>('0' + i % 10);
            }
        }
        return all;
    }();
    return names[family][index];
}

// Where each family column lies in the set's table, by family * kFamilySize + index.
const std::vector<std::size_t>& FamilyPositions(CRs& rs) {
    // The address of kFamilies is the key under which the set keeps this list of 13 * 11 = 143
    // positions. For k = 58 the callback names family 58 / 11 = 5 and index 58 % 11 = 3, that is
    // "SZFixTab03".
    return rs.ColumnPositions(&kFamilies, std::size(kFamilies) * kFamilySize, [](std::size_t k) {
        return std::string_view(familyColumn(k / kFamilySize, k % kFamilySize));
    });
}

double sum(std::span<const double> values) {
    double total = 0;
    for (double v : values) total += v;
    return total;
}

// A column of the plain read and the buffer member it fills: a number (short, long or double,
// the families' and the bonuses' elements among the doubles) or a text.
struct PlainColumn {
    // Exactly one of the member pointers or the elements function is set per column. The readers
    // test text, double, elements and short in turn and take longMember when none of those is set,
    // so an entry without a member would follow a null pointer.
    std::string name;
    std::int16_t CAbrRs::*shortMember = nullptr;
    std::int32_t CAbrRs::*longMember = nullptr;
    double CAbrRs::*doubleMember = nullptr;
    std::span<double> (*elements)(CAbrRs&) = nullptr;
    // Has a meaning only together with elements: the index into the span that function returns.
    std::size_t element = 0;
    std::string CAbrRs::*textMember = nullptr;
};

// Every column Exchange reads, in the order of the plain read's columns; "Version" last.
const std::vector<PlainColumn>& PlainColumnList() {
    // The order is free but shared: PlainColumns writes the query in it, and ReadPlain and
    // RefusedPlainColumn count through the result in it.
    static const std::vector<PlainColumn> list = [] {
        std::vector<PlainColumn> columns;
        columns.push_back({.name = "Id", .longMember = &CAbrRs::Id});
        for (const ShortColumn& c : kShorts) columns.push_back({.name = c.column, .shortMember = c.member});
        for (const LongColumn& c : kLongs) columns.push_back({.name = c.column, .longMember = c.member});
        for (const DoubleColumn& c : kDoubles) columns.push_back({.name = c.column, .doubleMember = c.member});
        // A throwaway record that supplies the array lengths. Its constructor runs ResetFields,
        // which does not use this list, so building the list does not call itself.
        CAbrRs sizes;
        for (std::size_t f = 0; f < std::size(kFamilies); ++f) {
            for (std::size_t i = 0; i < kFamilies[f].members(sizes).size(); ++i) {
                columns.push_back({.name = familyColumn(f, i), .elements = kFamilies[f].members, .element = i});
            }
        }
        using Elements = std::span<double> (*)(CAbrRs&);
        // The bonus arrays are reached like the families, through a span and an element number,
        // although their column names come from other headers.
        const Elements bonuses[] = {[](CAbrRs& r) { return std::span<double>(r.Praemie); },
                                    [](CAbrRs& r) { return std::span<double>(r.PraemieLStFrei); },
                                    [](CAbrRs& r) { return std::span<double>(r.PraemieFreiBisher); }};
        // The length of Praemie counts for all three bonus arrays, here and in both Exchange
        // loops, so they have to stay equally long.
        for (std::size_t k = 0; k < std::size(sizes.Praemie); ++k) {
            columns.push_back({.name = praemie_columns::kBetrag[k], .elements = bonuses[0], .element = k});
            columns.push_back({.name = praemie_columns::kLStFrei[k], .elements = bonuses[1], .element = k});
            columns.push_back({.name = month_input_columns::kPraemieFreiBisher[k], .elements = bonuses[2], .element = k});
        }
        columns.push_back({.name = praemie_columns::kMonatlich, .shortMember = &CAbrRs::PraemieMonatlich});
        columns.push_back({.name = month_input_columns::kKinder, .textMember = &CAbrRs::FbKinder});
        columns.push_back({.name = month_input_columns::kLandarbeiter, .shortMember = &CAbrRs::Landarbeiter});
        columns.push_back({.name = month_input_columns::kSvGruppe, .textMember = &CAbrRs::SvGruppe});
        columns.push_back({.name = month_input_columns::kFamilienbonus, .doubleMember = &CAbrRs::Familienbonus});
        columns.push_back({.name = month_input_columns::kAlterspensionPV, .shortMember = &CAbrRs::AlterspensionPV});
        return columns;
    }();
    return list;
}

}  // namespace

// Without a database the object is a plain buffer; the helpers in this code use such objects to
// learn array lengths, to collect column names and to test values.
CAbrRs::CAbrRs() { ResetFields(); }

CAbrRs::CAbrRs(CDb& db) : CRs(db) { ResetFields(); }

CAbrRs::~CAbrRs() = default;

bool CAbrRs::CheckTable() {
    // A result of 0 means the table could not be opened for the check; any other value has to be
    // handed back to CloseTableDef.
    const int opened = OpenTableCheck(*this, kTableName);
    if (opened == 0) return false;
    // A column or index that cannot be made has shown its box; the check goes on regardless.
    CreateFields();
    CheckIndexes();
    // The steps after this work on the database itself instead of the opened table definition, so
    // the definition is closed first. When closing fails, they are not tried.
    if (!CloseTableDef(opened)) return false;
    try {
        // A failure here fails the whole check, unlike one with the indexes below: PlainColumns
        // names these columns in its query, and a query that names a missing column fails.
        AddBonusColumns(database());
        AddMonthInputColumns(database());
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
    try {
        AddMonthPartsIndex(database());
        AddOpenMonthIndexes(database());
    } catch (const platform::dao::DatabaseError& error) {
        // Without them every month still reads, only from its whole row, and the months left to
        // complete are still found, by a scan.
        ShowDaoError(error);
    }
    return true;
}

void CAbrRs::CreateFields() { CheckFields(kFields.data()); }

// The period index is made when it is missing and also when it exists but is not unique.
// info.unique is looked at only after GetIndexInfo has succeeded.
void CAbrRs::CheckIndexes() {
    if (!HasIndex(*this, "Primary")) CreateIndexes();
    IndexInfo info;
    if (!GetIndexInfo(kPeriodIndex, info, false) || !info.unique) CreatePeriodIndex();
}

void CAbrRs::CreateIndexes() { CreatePrimaryIndex(*this); }

void CAbrRs::CreatePeriodIndex() {
    // Replaces the index of earlier releases, which let a second row of a period in.
    IndexInfo info;
    // Clears the description first, so that fields not set below hold defined values.
    ResetIndexInfo(info);
    info.name = kPeriodIndex;
    // The three columns together must be unique, so an employee may have many months but one row
    // per month. With AdrId in front, the index also serves searches for one employee alone.
    info.fields = {{"AdrId", false}, {"Jahr", false}, {"Monat", false}};
    info.unique = true;
    CreateUniqueIndex(info, kDuplicatesTable);
}

bool CAbrRs::OpenTable() { return CRs::OpenTable(kTableName, true); }

// The values go in params, apart from the statement's text, so the caller does not have to quote
// or format them.
bool CAbrRs::OpenSql(const std::string& format, const std::vector<Value>& params) {
    return DoOpenOnTable(format, kTableName, true, params);
}

bool CAbrRs::OpenForward(const std::string& format, const std::vector<Value>& params) {
    return DoOpenForward(format, kTableName, true, params);
}

// Exchange runs only after a row has been read, so when the reading gives false the buffer still
// holds the row before.
bool CAbrRs::ReadForward(bool showError) { return DoReadForward(showError) && Exchange(kRead); }

// Clears the key as well, Id, AdrId, Jahr and Monat included, so a caller that prepares a new row
// sets these after the reset. Exchange and ReadPlain both begin with it.
void CAbrRs::ResetFields() {
    ClearColumns(*this, kShorts);
    ClearColumns(*this, kLongs);
    ClearColumns(*this, kDoubles);
    for (const auto& f : kFamilies) {
        for (double& v : f.members(*this)) v = 0;
    }
    // From here on stand the members outside the three tables and the families; a new one of that
    // kind needs its own line here, in Exchange, in PlainColumnList and in ForEachWrittenColumn.
    for (double& v : Praemie) v = 0;
    for (double& v : PraemieLStFrei) v = 0;
    PraemieMonatlich = 0;
    FbKinder.clear();
    for (double& v : PraemieFreiBisher) v = 0;
    Landarbeiter = 0;
    SvGruppe.clear();
    Familienbonus = 0;
    AlterspensionPV = 0;
    Id = 0;
    // Not a column: UpgradeVersion sets it from the row's version, and without the reset a row of
    // version 18 would leave its 1 to the next row read.
    TarifAlt = 0;
    // Derived when a row is read and not written, so the two sums have no column.
    AufwandLStfreiSumme = AufwandLStpflichtigSumme = 0;
    // The defaults other than 0 come after the clearing, which would otherwise wipe them out.
    IsUeberstundenteiler = 1;
    Unterbrechungsgrund = -1;
    LStpflichtig = DBpflichtig = DZpflichtig = Kompflichtig = 1;
}

namespace {

// Every column a write stores, in one order, each with its member's value: put(name, value) with
// a whole number, an amount or a text.
template <class Put>
void ForEachWrittenColumn(CAbrRs& r, Put&& put) {
    // Id, TarifAlt and the two sums do not appear in this walk, so a write does not store them.
    // The braces widen the value to 64 bits and would refuse a type that does not fit.
    for (const auto& c : kShorts) put(c.column, std::int64_t{r.*c.member});
    for (const auto& c : kLongs) put(c.column, std::int64_t{r.*c.member});
    for (const auto& c : kDoubles) put(c.column, r.*c.member);
    for (std::size_t f = 0; f < std::size(kFamilies); ++f) {
        const std::span<double> values = kFamilies[f].members(r);
        for (std::size_t i = 0; i < values.size(); ++i) put(familyColumn(f, i).c_str(), values[i]);
    }
    for (std::size_t k = 0; k < std::size(r.Praemie); ++k) {
        put(praemie_columns::kBetrag[k], r.Praemie[k]);
        put(praemie_columns::kLStFrei[k], r.PraemieLStFrei[k]);
        put(month_input_columns::kPraemieFreiBisher[k], r.PraemieFreiBisher[k]);
    }
    put(praemie_columns::kMonatlich, std::int64_t{r.PraemieMonatlich});
    put(month_input_columns::kKinder, r.FbKinder);
    put(month_input_columns::kLandarbeiter, std::int64_t{r.Landarbeiter});
    put(month_input_columns::kSvGruppe, r.SvGruppe);
    put(month_input_columns::kFamilienbonus, r.Familienbonus);
    put(month_input_columns::kAlterspensionPV, std::int64_t{r.AlterspensionPV});
    // The constant is stored, not the version the row was read with, because a row written from
    // this buffer has the current format.
    put("Version", std::int64_t{CAbrRs::kVersion});
}

// The names of the written columns, in the order ForEachWrittenColumn hands them.
const std::vector<std::string_view>& WrittenColumnNames() {
    // Collects the names by running the same walk over a scratch record, so names and values
    // cannot get out of step. The views of family names stay valid because familyColumn keeps its
    // strings.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        CAbrRs any;
        ForEachWrittenColumn(any, [&all](std::string_view name, const auto&) { all.push_back(name); });
        return all;
    }();
    return names;
}

}  // namespace

// Starts an edit of the current row or a new row, and gives up with false when that fails, before
// any value is handed over.
bool CAbrRs::WriteBuffer(bool edit, bool showError) {
    if (!(edit ? DoEdit(showError) : DoAddNew(showError))) return false;
    const std::vector<std::string_view>& names = WrittenColumnNames();
    // The list of names is static, so its address can serve as the key of the position list, as
    // &kFamilies does for the families.
    const std::vector<std::size_t>& at =
        ColumnPositions(&names, names.size(), [&names](std::size_t i) { return names[i]; });
    // Straight from the members when every column is there once; else through the setters.
    if (!EachColumnOnce(at)) {
        // This path sets the values one by one in the row just begun, and DoUpdate then stores it.
        // Both paths must write the same columns, so Exchange and ForEachWrittenColumn change
        // together.
        Exchange(kWrite);
        return DoUpdate(showError);
    }
    return WriteDirect(
        &names, at,
        [this](DirectRow& row) {
            // The values are handed over without names, so their order has to be that of the
            // positions in `at`; both come from ForEachWrittenColumn.
            ForEachWrittenColumn(*this, [&row](std::string_view, const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // Whole numbers arrive as 64-bit values, amounts as doubles, and whatever is left
                // is a text. Chosen at compile time, so a value type that Text does not take fails
                // to build.
                if constexpr (std::is_same_v<T, std::int64_t>) row.Long(value);
                else if constexpr (std::is_same_v<T, double>) row.Double(value);
                else row.Text(value);
            });
        },
        showError);
}

// A read fills the buffer from the current row, a write needs a row being added or edited. Any
// other direction does nothing, and the result is true in each case.
bool CAbrRs::Exchange(int direction) {
    if (direction == kRead) {
        ResetFields();
        GetFieldLong("Id", Id);
        ReadColumns(*this, kShorts);
        ReadColumns(*this, kLongs);
        ReadColumns(*this, kDoubles);
        // Looked up by name for the set, then used by index: element 1 of SZVarTab4 is at 10 * 11
        // + 1 = 111.
        const std::vector<std::size_t>& at = FamilyPositions(*this);
        const platform::dao::Value* row = CurrentRowValues();
        for (std::size_t f = 0; f < std::size(kFamilies); ++f) {
            const std::span<double> values = kFamilies[f].members(*this);
            // The span's length limits the loop, so a family of 2 columns uses 2 of its 11 places
            // and the rest are skipped.
            for (std::size_t i = 0; i < values.size(); ++i) {
                ReadColumnOfRow(*this, row, {familyColumn(f, i), at[f * kFamilySize + i]}, values[i]);
            }
        }
        for (std::size_t k = 0; k < std::size(Praemie); ++k) {
            GetFieldDouble(praemie_columns::kBetrag[k], Praemie[k]);
            GetFieldDouble(praemie_columns::kLStFrei[k], PraemieLStFrei[k]);
            GetFieldDouble(month_input_columns::kPraemieFreiBisher[k], PraemieFreiBisher[k]);
        }
        GetFieldShort(praemie_columns::kMonatlich, PraemieMonatlich);
        GetFieldText(month_input_columns::kKinder, FbKinder);
        GetFieldShort(month_input_columns::kLandarbeiter, Landarbeiter);
        GetFieldText(month_input_columns::kSvGruppe, SvGruppe);
        GetFieldDouble(month_input_columns::kFamilienbonus, Familienbonus);
        GetFieldShort(month_input_columns::kAlterspensionPV, AlterspensionPV);
        // Needs the families above to be read. UpgradeVersion does not touch these two arrays, so
        // the sums stay right after it.
        AufwandLStfreiSumme = sum(AufwandLStfrei);
        AufwandLStpflichtigSumme = sum(AufwandLStpflichtig);
        // A row from before the Version column reads as version 0.
        std::int16_t version = 0;
        GetFieldShort("Version", version);
        // Last, because it overwrites members with defaults for columns the row's format did not
        // have yet.
        UpgradeVersion(version);
    } else if (direction == kWrite) {
        WriteColumns(*this, kShorts);
        WriteColumns(*this, kLongs);
        WriteColumns(*this, kDoubles);
        const std::vector<std::size_t>& at = FamilyPositions(*this);
        for (std::size_t f = 0; f < std::size(kFamilies); ++f) {
            const std::span<double> values = kFamilies[f].members(*this);
            for (std::size_t i = 0; i < values.size(); ++i) {
                SetFieldDouble({familyColumn(f, i), at[f * kFamilySize + i]}, values[i]);
            }
        }
        for (std::size_t k = 0; k < std::size(Praemie); ++k) {
            SetFieldDouble(praemie_columns::kBetrag[k], Praemie[k]);
            SetFieldDouble(praemie_columns::kLStFrei[k], PraemieLStFrei[k]);
            SetFieldDouble(month_input_columns::kPraemieFreiBisher[k], PraemieFreiBisher[k]);
        }
        SetFieldShort(praemie_columns::kMonatlich, PraemieMonatlich);
        SetFieldText(month_input_columns::kKinder, FbKinder);
        SetFieldShort(month_input_columns::kLandarbeiter, Landarbeiter);
        SetFieldText(month_input_columns::kSvGruppe, SvGruppe);
        SetFieldDouble(month_input_columns::kFamilienbonus, Familienbonus);
        SetFieldShort(month_input_columns::kAlterspensionPV, AlterspensionPV);
        SetFieldShort("Version", kVersion);
    }
    return true;
}

// Builds the column part of a query: alias "m" gives the columns Id, Jahr, Monat and so on, each
// behind "m." and with its name quoted. The alias itself goes in unquoted and must be a plain SQL
// name.
std::string CAbrRs::PlainColumns(std::string_view alias) {
    std::string list;
    for (const PlainColumn& column : PlainColumnList()) {
        list += std::string(alias) + "." + platform::dao::quotedName(column.name) + ", ";
    }
    // Version has no member and so no entry in the list; it is added at the end, without a comma
    // after it, and ReadPlain expects it there.
    return list + std::string(alias) + "." + platform::dao::quotedName("Version");
}

// The 1 counts Version. A query that starts the plain columns at index `first` has its next own
// column at `first` plus this number.
int CAbrRs::PlainColumnCount() { return static_cast<int>(PlainColumnList().size()) + 1; }

// `first` is the index of Id in the statement's row, and the columns must follow in the order
// PlainColumns wrote them, since they are counted and not looked up.
bool CAbrRs::ReadPlain(const platform::dao::Statement& row, int first) {
    // The values as Exchange takes them from a row it has read; a value it would report instead
    // (a number stored as text, one beyond its member's range) gives false.
    ResetFields();
    // One value is reused for the whole row instead of being created for each column.
    Value value;
    int at = first;
    for (const PlainColumn& column : PlainColumnList()) {
        row.readColumnInto(at++, value);
        bool taken = true;
        if (column.textMember != nullptr) {
            taken = TakeValue(value, this->*column.textMember);
        } else if (column.doubleMember != nullptr) {
            taken = TakeValue(value, this->*column.doubleMember);
        } else if (column.elements != nullptr) {
            taken = TakeValue(value, column.elements(*this)[column.element]);
        } else if (column.shortMember != nullptr) {
            taken = TakeValue(value, this->*column.shortMember);
        } else {
            taken = TakeValue(value, this->*column.longMember);
        }
        // Leaves the buffer half filled: the columns before the refused one are taken, the later
        // ones still have their defaults, and neither the sums nor the upgrade are done. The
        // caller must not use it as a month.
        if (!taken) return false;
    }
    AufwandLStfreiSumme = sum(AufwandLStfrei);
    AufwandLStpflichtigSumme = sum(AufwandLStpflichtig);
    std::int16_t version = 0;
    // After the loop `at` stands on the column behind the listed ones, which is Version.
    row.readColumnInto(at, value);
    if (!TakeValue(value, version)) return false;
    UpgradeVersion(version);
    return true;
}

// Finds out why ReadPlain gave false: it repeats the conversions in the same order and returns the
// name of the first column whose value is not taken, or an empty string when they all fit. The
// branches have to match those in ReadPlain, or the wrong column would be named.
std::string CAbrRs::RefusedPlainColumn(const platform::dao::Statement& row, int first) {
    // Each value taken as ReadPlain takes it, into a buffer of its own.
    CAbrRs taken;
    Value value;
    int at = first;
    for (const PlainColumn& column : PlainColumnList()) {
        row.readColumnInto(at++, value);
        bool fits = true;
        if (column.textMember != nullptr) {
            fits = TakeValue(value, taken.*column.textMember);
        } else if (column.doubleMember != nullptr) {
            fits = TakeValue(value, taken.*column.doubleMember);
        } else if (column.elements != nullptr) {
            fits = TakeValue(value, column.elements(taken)[column.element]);
        } else if (column.shortMember != nullptr) {
            fits = TakeValue(value, taken.*column.shortMember);
        } else {
            fits = TakeValue(value, taken.*column.longMember);
        }
        // Stops at the first refusal, so later columns that do not fit either are not reported.
        if (!fits) return column.name;
    }
    std::int16_t version = 0;
    row.readColumnInto(at, value);
    return TakeValue(value, version) ? std::string() : std::string("Version");
}

// The steps add up, and a row passes through each one above its own version: version 25 runs the
// lines for 26 and 27, version 0 those for the other releases too, except the one for exactly 18.
// They replace what was read, whatever the row held.
void CAbrRs::UpgradeVersion(int v) {
    // Each line gives rows written before a release the values of the columns it added.
    if (v == 0) LStpflichtig = DBpflichtig = DZpflichtig = Kompflichtig = 1;
    if (v < 2) Pensionist = 0;
    if (v < 3) Pensionsjahresviertel = Jahresviertel = 0;
    if (v < 4) Sozialplan = 0;
    if (v < 5) {
        Vergleichtage = 0;
        Vergleichlfdbezug = Vergleichsz = VergleichSVBemvormonate = 0;
    }
    if (v < 6) MVKasse = MVAbTag = MVAbMonat = MVAbJahr = 0;
    // Reaches versions 5 and 6, which the block for versions below 5 leaves alone.
    if (v < 7) VergleichSVBemvormonate = 0;
    if (v < 9) Unterbrechung = Unterbrechungmonat = Unterbrechungjahr = Unterbrechungtag = 0;
    if (v < 10) Altersteilzeit = SZAltersteilzeit = 0;
    if (v < 11) FiktiveFahrtkosten = 0;
    if (v < 12) Kinder = 0;
    if (v < 13) Svmatrix = 0;
    if (v < 14) {
        // The default is -1 here as in ResetFields, because 0 would be a different value from the
        // one a fresh buffer has.
        Unterbrechungsgrund = -1;
        Unterbrechungsbemessung = Zukunftssicherung = 0;
    }
    if (v < 15) {
        eCardAnzahl = 0;
        eCardBetrag = 0;
    }
    if (v < 16) Kollektivlohnzuschlag = Kollektivvertragslohn = 0;
    if (v < 17) TeilentgeltBezug = TeilentgeltBezugsvfrei = TeilentgeltTage = TeilentgeltTagesvfrei = 0;
    if (v < 18) AvBemessung = AvBemessungSz = 0;
    // Rows of version 18 were computed with the wage-tax tariff in force before 2009.
    if (v == 18) TarifAlt = 1;
    // Versions 18 and 19 take this step too, so a row of version 18 gets TarifAlt and cleared Buak
    // values.
    if (v < 20) {
        BuakLStTage = 0;
        BuakBezug = BuakBezugSz = BuakSvDn = BuakSvDnSz = BuakSvDg = BuakSvDgSz = 0;
    }
    if (v < 21) VergleichSvFrei = VergleichSVBemVerbraucht = 0;
    // BuakDz and BuakKommSt came one version before BuakDb, so a row of version 22 keeps the first
    // two and has BuakDb cleared.
    if (v < 22) BuakDz = BuakKommSt = 0;
    if (v < 23) BuakDb = 0;
    if (v < 24) NeuFoeg = Buak = 0;
    if (v < 25) {
        PendlerpauschaleEinschleifung = 0;
        KilometerPendlereuro = 0;
    }
    if (v < 26) {
        N80Anzahl = 0;
        N80Betrag = 0;
    }
    if (v < 27) PvBonus = 0;
}

bool CAbrRs::MoveFirstRecord(bool showError) { return MoveFirstAndRead(*this, showError); }

bool CAbrRs::MoveNextRecord(bool showError) { return MoveNextAndRead(*this, showError); }

// With the unique period index in place there is at most one row for the three values, so no
// choice between several matches arises.
bool CAbrRs::FindPeriod(std::int32_t adrId, int jahr, int monat, bool showError) {
    return FindPeriodAndRead(*this, adrId, jahr, monat, showError);
}

// The key must be in the buffer before the call. A second row for an employee's month is refused
// by the unique period index.
bool CAbrRs::AddRecord(bool showError) { return AddFromBuffer(*this, showError); }

bool CAbrRs::UpdateRecord(bool showError) { return UpdateFromBuffer(*this, showError); }

bool CAbrRs::DeleteEmployee(std::int32_t adrId) {
    // The outcome is kept apart from the move that follows. The move replaces a buffer that may
    // hold a deleted row with the first remaining one; when no row is left, the buffer stays as it
    // was.
    const bool deleted = DeleteMatchingRows("AdrId", adrId, kTableName);
    if (DoMoveFirst(false)) Exchange(kRead);
    return deleted;
}

// Looks at the column Svsymbol alone; a code that stands only in UserSVSymbol does not count.
// AnyRowMatches can answer yes, no or nothing.
bool CAbrRs::IsSvSymbolInUse(int code) {
    // A symbol whose use cannot be ruled out counts as used.
    return AnyRowMatches("Svsymbol", platform::dao::Value(std::int64_t{code})).value_or(true);
}

void CAbrRs::FillSechstelRow(GridCellWriter& grid, CTarvCalc& c, bool withDetails, int buak,
                             CalculationRecords& records) {
    // The calculator is reused from month to month, so it is emptied first; otherwise values of
    // the month before could remain where this month sets none. Whatever the caller had in it is
    // lost.
    c.Reset();
    LoadStoredMonth(*this, nullptr, c, records);
    // The gross total is passed as a value of its own, so WriteSechstelRow can also be called with
    // a total obtained in another way.
    WriteSechstelRow(grid, c, c.GetBruttobezugGesamt(), withDetails, buak);
}

void CAbrRs::WriteSechstelRow(GridCellWriter& grid, const CTarvCalc& c, double bruttobezugGesamt,
                              bool withDetails, int buak) const {
    // The buffer must hold the same month as the calculator, because the row comes from here:
    // Monat 1 goes to row 2 and Monat 12 to row 13.
    const int row = Monat + 1;
    grid.SetFloat(2, row, bruttobezugGesamt);
    // Without details just column 2 is written, and columns 3 to 5 keep what the grid had.
    if (!withDetails) return;
    // Column 3 is filled when the month's Buak equals the one asked for and is otherwise left
    // untouched. With SZAnteilMonat 1000, BuakSvDn 50, BuakSvDnSz 30, SZVarTab403 20 and
    // SZVarTab000Buak 0 it shows 900.
    if (c.Buak == buak) {
        grid.SetFloat(3, row, c.SZAnteilMonat - c.BuakSvDn - c.BuakSvDnSz - c.SZVarTab403 - c.SZVarTab000Buak);
    }
    // Columns 4 and 5 do not depend on buak, so a month that leaves column 3 alone still gets
    // them.
    grid.SetFloat(4, row, c.SVSZBemessungGesamt);
    grid.SetFloat(5, row, c.SZVarTab401);
}
