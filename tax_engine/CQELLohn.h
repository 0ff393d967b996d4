#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "tax_engine/CQELLohnData.h"
#include "tax_engine/CQELParam.h"
#include "tax_engine/RanvoldExport.h"

// The engine's payroll case: everything one calculation needs for one employee and one period,
// and what it computes. Its first base holds the parameter tables, its second the payroll data.
// A caller builds the case beside a calculation object, loads the tables it needs, calls
// Initialize, writes the fields, requests a calculation and reads the results. The layout of
// the case and its records is part of the library's interface: callers write fields directly.
class RANVOLD_API CQELLohn : public CQELParam, public CQELLohnData {
public:
    CQELLohn() = default;
    CQELLohn(const CQELLohn&) = default;
    CQELLohn& operator=(const CQELLohn&) = default;
    ~CQELLohn() override;

    // Clears the case's own fields and SI blocks before a calculation; keeps SVParam, the
    // parameter tables and all the payroll data (period, wage, lists, levies, run parameters).
    void Initialize();

    bool HasAVAB() const { return LohnParameter.AVAB != 0; }
    bool HasPensionsbezug() const { return LohnParameter.Pensionsbezug != 0; }
    bool HasSozialversicherung() const { return LohnParameter.Sozialversicherung != 0; }
    bool HasLohnsteuer() const { return LohnParameter.Lohnsteuer != 0; }
    bool HasDB() const { return LohnParameter.DB != 0; }
    bool HasDZ() const { return LohnParameter.DZ != 0; }
    bool HasKommunalsteuer() const { return LohnParameter.Kommunalsteuer != 0; }
    bool HasMVKasse() const { return LohnParameter.MVKasse != 0; }
    bool HasUBahnsteuer() const { return LohnParameter.UBahnsteuer != 0; }

    void SetInitialize(bool value) { InitializeFlag = value; }
    bool IsInitialize() const { return InitializeFlag; }
    void SetLStTabelle(bool value) { LStTabelle = value; }
    bool IsLStTabelle() const { return LStTabelle; }
    void SetEinkommensteuer(bool value) { Einkommensteuer = value; }
    bool HasEinkommensteuer() const { return Einkommensteuer; }

    void SetAnzahlKinder(int value) { AnzahlKinder = value; }
    int GetAnzahlKinder() const { return AnzahlKinder; }
    bool HasKinder() const { return AnzahlKinder != 0; }
    void SetPendlereuroKm(int value) { PendlereuroKm = value; }
    int GetPendlereuroKm() const { return PendlereuroKm; }
    void SetPendlereuroStufen(int value) { PendlereuroStufen = value; }
    int GetPendlereuroStufen() const { return PendlereuroStufen; }

    void SetLSt(double value) { LSt = value; }
    double GetLSt() const { return LSt; }
    void SetLStBemessung(double value) { LStBemessung = value; }
    double GetLStBemessung() const { return LStBemessung; }
    void SetPensionsabsetzbetrag(double value) { Pensionsabsetzbetrag = value; }
    double GetPensionsabsetzbetrag() const { return Pensionsabsetzbetrag; }
    void SetSVProzentgesamt(double value) { SVProzentgesamt = value; }
    double GetSVProzentgesamt() const { return SVProzentgesamt; }
    void SetSVSZProzentgesamt(double value) { SVSZProzentgesamt = value; }
    double GetSVSZProzentgesamt() const { return SVSZProzentgesamt; }
    double GetLStFreibetrag() const { return LStFreibetrag; }
    double GetAlleinverdienerabsatzbetrag() const { return Alleinverdienerabsetzbetrag; }

    void SetSVParam(std::string value) { SVParam = std::move(value); }
    std::string GetSVParam() const { return SVParam; }

