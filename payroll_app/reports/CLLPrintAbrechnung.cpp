// The payslip (report type 4) of the report printer, and the print function its callers use.
#include "payroll_app/reports/CLLPrint.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CTextRs.h"
#include "platform/dao/Value.h"
#include "platform/report/ReportJob.h"
#include "shared/AmountFormat.h"
#include "shared/NumericHelpers.h"
#include "shared/ui/FormatNumberLocale.h"

namespace {

using platform::report::ReportJob;

// Rows on one page: the layout holds them below the header and the employee block.
constexpr int kZeilenJeSeite = 42;
// The copies the print option allows.
constexpr int kMaxKopien = 10;

// From 2001 the holiday compensation is an "Ersatzleistung", and a voluntary severance prints only
// when it is positive.
constexpr int kErsatzleistungAb = 200101;
// Payslips of the schilling years show the net in euro as well.
constexpr int kEuroAb = 2002;
// The future provision and the provident fund print for the years after these.
constexpr int kZukunftssicherungNach = 2003;
constexpr int kMVKasseNach = 2002;
// The provident fund is named "BV" from 2010, "MV" before.
constexpr int kBVKasseAb = 2010;
// From 2019 the payslip names the credits that came off the wage tax: the Familienbonus Plus and
// the commuter euro.
constexpr int kAbsetzbetraegeAb = 201901;

// The kinds of table Texte that name the lines of a block (pay-line groups 1 to 4 are kinds 1 to 4).
constexpr int kArtSonstAbzuege = 5;
constexpr int kArtAufwandLStfrei = 10;
constexpr int kArtAufwandLStpflichtig = 11;

// One line of the payslip's table: the label, a base, count or hours, a rate or part amount, and
// an amount or the block's total.
struct PayslipRow {
    std::string label;
    std::string basis;
    std::string part;
    std::string amount;
};

// An amount that prints as 0,00 is no amount.
bool NonZero(double value) { return RoundValue(value, 2) != 0.0; }
bool Positive(double value) { return RoundValue(value, 2) > 0.0; }

std::string Betrag(double amount) { return FormatBetrag(amount); }

std::string Prozent(int percent) { return std::to_string(percent) + "%"; }

// Days the calculator holds as a double, as the store keeps them: cut to whole days.
std::string Tage(double days, const char* unit) {
    const int whole =
        std::isfinite(days) ? static_cast<int>(std::clamp(std::trunc(days), -2147483648.0, 2147483647.0)) : 0;
    return std::to_string(whole) + " " + unit;
}

// The texts of one kind in table Texte, in the order they were made; one per line at most.
std::vector<std::string> TexteOf(int art) {
    std::vector<std::string> texts;
    // Without a client database there are no texts to name the lines.
    if (!g_Db.IsOpen()) return texts;
    CTextRs rs(g_Db);
    texts = rs.LoadKind(art, static_cast<int>(CTarvCalc::kZeilen));
    rs.DoClose(true);
    return texts;
}

// The nets of the employee's recalculation rows billed in the calculator's month.
struct AufrollungNetto {
    bool found = false;
    double alt = 0;
    double neu = 0;

    bool Differs() const { return found && NonZero(alt - neu); }
};

// Sums into a copy: summing clears the recalculation block and flag of the calculator it fills,
// and in the recalculation mode the caller's block holds the month it still has to store.
// `monthHasRows` answers whether any employee has rows billed in the month, when the caller knows.
AufrollungNetto SumAufrollungNetto(const CTarvCalc& calc, long adrId, const std::function<bool()>& monthHasRows = {}) {
    AufrollungNetto sums;
    // An employee not stored yet, or no client database: there are no rows to read.
    if (adrId <= 0 || !g_Db.IsOpen()) return sums;
    if (monthHasRows && !monthHasRows()) return sums;
    const auto id = static_cast<std::int32_t>(adrId);
    if (!CAufRs::HasEmployeePeriod(g_Db, id, calc.Jahr, calc.Monat)) return sums;
    CTarvCalc copy(calc);
    copy.ClearAufrollung();
    CAufRs rs(g_Db);
    sums.found = rs.AddEmployeePeriodToCalc(copy, id, calc.Jahr, calc.Monat);
    sums.alt = copy.AufrollungNettoalt;
    sums.neu = copy.AufrollungNettoneu;
    return sums;
}

// Makes the rows of one payslip from a computed month, block by block, and hands each row and
// block gap to the printer, which answers false when the payslip has to end. Give it a copy of
// the month: the gross and net steps it calls write their results into the calculator.
class PayslipRows {
public:
    using RowSink = std::function<bool(const PayslipRow&)>;
    using GroupSink = std::function<bool()>;
    using TextSource = std::function<const std::vector<std::string>&(int)>;

