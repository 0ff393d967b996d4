/*
 * Turns an employee's stored months into one or two semicolon-separated lines for the annual
 * report. PrepareEmployee clears the totals, recomputes the stored months in the report's own
 * calculator and adds them up, and FinishEmployee settles the period; EmployeeLines and
 * WriteEmployeeRecord then format what the totals hold. The months must be added in ascending
 * order between BeginEmployee and FinishEmployee, since the first and last month and the spill
 * into the next year depend on it. The count of second lines outlives the employee, because it
 * shifts the record numbers of those that follow.
 */
#include "payroll_app/wage_slips/DGMExportRecords.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <utility>

#include "login_lib/MandantRecord.h"
#include "payroll_app/core/FundYearSplit.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/text/ExportTexts.h"
#include "shared/NumericHelpers.h"

namespace {

constexpr int kRecht2001Ab = 200101;            // notice compensation, settlement, holiday compensation of 2001
constexpr int kZusatztageBis = 200512;          // the exit's extra days of a holiday compensation
constexpr int kCentAbJahr = 2002;               // amounts in cents
constexpr int kMVFolgejahrAbJahr = 2008;        // the fund's next-year base
constexpr int kZukunftssicherungAbJahr = 2004;  // the future provision counts
constexpr int kPendlereuroAb = 201301;
constexpr int kSachbezugMonateAb = 201305;
constexpr int kFirstLineFields = 78;
// The transfer layouts give every amount of the wage-slip record a sign character of its own in
// front of its digits, while the converter writes a negative number with its minus inside the zero
// fill. So each of these fields follows again after field 78 as its sign ("+" or "-") and its
// absolute value; the fixed tax has its pair already (fields 74 and 27).
constexpr int kSignedAmounts[] = {17, 18, 19, 20, 39, 40, 41, 21, 22, 23, 61, 24, 25, 26, 28, 29, 30, 31, 32, 45, 46, 44};
// The list has 22 amounts with two fields each: 78 + 44 = 122. Its order fixes where a pair
// stands, so a change to it moves the fields behind it.
static_assert(DGMExportRecords::kLineFields == kFirstLineFields + 2 * static_cast<int>(std::size(kSignedAmounts)));

std::string Fmt(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// "%.Nf" with a point whatever the process locale; -0.00 becomes 0.00.
std::string Fixed(double value, int decimals) {
    // The zero test knows two scales, cents and whole units, so decimals must be 2 or 0.
    const double factor = decimals == 2 ? 100.0 : 1.0;
    // A value such as -0.004 would otherwise print with a minus, and the sign fields would report
    // a zero as negative.
    if (std::round(value * factor) == 0) value = 0;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// Whole units, as the amounts before 2002 were written: half a unit up, away from zero for a
// negative amount too (adding 0.5 and truncating would round -148.6 to -148).
double Whole(double value) { return RoundValue(value, 0); }

// Month numbers "%02.0f".
std::string Month2(double value) { return Fmt("%02d", static_cast<int>(std::lround(value))); }

std::string JN(bool yes) { return yes ? "J" : "N"; }

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

// Compares without regard to case, so N14U matches N14u.
bool OneOf(std::string_view symbol, std::initializer_list<std::string_view> list) {
    const std::string upper = Upper(symbol);
    return std::any_of(list.begin(), list.end(), [&upper](std::string_view s) { return upper == Upper(s); });
}

// A slot filled to its last byte may have no terminating null, so the length is bounded by the
// slot's size.
std::string Win1252ToUtf8(const char* slot, std::size_t size) {
    return platform::toUtf8(std::string_view(slot, strnlen(slot, size)), platform::CodePage::Windows1252);
}

// A ';', CR or LF would split or end the line: the converter would take one field for the next.
// Cleaned out of the field as the file holds it, so that nothing made one after.
std::string Clean(const std::string& text) { return platform::exportField(text, platform::CodePage::Windows1252, ";"); }

// Only February depends on the year and is settled here; the other months are looked up with a
// fixed year. Dividing by four is enough from 1901 to 2099.
int MonthLength(int month, int year) { return month == 2 ? (year % 4 == 0 ? 29 : 28) : DaysOfMonth(month, 2001); }

}  // namespace

// The date is written in two orders: 5 February 2018 becomes 20180205 in uebermittlungsdatum and
// 05022018 in heute. The three stelle fields and korrekturlauf are not set here and keep their
// defaults.
DGMExportEmployer DGMExportEmployer::FromMandant(const MandantRecord& m, int year, int month, int day) {
    DGMExportEmployer e;
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, day);
    e.uebermittlungsdatum = date;
    std::snprintf(date, sizeof date, "%02d%02d%04d", day, month, year);
    e.heute = date;
    e.finanzamtnummer = std::to_string(m.Finanzamtnummer);
    e.steuernummer = std::to_string(m.Steuernummer);
    e.dvr = Win1252ToUtf8(m.DVRNR, sizeof m.DVRNR);
    e.svLeitzahl = Win1252ToUtf8(m.KKLeitzahl, sizeof m.KKLeitzahl);
    e.name = Win1252ToUtf8(m.Name1, sizeof m.Name1);
    e.strasse = Win1252ToUtf8(m.Strasse, sizeof m.Strasse);
    e.plz = Upper(Win1252ToUtf8(m.Plz, sizeof m.Plz));
    e.ort = Win1252ToUtf8(m.Ort, sizeof m.Ort);
    // Field 68 of the employee line prints this number, so it changes with whatever is stored in
    // Letztebetriebspruefung.
    e.gemeindeKennzahl = std::to_string(m.Letztebetriebspruefung);
    e.gemeindeName = e.ort;
    e.name3 = Win1252ToUtf8(m.Name3, sizeof m.Name3);
    e.telefon = Win1252ToUtf8(m.Telefonnummer, sizeof m.Telefonnummer);
    return e;
}

// The symbol is passed in as text because the record holds only a key that has to be looked up
// with the calculator.
DGMExportEmployee DGMExportEmployee::FromAdr(const CAdrRs& adr, std::string svSymbol) {
    DGMExportEmployee e;
    e.id = adr.Id;
    e.svnummer = adr.Svnummer;
    e.svnummer2 = adr.Svnummer2;
    e.name1 = adr.Name1;
    e.name2 = adr.Name2;
    e.titel = adr.Titel;
    e.strasse = adr.Strasse;
    e.plz = adr.Plz;
    e.ort = adr.Ort;
    e.svSymbol = std::move(svSymbol);
    e.sozStellung = adr.SozStellung;
    e.eintrittJahr = adr.EintrittJahr;
    e.eintrittMonat = adr.EintrittMonat;
    e.eintrittTag = adr.EintrittTag;
    e.ausgetreten = adr.Ausgetreten != 0;
    e.austrittJahr = adr.AustrittJahr;
    e.austrittMonat = adr.AustrittMonat;
    e.austrittTag = adr.AustrittTag;
    e.alleinverdiener = adr.Alleinverdiener != 0;
    e.alleinerzieher = adr.Alleinerzieher != 0;
    e.geschlecht = adr.Geschlecht;
    e.kinder = adr.Kinder;
    return e;
}

// The calculator is taken by value: recomputing a month overwrites it, and the caller's own object
// must not change.
DGMExportRecords::DGMExportRecords(int year, DGMExportEmployer employer, CTarvCalc calc)
    : year_(year), employer_(std::move(employer)), calc_(std::move(calc)) {
    calc_.SetAbrechnungsjahr(year_);
}

std::string DGMExportRecords::FileName(int year) { return Fmt("LL%04d.TMP", year); }

// The first match wins, so the order of the tests matters. N62 stands in both lists and gives 7
// for soz 1 but 8 for soz 2; N24 with soz 1 is in the wrong list for that and falls through to 1.
// With soz 0 and neither A nor D in front, the code stays empty. The test of the first letter is
// case-sensitive, unlike the lists.
std::string DGMExportRecords::SozialCode(std::string_view symbol, int soz) {
    const bool a = !symbol.empty() && symbol.front() == 'A';
    const bool d = !symbol.empty() && symbol.front() == 'D';
    const bool arbeiter = OneOf(symbol, {"N14", "N14u", "N62", "N74", "N72"});
    const bool angestellter = OneOf(symbol, {"N24", "N24u", "N62", "N74", "N72"});
    if (OneOf(symbol, {"N21", "N21e", "N21r"})) return "9";
    if (soz == 0 && a) return "1";
    if (soz == 1 && arbeiter) return "7";
    if (soz == 0 && d) return "5";
    if (soz == 2 && angestellter) return "8";
    if (soz == 1) return "1";
    if (soz == 2) return "5";
    return "";
}

bool DGMExportRecords::PrepareEmployee(CalculationRecords& records) {
    std::string text;
    GetSVSymbolText(text, records.adr.Svsymbol, calc_);
    const auto begin = text.find_first_not_of(' ');
    // Takes the first word: leading blanks are skipped, and a text without a further blank is used
    // to its end. A blank text gives an empty symbol.
    const std::string word = begin == std::string::npos ? "" : text.substr(begin, text.find(' ', begin) - begin);
    BeginEmployee(DGMExportEmployee::FromAdr(records.adr, word));
    for (int m = 1; m <= 12; ++m) AddMonth(records, m);
    return FinishEmployee();
}

void DGMExportRecords::AddMonth(CalculationRecords& records, int m) {
    // A month without a stored row adds nothing and is no error.
    if (!records.abr.FindPeriod(employee_.id, year_, m, false)) return;
    const int abrvon = records.abr.Abrvon;
    // A stored 0 stands for the whole month, so the last day is filled in; for June that is 30.
    const int abrbis = records.abr.Abrbis == 0 ? DaysOfMonth(m, year_) : records.abr.Abrbis;
    // Clears the previous month first, so that none of its amounts stay behind in this one.
    calc_.Reset();
    LoadStoredMonth(records.abr, nullptr, calc_, records);
    DGMExportMonth month = DGMExportMonth::FromCalc(calc_);
    month.month = m;
    month.abrvon = abrvon;
    month.abrbis = abrbis;
    AddMonth(month);
    // What the walk changed stays in the report's calculator, never in the program's.
    if (month.period >= kRecht2001Ab) {
        calc_.KueentTage = month.kueentTage;
    } else {
        // Before 200101 the days belong in BPTage and go back as whole days: 4.5 becomes 4.
        calc_.BPTage = static_cast<int>(month.kueentTage);
    }
    calc_.ErsatzBrutto1Bezug = month.ersatzBrutto1Bezug;
}

// Resets what belongs to one employee, but not secondLines_, which runs on through the report.
void DGMExportRecords::BeginEmployee(const DGMExportEmployee& employee) {
    employee_ = employee;
    totals_ = {};
    sozialCode_ = SozialCode(employee_.svSymbol, employee_.sozStellung);
}

// Changes its argument: the walk in step 4 may clear kueentTage and lower ersatzBrutto1Bezug. The
// totals of step 3 are therefore formed first, from the amounts as calculated.
void DGMExportRecords::AddMonth(DGMExportMonth& m) {
    DGMExportTotals& t = totals_;
    const int p = m.period;
    const bool ab2001 = p >= kRecht2001Ab;

    // 1. Period texts from the billed days.
    if (t.beginnMonat == 0) {
        t.beginnTag = m.abrvon;
        t.beginnMonat = m.month;
    }
    // Overwritten by each month, so the last one added gives the end of the period.
    t.endeTag = m.abrbis;
    t.endeMonat = m.month;

    // 3. The totals.
    const double svKueent = m.svKueentLfd + m.kueentSVSZ;
    const double svVergleich = m.svVergleichLfd + m.vergleichSVSZ;
    // With a fixed-rate part only the share that goes with the tariff part is taxed by the tariff.
    const double svVergleichTarif = m.vergleichFixTeil > 0 ? m.vergleichSVTarifTeil : svVergleich;
    // Above the limit only a quarter of the contribution counts. With 1200 it is 300, which goes
    // to sv226, and from 2001 festeSaetze falls by the other 900.
    const double svPension =
        m.pensionsabfindung <= m.pensionsabfindungGrenze ? m.svPensionsabfindung : m.svPensionsabfindung / 4;

    // Zero before 2004, which keeps it out of both the gross total and its own total, so the two
    // stay in step.
    const double vorsorge = year_ >= kZukunftssicherungAbJahr ? m.zukunftssicherung : 0.0;
    t.brutto += m.bruttobezug + m.sachbezugGesamt + vorsorge;
    // The tax on lStSZ is rounded in each month, so the year is the sum of the monthly amounts:
    // three times 10.004 gives 30.00, not 30.01.
    t.lStGesamt += RoundValue(m.lStSZ, 2) + m.lSt;
    t.lStFestExact.Add(Money::FromAmount(m.lStSZBuak + m.vergleichLSt + m.lStSZPensionsabfindung + m.lStSZKueent +
                                         m.lStSZGesAbfertigung + m.lStSZPraemien + m.lStSZAbfertigung + m.lStSZUAUE +
                                         m.lStSZSozialplan));
    t.lStFestExact.AddShare(Money::FromAmount(m.szVarTab200), Rate::FromPercent(m.szSteuersatz));
    // Set anew from the exact sum instead of being added to, so the rounding of one month does not
    // carry into the next.
    t.lStFest = t.lStFestExact.Rounded().Amount();
    t.frei68 += m.lStfrei68Zuschlaege + m.lStfrei68Ueberstunden;
    // The two amounts subtracted are moved, not lost: sechstelueberhang is added to tarifSonstige
    // and szVarTab000Buak to festeSaetze.
    t.sonstige67 += m.urlaubsgeld + m.szVarTab001 + m.szVarTab400 + m.szVarTab401 + m.szVarTab402 + m.szVarTab302 -
                    m.sechstelueberhang - m.szVarTab000Buak + (ab2001 ? m.ersatzDavonSz : 0.0);
    t.svGesamt += m.svLfd + m.eCardBetrag + m.svSZ + m.svZusatz1 + m.svZusatz2 + m.svZusatz3;
    // The parts for svSZUAUEJahresviertel, svSZKueent and svSZBuak are taken out here and added to
    // sv226, so that no contribution stands in both totals.
    t.sv225 += m.svSZ + m.svZusatz1 - m.svSZUAUEJahresviertel - m.svSZUAUEUeberhang - m.svSZUeberhang - m.svSZKueent -
               m.kueentSVSZ - m.vergleichSVSZ - m.svSZBuak;
    // From 2001 a fifth of svKueent and svVergleich goes with the fixed rates, here and in
    // festeSaetze, and four fifths with the tariff in tarifSonstige. Of 100 in svKueent, 20 count
    // here and 80 there.
    t.sv226 += m.svZusatz4 + m.svSZKueent + m.svZusatz2 + m.svSZUAUEJahresviertel + m.svSZBuak +
               (ab2001 ? 0.2 * svKueent + 0.2 * svVergleich + svPension : m.svPensionsabfindung);
    t.pendler += m.pendlerpauschale;
    t.freiwillig += m.gewerkschaft;
    // Parts taxed by the tariff are subtracted here, such as frwAbfertigungTarif;
    // lStBemessungZusatz is added to tarifSonstige instead.
    double fest = m.frwAbfertigung - m.frwAbfertigungTarif + m.gesAbfertigung2 + m.uaueJahresviertel + m.szVarTab200 +
                  m.bpKueent + m.pensionsabfindung + m.szVarTab403 - m.lStBemessungZusatz + m.szVarTab000Buak +
                  m.buakSvDnSz;
    if (ab2001) {
        fest += 0.2 * svKueent + m.kueentFrei + 0.2 * svVergleich + m.vergleichFrei - m.ersatzBrutto2Bezug +
                m.sozialplanHalbTarif - m.pensionsabfindungTarif - m.svPensionsabfindung + svPension;
    } else {
        fest += m.sozialplan;
    }
    t.festeSaetze += fest;
    t.zukunftssicherung += vorsorge;
    t.praemieFrei += m.praemieFreiEigenesFeld + m.praemieFreiSonstige;
    // The 0.8 shares complete the 0.2 shares above, so the two factors have to change together.
    // ersatzBrutto1Bezug counts in full, since the cap in step 4 comes later.
    t.tarifSonstige += m.lStSZBemTarif + 0.8 * svVergleichTarif + m.vergleichTarif + 0.8 * svKueent + m.kueentTarif +
                       m.lStBemessungZusatz + m.sechstelueberhang + m.buakBezug + m.ersatzBrutto1Bezug +
                       m.pensionsabfindungTarif + m.sozialplanTarif;
    t.szBemessung += m.svSZBemessungGesamt + m.svSZBemessungATZ + m.vergleichSVSZBemessung + m.kueentSVSZBemessung;
    t.freibetrag63 += m.lStFreibetrag;
    t.aufwand += m.aufwandLStfrei;
    t.teilentgeltBezug += m.teilentgeltBezug;
    t.teilentgeltTage += m.teilentgeltTage;
    // The rate of the last month added stands for the whole year when FundSplit divides the
    // contributions.
    t.mvProzent = m.mvProzent;
    // Remembered for FinishEmployee, which then moves the end of the period to the last day of the
    // exit month.
    if (p >= kRecht2001Ab && p <= kZusatztageBis && m.ersatzDavonSz > 0) t.austrittZusatztage = true;

    // 4. The first and last month, and the part of the SV period that runs into the next year.
    int reached = m.month;
    // Only a month with a current base can become the first or last month; otherwise reached stays
    // at the month itself.
    if (m.svBemessungLfd > 0) {
        if (t.ersterMonat == 0) t.ersterMonat = m.month;
        // Skips a month that earlier days have already covered: if March ran on into May,
        // letzterMonat is 5 and April and May do not walk again.
        if (m.month > t.letzterMonat) {
            const double d1 = m.ersatzTage;
            if (d1 > 0 || m.kueent > 0) {
                // Taken before the walk with the month itself, because step 5 would enter the
                // month the walk has reached.
                if (m.mvBemessung != 0 && t.mvErsterMonat.empty()) t.mvErsterMonat = Fmt("%02d", m.month);
                // Days without any pay behind them must not lengthen the period.
                if (m.kueent == 0 && m.kueentSZAnteil == 0) m.kueentTage = 0;
                const double d2 = std::trunc(m.kueentTage);
                // Example: billed to 20 November, ersatzTage 15, kueentTage 30, so days is 65.
                // November takes 30 and December 31, which leaves 4 days in January, and
                // NextYearPart gets 4 of 45 days. A count equal to the month's length stays in
                // that month.
                int days = static_cast<int>(d1 + d2) + m.abrbis;
                int month = m.month;
                while (days > MonthLength(month, year_)) {
                    days -= MonthLength(month, year_);
                    if (++month <= 12) continue;
                    // December passed with `days` left. Without days to share there is no next-year part.
                    const double r = days;
                    if (d1 + d2 > 0) {
                        // Has to come before the cap below: the fund's part is formed from the
                        // full amount, the SV part from the capped one.
                        if (year_ >= kMVFolgejahrAbJahr && m.mvKasse) {
                            t.folgejahrMVBemessung = NextYearPart(m.kueent + m.ersatzBrutto1Bezug, r, d1 + d2).Amount();
                        }
                        // Caps the pay per day at a thirtieth of the monthly limit. With a limit
                        // of 3000 and 10 days, 1500 is 150 a day and is cut to 10 times 100, which
                        // is 1000. The test for d1 also guards the division.
                        if (d1 > 0 && m.ersatzBrutto1Bezug / d1 > m.hoechstbeitragsgrundlage / 30) {
                            m.ersatzBrutto1Bezug = d1 * m.hoechstbeitragsgrundlage / 30;
                        }
                        t.folgejahrBemessung =
                            NextYearPart(m.kueentSVBemessung + m.ersatzBrutto1Bezug, r, d1 + d2).Amount();
                    }
                    month = 1;
                }
                reached = month;
            }
            // After the turn of the year this is a month of the next year, such as 1. FirstLine
            // then prints 12 in its place, and SecondLine prints the month itself.
            t.letzterMonat = reached;
        }
    }

    // 5. Bases and the fund's months.
    t.svBemessung += m.svBemessungLfd + m.svBemessungZusatz1 + m.svBemessungZusatz2 + m.svBemessungZusatz3 +
                     m.svBemessungZusatz4 + m.vergleichSVBemessung + m.kueentSVBemessung + m.svBemZuschlagPauschaliert +
                     m.svBemessungAltersteilzeit;
    t.mvBemessung += m.mvBemessung;
    t.mvBeitrag += m.mvBeitrag;
    if (m.mvBemessung != 0) {
        // With a next-year part this year's fund period ends in December, whatever month the walk
        // reached.
        const std::string text = Fmt("%02d", t.folgejahrBemessung > 0 ? 12 : reached);
        if (t.mvErsterMonat.empty()) t.mvErsterMonat = text;
        // Comparing as text works because the months always have two digits.
        if (t.mvLetzterMonat.empty() || text > t.mvLetzterMonat) t.mvLetzterMonat = text;
    }

    // 6.
    t.pabMonate += m.pabErhoeht;
    if (p >= kPendlereuroAb) t.pendlereuro += m.pendlereuro;
    // Counts months, not amounts, so a month adds 1 however large the value is.
    if (p >= kSachbezugMonateAb && m.sachbezugZeile8 > 0) t.sachbezugMonate += 1;
}

// An entry in the report year replaces the first billed day, and an exit in the year the last one.
// The result is false only when neither a stored month nor such an entry gives a start.
bool DGMExportRecords::FinishEmployee() {
    DGMExportTotals& t = totals_;
    if (employee_.eintrittJahr == year_ && employee_.eintrittMonat > 0) {
        t.beginnTag = employee_.eintrittTag;
        t.beginnMonat = employee_.eintrittMonat;
    }
    if (t.beginnMonat == 0) return false;
    if (employee_.ausgetreten && employee_.austrittJahr == year_ && employee_.austrittMonat > 0) {
        t.endeTag = employee_.austrittTag;
        t.endeMonat = employee_.austrittMonat;
        // An exit on 12 June with the flag set ends the period on 30 June.
        if (t.austrittZusatztage) t.endeTag = DaysOfMonth(t.endeMonat, year_);
    }
    return true;
}

// Both lines take their fund amounts from this one split, so the two parts rest on the same totals
// and the same rate.
FundYearSplit DGMExportRecords::FundSplit() const {
    const DGMExportTotals& t = totals_;
    return SplitFundYear(Money::FromAmount(t.mvBemessung), Money::FromAmount(t.mvBeitrag),
                         Money::FromAmount(t.folgejahrMVBemessung), t.mvProzent);
}

// 148.6 is written as 148.60 from 2002 and as 149 before.
std::string DGMExportRecords::Amount(double value) const {
    return year_ >= kCentAbJahr ? Fixed(value, 2) : std::to_string(static_cast<long>(Whole(value)));
}

std::vector<std::string> DGMExportRecords::FirstLine(int n) const {
    const DGMExportTotals& t = totals_;
    const DGMExportEmployee& e = employee_;
    const bool cent = year_ >= kCentAbJahr;
    std::vector<std::string> f(kFirstLineFields + 1);  // 1-based
    f[1] = employer_.stelleFinanzamtnummer;
    f[2] = employer_.stelleSteuernummer;
    f[3] = employer_.stelleDVR;
    f[4] = employer_.uebermittlungsdatum;
    f[5] = e.svnummer + std::to_string(e.id);
    f[6] = Fmt("%02d", t.beginnTag) + Fmt("%02d", t.beginnMonat);
    f[7] = Fmt("%02d", t.endeTag) + Fmt("%02d", t.endeMonat) + Fmt("%04d", year_);
    f[8] = Fmt("%04d", year_);
    f[9] = std::to_string(e.sozStellung + 1);
    f[10] = e.svnummer;
    f[11] = e.name1 + " " + e.name2;
    f[12] = e.titel;
    f[13] = e.strasse;
    f[14] = e.plz;
    f[15] = e.ort;
    f[16] = e.svnummer2;

    // Before 2002 the line carries whole units, and taxable is formed from them.
    const auto r = [cent](double v) { return cent ? v : Whole(v); };
    const double brutto = r(t.brutto), frei68 = r(t.frei68), sonst67 = r(t.sonstige67), sv230 = r(t.SV230());
    const double abzuege = r(t.Abzuege());
    // Subtracting the rounded figures makes the printed fields add up: 100.5 less 10.4 is printed
    // as 101 less 10 and gives 91, where rounding the exact 90.1 would give 90.
    const double steuerpflichtig = cent ? t.Steuerpflichtig() : brutto - frei68 - sonst67 - sv230 - abzuege;
    f[17] = Amount(brutto);
    f[18] = Amount(frei68);
    f[19] = Amount(sonst67);
    f[20] = Amount(t.svGesamt);
    f[21] = Amount(t.pendler);
    f[22] = Amount(t.freiwillig);
    f[23] = Amount(t.festeSaetze);
    f[24] = Amount(abzuege);
    f[25] = Amount(steuerpflichtig);
    // Wage tax keeps its cents (groschen before 2002): its places carry two decimals in every
    // layout, and the L16 states it so.
    f[26] = Fixed(t.lStGesamt, 2);
    // Printed without its sign, which field 74 carries.
    f[27] = Fixed(std::fabs(t.lStFest), 2);
    f[28] = Fixed(t.LStAnrechenbar(), 2);
    f[29] = Amount(t.tarifSonstige);
    f[30] = Amount(t.szBemessung);
    f[31] = Amount(t.freibetrag63);
    f[32] = Amount(t.aufwand);
    f[33] = employer_.finanzamtnummer;
    f[34] = employer_.steuernummer;
    f[35] = employer_.dvr;
    f[36] = employer_.korrekturlauf ? "k" : " ";
    f[37] = JN(e.alleinverdiener);
    f[38] = JN(e.alleinerzieher);
    f[39] = Amount(t.sv225);
    f[40] = Amount(t.sv226);
    f[41] = Amount(t.SV230());
    f[42] = JN(e.geschlecht != 0);
    f[43] = JN(e.geschlecht == 0);
    if (cent) {
        // Calculated in Money to keep binary fractions out of the cents. From 20000, a
        // teilentgeltBezug of 500 and a next-year part of 1500 are taken off, which leaves 18000;
        // the 1500 stand in the second line.
        const Money sv = Money::FromAmount(t.svBemessung) - Money::FromAmount(t.teilentgeltBezug);
        f[44] = Amount((sv - Money::FromAmount(t.folgejahrBemessung)).Amount());
        const FundYearSplit fund = FundSplit();
        f[45] = Amount(fund.thisBase.Amount());
        f[46] = Amount(fund.thisContribution.Amount());
    }
    // Fields 47, 62 and 76 are running numbers with different offsets, and only 62 counts the
    // second lines so far. With n = 4 and one second line they are 7, 7 and 6.
    f[47] = std::to_string(n + 3);
    f[48] = std::to_string(e.kinder);
    f[49] = employer_.korrekturlauf ? "42" : "40";
    f[50] = employer_.name3;
    f[51] = employer_.name;
    f[52] = e.name1;
    f[53] = e.name2;
    f[54] = employer_.telefon;
    f[55] = employer_.stelleFinanzamtnummer + employer_.stelleSteuernummer;
    f[56] = t.mvErsterMonat;
    f[57] = t.mvLetzterMonat;
    if (cent) {
        f[58] = Month2(t.ersterMonat);
        // Once the period runs over the year's end, letzterMonat belongs to the next year, so
        // December is printed here.
        f[59] = Month2(t.folgejahrBemessung > 0 ? 12 : t.letzterMonat);
    }
    f[60] = sozialCode_;
    if (cent) f[61] = Amount(t.SonstigeSteuerfrei());
    f[62] = std::to_string(n + secondLines_ + 2);
    f[63] = employer_.svLeitzahl;
    f[64] = employer_.heute;
    f[65] = employer_.strasse;
    f[66] = employer_.plz;
    f[67] = employer_.ort;
    f[68] = employer_.gemeindeKennzahl;
    f[69] = employer_.korrekturlauf ? "46" : "45";
    if (cent) {
        f[70] = Amount(t.teilentgeltBezug);
        f[71] = Fixed(t.teilentgeltTage, 0);
    }
    f[72] = JN(t.szBemessung > 0);
    f[73] = employer_.gemeindeName;
    f[74] = t.lStFest < 0 ? "-" : "+";
    f[75] = JN(t.pabMonate > 0);
    f[76] = std::to_string(n + 2);
    if (cent) {
        f[77] = Amount(t.pendlereuro);
        f[78] = Fixed(t.sachbezugMonate, 0);
    }
    // Slot 0 only served the counting from 1. From here field k stands at index k - 1, which the
    // sign functions rely on, and the amounts must be complete before they are copied.
    f.erase(f.begin());
    AppendSignedAmounts(f);
    // The wage-slip record states the fund's base and contribution of the whole year, as the L16
    // does; fields 45 and 46 keep this year's part for the fund record.
    if (cent) {
        SetSignedAmount(f, 45, Amount(t.mvBemessung));
        SetSignedAmount(f, 46, Amount(t.mvBeitrag));
    }
    return f;
}

// Replaces only the pair and leaves the amount field itself alone. Amount 45 is the twentieth in
// the list, so its pair is at index 78 + 38 = 116 and 117. A number that is not in the list
// changes nothing.
void DGMExportRecords::SetSignedAmount(std::vector<std::string>& fields, int amount, const std::string& value) {
    std::size_t k = kFirstLineFields;
    for (const int a : kSignedAmounts) {
        if (a == amount) {
            const bool negative = value.starts_with('-');
            fields.at(k) = value.empty() ? "" : negative ? "-" : "+";
            fields.at(k + 1) = negative ? value.substr(1) : value;
            return;
        }
        k += 2;
    }
}

// Splits the finished text, so -148.60 becomes a minus and 148.60. An amount left empty gives two
// empty fields, which keeps the later pairs in place.
void DGMExportRecords::AppendSignedAmounts(std::vector<std::string>& fields) {
    fields.resize(kLineFields);
    std::size_t k = kFirstLineFields;
    for (const int amount : kSignedAmounts) {
        const std::string value = fields[static_cast<std::size_t>(amount - 1)];
        const bool negative = value.starts_with('-');
        fields[k] = value.empty() ? "" : negative ? "-" : "+";
        fields[k + 1] = negative ? value.substr(1) : value;
        k += 2;
    }
}

std::vector<std::string> DGMExportRecords::SecondLine(int n) const {
    const DGMExportTotals& t = totals_;
    // As long as a first line: the records built from both read the same fields. Its fields 77 and
    // on stay empty.
    std::vector<std::string> f(kLineFields + 1);
    f[8] = Fmt("%04d", year_ + 1);
    f[10] = employee_.svnummer;
    f[30] = "0.00";
    f[35] = employer_.dvr;
    const FundYearSplit fund = FundSplit();
    // The amount that FirstLine takes off its field 44, so the two lines share the base without
    // overlap.
    f[44] = Fixed(Money::FromAmount(t.folgejahrBemessung).Amount(), 2);
    f[45] = Fixed(fund.nextBase.Amount(), 2);
    f[46] = Fixed(fund.nextContribution.Amount(), 2);
    f[49] = employer_.korrekturlauf ? "42" : "40";
    f[50] = employer_.name3;
    f[51] = employer_.name;
    f[52] = employee_.name1;
    f[53] = employee_.name2;
    f[54] = employer_.telefon;
    // The part of the next year begins with its January; a month is two digits in every record.
    if (!t.mvErsterMonat.empty()) {
        f[56] = Month2(1);
        f[57] = Month2(t.letzterMonat);
    }
    // Here letzterMonat is the month of the next year in which the days ran out.
    f[58] = Month2(1);
    f[59] = Month2(t.letzterMonat);
    f[60] = sozialCode_;
    // EmployeeLines has already counted this line, so its number follows the first line's: with n
    // = 4 and one earlier second line, 7 is followed by 8.
    f[62] = std::to_string(secondLines_ + n + 2);
    f[63] = employer_.svLeitzahl;
    // The fund's part of the next year is a fund record of its own, so that the fund block holds
    // every contribution of the year.
    if (t.folgejahrMVBemessung > 0) f[69] = employer_.korrekturlauf ? "46" : "45";
    f[70] = "0.00";
    f[71] = "0";
    f[72] = "N";
    f.erase(f.begin());
    return f;
}

// Raises secondLines_ when the employee has a next-year part, so it must be called once for an
// employee; a second call would shift the numbers of later records. The count goes up after the
// first line and before the second.
std::vector<std::string> DGMExportRecords::EmployeeLines(int written) {
    const auto join = [](const std::vector<std::string>& fields) {
        std::string line;
        for (const std::string& field : fields) line += Clean(field) + ";";
        return line;
    };
    std::vector<std::string> lines{join(FirstLine(written))};
    if (totals_.folgejahrBemessung > 0) {
        ++secondLines_;
        lines.push_back(join(SecondLine(written)));
    }
    return lines;
}

bool DGMExportRecords::WriteEmployeeRecord(std::ostream& file, int written, platform::ExportTexts& texts) {
    const DGMExportEmployee& e = employee_;
    const std::string owner = "Dienstnehmer " + e.name1 + (e.name2.empty() ? "" : " " + e.name2);
    const std::pair<const char*, const std::string*> named[] = {
        {"Name - 1", &e.name1}, {"Name - 2", &e.name2}, {"Titel", &e.titel}, {"Straße", &e.strasse},
        {"Plz", &e.plz},        {"Ort", &e.ort},        {"SV-Nummer", &e.svnummer}, {"SV-Nummer Ehegatte", &e.svnummer2},
    };
    // Checked before the lines are built, so a refused text leaves secondLines_ as it was.
    for (const auto& [field, text] : named) {
        if (!texts.check(owner, field, *text)) return false;
    }
    // Collected first and written in one go, so an employee refused halfway leaves no single line
    // in the file.
    std::string bytes;
    for (const std::string& line : EmployeeLines(written)) {
        // Its fields are as the file holds them: written as they are. The employer's texts in the
        // line were checked before the first employee.
        bool lossy = false;
        bytes += platform::fromUtf8(line, platform::CodePage::Windows1252, &lossy) + "\r\n";
        // A character that Windows-1252 cannot hold ends here, before anything of this employee is
        // written, and check decides the result.
        if (lossy) return texts.check(owner, "Datensatz", line);
    }
    file << bytes;
    return true;
}
