#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "payroll_app/core/FundYearSplit.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/wage_slips/DGMExportMonth.h"
#include "platform/text/ExportTexts.h"
#include "shared/Money.h"

struct MandantRecord;
class CAdrRs;

// The employer's and the run's values that every employee line repeats; UTF-8 texts.
struct DGMExportEmployer {
    std::string stelleFinanzamtnummer, stelleSteuernummer, stelleDVR;  // separate settlement office
    std::string uebermittlungsdatum;                                    // YYYYMMDD
    std::string finanzamtnummer, steuernummer, dvr;
    std::string svLeitzahl;
    std::string name, strasse, plz, ort;
    std::string gemeindeKennzahl, gemeindeName;
    std::string name3, telefon;
    std::string heute;  // DDMMYYYY
    bool korrekturlauf = false;

    // The values the client's record gives, for a run on the given day.
    static DGMExportEmployer FromMandant(const MandantRecord& mandant, int year, int month, int day);
};

// The master data of the employee that the line reads; UTF-8 texts.
struct DGMExportEmployee {
    std::int32_t id = 0;
    std::string svnummer, svnummer2, name1, name2, titel, strasse, plz, ort;
    std::string svSymbol;  // first word of the symbol text, e.g. "N14"
    int sozStellung = 2;
    int eintrittJahr = -1, eintrittMonat = -1, eintrittTag = -1;
    bool ausgetreten = false;
    int austrittJahr = -1, austrittMonat = -1, austrittTag = -1;
    bool alleinverdiener = false, alleinerzieher = false;
    int geschlecht = 0;
    int kinder = 0;

    static DGMExportEmployee FromAdr(const CAdrRs& adr, std::string svSymbol);
};

// The year's sums of one employee and what the line derives from them.
struct DGMExportTotals {
    double brutto = 0, lStGesamt = 0, lStFest = 0, frei68 = 0, sonstige67 = 0, svGesamt = 0, sv225 = 0, sv226 = 0;
    double pendler = 0, freiwillig = 0, festeSaetze = 0, zukunftssicherung = 0, tarifSonstige = 0, szBemessung = 0;
    double freibetrag63 = 0, aufwand = 0, svBemessung = 0, teilentgeltBezug = 0, teilentgeltTage = 0;
    double mvBemessung = 0, mvBeitrag = 0, pabMonate = 0, pendlereuro = 0, sachbezugMonate = 0;
    double folgejahrBemessung = 0, folgejahrMVBemessung = 0;
    // The bonuses' tax-free parts: other tax-free pay beside the future provision, the line having
    // no field of their own.
    double praemieFrei = 0;
    double mvProzent = 0;  // of the last month added
    // lStFest's exact sum: the fixed-rate tax on a payment at its own rate stays unrounded until
    // the year's sum, which lStFest holds rounded to the cent.
    ShareSum lStFestExact;
    int ersterMonat = 0, letzterMonat = 0;
    std::string mvErsterMonat, mvLetzterMonat;  // "%02d" or empty
    bool austrittZusatztage = false;
    int beginnTag = 0, beginnMonat = 0, endeTag = 0, endeMonat = 0;  // 0: none

    double LStAnrechenbar() const { return lStGesamt - lStFest; }
    double SV230() const { return svGesamt - sv225 - sv226; }
    double SonstigeSteuerfrei() const { return zukunftssicherung + praemieFrei; }
    double Abzuege() const { return pendler + (SonstigeSteuerfrei() + festeSaetze) + freiwillig; }
    double Steuerpflichtig() const { return brutto - frei68 - sonstige67 - SV230() - Abzuege(); }
};

// Builds the annual employer report's employee lines ("LL%04d.TMP") for one billing year: per
// employee PrepareEmployee, then WriteEmployeeRecord. Sums in a calculator of its own, so the
// program's g_Calc keeps what it held. Lives for one run.
class DGMExportRecords {
public:
    // Fields of every line: the 78 of a first line (a next-year line fills 76 of them), then the
    // wage-slip record's amounts again as sign and absolute value.
    static constexpr int kLineFields = 122;

    // calc: a copy of the program's calculator (its environment); its period is replaced.
    DGMExportRecords(int year, DGMExportEmployer employer, CTarvCalc calc);

    // The employee on which records.adr stands; false when the employee has no period in the
    // year (no stored month, no entry in it) and is not to be written.
    bool PrepareEmployee(CalculationRecords& records);
    // Adds the stored month (1 to 12) of that employee; a month not stored adds nothing.
    void AddMonth(CalculationRecords& records, int month);
    // Writes the line(s) as Windows-1252 with CR LF; written = employees written before. The
    // employee's texts go through texts first: letters the code page lacks are written as their
    // Latin base letters; false, writing nothing, when one cannot be written at all.
    bool WriteEmployeeRecord(std::ostream& file, int written, platform::ExportTexts& texts);

    // The same steps on given values.
    void BeginEmployee(const DGMExportEmployee& employee);
    // May lower the month's notice-compensation days and holiday compensation's current part.
    void AddMonth(DGMExportMonth& month);
    bool FinishEmployee();
    // The line(s) in UTF-8 without line ends; counts a second line.
    std::vector<std::string> EmployeeLines(int written);

    const DGMExportTotals& Totals() const { return totals_; }
    int SecondLines() const { return secondLines_; }

    // The social-position code of the symbol's first word and column SozStellung.
    static std::string SozialCode(std::string_view symbol, int sozStellung);
    static std::string FileName(int year);
    // Fills fields 79 to 122 of a line from its first 78 (0-based vector, resized to the whole line).
    static void AppendSignedAmounts(std::vector<std::string>& fields);
    // Puts a value as sign and absolute value into the pair that repeats field `amount` (1-based).
    static void SetSignedAmount(std::vector<std::string>& fields, int amount, const std::string& value);

private:
    std::string Amount(double value) const;
    // The fund's base and contribution of the year, split into this year's line and the next's.
    FundYearSplit FundSplit() const;
    std::vector<std::string> FirstLine(int written) const;
    std::vector<std::string> SecondLine(int written) const;

    int year_;
    DGMExportEmployer employer_;
    CTarvCalc calc_;
    DGMExportEmployee employee_;
    DGMExportTotals totals_;
    std::string sozialCode_;
    int secondLines_ = 0;
};