    PayslipRows(CTarvCalc& calc, RowSink row, GroupSink group, TextSource texts)
        : c_(calc), row_(std::move(row)), group_(std::move(group)), texts_(std::move(texts)) {}

    // The month's gross, deductions and net as it keeps them (a month as billed) rather than
    // summed again from their parts: a month billed by an earlier calculator may hold a total its
    // parts no longer give, and the payslip printed again shows what was paid.
    void TakeTotalsAsKept() { totalsAsKept_ = true; }

    // The recalculation nets the net payout adds, and whether they get a row of their own.
    void SetRecalculation(bool ownRow, double alt, double neu) {
        aufrollungRow_ = ownRow;
        aufrollungAlt_ = alt;
        aufrollungNeu_ = neu;
    }

    void Print() {
        Pay();
        SpecialPayments();
        Overtime();
        AdditionalHours();
        FurtherPay();
        SocialInsurance();
        WageTax();
        DeductionsAndNet();
        Allowances();
        ProvidentFund();
    }

private:
    bool Ersatzleistung() const { return c_.ParamZeitraum >= kErsatzleistungAb; }

    void Row(const PayslipRow& row) {
        if (stopped_) return;
        ++rows_;
        if (!row_(row)) stopped_ = true;
    }

    void Group() {
        if (!stopped_ && !group_()) stopped_ = true;
    }

    // A block that shows its total once: on the last of its rows that print.
    void Block(std::vector<PayslipRow> rows, double total) {
        if (!rows.empty()) rows.back().amount = Betrag(total);
        for (const PayslipRow& row : rows) Row(row);
    }

    // A heading with its lines above 0, each named by the text of its place among the texts of
    // the kind; the heading carries the total instead when no line is above 0.
    void Lines(const std::string& label, double total, bool hasLines, int art, const std::function<double(int)>& line) {
        if (!NonZero(total)) return;
        if (!hasLines) {
            Row({label, "", "", Betrag(total)});
            return;
        }
        Row({label, "", "", ""});
        if (stopped_) return;
        const std::vector<std::string>& texts = texts_(art);
        for (std::size_t n = 0; n < texts.size(); ++n) {
            const double amount = line(static_cast<int>(n));
            if (Positive(amount)) Row({"    " + texts[n], "", "", Betrag(amount)});
        }
    }

    void Lohnarten(int group, const char* label) {
        Lines(label, c_.GetLohnart(group, CTarvCalc::kZeilen), c_.HasLohnarten(group) != 0, group,
              [this, group](int n) { return c_.GetLohnart(group, n); });
    }

    // Hours of one rate: the base wage they earn, then the surcharge with the rate's amount.
    void HoursWithSurcharge(double hours, double baseWage, double amount, const std::string& baseLabel,
                            const std::string& surchargeLabel) {
        if (!NonZero(hours)) return;
        const double base = RoundValue(baseWage * hours, 2);
        Row({baseLabel, FormatStunden(hours), Betrag(base), ""});
        Row({surchargeLabel, FormatStunden(hours), Betrag(amount - base), Betrag(amount)});
    }

    void TaxableHours(double hours, int percent, double amount) {
        if (NonZero(hours)) Row({"    zu " + Prozent(percent) + " LSt pflichtig", FormatStunden(hours), "", Betrag(amount)});
    }

