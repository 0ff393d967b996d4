#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/Value.h"
#include "shared/db/CRs.h"

class CDb;
class CTarvCalc;

// The record set of table Aufrollung: one row per recalculation of a past month, holding the
// values first computed ("alt") and recalculated ("neu") and the month the difference is billed
// in. Rows are only added and deleted, never edited. The program keeps one open on the whole
// table to add rows and delete an employee's; readers build their own for one billing month.
class CAufRs : public CRs {
public:
    static constexpr const char* kTableName = "Aufrollung";
    // The row format every write stores; older rows read with the columns they lacked at 0.
    static constexpr std::int16_t kVersion = 8;
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;

    CAufRs();
    explicit CAufRs(CDb& db);
    ~CAufRs() override;

    // The start-up check: creates the table, its missing columns and its indexes.
    bool CheckTable();
    bool OpenTable();
    // The first "%s" of the program's own text becomes the table name; values for '?' go in params.
    bool OpenSql(const std::string& format, const std::vector<platform::dao::Value>& params = {});

    void ResetFields();
    // direction kRead: current row -> buffer; kWrite: buffer -> row being added.
    bool Exchange(int direction);
    void UpgradeVersion(int version);

    bool MoveFirstRecord(bool showError);
    bool MoveNextRecord(bool showError);
    bool AddRecord(bool showError);

    // The calculator's recalculation block to and from the buffer; Id and AdrId stay.
    void CopyFromCalc(const CTarvCalc& calc);
    void CopyToCalc(CTarvCalc& calc) const;
    // Adds the buffer's summed values into the calculator; the buffer's unsummed values become 0.
    CTarvCalc& AddToCalc(CTarvCalc& calc);
    // Clears the calculator's recalculation block, then sums into it every row billed in the
    // month, whatever employee and month recalculated; FALSE when no row is found. Opens this
    // set on the month's rows and closes it again.
    bool AddPeriodToCalc(CTarvCalc& calc, int abrJahr, int abrMonat);
    bool AddEmployeePeriodToCalc(CTarvCalc& calc, std::int32_t adrId, int abrJahr, int abrMonat);
    // The same for every row that recalculated the month (year, month), whatever month billed it.
    bool AddRecalculatedMonthToCalc(CTarvCalc& calc, int jahr, int monat);
    // Whether a row is billed in the month; each asks through a record set of its own on db.
    static bool HasPeriod(CDb& db, int abrJahr, int abrMonat);
    static bool HasEmployeePeriod(CDb& db, std::int32_t adrId, int abrJahr, int abrMonat);

    // Deletes every row of the employee in this set, under a reorganisation progress; FALSE after
    // the error box.
    bool DeleteEmployee(std::int32_t adrId);

