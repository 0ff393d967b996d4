// The wage tax of current pay: its base, the tariff of every period (EStG 1988 § 33) and the tax
// credits. The tax is computed on an annual amount (base x 360 / days) and scaled back to the days.

#include <algorithm>
#include <array>
#include <cmath>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/FamilienbonusShare.h"
#include "payroll_app/core/calc/WageTaxTariffs.h"
#include "shared/Money.h"
#include "shared/NumericHelpers.h"

using namespace wage_tax;

namespace {

// Changes of the rules inside a tariff era.
constexpr int kUebernahmeRueckAb = 199701;     // general credit taken back for high incomes
constexpr int kPensionistReduziertAb = 200101;  // schilling pensioner credit phases out
constexpr int kPensionistEinkommenAb = 201501;  // pensioner income counts the allowances
constexpr int kPensionistErhoehtAb = 201101;    // raised pensioner credit
constexpr int kPensionistErhoehtEinschleifAb = 201301;
constexpr int kAlleinKinderPflichtAb = 201101;  // sole-earner credit only with children
constexpr int kPendlereuroAb = 201301;
constexpr int kTarifBemessung2001 = 200101;

// Whole hundreds, halves up (a negative amount carries no tax either way).
double ToHundreds(double e) { return RoundValue(e / 100, 0) * 100; }

enum class Era { k2002, k2004, k2005, k2009, k2016 };

const BracketTable& BracketsOf(Era era, int period) {
    switch (era) {
    case Era::k2002:
    case Era::k2004:
        return kBrackets200201;
    case Era::k2005:
        return kBrackets200501;
    case Era::k2009:
        return kBrackets200901;
    case Era::k2016:
        break;
    }
    return Brackets2016At(period);
}

// 1996-1999: brackets, the credits given, the take-back from 1997 and the phase-in of small taxes.
double Tariff1996(const CTarvCalc& c, double e, double credits) {
    double t = BracketTax(kBrackets199601, e) - credits;
    if (c.ParamZeitraum >= kUebernahmeRueckAb) {
        const TakeBack& r = kAllgTakeBack199701;
        if (e > r.to) {
            t += c.AllgSteuerabsetzbetrag;
        } else if (e > r.from) {
            t += c.AllgSteuerabsetzbetrag * (e - r.from) / (r.to - r.from);
        }
    }
    return PhaseInSmallTax(t, c.Pauschalabzug);
}

// The frame the euro tariffs share; each era differs in brackets, credits and commuter rules.
double EuroTariff(CTarvCalc& c, Era era, double x, int d, int s) {
    const double e = x - ((1 - c.Pensionist) * c.Werbungskostenpauschale + c.Landarbeiter * c.Landarbeiterfreibetrag +
                           c.Sonderausgabenpauschale);
    const double t = BracketTax(BracketsOf(era, c.ParamZeitraum), e);

    c.PensionistenabsetzbetragWirksam = 0;
    if (c.Pensionist != 0) {
        if (era == Era::k2002 || era == Era::k2004) {
            c.CalcPensionistenabsetzbetrag2002(e);
        } else {
            c.CalcPensionistenabsetzbetrag2005(e, era == Era::k2005 ? 0 : s);
        }
    }

    const bool pendlereuro = era == Era::k2009 || era == Era::k2016;
    double v = s * c.Alleinverdienerabsetzbetrag;
    if (era != Era::k2002 && c.Kinder > 0 && s != 0) v = c.GetAlleinverdienerabsetzbetrag();
    if (pendlereuro && c.ParamZeitraum >= kAlleinKinderPflichtAb && c.Kinder <= 0) v = 0;

    double g = 0;  // the phased general credit of 2002-2004
    if (era == Era::k2002) {
        const std::array parts = {s != 0 ? kCredit200201Allein : kCredit200201Ohne, kCredit200201Beide};
        g = c.AllgSteuerabsetzbetrag + PhasedCredit(parts, e);
    } else if (era == Era::k2004) {
        g = c.AllgSteuerabsetzbetrag + PhasedCredit(std::array{kCredit200401}, e);
    }

    double tax = 0;
    if (c.Pensionist != 0) {
        tax = t - g - c.PensionistenabsetzbetragWirksam - v;
    } else {
        tax = t - g - c.Verkehrsabsetzbetrag - c.Arbeitnehmerabsetzbetrag - v;
        if (pendlereuro) {
            const double q = c.CalcPendlereuro();
            tax -= q;
            c.PendlereuroAnteilig = RoundValue(q * d / 360, 2);
            if (era == Era::k2016 && q > 0) tax -= PendlerZuschlag2016(c.ParamZeitraum, e);
        }
    }

    double result = 0;
    if (era == Era::k2002) {
        const double r = RoundValue(tax * d / 360, 2);
        result = r > 0 ? r : 0.0;
    } else {
        tax = std::max(tax, 0.0);
        result = RoundValue(RoundValue(tax * d / 360, 2), 2);
    }
    if (c.Landarbeiter != 0) c.LandarbeiterfreibetragAnteilig = RoundValue(d * c.Landarbeiterfreibetrag / 360, 2);
    return result;
}

}  // namespace

