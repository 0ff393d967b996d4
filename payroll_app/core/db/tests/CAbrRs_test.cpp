/*
 * Runs the record set CAbrRs against a real database file: creating and upgrading the
 * Berechnungsbasis table, reading rows of old versions, writing, searching and deleting. Two
 * descriptions carry most of the checks: TableColumns gives the expected columns in order, and
 * BufferOf turns the members of the set into a Row under the same column names. A typical case
 * stores a row directly with Insert, requeries the set so that it sees the row, positions it with
 * FindPeriod and compares the buffer through ExpectColumns. NumberedRow supplies distinguishable
 * values and kUpgrades says which of them an older row must not show. Many cases end by checking
 * that no message box appeared.
 */
#include "payroll_app/core/db/CAbrRs.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/PraemieColumns.h"
#include "payroll_app/core/db/tests/RecordSetTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Transaction.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "shared/db/CDb.h"
#include "shared/db/FieldDesc.h"

using platform::dao::Value;
using platform::ui::ScriptedMessages;

namespace {

// One expected column after the families are expanded, with its DAO type code. The type decides
// the declared SQL type in the table check, the fraction in NumberedRow and whether ExpectColumns
// compares the column.
struct Column {
    std::string name;
    int type;
};

// The columns of Berechnungsbasis in table order, numbered families expanded.
const std::vector<Column>& TableColumns() {
    // A compact entry: count 0 stands for a single column under the bare name, count n for n
    // columns with two-digit suffixes starting at 00. Thus {"Praemie", dbDouble, 5} becomes
    // Praemie00 to Praemie04.
    struct Group {
        const char* name;
        int type;
        int count;
    };
    // The order is part of the expectation. The table check compares it with the order in the
    // file, and NumberedRow derives its values from it. Columns that the check appends to an
    // existing table must therefore stand after Version here, in the order in which they are
    // added, or the upgrade test sees a different list.
    static const Group groups[] = {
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
        // The bonus columns the check adds last (AddBonusColumns).
        {"Praemie", dbDouble, 5},
        {"PraemieLStFrei", dbDouble, 5},
        {"PraemieMonatlich", dbInteger, 0},
        // The month's inputs from outside its row and its family-bonus part (AddMonthInputColumns).
        {"FbKinder", dbText, 0},
        {"PraemieFreiBisher", dbDouble, 5},
        {"Landarbeiter", dbInteger, 0},
        {"SvGruppe", dbText, 0},
        {"Familienbonus", dbDouble, 0},
        {"AlterspensionPV", dbInteger, 0},
    };
    // Expanded once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid. The lambda needs no capture because groups is static too.
    static const std::vector<Column> columns = [] {
        std::vector<Column> list;
        for (const Group& g : groups) {
            // With count 0 the loop below does not run, so an entry yields either its bare name or
            // its numbered columns, never both.
            if (g.count == 0) list.push_back({g.name, g.type});
            for (int i = 0; i < g.count; ++i) {
                // The suffix has two digits: an entry with count 11 runs from 00 to 10. Families
                // whose names already end in a digit get theirs behind it, so SZVarTab2 with count
                // 4 gives SZVarTab200 to SZVarTab203.
                list.push_back({std::string(g.name) + (i < 10 ? "0" : "") + std::to_string(i), g.type});
            }
        }
        return list;
    }();
    return columns;
}

// One row by column name; a Null reads as NaN, which equals nothing.

void AddFamily(Row& row, const std::string& prefix, std::span<const double> values) {
    // Builds the same two-digit names as TableColumns; the two must agree, or ExpectColumns looks
    // for a column that the row does not have. The number of entries comes from the member array,
    // so an array shorter than its family leaves names missing and the comparison fails.
    for (std::size_t i = 0; i < values.size(); ++i) {
        row[prefix + (i < 10 ? "0" : "") + std::to_string(i)] = values[i];
    }
}

// The buffer under the names of the columns it is stored in (Version has no member).
Row BufferOf(const CAbrRs& r) {
    // A new numeric column needs an entry here as well as in TableColumns, otherwise ExpectColumns
    // stops at its name. The text columns FbKinder and SvGruppe are left out because a Row holds
    // numbers; the test of the direct write compares them as stored values instead.
    Row row = {
        {"Id", r.Id},
        {"AdrId", r.AdrId},
        {"Jahr", r.Jahr},
        {"Monat", r.Monat},
        {"Abrvon", r.Abrvon},
        {"Abrbis", r.Abrbis},
        {"Svmatrix", r.Svmatrix},
        {"Svsymbol", r.Svsymbol},
        {"Alleinverdiener", r.Alleinverdiener},
        {"Kinder", r.Kinder},
        {"Nachtarbeit", r.Nachtarbeit},
        {"Beschraenkt", r.Beschraenkt},
        {"LStfrei", r.LStfrei},
        {"Pendlerpauschale", r.Pendlerpauschale},
        {"Zumutbar", r.Zumutbar},
        {"Kilometer", r.Kilometer},
        {"Bonus", r.Bonus},
        {"UBahn", r.UBahn},
        {"Bezug", r.Bezug},
        {"SwBezug", r.SwBezug},
        {"Stunden", r.Stunden},
        {"SwStunden", r.SwStunden},
        {"Stundenlohn", r.Stundenlohn},
        {"SwStundenlohn", r.SwStundenlohn},
        {"Schmutzzulage", r.Schmutzzulage},
        {"Trinkgeldpauschale", r.Trinkgeldpauschale},
        {"Gewerkschaft", r.Gewerkschaft},
        {"Betriebsrat", r.Betriebsrat},
        {"Aufwandentschaedigung", r.Aufwandentschaedigung},
        {"Kollektivvertragslohn", r.Kollektivvertragslohn},
        {"Kollektivlohnzuschlag", r.Kollektivlohnzuschlag},
        {"TeilentgeltBezug", r.TeilentgeltBezug},
        {"TeilentgeltBezugsvfrei", r.TeilentgeltBezugsvfrei},
        {"TeilentgeltTage", r.TeilentgeltTage},
        {"TeilentgeltTagesvfrei", r.TeilentgeltTagesvfrei},
        {"IsUeberstundenteiler", r.IsUeberstundenteiler},
        {"Ueberstundenteiler", r.Ueberstundenteiler},
        {"Ueberstundengrundlohn", r.Ueberstundengrundlohn},
        {"Ueberpauschale", r.Ueberpauschale},
        {"Ueberstunden50", r.Ueberstunden50},
        {"Ueberstunden100", r.Ueberstunden100},
        {"Ueberstundenfreiproc", r.Ueberstundenfreiproc},
        {"Ueberstundenfrei", r.Ueberstundenfrei},
        {"UeberstundenLStproc", r.UeberstundenLStproc},
        {"UeberstundenLSt", r.UeberstundenLSt},
        {"IsMehrstundenteiler", r.IsMehrstundenteiler},
        {"Mehrstundenteiler", r.Mehrstundenteiler},
        {"Mehrstundengrundlohn", r.Mehrstundengrundlohn},
        {"Mehrstundenproc1", r.Mehrstundenproc1},
        {"Mehrstunden1", r.Mehrstunden1},
        {"Mehrstundenproc2", r.Mehrstundenproc2},
        {"Mehrstunden2", r.Mehrstunden2},
        {"Mehrstundenproc3", r.Mehrstundenproc3},
        {"Mehrstunden3", r.Mehrstunden3},
        {"Jahresviertel", r.Jahresviertel},
        {"Pensionsabfindung", r.Pensionsabfindung},
        {"Sozialplan", r.Sozialplan},
        {"Pensionsjahresviertel", r.Pensionsjahresviertel},
        {"Unterbrechung", r.Unterbrechung},
        {"Unterbrechungjahr", r.Unterbrechungjahr},
        {"Unterbrechungmonat", r.Unterbrechungmonat},
        {"Unterbrechungtag", r.Unterbrechungtag},
        {"Unterbrechungsgrund", r.Unterbrechungsgrund},
        {"Unterbrechungsbemessung", r.Unterbrechungsbemessung},
        {"Zukunftssicherung", r.Zukunftssicherung},
        {"AvBemessung", r.AvBemessung},
        {"AvBemessungSz", r.AvBemessungSz},
        {"eCardAnzahl", r.eCardAnzahl},
        {"eCardBetrag", r.eCardBetrag},
        {"FiktiveFahrtkosten", r.FiktiveFahrtkosten},
        {"BPJahr", r.BPJahr},
        {"BPTage", r.BPTage},
        {"BPLStbisher", r.BPLStbisher},
        {"BPLStbgbisher", r.BPLStbgbisher},
        {"BPKueent", r.BPKueent},
        {"BPKueentszanteil", r.BPKueentszanteil},
        {"LStpflichtig", r.LStpflichtig},
        {"DBpflichtig", r.DBpflichtig},
        {"DZpflichtig", r.DZpflichtig},
        {"Kompflichtig", r.Kompflichtig},
        {"Pensionist", r.Pensionist},
        {"SonstSachbezug", r.SonstSachbezug},
        {"Wohnung", r.Wohnung},
        {"KFZ", r.KFZ},
        {"Darlehen", r.Darlehen},
        {"Altersteilzeit", r.Altersteilzeit},
        {"SZAltersteilzeit", r.SZAltersteilzeit},
        {"UserSVSymbol", r.UserSVSymbol},
        {"Vergleichtage", r.Vergleichtage},
        {"Vergleichlfdbezug", r.Vergleichlfdbezug},
        {"Vergleichsz", r.Vergleichsz},
        {"VergleichSvFrei", r.VergleichSvFrei},
        {"VergleichSVBemVerbraucht", r.VergleichSVBemVerbraucht},
        {"VergleichSVBemvormonate", r.VergleichSVBemvormonate},
        {"VergleichMVAnwartschaft", r.VergleichMVAnwartschaft},
        {"MVKasse", r.MVKasse},
        {"MVAbJahr", r.MVAbJahr},
        {"MVAbMonat", r.MVAbMonat},
        {"MVAbTag", r.MVAbTag},
        {"BuakBezug", r.BuakBezug},
        {"BuakBezugSz", r.BuakBezugSz},
        {"BuakSvDn", r.BuakSvDn},
        {"BuakSvDnSz", r.BuakSvDnSz},
        {"BuakSvDg", r.BuakSvDg},
        {"BuakSvDgSz", r.BuakSvDgSz},
        {"BuakLStTage", r.BuakLStTage},
        {"BuakDb", r.BuakDb},
        {"BuakDz", r.BuakDz},
        {"BuakKommSt", r.BuakKommSt},
        {"NeuFoeg", r.NeuFoeg},
        {"Buak", r.Buak},
        {"PendlerpauschaleEinschleifung", r.PendlerpauschaleEinschleifung},
        {"KilometerPendlereuro", r.KilometerPendlereuro},
        {"N80Anzahl", r.N80Anzahl},
        {"N80Betrag", r.N80Betrag},
        {"PvBonus", r.PvBonus},
    };
    AddFamily(row, "LStSvpflichtig", r.LStSvpflichtig);
    AddFamily(row, "LSt68Svpflichtig", r.LSt68Svpflichtig);
    AddFamily(row, "Sachbezug", r.Sachbezug);
    // The column is spelled with SV and the member with Sv. The key has to follow the column.
    AddFamily(row, "LStpflichtigSVfrei", r.LStpflichtigSvfrei);
    AddFamily(row, "SonstAbzuege", r.SonstAbzuege);
    AddFamily(row, "SZFixTab", r.SZFixTab);
    AddFamily(row, "SZVarTab0", r.SZVarTab0);
    AddFamily(row, "SZVarTab1", r.SZVarTab1);
    AddFamily(row, "SZVarTab2", r.SZVarTab2);
    AddFamily(row, "SZVarTab3", r.SZVarTab3);
    AddFamily(row, "SZVarTab4", r.SZVarTab4);
    AddFamily(row, "AufwandLStfrei", r.AufwandLStfrei);
    AddFamily(row, "AufwandLStpflichtig", r.AufwandLStpflichtig);
    AddFamily(row, "Praemie", r.Praemie);
    AddFamily(row, "PraemieLStFrei", r.PraemieLStFrei);
    row["PraemieMonatlich"] = r.PraemieMonatlich;
    AddFamily(row, "PraemieFreiBisher", r.PraemieFreiBisher);
    row["Landarbeiter"] = r.Landarbeiter;
    row["AlterspensionPV"] = r.AlterspensionPV;
    row["Familienbonus"] = r.Familienbonus;
    return row;
}

// A row whose every column holds a value of its own: its position in the table, plus a
// fraction in the double columns, so that a value landing in another member shows.
Row NumberedRow(int version) {
    // Positions count from 1 and include Id: AdrId gets 2, Jahr 3, Monat 4, Svmatrix 7 and the
    // double column Bezug 19.25. The fraction 0.25 is exact in binary, so the values can be
    // compared with plain equality after a trip through the file.
    Row row;
    int position = 0;
    for (const Column& c : TableColumns()) {
        ++position;
        // Id is left to the database, which numbers the row on insert. The position has already
        // moved on, so the other values still match the table order.
        if (c.name == "Id") continue;
        row[c.name] = position + (c.type == dbDouble ? 0.25 : 0);
    }
    // Replaces the positional number, because this column decides which of the others a reader
    // believes.
    row["Version"] = version;
    return row;
}

// The columns a release added, the first version whose rows hold them and what older rows read.
struct Upgrade {
    // Must be spelled as in TableColumns, since it is used as the key into the expected row.
    const char* column;
    // Rows with a lower version read the default; rows from this version on read what is stored.
    // Svmatrix with 13 reads 0 in a row of version 12 and its stored 7 in a row of version 13.
    int since;
    double value;
};
// Versions 8 and 19 have no entry, so they bring no new default. The bonus and month-input columns
// are not listed either: the version test expects their stored values from rows of any version.
// Unterbrechungsgrund is the one entry whose default is not 0.
const Upgrade kUpgrades[] = {
    {"Pensionist", 2, 0},
    {"Pensionsjahresviertel", 3, 0},
    {"Jahresviertel", 3, 0},
    {"Sozialplan", 4, 0},
    {"Vergleichtage", 5, 0},
    {"Vergleichlfdbezug", 5, 0},
    {"Vergleichsz", 5, 0},
    {"MVKasse", 6, 0},
    {"MVAbTag", 6, 0},
    {"MVAbMonat", 6, 0},
    {"MVAbJahr", 6, 0},
    {"VergleichSVBemvormonate", 7, 0},
    {"Unterbrechung", 9, 0},
    {"Unterbrechungmonat", 9, 0},
    {"Unterbrechungjahr", 9, 0},
    {"Unterbrechungtag", 9, 0},
    {"Altersteilzeit", 10, 0},
    {"SZAltersteilzeit", 10, 0},
    {"FiktiveFahrtkosten", 11, 0},
    {"Kinder", 12, 0},
    {"Svmatrix", 13, 0},
    {"Unterbrechungsgrund", 14, -1},
    {"Unterbrechungsbemessung", 14, 0},
    {"Zukunftssicherung", 14, 0},
    {"eCardAnzahl", 15, 0},
    {"eCardBetrag", 15, 0},
    {"Kollektivlohnzuschlag", 16, 0},
    {"Kollektivvertragslohn", 16, 0},
    {"TeilentgeltBezug", 17, 0},
    {"TeilentgeltBezugsvfrei", 17, 0},
    {"TeilentgeltTage", 17, 0},
    {"TeilentgeltTagesvfrei", 17, 0},
    {"AvBemessung", 18, 0},
    {"AvBemessungSz", 18, 0},
    {"BuakLStTage", 20, 0},
    {"BuakBezug", 20, 0},
    {"BuakBezugSz", 20, 0},
    {"BuakSvDn", 20, 0},
    {"BuakSvDnSz", 20, 0},
    {"BuakSvDg", 20, 0},
    {"BuakSvDgSz", 20, 0},
    {"VergleichSvFrei", 21, 0},
    {"VergleichSVBemVerbraucht", 21, 0},
    {"BuakDz", 22, 0},
    {"BuakKommSt", 22, 0},
    {"BuakDb", 23, 0},
    {"NeuFoeg", 24, 0},
    {"Buak", 24, 0},
    {"PendlerpauschaleEinschleifung", 25, 0},
    {"KilometerPendlereuro", 25, 0},
    {"N80Anzahl", 26, 0},
    {"N80Betrag", 26, 0},
    {"PvBonus", 27, 0},
};

double FamilySum(const Row& row, const std::string& prefix) {
    double total = 0;
    for (int i = 0; i <= 10; ++i) total += row.at(prefix + (i < 10 ? "0" : "") + std::to_string(i));
    return total;
}

// Every column but Version (and Id where asked) of `actual` equals `expected`.
void ExpectColumns(const Row& actual, const Row& expected, bool withId = true) {
    // Walks the table description rather than either row, so a column absent from one side is
    // noticed. Such a gap ends this helper at once, while a differing value is recorded and the
    // loop goes on to show further differences. As a Null reads as NaN, a column left empty in the
    // file never passes as equal.
    for (const Column& c : TableColumns()) {
        // The text columns (children, client rates) are compared as texts where a test needs it.
        if (c.name == "Version" || (!withId && c.name == "Id") || c.type == dbText) continue;
        const auto a = actual.find(c.name);
        const auto e = expected.find(c.name);
        ASSERT_NE(a, actual.end()) << c.name;
        ASSERT_NE(e, expected.end()) << c.name;
        EXPECT_EQ(a->second, e->second) << c.name;
    }
}

// The base fixture supplies the database, the record set rs, the message recorder and the progress
// object. The helpers here fall into two groups: those that go to the table directly and those
// that go through rs, so that one side can check the other.
class CAbrRsTest : public RecordSetProgressTest<CAbrRs> {
protected:
    // Writes a row behind the record set's back, as an older release or another set left it.
    std::int64_t Insert(const Row& values) { return InsertRow(db, "Berechnungsbasis", values); }

