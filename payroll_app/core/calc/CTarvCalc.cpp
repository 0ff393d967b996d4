#include "payroll_app/core/calc/CTarvCalc.h"

#include <ctime>
#include <numeric>

#include "payroll_app/core/calc/SvSymbolTables.h"
#include "shared/NumericHelpers.h"

namespace {

const CalcEnvironment* g_defaultEnvironment = nullptr;

enum class ResetPolicy { Clear, Keep, KeepTail, Recalc };

template <class T>
void Clear(T& field) {
    field = T{};
}

template <ResetPolicy policy, class T>
void ResetField(T& field) {
    if constexpr (policy == ResetPolicy::Clear) {
        Clear(field);
    } else if constexpr (policy == ResetPolicy::KeepTail) {
        field[0] = {};
    }
}

template <ResetPolicy policy, class T>
void ClearRecalcField(T& field) {
    if constexpr (policy == ResetPolicy::Recalc) Clear(field);
}

template <class T, std::size_t N>
double Sum(const std::array<T, N>& lines) {
    return std::accumulate(lines.begin(), lines.end(), 0.0);
}

// The pay-line groups 1 to 4: their lines and their total.
struct LohnartGroup {
    std::array<double, CTarvCalc::kZeilen> CTarvCalc::*lines;
    double CTarvCalc::*total;
};

constexpr LohnartGroup kGroups[CTarvCalc::kLohnartGruppen] = {
    {&CTarvCalc::LStSvpflichtig, &CTarvCalc::LStSvpflichtigGesamt},
    {&CTarvCalc::LSt68Svpflichtig, &CTarvCalc::LSt68SvpflichtigGesamt},
    {&CTarvCalc::Sachbezug, &CTarvCalc::SachbezugGesamt},
    {&CTarvCalc::LStpflichtigSvfrei, &CTarvCalc::LStpflichtigSvfreiGesamt},
};

const LohnartGroup* GroupOf(int group) {
    return group >= 1 && group <= CTarvCalc::kLohnartGruppen ? &kGroups[group - 1] : nullptr;
}

bool InRange(int index) { return index >= 0 && index < CTarvCalc::kZeilen; }

double LineOf(const std::array<double, CTarvCalc::kZeilen>& lines, int index) {
    return InRange(index) ? lines[index] : 0.0;
}

}  // namespace

CTarvCalc::CTarvCalc() : CTarvCalc(nullptr) {}

CTarvCalc::CTarvCalc(const CalcEnvironment* environment) : environment_(environment) {
    AnzahlBezuege = 14;
    AdrId = -1;
    // The period starts at the calendar month of time value 0, a month without legal rules.
    const std::time_t zero = 0;
    std::tm local{};
    localtime_r(&zero, &local);
    Jahr = local.tm_year + 1900;
    Monat = local.tm_mon + 1;
    Abrbis = DaysOfMonth(Monat, Jahr);
    Reset();
}

CTarvCalc::~CTarvCalc() = default;

void CTarvCalc::SetDefaultEnvironment(const CalcEnvironment* environment) { g_defaultEnvironment = environment; }

CalcSettings CTarvCalc::Settings() const {
    const CalcEnvironment* environment = environment_ ? environment_ : g_defaultEnvironment;
    return environment ? environment->Settings() : CalcSettings{};
}


std::optional<UserSvSymbol> CTarvCalc::FindUserSvSymbol(int id) const {
    if (handedUserSvSymbol_ && handedUserSvSymbol_->first == id) return handedUserSvSymbol_->second;
    const CalcEnvironment* environment = environment_ ? environment_ : g_defaultEnvironment;
    return environment ? environment->FindUserSvSymbol(id) : std::nullopt;
}

int CTarvCalc::SvRateRow(int row) const {
    const CalcEnvironment* environment = environment_ ? environment_ : g_defaultEnvironment;
    return row > calc_legal::kUserSvSymbolBase && environment && environment->UserSvCodesReadFirstRow() ? 0 : row;
}