void CTarvCalc::CalcLStBemessung() {
    CalcLStfreiUeberstunden();
    const auto share = [this](double monthly) { return LStTage * monthly / 30; };
    const int p = ParamZeitraum;
    double b = 0;
    if (p < 199701) {
        b = Bruttobezug + SachbezugGesamt - SZAnteilMonat - SVLfd + SVZusatz4 - SVSZ - LStfrei68Gesamt -
            share(LStfrei) - share(PendlerpauschaleMonat) + Sechstelueberhang - Gewerkschaft;
        if (p == 199605) b -= SVZusatz2 + SVZusatz3;
    } else {
        // From 2001 the SV of the notice compensation and of the settlement stays out of current pay.
        const double sv = p >= 200101 ? SVLfd - SVKueentLfd - SVVergleichLfd : SVLfd;
        b = Bruttobezug + SachbezugGesamt - SZAnteilMonat - sv + SVZusatz4 - LStfrei68Gesamt - SVSZUeberhangRegulaer -
            SVSZUeberhangEinmalig - SVSZUeberhangVarTab302 + SVPensionsabfindung + SVSZRegulaerPauschaliert +
            SVSZVarTab302Pauschaliert - share(LStfrei) - share(PendlerpauschaleMonat) + Sechstelueberhang -
            Gewerkschaft - PraemieLStFreiGesamt - SVSZPraemie + GetSVSZPraemieOhneLStAbzug();
        if (p >= 200101) b += ErsatzBrutto1Bezug - eCardBetrag + BuakSvDn;
    }
    LStBemessung = std::max(b, 0.0);
}

void CTarvCalc::CalcLStSonstBezTarif(int withBase) {
    if (withBase != 0) CalcLStBemessung();
    Familienbonus = 0;
    if (LStpflichtig == 0) {
        LSt = 0;
        return;
    }
    const double x = ParamZeitraum >= kTarifBemessung2001 ? VergleichTarif + KueentTarif + FrwAbfertigungTarif
                                                          : SVVergleich + KueentTarif;
    LSt = CalcLSt(LStBemessung + SozialplanTarif + PensionsabfindungTarif + LStBemessungZusatz + x, LStTage);
    // The Familienbonus Plus comes off the month's tax, never more than it.
    Familienbonus = std::min(CalcFamilienbonus(), LSt);
    if (Familienbonus > 0) LSt = RoundValue(LSt - Familienbonus, 2);
}

double CTarvCalc::CalcFamilienbonus() const {
    const int month = Jahr * 100 + Monat;
    Money bonus;
    for (std::size_t k = 0; k < FamilienbonusKindGeburt.size(); ++k) {
        const int born = FamilienbonusKindGeburt[k];
        const int share = FamilienbonusKindProzent[k];
        if (born <= 0 || share <= 0 || month < born) continue;
        // The amount for a child under 18 holds up to the month of the 18th birthday.
        const Money amount = Money::FromAmount(month <= born + 1800 ? FamilienbonusUnter18 : FamilienbonusAb18);
        bonus += share >= 100 ? amount : amount.Scaled(1, 2);
    }
    // A month worked in part (a daily wage period) takes its days' share. The days are the wage
    // period's: the construction workers' holiday days the fund taxes stay in it.
    const int days = std::min(LStTage + (ParamZeitraum >= 201001 ? BuakLStTage : 0), 30);
    return calc_legal::FamilienbonusOfDays(bonus, days, month).Amount();
}

void CTarvCalc::SetFamilienbonusKinder(const std::vector<FamilienbonusKind>& kinder) {
    const int month = Jahr * 100 + Monat;
    std::size_t k = 0;
    for (const FamilienbonusKind& kind : kinder) {
        if (k == FamilienbonusKindGeburt.size()) break;
        if (kind.von > month || (kind.bis != 0 && kind.bis < month)) continue;
        FamilienbonusKindGeburt[k] = kind.geburtsdatum / 100;
        FamilienbonusKindProzent[k] = kind.prozent;
        ++k;
    }
    for (; k < FamilienbonusKindGeburt.size(); ++k) FamilienbonusKindGeburt[k] = FamilienbonusKindProzent[k] = 0;
}