    // Reads from the table without touching the buffer or the position of rs, which lets a test
    // compare what was written with what the members still hold.
    Row Stored(std::int64_t id) { return StoredRow(db, "Berechnungsbasis", id); }

    // Shows what is in the file whatever the set has read, unlike VisitedEmployeesAndMonths, which
    // reports what the open set delivers.
    std::vector<std::pair<int, int>> StoredEmployeesAndMonths() {
        return StoredPairs(db, "Berechnungsbasis", "AdrId", "Monat");
    }

    // The employees and months of the set's rows, visited through the record set.
    std::vector<std::pair<int, int>> VisitedEmployeesAndMonths() {
        // Moves the set from its first row to its last, so the buffer and position a test had
        // before are gone afterwards. The order of the pairs is the order of the set's query. If
        // the first move finds nothing, the list stays empty.
        std::vector<std::pair<int, int>> rows;
        for (bool more = rs.MoveFirstRecord(false); more; more = rs.MoveNextRecord(false)) {
            rows.emplace_back(rs.AdrId, rs.Monat);
        }
        return rows;
    }
};

// The smallest row a period search can find. Columns not named here stay Null in the file and so
// keep their fresh-row values on reading, while the current version makes sure that no upgrade
// default hides a value the test adds.
Row Month(int adrId, int jahr, int monat, double bezug = 0) {
    return {{"AdrId", adrId}, {"Jahr", jahr}, {"Monat", monat}, {"Bezug", bezug}, {"Version", CAbrRs::kVersion}};
}

}  // namespace

