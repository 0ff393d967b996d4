#include "payroll_app/reports/EmployerContributionTotals.h"

#include <algorithm>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"

namespace {

// The provident fund is the "BV-Kasse" from 2010, the "MV-Kasse" before.
constexpr int kBVKasseAb = 2010;
// From 2011 the fund's pay leaves the DB base when the fund paid no DB itself.
constexpr int kDbOhneBuakBezugAb = 2011;

// Gross pay as the month's totals count it; forming it rewrites fields of the calculator.
double Bruttobezug(const CTarvCalc& c) {
    CTarvCalc copy(c);
    return copy.CalcBruttobezug(false);
}

}  // namespace

DgaAmounts& DgaAmounts::operator+=(const DgaAmounts& o) {
    dnBem += o.dnBem, dnSv += o.dnSv, swBem += o.swBem, sw += o.sw, dgBem += o.dgBem, dg += o.dg;
    svBuak += o.svBuak, n80 += o.n80, bvBem += o.bvBem, bv += o.bv;
    dbBem += o.dbBem, db += o.db, dzBem += o.dzBem, dz += o.dz, faBuak += o.faBuak, lst += o.lst;
    kommBem += o.kommBem, komm += o.komm, kommBuak += o.kommBuak, ubahn += o.ubahn;
    brutto += o.brutto, aufwand += o.aufwand, sachbezug += o.sachbezug;
    return *this;
}

void AddDgaMonth(DgaTotals& totals, const CTarvCalc& c) {
    DgaAmounts a;
    a.dnBem = c.SVBemessungZusatz3 + c.SVBemessungZusatz2 + c.SVBemessungZusatz4 + c.SVBemessungZusatz1 +
              c.SVSZBemessungGesamt + c.SVBemessungLfd + c.VergleichSVSZBemessung + c.VergleichSVBemessung +
              c.KueentSVSZBemessung + c.KueentSVBemessung;
    a.dnSv = c.GetSVGesamt();
    a.swBem = c.SwRest;
    a.sw = c.SwBeitrag;
    a.dgBem = c.DGSVBemessung + c.VergleichSVSZBemessung + c.KueentSVSZBemessung;
    a.dg = c.DGSV + c.DGSVSZ;
    a.svBuak = c.BuakSvDgSz + c.BuakSvDg + c.BuakSvDnSz + c.BuakSvDn;
    a.n80 = c.N80Betrag;
    a.bvBem = c.MVBemessung;
    a.bv = c.MVBeitrag;
    a.dbBem = c.DBBemessung;
    if (c.BuakDb == 0 && c.ZeitraumJahr >= kDbOhneBuakBezugAb) a.dbBem -= c.BuakBezug + c.BuakBezugSz;
    a.db = c.DB;
    if (c.DZpflichtig == 1) a.dzBem = c.DBBemessung;
    a.dz = c.DZ;
    a.faBuak = c.BuakDz + c.BuakDb;
    // The current wage tax holds the tax on the tariff-taxed parts as well.
    a.lst = c.GetLStSZ() + c.LStSonstBezuege + c.LSt;
    a.kommBem = c.KommStBemessung;
    a.komm = c.KommSt;
    a.kommBuak = c.BuakKommSt;
    a.ubahn = c.UBahnAbgabe;
    a.brutto = Bruttobezug(c);
    a.aufwand = c.GetAufwandLStfreiGesamt();
    a.sachbezug = c.GetLohnart(3, CTarvCalc::kZeilen);
    totals.amounts += a;
    if (c.DBpflichtig == 1) totals.dbLiable = true;
    if (c.DZpflichtig == 1) totals.dzLiable = true;
    if (c.Kompflichtig == 1) totals.kommLiable = true;
    ++totals.rows;
}

