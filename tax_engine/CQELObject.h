#pragma once

#include <cstdint>
#include <string>

#include "tax_engine/RanvoldExport.h"

// The program that starts a calculation; no step of the engine depends on it.
enum eAPPCODE : std::int32_t {
    eAPPCODE_EINZELBERECHNUNG = 100,  // the one-shot QELGetLohnsteuer
    eAPPCODE_LOHNVERRECHNUNG = 200,   // the main program and the dialogs library
};

// The period state of a calculation: the period code of the month computed, the legal
// allowances and limits of that period, and working copies of the case's inputs that the tax
// formulas read. The innermost base of the calculation object, which callers build on their
// stack: the fields and their order are part of the library's interface. Unusable until
// Initialize has run; a later Initialize moves the object to another month.
class RANVOLD_API CQELObject {
public:
    CQELObject() = default;
    CQELObject(const CQELObject&) = default;
    CQELObject& operator=(const CQELObject&) = default;
    virtual ~CQELObject();

    // Clears the working values (LStFreibetragAkt stays), keeps year and month, sets the
    // period code and loads that period's values. False for a year after the last one the
    // engine knows the law of (KnowsYear): no calculation of that month is made.
    bool Initialize(eAPPCODE code, unsigned year, unsigned month);

    // Sets and returns the period code of a month: 0 for a year outside 1996-2026; a month 0
    // counts as the first part of its year, one above 12 as the last.
    unsigned long GetSVJahrMonat(unsigned year, unsigned month);
    unsigned long GetSVJahrMonat() const { return SVJahrMonat; }

    // The years the engine's users offer; the engine itself computes any year of its table.
    static long GetMinjahr() { return 2002; }
    static long GetMaxjahr();
    // Whether the engine has the law of a year: every year up to GetMaxjahr (earlier years
    // than its table compute with its first row, as they always have).
    static bool KnowsYear(long year);
    // What the clerk is told when a year after GetMaxjahr is asked for.
    static std::string OhneRegelnText(long year);

    std::uint32_t SVJahrMonat = 0;
    double AVABBetrag = 0.0;
    double Sonderausgabenpauschale = 0.0;
    double Einschleifgrenze = 0.0;  // a 1995-tariff tax below it becomes twice the tax minus it
    double AllgAbsetzbetrag = 0.0;
    double PensionistenAbsetzbetrag = 0.0;
    double Verkehrsabsetzbetrag = 0.0;
    double Werbungskostenpauschale = 0.0;
    double Arbeitnehmerabsetzbetrag = 0.0;
    double LStSZFreibetrag = 0.0;  // special payments: tax-free amount
    double LStSZFreigrenze = 0.0;  // special payments: exemption limit
    double KommunalsteuerSatz = 0.0;
    double MVKasseSatz = 0.0;
    bool Einkommensteuer = false;
    bool Pensionsbezug = false;
    bool AVAB = false;
    std::int32_t Jahr = 0;
    std::int32_t Monat = 0;
    std::int32_t Tage = 0;     // 30 after Initialize; no calculation reads it
    std::int32_t LStTage = 0;  // the formulas read it as unsigned
    std::int32_t AnzahlKinder = 0;
    std::int32_t PendlereuroKm = 0;
    std::int32_t PendlereuroStufen = 0;
    double AVABAkt = 0.0;
    double PensionistenAbsetzbetragAkt = 0.0;
    double WerbungskostenpauschaleAkt = 0.0;
    double SonderausgabenpauschaleAkt = 0.0;
    double VerkehrsabsetzbetragAkt = 0.0;
    double ArbeitnehmerabsetzbetragAkt = 0.0;
    double KommunalsteuerSatzAkt = 0.0;
    double MVKasseSatzAkt = 0.0;
    double Jahresbemessung = 0.0;  // annual taxable base of the last tax formula
    double LStBemessungAkt = 0.0;
    double LStFreibetragAkt = 0.0;

private:
    // Fills the period's allowances and limits from the built-in table; always true.
    bool initFreibetraegefromFile(unsigned long code);
};