TEST_F(CAbrRsTest, CheckCreatesEveryColumnInTableOrderWithItsIndexesOnce) {
    ASSERT_TRUE(rs.CheckTable());
    // The type names are compared as text with what SQLite reports for the column, so they must
    // match the declaration exactly: Kinder, for example, has to appear as "Kinder SMALLINT".
    const auto declaredType = [](int type) {
        return type == dbInteger ? "SMALLINT" : type == dbLong ? "INTEGER" : type == dbText ? "TEXT" : "DOUBLE";
    };
    for (int pass = 0; pass < 2; ++pass) {  // the second check finds everything in place
        SCOPED_TRACE(pass == 0 ? "created" : "checked again");
        std::vector<std::string> actual, expected;
        auto info = db.GetDatabase().prepare("PRAGMA table_info(Berechnungsbasis)");
        while (info.step()) actual.push_back(info.columnText(1) + " " + info.columnText(2));
        for (const Column& c : TableColumns()) expected.push_back(c.name + " " + declaredType(c.type));
        EXPECT_EQ(actual, expected);
        EXPECT_TRUE(db.GetDatabase().hasIndex("Berechnungsbasis", "Primary"));
        EXPECT_TRUE(db.GetDatabase().hasIndex("Berechnungsbasis", CAbrRs::kPeriodIndex));
        EXPECT_TRUE(db.GetDatabase().hasIndex("Berechnungsbasis", month_input_columns::kPartsIndex));
        // The second check runs at the end of the first pass, so the next pass examines the table
        // as that check left it. A column or index made twice, or a changed order, would show
        // there.
        if (pass == 0) {
            ASSERT_TRUE(rs.CheckTable());
        }
    }
    // Checking the table leaves the set closed; reading needs a separate open, as OpenSql does
    // further down.
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbrRsTest, TableOfAnOlderReleaseGainsItsColumnsAndIndexAndItsRowsReadWithDefaults) {
    {
        // A release that ended with the Version column and had only the primary index.
        CRs old(db);
        const int opened = old.OpenTableDef("Berechnungsbasis", false, true);
        ASSERT_EQ(opened, 1);
        FieldInfo field;
        for (const Column& c : TableColumns()) {
            // One FieldInfo serves the whole loop, so it is reset before each column to keep
            // settings of the previous one from carrying over.
            CRs::ResetFieldInfo(field);
            field.name = c.name;
            field.type = c.type;
            field.attributes = c.name == "Id" ? dbAutoIncrField : dbFixedField;
            ASSERT_TRUE(old.EnsureField(field));
            // Stops after Version has been added, so the columns from Vergleichtage on are absent
            // and have to be appended by the upgrade.
            if (c.name == "Version") break;
        }
        IndexInfo primary;
        CRs::ResetIndexInfo(primary);
        primary.name = "Primary";
        primary.fields = {{"Id", false}};
        primary.primary = true;
        ASSERT_TRUE(old.CreateIndex(primary));
        ASSERT_TRUE(old.CloseTableDef(opened));
    }
    // Version 17 lies between two upgrades: Kinder came with 12 and must be read as 2, whereas
    // AvBemessung came with 18, so the stored 300 must be ignored.
    Insert({{"AdrId", 4}, {"Jahr", 2008}, {"Monat", 6}, {"Bezug", 2500.5}, {"Kinder", 2}, {"AvBemessung", 300},
            {"Version", 17}});

    OpenChecked();
    std::vector<std::string> names;
    for (const Column& c : TableColumns()) names.push_back(c.name);
    // The full list has to match in order, which shows that the missing columns were appended
    // behind Version in the sequence of TableColumns.
    EXPECT_EQ(db.GetDatabase().columnNames("Berechnungsbasis"), names);
    EXPECT_TRUE(db.GetDatabase().hasIndex("Berechnungsbasis", CAbrRs::kPeriodIndex));

    ASSERT_TRUE(rs.FindPeriod(4, 2008, 6, false));
    EXPECT_EQ(rs.Bezug, 2500.5);
    EXPECT_EQ(rs.Kinder, 2);
    EXPECT_EQ(rs.AvBemessung, 0);  // added with version 18
    EXPECT_EQ(rs.LStpflichtig, 1);  // an empty column keeps the fresh-row value
    EXPECT_EQ(rs.Unterbrechungsgrund, -1);
    EXPECT_EQ(rs.BuakBezug, 0);
    EXPECT_EQ(rs.MVKasse, 0);
    EXPECT_EQ(rs.PvBonus, 0);
    EXPECT_EQ(rs.TarifAlt, 0);
    EXPECT_TRUE(messages.texts().empty());
}