    void Pay() {
        const bool hourly = NonZero(c_.Stunden) && NonZero(c_.Stundenlohn);
        Row({"Bezug", hourly ? FormatStunden(c_.Stunden) : "", hourly ? Betrag(c_.Stundenlohn) : "", Betrag(c_.Bezug)});
        if (NonZero(c_.TeilentgeltBezug)) {
            Row({"Teilentgelt SV pflichtig", "Tage", FormatNumberLocale(c_.TeilentgeltTage, 0), Betrag(c_.TeilentgeltBezug)});
        }
        if (NonZero(c_.TeilentgeltBezugsvfrei)) {
            Row({"Teilentgelt SV frei", "Tage", FormatNumberLocale(c_.TeilentgeltTagesvfrei, 0),
                 Betrag(c_.TeilentgeltBezugsvfrei)});
        }
        if (NonZero(c_.SwStunden)) {
            Row({"Schlechtwetterbezug 60%", FormatStunden(c_.SwStunden), Betrag(c_.SwStundenlohn), Betrag(c_.SwAnteil)});
        }
    }

    void SpecialPayments() {
        if (!NonZero(c_.SZAnteilMonat)) return;
        Row({"Sonderzahlung", "", "", ""});
        std::vector<PayslipRow> parts;
        const auto part = [&parts](bool when, std::string label, double amount, std::string basis = {}) {
            if (when) parts.push_back({std::move(label), std::move(basis), Betrag(amount), ""});
        };
        part(NonZero(c_.GetUrlaubsgeld()), "    Urlaubsgeld", c_.GetUrlaubsgeld());
        part(NonZero(c_.SZVarTab001), "    Weihnachtsgeld", c_.SZVarTab001);
        const bool ersatz = NonZero(c_.UAUEJahresviertel) || NonZero(c_.UAUEUeberhang) || NonZero(c_.ErsatzDavonSz) ||
                            NonZero(c_.ErsatzBrutto1Bezug);
        const double ersatzBetrag = NonZero(c_.UAUEJahresviertel + c_.UAUEUeberhang)
                                        ? c_.UAUEJahresviertel + c_.UAUEUeberhang
                                        : c_.ErsatzBrutto1Bezug + c_.ErsatzDavonSz;
        part(ersatz, Ersatzleistung() ? "    Ersatzleistung" : "    UA/UE mit 6% LSt", ersatzBetrag,
             Tage(c_.UAUESVTageSZ, "SV-Tage"));
        part(NonZero(c_.GesAbfertigung2), "    Ges.Abfertigung § 67 (3) EstG", c_.GesAbfertigung2);
        part(Ersatzleistung() ? Positive(c_.FrwAbfertigung) : NonZero(c_.FrwAbfertigung),
             "    Freiwillige Abfertigung § 67 (6) EStG", c_.FrwAbfertigung);
        part(NonZero(c_.BPKueent), "    Kündigungsentschädigung", c_.BPKueent, Tage(c_.BPTage, "Tage"));
        part(NonZero(c_.SZVarTab301), "    Kündigungsentschädigung lfd. Bezug", c_.SZVarTab301);
        part(NonZero(c_.SZVarTab302), "    Kündigungsentschädigung sonst. Bezug", c_.SZVarTab302);
        part(NonZero(c_.SZVarTab400), "    " + c_.Sonderzahlungstext, c_.SZVarTab400);
        part(NonZero(c_.SZVarTab401), "    SZ einmalig LSt SZ u. SV lfd", c_.SZVarTab401);
        part(NonZero(c_.SZVarTab402), "    SZ einmalig LSt SZ u. SV frei", c_.SZVarTab402);
        // Spelled as the payslips have always printed it.
        part(NonZero(c_.SZVarTab403), "    Verbessungs.- Erfinderprämie", c_.SZVarTab403);
        part(NonZero(c_.KueentGesamt), "    Kündigungsentschädigung", c_.KueentGesamt, Tage(c_.KueentTage, "SV-Tage"));
        part(NonZero(c_.VergleichBetrag), "    Vergleichszahlung", c_.VergleichBetrag, Tage(c_.Vergleichtage, "SV-Tage"));
        part(NonZero(c_.Sozialplan), "    Sozialplan", c_.Sozialplan);
        part(NonZero(c_.Pensionsabfindung), "    Pensionsabfindung", c_.Pensionsabfindung);
        part(Positive(c_.BuakSvDnSz + c_.BuakSvDn), "    SV Buak Direktauszahlung", c_.BuakSvDnSz + c_.BuakSvDn);
        Block(std::move(parts), c_.SZAnteilMonat);
    }

