#include "payroll_app/reports/MbgmList.h"

#include <algorithm>
#include <iterator>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvRateLookup.h"
#include "payroll_app/reports/SvStatementRules.h"

namespace mbgm {

namespace {

// The employee groups of the tariff system from 2019 (ARD 2019/6634 names the system and B001/B002;
// the apprentice and marginal codes are the social insurance's published group list, not sourced
// here: own knowledge).
constexpr EmployeeGroup kArbeiter{"B001", "Arbeiter"};
constexpr EmployeeGroup kAngestellte{"B002", "Angestellte"};
constexpr EmployeeGroup kArbeiterLehrling{"B003", "Arbeiterlehrlinge"};
constexpr EmployeeGroup kAngestelltenLehrling{"B004", "Angestelltenlehrlinge"};
constexpr EmployeeGroup kGeringfuegigArbeiter{"B031", "Geringfügig beschäftigte Arbeiter"};
constexpr EmployeeGroup kGeringfuegigAngestellte{"B032", "Geringfügig beschäftigte Angestellte"};

// The built-in symbols by kind (the symbol list of 2016, which the later years keep).
constexpr int kGeringfuegigArbeiterSymbole[] = {170, 171};
constexpr int kGeringfuegigAngestellteSymbole[] = {169, 172};
constexpr int kGeringfuegigPauschalSymbole[] = {10, 11, 30};
constexpr int kArbeiterLehrlingSymbole[] = {50, 51, 52, 60, 61, 70, 71, 80, 81, 90, 91, 100};
constexpr int kAngestelltenLehrlingSymbole[] = {550, 551, 560, 570, 580, 590};

template <std::size_t N>
bool Contains(const int (&codes)[N], int code) {
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// The supplements of the tariff group: night heavy work (E01) and bad weather (E02).
std::string TariffGroup(int symbol, int sozStellung, const sv_statement::UserSymbolFlags& user) {
    std::string group = EmployeeGroupOf(symbol, sozStellung).code;
    if (sv_statement::IsLevyDue(sv_statement::Levy::NB, symbol, user)) group += " E01";
    if (sv_statement::IsLevyDue(sv_statement::Levy::SW, symbol, user)) group += " E02";
    return group;
}

// The reduction of the unemployment share by the step the month's base falls into: A03 takes the
// whole share off (first step), A02 leaves 1 %, A01 leaves 2 %.
std::string Reduction(const CTarvCalc& c) {
    const double base = c.SVBemessung;
    if (c.GetAVMinderung(base, -1) <= 0) return {};
    const calc_legal::AVMinderungStufen& steps = AVMinderungStufenAt(c.ParamZeitraum, c.Monat);
    if (base <= steps.t1) return "A03";
    if (base <= steps.t2) return "A02";
    return "A01";
}

}  // namespace

void List::Add(Line line) {
    currentBase += line.currentBase;
    specialBase += line.specialBase;
    employeeShare += line.employeeShare;
    employerShare += line.employerShare;
    bvBase += line.bvBase;
    bv += line.bv;
    lines.push_back(std::move(line));
}

EmployeeGroup EmployeeGroupOf(int svSymbol, int sozStellung) {
    if (Contains(kGeringfuegigArbeiterSymbole, svSymbol)) return kGeringfuegigArbeiter;
    if (Contains(kGeringfuegigAngestellteSymbole, svSymbol)) return kGeringfuegigAngestellte;
    if (Contains(kGeringfuegigPauschalSymbole, svSymbol)) {
        return sozStellung == 1 ? kGeringfuegigArbeiter : kGeringfuegigAngestellte;
    }
    if (Contains(kArbeiterLehrlingSymbole, svSymbol)) return kArbeiterLehrling;
    if (Contains(kAngestelltenLehrlingSymbole, svSymbol)) return kAngestelltenLehrling;
    // A user symbol or another built-in one: the employee's position decides.
    return sozStellung == 1 ? kArbeiter : kAngestellte;
}

bool LineOf(CTarvCalc& c, const Employee& employee, const sv_statement::UserSymbolFlags& user, Line& line) {
    if (!(c.CalcBruttobezug(false) > 0 || c.SachbezugGesamt > 0 || c.Trinkgeldpauschale > 0 || c.Unterbrechung != 0)) {
        return false;
    }
    const auto cents = [](double amount) { return Money::FromAmount(amount); };
    line = Line{};
    line.name = employee.name;
    line.insuranceNumber = employee.insuranceNumber;
    line.tariffGroup = TariffGroup(c.SvSymbol, employee.sozStellung, user);
    line.reductions = Reduction(c);
    if (c.eCardBetrag != 0) line.surcharges = "Service-Entgelt";
    if (c.N80Betrag != 0) line.surcharges += line.surcharges.empty() ? "Auflösungsabgabe" : ", Auflösungsabgabe";
    line.currentBase = cents(c.SVBemessungLfd) + cents(c.SVBemessungZusatz1) + cents(c.SVBemessungZusatz2) +
                       cents(c.SVBemessungZusatz3) + cents(c.SVBemessungZusatz4) + cents(c.VergleichSVBemessung) +
                       cents(c.KueentSVBemessung) + cents(c.SVBemessungAltersteilzeit);
    line.specialBase = cents(c.SVSZBemessungGesamt) + cents(c.VergleichSVSZBemessung) + cents(c.KueentSVSZBemessung) +
                       cents(c.SVSZBemessungATZ);
    SetShares({c.GetSVGesamt(), c.DGSV, c.DGSVSZ, c.SwBeitrag, c.N80Betrag, c.MVKasse ? c.MVBeitrag : 0.0}, line);
    if (c.MVKasse) line.bvBase = cents(c.MVBemessung);
    return true;
}

void SetShares(const Contributions& a, Line& line) {
    const auto cents = [](double amount) { return Money::FromAmount(amount); };
    line.employeeShare = cents(a.employee);
    // The employer's share of current pay is kept unrounded; the person's month rounds it once.
    line.employerShare = Money::FromShare(a.employerCurrent) + cents(a.employerSpecial) + cents(a.badWeather) +
                         cents(a.termination);
    line.bv = cents(a.provident);
}

Money RecalculationChange(const CTarvCalc& c) {
    const auto total = [](const Contributions& amounts) {
        Line line;
        SetShares(amounts, line);
        return line.Total();
    };
    // The row keeps the employee's SV in its current and special parts, which add up to his share.
    return total({c.AufrollungSVneu + c.AufrollungSVSZneu, c.AufrollungDGSVneu, c.AufrollungDGSVSZneu, c.AufrollungSwneu,
                  c.AufrollungN80Neu, c.AufrollungMVKasseneu}) -
           total({c.AufrollungSValt + c.AufrollungSVSZalt, c.AufrollungDGSValt, c.AufrollungDGSVSZalt, c.AufrollungSwalt,
                  c.AufrollungN80Alt, c.AufrollungMVKassealt});
}

const char* TransferNote() {
    return "Die monatliche Beitragsgrundlagenmeldung (mBGM) übermittelt Tarvenza nicht: Die elektronische "
           "Übermittlung erfolgt mit den Werkzeugen der Sozialversicherung (ELDA).";
}

}  // namespace mbgm
