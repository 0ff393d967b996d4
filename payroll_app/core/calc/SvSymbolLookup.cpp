/*
 * Turns a stored symbol code into a rate-table row or a display text, with tables chosen by
 * period. Both paths read a replaced code as its successor and split off user codes; the text path
 * resolves those through the calculator. Nothing here keeps state.
 */
#include "payroll_app/core/calc/SvSymbolLookup.h"

#include "payroll_app/core/calc/CTarvCalc.h"

using namespace calc_legal;

namespace {

int IndexIn(std::span<const SvSymbolIndexEntry> map, int code) {
    // The test is strict, so the base itself is still looked up in the map like a built-in code.
    if (code > kUserSvSymbolBase) return code;
    code = SvSymbolInUse(code);
    for (const SvSymbolIndexEntry& entry : map) {
        if (entry.code == code) return entry.row;
    }
    return 0;
}

}  // namespace

// Needs kSvSymbolListen in ascending order of start, because the loop stops at the first list that
// begins after the period. A period before all starts gets the first list.
std::span<const SvSymbolRow> SvSymbolListe(int period) {
    const SvSymbolListPeriod* chosen = &kSvSymbolListen[0];
    for (const SvSymbolListPeriod& list : kSvSymbolListen) {
        if (list.from > period) break;
        chosen = &list;
    }
    return chosen->rows;
}

SvSymbolRow SvSymbolRowAsShown(const SvSymbolRow& row, int period, int month) {
    SvSymbolRow shown = row;
    // Period and month must both have reached their thresholds. The rename is made on a copy, so
    // the table row keeps N62.
    if (period >= kN72AbPeriode && month >= kN72AbMonat && row.symbol == "N62") {
        shown.symbol = "N72";
        shown.category = "N72";
    }
    return shown;
}

int GetSVSymbolIndexAlt(int code) { return IndexIn(kSvSymbolIndexAlt, code); }

int GetSVSymbolIndexNeu(int code) { return IndexIn(kSvSymbolIndexNeu, code); }

int GetSVSymbolIndex(int code, int period) {
    return period < kSvSymbolIndexNeuAb ? GetSVSymbolIndexAlt(code) : GetSVSymbolIndexNeu(code);
}

std::string& GetSVSymbolText(std::string& out, int code, const CTarvCalc& calc) {
    code = SvSymbolInUse(code);
    if (code > kUserSvSymbolBase) {
        // User symbols are found by their offset from the base: code 1001 asks for number 1.
        const auto user = calc.FindUserSvSymbol(code - kUserSvSymbolBase);
        out = user ? user->Text : "frei definiert";
        return out;
    }
    for (const SvSymbolRow& row : SvSymbolListe(calc.ParamZeitraum)) {
        if (row.code != code) continue;
        const SvSymbolRow shown = SvSymbolRowAsShown(row, calc.ParamZeitraum, calc.Monat);
        out.assign(shown.symbol).append(" - ").append(shown.text);
        return out;
    }
    out = "SV Symbol nicht erkannt";
    return out;
}

int SvSymbolInUse(int code) { return code == kAlterGeringfuegigCode ? kGeringfuegigCode : code; }

bool IsMissingUserSvSymbol(int code, const CTarvCalc& calc) {
    return code > kUserSvSymbolBase && !calc.FindUserSvSymbol(code - kUserSvSymbolBase);
}

std::string MissingUserSvSymbolText(int code, const std::string& employee) {
    return "Das SV-Symbol " + std::to_string(code) + " des Dienstnehmers " + employee +
           " ist nicht mehr vorhanden (inzwischen von einem anderen Benutzer gelöscht?).";
}