void CTarvCalc::Reset() {
#define TARV_CALC_FIELD(type, name, policy) ResetField<ResetPolicy::policy>(name);
#define TARV_CALC_ARRAY(type, name, count, policy) TARV_CALC_FIELD(type, name, policy)
#include "payroll_app/core/calc/CTarvCalcFields.def"
#undef TARV_CALC_FIELD
#undef TARV_CALC_ARRAY

    handedUserSvSymbol_.reset();
    Sonderzahlungstext = "SZ LSt u. SV als Sonderzahlung";
    Bezugstext = "Bezug";
    AnzahlBezuege = 14;
    LStpflichtig = DBpflichtig = DZpflichtig = Kompflichtig = 1;
    Zumutbar = 1;
    Unterbrechungsgrund = -1;
    ErsatzUrlaubstage = 30;
    ErsatzGesamtUrlaubstage = 30;
    ErsatzWerktage = 1;
    ErsatzRundung = 1;
    ErsatzWochentageanzahl = 6;
    // Clearing to 0 would report night work and cap the tax-free allowances at 0.
    Nachtarbeitsfaktor = 1.0;

    const CalcSettings settings = Settings();
    SvSymbol = settings.SvSymbol;
    DBGesenkt = settings.DBGesenkt;
    Ueberstundenteiler = settings.Ueberteiler;
    Mehrstundenteiler = settings.Mehrteiler;

    Abrvon = 1;
    Abrbis = DaysOfMonth(Monat, Jahr);
    LoadParameter(0);
    CalcSVLStTage();
    ClearSonderdaten();

    UAUEAusDatum = VXDateTime(Jahr, Monat, Abrbis);
    UAUEUrlDatum = VXDateTime(Jahr, 1, 1);
}

void CTarvCalc::ClearSonderdaten() {
    Abfertigung = 1;
    UA = UE = 0;
    MVTage = MVAbTag = MVAbMonat = MVAbJahr = 0;
    Clear(JVMonat);
    Clear(JVJahr);
    Clear(JVBezug);
    Clear(DZFirma);
    Clear(DZVon);
    Clear(DZBis);
    Clear(DZAbfErhalten);
    VergleichMVAnwartschaft = 0;
    Jahresviertel = JahresviertelRest = JahresviertelUeberhang = 0;
    TarifAlt = JahreGesamt = Jahreaktuell = Jahrebisher = GesMonatsentgelte = AbfertigungMonate = 0;
    LfdBezug = AbfSachbezug = UZ = WR = SonstSZ = Schmutz = Aufwand = 0;
    LStpflichtigSVfrei = LStSVpflichtig = LSt68pflichtig = 0;
    Monatsentgelt = LStBemessungMonat = ErhalteneAbfertigung = GesAbfertigung = FrwAbfertigung = 0;
    Zulagen = Provision = AndererBezug = Ueberstunden = 0;
    AbfertigungAnspruch = FrwAbfertigungAnspruch = FrwAbfertigungUeberViertel = 0;
    FrwAbfertigungRest = FrwAbfertigungViertel = 0;
    UAUEArbeitstage = UAUEWochen = 0;
    UAUEUeberstunden = UAUEZulagen = UAUEAnderebezuege = 0;
    UEUEUrlaubstage = 0;
    UEUEGesamtUrlaubstage = UEUEVerbrauchtUrlaubstage = 0;
    UAUEBrutto1Bezug = UAUEBrutto2Bezug = UAUEDavonSz = 0;
    UAUESVTage = 0;
}

void CTarvCalc::ClearAufrollung() {
#define TARV_CALC_FIELD(type, name, policy) ClearRecalcField<ResetPolicy::policy>(name);
#define TARV_CALC_ARRAY(type, name, count, policy) TARV_CALC_FIELD(type, name, policy)
#include "payroll_app/core/calc/CTarvCalcFields.def"
#undef TARV_CALC_FIELD
#undef TARV_CALC_ARRAY
}

void CTarvCalc::SetAufrollung(int flag) {
    Aufrollung = flag;
    ClearAufrollung();
}

void CTarvCalc::SetZeitraum(int year, int month, int fromDay, int toDay) {
    if (year > 0) ZeitraumJahr = year;
    if (month > 0) ZeitraumMonat = month;
    if (fromDay > 0) ZeitraumVontag = fromDay;
    if (toDay > 0) ZeitraumBistag = toDay;
}

void CTarvCalc::RestoreZeitraum() {
    Abrvon = ZeitraumVontag;
    Abrbis = ZeitraumBistag;
    Monat = ZeitraumMonat;
    Jahr = ZeitraumJahr;
    CalcSVLStTage();
}

void CTarvCalc::SetNachtarbeit(int flag) { Nachtarbeitsfaktor = flag != 0 ? 1.5 : 1.0; }

int CTarvCalc::IsNachtarbeit() const { return Nachtarbeitsfaktor != 1.0 ? 1 : 0; }

void CTarvCalc::SetBonus(int type) {
    Bonus = type;
    switch (type) {
    case 0: BonusMinderung = BonusMinderung0; break;
    case 1: BonusMinderung = BonusMinderung1; break;
    case 2: BonusMinderung = BonusMinderung2; break;
    default: BonusMinderung = 0; break;
    }
}

