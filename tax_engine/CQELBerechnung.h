#pragma once

#include <cstdint>

#include "tax_engine/CQELBerechnungbase.h"
#include "tax_engine/CQELLohn.h"
#include "tax_engine/RanvoldExport.h"

// The calculation object callers build (on their stack) beside a payroll case: Initialize
// sets the month, then each Request copies the case's inputs and writes one kind of result
// into the case. Reused across requests and months; adds no fields.
class RANVOLD_API CQELBerechnung : public CQELBerechnungbase {
public:
    enum enCalc : std::int32_t {
        enCalcLohnGehalt = 0,      // the whole month: SI, MV fund, wage tax, levies, municipal tax
        enCalcLSt = 1,             // wage tax, or income tax when the case asks for it
        enCalcDGAbgaben = 2,       // DB and DZ on the bases the caller set
        enCalcKommunalsteuer = 3,  // municipal tax on the base the caller set
    };

    CQELBerechnung() = default;
    CQELBerechnung(const CQELBerechnung&) = default;
    CQELBerechnung& operator=(const CQELBerechnung&) = default;
    ~CQELBerechnung() override;

    // False (after copying the inputs) for a kind outside 0-3, and for a month of a year whose
    // law the engine does not know (KnowsYear; OhneRegelnText tells the clerk): nothing is then
    // computed and the tax and levy amounts the kind writes are 0. Kind 0 reads the SI rate files
    // of the case, whose reader's errors leave as std::runtime_error.
    bool Request(enCalc kind, CQELLohn& lohn);

    // The Familienbonus Plus of a month as the payroll deducts it: the month's amount for each
    // child under 18 and each child from 18, in full (percent 100) or half (any other percent,
    // the share with the other parent), in cents; 0 before 2019.
    static double FamilienbonusMonat(int jahr, int monat, int kinderUnter18, int kinderAb18, int prozent);
    // The same for a period of `tage` wage-tax days: a whole month in full, fewer days their daily
    // share (the payroll calculator's rule, calc_legal::FamilienbonusOfDays).
    static double FamilienbonusTage(int jahr, int monat, int tage, int kinderUnter18, int kinderAb18, int prozent);

    double GetLStSZFreibetrag() const { return LStSZFreibetrag; }
    double GetLStSZFreigrenze() const { return LStSZFreigrenze; }

protected:
    // The steps of the full run, each writing its results into the case; always true.
    bool DoCalcLohnGehalt(CQELLohn& lohn);
    bool DoCalcBemessungen(CQELLohn* lohn);
    bool DoCalcSV(CQELLohn* lohn);
    bool DoCalcDGSV(CQELLohn* lohn);
    bool DoCalcMV(CQELLohn* lohn);
    bool DoCalcLStBemessung(CQELLohn* lohn);
    bool DoCalcLSt(CQELLohn* lohn);
    bool DoCalcDGAbgabenBemessung(CQELLohn* lohn);
    bool DoCalcDGAbgaben(CQELLohn* lohn);
    bool DoCalcKommunalsteuer(CQELLohn* lohn);

    // Copies the case's inputs into the period state for the tax formulas.
    void InitLohnparameter(CQELLohn* lohn);
};

// The wage tax of a base for a number of wage-tax days in a month, without a case of the
// caller's; the commuter steps count only with a distance.
extern "C" RANVOLD_API double QELGetLohnsteuer(short jahr, short monat, short tage, double bemessung, short avab,
                                               short kinder, short pendlerKm, short pendlerStufen);

// The wage tax of QELGetLohnsteuerGesetzlich less the Familienbonus Plus of the period's days for
// the children as the payroll's calculation page takes them (counted under and from 18, claimed in
// full with prozent 100, else half), never below 0; the return as QELGetLohnsteuerGesetzlich's.
extern "C" RANVOLD_API int QELGetLohnsteuerFamilienbonus(short jahr, short monat, short tage, double bemessung,
                                                         short avab, short kinder, short pendlerKm, short pendlerStufen,
                                                         short kinderUnter18, short kinderAb18, short prozent,
                                                         double* lohnsteuer);

// The same wage tax into *lohnsteuer, and whether the engine knows the law of the year: 0 for a
// year without law (the tax then 0, never a figure to show; CQELObject::OhneRegelnText says why),
// else 1. A null lohnsteuer takes nothing.
extern "C" RANVOLD_API int QELGetLohnsteuerGesetzlich(short jahr, short monat, short tage, double bemessung, short avab,
                                                      short kinder, short pendlerKm, short pendlerStufen,
                                                      double* lohnsteuer);