    void Overtime() {
        Group();
        if (c_.Ueberpauschale != 0) {
            Row({"Überstundenpauschale", "", "", Betrag(c_.CalcUeberstundenGesamt())});
            return;
        }
        if (!NonZero(c_.Ueberstunden50) && !NonZero(c_.Ueberstunden100) && !NonZero(c_.Ueberstundenfrei) &&
            !NonZero(c_.UeberstundenLSt)) {
            return;
        }
        Row({"Überstunden (Teiler: " + Betrag(c_.Ueberstundenteiler) + ")", "", "", ""});
        const double grundlohn = c_.Ueberstundengrundlohn;
        HoursWithSurcharge(c_.Ueberstunden50, grundlohn, c_.Ueberstunden50Betrag, "    zu 50% Grundlohn (LSt pflichtig)",
                           "    zu 50% Zuschlag LSt nach § 68 (2)");
        HoursWithSurcharge(c_.Ueberstunden100, grundlohn, c_.Ueberstunden100Betrag,
                           "    zu 100% Grundlohn (LSt pflichtig)", "    zu 100% Zuschlag LSt nach § 68 (1)");
        const std::string frei = "    zu " + Prozent(c_.Ueberstundenfreiproc);
        HoursWithSurcharge(c_.Ueberstundenfrei, grundlohn, c_.UeberstundenfreiBetrag, frei + " Grundlohn (LSt pflichtig)",
                           frei + " Zuschlag LSt nach § 68 (1)");
        TaxableHours(c_.UeberstundenLSt, c_.UeberstundenLStproc, c_.UeberstundenLStBetrag);
        Group();
    }

    void AdditionalHours() {
        if (!NonZero(c_.Mehrstunden1) && !NonZero(c_.Mehrstunden2) && !NonZero(c_.Mehrstunden3)) return;
        Row({"Mehrstunden (Teiler: " + Betrag(c_.Mehrstundenteiler) + ")", "", "", ""});
        const double grundlohn = c_.Mehrstundengrundlohn;
        const std::string rate1 = "    zu " + Prozent(c_.Mehrstundenproc1);
        HoursWithSurcharge(c_.Mehrstunden1, grundlohn, c_.Mehrstunden1Betrag, rate1 + " Grundlohn (LSt pflichtig)",
                           rate1 + " Zuschlag LSt nach § 68 (2)");
        const std::string rate2 = "    zu " + Prozent(c_.Mehrstundenproc2);
        HoursWithSurcharge(c_.Mehrstunden2, grundlohn, c_.Mehrstunden2Betrag, rate2 + " Grundlohn (LSt pflichtig)",
                           rate2 + " Zuschlag LSt nach § 68 (2)");
        TaxableHours(c_.Mehrstunden3, c_.Mehrstundenproc3, c_.Mehrstunden3Betrag);
        Group();
    }

    void FurtherPay() {
        const int before = rows_;
        Lohnarten(1, "LSt.und SV. pflichtig");
        Lohnarten(2, "LSt.§ 68 SV. pflichtig");
        if (NonZero(c_.Trinkgeldpauschale)) Row({"Trinkgeldpauschale", "", "", Betrag(c_.Trinkgeldpauschale)});
        if (NonZero(c_.Schmutzzulage)) Row({"Schmutzzulage", "", "", Betrag(c_.Schmutzzulage)});
        Lohnarten(3, "Sachbezug");
        Lohnarten(4, "LSt pflichtig SV frei");
        Praemien();
        const bool furtherPay = rows_ != before;
        Lines("Aufwandentschädigung", c_.GetAufwandLStpflichtigGesamt(), c_.HasAufwandLStpflichtig() != 0,
              kArtAufwandLStpflichtig, [this](int n) { return c_.GetAufwandLStpflichtig(n); });
        if (Positive(c_.Zukunftssicherung) && c_.Jahr > kZukunftssicherungNach) {
            Row({"Zukunftssicherung SV pflichtig", "", "", Betrag(c_.Zukunftssicherung)});
        }
        if (furtherPay) Group();
        const char* label = NonZero(c_.GetLohnart(3, CTarvCalc::kZeilen)) ? "Bruttobezug ohne Sachbezug" : "Bruttobezug";
        Row({label, "", "", Betrag(totalsAsKept_ ? c_.Bruttobezug : c_.CalcBruttobezug(false))});
        Group();
    }