double CTarvCalc::CalcLSt(double base, int days) {
    // Without days there is no annual amount to tax.
    if (days <= 0) return 0.0;
    const double a = base / days * 360;
    const int p = ParamZeitraum;
    if (p >= 201601) return CalcLStTarif2016(a, days, Alleinverdiener);
    if (p >= 200901 && TarifAlt == 0) return CalcLStTarif2009(a, days, Alleinverdiener);
    if (p >= 200501 || TarifAlt != 0) return CalcLStTarif2005(a, days, Alleinverdiener);
    if (p >= 200401) return CalcLStTarif2004(a, days, Alleinverdiener);
    if (p >= 200201) return CalcLStTarif2002(a, days, Alleinverdiener);

    const double e = ToHundreds(a - (1 - Pensionist) * Werbungskostenpauschale - Sonderausgabenpauschale);
    if (p >= 200001) return CalcLStTarif2000(e, days, Alleinverdiener, 0, 0, 9);

    const double t = Tariff1996(*this, e,
                                AllgSteuerabsetzbetrag + Verkehrsabsetzbetrag + Arbeitnehmerabsetzbetrag +
                                    Alleinverdiener * Alleinverdienerabsetzbetrag);
    double r = RoundValue(t * days / 360, 1);
    if (Beschraenkt != 0) {
        // Limited liability: at least 10 % of the base less the flat allowances for the days.
        const double m = (base - (Sonderausgabenpauschale + Werbungskostenpauschale) * days / 360) * 0.1;
        r = std::max(r, m);
        r = RoundValue(r, 1);
    }
    return r > 0 ? r : 0.0;
}

// From 2016: six brackets up to 55 %, no employee credit, a transport credit of 400 and the
// commuter supplement for low incomes.
double CTarvCalc::CalcLStTarif2016(double amount, int days, int soleEarner) {
    return EuroTariff(*this, Era::k2016, amount, days, soleEarner);
}

// 2009-2015: taxable from 11,000 in three brackets; the commuter euro from 2013.
double CTarvCalc::CalcLStTarif2009(double amount, int days, int soleEarner) {
    return EuroTariff(*this, Era::k2009, amount, days, soleEarner);
}

// 2005-2008: taxable from 10,000 in three brackets; the general credit is built into them.
double CTarvCalc::CalcLStTarif2005(double amount, int days, int soleEarner) {
    return EuroTariff(*this, Era::k2005, amount, days, soleEarner);
}

// 2004: the brackets of 2002, a general credit of 1,264 phased out up to 35,511, and children's
// supplements on the sole-earner credit from July.
double CTarvCalc::CalcLStTarif2004(double amount, int days, int soleEarner) {
    return EuroTariff(*this, Era::k2004, amount, days, soleEarner);
}

// 2002-2003: the first euro tariff, with the general credit of 887 phased by the sole-earner flag.
double CTarvCalc::CalcLStTarif2002(double amount, int days, int soleEarner) {
    return EuroTariff(*this, Era::k2002, amount, days, soleEarner);
}

// 2000-2001 (schilling): tax-free up to 50,000, the general credit of 12,200 phased by mode and
// phased out by year, the pensioner credit of 5,500.
double CTarvCalc::CalcLStTarif2000(double amount, int days, int soleEarners, int annual, int incomeTaxMode,
                                   int pensioner) {
    const double e = amount;
    const double t = BracketTax(kBrackets200001, e);
    const CreditSegments& mode = soleEarners != 0 ? (incomeTaxMode != 0 ? kCredit200001AlleinESt : kCredit200001AlleinLSt)
                                                  : (incomeTaxMode != 0 ? kCredit200001OhneESt : kCredit200001OhneLSt);
    const std::array parts = {mode, ParamZeitraum < 200101 ? kCreditPhaseOut2000 : kCreditPhaseOut2001};
    const double g = RoundValue(AllgSteuerabsetzbetrag + PhasedCredit(parts, e), 0);

    double tax = 0;
    if (incomeTaxMode == 0) {
        CalcPensionistenabsetzbetrag2000(e);
        if (Pensionist != 0 || pensioner == 1) {
            tax = t - g - RoundValue(PensionistenabsetzbetragWirksam, 0) - soleEarners * Alleinverdienerabsetzbetrag;
        } else {
            tax = t - g - Verkehrsabsetzbetrag - Arbeitnehmerabsetzbetrag - soleEarners * Alleinverdienerabsetzbetrag;
        }
    } else {
        tax = t - g - soleEarners * Alleinverdienerabsetzbetrag;
    }
    tax = std::max(tax, 0.0);
    return annual != 0 ? RoundValue(tax, 0) : RoundValue(tax * days / 360, 1);
}