DgaAmounts DgaRecalculationChange(const CTarvCalc& c) {
    DgaAmounts d;
    d.dnBem = c.AufrollungSVSZBemneu + c.AufrollungSVBemneu - c.AufrollungSVSZBemalt - c.AufrollungSVBemalt;
    d.dnSv = c.AufrollungSVSZneu + c.AufrollungSVneu - c.AufrollungSVSZalt - c.AufrollungSValt;
    d.swBem = c.AufrollungSwBemneu - c.AufrollungSwBemalt;
    d.sw = c.AufrollungSwneu - c.AufrollungSwalt;
    d.dgBem = c.AufrollungDGSVSZBemneu + c.AufrollungDGSVBemneu - c.AufrollungDGSVSZBemalt - c.AufrollungDGSVBemalt;
    d.dg = c.AufrollungDGSVneu + c.AufrollungDGSVSZneu - c.AufrollungDGSValt - c.AufrollungDGSVSZalt;
    d.svBuak = c.AufrollungSVBuakneu - c.AufrollungSVBuakalt;
    d.n80 = c.AufrollungN80Neu - c.AufrollungN80Alt;
    d.bvBem = c.AufrollungMVKasseBemneu - c.AufrollungMVKasseBemalt;
    d.bv = c.AufrollungMVKasseneu - c.AufrollungMVKassealt;
    d.dbBem = c.AufrollungDBBemneu - c.AufrollungDBBemalt;
    d.db = c.AufrollungDBneu - c.AufrollungDBalt;
    d.dzBem = c.AufrollungDZBemneu - c.AufrollungDZBemalt;
    d.dz = c.AufrollungDZneu - c.AufrollungDZalt;
    // Both fund pairs, as the month's fund row adds both fund amounts.
    d.faBuak = c.AufrollungDbBuakneu - c.AufrollungDbBuakalt + c.AufrollungDzBuakneu - c.AufrollungDzBuakalt;
    d.lst = c.AufrollungLStSZneu + c.AufrollungLStneu - c.AufrollungLStSZalt - c.AufrollungLStalt;
    d.kommBem = c.AufrollungKomstBemneu - c.AufrollungKomstBemalt;
    d.komm = c.AufrollungKomstneu - c.AufrollungKomstalt;
    d.kommBuak = c.AufrollungKommStBuakneu - c.AufrollungKommStBuakalt;
    d.ubahn = c.AufrollungUBahnneu - c.AufrollungUBahnalt;
    d.brutto = c.AufrollungBruttoneu - c.AufrollungBruttoalt;
    d.aufwand = c.AufrollungAufwandLStFreineu - c.AufrollungAufwandLStFreialt;
    d.sachbezug = c.AufrollungSachbezugneu - c.AufrollungSachbezugalt;
    return d;
}

BagatellParameters BagatellParametersOf(const CTarvCalc& c) {
    return {c.DBFreibetragGrenze, c.DBFreibetrag, c.DBProzent, c.DZProzent, c.KommStProzent};
}

bool IsBagatellApplicable(const DgaTotals& totals, const BagatellParameters& p) {
    const DgaAmounts& a = totals.amounts;
    return a.dbBem <= p.grenze || a.dzBem <= p.grenze || a.kommBem <= p.grenze;
}

void ApplyBagatell(DgaTotals& totals, const BagatellParameters& p, bool neufoeg) {
    DgaAmounts& a = totals.amounts;
    for (double* base : {&a.dbBem, &a.dzBem, &a.kommBem}) {
        if (*base <= p.grenze) *base = std::max(*base - p.abzug, 0.0);
    }
    a.db = a.dz = a.komm = 0;
    if (!neufoeg) {
        if (totals.dbLiable) a.db = RoundValue(p.dbRate * a.dbBem * 0.01, 2);
        if (totals.dzLiable) a.dz = RoundValue(p.dzRate * a.dzBem * 0.01, 2);
    }
    if (totals.kommLiable) a.komm = RoundValue(p.kommRate * a.kommBem * 0.01, 2);
}

int DgaOptionalRows::Bits() const { return (svBuak ? 1 : 0) | (faBuak ? 2 : 0) | (kommBuak ? 4 : 0); }

DgaOptionalRows DgaOptionalRowsOf(const DgaAmounts& t, const CTarvCalc* r) {
    DgaOptionalRows o;
    o.sw = t.swBem != 0;
    o.svBuak = t.svBuak != 0;
    o.n80 = t.n80 != 0;
    o.faBuak = t.faBuak != 0;
    o.kommBuak = t.kommBuak != 0;
    if (r != nullptr) {
        o.svBuak = o.svBuak || r->AufrollungSVBuakalt != 0 || r->AufrollungSVBuakneu != 0;
        o.n80 = o.n80 || r->AufrollungN80Alt != 0 || r->AufrollungN80Neu != 0;
        o.faBuak = o.faBuak || r->AufrollungDzBuakalt != 0 || r->AufrollungDzBuakneu != 0 ||
                   r->AufrollungDbBuakalt != 0 || r->AufrollungDbBuakneu != 0;
        o.kommBuak = o.kommBuak || r->AufrollungKommStBuakalt != 0 || r->AufrollungKommStBuakneu != 0;
    }
    return o;
}