// The bonus columns come as one change: undone with the caller's transaction, kept with their
// own; the rows keep every value, and a second run finds nothing to add.
TEST_F(CAbrRsTest, BonusColumnsAreAddedAsOneChangeAndLeaveTheRowsAsTheyWere) {
    platform::dao::Database& file = db.GetDatabase();
    // Made by hand because CheckTable would already bring the bonus columns along. The inserted
    // row fills all the columns, so the later comparison does not meet a NaN, which would be
    // unequal even to itself.
    file.execute("CREATE TABLE Berechnungsbasis (Id INTEGER PRIMARY KEY, AdrId INTEGER, Jahr SMALLINT, Bezug DOUBLE)");
    const std::int64_t id = Insert({{"AdrId", 4}, {"Jahr", 2024}, {"Bezug", 2500.5}});
    const Row before = Stored(id);
    const std::vector<std::string> plain = file.columnNames("Berechnungsbasis");
    {
        // The transaction is left without a commit, so its destructor undoes the work.
        // AddBonusColumns therefore has to join a transaction that is already open and must not
        // commit it; otherwise the columns would survive this block.
        platform::dao::Transaction caller(file);
        AddBonusColumns(file);
        // Eleven new columns: five for Praemie, five for PraemieLStFrei and PraemieMonatlich.
        EXPECT_EQ(file.columnNames("Berechnungsbasis").size(), plain.size() + 11);
    }  // rolled back
    EXPECT_EQ(file.columnNames("Berechnungsbasis"), plain);

    // Called twice with no transaction around it. The first call adds and keeps the columns, the
    // second must neither fail nor add them again, and no transaction may stay open afterwards.
    AddBonusColumns(file);
    AddBonusColumns(file);
    std::vector<std::string> expected = plain;
    for (const char* name : praemie_columns::kBetrag) expected.push_back(name);
    for (const char* name : praemie_columns::kLStFrei) expected.push_back(name);
    expected.push_back(praemie_columns::kMonatlich);
    EXPECT_EQ(file.columnNames("Berechnungsbasis"), expected);
    const Row after = Stored(id);
    // Goes through the columns of the earlier reading, so the added ones do not take part.
    for (const auto& [column, value] : before) EXPECT_EQ(after.at(column), value) << column;
    EXPECT_FALSE(file.inTransaction());
}

