// The social-insurance percentages of the employee and the employer, and the unemployment
// reduction for low incomes.

#include <algorithm>
#include <iterator>
#include <span>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvLevyTables.h"
#include "payroll_app/core/calc/SvRateLookup.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"

using namespace calc_legal;

namespace {

bool Contains(std::span<const int> codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// The rows of the new map that pay the housing contribution, the employee's and the employer's.
bool EmployeeHousingRow(int period, int row) {
    return period >= kSvSymbolIndexNeuAb && row >= 0 && static_cast<std::size_t>(row) < kUmlageWohnbau.size() &&
           kUmlageWohnbau[static_cast<std::size_t>(row)] > 0;
}
bool EmployerHousingRow(int period, int row) {
    return period >= kSvSymbolIndexNeuAb && row >= 0 && static_cast<std::size_t>(row) < std::size(kSvDgRezepteNeu) &&
           (kSvDgRezepteNeu[static_cast<std::size_t>(row)].teile & kWf) != 0;
}

}  // namespace

double CTarvCalc::GetWohnbauZuschlag() const {
    // By the period asked for, not the one the calculator was loaded for: a report reads the rates
    // of other months on a copy of it.
    return WohnbauBundesland == kWienBundesland ? ValueAt(kWohnbauZuschlagWien, ParamZeitraum) : 0.0;
}

double CTarvCalc::GetSVProzent(int row, bool withAV, bool withBonus) {
    if (SvSymbol == kAlterGeringfuegigCode) SvSymbol = kGeringfuegigCode;
    if (row < 0) row = GetSVSymbolIndex(SvSymbol, ParamZeitraum);
    row = SvRateRow(row);
    double p = 0;
    if (row > kUserSvSymbolBase) {
        const auto user = FindUserSvSymbol(row - kUserSvSymbolBase);
        if (!user) return 0;
        p = user->DNSV;
    } else {
        p = SvRateAt(SvRateFamily::DN, ParamZeitraum, row);
        if (EmployeeHousingRow(ParamZeitraum, row)) p += GetWohnbauZuschlag();
    }
    if (withAV) p -= GetAVMinderung(SVBemessung, -1);
    if (withBonus && PvBonus == 1) p -= kPvBonusDN;
    return p;
}

double CTarvCalc::GetSVSZProzent(bool withAV, bool withBonus) {
    if (SvSymbol == kAlterGeringfuegigCode) SvSymbol = kGeringfuegigCode;
    const int row = SvRateRow(GetSVSymbolIndex(SvSymbol, ParamZeitraum));
    double p = 0;
    if (row > kUserSvSymbolBase) {
        const auto user = FindUserSvSymbol(row - kUserSvSymbolBase);
        if (!user) return 0;
        p = user->DNSVSZ;
    } else {
        p = SvRateAt(SvRateFamily::DNSZ, ParamZeitraum, row);
    }
    if (withAV) p -= GetAVMinderung(SVSZBemessung, -1);
    if (withBonus && PvBonus == 1) p -= kPvBonusDN;
    return p;
}

double CTarvCalc::GetDGSVProzent(int row, bool withBonus) {
    if (SvSymbol == kAlterGeringfuegigCode) SvSymbol = kGeringfuegigCode;
    if (row < 0) row = GetSVSymbolIndex(SvSymbol, ParamZeitraum);
    row = SvRateRow(row);
    if (row > kUserSvSymbolBase) {
        const auto user = FindUserSvSymbol(row - kUserSvSymbolBase);
        if (!user) return 0;
        double p = user->DGSV;
        if (withBonus && PvBonus == 1) p -= kPvBonusDG;
        if (NeuFoeg != 0 && ParamZeitraum >= kNeuFoegUserAb) {
            if (user->UV) p -= kNeuFoegUserUV;
            if (user->WF) p -= kNeuFoegUserWF;
            p = std::max(p, 0.0);
        }
        return p;
    }
    double p = SvRateAt(NeuFoeg != 0 ? SvRateFamily::DGNeuFoeg : SvRateFamily::DG, ParamZeitraum, row);
    // A new business is exempt from the employer's housing contribution (NeuFöG § 1 Z 7).
    if (EmployerHousingRow(ParamZeitraum, row) && NeuFoeg == 0) p += GetWohnbauZuschlag();
    NeuFoegBemessung = NeuFoeg != 0 && ParamZeitraum >= kNeuFoegBemessungAb ? SVBemessungLfd : 0;
    if (row == kNachtschwerarbeitRow) p += ValueAt(kNachtschwerarbeitZuschlag, ParamZeitraum);
    if (withBonus && PvBonus == 1) p -= kPvBonusDG;
    return p;
}

double CTarvCalc::GetDGSVSZProzent(bool withBonus) {
    if (SvSymbol == kAlterGeringfuegigCode) SvSymbol = kGeringfuegigCode;
    const int row = SvRateRow(GetSVSymbolIndex(SvSymbol, ParamZeitraum));
    if (row > kUserSvSymbolBase) {
        const auto user = FindUserSvSymbol(row - kUserSvSymbolBase);
        if (!user) return 0;
        double p = user->DGSVSZ;
        if (withBonus && PvBonus == 1) p -= kPvBonusDG;
        // Special payments carry no housing contribution, so only the accident share comes off.
        if (NeuFoeg != 0 && ParamZeitraum >= kNeuFoegUserAb) {
            if (user->UV) p -= kNeuFoegUserUV;
            p = std::max(p, 0.0);
        }
        return p;
    }
    double p = SvRateAt(NeuFoeg != 0 ? SvRateFamily::DGSZNeuFoeg : SvRateFamily::DGSZ, ParamZeitraum, row);
    NeuFoegSZBemessung = NeuFoeg != 0 && ParamZeitraum >= kNeuFoegBemessungAb ? SVSZBemessungGesamt : 0;
    if (row == kNachtschwerarbeitRow) p += ValueAt(kNachtschwerarbeitZuschlag, ParamZeitraum);
    if (withBonus && PvBonus == 1) p -= kPvBonusDG;
    return p;
}

double CTarvCalc::GetAVMinderung(double base, int code) const {
    if (code == -1) code = SvSymbol;
    const int gruppe = GetAVMinderungGruppe(code);
    if (gruppe == 0 || base <= 0) return 0;
    // Before the reduction existed its thresholds are 0, so no base reaches a step. The bands of
    // 2018 changed in July, inside a rule period: the calculator's own month picks the half only
    // when it lies in the year asked for; a report asking another period on a copy of the
    // calculator (ParamZeitraum changed alone) gets the bands that period starts with.
    const int month = ParamZeitraum / 100 == Jahr ? Monat : 1;
    const AVMinderungStufen& stufen = AVMinderungStufenAt(ParamZeitraum, month);
    const std::span<const AVMinderungPunkte> punkte =
        gruppe == 2 ? std::span<const AVMinderungPunkte>(kAVMinderungPunkteGruppe2) : kAVMinderungPunkteGruppe1;
    const AVMinderungPunkte* schritte = &punkte[0];
    for (const AVMinderungPunkte& row : punkte) {
        if (row.from > ParamZeitraum) break;
        schritte = &row;
    }
    if (base <= stufen.t1) return schritte->punkte[0];
    if (base <= stufen.t2) return schritte->punkte[1];
    if (base <= stufen.t3) return schritte->punkte[2];
    return 0;
}

int CTarvCalc::GetAVMinderungGruppe(int code) const {
    if (Contains(kAVMinderungGruppe1, code)) return 1;
    if (Contains(kAVMinderungGruppe2, code)) return 2;
    if (code > kUserSvSymbolBase && ParamZeitraum >= kAVMinderungAb) {
        const auto user = FindUserSvSymbol(code - kUserSvSymbolBase);
        if (user && user->AV) return 1;
    }
    return 0;
}