    // The tax-free bonuses are part of the gross: a line per kind paid, naming its part free of
    // wage tax under the year's limits.
    void Praemien() {
        static const char* const kTexte[] = {"Teuerungsprämie", "Teuerungsprämie (KV/BV)", "Mitarbeiterprämie",
                                             "Gewinnbeteiligung", "Corona-Prämie"};
        static_assert(std::size(kTexte) == std::tuple_size_v<decltype(c_.Praemie)>);
        for (std::size_t k = 0; k < c_.Praemie.size(); ++k) {
            if (!NonZero(c_.Praemie[k])) continue;
            const bool frei = NonZero(c_.PraemieLStFrei[k]);
            Row({std::string(kTexte[k]) + (frei ? " davon lohnsteuerfrei" : ""), "",
                 frei ? Betrag(c_.PraemieLStFrei[k]) : "", Betrag(c_.Praemie[k])});
        }
    }

    void SocialInsurance() {
        const double svGesamt = c_.GetSVGesamt();
        const double lfd = c_.SVLfd + c_.eCardBetrag;
        std::vector<PayslipRow> rows;
        if (NonZero(lfd) || NonZero(c_.SVPensionsabfindung) || NonZero(c_.SVZusatz4) || NonZero(c_.SVZusatz1)) {
            rows.push_back({"SV. Beitrag laufend",
                            Betrag(c_.SVBemessungLfd + c_.VergleichSVBemessung + c_.KueentSVBemessung +
                                   c_.SVBemessungZusatz1 + c_.SVBemessungZusatz4 + c_.SVBemessungAltersteilzeit),
                            Betrag(c_.SVLfd + c_.SVZusatz1), ""});
        }
        if (NonZero(c_.eCardBetrag)) {
            rows.push_back({"Service Entgelt eCard", FormatZahl(c_.eCardAnzahl), Betrag(c_.eCardBetrag), ""});
        }
        if (NonZero(svGesamt - lfd)) {
            rows.push_back({"SV. Beitrag Sonderzahlung",
                            Betrag(c_.SVSZBemessungGesamt - c_.SVSZBemessungUAUEJahresviertel -
                                   c_.SVSZBemessungUAUEUeberhang + c_.VergleichSVSZBemessung + c_.KueentSVSZBemessung),
                            Betrag(svGesamt - lfd - c_.SVSZUAUEJahresviertel - c_.SVSZUAUEUeberhang - c_.SVZusatz1 -
                                   c_.SVZusatz2 - c_.SVZusatz3),
                            ""});
        }
        if (NonZero(c_.UAUEJahresviertel)) {
            const double szSV = c_.SVSZUAUEUeberhang + c_.SVSZUAUEJahresviertel;
            if (NonZero(szSV)) {
                rows.push_back({Ersatzleistung() ? "SV. Beitrag SZ Anteil Ersatzleistung" : "SV. Beitrag SZ Anteil UA/UE",
                                Betrag(c_.UAUEUeberhangSz + c_.UAUEJahresviertelSz), Betrag(szSV), ""});
            }
            const double lfdBasis = c_.UAUEUeberhang + c_.UAUEJahresviertel - c_.UAUEJahresviertelSz - c_.UAUEUeberhangSz;
            if (Positive(lfdBasis) && !Ersatzleistung()) {
                rows.push_back({"SV. Beitrag UA/UE laufend", Betrag(lfdBasis), Betrag(c_.SVZusatz3 + c_.SVZusatz2), ""});
            }
        }
        Block(std::move(rows), svGesamt);
        Group();
    }

