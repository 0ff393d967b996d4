// The tax-free bonuses of the month: how much of each kind is free of wage tax under its yearly
// limits, and which of that part is also free of SV and of the employer levies.

#include <algorithm>
#include <cstddef>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/PraemienTables.h"
#include "shared/Money.h"
#include "shared/NumericHelpers.h"

using namespace calc_legal;

void CTarvCalc::CalcPraemien() {
    const int month = Jahr * 100 + Monat;
    PraemieGesamt = PraemieLStFreiGesamt = PraemieSVFrei = PraemieAbgabenFrei = PraemieOhneSechstel = 0;
    PraemieSVSZ = 0;
    // Only the kinds that share the yearly amount count against it.
    double usedBefore = 0;
    for (std::size_t k = 0; k < PraemieFreiBisher.size(); ++k) {
        if (!PraemieRowAt(static_cast<int>(k), month).eigeneGrenze) usedBefore += PraemieFreiBisher[k];
    }
    double usedThisMonth = 0;
    double sharedThisMonth = 0;
    // The kinds in their order: a bonus takes its part of the amount all kinds share before the
    // profit share does.
    for (std::size_t k = 0; k < Praemie.size(); ++k) {
        const double amount = RoundValue(Praemie[k], 2);
        PraemieGesamt += amount;
        PraemieLStFrei[k] = 0;
        const PraemieRow& row = PraemieRowAt(static_cast<int>(k), month);
        if (row.grenze <= 0) continue;  // ordinary pay in a year without the kind
        PraemieOhneSechstel += amount;
        const double ownOpen = row.grenze - PraemieFreiBisher[k];
        const double sharedOpen = row.eigeneGrenze ? ownOpen : row.gemeinsam - usedBefore - sharedThisMonth;
        const double free = std::max(0.0, std::min({amount, ownOpen, sharedOpen}));
        PraemieLStFrei[k] = RoundValue(free, 2);
        usedThisMonth += PraemieLStFrei[k];
        if (!row.eigeneGrenze) sharedThisMonth += PraemieLStFrei[k];
        if (row.svFrei) PraemieSVFrei += PraemieLStFrei[k];
        if (row.abgabenFrei) PraemieAbgabenFrei += PraemieLStFrei[k];
        const bool sonderzahlung = row.sv == PraemieSvArt::kSonderzahlung ||
                                   (row.sv == PraemieSvArt::kSonderzahlungAusserMonatlich && PraemieMonatlich == 0);
        if (sonderzahlung) PraemieSVSZ += amount - (row.svFrei ? PraemieLStFrei[k] : 0.0);
    }
    PraemieLStFreiGesamt = usedThisMonth;
}

double CTarvCalc::GetSVSZPraemieOhneLStAbzug() const {
    const int month = Jahr * 100 + Monat;
    const Money insured = Money::FromAmount(PraemieSVSZ);
    if (insured.Cents() <= 0 || SVSZPraemie == 0) return 0;
    Money kept;
    for (std::size_t k = 0; k < Praemie.size(); ++k) {
        const PraemieRow& row = PraemieRowAt(static_cast<int>(k), month);
        if (row.grenze <= 0 || row.svFrei || row.svFreierTeilMindertLaufend) continue;
        const bool sonderzahlung = row.sv == PraemieSvArt::kSonderzahlung ||
                                   (row.sv == PraemieSvArt::kSonderzahlungAusserMonatlich && PraemieMonatlich == 0);
        if (sonderzahlung) kept += Money::FromAmount(PraemieLStFrei[k]);
    }
    return Money::FromAmount(SVSZPraemie).Scaled(kept.Cents(), insured.Cents()).Amount();
}
