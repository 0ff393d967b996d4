#include "tax_engine/CQELLohnBerechnung.h"

CQELLohnBerechnung::~CQELLohnBerechnung() = default;

void CQELLohnBerechnung::Initialize() {
    const CQELLohnDGAbgaben dgAbgaben = DGAbgaben;
    *this = CQELLohnBerechnung();
    DGAbgaben = dgAbgaben;
}

double CQELLohnBerechnung::GetBruttobezug() {
    CalcBruttoBezug();
    return Bruttobezug;
}

double CQELLohnBerechnung::GetAbzuegeGesamt() {
    CalcAbzuegeGesamt();
    return AbzuegeGesamt;
}

double CQELLohnBerechnung::GetNettoAuszahlungsbetrag() {
    CalcNettobezug();
    return NettoAuszahlungsbetrag;
}

void CQELLohnBerechnung::CalcBruttoBezug() {
    Bruttobezug = BttoAufwandentLStSVpflichtigGesamt + BttoSonderzahlungGesamt + BttoLSt68SVpflichtig +
                  BttoLStPflichtigSVFreiGesamt + BttoSchmutzzulage + BttoReserviert + BttoLStSVpflichtigGesamt +
                  BttoUeberstundenGesamt + BttoLohnGehalt;
}

void CQELLohnBerechnung::CalcAbzuegeGesamt() {
    AbzuegeGesamt = SonstigeAbzuege + KrankenscheineBetrag + Betriebsratsumlage + Gewerkschaftsbeitrag +
                    LohnsteuerGesamt + SVGesamt;
}

void CQELLohnBerechnung::CalcNettobezug() {
    NettoAuszahlungsbetrag = Bruttobezug - AbzuegeGesamt + BttoAufwandentLStSVFreiGesamt;
}
