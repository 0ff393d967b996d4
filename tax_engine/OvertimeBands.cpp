#include "tax_engine/OvertimeBands.h"

#include "shared/NumericHelpers.h"

namespace {

double bandAmount(double prozent, double stunden, double grundlohn) {
    return RoundValue((100.0 + prozent) * stunden * grundlohn * 0.01, 2);
}

}  // namespace

double OvertimeBands::GetBruttoBetrag() const {
    return BetragLStPflicht + BetragLStFrei1_2 + BetragLStFrei1_1 + BetragLStFrei2;
}

void OvertimeBands::CalcBands() {
    BetragLStFrei2 = bandAmount(ProzentLStFrei2, StundenLStFrei2, Grundlohn);
    BetragLStFrei1_1 = bandAmount(ProzentLStFrei1_1, StundenLStFrei1_1, Grundlohn);
    BetragLStFrei1_2 = bandAmount(ProzentLStFrei1_2, StundenLStFrei1_2, Grundlohn);
    BetragLStPflicht = bandAmount(ProzentLStPflicht, StundenLStPflicht, Grundlohn);
}

void OvertimeBands::InitBands() {
    *this = OvertimeBands();
    ProzentLStFrei2 = 50.0;
    ProzentLStFrei1_1 = 100.0;
}
