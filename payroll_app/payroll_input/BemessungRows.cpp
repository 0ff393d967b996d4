#include "payroll_app/payroll_input/BemessungRows.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "payroll_app/core/calc/AnnualMonthAmounts.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvLevyTables.h"
#include "shared/NumericHelpers.h"

namespace {

using Rows = std::vector<BemessungRow>;
using Cell = std::pair<int, double>;  // column 2 to 5, amount

// The holiday compensation, notice compensation and severance rules of 2001.
constexpr int kRecht2001Ab = 200101;
// From 2019 the Familienbonus Plus comes off the wage tax of current pay.
constexpr int kFamilienbonusAb = 201901;
// From 1997 the SV on special payments is deducted from their own tax base.
constexpr int kSVSZAbzugAb = 199701;
// Below this effective rate the statutory severance was taxed by the multiplier of monthly pays.
constexpr double kSechsProzent = 6.0;

bool Im2001(int period) { return period >= 200101 && period <= 200112; }

// For the cells that show 0 where the amount would be negative.
double NichtNegativ(double value) { return std::max(value, 0.0); }

BemessungRow& Add(Rows& rows, std::string label, std::initializer_list<Cell> cells = {}) {
    BemessungRow& row = rows.emplace_back();
    row.label = std::move(label);
    for (const auto& [column, value] : cells) row.amounts[static_cast<std::size_t>(column - 2)] = value;
    return row;
}

void Set(BemessungRow& row, int column, double value) { row.amounts[static_cast<std::size_t>(column - 2)] = value; }

void Empty(Rows& rows) { rows.emplace_back(); }

void Header(Rows& rows, const char* label, std::array<std::string, 4> headings) {
    BemessungRow& row = Add(rows, label);
    row.header = true;
    row.headings = std::move(headings);
}

// The text with the rate to two decimals and a point, whatever the program's locale: "4.50%".
std::string Prozent(const char* text, double rate) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rate, std::chars_format::fixed, 2);
    return std::string(text) + std::string(buffer, result.ptr) + "%";
}

// The SV on current pay without its parts that have rows of their own.
double SVLfdOhneTeile(const CTarvCalc& c) {
    return c.SVLfd - c.SVKueentLfd - c.SVVergleichLfd - c.SVZusatz4 - c.SVPensionsabfindung;
}

