#include "tax_engine/CQELLohnGehalt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "shared/NumericHelpers.h"
#include "tax_engine/RanvoldQuestionHandler.h"

namespace {

// The years for which the engine derives days.
constexpr int kFirstDayYear = 2002;
constexpr int kLastDayYear = calc_legal::kLastRuleYear;

// A double as the whole number printf's %d would be handed: truncated, kept inside int.
int wholeNumber(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(value), kLow, kHigh));
}

}  // namespace

CQELLohnGehalt::~CQELLohnGehalt() = default;

bool CQELLohnGehalt::CalcSVLStTage() {
    LStTage = 0;
    SVTage = 0;
    if (Abrechnungsvontag <= 0 || Abrechnungsbistag <= 0) return false;
    if (Abrechnungsmonat < 1 || Abrechnungsmonat > 12) return false;
    if (Abrechnungsjahr < kFirstDayYear || Abrechnungsjahr > kLastDayYear) return false;
    const int daysOfMonth = DaysOfMonth(Abrechnungsmonat, Abrechnungsjahr);
    if (Abrechnungsbistag > daysOfMonth || Abrechnungsvontag > daysOfMonth || Abrechnungsvontag > Abrechnungsbistag) {
        return false;
    }
    LStTage = std::min(Abrechnungsbistag - Abrechnungsvontag + 1, 30);
    // A whole February counts 30 days like every whole month; part of it keeps its calendar days.
    if (Abrechnungsmonat == 2 && Abrechnungsvontag == 1 && Abrechnungsbistag == daysOfMonth) LStTage = 30;
    if (Abrechnungsvontag == Abrechnungsbistag) LStTage = 1;
    SVTage = LStTage;
    return true;
}

bool CQELLohnGehalt::SetLohnGehalt(double lohnGehalt) {
    if (LohnGehalt != 0.0 && LohnGehalt != lohnGehalt && Stunden != 0.0 &&
        !RanvoldQuestionHandler::Ask("Für diese Abrechnung wurde ein Stundenlohn eingeben. "
                                     "Sollen die eingegebenen Daten überschrieben werden?")) {
        return false;
    }
    LohnGehalt = lohnGehalt;
    Stunden = 0.0;
    StundenLohn = 0.0;
    return true;
}

double CQELLohnGehalt::CalcLohnGehalt(double stunden, double stundenLohn) {
    Stunden = stunden;
    StundenLohn = stundenLohn;
    if (Stunden != 0.0 && StundenLohn != 0.0) LohnGehalt = RoundValue(Stunden * StundenLohn, 2);
    return LohnGehalt;
}

std::string CQELLohnGehalt::GetStundenLohnGehaltasString() const {
    char text[64];
    std::snprintf(text, sizeof text, "%.2d Stunden zu %.2d Stundenlohn", wholeNumber(Stunden),
                  wholeNumber(StundenLohn));
    return text;
}

double CQELLohnGehalt::CalcSWEntschaedigung(double stunden, double stundenLohn) {
    SWStunden = stunden;
    SWStundenLohn = stundenLohn;
    SW = true;
    SWEntschaedigung1 = RoundValue(stunden * RoundValue(stundenLohn * SWProzent * 0.01, 2), 2);
    SWEntschaedigung2 = RoundValue(stunden * stundenLohn, 2) - SWEntschaedigung1;
    return SWEntschaedigung1;
}

void CQELLohnGehalt::InitLohnGehaltData() {
    SW = false;
    Stunden = 0.0;
    StundenLohn = 0.0;
    LohnGehalt = 0.0;
    SWStunden = 0.0;
    SWStundenLohn = 0.0;
    SWEntschaedigung1 = 0.0;
    SWEntschaedigung2 = 0.0;
}

void CQELLohnGehalt::InitSWEntschaedigungData() {
    SW = false;
    SWStunden = 0.0;
    SWStundenLohn = 0.0;
    SWEntschaedigung1 = 0.0;
    SWEntschaedigung2 = 0.0;
}