    void WageTax() {
        const double lstSZ = c_.GetLStSZ();
        const double ersatzLSt = c_.LStSZTarif + c_.LStSZUAUE;
        std::vector<PayslipRow> rows;
        double basis = c_.SozialplanTarif + c_.PensionsabfindungTarif + c_.LStBemessung + c_.LStSZBemTarif;
        if (c_.Landarbeiter != 0) basis -= c_.LandarbeiterfreibetragAnteilig;
        if (NonZero(c_.LSt)) rows.push_back({"Lohnsteuer laufend", Betrag(basis), Betrag(c_.LSt), ""});
        if (NonZero(lstSZ - c_.LStSZUAUE - c_.LStSZTarif + c_.KueentAltBemessung)) {
            rows.push_back({"Lohnsteuer Sonderzahlung", Betrag(c_.GetLStSZBemessung() + c_.KueentAltBemessung),
                            Betrag(lstSZ + c_.LStSonstBezuege - ersatzLSt), ""});
        }
        if (NonZero(ersatzLSt)) {
            rows.push_back({Ersatzleistung() ? "Lohnsteuer Ersatzleistung" : "Lohnsteuer UA/UE",
                            Betrag(c_.LStSZBemUAUE + c_.LStSZBemTarif), Betrag(ersatzLSt), ""});
        }
        Block(std::move(rows), c_.LSt + c_.LStSonstBezuege + lstSZ);
        Group();
    }

    void DeductionsAndNet() {
        const int before = rows_;
        if (NonZero(c_.Gewerkschaft)) Row({"Gewerkschaftsbeitrag", "", "", Betrag(c_.Gewerkschaft)});
        if (NonZero(c_.Betriebsrat)) Row({"Betriebsratsumlage", "", "", Betrag(c_.Betriebsrat)});
        Lines("Sonstige Abzüge", c_.SonstAbzuegeGesamt, c_.HasSonstAbzuege() != 0, kArtSonstAbzuege,
              [this](int n) { return c_.GetSonstAbzug(n); });
        if (rows_ != before) Group();
        Row({"Abzüge gesamt", "", "", Betrag(totalsAsKept_ ? c_.Abzuegegesamt : c_.CalcAbzuegeGesamt())});
        Group();
        Lines("+ Aufwandentschädigung", c_.GetAufwandLStfreiGesamt(), c_.HasAufwandLStfrei() != 0, kArtAufwandLStfrei,
              [this](int n) { return c_.GetAufwandLStfrei(n); });
        const double differenz = aufrollungNeu_ - aufrollungAlt_;
        if (aufrollungRow_) {
            Row({"Aufrollung aus Vormonaten", "", "", FormatNumberLocale(differenz, 2)});
            Group();
        }
        const double netto = totalsAsKept_ ? c_.Nettobezug : c_.CalcNettobezug();
        Row({"Netto Auszahlungsbetrag", "", "", FormatNumberLocale(netto + differenz, 2)});
        Group();
        if (c_.Jahr < kEuroAb) {
            // The month's own net: a recalculation of schilling months is not converted.
            Row({"Netto Auszahlungsbetrag in EURO", "", "", Betrag(AtsToEuro(netto))});
            Group();
        }
    }

    void Allowances() {
        const bool landarbeiter = c_.Landarbeiter != 0 && NonZero(c_.LandarbeiterfreibetragAnteilig);
        const bool absetzbetraege = c_.ParamZeitraum >= kAbsetzbetraegeAb;
        const bool familienbonus = absetzbetraege && NonZero(c_.Familienbonus);
        const bool pendlereuro = absetzbetraege && NonZero(c_.PendlereuroAnteilig);
        // The points by which a low pay's unemployment-insurance share is cut (AMPFG § 2a).
        const double avMinderung = absetzbetraege ? c_.GetAVMinderung(c_.SVBemessung, -1) : 0.0;
        // The annual sixth and quarter bring no heading of their own: they print beneath the
        // block before, as the payslips always had them.
        if (landarbeiter || NonZero(c_.LStfrei) || NonZero(c_.LStfrei68Zuschlaege + c_.LStfrei68Ueberstunden) ||
            c_.Pendlerpauschale != 0 || familienbonus || pendlereuro || NonZero(avMinderung)) {
            Group();
            Row({"Berücksichtigt wurden", "", "", ""});
        }
        const bool sonderzahlung = NonZero(c_.SZAnteilMonat);
        if (NonZero(c_.SZFixTab00) && sonderzahlung) {
            Row({"    Jahressechstel für Sonderzahlung", Betrag(c_.SZFixTab00), "", ""});
        }
        if (Positive(c_.Jahresviertel) && sonderzahlung) {
            Row({"    Jahresviertel für Sonderzahlung", Betrag(c_.Jahresviertel), "", ""});
        }
        if (NonZero(c_.LStfrei)) Row({"    Lohnsteuerfreibetrag", Betrag(c_.CalcLStFreibetrag()), "", ""});
        if (NonZero(c_.LStfrei68Ueberstunden)) {
            Row({"    Lohnsteuer frei lt. § 68 (2)", Betrag(c_.LStfrei68Ueberstunden), "", ""});
        }
        if (NonZero(c_.LStfrei68Zuschlaege)) {
            Row({"    Lohnsteuer frei lt. § 68 (1)", Betrag(c_.LStfrei68Zuschlaege), "", ""});
        }
        if (c_.Pendlerpauschale != 0) Row({"    Pendlerpauschale", Betrag(c_.GetPendlerpauschaleAnteilig()), "", ""});
        if (landarbeiter) Row({"    Landarbeiterfreibetrag", Betrag(c_.LandarbeiterfreibetragAnteilig), "", ""});
        // The credits the month's wage tax is already net of.
        if (pendlereuro) Row({"    Pendlereuro", Betrag(c_.PendlereuroAnteilig), "", ""});
        if (familienbonus) Row({"    Familienbonus Plus", Betrag(c_.Familienbonus), "", ""});
        if (NonZero(avMinderung)) Row({"    AV-Minderung", Betrag(avMinderung) + " %", "", ""});
    }

