#include "tax_engine/CQELUeberstundenpauschale.h"

#include "shared/NumericHelpers.h"

int CQELUeberstundenpauschale::CalcUeberstundenpauschale() {
    BetragLStFrei2 = RoundValue(StundenLStFrei2 * Grundlohn * 1.5, 2);
    return 0;
}

void CQELUeberstundenpauschale::InitUeberstundenpauschaleData() {
    const double pauschale = Ueberstundenpauschale;
    *this = CQELUeberstundenpauschale();
    Ueberstundenpauschale = pauschale;
}