void Sozialversicherung(const CTarvCalc& c, Rows& rows) {
    Header(rows, "Sozialversicherung", {"Bem. lfd", "SV lfd", "Bem. SZ", "SV SZ"});
    const int p = c.ParamZeitraum;
    const double sv = SVLfdOhneTeile(c);
    if (c.SVBemessungLfd != 0 || sv != 0) Add(rows, "Bezug", {{2, c.SVBemessungLfd}, {3, sv}});
    if (c.SVDGUebernahme > 0) Add(rows, "DN-Anteile trägt DG (20%-Regelung)", {{3, c.SVDGUebernahme}});
    // The fee is charged with November's pay, in the years it existed.
    if (c.Monat == calc_legal::kECardMonat && c.Jahr >= calc_legal::kECardAbJahr)
        Add(rows, "Service Entgelt e-Card", {{3, c.eCardBetrag}});
    if (c.SVSZ != 0) Add(rows, "Sonderzahlungen", {{4, c.SVSZBemessungGesamt}, {5, c.SVSZ}});
    if (c.SVSZBuak > 0) Add(rows, "Urlaubszuschuss Buak", {{4, c.SVSZBemessungBuak}, {5, c.SVSZBuak}});
    // The calculator keeps no base of its own for this part.
    if (c.SVSZUeberhangEinmalig > 0)
        Add(rows, "Sonderzahlung einmalig (SV SZ)", {{4, 0.0}, {5, c.SVSZUeberhangEinmalig}});
    if (c.SVZusatz1 > 0) Add(rows, "Sonderzahlung einmalig SV laufend", {{2, c.SVBemessungZusatz1}, {3, c.SVZusatz1}});
    if (p < kRecht2001Ab && c.SVZusatz2 + c.SVSZUAUEJahresviertel > 0) {
        Add(rows, "UA/UE innerhalb Jahresviertel",
            {{2, c.SVBemessungZusatz2},
             {3, c.SVZusatz2},
             {4, c.SVSZBemessungUAUEJahresviertel},
             {5, c.SVSZUAUEJahresviertel}});
    }
    if (p < kRecht2001Ab && c.SVZusatz3 + c.SVSZUAUEUeberhang > 0) {
        Add(rows, "UA/UE mit Tarif LSt SV laufend",
            {{2, c.SVBemessungZusatz3}, {3, c.SVZusatz3}, {4, c.SVSZBemessungUAUEUeberhang}, {5, c.SVSZUAUEUeberhang}});
    }
    if (c.KueentGesamt != 0) {
        BemessungRow& row = Add(rows, "Kündigungsentschädigung", {{2, c.KueentSVBemessung}, {3, c.SVKueentLfd}});
        if (c.KueentSVSZBemessung > 0) {
            Set(row, 4, c.KueentSVSZBemessung);
            Set(row, 5, c.KueentSVSZ);
        }
    }
    if (c.VergleichBetrag != 0) {
        BemessungRow& row = Add(rows, "Vergleichszahlung", {{2, c.VergleichSVBemessung}, {3, c.SVVergleichLfd}});
        if (c.VergleichSVSZBemessung > 0) {
            Set(row, 4, c.VergleichSVSZBemessung);
            Set(row, 5, c.VergleichSVSZ);
        }
    }
    if (c.BPKueent > 0) {
        Add(rows, "SZ mit Belastungsprozentsatz",
            {{2, c.SVBemessungZusatz4}, {3, c.SVZusatz4}, {4, c.SVSZBemessungKueent}, {5, c.SVSZKueent}});
    }
    Empty(rows);
}

// The wage-tax base of current pay as the tariff taxes it: the calculator's base with the parts
// it adds for the tax.
double LStBemessungLaufend(const CTarvCalc& c) {
    double base = c.LStBemessung + c.LStBemessungZusatz + c.VergleichTarif + c.KueentTarif + c.SozialplanTarif +
                  c.PensionsabfindungTarif;
    if (c.ParamZeitraum >= kRecht2001Ab) base += c.FrwAbfertigungTarif;
    if (c.Landarbeiter != 0) base -= c.LandarbeiterfreibetragAnteilig;
    return base;
}