    std::int32_t Id = 0;
    std::int32_t AdrId = 0;
    std::int16_t AufrollungMonat = 0;
    std::int16_t AufrollungJahr = 0;
    std::int16_t AufrollungAbrMonat = 0;
    std::int16_t AufrollungAbrJahr = 0;
    std::int16_t AufrollungSVSymbolalt = 0;
    std::int16_t AufrollungSVSymbolneu = 0;
    double AufrollungDBBemalt = 0;
    double AufrollungDZBemalt = 0;
    double AufrollungKomstBemalt = 0;
    double AufrollungDBalt = 0;
    double AufrollungDZalt = 0;
    double AufrollungKomstalt = 0;
    double AufrollungUBahnalt = 0;
    double AufrollungDBBemneu = 0;
    double AufrollungDZBemneu = 0;
    double AufrollungKomstBemneu = 0;
    double AufrollungDBneu = 0;
    double AufrollungDZneu = 0;
    double AufrollungKomstneu = 0;
    double AufrollungUBahnneu = 0;
    double AufrollungLStBemalt = 0;
    double AufrollungLStSZBemalt = 0;
    double AufrollungLStalt = 0;
    double AufrollungLStSZalt = 0;
    double AufrollungLStBemneu = 0;
    double AufrollungLStSZBemneu = 0;
    double AufrollungLStneu = 0;
    double AufrollungLStSZneu = 0;
    double AufrollungSVBemalt = 0;
    double AufrollungSVSZBemalt = 0;
    double AufrollungSValt = 0;
    double AufrollungSVSZalt = 0;
    double AufrollungSVBemneu = 0;
    double AufrollungSVSZBemneu = 0;
    double AufrollungSVneu = 0;
    double AufrollungSVSZneu = 0;
    double AufrollungSVBuakneu = 0;
    double AufrollungSVBuakalt = 0;
    double AufrollungDbBuakneu = 0;
    double AufrollungDbBuakalt = 0;
    double AufrollungDzBuakneu = 0;
    double AufrollungDzBuakalt = 0;
    double AufrollungKommStBuakneu = 0;
    double AufrollungKommStBuakalt = 0;
    double AufrollungAVBemAlt = 0;
    double AufrollungAVSZBemAlt = 0;
    double AufrollungAVBemNeu = 0;
    double AufrollungAVSZBemNeu = 0;
    double AufrollungAVErhAlt = 0;
    double AufrollungAVSZErhAlt = 0;
    double AufrollungAVErhNeu = 0;
    double AufrollungAVSZErhNeu = 0;
    double AufrollungSVDGDGBemAlt = 0;
    double AufrollungSVDGDGSZBemAlt = 0;
    double AufrollungSVDGDGBemNeu = 0;
    double AufrollungSVDGDGSZBemNeu = 0;
    double AufrollungN25aAlt = 0;
    double AufrollungN25aNeu = 0;
    double AufrollungN25bAlt = 0;
    double AufrollungN25bNeu = 0;
    double AufrollungN25cAlt = 0;
    double AufrollungN25cNeu = 0;
    double AufrollungN25dAlt = 0;
    double AufrollungN25dNeu = 0;
    double AufrollungN25eAlt = 0;
    double AufrollungN25eNeu = 0;
    double AufrollungDGSVSZneu = 0;
    double AufrollungDGSVneu = 0;
    double AufrollungDGSVSZalt = 0;
    double AufrollungDGSValt = 0;
    double AufrollungDGSVBemalt = 0;
    double AufrollungDGSVSZBemalt = 0;
    double AufrollungDGSVBemneu = 0;
    double AufrollungDGSVSZBemneu = 0;
    double AufrollungN80Alt = 0;
    double AufrollungN80Neu = 0;
    double AufrollungMVKassealt = 0;
    double AufrollungMVKasseBemalt = 0;
    double AufrollungMVKasseneu = 0;
    double AufrollungMVKasseBemneu = 0;
    double AufrollungSwBemalt = 0;
    double AufrollungSwalt = 0;
    double AufrollungSwBemneu = 0;
    double AufrollungSwneu = 0;
    double AufrollungSachbezugalt = 0;
    double AufrollungSachbezugneu = 0;
    double AufrollungAufwandLStFreialt = 0;
    double AufrollungAufwandLStFreineu = 0;
    double AufrollungBruttoalt = 0;
    double AufrollungBruttoneu = 0;
    double AufrollungNettoalt = 0;
    double AufrollungNettoneu = 0;
    double AufrollungNeuFoegBemAlt = 0;
    double AufrollungNeuFoegSZBemAlt = 0;
    double AufrollungNeuFoegBemNeu = 0;
    double AufrollungNeuFoegSZBemNeu = 0;
    double AufrollungPVBonusBemAlt = 0;
    double AufrollungPVBonusSZBemAlt = 0;
    double AufrollungPVBonusBemNeu = 0;
    double AufrollungPVBonusSZBemNeu = 0;

private:
    void CreateFields();
    bool CheckIndexes();
    bool CreateIndexes();
    bool SumRows(CTarvCalc& calc, const std::string& sql, const std::vector<platform::dao::Value>& params);
    static bool HasRow(CDb& db, const std::string& sql, const std::vector<platform::dao::Value>& params);
};
