#pragma once

#include <cstdint>
#include <string>

#include "shared/db/CRs.h"

class CDb;
class CTarvCalc;

// The record set of table Abfertigung: the termination data of one employee's month (statutory
// and voluntary severance, holiday compensation and indemnity, the quarter-year base and the
// earlier service periods). A row exists only for a month that computes such a payment. The
// program keeps one open on the whole table; rows go to and from a calculator.
//
// The current period (Jahr, Monat, Abrbis) of the program's calculator dates a fresh row's
// holiday compensation and the rows of old versions that lack those dates; the program passes
// g_Calc, which outlives the set.
class CAbfRs : public CRs {
public:
    static constexpr const char* kTableName = "Abfertigung";
    // The row format every write stores; older rows read with the upgrade defaults.
    static constexpr std::int16_t kVersion = 3;
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;

    explicit CAbfRs(const CTarvCalc& period);
    CAbfRs(CDb& db, const CTarvCalc& period);
    ~CAbfRs() override;

    // The start-up check: creates the table, its missing columns and its index.
    bool CheckTable();
    bool OpenTable();

    // The fresh-row defaults; Id, AdrId, Jahr, Monat and UAUEArbeitstage keep their values.
    void ResetFields();
    // direction kRead: current row -> buffer; kWrite: buffer -> row being added or edited.
    bool Exchange(int direction);
    void UpgradeVersion(int version);

    // The first row of the period in the set's order, as a scan from the first row finds it; a
    // row another user stored since the set was read is found too, also when the set read none.
    // A miss leaves the set's last row in the buffer and the set on its first row (an empty set
    // leaves the buffer as it was).
    bool FindPeriod(std::int32_t adrId, int jahr, int monat);
    bool AddRecord(bool showError);
    bool UpdateRecord(bool showError);
    // Deletes every row of the employee in this set, under a reorganisation progress; FALSE after
    // the error box.
    bool DeleteEmployee(std::int32_t adrId);

    // The buffer into a calculator whose period is set, and back; Id, AdrId, Jahr and Monat
    // stay.
    void CopyToCalc(CTarvCalc& calc) const;
    void CopyFromCalc(const CTarvCalc& calc);

    std::int32_t Id = 0;
    std::int32_t AdrId = 0;
    std::int32_t Monat = 0;
    std::int32_t Jahr = 0;
    std::int32_t Abfertigung = 0;
    std::int32_t UA = 0;
    std::int32_t UE = 0;
    double LfdBezug = 0;
    double Sachbezug = 0;
    double UZ = 0;
    double WR = 0;
    double SonstSZ = 0;
    double Zulagen = 0;
    double Provision = 0;
    double AndererBezug = 0;
    double Ueberstunden = 0;
    double Jahresviertel = 0;
    double Schmutz = 0;
    double Aufwand = 0;
    double LSt68pflichtig = 0;
    double LStpflichtigSVfrei = 0;
    double LStSVpflichtig = 0;
    double Monatsentgelt = 0;
    std::int32_t Jahrebisher = 0;
    std::int32_t Jahreaktuell = 0;
    std::int32_t GesMonatsentgelte = 0;
    double ErhalteneAbfertigung = 0;
    double GesAbfertigung = 0;
    double FrwAbfertigung = 0;
    std::int32_t JVMonat[12] = {};
    std::int32_t JVJahr[12] = {};
    double JVBezug[12] = {};
    std::string DZFirma[10];
    std::string DZVon[10];
    std::string DZBis[10];
    double DZAbfErhalten[10] = {};
    std::int32_t UAUEArbeitstage = 0;
    std::int32_t UAUEWerktage = 0;
    std::int32_t UAUEWochentage = 0;
    std::int32_t UAUEWochentageanzahl = 0;
    std::int32_t UAUERundung = 0;
    std::int32_t UAUEWochen = 0;
    double UAUEUeberstunden = 0;
    double UAUEZulagen = 0;
    double UAUEAnderebezuege = 0;
    std::int32_t UEUEUrlaubstage = 0;
    double UEUEGesamtUrlaubstage = 0;
    double UEUEVerbrauchtUrlaubstage = 0;
    double UAUEBrutto1Bezug = 0;
    double UAUEBrutto2Bezug = 0;
    double UAUEDavonSz = 0;
    std::int32_t UAUESVTage = 0;
    std::int32_t UAUEUrlJahr = 0;
    std::int32_t UAUEUrlMonat = 0;
    std::int32_t UAUEUrlTag = 0;
    std::int32_t UAUEAusJahr = 0;
    std::int32_t UAUEAusMonat = 0;
    std::int32_t UAUEAusTag = 0;

private:
    void SetHolidayYearFromPeriod();

    const CTarvCalc& m_Period;
};
