// Rule periods, the legal constants of a period and the day counts of a billing period.

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/SvRateTables.h"
#include "shared/NumericHelpers.h"

namespace {

// Whole days of a day input held as a double (truncated); absurd values are kept in int range.
long long WholeDays(double days) {
    if (!std::isfinite(days)) return 0;
    return static_cast<long long>(std::clamp(days, -1.0e6, 1.0e6));
}

int ToDayCount(long long days) { return static_cast<int>(std::clamp<long long>(days, 0, INT_MAX)); }

// A percentage typed by the user, with a decimal point or comma; anything else gives 0.
double ParsePercentText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value, std::chars_format::fixed);
    if (number.empty() || error != std::errc{} || stop != end || !std::isfinite(value) || value < 0.0) return 0.0;
    return value;
}

}  // namespace

int CTarvCalc::ParamZeitraumOf(int year, int month, int aufrollung, int abrJahr, int abrMonat, int adrId) {
    const int code = calc_legal::RulePeriodOf(year, month);
    // The changes of July 2004 reach back to the first half of the year for months computed
    // without a stored employee and for recalculations billed from July 2004 on.
    if (code == 200401 && (adrId < 0 || (aufrollung != 0 && abrJahr == 2004 && abrMonat >= 7))) return 200407;
    return code;
}

void CTarvCalc::CalcParamZeitraum() {
    ParamZeitraum = ParamZeitraumOf(Jahr, Monat, Aufrollung, AufrollungAbrJahr, AufrollungAbrMonat, AdrId);
}

int CTarvCalc::GetParamZeitraum(int year, int month) const {
    return ParamZeitraumOf(year, month, 0, 0, 0, AdrId);
}

void CTarvCalc::LoadParameter(int code) {
    using namespace calc_legal;
    if (code == 0) {
        CalcParamZeitraum();
    } else {
        ParamZeitraum = code;
    }
    // A month before the first rule year computes with the values of kFallbackPeriod. A year
    // after the last is refused by the monthly run; its constants stay those of no period at all
    // (the first row of each table) rather than any real year's.
    const int period = ParamZeitraum == 0 && KnowsYear(Jahr) ? kFallbackPeriod : ParamZeitraum;
    const auto at = [period](std::span<const DatedValue> rows) { return ValueAt(rows, period); };
    const CalcSettings settings = Settings();

    PensionistenabsetzbetragWirksam = 0;

    Hoechstbeitragsgrundlage = at(kHoechstbeitragsgrundlage);
    Geringfuegigkeitsgrenze = at(kGeringfuegigkeitsgrenze);
    eCardGebuehr = at(kECardGebuehr);
    Aufloesungsabgabe = at(kAufloesungsabgabe);
    SwProzent = at(kSwProzent);
    BonusMinderung0 = at(kBonusMinderung0);
    BonusMinderung1 = at(kBonusMinderung1);
    BonusMinderung2 = at(kBonusMinderung2);
    Lohnstufen = at(kLohnstufen) != 0 ? settings.Lohnstufen : 0;

    SZFreibetrag = at(kSZFreibetrag);
    // TarifAlt keeps the threshold of 2008 for the periods of 2009 and 2010.
    SZFreigrenze = ValueAt(kSZFreigrenze, TarifAlt != 0 && period >= 200901 && period < 201101 ? 200812 : period);
    SZSteuersatz = at(kSZSteuersatz);
    SEGFreibetrag = at(kSEGFreibetrag);
    Werbungskostenpauschale = at(kWerbungskostenpauschale);
    Sonderausgabenpauschale = at(kSonderausgabenpauschale);
    Pauschalabzug = at(kPauschalabzug);
    AllgSteuerabsetzbetrag = at(kAllgSteuerabsetzbetrag);
    Arbeitnehmerabsetzbetrag = at(kArbeitnehmerabsetzbetrag);
    Verkehrsabsetzbetrag = at(kVerkehrsabsetzbetrag);
    Alleinverdienerabsetzbetrag = at(kAlleinverdienerabsetzbetrag);
    Pensionistenabsetzbetrag = at(kPensionistenabsetzbetrag);
    Landarbeiterfreibetrag = at(kLandarbeiterfreibetrag);
    if (period >= kPABEinkommensgrenze[0].from) {  // earlier periods keep the value
        PABEinkommensgrenze = at(kPABEinkommensgrenze);
    }
    UeberstundenFreiAnzahl = at(kUeberstundenFreiAnzahl);
    UeberstundenFreiBetrag = at(kUeberstundenFreiBetrag);
    PendlereuroJeKm = at(kPendlereuroJeKm);
    FamilienbonusUnter18 = at(kFamilienbonusUnter18);
    FamilienbonusAb18 = at(kFamilienbonusAb18);

    SozialplanGrenze = at(kSozialplanGrenze);
    SozialplanProzent = at(kSozialplanProzent);
    PensionsabfindungGrenze = at(kPensionsabfindungGrenze);
    VergleichGrenze = at(kVergleichGrenze);

    DBProzent = at(kDBProzent);
    DBProzentVereinbart = at(kDBProzentVereinbart);
    DZProzent = GetDZProzent(settings.Bundesland);
    WohnbauBundesland = settings.Bundesland;
    KommStProzent = at(kKommStProzent);
    DBFreibetragGrenze = at(kDBFreibetragGrenze);
    DBFreibetrag = at(kDBFreibetrag);
    UBahnWoche = at(kUBahnWoche);

    MVProzent = at(kMVProzent);
    MVTagesbemessung = at(kMVTagesbemessung);
}

