#include "payroll_app/reports/EmployerContributionTotals.h"

#include <algorithm>
#include <initializer_list>

#include "payroll_app/core/calc/CTarvCalc.h"

namespace {

// The provident fund is the "BV-Kasse" from 2010, the "MV-Kasse" before.
constexpr int kBVKasseAb = 2010;
// From 2011 the fund's pay leaves the DB base when the fund paid no DB itself.
constexpr int kDbOhneBuakBezugAb = 2011;

// The exact sum of a month's parts (a minus sign takes a part off).
ShareSum Sum(std::initializer_list<double> parts) {
    ShareSum sum;
    for (const double part : parts) sum.Add(part);
    return sum;
}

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
    a.dnBem = Sum({c.SVBemessungZusatz3, c.SVBemessungZusatz2, c.SVBemessungZusatz4, c.SVBemessungZusatz1,
                   c.SVSZBemessungGesamt, c.SVBemessungLfd, c.VergleichSVSZBemessung, c.VergleichSVBemessung,
                   c.KueentSVSZBemessung, c.KueentSVBemessung});
    a.dnSv = Sum({c.GetSVGesamt()});
    a.swBem = Sum({c.SwRest});
    a.sw = Sum({c.SwBeitrag});
    a.dgBem = Sum({c.DGSVBemessung, c.VergleichSVSZBemessung, c.KueentSVSZBemessung});
    a.dg = Sum({c.DGSV, c.DGSVSZ});
    a.svBuak = Sum({c.BuakSvDgSz, c.BuakSvDg, c.BuakSvDnSz, c.BuakSvDn});
    a.n80 = Sum({c.N80Betrag});
    a.bvBem = Sum({c.MVBemessung});
    a.bv = Sum({c.MVBeitrag});
    a.dbBem = Sum({c.DBBemessung});
    if (c.BuakDb == 0 && c.ZeitraumJahr >= kDbOhneBuakBezugAb) a.dbBem -= Sum({c.BuakBezug, c.BuakBezugSz});
    a.db = Sum({c.DB});
    if (c.DZpflichtig == 1) a.dzBem = Sum({c.DBBemessung});
    a.dz = Sum({c.DZ});
    a.faBuak = Sum({c.BuakDz, c.BuakDb});
    // The current wage tax holds the tax on the tariff-taxed parts as well.
    a.lst = Sum({c.GetLStSZ(), c.LStSonstBezuege, c.LSt});
    a.kommBem = Sum({c.KommStBemessung});
    a.komm = Sum({c.KommSt});
    a.kommBuak = Sum({c.BuakKommSt});
    a.ubahn = Sum({c.UBahnAbgabe});
    a.brutto = Sum({Bruttobezug(c)});
    a.aufwand = Sum({c.GetAufwandLStfreiGesamt()});
    a.sachbezug = Sum({c.GetLohnart(3, CTarvCalc::kZeilen)});
    totals.amounts += a;
    if (c.DBpflichtig == 1) totals.dbLiable = true;
    if (c.DZpflichtig == 1) totals.dzLiable = true;
    if (c.Kompflichtig == 1) totals.kommLiable = true;
    ++totals.rows;
}

DgaAmounts DgaRecalculationChange(const CTarvCalc& c) {
    DgaAmounts d;
    d.dnBem = Sum({c.AufrollungSVSZBemneu, c.AufrollungSVBemneu, -c.AufrollungSVSZBemalt, -c.AufrollungSVBemalt});
    d.dnSv = Sum({c.AufrollungSVSZneu, c.AufrollungSVneu, -c.AufrollungSVSZalt, -c.AufrollungSValt});
    d.swBem = Sum({c.AufrollungSwBemneu, -c.AufrollungSwBemalt});
    d.sw = Sum({c.AufrollungSwneu, -c.AufrollungSwalt});
    d.dgBem = Sum({c.AufrollungDGSVSZBemneu, c.AufrollungDGSVBemneu, -c.AufrollungDGSVSZBemalt, -c.AufrollungDGSVBemalt});
    d.dg = Sum({c.AufrollungDGSVneu, c.AufrollungDGSVSZneu, -c.AufrollungDGSValt, -c.AufrollungDGSVSZalt});
    d.svBuak = Sum({c.AufrollungSVBuakneu, -c.AufrollungSVBuakalt});
    d.n80 = Sum({c.AufrollungN80Neu, -c.AufrollungN80Alt});
    d.bvBem = Sum({c.AufrollungMVKasseBemneu, -c.AufrollungMVKasseBemalt});
    d.bv = Sum({c.AufrollungMVKasseneu, -c.AufrollungMVKassealt});
    d.dbBem = Sum({c.AufrollungDBBemneu, -c.AufrollungDBBemalt});
    d.db = Sum({c.AufrollungDBneu, -c.AufrollungDBalt});
    d.dzBem = Sum({c.AufrollungDZBemneu, -c.AufrollungDZBemalt});
    d.dz = Sum({c.AufrollungDZneu, -c.AufrollungDZalt});
    // Both fund pairs, as the month's fund row adds both fund amounts.
    d.faBuak = Sum({c.AufrollungDbBuakneu, -c.AufrollungDbBuakalt, c.AufrollungDzBuakneu, -c.AufrollungDzBuakalt});
    d.lst = Sum({c.AufrollungLStSZneu, c.AufrollungLStneu, -c.AufrollungLStSZalt, -c.AufrollungLStalt});
    d.kommBem = Sum({c.AufrollungKomstBemneu, -c.AufrollungKomstBemalt});
    d.komm = Sum({c.AufrollungKomstneu, -c.AufrollungKomstalt});
    d.kommBuak = Sum({c.AufrollungKommStBuakneu, -c.AufrollungKommStBuakalt});
    d.ubahn = Sum({c.AufrollungUBahnneu, -c.AufrollungUBahnalt});
    d.brutto = Sum({c.AufrollungBruttoneu, -c.AufrollungBruttoalt});
    d.aufwand = Sum({c.AufrollungAufwandLStFreineu, -c.AufrollungAufwandLStFreialt});
    d.sachbezug = Sum({c.AufrollungSachbezugneu, -c.AufrollungSachbezugalt});
    return d;
}

