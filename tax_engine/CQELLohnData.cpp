#include "tax_engine/CQELLohnData.h"

#include <algorithm>

#include "tax_engine/DatedTable.h"

namespace {

struct TaxFreeOvertimeRow {
    int from;
    double stunden;
    const char* source;
};

// The overtime hours a month whose premiums are free of wage tax; agrees with the payroll
// core's table.
constexpr TaxFreeOvertimeRow kLStfreiStundenMonat[] = {
    {199601, 5.0, "EStG 1988 § 68 (2), tax-free overtime hours a month"},
    {200901, 10.0, "EStG 1988 § 68 (2), raised to 10 hours from 2009"},
    {202401, 18.0, "EStG 1988 § 68 (2): the first 18 overtime hours in 2024 and 2025 (LStR 2002, 2023 decree)"},
    {202601, 15.0, "EStG 1988 § 68 (2): 15 hours in 2026 (krone.at, P)"},
};

}  // namespace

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
    const double limit = RowForPeriod(kLStfreiStundenMonat, period).stunden;
    Ueberstunden.LStfreiStunden = std::min(Ueberstunden.StundenLStFrei2, limit);
}