std::vector<DgaLine> DgaTotalLines(const DgaAmounts& a, const DgaOptionalRows& o, int year) {
    const std::string kasse = year >= kBVKasseAb ? "BV-Kasse" : "MV-Kasse";
    const std::string buak = "von Buak bezahlt";
    const double svSumme = a.dnSv + a.sw + a.dg - a.svBuak + a.n80 + a.bv;
    const double faSumme = a.lst + a.db + a.dz - a.faBuak;
    const double gemSumme = a.komm + a.ubahn - a.kommBuak;
    const double svDg = a.dg + a.sw;
    const double gesamt = a.brutto + a.aufwand + a.sachbezug + svDg + a.n80 + a.bv + a.db + a.dz + a.komm + a.ubahn;
    std::vector<DgaLine> l;
    l.push_back({"Sozialversicherung", "Dienstnehmeranteil", a.dnBem, a.dnSv, {}});
    if (o.sw) l.push_back({"", "Schlechtwetter A(13)", a.swBem, a.sw, {}});
    l.push_back({"", "Dienstgeberanteil", a.dgBem, a.dg, {}});
    if (o.svBuak) l.push_back({"", buak, {}, -a.svBuak, {}});
    if (o.n80) l.push_back({"", "Auflösungsabgabe", {}, a.n80, {}});
    l.push_back({"", kasse, a.bvBem, a.bv, svSumme});
    l.push_back({});
    l.push_back({"Finanzamt", "Dienstgeberbeitrag (DB)", a.dbBem, a.db, {}});
    l.push_back({"", "Zuschlag zum DB (DZ)", a.dzBem, a.dz, {}});
    if (o.faBuak) l.push_back({"", buak, {}, -a.faBuak, {}});
    l.push_back({"", "Abzuführende Lohnsteuer", {}, a.lst, faSumme});
    l.push_back({});
    l.push_back({"Gemeinde", "Kommunalsteuer", a.kommBem, a.komm, {}});
    if (o.kommBuak) l.push_back({"", buak, {}, -a.kommBuak, {}});
    l.push_back({"", "U-Bahn Steuer", {}, a.ubahn, gemSumme});
    l.push_back({});
    l.push_back({"Gesamt Kosten", "Bruttobezug", {}, a.brutto, {}});
    l.push_back({"", "Aufwandsentschädigung", {}, a.aufwand, {}});
    l.push_back({"", "Sachbezug", {}, a.sachbezug, {}});
    l.push_back({"", "SV-Dienstgeberanteil", {}, svDg, {}});
    if (o.n80) l.push_back({"", "Auflösungsabgabe", {}, a.n80, {}});
    l.push_back({"", kasse, {}, a.bv, {}});
    l.push_back({"", "Finanzamt (ohne Lohnsteuer)", {}, a.db + a.dz, {}});
    l.push_back({"", "Gemeinde", {}, a.komm + a.ubahn, gesamt});
    return l;
}

EmployerLevyValues& EmployerLevyValues::operator+=(const EmployerLevyValues& o) {
    svDn += o.svDn, svDg += o.svDg, n80 += o.n80, bv += o.bv, lst += o.lst, db += o.db, dz += o.dz;
    komm += o.komm, ubahn += o.ubahn, brutto += o.brutto, sachbezug += o.sachbezug, aufwand += o.aufwand;
    return *this;
}

EmployerLevyValues EmployerLevyValuesOf(const CTarvCalc& c) {
    EmployerLevyValues v;
    v.svDn = c.GetSVGesamt();
    v.svDg = c.DGSV + c.DGSVSZ + c.SwBeitrag;
    v.n80 = c.N80Betrag;
    v.bv = c.MVBeitrag;
    v.lst = c.LSt + c.GetLStSZ() + c.LStSonstBezuege;
    v.db = c.DB;
    v.dz = c.DZ;
    v.komm = c.KommSt;
    v.ubahn = c.UBahnAbgabe;
    v.brutto = Bruttobezug(c);
    v.sachbezug = c.GetLohnart(3, CTarvCalc::kZeilen);
    v.aufwand = c.GetAufwandLStfreiGesamt();
    return v;
}