void LohnsteuerLaufend(const CTarvCalc& c, Rows& rows) {
    Header(rows, "Lohnsteuer laufender Bezug", {" ", " ", "Bemessung", "LSt"});
    const int p = c.ParamZeitraum;
    const bool ab2001 = p >= kRecht2001Ab;

    // The month's special payments leave the pay, except what the calculator taxes with it.
    double bezug = c.Bruttobezug - c.SZAnteilMonat - c.GetAufwandLStpflichtigGesamt();
    if (ab2001) bezug += c.ErsatzBrutto1Bezug + c.KueentGesamt + c.VergleichBetrag + c.BuakSvDn;
    Add(rows, "Bezug", {{3, bezug}});
    if (c.SachbezugGesamt != 0) Add(rows, "  + Sachbezug", {{3, c.SachbezugGesamt}});
    if (c.LStBemessungZusatz > 0) Add(rows, "  + 1/6 Überhang (Verbess.-,Erfinderpr.)", {{3, c.LStBemessungZusatz}});
    const double ueberhang = c.UeberhangSZ + c.UeberhangSZVarTab401 + c.UeberhangSZVarTab402 + c.UeberhangSZVarTab302;
    if (ueberhang > 0) Add(rows, c.Buak != 0 ? "  + Zwölftelüberhang" : "  + Sechstelüberhang", {{3, ueberhang}});
    if (c.LStfrei != 0) Add(rows, "  - Lohnsteuerfreibetrag", {{3, c.CalcLStFreibetrag()}});
    if (c.Pendlerpauschale != 0) {
        CTarvCalc copy = c;  // the getter recomputes the allowance into the calculator
        Add(rows, "  - Pendlerpauschale", {{3, copy.GetPendlerpauschaleAnteilig()}});
    }
    if (c.Gewerkschaft != 0) Add(rows, "  - Gewerkschaftsbeitrag", {{3, c.Gewerkschaft}});
    if (c.SVLfd + c.eCardBetrag > 0) {
        // The pension settlement's SV leaves as well: the calculator adds it back into the base,
        // and the part of the settlement taxed with current pay is counted below without it.
        Add(rows, "  - Sozialversicherung lfd.", {{3, c.SVLfd + c.eCardBetrag - c.SVZusatz4 - c.SVPensionsabfindung}});
    }
    const double fiktiv = c.SVSZRegulaerPauschaliert + c.SVSZVarTab302Pauschaliert;
    if (fiktiv > 0) Add(rows, "  + SV Sonderzahlung fiktiv", {{3, fiktiv}});
    const double svSZRest = c.SVSZ - c.SVSZSechstelRegulaer - c.SVSZSechstelVarTab302;
    if (p < kSVSZAbzugAb && svSZRest > 0) Add(rows, "  - SV Sonderzahlung", {{3, svSZRest}});
    // The SV of a free profit share lowers no base and stays out.
    const double svSZUeberhang = SVSZAbzugLaufend(c);
    if (svSZUeberhang > 0) Add(rows, "  - SV Sonderzahlung", {{3, svSZUeberhang}});
    if (c.PraemieLStFreiGesamt > 0) Add(rows, "  - Prämien lohnsteuerfrei", {{3, c.PraemieLStFreiGesamt}});
    if (c.Landarbeiter != 0) Add(rows, "  - Landarbeiterfreibetrag", {{3, c.LandarbeiterfreibetragAnteilig}});
    if (c.LStfrei68Zuschlaege > 0) Add(rows, "  - Lohnsteuerfrei lt. § 68 (1)", {{3, c.LStfrei68Zuschlaege}});
    if (c.LStfrei68Ueberstunden > 0) Add(rows, "  - Lohnsteuerfrei lt. § 68 (2)", {{3, c.LStfrei68Ueberstunden}});
    const double aufwand = c.GetAufwandLStpflichtigGesamt();
    if (aufwand > 0) Add(rows, "  + Aufwandentschädigung LSt.SV.pflichtig", {{3, aufwand}});
    if (c.FrwAbfertigungTarif > 0) {
        Add(rows, "  + Frw. Abfertigung mit Tariflohnsteuer", {{3, NichtNegativ(c.FrwAbfertigungTarif)}});
    }
    if (c.SozialplanTarif > 0) Add(rows, "  + Sozialplan LSt. lfd.", {{3, c.SozialplanTarif}});
    if (!Im2001(p) && c.PensionsabfindungTarif > 0) {
        Add(rows, "  + Pensionsabfindung LSt. lfd.", {{3, c.PensionsabfindungTarif}});
    }
    // In 2001 a quarter of the settlement taxed with current pay stayed tax-free.
    if (Im2001(p) && c.PensionsabfindungFrei > 0) {
        Add(rows, "   Pensionabfindung gesamt", {{3, c.Pensionsabfindung}});
        if (c.SVPensionsabfindung > 0) {
            Add(rows, "  - SV für Pensionsabfindung", {{3, c.SVPensionsabfindung}});
            Add(rows, "   Bemessungsgrundlage 1/4 steuerfrei", {{3, c.Pensionsabfindung - c.SVPensionsabfindung}});
        }
        Add(rows, "   - Steuerfreies 1/4 der PA", {{3, c.PensionsabfindungFrei}, {4, c.PensionsabfindungTarif}});
    }
    if (c.KueentFrei > 0) Add(rows, "  - Kündigungsentsch. LSt. frei ", {{3, c.KueentFrei}});
    if (c.VergleichSVSZ > 0) Add(rows, "  - Vergleich SV SZ ", {{3, c.VergleichSVSZ}});
    if (c.VergleichSVFixTeil > 0) {
        Add(rows, "  + Vergleich SV Anteil LSt. fester Steuersatz ", {{3, c.VergleichSVFixTeil}});
    }
    if (c.VergleichFixTeil > 0) Add(rows, "  - Vergleichszahlung fester Steuersatz", {{3, c.VergleichFixTeil}});
    if (c.VergleichFrei > 0) Add(rows, "  - Vergleichszahlung LSt. frei ", {{3, c.VergleichFrei}});

    Set(rows.back(), 4, LStBemessungLaufend(c));
    // From 2019 the Familienbonus Plus comes off the tariff's tax: the base row shows the tax
    // before it, the rows below take it off.
    if (p >= kFamilienbonusAb && c.Familienbonus > 0) {
        Set(rows.back(), 5, RoundValue(c.LSt + c.Familienbonus, 2));
        Add(rows, "  - Familienbonus Plus", {{5, c.Familienbonus}});
        Add(rows, "Lohnsteuer nach Familienbonus Plus", {{5, c.LSt}});
    } else {
        Set(rows.back(), 5, c.LSt);
    }
    Empty(rows);
}

