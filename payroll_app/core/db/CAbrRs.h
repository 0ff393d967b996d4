#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Value.h"
#include "shared/db/CRs.h"

class CTarvCalc;
namespace platform::dao {
class Statement;
}
class GridCellWriter;
struct CalculationRecords;

// The record set of table Berechnungsbasis: the inputs of one employee's monthly calculation,
// one row per employee and period. The program keeps one open on the whole table from start-up
// until the client database closes; reports open their own on a year's or a month's rows. The
// buffer holds the row last read, or the fresh-row defaults.
class CAbrRs : public CRs {
public:
    static constexpr const char* kTableName = "Berechnungsbasis";
    // The row format every write stores; older rows read with the upgrade defaults.
    static constexpr std::int16_t kVersion = 27;
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;
    // One row per employee and period, unique; it also serves the find of an employee's period,
    // which runs for every stored month a report loads.
    static constexpr const char* kPeriodIndex = "AdrIdJahrMonat";
    // Where the start-up check keeps the surplus rows of a period that an older database holds
    // more than once (every row but the first); reports would count them twice.
    static constexpr const char* kDuplicatesTable = "BerechnungsbasisDoppelt";

    CAbrRs();
    explicit CAbrRs(CDb& db);
    ~CAbrRs() override;

    // The start-up check: creates the table, its missing columns and its indexes.
    bool CheckTable();
    bool OpenTable();
    // The first "%s" of the program's own text becomes the table name; values for '?' go in params.
    bool OpenSql(const std::string& format, const std::vector<platform::dao::Value>& params = {});
    // A list's run over the rows of such a text, forward in one statement (CRs::DoOpenForward):
    // ReadForward puts the next row into the buffer; false after the last.
    bool OpenForward(const std::string& format, const std::vector<platform::dao::Value>& params = {});
    bool ReadForward(bool showError);

    void ResetFields();
    // direction kRead: current row -> buffer; kWrite: buffer -> row being added or edited.
    bool Exchange(int direction);
    void UpgradeVersion(int version);

    // A run over many months may read the rows with a plain statement instead: these columns,
    // each named after `alias.`, PlainColumnCount of them, then ReadPlain fills the buffer from
    // the statement's row (its columns from `first` on) as Exchange fills it from a row of the set.
    // False for a row with a value Exchange would report instead (a number stored as text, one
    // beyond its member's range): that row goes through the set. A file without one of the
    // columns fails the statement's prepare.
    static std::string PlainColumns(std::string_view alias);
    static int PlainColumnCount();
    bool ReadPlain(const platform::dao::Statement& row, int first);
    // The column whose value made ReadPlain give false, for naming it; empty when there is none.
    static std::string RefusedPlainColumn(const platform::dao::Statement& row, int first);

    bool MoveFirstRecord(bool showError);
    bool MoveNextRecord(bool showError);
    // A miss leaves the buffer as it was.
    bool FindPeriod(std::int32_t adrId, int jahr, int monat, bool showError);
    bool AddRecord(bool showError);
    // The buffer into the current row (edit) or a new one, bound straight from the members: what
    // UpdateRecord or AddRecord write, without a conversion of each value on the way. A table that
    // lacks a column of the buffer is written through the setters, which report it.
    bool WriteBuffer(bool edit, bool showError);
    bool UpdateRecord(bool showError);
    // Deletes every row of the employee in this set, under a reorganisation progress; FALSE after
    // the error box.
    bool DeleteEmployee(std::int32_t adrId);
    // Asks the file whether a row of the set carries the symbol; the current row and the buffer
    // stay. A failure shows the box and counts as in use.
    bool IsSvSymbolInUse(int code);

    // Computes the buffer's month on c (reset, loaded without texts through records, CalcMonat)
    // and writes it into the annual-sixth grid as WriteSechstelRow does.
    void FillSechstelRow(GridCellWriter& grid, CTarvCalc& c, bool withDetails, int buak, CalculationRecords& records);
    // The annual-sixth grid's cells of the buffer's month from a calculator that has computed
    // it: column 2 the month's gross total (bruttobezugGesamt); with details, columns 3 (only
    // when the calculator's BUAK flag equals buak), 4 and 5.
    void WriteSechstelRow(GridCellWriter& grid, const CTarvCalc& c, double bruttobezugGesamt,
                          bool withDetails, int buak) const;

