#pragma once

#include <cstdint>
#include <string>

#include "tax_engine/CQELAufwandentschLStSVFrei.h"
#include "tax_engine/CQELAufwandentschLStSVPflichtig.h"
#include "tax_engine/CQELLohnBerechnung.h"
#include "tax_engine/CQELLohnDGAbgaben.h"
#include "tax_engine/CQELLohnGehalt.h"
#include "tax_engine/CQELLohnsteuer68SVpflichtig.h"
#include "tax_engine/CQELLohnsteuerPflichtigSVFrei.h"
#include "tax_engine/CQELLohnsteuerSVpflichtig.h"
#include "tax_engine/CQELMehrstunden.h"
#include "tax_engine/CQELSachbezug.h"
#include "tax_engine/CQELSonstigeAbzuege.h"
#include "tax_engine/CQELUeberstunden.h"
#include "tax_engine/CQELUeberstundenpauschale.h"
#include "tax_engine/RanvoldExport.h"

// The payroll data of a case (its second base): the wage-type lists, the employer levies the
// calculation fills, the extra-hours records, the benefits in kind, the period and wage, the
// result sums and the run parameters. The case's Initialize leaves all of it alone.
class RANVOLD_API CQELLohnData {
public:
    // The run parameters: which contributions and levies are computed, and the lookup keys.
    // The flags are ints used as booleans.
    class RANVOLD_API QELLohnParameter {
    public:
        QELLohnParameter() = default;
        QELLohnParameter(const QELLohnParameter&) = default;
        QELLohnParameter& operator=(const QELLohnParameter&) = default;
        virtual ~QELLohnParameter();

        std::int32_t SVSatzSchluessel = 0;  // first key of the SI-rate lookup
        std::string SVGruppe;               // SI group: the main SI-rate entry of this text
        double LStFreibetragMonat = 0.0;    // monthly wage-tax allowance
        double Reserviert3 = 0.0;
        std::int32_t Bundesland = 0;  // federal state (or tax office) for the DB and DZ rates
        std::int32_t Reserviert4 = 0;
        std::int32_t SVSatzSchluessel2 = 0;  // second key of the SI-rate lookup
        std::int32_t Reserviert5 = 0;
        std::int32_t Reserviert6 = 0;
        std::int32_t AVAB = 0;  // the sole-earner deduction applies
        std::int32_t Kinder = 0;  // children as one caller stores them; the engine reads AnzahlKinder
        std::int32_t Pensionsbezug = 0;
        std::int32_t Reserviert7 = 0;
        std::int32_t Reserviert8 = 0;
        std::int32_t Reserviert9 = 0;
        std::int32_t Reserviert10 = 0;
        std::int32_t Sozialversicherung = 1;
        std::int32_t KUpflichtig = 1;
        std::int32_t WFpflichtig = 1;
        std::int32_t LKpflichtig = 1;
        std::int32_t SWpflichtig = 1;
        std::int32_t IEpflichtig = 1;
        std::int32_t NBpflichtig = 1;
        std::int32_t Lohnsteuer = 1;
        std::int32_t DB = 1;
        std::int32_t DZ = 1;
        std::int32_t Kommunalsteuer = 1;
        std::int32_t Reserviert11 = 0;
        std::int32_t MVKasse = 1;
        std::int32_t UBahnsteuer = 0;  // held; no computation uses it
    };

    CQELLohnData();
    CQELLohnData(const CQELLohnData&) = default;
    CQELLohnData& operator=(const CQELLohnData&) = default;
    virtual ~CQELLohnData();

    // Resets the period's wage, the extra-hours records, the benefits and the first list.
    void InitQELBerechnung();

    CQELLohnsteuerSVpflichtig& GetLStSVpflichtig() { return LStSVpflichtig; }
    CQELLohnsteuer68SVpflichtig& GetLSt68SVpflichtig() { return LSt68SVpflichtig; }
    CQELLohnsteuerPflichtigSVFrei& GetLStPflichtigSVFrei() { return LStPflichtigSVFrei; }
    CQELAufwandentschLStSVFrei& GetAufwandentschLStSVFrei() { return AufwandentschLStSVFrei; }
    CQELAufwandentschLStSVPflichtig& GetAufwandentschLStSVPflichtig() { return AufwandentschLStSVPflichtig; }
    CQELSonstigeAbzuege& GetSonstigeAbzuege() { return SonstigeAbzuege; }
    CQELLohnDGAbgaben& GetDGAbgaben() { return DGAbgaben; }
    CQELMehrstunden& GetMehrstunden() { return Mehrstunden; }
    CQELUeberstundenpauschale& GetUeberstundenpauschale() { return Ueberstundenpauschale; }
    CQELUeberstunden& GetUeberstunden() { return Ueberstunden; }
    CQELSachbezug& GetSachbezug() { return Sachbezug; }
    CQELLohnGehalt& GetLohnGehalt() { return LohnGehalt; }
    CQELLohnBerechnung& GetLohnBerechnung() { return LohnBerechnung; }
    const QELLohnParameter& GetLohnParameter() const { return LohnParameter; }
    QELLohnParameter& AccessLohnParameter() { return LohnParameter; }
    // Copies the parameters except the first SI-rate key and the children.
    void SetLohnParameter(const QELLohnParameter& parameter);

    // The overtime hours that count as tax-free this month: the hours of the overtime record's
    // tax-free band up to the monthly limit of the period, when any tax-free band has an amount.
    void CalcUeberstunden();

    std::int32_t Reserviert1 = 0;
    std::int32_t Reserviert2 = 0;
    CQELLohnsteuerSVpflichtig LStSVpflichtig;
    CQELLohnsteuer68SVpflichtig LSt68SVpflichtig;
    CQELLohnsteuerPflichtigSVFrei LStPflichtigSVFrei;
    CQELAufwandentschLStSVFrei AufwandentschLStSVFrei;
    CQELAufwandentschLStSVPflichtig AufwandentschLStSVPflichtig;
    CQELSonstigeAbzuege SonstigeAbzuege;
    CQELLohnDGAbgaben DGAbgaben;
    CQELMehrstunden Mehrstunden;
    CQELUeberstundenpauschale Ueberstundenpauschale;
    CQELUeberstunden Ueberstunden;
    CQELSachbezug Sachbezug;
    CQELLohnGehalt LohnGehalt;
    CQELLohnBerechnung LohnBerechnung;
    QELLohnParameter LohnParameter;
};
