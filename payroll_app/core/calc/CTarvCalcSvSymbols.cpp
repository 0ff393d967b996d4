#include "payroll_app/core/calc/CTarvCalc.h"

#include "payroll_app/core/calc/SvSymbolLookup.h"

using namespace calc_legal;

int CTarvCalc::IsBauarbeiter(int code) const {
    if (code == kAlterGeringfuegigCode) code = kGeringfuegigCode;
    if (GetSVSymbolIndex(code, ParamZeitraum) > kUserSvSymbolBase) {
        // A user symbol counts as a construction worker's when it is liable to the bad-weather levy.
        if (const auto user = FindUserSvSymbol(code - kUserSvSymbolBase)) return user->SW;
    }
    std::string text;
    return GetSVSymbolText(text, code, *this).find("Bauarbeiter") != std::string::npos ? 1 : 0;
}

int CTarvCalc::IsMitAnsprAlterspension(int code) const {
    if (code == kAlterGeringfuegigCode) code = kGeringfuegigCode;
    if (GetSVSymbolIndex(code, ParamZeitraum) > kUserSvSymbolBase) return 1;
    std::string text;
    return GetSVSymbolText(text, code, *this).find("mit Anspr. Alterspens") != std::string::npos ? 1 : 0;
}
