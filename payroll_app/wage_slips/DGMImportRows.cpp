/*
 * Turns one employee record into a row of the import grid. The period comes from the record, the
 * wage-tax days are counted over it, and the tax engine recomputes the wage tax on a base net of
 * allowances. Each step uses the one before, so period, days and base are filled before the engine
 * is asked.
 */
#include "payroll_app/wage_slips/DGMImportRows.h"

#include "payroll_app/wage_slips/CalcLStTageZeitraum.h"
#include "payroll_app/wage_slips/DGMFields.h"
#include "payroll_app/wage_slips/DGMLSatz.h"
#include "shared/NumericHelpers.h"
#include "tax_engine/Ranvold.h"

namespace {

// Day and month of a "DDMM" text: the first two and the last two characters.
void DayMonth(const std::string& ddmm, int& day, int& month) {
    // Example: "0507" gives day 5 and month 7; an empty text gives 0 for both.
    const std::string_view text(ddmm);
    const std::string first(text.substr(0, 2));
    const std::string last(text.size() >= 2 ? text.substr(text.size() - 2) : text);
    day = dgm::GetFieldInt(first.c_str(), static_cast<int>(first.size()), '+');
    month = dgm::GetFieldInt(last.c_str(), static_cast<int>(last.size()), '+');
}


}  // namespace

DGMImportRow MakeDGMImportRow(const DGMLSatz& satz, CQELBerechnung& berechnung, CQELLohn& lohn) {
    DGMImportRow row;
    row.versNr = satz.GetVersNr() + satz.GetGebDatum();
    row.name = satz.GetName();
    // A layout without one of these flags gives an empty text for it, which counts as not set.
    row.av = satz.GetAVAB() == "1" || satz.GetAEAB() == "1";
    const int jahr = satz.GetJahr();
    DayMonth(satz.GetVon(), row.vonTag, row.vonMonat);
    DayMonth(satz.GetBis(), row.bisTag, row.bisMonat);
    row.lstTage = CalcLStTageZeitraum(jahr, row.vonMonat, row.vonTag, row.bisMonat, row.bisTag);
    // A field the layout lacks counts as 0. With KZ245 at 2000 and allowances of 100, 50, 20 and
    // 30 the base is 1800.
    row.bemessung = satz.GetKZ245() - satz.GetFreibetrag105() - satz.GetFreibetrag63() - satz.GetKirchenOEGB() -
                    satz.GetFreibetrag35();

    berechnung.Initialize(eAPPCODE_LOHNVERRECHNUNG, static_cast<unsigned>(jahr), static_cast<unsigned>(row.vonMonat));
    lohn.Initialize();
    lohn.GetLohnGehalt().SetAbrechnungsjahr(jahr);
    lohn.GetLohnGehalt().SetAbrechnungsmonat(row.vonMonat);
    lohn.SetLStBemessung(row.bemessung);
    lohn.GetLohnGehalt().SetLStTage(row.lstTage);
    auto& parameter = lohn.AccessLohnParameter();
    parameter.Pensionsbezug = 0;
    parameter.Bundesland = 0;
    parameter.Reserviert4 = 0;
    parameter.DB = 0;
    parameter.DZ = 0;
    parameter.Kommunalsteuer = 0;
    parameter.AVAB = row.av ? 1 : 0;
    // The inputs above must be in lohn by now; the tax is read back from the same object.
    berechnung.Request(CQELBerechnung::enCalcLSt, lohn);
    row.lst = lohn.GetLSt();
    return row;
}

// Example: 15 days at 100.00 a month give 1500, times 1/30 is 50.00.
double DGMBenefitForDays(int lstTage, double monthly) {
    // The product first, then the factor: the amounts match the original's to the cent.
    return RoundValue(static_cast<double>(lstTage) * monthly * (1.0 / 30.0), 2);
}