    std::int32_t Id = 0;
    std::int32_t AdrId = 0;
    std::int32_t Svmatrix = 0;
    std::int16_t Jahr = 0;
    std::int16_t Monat = 0;
    std::int32_t Abrvon = 0;
    std::int32_t Abrbis = 0;
    std::int16_t Svsymbol = 0;
    std::int16_t PvBonus = 0;
    std::int16_t Kinder = 0;
    std::int16_t Alleinverdiener = 0;
    std::int16_t Nachtarbeit = 0;
    std::int16_t Beschraenkt = 0;
    double LStfrei = 0;
    std::int16_t TarifAlt = 0;  // 1: the row was stored with version 18 (the tariff before 2009)
    std::int16_t Pensionist = 0;
    std::int16_t Pendlerpauschale = 0;
    std::int16_t Zumutbar = 0;
    std::int16_t Kilometer = 0;
    std::int16_t PendlerpauschaleEinschleifung = 0;
    std::int32_t KilometerPendlereuro = 0;
    std::int16_t UBahn = 0;
    std::int16_t Bonus = 0;
    double Bezug = 0;
    double Altersteilzeit = 0;
    double Stunden = 0;
    double Stundenlohn = 0;
    double SwBezug = 0;
    double SwStunden = 0;
    double SwStundenlohn = 0;
    double Schmutzzulage = 0;
    double Trinkgeldpauschale = 0;
    double Gewerkschaft = 0;
    double Betriebsrat = 0;
    double Aufwandentschaedigung = 0;
    double AufwandLStfreiSumme = 0;      // AufwandLStfrei00 to 10, summed on every read
    double AufwandLStpflichtigSumme = 0;  // AufwandLStpflichtig00 to 10, summed on every read
    std::int32_t UserSVSymbol = 0;
    double Kollektivvertragslohn = 0;
    double Kollektivlohnzuschlag = 0;
    double TeilentgeltBezug = 0;
    double TeilentgeltBezugsvfrei = 0;
    double TeilentgeltTage = 0;
    double TeilentgeltTagesvfrei = 0;
    std::int32_t IsUeberstundenteiler = 0;
    double Ueberstundenteiler = 0;
    double Ueberstundengrundlohn = 0;
    std::int32_t Ueberpauschale = 0;
    double Ueberstunden50 = 0;
    double Ueberstunden100 = 0;
    std::int32_t Ueberstundenfreiproc = 0;
    double Ueberstundenfrei = 0;
    std::int32_t UeberstundenLStproc = 0;
    double UeberstundenLSt = 0;
    std::int32_t IsMehrstundenteiler = 0;
    double Mehrstundenteiler = 0;
    double Mehrstundengrundlohn = 0;
    std::int32_t Mehrstundenproc1 = 0;
    double Mehrstunden1 = 0;
    std::int32_t Mehrstundenproc2 = 0;
    double Mehrstunden2 = 0;
    std::int32_t Mehrstundenproc3 = 0;
    double Mehrstunden3 = 0;
    double Jahresviertel = 0;
    double Sozialplan = 0;
    double Pensionsabfindung = 0;
    double Pensionsjahresviertel = 0;
    double LStSvpflichtig[11] = {};
    double LSt68Svpflichtig[11] = {};
    double Sachbezug[11] = {};
    double FiktiveFahrtkosten = 0;
    double LStpflichtigSvfrei[11] = {};
    double SonstAbzuege[11] = {};
    double SZAltersteilzeit = 0;
    double SZFixTab[7] = {};
    double SZVarTab0[2] = {};
    double SZVarTab1[2] = {};
    double SZVarTab2[4] = {};
    double SZVarTab3[3] = {};
    double SZVarTab4[4] = {};
    double AufwandLStfrei[11] = {};
    double AufwandLStpflichtig[11] = {};
    std::int16_t BPJahr = 0;
    std::int32_t BPTage = 0;
    double BPLStbisher = 0;
    double BPLStbgbisher = 0;
    double BPKueent = 0;
    double BPKueentszanteil = 0;
    std::int32_t Vergleichtage = 0;
    double Vergleichlfdbezug = 0;
    double Vergleichsz = 0;
    double VergleichSvFrei = 0;
    double VergleichSVBemVerbraucht = 0;
    double VergleichSVBemvormonate = 0;
    std::int32_t VergleichMVAnwartschaft = 0;
    double BuakBezug = 0;
    double BuakBezugSz = 0;
    double BuakSvDn = 0;
    double BuakSvDnSz = 0;
    std::int16_t BuakLStTage = 0;
    double BuakSvDg = 0;
    double BuakSvDgSz = 0;
    double BuakDb = 0;
    double BuakDz = 0;
    double BuakKommSt = 0;
    std::int32_t MVAbJahr = 0;
    std::int32_t MVAbMonat = 0;
    std::int32_t MVAbTag = 0;
    std::int32_t MVKasse = 0;
    std::int32_t Unterbrechung = 0;
    std::int32_t Unterbrechungmonat = 0;
    std::int32_t Unterbrechungjahr = 0;
    std::int32_t Unterbrechungtag = 0;
    std::int32_t Unterbrechungsgrund = 0;
    double Unterbrechungsbemessung = 0;
    double Zukunftssicherung = 0;
    double AvBemessung = 0;
    double AvBemessungSz = 0;
    std::int16_t eCardAnzahl = 0;
    double eCardBetrag = 0;
    std::int16_t N80Anzahl = 0;
    double N80Betrag = 0;
    std::int16_t LStpflichtig = 0;
    std::int16_t DBpflichtig = 0;
    std::int16_t DZpflichtig = 0;
    std::int16_t Kompflichtig = 0;
    double SonstSachbezug = 0;
    double Wohnung = 0;
    double KFZ = 0;
    double Darlehen = 0;
    std::int16_t NeuFoeg = 0;
    std::int16_t Buak = 0;
    // The tax-free bonuses of the month by kind, and their parts free of wage tax
    // (PraemieColumns.h; a file without the columns reads 0).
    double Praemie[5] = {};
    double PraemieLStFrei[5] = {};
    // What the month took from outside its row, as it was billed (MonthInputs.h): the children of
    // the Familienbonus Plus valid in the month, the year's earlier tax-free bonuses, the
    // farm-worker flag, the client symbol's rates; and the family-bonus part of its wage tax.
    std::string FbKinder;
    double PraemieFreiBisher[5] = {};
    std::int16_t Landarbeiter = 0;
    std::string SvGruppe;
    double Familienbonus = 0;
    std::int16_t PraemieMonatlich = 0;  // the employee bonus paid every month
    std::int16_t AlterspensionPV = 0;   // the working pensioner's PV relief claimed for the month

private:
    void CreateFields();
    void CheckIndexes();
    void CreateIndexes();
    void CreatePeriodIndex();
};
