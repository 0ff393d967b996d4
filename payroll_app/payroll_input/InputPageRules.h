#pragma once

#include <optional>
#include <string>

class CTarvCalc;

// The rules by which the payroll input page (and the batch run, which has no page) turns an
// employee's master data and the page's inputs into the calculators' fields. Plain values in,
// calculator fields out: no widgets, no record sets.

// The columns of one Adressen row that a month's calculation reads. The page keeps its own copy
// of the chosen employee's row, so that record-set moves by lists and reports elsewhere never
// change what it calculates with. Date parts are -1 when their text is empty or no date.
struct EmployeeMasterData {
    long Id = -1;
    int Svsymbol = 0;
    int PvBonus = 0;
    int Alleinverdiener = 0;
    int Alleinerzieher = 0;
    int Kinder = 0;
    int Pensionist = 0;
    int Nachtarbeit = 0;
    int Steuerpflicht = 0;  // limited tax liability
    double Lstfreibetrag = 0;
    double Altersteilzeit = 0;
    double Zukunftsicherungsbetrag = 0;
    int NeuFoeg = 0;
    int Buak = 0;
    int MVKasse = 0;
    int MVAbJahr = -1, MVAbMonat = -1, MVAbTag = -1;
    int Unterbrechung = 0;
    int Unterbrechungjahr = -1, Unterbrechungmonat = -1, Unterbrechungtag = -1;
    int Unterbrechnungsgrund = -1;
    double Unterbrechungsmvbemessung = 0;
    int Pendlerpauschale = 0;
    int Oeffentlich = 1;  // public transport not reasonable
    int Kilometer = 0;
    int PendlerpauschaleEinschleifung = 0;
    int KilometerPendlereuro = 0;
    int Lohnsteuer = 1;
    int DBpflichtig = 1;
    int DZpflichtig = 1;
    int Kompflichtig = 1;
    int Landarbeiter = 0;
    // The working pensioner's PV relief: draws an old-age pension past the statutory age, from
    // and to ("DD.MM.YYYY"; empty: no start, open end).
    int AlterspensionPV = 0;
    std::string AlterspensionVon;
    std::string AlterspensionBis;
    std::string FruehererAustritt;  // end of the last employment with the firm, "DD.MM.YYYY"
    double Bezug = 0;
    double Stunden = 0;
    double Stdlohn = 0;
    double Sachbezug = 0;
    double KFZ = 0;
    double Wohnung = 0;
    double FiktiveFahrtkosten = 0;
    double Trinkgeldpauschale = 0;
    int eCardAnzahl = 0;
    int Ausgetreten = 0;
    std::string Eintritt;  // "DD.MM.YYYY"
    int EintrittJahr = -1, EintrittMonat = -1, EintrittTag = -1;
    std::string Austritt;
    int AustrittJahr = -1, AustrittMonat = -1, AustrittTag = -1;
    std::string Strasse;
    std::string Plz;
    std::string Ort;

    bool operator==(const EmployeeMasterData&) const = default;
};

// The values of the page's inputs, as the calculators take them.
struct PageInputs {
    int fromDay = 1;
    int toDay = 31;
    int svSymbol = 0;
    bool pvBonus = false;
    bool alleinverdiener = false;
    int kinder = 0;
    bool pensionist = false;
    bool nachtarbeit = false;
    bool beschraenkt = false;
    double lstFrei = 0;
    bool pendlerpauschale = false;
    bool nichtZumutbar = false;  // "Öffentl. Verkehrsmittel nicht zumutbar"
    int kilometer = -1;          // band index, -1 none
    int einschleifung = -1;      // trips index, -1 none
    int kilometerPendlereuro = 0;
    bool uBahn = false;
    bool bvKasse = false;
    bool neuFoeg = false;
    bool buak = false;
    double anzahlBezuege = 14;
    bool szInklUeberstunden = false;
    // The two SV additions the page keeps without a control of their own.
    double altersteilzeit = 0;
    double zukunftssicherung = 0;
};

// The master data's part of a month that goes straight into the calculator (the rest goes
// through the page's inputs): liabilities, agricultural worker, pay, hours, hourly wage, the
// company car and apartment as benefit lines 8 and 9 of group 3, the benefits total, tips and the
// BV-fund and interruption data. Without amounts the liabilities are 1 and the amounts 0. The
// stored rule period (Svmatrix) becomes 0: the month is computed under today's rules.
void ApplyMasterDataToCalc(const EmployeeMasterData& employee, bool withAmounts, CTarvCalc& calc);

// The employee's status inputs of the calculator's month that the month does not keep in its
// own row yet, read from the master data in this one place: the working pensioner's PV relief
// (AlterspensionPV), set for a month from the month of the start to the month of the end.
// ApplyMasterDataToCalc calls it; so does the page when it shows a stored month.
void ApplyEmployeeStatusToCalc(const EmployeeMasterData& employee, CTarvCalc& calc);
// Whether the relief field holds in a month.
bool PensionerPvReliefInMonth(const EmployeeMasterData& employee, int year, int month);

// The page's inputs as the master data give them for a month of the year (children and the
// future provision are the page's own rules). neuFoegOption is the setting "Neufoeg"; without it
// the new-business relief is never taken over.
PageInputs InputsFromMasterData(const EmployeeMasterData& employee, bool neuFoegOption, int year);

// Writes the inputs into the month's calculator and the annual one. employee is the page's
// employee, nullptr without one; the BV-fund start, the interruption and the exit come from it.
void WriteInputs(const PageInputs& inputs, const EmployeeMasterData* employee, CTarvCalc& calc,
                 CTarvCalc& calcJahr);

// The e-card service fee of the month (November from 2005): the count from the master data,
// none for an employee who entered after 15 November of the year or left before it, for the
// exempt SV symbols or for an interruption that began on or before 15 November of the year.
// Other months keep what the calculator holds.
void ApplyECardFee(const EmployeeMasterData& employee, CTarvCalc& calc);

// The fund boxes a construction worker's symbol implies: BUAK membership for a construction
// worker (with no employee, or one whose master data say so), else the BV fund.
struct FundChoice {
    bool buak = false;
    bool bvKasse = false;
};
FundChoice ConstructionWorkerRule(int svSymbol, const EmployeeMasterData* employee, const CTarvCalc& calc,
                                  FundChoice current);

// Whether the employee left in or before the month, in the month, and entered after it.
bool HasLeftBy(const EmployeeMasterData& employee, int year, int month);
bool LeavesInMonth(const EmployeeMasterData& employee, int year, int month);
bool EntersAfter(const EmployeeMasterData& employee, int year, int month);

// The recalculation block of a past month: the header (recalculated month and year, billing
// month and year, SV symbol) and the old or the new half, from a calculator that has computed
// the month.
void FillAufrollungHeader(CTarvCalc& calc, int month, int year, int billingMonth, int billingYear);
void FillAufrollungAlt(CTarvCalc& calc);
void FillAufrollungNeu(CTarvCalc& calc);
// The old half of `from` (each old value and the old SV symbol) into `to`.
void CopyAufrollungAlt(const CTarvCalc& from, CTarvCalc& to);