TEST_F(CAbrRsTest, APeriodStoredTwiceByAnEarlierReleaseKeepsItsFirstRowAndTheOthersGoAside) {
    ASSERT_TRUE(rs.CheckTable());
    // The period index of earlier releases let a second row of a month in.
    db.GetDatabase().execute("DROP INDEX [Berechnungsbasis.AdrIdJahrMonat]");
    db.GetDatabase().execute("CREATE INDEX [Berechnungsbasis.AdrIdJahrMonat] ON Berechnungsbasis (AdrId, Jahr, Monat)");
    const auto month = [](int monat, double bezug) {
        // Starts from a fully numbered row because the rows set aside are later compared as whole
        // maps. A single Null would read as NaN and make even a faithful copy unequal.
        Row row = NumberedRow(CAbrRs::kVersion);
        row["AdrId"] = 4;
        row["Jahr"] = 2018;
        row["Monat"] = monat;
        row["Bezug"] = bezug;
        return row;
    };
    const std::int64_t first = Insert(month(3, 1000));
    const std::int64_t second = Insert(month(3, 1100));
    Insert(month(4, 1200));
    const std::int64_t third = Insert(month(3, 1300));
    // Taken before the check runs, since afterwards these rows are no longer in the main table.
    const Row secondRow = Stored(second);
    const Row thirdRow = Stored(third);

    OpenChecked();
    // Of the three rows for month 3, the one inserted first stays with its 1000; those with 1100
    // and 1300 move to the duplicates table under their old Ids. Month 4 has a single row and is
    // left where it is.
    EXPECT_EQ(StoredEmployeesAndMonths(), (std::vector<std::pair<int, int>>{{4, 3}, {4, 4}}));
    ASSERT_TRUE(rs.FindPeriod(4, 2018, 3, false));
    EXPECT_EQ(rs.Id, first);
    EXPECT_EQ(rs.Bezug, 1000);
    EXPECT_EQ(StoredRow(db, CAbrRs::kDuplicatesTable, second), secondRow);
    EXPECT_EQ(StoredRow(db, CAbrRs::kDuplicatesTable, third), thirdRow);
    // Proves that the index was rebuilt as a unique one: a further row for month 3 is now refused
    // by the database itself.
    EXPECT_THROW(Insert(month(3, 1400)), platform::dao::DatabaseError);

    ASSERT_TRUE(rs.CheckTable());  // nothing left to set aside
    // A repeated check must not empty or overwrite what the first one put aside.
    EXPECT_EQ(StoredRow(db, CAbrRs::kDuplicatesTable, second), secondRow);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbrRsTest, EveryRowVersionReadsWithTheDefaultsItsUpgradesGive) {
    OpenChecked();
    // Starts at 0, below the first upgrade, and includes the current version, at which none of the
    // defaults may apply.
    for (int version = 0; version <= CAbrRs::kVersion; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        Row stored = NumberedRow(version);
        // Jahr and Monat are the same numbered values, 3 and 4, in each row, so the employee
        // number has to differ to satisfy the unique period index.
        stored["AdrId"] = 100 + version;
        Insert(stored);
        // The set was opened before this row was inserted, so it is requeried before the search.
        ASSERT_TRUE(rs.DoRequery(true));
        ASSERT_TRUE(rs.FindPeriod(100 + version, static_cast<int>(stored["Jahr"]), static_cast<int>(stored["Monat"]), false));

        // Begins with what was stored and then replaces just the columns newer than the row.
        // Anything the reader changes beyond that shows up as a difference. At version 13,
        // Svmatrix keeps its 7 while Unterbrechungsgrund turns into -1.
        Row expected = stored;
        expected["Id"] = rs.Id;
        for (const Upgrade& u : kUpgrades) {
            if (version < u.since) expected[u.column] = u.value;
        }
        // Rows of version 0 read these four flags as 1 whatever the file holds; from version 1 on
        // the stored numbers count.
        if (version == 0) {
            for (const char* flag : {"LStpflichtig", "DBpflichtig", "DZpflichtig", "Kompflichtig"}) expected[flag] = 1;
        }
        ExpectColumns(BufferOf(rs), expected);
        // TarifAlt has no column in the table list. It is worked out on reading and is set for
        // version 18 alone, neither for older nor for newer rows.
        EXPECT_EQ(rs.TarifAlt, version == 18 ? 1 : 0);
        EXPECT_EQ(rs.AufwandLStfreiSumme, FamilySum(stored, "AufwandLStfrei"));
        EXPECT_EQ(rs.AufwandLStpflichtigSumme, FamilySum(stored, "AufwandLStpflichtig"));
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbrRsTest, ReadingSumsTheExpenseLinesWithTheTenthLine) {
    OpenChecked();
    Row row = Month(1, 2018, 3);
    row["AufwandLStfrei00"] = 100;
    row["AufwandLStfrei04"] = 20.25;
    row["AufwandLStfrei10"] = 0.5;
    row["AufwandLStpflichtig10"] = 2;
    Insert(row);
    ASSERT_TRUE(rs.DoRequery(true));
    ASSERT_TRUE(rs.FindPeriod(1, 2018, 3, false));
    EXPECT_EQ(rs.AufwandLStfreiSumme, 120.75);
    EXPECT_EQ(rs.AufwandLStpflichtigSumme, 2);
}

TEST_F(CAbrRsTest, WritesStoreVersion27AndTheWholeBuffer) {
    OpenChecked();
    {
        SCOPED_TRACE("a fresh row");
        rs.ResetFields();
        rs.AdrId = 5;
        rs.Jahr = 2018;
        rs.Monat = 3;
        ASSERT_TRUE(rs.AddRecord(true));
        Row expected;
        // Starts with 0 for all columns and then names the exceptions, so a column that stays Null
        // on writing fails, as does one with an unexpected default. Version also gets 0 here, but
        // ExpectColumns skips it and it is checked on its own below.
        for (const Column& c : TableColumns()) expected[c.name] = 0;
        expected["Id"] = 1;
        expected["AdrId"] = 5;
        expected["Jahr"] = 2018;
        expected["Monat"] = 3;
        for (const char* one : {"IsUeberstundenteiler", "LStpflichtig", "DBpflichtig", "DZpflichtig", "Kompflichtig"}) {
            expected[one] = 1;
        }
        expected["Unterbrechungsgrund"] = -1;
        const Row stored = Stored(1);
        ExpectColumns(stored, expected);
        EXPECT_EQ(stored.at("Version"), CAbrRs::kVersion);
    }
    {
        SCOPED_TRACE("a row read from version 3, added again for another employee");
        // Version 3 puts the row in the middle of the upgrades: Pensionist, from version 2, is
        // read as stored, while Sozialplan, from version 4, is read as 0.
        Row old = NumberedRow(3);
        old["AdrId"] = 9;
        const std::int64_t oldId = Insert(old);
        ASSERT_TRUE(rs.DoRequery(true));
        ASSERT_TRUE(rs.FindPeriod(9, static_cast<int>(old["Jahr"]), static_cast<int>(old["Monat"]), false));
        // A different employee gives the copy a period of its own; adding it unchanged would
        // collide with the row just read.
        rs.AdrId = 10;
        ASSERT_TRUE(rs.AddRecord(true));
        const Row copy = Stored(db.GetDatabase().lastInsertId());
        // The Id is left out because the copy is a new row with a number of its own. The rest must
        // equal the buffer, including the defaults that reading put in place of the old contents.
        ExpectColumns(copy, BufferOf(rs), false);
        EXPECT_EQ(copy.at("Version"), CAbrRs::kVersion);

        SCOPED_TRACE("the version-3 row edited in place");
        ASSERT_TRUE(rs.FindPeriod(9, static_cast<int>(old["Jahr"]), static_cast<int>(old["Monat"]), false));
        ASSERT_EQ(rs.Id, oldId);
        rs.Bezug = 1234.56;
        ASSERT_TRUE(rs.UpdateRecord(true));
        const Row edited = Stored(oldId);
        // The edited row is raised to the current version, so the defaults must be written along
        // with it. If Sozialplan kept its old number, the next reader would take it as valid
        // because the version now vouches for it.
        EXPECT_EQ(edited.at("Version"), CAbrRs::kVersion);
        EXPECT_EQ(edited.at("Bezug"), 1234.56);
        EXPECT_EQ(edited.at("Pensionist"), old["Pensionist"]);  // version 3 already had it
        EXPECT_EQ(edited.at("Sozialplan"), 0);                 // version 3 did not
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbrRsTest, FindPeriodReadsTheEmployeesMonthAndAMissKeepsTheBuffer) {
    OpenChecked();
    // The neighbours each differ from the wanted period in one part: employee, month or year. The
    // match is the third row inserted, so a search that ignored a part of the key could stop at a
    // wrong row and return another Id and Bezug.
    Insert(Month(2, 2018, 3, 1000));
    Insert(Month(1, 2018, 4, 1100));
    Insert(Month(1, 2018, 3, 1200));
    Insert(Month(1, 2017, 3, 1300));
    ASSERT_TRUE(rs.DoRequery(true));

    ASSERT_TRUE(rs.FindPeriod(1, 2018, 3, false));
    EXPECT_EQ(rs.Id, 3);
    EXPECT_EQ(rs.Bezug, 1200);

    const struct {
        const char* name;
        int adrId, jahr, monat;
    } misses[] = {
        {"another month", 1, 2018, 5},
        {"another year", 1, 2016, 3},
        {"another employee", 3, 2018, 3},
    };
    // A failed search leaves the members as the last hit filled them, so callers have to go by the
    // return value and not by the buffer.
    for (const auto& miss : misses) {
        SCOPED_TRACE(miss.name);
        EXPECT_FALSE(rs.FindPeriod(miss.adrId, miss.jahr, miss.monat, true));
        EXPECT_EQ(rs.Id, 3);
        EXPECT_EQ(rs.AdrId, 1);
        EXPECT_EQ(rs.Monat, 3);
        EXPECT_EQ(rs.Bezug, 1200);
    }
    EXPECT_TRUE(messages.texts().empty());
}

// A row is read in one run over its values; a column whose stored value does not fit its member
// is still reported once and keeps its default, while the rest of the row reads.
TEST_F(CAbrRsTest, AValueThatDoesNotFitIsReportedAndTheRestOfTheRowReads) {
    OpenChecked();
    // Each case spoils one column in a different way. The short member ends at 32767, so 40000
    // does not fit; SQLite keeps "zehn" as text even in an integer column because it cannot
    // convert it; and 9e99 stays a real number far beyond any integer.
    const struct {
        const char* name;
        const char* column;
        Value stored;
    } cases[] = {
        {"short out of range", "Kinder", Value(std::int64_t{40000})},
        {"text in a number column", "Svsymbol", Value(std::string("zehn"))},
        {"real out of a long's range", "Abrbis", Value(9e99)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The unique period index allows one row for this month, so the row of the previous case
        // has to go first.
        db.GetDatabase().execute("DELETE FROM Berechnungsbasis");
        ValueRow row;
        for (const auto& [column, value] : Month(1, 2018, 3, 1234.56)) row[column] = Value(value);
        // This column and Bezug come after the three spoiled ones in table order, so their values
        // show that reading goes on past the bad column.
        row["LStSvpflichtig03"] = Value(77.5);
        row[c.column] = c.stored;
        InsertValues(db, "Berechnungsbasis", row);
        ASSERT_TRUE(rs.DoRequery(true));
        // Cleared after the requery so that the count below covers the search alone.
        messages.clear();

        ASSERT_TRUE(rs.FindPeriod(1, 2018, 3, false));
        EXPECT_EQ(rs.Bezug, 1234.56);
        EXPECT_EQ(rs.LStSvpflichtig[3], 77.5);
        // Both members read 0 in all three cases: either the stored value did not fit, or the
        // column was left Null.
        EXPECT_EQ(rs.Kinder, 0);
        EXPECT_EQ(rs.Abrbis, 0);
        ASSERT_EQ(messages.texts().size(), 1u);
        EXPECT_NE(messages.texts().front().find("Datentypen sind inkompatibel."), std::string::npos);
    }
}

TEST_F(CAbrRsTest, OpenSqlPutsTheTableNameIntoTheTextAndBindsValues) {
    ASSERT_TRUE(rs.CheckTable());
    Insert(Month(2, 2018, 3));
    Insert(Month(1, 2018, 4));
    Insert(Month(1, 2018, 3));
    Insert(Month(1, 2017, 3));

    // The lower-case monat works because SQLite ignores case in column names. Without an ORDER BY
    // the rows are expected as they were inserted, employee 2 before employee 1.
    ASSERT_TRUE(rs.OpenSql("SELECT * FROM %s WHERE Jahr = 2018 AND monat = 3"));
    EXPECT_EQ(VisitedEmployeesAndMonths(), (std::vector<std::pair<int, int>>{{2, 3}, {1, 3}}));

    // Opens the same set again with another query. The year is bound to the placeholder instead of
    // being written into the text, and the ORDER BY now decides the sequence.
    ASSERT_TRUE(rs.OpenSql("SELECT * FROM %s WHERE Jahr = ? ORDER BY AdrId,Monat", {Value(std::int64_t{2018})}));
    EXPECT_EQ(VisitedEmployeesAndMonths(), (std::vector<std::pair<int, int>>{{1, 3}, {1, 4}, {2, 3}}));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbrRsTest, DeleteEmployeeRemovesEveryRowOfTheEmployeeUnderOneProgress) {
    ASSERT_TRUE(rs.CheckTable());
    // The shared check knows nothing of this table's members, so the callbacks supply them: one
    // stores a row with the position as its month, one reports employee and month from the buffer,
    // and one compares the rows still visited with those the case expects.
    CheckDeleteEmployee(
        db, rs, "Berechnungsbasis", "Monat", progress,
        [&](int adrId, int position) { Insert(Month(adrId, 2018, position)); },
        [&] { return std::pair<int, int>(rs.AdrId, rs.Monat); },
        [&](const DeleteEmployeeCase& c) { EXPECT_EQ(VisitedEmployeesAndMonths(), c.remaining); });
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbrRsTest, IsSvSymbolInUseScansTheTableAndKeepsTheCurrentRow) {
    const struct {
        const char* name;
        int code;
        bool inUse;
    } cases[] = {
        {"code of the first row", 1, true},
        {"a user symbol", 1001, true},
        {"code of the current row", 5, true},
        {"a code no row carries", 10, false},
    };
    OpenChecked();
    const std::pair<int, int> monthsAndSymbols[] = {{1, 1}, {2, 1001}, {3, 5}};
    for (const auto& [monat, symbol] : monthsAndSymbols) {
        // Bezug is 100 times the month, so the current row, month 3, is recognised by 300. After
        // each question both values must be unchanged, although the scan went over the other rows.
        Row row = Month(1, 2018, monat, 100.0 * monat);
        row["Svsymbol"] = symbol;
        Insert(row);
    }
    ASSERT_TRUE(rs.DoRequery(true));
    ASSERT_TRUE(rs.FindPeriod(1, 2018, 3, false));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rs.IsSvSymbolInUse(c.code), c.inUse);
        EXPECT_EQ(rs.Monat, 3);
        EXPECT_EQ(rs.Bezug, 300);
    }
    EXPECT_TRUE(messages.texts().empty());
}

// Another user removes rows the set has read: a symbol still carried by a later row stays in use.
TEST_F(CAbrRsTest, IsSvSymbolInUseSeesTheFileAfterAnotherUsersDelete) {
    OpenChecked();
    const std::pair<int, int> monthsAndSymbols[] = {{1, 1}, {2, 1001}, {3, 5}};
    for (const auto& [monat, symbol] : monthsAndSymbols) {
        Row row = Month(1, 2018, monat);
        row["Svsymbol"] = symbol;
        Insert(row);
    }
    ASSERT_TRUE(rs.DoRequery(true));
    ASSERT_TRUE(rs.FindPeriod(1, 2018, 3, false));
    // Months 1 and 3 disappear from the file behind the set, and the row with symbol 1001 is left.
    AsAnotherUser(folder / "Tarv001.mdb", "DELETE FROM Berechnungsbasis WHERE Monat <> 2");
    EXPECT_TRUE(rs.IsSvSymbolInUse(1001));
    EXPECT_FALSE(rs.IsSvSymbolInUse(1));
    // The buffer still holds the deleted row with symbol 5, yet the answer is no: what counts is
    // the file, not the rows read earlier or the current members.
    EXPECT_FALSE(rs.IsSvSymbolInUse(5));
    EXPECT_EQ(rs.Monat, 3);  // the buffer is left alone
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CAbrRsTest, WriteSechstelRowFillsTheCellsOfItsMonth) {
    using Cell = RecordingGrid::Cell;
    // Each expected cell is a position in two numbers and its value. The second number is 4
    // throughout, one more than the month 3 set below; the first tells the figures of the month
    // apart.
    const struct {
        const char* name;
        bool withDetails;
        int calcBuak;
        int buak;
        std::vector<Cell> cells;
    } cases[] = {
        {"without details: the gross total only", false, 0, 0, {{2, 4, 2500}}},
        {"with details, same BUAK flag", true, 1, 1, {{2, 4, 2500}, {3, 4, 900}, {4, 4, 800}, {5, 4, 50}}},
        {"with details, other BUAK flag: no special-payment cell", true, 0, 1, {{2, 4, 2500}, {4, 4, 800}, {5, 4, 50}}},
    };
    // The set is not opened here. The month is taken from the buffer, so setting this one member
    // is enough.
    rs.Monat = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc;
        calc.Buak = c.calcBuak;
        // The value 900 expected at 3 is what remains of this 1000 after the four amounts below:
        // 1000 - 10 - 20 - 30 - 40. The 800 and the 50 are passed on as they are, and the 2500
        // comes in as an argument.
        calc.SZAnteilMonat = 1000;
        calc.BuakSvDn = 10;
        calc.BuakSvDnSz = 20;
        calc.SZVarTab403 = 30;
        calc.SZVarTab000Buak = 40;
        calc.SVSZBemessungGesamt = 800;
        calc.SZVarTab401 = 50;
        RecordingGrid grid;
        rs.WriteSechstelRow(grid, calc, 2500, c.withDetails, c.buak);
        EXPECT_EQ(grid.cells, c.cells);
    }
}

