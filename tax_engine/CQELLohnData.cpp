#include "tax_engine/CQELLohnData.h"

#include <algorithm>

#include "payroll_app/core/calc/CalcLegalTables.h"

CQELLohnData::QELLohnParameter::~QELLohnParameter() = default;

CQELLohnData::CQELLohnData() { InitQELBerechnung(); }

CQELLohnData::~CQELLohnData() = default;

void CQELLohnData::InitQELBerechnung() {
    LohnGehalt.InitLohnGehaltData();
    Ueberstunden.InitUeberstundenData();
    Mehrstunden.InitMehrstundenData();
    Sachbezug.Initialize();
    LStSVpflichtig.Initialize();
}

void CQELLohnData::SetLohnParameter(const QELLohnParameter& parameter) {
    const std::int32_t svSatzSchluessel = LohnParameter.SVSatzSchluessel;
    const std::int32_t kinder = LohnParameter.Kinder;
    LohnParameter = parameter;
    LohnParameter.SVSatzSchluessel = svSatzSchluessel;
    LohnParameter.Kinder = kinder;
}

void CQELLohnData::CalcUeberstunden() {
    Ueberstunden.LStfreiStunden = 0.0;
    Ueberstunden.LStfreiBemessung50 = 0.0;
    Ueberstunden.LStfreiBemessung100 = 0.0;
    const double steuerfrei = Ueberstunden.BetragLStFrei2 + Mehrstunden.BetragLStFrei2 + Mehrstunden.BetragLStFrei1_1 +
                              Mehrstunden.BetragLStFrei1_2;
    if (steuerfrei == 0.0) return;
    const int period =
        std::clamp(LohnGehalt.Abrechnungsjahr, 0, 9999) * 100 + std::clamp(LohnGehalt.Abrechnungsmonat, 1, 12);
    // The overtime hours a month whose premiums are free of wage tax: the calculator's table.
    const double limit = calc_legal::ValueAt(calc_legal::kUeberstundenFreiAnzahl, period);
    Ueberstunden.LStfreiStunden = std::min(Ueberstunden.StundenLStFrei2, limit);
}