double CTarvCalc::CalcPensionistenabsetzbetrag2000(double amount) {
    double credit = Pensionistenabsetzbetrag;
    if (ParamZeitraum >= kPensionistReduziertAb) {
        const CreditPhaseOut& r = kPensionist200101;
        if (amount > r.to) {
            credit = 0;
        } else if (amount >= r.from) {
            credit -= (amount - r.from) * kPensionist200101Slope;
        }
    }
    PensionistenabsetzbetragWirksam = std::max(credit, 0.0);
    return PensionistenabsetzbetragWirksam;
}

double CTarvCalc::CalcPensionistenabsetzbetrag2002(double amount) {
    const double b = Pensionistenabsetzbetrag;
    const CreditPhaseOut& r = kPensionist200201;
    double credit = b;
    if (amount > r.to) {
        credit = 0;
    } else if (amount >= r.from) {
        credit -= b * (amount - r.from) * kPensionist200201Slope;
    }
    PensionistenabsetzbetragWirksam = std::max(credit, 0.0);
    return PensionistenabsetzbetragWirksam;
}

double CTarvCalc::CalcPensionistenabsetzbetrag2005(double amount, int soleEarner) {
    PensionistenabsetzbetragErhoeht = 0;
    const int p = ParamZeitraum;
    const double b = Pensionistenabsetzbetrag;
    // The income adds back the allowances: the month's tax-office allowance for a year, so that
    // a part month does not overstate it.
    const double i = p >= kPensionistEinkommenAb ? amount + 12 * LStfrei + Sonderausgabenpauschale : amount;
    const double limit = PABEinkommensgrenze;
    const bool raised = soleEarner != 0 && Kinder <= 0 &&
                        ((p >= kPensionistErhoehtAb && i <= limit) ||
                         (p >= kPensionistErhoehtEinschleifAb && i <= kPensionistErhoehtBis));
    double credit = b;
    if (raised) {
        credit = b + Alleinverdienerabsetzbetrag;
        PensionistenabsetzbetragErhoeht = 1;
        if (p >= kPensionistErhoehtEinschleifAb && i > limit) {
            credit -= credit * (i - limit) / (kPensionistErhoehtBis - limit);
        }
    } else if (i >= kPensionist200501From) {
        credit -= b * (i - kPensionist200501From) * kPensionist200501Slope;
    }
    PensionistenabsetzbetragWirksam = std::max(credit, 0.0);
    return PensionistenabsetzbetragWirksam;
}

double CTarvCalc::GetAlleinverdienerabsetzbetrag() {
    const KinderZuschlag& z = KinderZuschlagAt(ParamZeitraum);
    double v = Alleinverdienerabsetzbetrag;
    if (Kinder >= 1) v += z.first;
    if (Kinder >= 2) v += z.second;
    if (Kinder >= 3) v += z.further * (Kinder - 2);
    return RoundValue(v, 2);
}

double CTarvCalc::CalcPendlereuro() {
    if (ParamZeitraum < kPendlereuroAb || Kilometer < 0 || Pendlerpauschale == 0 || KilometerPendlereuro <= 0) {
        return 0.0;
    }
    return ApplyPendlerEinschleifung(KilometerPendlereuro * PendlereuroJeKm);
}

double CTarvCalc::ApplyPendlerEinschleifung(double amount) {
    // Part-time commuters get two thirds or one third (Pendlerverordnung, from 2013).
    if (ParamZeitraum < kPendlereuroAb) return amount;
    if (PendlerpauschaleEinschleifung == 1) return amount / 3 * 2;
    if (PendlerpauschaleEinschleifung >= 2) return amount / 3;
    return amount;
}

double CTarvCalc::CalcEStTarif(double amount, int days, int pensioner, int soleEarners, int wageTaxMode) {
    double a = days > 0 ? amount / days * 360 : 0.0;
    if (wageTaxMode != 0) a -= (1 - pensioner) * Werbungskostenpauschale + Sonderausgabenpauschale;
    a = ToHundreds(a);

    double t = 0;
    if (ParamZeitraum >= 200001) {
        t = CalcLStTarif2000(a, 30, soleEarners, 1, wageTaxMode == 0 ? 1 : 0, pensioner);
    } else {
        double credits = AllgSteuerabsetzbetrag + soleEarners * Alleinverdienerabsetzbetrag;
        if (wageTaxMode != 0) credits += Verkehrsabsetzbetrag + Arbeitnehmerabsetzbetrag;
        t = Tariff1996(*this, a, credits);
    }
    const double r = days > 0 ? RoundValue(days * t / 360, 1) : 0.0;
    if (soleEarners == 0) EStOhneAVAB = r;
    return wageTaxMode != 0 ? r : RoundValue(r, 0);
}
