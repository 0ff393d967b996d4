#include "payroll_app/wage_slips/DGMImportRows.h"

#include <charconv>
#include <cmath>

#include "payroll_app/wage_slips/CalcLStTageZeitraum.h"
#include "payroll_app/wage_slips/DGMFields.h"
#include "payroll_app/wage_slips/DGMLSatz.h"
#include "shared/NumericHelpers.h"
#include "tax_engine/Ranvold.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// Day and month of a "DDMM" text: the first two and the last two characters.
void DayMonth(const std::string& ddmm, int& day, int& month) {
    const std::string_view text(ddmm);
    const std::string first(text.substr(0, 2));
    const std::string last(text.size() >= 2 ? text.substr(text.size() - 2) : text);
    day = dgm::GetFieldInt(first.c_str(), static_cast<int>(first.size()), '+');
    month = dgm::GetFieldInt(last.c_str(), static_cast<int>(last.size()), '+');
}

double LeadingNumber(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '+') ++at;
    double number = 0.0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), number);
    return result.ec == std::errc{} && std::isfinite(number) ? number : 0.0;
}

}  // namespace

DGMImportRow MakeDGMImportRow(const DGMLSatz& satz, CQELBerechnung& berechnung, CQELLohn& lohn) {
    DGMImportRow row;
    row.versNr = satz.GetVersNr() + satz.GetGebDatum();
    row.name = satz.GetName();
    row.av = satz.GetAVAB() == "1" || satz.GetAEAB() == "1";
    const int jahr = satz.GetJahr();
    DayMonth(satz.GetVon(), row.vonTag, row.vonMonat);
    DayMonth(satz.GetBis(), row.bisTag, row.bisMonat);
    row.lstTage = CalcLStTageZeitraum(jahr, row.vonMonat, row.vonTag, row.bisMonat, row.bisTag);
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
    berechnung.Request(CQELBerechnung::enCalcLSt, lohn);
    row.lst = lohn.GetLSt();
    return row;
}

double DGMBenefitForDays(int lstTage, double monthly) {
    // The product first, then the factor: the amounts match the original's to the cent.
    return RoundValue(static_cast<double>(lstTage) * monthly * (1.0 / 30.0), 2);
}

std::string DGMTrimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

std::string DGMSheetKey(std::string_view text) {
    std::string key = DGMTrimmed(text);
    const std::size_t blank = key.find(' ');
    if (blank != std::string::npos) key.erase(blank, 1);
    return key;
}

double DGMSheetAmount(std::string_view text) {
    const std::string trimmed = DGMTrimmed(text);
    if (trimmed.find(',') == std::string::npos) return LeadingNumber(trimmed);
    // German format: points group the thousands, the comma is the decimal point.
    std::string plain;
    for (char c : trimmed) {
        if (c == '.') continue;
        plain += c == ',' ? '.' : c;
    }
    return LeadingNumber(plain);
}