BagatellParameters BagatellParametersOf(const CTarvCalc& c) {
    return {c.DBFreibetragGrenze, c.DBFreibetrag, c.GetDBProzentWirksam(), c.DZProzent, c.KommStProzent};
}

bool IsBagatellApplicable(const DgaTotals& totals, const BagatellParameters& p) {
    const DgaAmounts& a = totals.amounts;
    const Money grenze = Money::FromAmount(p.grenze);
    return Shown(a.dbBem) <= grenze || Shown(a.dzBem) <= grenze || Shown(a.kommBem) <= grenze;
}

void ApplyBagatell(DgaTotals& totals, const BagatellParameters& p, bool neufoeg) {
    DgaAmounts& a = totals.amounts;
    const Money grenze = Money::FromAmount(p.grenze);
    const Money abzug = Money::FromAmount(p.abzug);
    for (ShareSum* base : {&a.dbBem, &a.dzBem, &a.kommBem}) {
        const Money cents = Shown(*base);
        if (cents <= grenze) {
            *base = ShareSum();
            base->Add(std::max(cents - abzug, Money()));
        }
    }
    a.db = a.dz = a.komm = ShareSum();
    if (!neufoeg) {
        if (totals.dbLiable) a.db.Add(Shown(a.dbBem).Percent(Rate::FromPercent(p.dbRate)));
        if (totals.dzLiable) a.dz.Add(Shown(a.dzBem).Percent(Rate::FromPercent(p.dzRate)));
    }
    if (totals.kommLiable) a.komm.Add(Shown(a.kommBem).Percent(Rate::FromPercent(p.kommRate)));
}

int DgaOptionalRows::Bits() const { return (svBuak ? 1 : 0) | (faBuak ? 2 : 0) | (kommBuak ? 4 : 0); }

DgaOptionalRows DgaOptionalRowsOf(const DgaAmounts& t, const CTarvCalc* r) {
    DgaOptionalRows o;
    o.sw = !t.swBem.IsZero();
    o.svBuak = !t.svBuak.IsZero();
    o.n80 = !t.n80.IsZero();
    o.faBuak = !t.faBuak.IsZero();
    o.kommBuak = !t.kommBuak.IsZero();
    if (r != nullptr) {
        o.svBuak = o.svBuak || r->AufrollungSVBuakalt != 0 || r->AufrollungSVBuakneu != 0;
        o.n80 = o.n80 || r->AufrollungN80Alt != 0 || r->AufrollungN80Neu != 0;
        o.faBuak = o.faBuak || r->AufrollungDzBuakalt != 0 || r->AufrollungDzBuakneu != 0 ||
                   r->AufrollungDbBuakalt != 0 || r->AufrollungDbBuakneu != 0;
        o.kommBuak = o.kommBuak || r->AufrollungKommStBuakalt != 0 || r->AufrollungKommStBuakneu != 0;
    }
    return o;
}

