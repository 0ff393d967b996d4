#pragma once

#include <cstdint>

#include "tax_engine/CQELObject.h"
#include "tax_engine/RanvoldExport.h"

// The Austrian wage-tax and income-tax tariffs of every period from 1996 to 2026 and the one
// formula of the employer levies, working on the period state of its base. One formula per
// tariff method, named by the period it starts; CalcLSt and CalcESt pick it by period code.
// Amounts are schilling up to code 200101 and euro from 200201. Adds no fields.
class RANVOLD_API CQELBerechnungbase : public CQELObject {
public:
    CQELBerechnungbase() = default;
    CQELBerechnungbase(const CQELBerechnungbase&) = default;
    CQELBerechnungbase& operator=(const CQELBerechnungbase&) = default;
    ~CQELBerechnungbase() override;

    // rate (per cent) x base, rounded to cents; 0 when negative.
    double CalcDB(double prozent, double bemessung) const;
    double CalcDZ(double prozent, double bemessung) const;
    double CalcKommunalsteuer(double prozent, double bemessung) const;

protected:
    // Wage tax of LStBemessungAkt for LStTage days: the base is made annual, taxed by the
    // period's formula and scaled back. 0 for 0 days. The flag (the case's LStTabelle) is not read.
    double CalcLSt(bool lstTabelle);
    // Income tax of LStBemessungAkt taken as the annual income, unscaled.
    double CalcESt();
    // The pensioner credit of the 2000-2004 formulas: the 2001 rule for code 200101, else the
    // 2002 rule (whose euro limits the codes 200001 and 200010 apply to schilling incomes).
    double CalcPensionsabsetzbetrag(double einkommen) const;
    // From 2016 the traffic credit of a commuter with a low income rises by this amount.
    static double GetVerkehrsabsetzbetragZuschlag(double einkommen);

private:
    struct Methode;
    struct Stufentarif;
    static const Methode& methodeFor(std::uint32_t code);

    double calcPensionsabsetzbetrag2001(double einkommen) const;
    double calcPensionsabsetzbetrag2002(double einkommen) const;
    // Pensioner credit of the 2000-2004 wage-tax formulas, stored as the one in force.
    double applyPensionsabsetzbetrag(double einkommen);
    // Sole-earner amount of the formulas up to 2004: the period's amount, from 2004 with
    // supplements for children.
    double calcAVAB() const;

    double calcLSt1995();
    double calcLSt2000();
    double calcLSt2002();
    double calcLSt2004();
    double calcLSt2005();
    double calcLSt2009();
    double calcLSt2016();
    double calcLSt2019();
    double calcESt1995();
    double calcESt2000();
    double calcESt2002();
    double calcESt2004();
    double calcESt2019();

    double calc1995(bool lohnsteuer) const;
    double calcLStStufentarif(const Stufentarif& tarif) const;
    double calcAVABStufentarif() const;
    double calcPensionistenAbsetzbetragStufentarif(double einkommen) const;
    double calcPendlereuro() const;
    // From 2019: the sole-earner credit with the children's amounts of the period, and the
    // commuter euro at the period's amount per km.
    double calcAVAB2019() const;
    double calcPendlereuro2019() const;
};