void LohnsteuerSonderzahlung(const CTarvCalc& c, Rows& rows) {
    Header(rows, "Lohnsteuer Sonderzahlung", {" ", " ", "Bemessung", "LSt"});
    const int p = c.ParamZeitraum;
    const char* ueberhang = c.Buak != 0 ? "  - Zwölftelüberhang" : "  - Sechstelüberhang";

    // The regular special payments within the annual sixth.
    double regulaer = c.GetUrlaubsgeld() + c.SZVarTab001 + c.SZVarTab400;
    if (p >= kRecht2001Ab) regulaer += c.ErsatzDavonSz;
    if (regulaer > 0 && c.GetLStSZ() > 0 && c.LStSZRegulaer > 0) {
        Add(rows, "Sonstige Bezüge § 67 (1,2) (SV SZ)", {{4, NichtNegativ(RoundValue(regulaer, 2))}});
        if (c.UeberhangSZ > 0) Add(rows, ueberhang, {{4, c.UeberhangSZ}});
        if (p >= kSVSZAbzugAb) {
            const double sv = RoundValue(c.SVSZSechstelRegulaer, 2);
            if (sv > 0) Add(rows, "  - Sozialversicherung", {{4, sv}});
            if (c.SVSZRegulaerPauschaliert > 0) {
                Add(rows, "  - SV Sonderzahlung fiktiv", {{4, c.SVSZRegulaerPauschaliert}});
            }
        }
        const double freibetrag = RoundValue(c.SZFreibetragOffen, 2);
        if (freibetrag > 0) Add(rows, "  - Freibetrag § 67 (1) EStG", {{4, freibetrag}});
        Add(rows, "Sonstige Bezüge § 67 (1,2)",
            {{4, NichtNegativ(c.LStSZBemRegulaer)}, {5, NichtNegativ(c.LStSZRegulaer)}});
        Empty(rows);
    }

    if (c.SZVarTab402 > 0) {
        Add(rows, "SZ einmalig (SV frei)", {{4, NichtNegativ(c.SZVarTab402)}});
        if (c.UeberhangSZVarTab402 > 0) Add(rows, "  -   Sechstelüberhang", {{4, c.UeberhangSZVarTab402}});
        if (c.SZFreibetragNachVarTab401 != 0) {
            Add(rows, "  -   Freibetrag § 67 (1) EStG", {{4, c.SZFreibetragNachVarTab401}});
        }
        Add(rows, "SZ einmalig (SV frei) Bemessung und LSt",
            {{4, c.LStSZBemEinmaligSVFrei}, {5, NichtNegativ(c.LStSZEinmaligSVFrei)}});
        Empty(rows);
    }

    if (c.SZVarTab401 > 0) {
        Add(rows, "SZ einmalig (SV laufend)", {{4, NichtNegativ(c.SZVarTab401)}});
        if (c.UeberhangSZVarTab401 > 0) Add(rows, "  - Sechstelüberhang", {{4, c.UeberhangSZVarTab401}});
        // Its SV is deducted whole; the part of the SV that falls on the overhang comes back.
        if (c.SVSZUeberhangEinmalig > 0) Add(rows, "  + SV Sonderzahlung", {{4, c.SVSZUeberhangEinmalig}});
        if (c.SVZusatz1 > 0) Add(rows, "  - Sozialversicherung", {{4, c.SVZusatz1}});
        if (c.SZFreibetragNachVarTab400 != 0) {
            Add(rows, "  - Freibetrag § 67 (1) EStG", {{4, c.SZFreibetragNachVarTab400}});
        }
        Add(rows, "SZ einmalig (SV laufend) Bemessung und LSt",
            {{4, c.LStSZBemEinmaligSVLfd}, {5, NichtNegativ(c.LStSZEinmaligSVLfd)}});
        Empty(rows);
    }

    if (c.LStSZBuak != 0) {
        Add(rows, "Sonstige Bezüge § 67 (5) (Buak)", {{4, c.BuakSvDnSz + c.SZVarTab000Buak}});
        Add(rows, "  - Sozialversicherung", {{4, c.SVSZBuak}});
        Add(rows, "Sonstige Bezüge § 67 (5) (Buak)", {{4, c.LStSZBemBuak}, {5, c.LStSZBuak}});
    }
}