TEST_F(CAbrRsTest, CheckFailsWithTheBoxWhenTheTableCannotBeMade) {
    // With the database closed nothing can be created, so the check has to return false and also
    // tell the user, not fail silently.
    ASSERT_TRUE(db.Close(true));
    EXPECT_FALSE(rs.CheckTable());
    EXPECT_FALSE(messages.texts().empty());
}

// A write straight from the members stores what the setters store, column for column (every
// column a different value, texts longer than their columns cut alike), as a new row and over the
// current one.
TEST_F(CAbrRsTest, AWriteStraightFromTheMembersStoresWhatTheSettersStore) {
    OpenChecked();
    Row numbered = NumberedRow(CAbrRs::kVersion);
    numbered["AdrId"] = 9;
    Insert(numbered);
    ASSERT_TRUE(rs.DoRequery(true));
    ASSERT_TRUE(rs.FindPeriod(9, static_cast<int>(numbered["Jahr"]), static_cast<int>(numbered["Monat"]), false));
    // The first text is longer than its column and ends in an umlaut, the second is short and
    // contains one, so both cutting and character conversion have to agree between the two ways of
    // writing.
    rs.FbKinder = std::string(300, 'K') + "ä";
    rs.SvGruppe = "Gruppe ä";
    rs.Praemie[3] = 1234.5;
    // A negative amount, which none of the numbered values would provide.
    rs.PraemieFreiBisher[1] = -7.25;
    // Collects the raw stored values instead of a Row, so the text columns and Version are
    // compared as well. Id and AdrId are left out because they differ between the two rows by
    // design.
    const auto stored = [this](std::int64_t id) {
        auto row = db.GetDatabase().prepare("SELECT * FROM Berechnungsbasis WHERE Id = ?");
        row.bind(1, platform::dao::Value(id));
        std::map<std::string, platform::dao::Value> values;
        // EXPECT is used because the lambda returns a value, and the fatal ASSERT form needs a
        // function returning void.
        EXPECT_TRUE(row.step());
        for (int i = 0; i < row.columnCount(); ++i) {
            if (row.columnName(i) != "Id" && row.columnName(i) != "AdrId") values[row.columnName(i)] = row.columnValue(i);
        }
        return values;
    };
    // Employees 10 and 11 give the two copies periods of their own, while the rest of the buffer
    // stays the same for both writes.
    rs.AdrId = 10;
    ASSERT_TRUE(rs.AddRecord(true));
    const auto viaSetters = stored(db.GetDatabase().lastInsertId());
    rs.AdrId = 11;
    // With false as its first argument WriteBuffer adds a new row; with true, further down, it
    // writes over the current one. The row counts of 3 after both calls confirm this: employees 9,
    // 10 and 11, and no fourth row from the edit.
    ASSERT_TRUE(rs.WriteBuffer(false, true));
    const std::int64_t direct = db.GetDatabase().lastInsertId();
    EXPECT_EQ(stored(direct), viaSetters);
    EXPECT_EQ(StoredEmployeesAndMonths().size(), 3u);

    ASSERT_TRUE(rs.FindPeriod(11, static_cast<int>(numbered["Jahr"]), static_cast<int>(numbered["Monat"]), false));
    ASSERT_EQ(rs.Id, direct);
    rs.Bezug = 77.5;
    rs.SvGruppe = "neu";
    ASSERT_TRUE(rs.WriteBuffer(true, true));
    // The expected result is the earlier row with two values exchanged. The other columns, the
    // shortened text among them, must come through being read back and written again without a
    // change.
    auto edited = viaSetters;
    edited["Bezug"] = platform::dao::Value(77.5);
    edited["SvGruppe"] = platform::dao::Value(std::string("neu"));
    EXPECT_EQ(stored(direct), edited);
    EXPECT_EQ(StoredEmployeesAndMonths().size(), 3u);
    EXPECT_TRUE(messages.texts().empty());
}