double CTarvCalc::GetDZProzent(int state) const {
    if (state >= 1 && state <= calc_legal::kStates) {
        if (const calc_legal::DZRow* row = calc_legal::DZRowAt(ParamZeitraum)) return row->percent[state - 1];
    }
    return ParsePercentText(Settings().DZ);
}

void CTarvCalc::SetAbrechnungsjahr(int year) {
    Jahr = year;
    // The constants first, so that the days follow the rules of the new period.
    LoadParameter(0);
    CalcSVLStTage();
}

void CTarvCalc::SetAbrechnungsmonat(int month) {
    Monat = month;
    LoadParameter(0);
    CalcSVLStTage();
}

void CTarvCalc::SetAbrechnungsvontag(int day) {
    Abrvon = day;
    CalcSVLStTage();
}

void CTarvCalc::SetAbrechnungsbistag(int day) {
    Abrbis = day;
    CalcSVLStTage();
}

int CTarvCalc::CalcTage(int year, int month, int fromDay, int toDay) const {
    const int last = DaysOfMonth(month, year);
    if (fromDay == 0) fromDay = 1;
    if (toDay == 0) toDay = last;
    long long days = 30;
    if (toDay < last || fromDay != 1) days = std::min<long long>(static_cast<long long>(toDay) - fromDay + 1, 30);
    return ToDayCount(std::max<long long>(days, 0) - BuakLStTage);
}

void CTarvCalc::CalcSVLStTage() {
    // The days start afresh, without the days a settlement added to them.
    vergleichTage_.reset();
    const int last = DaysOfMonth(Monat, Jahr);
    if (Abrbis == 0) Abrbis = last;
    long long days = static_cast<long long>(Abrbis) - Abrvon + 1;
    if (Abrvon == 1 && Abrbis == last) days = 30;
    // A period that starts after it ends has no days.
    days = std::clamp<long long>(days, 0, 30);

    long long lst = days;
    long long sv = days + ErsatzSVTage;
    if (KueentSVBemessung > 0) sv += WholeDays(KueentTage);
    sv -= WholeDays(TeilentgeltTagesvfrei);
    SVTage = ToDayCount(sv);

    if (Jahr == 1993) lst = SVTage - SVTage / 7;
    if (ParamZeitraum >= 200001 && (SozialplanTarifAlt > 0 || SozialplanTarif > 0 || PensionsabfindungTarif > 0 ||
                                    KueentTarif > 0 || VergleichTarif > 0 || ErsatzBrutto2Bezug > 0)) {
        lst = 30;  // termination parts taxed by the tariff count as a whole month
    }
    if (ParamZeitraum >= 201001) lst -= BuakLStTage;
    LStTage = ToDayCount(lst);
}

void CTarvCalc::CalcMVTage() {
    MVTage = 0;
    if (Jahr < 2003) return;

    const int last = DaysOfMonth(Monat, Jahr);
    const int bis = Abrbis == 0 ? last : Abrbis;
    const long long month = static_cast<long long>(Jahr) * 100 + Monat;

    if (MVKasse && Jahr >= MVAbJahr) {
        const long long startMonth = static_cast<long long>(MVAbJahr) * 100 + MVAbMonat;
        if (month < startMonth) return;
        const bool isStartMonth = month == startMonth;
        const long long s = isStartMonth && Abrvon < MVAbTag ? MVAbTag : 0;
        long long days = bis == last ? SVTage - s + 1 : bis - s + 1;
        if (MVAbTag == 1 || days > 30) days = 30;
        if (SVTage <= 30 && SVTage < days) days = SVTage;
        if (isStartMonth && Abrvon < MVAbTag && bis == last) days = last - s + 1;
        MVTage = ToDayCount(std::min<long long>(days, 30));
    }

    const long long interruptionMonth = static_cast<long long>(Unterbrechungjahr) * 100 + Unterbrechungmonat;
    if (Unterbrechung && month >= interruptionMonth) {
        if (MVTage < 30) {
            MVTageUnterbrechung = MVTage;
        } else if (MVTageUnterbrechung == 0) {
            const long long days = month == interruptionMonth ? 31LL - Unterbrechungtag : 30;
            MVTageUnterbrechung = static_cast<int>(std::clamp<long long>(days, 0, 30));
        }
    }
}

double CTarvCalc::CalcLStFreibetrag() const {
    const double share = LStfrei / 30.0 * LStTage;
    return ParamZeitraum < 200201 ? RoundValue(share, 2) : share;
}