    void ProvidentFund() {
        if (c_.Jahr <= kMVKasseNach || c_.MVKasse == 0) return;
        Group();
        const bool bv = c_.Jahr >= kBVKasseAb;
        Row({bv ? "BV-Bemessung" : "MV-Bemessung", Betrag(c_.MVBemessung), "", ""});
        Row({bv ? "BV-Beitrag" : "MV-Beitrag", Betrag(c_.MVBeitrag), "", ""});
    }

    CTarvCalc& c_;
    RowSink row_;
    GroupSink group_;
    TextSource texts_;
    bool totalsAsKept_ = false;
    bool aufrollungRow_ = false;
    double aufrollungAlt_ = 0;
    double aufrollungNeu_ = 0;
    bool stopped_ = false;
    int rows_ = 0;  // rows handed to the printer so far
};

}  // namespace

bool CLLPrint::HasAufrollungDifferenz() const { return SumAufrollungNetto(m_calc, m_employee.Id).Differs(); }

void CLLPrint::PrintAbrechnung(ReportJob& job, QWidget* window) {
    // The printer's own employee and flag, once.
    bool first = true;
    const ReportEmployee employee = m_employee;
    RunAbrechnungen(job, window, 1, [&](ReportEmployee& e) {
        e = employee;
        return std::exchange(first, false);
    });
}

int CLLPrint::RunAbrechnungen(ReportJob& job, QWidget* window, int copies,
                              const std::function<bool(ReportEmployee&)>& next) {
    const bool prepared = CommonPreparation(job, window, kAbrechnung, [](ReportJob& j) {
        for (const char* name :
             {"ATitel", "Name1", "Name2", "Strasse", "Plz", "Ort", "SVSymbol", "Alleinverdiener", "SVNummer"}) {
            j.DefineVariable(name, name);
        }
        j.DefineFieldStart();
        j.DefineField("BemCol1", "SPALTE - 1");
        for (const char* name : {"BemCol2", "BemCol3", "BemCol4"}) j.DefineField(name, "99.999.999,99-");
    });
    if (!prepared) return 0;
    int printed = 0;
    for (ReportEmployee employee; next(employee);) {
        m_employee = employee;
        for (int copy = 0; copy < copies; ++copy) {
            if (!PrintAbrechnungSeiten(job)) return printed;
        }
        ++printed;
    }
    return printed;
}