    // The SI blocks: Set and Get of code plus suffix. The six side groups share the base
    // LKBemessung, so their Bemessung accessors all read and write it. GetSWProzent here is the
    // SW group's employee percentage, not the bad-weather percentage of the parameter base.
#define RANVOLD_SI_VALUE(name)                                              \
    void Set##name(double value) { name = value; }                          \
    double Get##name() const { return name; }
#define RANVOLD_SI_BLOCK(code, bemessung)                                   \
    RANVOLD_SI_VALUE(code##HBemessungTag)                                   \
    RANVOLD_SI_VALUE(code##MBemessungTag)                                   \
    RANVOLD_SI_VALUE(code##Prozent)                                         \
    void Set##code##Bemessung(double value) { bemessung = value; }          \
    double Get##code##Bemessung() const { return bemessung; }               \
    RANVOLD_SI_VALUE(code##Betrag)                                          \
    RANVOLD_SI_VALUE(code##SZProzent)                                       \
    RANVOLD_SI_VALUE(code##SZBemessung)                                     \
    RANVOLD_SI_VALUE(code##SZBetrag)

    RANVOLD_SI_BLOCK(SV, SVBemessung)
    RANVOLD_SI_BLOCK(KU, LKBemessung)
    RANVOLD_SI_BLOCK(WF, LKBemessung)
    RANVOLD_SI_BLOCK(LK, LKBemessung)
    RANVOLD_SI_BLOCK(SW, LKBemessung)
    RANVOLD_SI_BLOCK(IE, LKBemessung)
    RANVOLD_SI_BLOCK(NB, LKBemessung)
#undef RANVOLD_SI_BLOCK
#undef RANVOLD_SI_VALUE

    // The period's allowance from a monthly one: amount x 12 / 360 x the wage-tax days of the
    // period, rounded to cents; never below 0.
    void CalcLStFreibetrag(double monatsbetrag);

    // The DB or DZ percentage of the levy record from the tax-office table, by the federal state
    // in the run parameters' Bundesland, or (Finanzamt) by it taken as a tax-office number.
    void RetrieveDBfromBundesland();
    void RetrieveDZfromBundesland();
    void RetrieveDBfromFinanzamt();
    void RetrieveDZfromFinanzamt();

    // Copies the SI rates of the case's SI group (run parameters' SVGruppe) and of the side
    // groups into the case and its levy record, loading the rate lists for the case's two keys
    // unless they are already loaded. False when the lists cannot be loaded, the group has no
    // entry or there are no side-group entries; the four main percentages are then 0. Errors of
    // the rate files leave as std::runtime_error.
    bool RetrieveSVSaetze();

    bool InitializeFlag = false;  // the caller's mark; the engine does not look at it
    bool LStTabelle = false;      // switch handed to the wage-tax formula
    bool Einkommensteuer = false;  // income tax instead of wage tax
    double Alleinverdienerabsetzbetrag = 0.0;
    double Pensionsabsetzbetrag = 0.0;
    double LSt = 0.0;            // result: wage or income tax of the period
    double LStFreibetrag = 0.0;  // allowance for the period's wage-tax days
    double LStBemessung = 0.0;   // wage-tax base of the period
    double Reserviert12 = 0.0;
    std::int32_t AnzahlKinder = 0;
    std::int32_t PendlereuroKm = 0;
    std::int32_t PendlereuroStufen = 0;
    double SVProzentgesamt = 0.0;
    double SVSZProzentgesamt = 0.0;
    std::string SVParam;  // text of the chosen SI-rate entry
    double SVHBemessungTag = 0.0;
    double SVMBemessungTag = 0.0;
    double SVProzent = 0.0;
    double SVBemessung = 0.0;
    double SVBetrag = 0.0;
    double SVSZProzent = 0.0;
    double SVSZBemessung = 0.0;
    double SVSZBetrag = 0.0;
    double KUHBemessungTag = 0.0;
    double KUMBemessungTag = 0.0;
    double KUProzent = 0.0;
    double KUBemessung = 0.0;
    double KUBetrag = 0.0;
    double KUSZProzent = 0.0;
    double KUSZBemessung = 0.0;
    double KUSZBetrag = 0.0;
    double WFHBemessungTag = 0.0;
    double WFMBemessungTag = 0.0;
    double WFProzent = 0.0;
    double WFBemessung = 0.0;
    double WFBetrag = 0.0;
    double WFSZProzent = 0.0;
    double WFSZBemessung = 0.0;
    double WFSZBetrag = 0.0;
    double LKHBemessungTag = 0.0;
    double LKMBemessungTag = 0.0;
    double LKProzent = 0.0;
    double LKBemessung = 0.0;
    double LKBetrag = 0.0;
    double LKSZProzent = 0.0;
    double LKSZBemessung = 0.0;
    double LKSZBetrag = 0.0;
    double SWHBemessungTag = 0.0;
    double SWMBemessungTag = 0.0;
    double SWProzent = 0.0;
    double SWBemessung = 0.0;
    double SWBetrag = 0.0;
    double SWSZProzent = 0.0;
    double SWSZBemessung = 0.0;
    double SWSZBetrag = 0.0;
    double IEHBemessungTag = 0.0;
    double IEMBemessungTag = 0.0;
    double IEProzent = 0.0;
    double IEBemessung = 0.0;
    double IEBetrag = 0.0;
    double IESZProzent = 0.0;
    double IESZBemessung = 0.0;
    double IESZBetrag = 0.0;
    double NBHBemessungTag = 0.0;
    double NBMBemessungTag = 0.0;
    double NBProzent = 0.0;
    double NBBemessung = 0.0;
    double NBBetrag = 0.0;
    double NBSZProzent = 0.0;
    double NBSZBemessung = 0.0;
    double NBSZBetrag = 0.0;

protected:
    // Copies the side-group rates; false when there are no side-group entries.
    bool RetrieveSVNebengruppen();
};