int CTarvCalc::SetLohnart(int group, int index, double amount) {
    if (const LohnartGroup* g = GroupOf(group); g && InRange(index)) (this->*g->lines)[index] = amount;
    for (int n = 1; n <= kLohnartGruppen; ++n) {
        if (HasLohnarten(n)) this->*kGroups[n - 1].total = Sum(this->*kGroups[n - 1].lines);
    }
    return HasLohnarten(4);
}

void CTarvCalc::SetSonstAbzug(int index, double amount) {
    if (InRange(index)) SonstAbzuege[index] = amount;
    SonstAbzuegeGesamt = Sum(SonstAbzuege);
}

void CTarvCalc::SetAufwandLStfrei(int index, double amount) {
    if (InRange(index)) AufwandLStfrei[index] = amount;
    Aufwandentschaedigung = Sum(AufwandLStfrei) + Sum(AufwandLStpflichtig);
}

void CTarvCalc::SetAufwandLStpflichtig(int index, double amount) {
    if (InRange(index)) AufwandLStpflichtig[index] = amount;
    Aufwandentschaedigung = Sum(AufwandLStfrei) + Sum(AufwandLStpflichtig);
}

double CTarvCalc::GetLohnart(int group, int index) const {
    const LohnartGroup* g = GroupOf(group);
    if (!g) return 0.0;
    if (index == kZeilen) return this->*g->total;
    return LineOf(this->*g->lines, index);
}

double CTarvCalc::GetSonstAbzug(int index) const { return LineOf(SonstAbzuege, index); }
double CTarvCalc::GetAufwandLStfrei(int index) const { return LineOf(AufwandLStfrei, index); }
double CTarvCalc::GetAufwandLStpflichtig(int index) const { return LineOf(AufwandLStpflichtig, index); }
double CTarvCalc::GetAufwandLStfreiGesamt() const { return Sum(AufwandLStfrei); }
double CTarvCalc::GetAufwandLStpflichtigGesamt() const { return Sum(AufwandLStpflichtig); }

int CTarvCalc::HasLohnarten(int group) const {
    const LohnartGroup* g = GroupOf(group);
    return g && Sum(this->*g->lines) > 0.0 ? 1 : 0;
}

int CTarvCalc::HasSonstAbzuege() const { return Sum(SonstAbzuege) != 0.0 ? 1 : 0; }
int CTarvCalc::HasAufwandLStfrei() const { return Sum(AufwandLStfrei) != 0.0 ? 1 : 0; }
int CTarvCalc::HasAufwandLStpflichtig() const { return Sum(AufwandLStpflichtig) != 0.0 ? 1 : 0; }

double CTarvCalc::GetSVGesamt() const { return eCardBetrag + SVZusatz3 + SVZusatz2 + SVZusatz1 + SVLfd + SVSZ; }
double CTarvCalc::GetLStSZ() const { return RoundValue(LStSZ, 2); }
double CTarvCalc::GetLStSZBemessung() const { return RoundValue(LStSZBemessung, 2); }
double CTarvCalc::GetUrlaubsgeld() const { return Buak ? SZVarTab000Buak : SZVarTab000; }

double CTarvCalc::GetAufrollungDifferenz() const {
    const double neu = AufrollungBruttoneu + AufrollungAufwandLStFreineu + AufrollungSachbezugneu + AufrollungSwneu +
                       AufrollungMVKasseneu + AufrollungN80Neu + AufrollungDGSVneu + AufrollungDGSVSZneu +
                       AufrollungUBahnneu + AufrollungKomstneu + AufrollungDZneu + AufrollungDBneu;
    const double alt = AufrollungBruttoalt + AufrollungAufwandLStFreialt + AufrollungSachbezugalt + AufrollungSwalt +
                       AufrollungMVKassealt + AufrollungN80Alt + AufrollungDGSValt + AufrollungDGSVSZalt +
                       AufrollungUBahnalt + AufrollungKomstalt + AufrollungDZalt + AufrollungDBalt;
    return neu - alt;
}

void CTarvCalc::ClearLohnarten(int group) {
    if (const LohnartGroup* g = GroupOf(group)) Clear(this->*g->lines);
}

void CTarvCalc::ClearAllLohnarten() {
    for (const LohnartGroup& g : kGroups) {
        Clear(this->*g.lines);
        this->*g.total = 0.0;
    }
    FiktiveFahrtkosten = 0.0;
}

void CTarvCalc::ClearSonstAbzuege() {
    Clear(SonstAbzuege);
    SonstAbzuegeGesamt = 0.0;
}