bool CLLPrint::PrintAbrechnungSeiten(ReportJob& job) {
    m_nAbrechnungZeilen = 0;
    DefinePageAbrechnung(job);
    if (job.Print() != 0) return false;

    CTarvCalc calc(m_calc);
    bool pageFailed = false;
    PayslipRows rows(
        calc,
        [this, &job, &pageFailed](const PayslipRow& row) {
            job.DefineField("BemCol1", row.label);
            job.DefineField("BemCol2", row.basis);
            job.DefineField("BemCol3", row.part);
            job.DefineField("BemCol4", row.amount);
            pageFailed = PrintAbrechnungRow(job) != 0;
            return !pageFailed;
        },
        [&job] { return job.PrintBeginGroup("") == 0; },
        [this](int art) -> const std::vector<std::string>& { return Texte(art); });
    if (m_totals == PayslipTotals::AsKept) rows.TakeTotalsAsKept();
    if (m_nOwnData != 0) {
        const int month = m_calc.Jahr * 100 + m_calc.Monat;
        const AufrollungNetto sums = SumAufrollungNetto(m_calc, m_employee.Id, [this, month] {
            const auto known = m_aufrollungMonate.find(month);
            if (known != m_aufrollungMonate.end()) return known->second;
            return m_aufrollungMonate[month] = CAufRs::HasPeriod(g_Db, m_calc.Jahr, m_calc.Monat);
        });
        rows.SetRecalculation(sums.Differs(), sums.alt, sums.neu);
    } else {
        // Without personal data the recalculation gets no row of its own, but it is still paid out.
        rows.SetRecalculation(false, m_calc.AufrollungNettoalt, m_calc.AufrollungNettoneu);
    }
    rows.Print();
    return !pageFailed;
}

const std::vector<std::string>& CLLPrint::Texte(int art) {
    const auto known = m_texte.find(art);
    if (known != m_texte.end()) return known->second;
    return m_texte[art] = TexteOf(art);
}

int CLLPrint::PrintAbrechnungRow(ReportJob& job) {
    if (job.PrintFields() != 0) return 0;
    if (++m_nAbrechnungZeilen < kZeilenJeSeite) return 0;
    m_nAbrechnungZeilen = 0;
    DefinePageAbrechnung(job);
    return job.Print() != 0 ? 1 : 0;
}

void CLLPrint::DefinePageAbrechnung(ReportJob& job) {
    job.DefineVariable("Titel", "Lohn/Gehaltsabrechnung");
    DefinePeriodVariables(job);
    for (const char* field : {"BemCol1", "BemCol2", "BemCol3", "BemCol4"}) job.DefineField(field, "");
    job.DefineVariable("Alleinverdiener", JaNein(m_calc.Alleinverdiener));
    job.DefineVariable("ATitel", OwnData(m_employee.Titel));
    job.DefineVariable("Name1", OwnData(m_employee.Name1));
    job.DefineVariable("Name2", OwnData(m_employee.Name2));
    job.DefineVariable("Strasse", OwnData(m_employee.Strasse));
    job.DefineVariable("Plz", OwnData(m_employee.Plz));
    job.DefineVariable("Ort", OwnData(m_employee.Ort));
    if (m_nOwnData != 0) {
        job.DefineVariable("SVSymbol", SvSymbolText());
        job.DefineVariable("SVNummer", m_employee.Svnummer);
    } else {
        job.DefineVariable("SVNummer", "");
        job.DefineVariable("SVSymbol", SvSymbolText());
    }
}

void PrintPayslips(QWidget* window, const CTarvCalc& calc, const ReportEmployee* employee, int copies,
                   const CLLPrint::JobFactory& jobs) {
    bool first = true;
    PrintPayslipRun(
        window, copies,
        [&](CTarvCalc& month, ReportEmployee& e) {
            if (!first) return false;
            first = false;
            month = calc;
            e = employee != nullptr ? *employee : ReportEmployee{};
            return true;
        },
        jobs);
}

int PrintPayslipRun(QWidget* window, int copies, const std::function<bool(CTarvCalc&, ReportEmployee&)>& next,
                    const CLLPrint::JobFactory& jobs, PayslipTotals totals) {
    if (copies < 1 || copies > kMaxKopien) copies = 1;
    CTarvCalc month;
    ReportEmployee first;
    // Without a payslip there is no job to open, and no progress box.
    if (!next(month, first)) return 0;
    bool pending = true;
    CLLPrint printer(jobs, month, g_CurrentMandant);
    printer.SetPayslipTotals(totals);
    return printer.PrintAbrechnungen(window, copies, [&](ReportEmployee& e) {
        if (!std::exchange(pending, false)) return next(month, e);
        e = first;
        return true;
    });
}
