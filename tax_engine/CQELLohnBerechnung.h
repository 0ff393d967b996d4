#pragma once

#include "tax_engine/CQELLohnDGAbgaben.h"
#include "tax_engine/RanvoldExport.h"

// The result sums of a run: the caller sets the gross sums and deductions and reads the totals;
// the calculation reads six of the gross sums. Its levy record is the caller's own, apart from
// the one the calculation fills in the case. Sums are added in the order written, unrounded.
class RANVOLD_API CQELLohnBerechnung {
public:
    CQELLohnBerechnung() = default;
    CQELLohnBerechnung(const CQELLohnBerechnung&) = default;
    CQELLohnBerechnung& operator=(const CQELLohnBerechnung&) = default;
    virtual ~CQELLohnBerechnung();

    // Sets the sums to 0; the levy record keeps its values.
    void Initialize();

    void SetBttoLohnGehalt(double value) { BttoLohnGehalt = value; }
    double GetBttoLohnGehalt() const { return BttoLohnGehalt; }
    void SetBttoUeberstundenGesamt(double value) { BttoUeberstundenGesamt = value; }
    double GetBttoUeberstundenGesamt() const { return BttoUeberstundenGesamt; }
    void SetBttoLStSVpflichtigGesamt(double value) { BttoLStSVpflichtigGesamt = value; }
    double GetBttoLStSVpflichtigGesamt() const { return BttoLStSVpflichtigGesamt; }
    void SetBttoSchmutzzulage(double value) { BttoSchmutzzulage = value; }
    double GetBttoSchmutzzulage() const { return BttoSchmutzzulage; }
    void SetBttoSachbezuggesamt(double value) { BttoSachbezuggesamt = value; }
    double GetBttoSachbezuggesamt() const { return BttoSachbezuggesamt; }
    void SetTrinkgeldPauschale(double value) { BttoTrinkgeldPauschale = value; }
    double GetBttoTrinkgeldPauschale() const { return BttoTrinkgeldPauschale; }
    void SetBttoLStPflichtigSVFreiGesamt(double value) { BttoLStPflichtigSVFreiGesamt = value; }
    double GetBttoLStPflichtigSVFreiGesamt() const { return BttoLStPflichtigSVFreiGesamt; }
    void SetBttoLSt68SVpflichtig(double value) { BttoLSt68SVpflichtig = value; }
    double GetBttoLSt68SVpflichtig() const { return BttoLSt68SVpflichtig; }
    void SetBttoSonderzahlungGesamt(double value) { BttoSonderzahlungGesamt = value; }
    double GetBttoSonderzahlungGesamt() const { return BttoSonderzahlungGesamt; }
    void SetBttoAufwandentLStSVpflichtigGesamt(double value) { BttoAufwandentLStSVpflichtigGesamt = value; }
    double GetBttoAufwandentLStSVpflichtigGesamt() const { return BttoAufwandentLStSVpflichtigGesamt; }
    void SetBruttobezug(double value) { Bruttobezug = value; }
    // Recomputes and stores the gross pay; benefits in kind and the tip lump sum are not part of it.
    double GetBruttobezug();
    void SetSVGesamt(double value) { SVGesamt = value; }
    double GetSVGesamt() const { return SVGesamt; }
    void SetLohnsteuerGesamt(double value) { LohnsteuerGesamt = value; }
    double GetLohnsteuerGesamt() const { return LohnsteuerGesamt; }
    void SetGewerkschaftsbeitrag(double value) { Gewerkschaftsbeitrag = value; }
    double GetGewerkschaftsbeitrag() const { return Gewerkschaftsbeitrag; }
    void SetBetriebsratsumlage(double value) { Betriebsratsumlage = value; }
    double GetBetriebsratsumlage() const { return Betriebsratsumlage; }
    void SetKrankenscheineBetrag(double value) { KrankenscheineBetrag = value; }
    double GetKrankenscheineBetrag() const { return KrankenscheineBetrag; }
    void SetSonstigeAbzuege(double value) { SonstigeAbzuege = value; }
    double GetSonstigeAbzuege() const { return SonstigeAbzuege; }
    void SetBttoAufwandentLStSVFreiGesamt(double value) { BttoAufwandentLStSVFreiGesamt = value; }
    double GetAufwandentLStSVFreiGesamt() const { return BttoAufwandentLStSVFreiGesamt; }
    void SetAbzuegeGesamt(double value) { AbzuegeGesamt = value; }
    // Recomputes and stores the deductions total.
    double GetAbzuegeGesamt();
    void SetNettoAuszahlungsbetrag(double value) { NettoAuszahlungsbetrag = value; }
    // Recomputes and stores the payout from the gross pay and deductions as last stored.
    double GetNettoAuszahlungsbetrag();

    const CQELLohnDGAbgaben& GetDGAbgaben() const { return DGAbgaben; }
    CQELLohnDGAbgaben& AccessDGAbgaben() { return DGAbgaben; }

    double BttoLohnGehalt = 0.0;
    double BttoUeberstundenGesamt = 0.0;
    double BttoLStSVpflichtigGesamt = 0.0;
    double BttoReserviert = 0.0;  // a gross component only the sums read
    double BttoSchmutzzulage = 0.0;
    double BttoSachbezuggesamt = 0.0;
    double BttoTrinkgeldPauschale = 0.0;
    double BttoLStPflichtigSVFreiGesamt = 0.0;
    double BttoLSt68SVpflichtig = 0.0;
    double BttoSonderzahlungGesamt = 0.0;
    double BttoAufwandentLStSVpflichtigGesamt = 0.0;
    double Bruttobezug = 0.0;
    double SVGesamt = 0.0;
    double LohnsteuerGesamt = 0.0;
    double Gewerkschaftsbeitrag = 0.0;
    double Betriebsratsumlage = 0.0;
    double KrankenscheineBetrag = 0.0;
    double SonstigeAbzuege = 0.0;
    double BttoAufwandentLStSVFreiGesamt = 0.0;
    double AbzuegeGesamt = 0.0;
    double NettoAuszahlungsbetrag = 0.0;
    CQELLohnDGAbgaben DGAbgaben;

protected:
    void CalcBruttoBezug();
    void CalcAbzuegeGesamt();
    void CalcNettobezug();
};
