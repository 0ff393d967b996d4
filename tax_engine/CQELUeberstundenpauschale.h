#pragma once

#include "tax_engine/RanvoldExport.h"

// Flat-rate overtime: a fixed monthly amount, and the tax-free band priced at time and a half.
// No virtual operations: copied as plain data.
class RANVOLD_API CQELUeberstundenpauschale {
public:
    void SetTeiler(bool aktiv) { TeilerAktiv = aktiv; }
    bool IsTeiler() const { return TeilerAktiv; }
    void SetGrundlohn(bool aktiv) { GrundlohnAktiv = aktiv; }
    bool IsGrundlohn() const { return GrundlohnAktiv; }
    void SetTeiler(double teiler) { Teiler = teiler; }
    double GetTeiler() const { return Teiler; }
    void SetGrundlohn(double grundlohn) { Grundlohn = grundlohn; }
    double GetGrundlohn() const { return Grundlohn; }
    void SetStundenLStFrei2(double stunden) { StundenLStFrei2 = stunden; }
    double GetStundenLStFrei2() const { return StundenLStFrei2; }
    void SetBetragLStFrei2(double betrag) { BetragLStFrei2 = betrag; }
    double GetBetragLStFrei2() const { return BetragLStFrei2; }
    void SetUeberstundenpauschale(double betrag) { Ueberstundenpauschale = betrag; }
    // The flat-rate amount.
    double GetBruttoBetrag() const { return Ueberstundenpauschale; }

    // The tax-free band at 150 % of the base wage; the result carries nothing.
    int CalcUeberstundenpauschale();
    // Everything back to construction values except the flat-rate amount.
    void InitUeberstundenpauschaleData();

    bool TeilerAktiv = true;
    bool GrundlohnAktiv = false;
    double Teiler = 173.0;  // hours of a month at a 40-hour week (40 x 4.33)
    double Grundlohn = 0.0;
    double StundenLStFrei2 = 0.0;
    double BetragLStFrei2 = 0.0;
    double Ueberstundenpauschale = 0.0;
};