void VergleichFesterSteuersatz(const CTarvCalc& c, Rows& rows) {
    BemessungRow& row = Add(rows, "Vergleichszahlung fester Steuersatz", {{3, NichtNegativ(c.VergleichFixTeil)}});
    if (c.VergleichSVFixTeil == 0) {
        Set(row, 5, c.VergleichLSt);
        return;
    }
    const double sv = RoundValue(c.VergleichSVFixTeil, 2);
    Add(rows, "  - Vergleich SV Anteil fester Steuersatz",
        {{3, sv}, {4, c.VergleichFixTeil - sv}, {5, c.VergleichLSt}});
}

void GesetzlicheAbfertigung(const CTarvCalc& c, Rows& rows) {
    const double base = c.LStSZBemGesAbfertigung;
    const double tax = c.LStSZGesAbfertigung;
    Add(rows, "Gesetzliche Abfertigung", {{4, NichtNegativ(base)}, {5, tax}});
    // Without a base there is no rate; the rate is compared as shown, so that 6 % stays 6 %.
    if (base <= 0) return;
    const double rate = RoundValue(tax / base * 100, 2);
    if (rate < kSechsProzent) Add(rows, Prozent("Berechnet n. Vervielfachermethode ", rate));
}

void UrlaubsabfindungVor2001(const CTarvCalc& c, Rows& rows) {
    const double uaue = c.UAUEJahresviertel + c.UAUEUeberhang;
    if (uaue != 0) Add(rows, "Urlaubsabfindung/-entschädigung brutto", {{2, NichtNegativ(uaue)}});
    if (c.FrwAbfertigung != 0) {
        BemessungRow& row = Add(rows, "Freiwillige Abfertigung brutto", {{2, NichtNegativ(c.FrwAbfertigung)}});
        if (uaue != 0) Set(row, 3, uaue + c.FrwAbfertigung);
    }
    if (c.UAUEJahresviertel != 0) {
        Add(rows, "UA/UE innerhalb Jahresviertel", {{4, NichtNegativ(c.UAUEJahresviertel)}});
        if (c.SVZusatz2 != 0) Add(rows, "  -   Sozialversicherung", {{4, c.SVZusatz2}});
        if (c.SVSZUAUEJahresviertel != 0) Add(rows, "  -   Sozialversicherung SZ", {{4, c.SVSZUAUEJahresviertel}});
        Add(rows, "UA/UE Bemessung und LSt 6%", {{4, c.LStSZBemUAUE}, {5, c.LStSZUAUE}});
        Empty(rows);
    }
    if (c.UAUEUeberhang > 0) {
        Add(rows, "UA/UE mit Tariflohnsteuer", {{4, NichtNegativ(c.UAUEUeberhang)}});
        if (c.SVZusatz3 != 0) Add(rows, "  -   Sozialversicherung", {{4, c.SVZusatz3}});
        if (c.SVSZUAUEUeberhang != 0) Add(rows, "  -   Sozialversicherung SZ", {{4, c.SVSZUAUEUeberhang}});
        Add(rows, "UA/UE Bemessung Tarif", {{4, c.LStSZBemTarif - c.FrwAbfertigungTarif}});
        Empty(rows);
    }
}

