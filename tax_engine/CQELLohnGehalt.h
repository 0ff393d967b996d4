#pragma once

#include <cstdint>
#include <string>

#include "tax_engine/CQELParamLohnGehalt.h"
#include "tax_engine/RanvoldExport.h"

// The period of a payroll case and the employee's wage for it: settlement year and month, the
// days worked, the wage-tax and SI days derived from them, hours, wage, bad-weather hours and
// their compensation. Lives in the case; the case's Initialize leaves it alone.
class RANVOLD_API CQELLohnGehalt : public CQELParamLohnGehalt {
public:
    CQELLohnGehalt() = default;
    CQELLohnGehalt(const CQELLohnGehalt&) = default;
    CQELLohnGehalt& operator=(const CQELLohnGehalt&) = default;
    ~CQELLohnGehalt() override;

    // The period setters store their value, then recompute the days (the result is not passed on).
    void SetAbrechnungsjahr(int jahr) { Abrechnungsjahr = jahr; CalcSVLStTage(); }
    void SetAbrechnungsmonat(int monat) { Abrechnungsmonat = monat; CalcSVLStTage(); }
    void SetAbrechnungsvontag(int tag) { Abrechnungsvontag = tag; CalcSVLStTage(); }
    void SetAbrechnungsbistag(int tag) { Abrechnungsbistag = tag; CalcSVLStTage(); }
    int GetAbrechnungsjahr() const { return Abrechnungsjahr; }
    int GetAbrechnungsmonat() const { return Abrechnungsmonat; }
    int GetAbrechnungsvontag() const { return Abrechnungsvontag; }
    int GetAbrechnungsbistag() const { return Abrechnungsbistag; }

    // Wage-tax and SI days of the period (a whole month counts 30); false and both 0 for an
    // invalid period or a year outside 2002-2026.
    bool CalcSVLStTage();

    void SetLStTage(int tage) { LStTage = tage; }
    int GetLStTage() const { return LStTage; }
    void SetSVTage(int tage) { SVTage = tage; }
    int GetSVTage() const { return SVTage; }

    void SetSW(bool sw) { SW = sw; }
    bool HasSW() const { return SW; }
    void SetStunden(double stunden) { Stunden = stunden; }
    double GetStunden() const { return Stunden; }
    void SetStundenLohn(double stundenLohn) { StundenLohn = stundenLohn; }
    double GetStundenLohn() const { return StundenLohn; }

    // Sets the wage; asks first when that overwrites a wage computed from hours, false on No.
    bool SetLohnGehalt(double lohnGehalt);
    double GetLohnGehalt() const { return LohnGehalt; }
    // Stores hours and rate; the wage becomes their product when neither is 0. Returns the wage.
    double CalcLohnGehalt(double stunden, double stundenLohn);
    // "<hours> Stunden zu <rate> Stundenlohn", each as a whole number of at least two digits.
    std::string GetStundenLohnGehaltasString() const;

    void SetSWStunden(double stunden) { SWStunden = stunden; }
    double GetSWStunden() const { return SWStunden; }
    void SetSWStundenLohn(double stundenLohn) { SWStundenLohn = stundenLohn; }
    double GetSWStundenLohn() const { return SWStundenLohn; }
    double GetSWEntschaedigung1() const { return SWEntschaedigung1; }
    double GetSWEntschaedigung2() const { return SWEntschaedigung2; }
    // Stores the bad-weather hours and rate, marks the record and computes the compensation
    // (SWProzent of the pay) and the rest of the full pay. Returns the compensation.
    double CalcSWEntschaedigung(double stunden, double stundenLohn);

    bool HasSachbezug() const { return SachbezugBetrag != 0.0; }
    void SetSchmutzzulage(double betrag) { Schmutzzulage = betrag; }
    double GetSchmutzzulage() const { return Schmutzzulage; }
    void SetGewerkschaftsbeitrag(double betrag) { Gewerkschaftsbeitrag = betrag; }
    double GetGewerkschaftsbeitrag() const { return Gewerkschaftsbeitrag; }
    void SetBetriebsratumlage(double betrag) { Betriebsratumlage = betrag; }
    double GetBetriebsratumlage() const { return Betriebsratumlage; }
    void SetTrinkgeldpauschale(double betrag) { Trinkgeldpauschale = betrag; }
    double GetTrinkgeldpauschale() const { return Trinkgeldpauschale; }

    // Clear hours, wage and the bad-weather data; the period and the days stay.
    void InitLohnGehaltData();
    void InitSWEntschaedigungData();

    bool SW = false;
    std::int32_t Abrechnungsjahr = 2018;
    std::int32_t Abrechnungsmonat = 1;
    std::int32_t Abrechnungsvontag = 1;
    std::int32_t Abrechnungsbistag = 31;
    std::int32_t LStTage = 30;
    std::int32_t SVTage = 30;
    double Stunden = 0.0;
    double StundenLohn = 0.0;
    double LohnGehalt = 0.0;
    double SWStunden = 0.0;
    double SWStundenLohn = 0.0;
    double SWEntschaedigung1 = 0.0;
    double SWEntschaedigung2 = 0.0;
    double SachbezugBetrag = 0.0;  // no setter writes it
    double Schmutzzulage = 0.0;
    double Gewerkschaftsbeitrag = 0.0;
    double Betriebsratumlage = 0.0;
    double Trinkgeldpauschale = 0.0;
};
