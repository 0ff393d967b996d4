// The SV bases of current pay, the employee SV on them, the BV-fund contribution, the e-card
// fee and the levy shares of the SV percentage.

#include <algorithm>
#include <cmath>
#include <span>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/PvUebernahmeTables.h"
#include "payroll_app/core/calc/SvBaseRules.h"
#include "payroll_app/core/calc/SvLevyTables.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "shared/NumericHelpers.h"

using namespace calc_legal;

namespace {

bool Contains(std::span<const int> values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Monthly rate of an amount earned over `days` SV days; no days give no rate.
double MonthlyRate(double amount, double days) { return days > 0 ? amount * 30 / days : 0.0; }

// Whole schillings as the schilling periods rounded a base.
double WholeSchilling(double value) { return RoundValue(value, 0); }

// The holiday compensation had SV bases of its own from 05/1996 to 2000.
constexpr int kUAUEVon = 199605;
constexpr int kUAUEBis = 200012;

}  // namespace

void CTarvCalc::CalcBemessungen() {
    CalcSVBemDN();
    if (Jahresbrutto > 0) SVBemessung = SVBemessungLfd;
    CalcECardGebuehr();
    CalcMVBeitrag();
    CalcSVBemSZEinmalig();
    CalcSVBemUAUE();

    SVDGUebernahme = 0;
    SVBemZuschlagPauschaliert = 0;
    const double p = GetSVProzent(-1, true, true);
    if (IsSVPauschaliert() == 1) {
        const double f = GetSVPauschFaktor();
        const double u = GetUmlagenAnteil();
        SVBemZuschlagPauschaliert = f * SVBemessungLfd - SVBemessungLfd;
        // The levy share stays on the plain base; the rest of the percentage takes the factor.
        SVLfd = RoundValue((u / 100 + f * (p - u) / 100) * SVBemessungLfd, 2);
        SVZusatz4 = RoundValue(p * SVBemessungZusatz4 / 100, 2);
        SVLfd += SVZusatz4;
        SVLfd += GetAVMinderung(SVBemessung, -1) * SVBemZuschlagPauschaliert / 100;
        // Flat-rate symbols carry no further current-pay parts of their own.
        SVZusatz1 = SVZusatz2 = SVZusatz3 = 0;
    } else {
        SVLfd = RoundValue(p * SVBemessungLfd / 100, 2);
        SVPensionsabfindung = p * PensionsabfindungBemessung / 100;
        if (SVPensionsabfindung < 0) SVPensionsabfindung = PensionsabfindungBemessung = 0;
        SVZusatz1 = RoundValue(p * SVBemessungZusatz1 / 100, 2);
        SVZusatz2 = RoundValue(p * SVBemessungZusatz2 / 100, 2);
        SVZusatz3 = RoundValue(p * SVBemessungZusatz3 / 100, 2);

        // ASVG § 53 (1): the employee's SV may take at most 20 % of the cash pay (plus the levies);
        // the employer bears the rest. 20 % of a cash pay of 0 or below is nothing, never a refund:
        // a month without SV base leaves the employee's share at 0.
        const double cash = std::max(0.0, SVBemGeld + LStpflichtigSvfreiGesamt + PraemieSVFrei + GetSchmutzzulageSvFrei() +
                                              SVBemessungZusatz1 +
                                              PensionsabfindungBemessung + SVBemessungZusatz2 + SVBemessungZusatz3);
        if (SVLfd > 0.2 * cash && SVBemessungLfd != cash) {
            const double u = GetUmlagenAnteil();
            const double excess = (SVLfd - 0.2 * cash) - u * SVBemessungLfd / 100;
            if (excess > 0) {
                SVDGUebernahme = excess;
                SVLfd = RoundValue(0.2 * cash + u * SVBemessungLfd / 100, 2);
            }
        }
        // Before 2001 the SV on the current part of the old notice compensation.
        if (ParamZeitraum < 200101) {
            CalcBelastungsprozentsatz();
            SVZusatz4 = RoundValue(BelastungSV, 2);
        }
        SVLfd += SVZusatz4;
        if (ParamZeitraum >= 200101) SVLfd = RoundValue(SVLfd + SVVergleichLfd + SVKueentLfd, 2);
    }

    DGSVAltersteilzeit = 0;
    UmlagenProzentAltersteilzeit = 0;
    if (Altersteilzeit > 0) {
        const double r = CalcUmlagenProzent();
        const double levies = RoundValue(SVBemessungAltersteilzeit * r / 100, 2);
        // The employer bears the SV of the compensation except the levies the employee keeps.
        DGSVAltersteilzeit = GetSVProzent(-1, false, true) * SVBemessungAltersteilzeit / 100 - levies;
        SVLfd += levies;
    }
    SVLfd -= AVMinderungBetrag;
    CalcPVUebernahme();
}

void CTarvCalc::CalcPVUebernahme() {
    PVUebernahme = 0;
    if (AlterspensionPV == 0) return;
    const PvUebernahmeRow& row = PvUebernahmeRowAt(Jahr * 100 + Monat);
    if (row.prozent <= 0) return;
    // Only the current pay above the limit carries the employee's PV share.
    const double base = std::max(0.0, std::min(SVBemessungLfd, row.grenzeFaktor * Geringfuegigkeitsgrenze));
    PVUebernahme = std::min(RoundValue(base * row.prozent / 100, 2), std::max(SVLfd, 0.0));
    SVLfd = RoundValue(SVLfd - PVUebernahme, 2);
}

double CTarvCalc::GetSchmutzzulageSvFrei() const {
    // The allowance is set against the tax-free amount before the overtime and other premiums
    // that share it; only its own tax-free part frees SV pay.
    return std::min(Schmutzzulage, std::max(Nachtarbeitsfaktor * SEGFreibetrag, 0.0));
}

void CTarvCalc::CalcSVBemDN() {
    PensionsabfindungBemessung = 0;
    SVPensionsabfindung = 0;

    double b = Bruttobezug + SachbezugGesamt - FiktiveFahrtkosten + Trinkgeldpauschale - GetSchmutzzulageSvFrei() -
               LStpflichtigSvfreiGesamt - TeilentgeltBezugsvfrei - SZAnteilMonat + BuakBezug + Zukunftssicherung -
               PraemieSVFrei - PraemieSVSZ;
    if (ParamZeitraum >= 200101) b += ErsatzBrutto1Bezug;
    SVBemGeld = b - SachbezugGesamt - Trinkgeldpauschale - Zukunftssicherung;

    double t = b + Altersteilzeit;
    double days = SVTage;
    if (KueentSVBemessung > 0) days -= KueentTage;
    if (b > 0) {
        b = MonthlyRate(b, days);
        t = MonthlyRate(t, days);
    }
    if (Lohnstufen) b = Lohnstufe(b);

    if (b > 0 && Pensionsabfindung > 0) {
        double added = Pensionsabfindung;
        if (b + Pensionsabfindung > Hoechstbeitragsgrundlage) {
            added = Hoechstbeitragsgrundlage - b;
            PensionsabfindungBemessung =
                ParamZeitraum >= 201301 ? std::min(Pensionsabfindung, Hoechstbeitragsgrundlage) : added;
        } else {
            PensionsabfindungBemessung = Pensionsabfindung;
        }
        b += added;
        t += added;
    }

    SVBemessungAltersteilzeit = 0;
    if (b > 0) {
        SVBemessungAltersteilzeit = Altersteilzeit;
        b = std::min(b, Hoechstbeitragsgrundlage);
        if (t > Hoechstbeitragsgrundlage) {
            SVBemessungAltersteilzeit = std::max(Altersteilzeit - (t - Hoechstbeitragsgrundlage), 0.0);
        }
        b = days > 0 ? b / 30 * days : 0.0;
    }
    if (ParamZeitraum < 200201) b = WholeSchilling(b);
    SVBemessungLfd = b;
}

void CTarvCalc::CalcSVBemSZEinmalig() {
    const double days = SVTage;
    double e = MonthlyRate(SZVarTab401, days);
    double g = MonthlyRate(SVBemessungLfd + SZVarTab401, days);
    if (Lohnstufen) {
        if (g > 1) {
            g = Lohnstufe(g);
            if (e > 1) e = Lohnstufe(e);
        } else {
            g = e = 0;
        }
    }
    e = std::min(e, Hoechstbeitragsgrundlage);
    g = std::min(g, Hoechstbeitragsgrundlage);
    SVBemessungLfd = std::max(g / 30 * days - e / 30 * days, 0.0);
    SVBemessungZusatz1 = std::max(e / 30 * days, 0.0);
    if (ParamZeitraum < 200201) {
        SVBemessungLfd = RoundValue(SVBemessungLfd, 0);
        SVBemessungZusatz1 = RoundValue(SVBemessungZusatz1, 0);
    }
}

void CTarvCalc::CalcSVBemUAUE() {
    SVBemessungZusatz2 = SVBemessungZusatz3 = 0;
    if (ParamZeitraum < kUAUEVon || ParamZeitraum > kUAUEBis) return;
    if (UAUESVTageSZ <= 0) UAUESVTageSZ = 30;
    const double days = UAUESVTageSZ;

    const double e1Plain = (UAUEJahresviertel - UAUEJahresviertelSz) / days * 30;
    double e1 = Lohnstufen ? Lohnstufe(e1Plain) : e1Plain;
    e1 = std::min(e1, Hoechstbeitragsgrundlage);
    SVBemessungZusatz2 = std::max(RoundValue(e1 / 30 * days, 0), 0.0);

    double e2 = (UAUEUeberhang - UAUEUeberhangSz) / days * 30;
    if (Lohnstufen) e2 = Lohnstufe(e2);
    if (e1Plain + e2 > Hoechstbeitragsgrundlage) e2 -= e1Plain + e2 - Hoechstbeitragsgrundlage;
    SVBemessungZusatz3 = std::max(RoundValue(e2 / 30 * days, 0), 0.0);
}

int CTarvCalc::CalcECardGebuehr() {
    if (SvSymbol == kAlterGeringfuegigCode) SvSymbol = kGeringfuegigCode;
    // Due for those insured on the cut-off day: the billing period must hold the 15th, so neither
    // an entry after it nor an exit before it pays. Day 0 stands for the month's first or last.
    const bool insuredOnCutOff = Abrvon <= kECardAbTag && (Abrbis == 0 || Abrbis >= kECardAbTag);
    const bool due = Jahr >= kECardAbJahr && Monat == kECardMonat && SVBemessungLfd != 0 && insuredOnCutOff;
    if (!due || Contains(kECardFrei, SvSymbol)) eCardAnzahl = 0;
    if (Jahr >= kECardEinmalAbJahr) eCardAnzahl = std::min(eCardAnzahl, 1);
    eCardBetrag = RoundValue(eCardAnzahl * eCardGebuehr, 2);
    return eCardAnzahl;
}

void CTarvCalc::CalcMVBeitrag() {
    if (!MVKasse || Jahr < 2003) {
        MVTage = 0;
        MVBemessung = MVBeitrag = 0;
        Unterbrechungtag = Unterbrechungmonat = Unterbrechungjahr = 0;
        MVTageUnterbrechung = 0;
        return;
    }
    CalcMVTage();
    // A bonus SV takes as a special payment (the profit share, the 2025 bonus paid once) is a
    // special payment here too.
    double current = CalcBruttobezug(false) + SZAltersteilzeit + Altersteilzeit + Trinkgeldpauschale +
                     SachbezugGesamt - LStpflichtigSvfreiGesamt - PraemieSVFrei - PraemieSVSZ - SZAnteilMonat -
                     GetSchmutzzulageSvFrei() + Zukunftssicherung;
    double base = 0;
    MVBeitrag = 0;
    if (MVTage > 0) {
        double days = SVTage - ErsatzSVTage;
        if (KueentSVBemessung > 0) days -= KueentTage;
        days = std::min(days, 30.0);
        // Only the current pay follows the fund days; every special payment counts whole (BMSVG § 6 (1)).
        if (MVTage < days) current = current * MVTage / days;
        base = SZAnteilMonat + PraemieSVSZ - FrwAbfertigung - FrwAbfertigungTarif - GesAbfertigung2 - SZVarTab403 - Sozialplan -
               SZVarTab402 - TeilentgeltBezugsvfrei - VergleichSvFrei + current;
        if (PensionsabfindungBemessung == 0) base -= Pensionsabfindung;
        base = std::max(base, 0.0);
        MVBeitrag = RoundValue(base * MVProzent / 100, 2);
    }
    MVBemessung = base;
    if (Unterbrechung && MVTageUnterbrechung > 0) {
        const double interruption = Unterbrechungsgrund == 1 ? MVTageUnterbrechung * MVTagesbemessung
                                                             : Unterbrechungsbemessung / 30 * MVTageUnterbrechung;
        MVBemessung += interruption;
        MVBeitrag = RoundValue(MVBemessung * MVProzent / 100, 2);
        return;
    }
    MVTageUnterbrechung = 0;
}

double CTarvCalc::GetUmlagenAnteil() {
    const int row = GetSVSymbolIndex(SvSymbol, ParamZeitraum);
    if (row > kUserSvSymbolBase) {
        const auto user = FindUserSvSymbol(row - kUserSvSymbolBase);
        if (!user || ParamZeitraum < kUserUmlagenAb) return 0;
        const double kammer = user->KU ? kUserUmlageKU : user->LKU ? kUserUmlageLKU : 0.0;
        return kammer + (user->WF ? kUserUmlageWF : 0.0);
    }
    const UmlagenBlock* block = &kUmlagenBlocks[std::size(kUmlagenBlocks) - 1];
    if (ParamZeitraum != 0) {
        for (const UmlagenBlock& b : kUmlagenBlocks) {
            if (b.from <= ParamZeitraum) block = &b;
        }
    }
    const int at = row + block->offset;
    if (at < 0 || at >= static_cast<int>(kUmlagenAnteil.size())) return 0;
    // Vienna's higher housing contribution from 2026 is part of the levies.
    const bool housing = row >= 0 && static_cast<std::size_t>(row) < kUmlageWohnbau.size() &&
                         kUmlageWohnbau[static_cast<std::size_t>(row)] > 0;
    return kUmlagenAnteil[static_cast<std::size_t>(at)] + (housing ? GetWohnbauZuschlag() : 0.0);
}

double CTarvCalc::CalcUmlagenProzent() {
    const int row = GetSVSymbolIndex(SvSymbol, ParamZeitraum);
    double percent = 0;
    if (row > kUserSvSymbolBase) {
        const auto user = FindUserSvSymbol(row - kUserSvSymbolBase);
        if (user && ParamZeitraum >= kUserUmlagenAb) {
            percent = GetUmlagenAnteil() + (user->SW ? kUserUmlageSW : 0.0);
        }
    } else if (row >= 0 && row < static_cast<int>(kUmlageKammer.size())) {
        const auto r = static_cast<std::size_t>(row);
        percent = kUmlageKammer[r] + kUmlageWohnbau[r];
        if (!Contains(kUmlageOhneSchlechtwetter, ParamZeitraum)) percent += kUmlageSchlechtwetter[r];
    }
    UmlagenProzentAltersteilzeit = percent;
    return percent;
}