void Jahresviertel(const CTarvCalc& c, Rows& rows) {
    if (c.FrwAbfertigungViertel <= 0) return;
    Add(rows, "Jahresviertel", {{3, c.Jahresviertel}});
    if (c.ParamZeitraum < kRecht2001Ab) {
        Add(rows, "durch UA/UE verbraucht", {{3, c.UAUEJahresviertel}});
        Add(rows, "Rest für Frw. Abfertigung", {{3, c.JahresviertelRest}});
    }
    Add(rows, "Frw. Abfertigung innerhalb Jahresviertel", {{4, c.FrwAbfertigungViertel}});
    Empty(rows);
}

void FreiwilligeAbfertigung(const CTarvCalc& c, Rows& rows) {
    Add(rows, "Dienstzeit beim Dienstgeber", {{2, static_cast<double>(c.JahreGesamt - c.Jahrebisher)}});
    Add(rows, "Vordienstzeiten", {{2, static_cast<double>(c.Jahrebisher)}});
    Add(rows, "Dienstzeiten gesamt", {{2, static_cast<double>(c.JahreGesamt)}});
    char monate[64];
    std::snprintf(monate, sizeof monate, "daher %d/12 des laufenden Bezugs", c.AbfertigungMonate);
    Add(rows, monate, {{3, c.AbfertigungMonate * c.Jahresviertel / 3}});
    Add(rows, "  -  Gesetzliche Abfertigung", {{3, c.GesAbfertigung2}});
    if (c.ErhalteneAbfertigung > 0) Add(rows, "  -  Abfertigung Vordienstzeiten", {{3, c.ErhalteneAbfertigung}});
    if (c.FrwAbfertigungAnspruch > 0) Add(rows, "Frw. Abfertigung § 67 (6) 2. Satz", {{4, c.FrwAbfertigungAnspruch}});
    Empty(rows);
    Add(rows, "Frw. Abfertigung § 67 (6) 1. u. 2. Satz", {{4, c.LStSZBemAbfertigung}, {5, c.LStSZAbfertigung}});
}

void SonstigeMitTarif(const CTarvCalc& c, Rows& rows) {
    if (c.ParamZeitraum < kRecht2001Ab && c.LStSZTarif > 0) {
        Add(rows, "Sonst. Bez. mit Tariflohnsteuer (z.B.UA/UE)",
            {{4, NichtNegativ(c.LStSZBemTarif - c.FrwAbfertigungTarif)}});
        Add(rows, "Frw. Abfertigung mit Tariflohnsteuer", {{4, NichtNegativ(c.FrwAbfertigungTarif)}});
        Add(rows, "Summe mit Tariflohnsteuer", {{4, NichtNegativ(c.LStSZBemTarif)}, {5, NichtNegativ(c.LStSZTarif)}});
    }
    Empty(rows);
}

void Praemien(const CTarvCalc& c, Rows& rows) {
    Add(rows, "Verbesserungsvorschlag, Erfinderprämie", {{4, NichtNegativ(c.LStSZBemPraemien)}, {5, c.LStSZPraemien}});
    Empty(rows);
}

