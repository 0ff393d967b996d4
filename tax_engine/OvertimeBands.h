#pragma once

#include "tax_engine/RanvoldExport.h"

// The common part of the additional-hours and overtime records: the hourly base wage, a divisor
// and four bands of extra hours, each a surcharge percentage, the hours and the resulting amount
// (the tax-free bands LStFrei2, LStFrei1_1, LStFrei1_2 and the taxable band LStPflicht). The
// divisor and the two flags are held for the caller. No virtual operations: copied as plain data.
class RANVOLD_API OvertimeBands {
public:
    void SetTeiler(bool aktiv) { TeilerAktiv = aktiv; }
    bool IsTeiler() const { return TeilerAktiv; }
    void SetGrundlohn(bool aktiv) { GrundlohnAktiv = aktiv; }
    bool IsGrundlohn() const { return GrundlohnAktiv; }
    void SetTeiler(double teiler) { Teiler = teiler; }
    double GetTeiler() const { return Teiler; }
    void SetGrundlohn(double grundlohn) { Grundlohn = grundlohn; }
    double GetGrundlohn() const { return Grundlohn; }

    void SetProzentLStFrei2(double prozent) { ProzentLStFrei2 = prozent; }
    double GetProzentLStFrei2() const { return ProzentLStFrei2; }
    void SetStundenLStFrei2(double stunden) { StundenLStFrei2 = stunden; }
    double GetStundenLStFrei2() const { return StundenLStFrei2; }
    double GetBetragLStFrei2() const { return BetragLStFrei2; }
    void SetProzentLStFrei1_1(double prozent) { ProzentLStFrei1_1 = prozent; }
    double GetProzentLStFrei1_1() const { return ProzentLStFrei1_1; }
    void SetStundenLStFrei1_1(double stunden) { StundenLStFrei1_1 = stunden; }
    double GetStundenLStFrei1_1() const { return StundenLStFrei1_1; }
    double GetBetragLStFrei1_1() const { return BetragLStFrei1_1; }
    void SetProzentLStFrei1_2(double prozent) { ProzentLStFrei1_2 = prozent; }
    double GetProzentLStFrei1_2() const { return ProzentLStFrei1_2; }
    void SetStundenLStFrei1_2(double stunden) { StundenLStFrei1_2 = stunden; }
    double GetStundenLStFrei1_2() const { return StundenLStFrei1_2; }
    double GetBetragLStFrei1_2() const { return BetragLStFrei1_2; }
    void SetProzentLStPflicht(double prozent) { ProzentLStPflicht = prozent; }
    double GetProzentLStPflicht() const { return ProzentLStPflicht; }
    void SetStundenLStPflicht(double stunden) { StundenLStPflicht = stunden; }
    double GetStundenLStPflicht() const { return StundenLStPflicht; }
    double GetBetragLStPflicht() const { return BetragLStPflicht; }

    // The sum of the four band amounts.
    double GetBruttoBetrag() const;

    bool TeilerAktiv = true;
    bool GrundlohnAktiv = false;
    double Teiler = 173.0;  // hours of a month at a 40-hour week (40 x 4.33)
    double Grundlohn = 0.0;
    double ProzentLStFrei2 = 0.0;
    double StundenLStFrei2 = 0.0;
    double BetragLStFrei2 = 0.0;
    double ProzentLStFrei1_1 = 0.0;
    double StundenLStFrei1_1 = 0.0;
    double BetragLStFrei1_1 = 0.0;
    double ProzentLStFrei1_2 = 0.0;
    double StundenLStFrei1_2 = 0.0;
    double BetragLStFrei1_2 = 0.0;
    double ProzentLStPflicht = 0.0;
    double StundenLStPflicht = 0.0;
    double BetragLStPflicht = 0.0;

protected:
    // Every band amount = (100 + percentage) % of hours x base wage, rounded to cents.
    void CalcBands();
    // The construction values of an overtime record: 50 % and 100 % surcharges, everything else 0.
    void InitBands();
};