std::vector<DgaLine> DgaTotalLines(const DgaAmounts& amounts, const DgaOptionalRows& o, int year) {
    const std::string kasse = year >= kBVKasseAb ? "BV-Kasse" : "MV-Kasse";
    const std::string buak = "von Buak bezahlt";
    // Every line shows its exact sum rounded to the cent; the block sums add what the lines show.
    struct {
        Money dnBem, dnSv, swBem, sw, dgBem, dg, svBuak, n80, bvBem, bv, dbBem, db, dzBem, dz, faBuak, lst;
        Money kommBem, komm, kommBuak, ubahn, brutto, aufwand, sachbezug;
    } const a = {Shown(amounts.dnBem), Shown(amounts.dnSv), Shown(amounts.swBem), Shown(amounts.sw),
                 Shown(amounts.dgBem), Shown(amounts.dg), Shown(amounts.svBuak), Shown(amounts.n80),
                 Shown(amounts.bvBem), Shown(amounts.bv), Shown(amounts.dbBem), Shown(amounts.db),
                 Shown(amounts.dzBem), Shown(amounts.dz), Shown(amounts.faBuak), Shown(amounts.lst),
                 Shown(amounts.kommBem), Shown(amounts.komm), Shown(amounts.kommBuak), Shown(amounts.ubahn),
                 Shown(amounts.brutto), Shown(amounts.aufwand), Shown(amounts.sachbezug)};
    const Money svSumme = a.dnSv + a.sw + a.dg - a.svBuak + a.n80 + a.bv;
    const Money faSumme = a.lst + a.db + a.dz - a.faBuak;
    const Money gemSumme = a.komm + a.ubahn - a.kommBuak;
    const Money svDg = a.dg + a.sw;
    const Money gesamt = a.brutto + a.aufwand + a.sachbezug + svDg + a.n80 + a.bv + a.db + a.dz + a.komm + a.ubahn;
    const auto v = [](Money m) { return std::optional<double>(m.Amount()); };
    std::vector<DgaLine> l;
    l.push_back({"Sozialversicherung", "Dienstnehmeranteil", v(a.dnBem), v(a.dnSv), {}});
    if (o.sw) l.push_back({"", "Schlechtwetter A(13)", v(a.swBem), v(a.sw), {}});
    l.push_back({"", "Dienstgeberanteil", v(a.dgBem), v(a.dg), {}});
    if (o.svBuak) l.push_back({"", buak, {}, v(-a.svBuak), {}});
    if (o.n80) l.push_back({"", "Auflösungsabgabe", {}, v(a.n80), {}});
    l.push_back({"", kasse, v(a.bvBem), v(a.bv), v(svSumme)});
    l.push_back({});
    l.push_back({"Finanzamt", "Dienstgeberbeitrag (DB)", v(a.dbBem), v(a.db), {}});
    l.push_back({"", "Zuschlag zum DB (DZ)", v(a.dzBem), v(a.dz), {}});
    if (o.faBuak) l.push_back({"", buak, {}, v(-a.faBuak), {}});
    l.push_back({"", "Abzuführende Lohnsteuer", {}, v(a.lst), v(faSumme)});
    l.push_back({});
    l.push_back({"Gemeinde", "Kommunalsteuer", v(a.kommBem), v(a.komm), {}});
    if (o.kommBuak) l.push_back({"", buak, {}, v(-a.kommBuak), {}});
    l.push_back({"", "U-Bahn Steuer", {}, v(a.ubahn), v(gemSumme)});
    l.push_back({});
    l.push_back({"Gesamt Kosten", "Bruttobezug", {}, v(a.brutto), {}});
    l.push_back({"", "Aufwandsentschädigung", {}, v(a.aufwand), {}});
    l.push_back({"", "Sachbezug", {}, v(a.sachbezug), {}});
    l.push_back({"", "SV-Dienstgeberanteil", {}, v(svDg), {}});
    if (o.n80) l.push_back({"", "Auflösungsabgabe", {}, v(a.n80), {}});
    l.push_back({"", kasse, {}, v(a.bv), {}});
    l.push_back({"", "Finanzamt (ohne Lohnsteuer)", {}, v(a.db + a.dz), {}});
    l.push_back({"", "Gemeinde", {}, v(a.komm + a.ubahn), v(gesamt)});
    return l;
}

EmployerLevyValues& EmployerLevyValues::operator+=(const EmployerLevyValues& o) {
    svDn += o.svDn, svDg += o.svDg, n80 += o.n80, bv += o.bv, lst += o.lst, db += o.db, dz += o.dz;
    komm += o.komm, ubahn += o.ubahn, brutto += o.brutto, sachbezug += o.sachbezug, aufwand += o.aufwand;
    return *this;
}

EmployerLevyValues EmployerLevyValuesOf(const CTarvCalc& c) {
    EmployerLevyValues v;
    v.svDn = Sum({c.GetSVGesamt()});
    v.svDg = Sum({c.DGSV, c.DGSVSZ, c.SwBeitrag});
    v.n80 = Sum({c.N80Betrag});
    v.bv = Sum({c.MVBeitrag});
    v.lst = Sum({c.LSt, c.GetLStSZ(), c.LStSonstBezuege});
    v.db = Sum({c.DB});
    v.dz = Sum({c.DZ});
    v.komm = Sum({c.KommSt});
    v.ubahn = Sum({c.UBahnAbgabe});
    v.brutto = Sum({Bruttobezug(c)});
    v.sachbezug = Sum({c.GetLohnart(3, CTarvCalc::kZeilen)});
    v.aufwand = Sum({c.GetAufwandLStfreiGesamt()});
    return v;
}
