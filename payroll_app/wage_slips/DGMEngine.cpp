/*
 * Passes table loads and calculation requests on to the tax engine and, while a log object is
 * alive, notes the step before the engine runs it. MonthTax builds on PrepareMonth, which readies
 * a January case, then adds the credit, pension and child entries, requests the wage tax and reads
 * it back from the case. The active log is reached through one pointer shared by the whole file.
 */
#include "payroll_app/wage_slips/DGMEngine.h"

#include <algorithm>

namespace dgm {

namespace {
EngineCallLog* g_log = nullptr;
}  // namespace

EngineCallLog::EngineCallLog() : previous_(g_log) { g_log = this; }

// Brings back the log that was active before this one, so nested logs have to end in reverse
// order, as scoped objects do.
EngineCallLog::~EngineCallLog() { g_log = previous_; }

int EngineCallLog::count(EngineStep step) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [step](const EngineCall& c) { return c.step == step; }));
}

void Record(EngineStep step, int year) {
    if (g_log != nullptr) g_log->calls_.push_back({step, year});
}

void LoadBundeslaender(CQELLohn& lohn, const std::string& path) {
    Record(EngineStep::LoadBundeslaender, 0);
    lohn.SetPathBundeslaender(path);
    lohn.RetrieveBundeslaender();
}

void LoadFinanzaemter(CQELLohn& lohn, const std::string& path, int year) {
    Record(EngineStep::LoadFinanzaemter, year);
    lohn.SetPathFinanzaemter(path);
    lohn.RetrieveFinanzaemter(year);
}

bool Request(CQELBerechnung& berechnung, CQELBerechnung::enCalc kind, CQELLohn& lohn) {
    // Kinds other than the two named are logged as LSt. The year comes from the case, so the
    // billing year must be set before the request.
    const EngineStep step = kind == CQELBerechnung::enCalcDGAbgaben        ? EngineStep::DGAbgaben
                            : kind == CQELBerechnung::enCalcKommunalsteuer ? EngineStep::Kommunalsteuer
                                                                           : EngineStep::LSt;
    Record(step, lohn.GetLohnGehalt().GetAbrechnungsjahr());
    return berechnung.Request(kind, lohn);
}

void PrepareMonth(CQELBerechnung& berechnung, CQELLohn& lohn, int year, int days, double base) {
    berechnung.Initialize(eAPPCODE_LOHNVERRECHNUNG, static_cast<unsigned>(year), 1);
    lohn.Initialize();
    lohn.GetLohnGehalt().SetAbrechnungsjahr(year);
    lohn.GetLohnGehalt().SetAbrechnungsmonat(1);
    // After the period: setting it recounts the days.
    lohn.GetLohnGehalt().SetLStTage(std::max(days, 0));
    lohn.SetLStBemessung(base);
}

double MonthTax(CQELBerechnung& berechnung, CQELLohn& lohn, const MonthTaxInput& input) {
    PrepareMonth(berechnung, lohn, input.year, input.days, input.base);
    auto& parameter = lohn.AccessLohnParameter();
    parameter.AVAB = input.soleEarner ? 1 : 0;
    parameter.Pensionsbezug = input.pension ? 1 : 0;
    parameter.Kinder = input.children;
    lohn.SetAnzahlKinder(input.children);
    Request(berechnung, CQELBerechnung::enCalcLSt, lohn);
    return lohn.GetLSt();
}

}  // namespace dgm