void BelastungSozialplanPension(const CTarvCalc& c, Rows& rows) {
    if (c.LStSZKueent != 0) {
        Add(rows, Prozent("Belastungsproz. § 67 (8) a EStG ", c.Belastungsprozentsatz),
            {{4, c.LStSZBemKueent}, {5, c.LStSZKueent}});
    }
    if (c.Sozialplan > 0) {
        Add(rows, "Sozialplan § 67 (8) EStG");
        if (c.SozialplanViertel > 0) {
            Add(rows, "   Bemessung LSt. fester Steuersatz ",
                {{2, c.SozialplanViertel}, {3, c.SozialplanSechsProzent}});
        }
        const double halbTarif = c.Sozialplan - c.SozialplanViertel - c.SozialplanTarif - c.SozialplanTarifAlt;
        Add(rows, "   Bemessung LSt. 1/2 Tariflohnsteuer ",
            {{2, halbTarif},
             {3, c.LStSZSozialplan - c.SozialplanSechsProzent},
             {4, c.SozialplanTarif},
             {5, c.LStSZSozialplan}});
        if (c.Pensionsabfindung > 0) Empty(rows);
    }
    const bool mitLaufendem = c.PensionsabfindungTarif > 0 && c.ParamZeitraum >= kRecht2001Ab;
    if (!mitLaufendem && c.Pensionsabfindung > 0) {
        const std::size_t title = rows.size();
        Add(rows, "Pensionsabfindung § 67 (8) e EStG");
        if (c.PensionsabfindungViertel > 0) {
            Add(rows, "   Bemessung LSt. fester Steuersatz ",
                {{2, c.PensionsabfindungViertel}, {3, c.PensionsabfindungSechsProzent}});
        } else {
            Add(rows, "   Bemessung LSt. 1/2 Tariflohnsteuer ",
                {{3, c.LStSZBemPensionsabfindung - c.PensionsabfindungTarif}});
            Add(rows, " - SV Pensionsabfindung", {{3, c.SVPensionsabfindung}});
        }
        while (rows.size() < title + 3) Empty(rows);
        BemessungRow& sum = rows[title + 2];
        Set(sum, 4, c.Pensionsabfindung - c.PensionsabfindungTarif - c.SVPensionsabfindung);
        Set(sum, 5, c.LStSZPensionsabfindung - c.PensionsabfindungSechsProzent);
    }
}

}  // namespace

bool IsCalculationPresent(const CTarvCalc& calc) {
    CTarvCalc copy = calc;
    return copy.CalcBruttobezug(false) != 0 || calc.Unterbrechung != 0;
}

std::vector<BemessungRow> BuildBemessungRows(const CTarvCalc& c) {
    Rows rows;
    const int p = c.ParamZeitraum;
    if (c.SVLfd + c.eCardBetrag != 0 || c.GetSVGesamt() != 0) Sozialversicherung(c, rows);
    if (c.LSt != 0) LohnsteuerLaufend(c, rows);
    if (c.GetLStSZ() > 0 || c.LStSZBuak != 0) LohnsteuerSonderzahlung(c, rows);
    if (c.VergleichFixTeil > 0) VergleichFesterSteuersatz(c, rows);
    if (c.GesAbfertigung2 != 0 || c.LStSZBemGesAbfertigung != 0 || c.LStSZGesAbfertigung != 0) {
        GesetzlicheAbfertigung(c, rows);
    }
    const bool uaueVor2001 = p < kRecht2001Ab && c.UAUEJahresviertel != 0;
    if (uaueVor2001) UrlaubsabfindungVor2001(c, rows);
    const bool abfertigung = c.FrwAbfertigung > 0;
    if (abfertigung || uaueVor2001) Jahresviertel(c, rows);
    if (abfertigung) FreiwilligeAbfertigung(c, rows);
    if (abfertigung || uaueVor2001) SonstigeMitTarif(c, rows);
    if (c.SZVarTab403 > 0 || c.LStSZBemPraemien > 0) Praemien(c, rows);
    if (c.Pensionsabfindung != 0 || c.LStSZKueent != 0 || c.Sozialplan != 0 || c.LStSZSozialplan != 0 ||
        c.LStSZPensionsabfindung != 0) {
        BelastungSozialplanPension(c, rows);
    }
    return rows;
}
