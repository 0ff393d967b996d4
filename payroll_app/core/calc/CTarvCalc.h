#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "payroll_app/core/calc/CalcEnvironment.h"
#include "shared/VXDateTime.h"

// The gross-to-net calculator of one employee and one billing period (a month or part of one).
// Every input, legal constant, intermediate value and result is a public field declared from
// CTarvCalcFields.def; the payroll screens, reports and the storing code read and write them
// directly. Drive it as: construct or Reset, SetAbrechnungsjahr/-monat, fill the inputs, compute.
// Copies are independent values. Settings and user SV symbols come from a CalcEnvironment: the
// one given at construction, else the process-wide default, else none. Everything else a month
// depends on (the children of the Familienbonus Plus, the year's earlier tax-free bonuses, the
// farm-worker flag) is handed in by whoever sets the month up: computing reads nothing.
class CTarvCalc {
public:
    static constexpr int kLohnartGruppen = 4;  // pay-line groups 1 to 4
    static constexpr int kZeilen = 10;         // lines of a pay-line group or deduction list

    CTarvCalc();
    explicit CTarvCalc(const CalcEnvironment* environment);
    CTarvCalc(const CTarvCalc&) = default;
    CTarvCalc& operator=(const CTarvCalc&) = default;
    virtual ~CTarvCalc();

    // The environment of calculators that were not given one; the program sets it at start-up.
    static void SetDefaultEnvironment(const CalcEnvironment* environment);

    // --- Lifecycle ---
    void Reset();
    void ClearSonderdaten();
    void ClearAufrollung();
    void SetAufrollung(int flag);
    // Stores each part that is greater than 0; a part of 0 or less keeps the stored value.
    void SetZeitraum(int year, int month, int fromDay, int toDay);
    // Back to the stored period and its days; the legal constants are not reloaded.
    void RestoreZeitraum();

    // --- Period (each reloads what depends on it) ---
    void SetAbrechnungsjahr(int year);
    void SetAbrechnungsmonat(int month);
    void SetAbrechnungsvontag(int day);
    void SetAbrechnungsbistag(int day);

    void CalcParamZeitraum();
    // The rule period of a year and month as CalcParamZeitraum gives it without a recalculation.
    int GetParamZeitraum(int year, int month) const;
    // Code 0 derives the rule period from Jahr/Monat; any other code is taken as it is.
    void LoadParameter(int code);
    double GetDZProzent(int state) const;

    int CalcTage(int year, int month, int fromDay, int toDay) const;
    void CalcSVLStTage();
    void CalcMVTage();
    double CalcLStFreibetrag() const;

    // --- Plain setters ---
    void SetBezug(double value) { Bezug = value; }
    void SetLStSVpflichtigGesamt(double value) { LStSvpflichtigGesamt = value; }
    void SetLSt68SVpflichtigGesamt(double value) { LSt68SvpflichtigGesamt = value; }
    void SetSachbezugGesamt(double value) { SachbezugGesamt = value; }
    void SetLStpflichtigSVfreiGesamt(double value) { LStpflichtigSvfreiGesamt = value; }
    void SetSchmutzzulage(double value) { Schmutzzulage = value; }
    void SetFiktiveFahrtkosten(double value) { FiktiveFahrtkosten = value; }
    void SetTrinkgeldpauschale(double value) { Trinkgeldpauschale = value; }
    void SetSachbezugJahr(double value) { SachbezugJahr = value; }
    void SetStunden(double value) { Stunden = value; }
    void SetStundenlohn(double value) { Stundenlohn = value; }
    void SetAufwandGesamt(double value) { Aufwandentschaedigung = value; }

    // --- Setters that keep an invariant ---
    void SetNachtarbeit(int flag);
    int IsNachtarbeit() const;
    void SetBonus(int type);
    // Group 1 LStSvpflichtig, 2 LSt68Svpflichtig, 3 Sachbezug, 4 LStpflichtigSvfrei; index 0-9.
    // Every group whose lines sum to more than 0 then takes that sum as its total. Returns 1 when
    // group 4 was recomputed.
    int SetLohnart(int group, int index, double amount);
    void SetSonstAbzug(int index, double amount);
    void SetAufwandLStfrei(int index, double amount);
    void SetAufwandLStpflichtig(int index, double amount);

    // --- Getters and tests (an index or group out of range reads 0) ---
    // Index 10 is the group's total.
    double GetLohnart(int group, int index) const;
    double GetSonstAbzug(int index) const;
    double GetAufwandLStfrei(int index) const;
    double GetAufwandLStpflichtig(int index) const;
    double GetAufwandLStfreiGesamt() const;
    double GetAufwandLStpflichtigGesamt() const;
    int HasLohnarten(int group) const;
    int HasSonstAbzuege() const;
    int HasAufwandLStfrei() const;
    int HasAufwandLStpflichtig() const;
    double GetSVGesamt() const;
    double GetLStSZ() const;
    double GetLStSZBemessung() const;
    double GetUrlaubsgeld() const;
    double GetAufrollungDifferenz() const;

    // --- Clearing ---
    void ClearLohnarten(int group);  // lines only; the total stays
    void ClearAllLohnarten();
    void ClearSonstAbzuege();

    // --- Program environment ---
    CalcSettings Settings() const;
    // A client's own SV symbol by Id (code - 1000); nothing when there is none.
    std::optional<UserSvSymbol> FindUserSvSymbol(int id) const;
    // The client's own symbol the month was set up with: from then on FindUserSvSymbol answers
    // for its Id with these rates, whatever the environment holds (a stored month keeps the rates
    // it was billed with). Nothing: the environment answers again.
    void SetUserSvSymbol(std::optional<std::pair<int, UserSvSymbol>> symbol) { handedUserSvSymbol_ = std::move(symbol); }
    const std::optional<std::pair<int, UserSvSymbol>>& HandedUserSvSymbol() const { return handedUserSvSymbol_; }
    // The row of the rate tables for a row of GetSVSymbolIndex (see CalcEnvironment).
    int SvRateRow(int row) const;

    // --- SV symbol tests (1 or 0; code 30 counts as 10) ---
    int IsBauarbeiter(int code) const;
    int IsMitAnsprAlterspension(int code) const;

    // --- SV percentages (row: of GetSVSymbolIndex, -1 = the own SvSymbol; 30 is stored as 10) ---
    double GetSVProzent(int row, bool withAV, bool withBonus);
    double GetSVSZProzent(bool withAV, bool withBonus);
    double GetDGSVProzent(int row, bool withBonus);
    double GetDGSVSZProzent(bool withBonus);
    // Percentage points off the employee's unemployment share; code -1 = the own SvSymbol.
    double GetAVMinderung(double base, int code) const;
    int GetAVMinderungGruppe(int code) const;

    // --- Flat-rate SV symbols (30 is stored as 10) ---
    int IsSVPauschaliert();
    double GetSVPauschFaktor();
    // Employer percentage on the plain base of a flat-rate symbol; 0 for every other symbol.
    double GetSVPauschZuschlag();

    // --- The month from gross to net ---
    // Runs every step of the month in its fixed order. A month of a year after the last one the
    // legal tables know is refused: nothing is computed, the month's amounts are 0 and the
    // result is kMonatOhneRegeln (OhneRegelnText says so to the clerk); else the result carries
    // no meaning.
    int CalcMonat();
    static constexpr int kMonatOhneRegeln = -1;
    static std::string OhneRegelnText(int year);
    double CalcAbzuegeGesamt();
    double CalcNettobezug();
    // The month's pay as the annual sixth of the special-payment screens counts it.
    double GetBruttobezugGesamt();

    // --- Employer levies: SV, DB, DZ, municipal tax, U-Bahn and bad-weather levy ---
    // Nothing happens without a year and a month; the result carries no meaning.
    int CalcDGAbgaben();
    // The DB percentage the month is charged: the lower agreed rate where the client has one.
    double GetDBProzentWirksam() const;
    // May correct Abrvon and Abrbis to the month.
    void CalcUBahnAbgabe();

    // --- Wage tax on special payments ---
    void CalcSZFreibetrag();
    void CalcLStSZ();
    void CalcLStSZTeile();
    // The percentage for the regular and one-off special payments (graduated from 2013).
    double CalcSZSteuersatz();

    // --- Gross pay of the month ---
    double CalcBruttobezug(bool full);
    // The month's tax-free bonuses (Praemie) under their yearly limits; CalcBruttobezug runs it.
    void CalcPraemien();
    // The part of the bonuses' special-payment SV (SVSZPraemie) that falls on tax-free parts whose
    // SV reduces no other pay's tax base (the profit share), rounded once to the cent.
    double GetSVSZPraemieOhneLStAbzug() const;
    double CalcUeberstundenGesamt();
    double CalcMehrstundenGesamt();

    // --- Contribution bases and employee SV of current pay ---
    void CalcBemessungen();
    // The working pensioner's PV share the state takes over (PVUebernahme), off SVLfd.
    void CalcPVUebernahme();
    void CalcSVBemDN();
    // The part of the dirt allowance that stays out of the SV bases: ASVG § 49 (3) Z 2 frees it
    // only as far as it is tax-free under EStG § 68 (1), so the part above the tax-free amount
    // of the month (raised by half for predominantly night work) is SV pay.
    double GetSchmutzzulageSvFrei() const;
    void CalcSVBemSZEinmalig();
    void CalcSVBemUAUE();
    int CalcECardGebuehr();
    void CalcMVBeitrag();
    double GetUmlagenAnteil();
    // The points Vienna's housing contribution adds to each side's current pay at ParamZeitraum
    // (0 outside Vienna and before 2026).
    double GetWohnbauZuschlag() const;
    double CalcUmlagenProzent();

    // --- Unemployment reduction of pay that reaches beyond the month ---
    void CalcAVMinderung();
    void AddAVMinderungBemessung(double rate, double amount, bool split, double part);

    // --- Overtime, additional hours, commuter allowance ---
    void CalcUeberstunden();
    void CalcMehrstunden();
    void CalcLStfreiUeberstunden();
    double CalcPendlerpauschale();
    double GetPendlerpauschaleAnteilig();

    // --- Wage tax of current pay: base, tariffs by period and credits ---
    void CalcLStBemessung();
    // withBase non-zero: CalcLStBemessung first.
    void CalcLStSonstBezTarif(int withBase);
    // Tax for `days` wage-tax days on a base that belongs to them; 0 without days.
    double CalcLSt(double base, int days);
    double CalcLStTarif2016(double amount, int days, int soleEarner);
    double CalcLStTarif2009(double amount, int days, int soleEarner);
    double CalcLStTarif2005(double amount, int days, int soleEarner);
    double CalcLStTarif2004(double amount, int days, int soleEarner);
    double CalcLStTarif2002(double amount, int days, int soleEarner);
    // pensioner 9: only the case's Pensionist flag counts.
    double CalcLStTarif2000(double amount, int days, int soleEarners, int annual, int incomeTaxMode, int pensioner);
    double CalcPensionistenabsetzbetrag2000(double amount);
    double CalcPensionistenabsetzbetrag2002(double amount);
    double CalcPensionistenabsetzbetrag2005(double amount, int soleEarner);
    double GetAlleinverdienerabsetzbetrag();
    // The Familienbonus Plus of the month for the children entered (FamilienbonusKind...), before
    // the cap at the month's tax.
    double CalcFamilienbonus() const;
    // The children whose claim holds in the month (Jahr, Monat) into FamilienbonusKindGeburt and
    // FamilienbonusKindProzent, in the order given and at most as many as the arrays hold; the
    // rest of the arrays cleared.
    void SetFamilienbonusKinder(const std::vector<FamilienbonusKind>& kinder);
    double CalcPendlereuro();
    double ApplyPendlerEinschleifung(double amount);
    // wageTaxMode 0: income tax, whole units.
    double CalcEStTarif(double amount, int days, int pensioner, int soleEarners, int wageTaxMode);

    // --- Net to gross and the annual calculation ---
    // Finds the Bezug, in whole cents, whose month nets the wanted Nettobezug to the cent and
    // leaves that month computed. Returns false when no pay tried gives the net to the cent ("no
    // match"); Bezug is then the search's pay rounded to the cent, or 0 when the net would need
    // a negative pay, with the month computed for it. A year without rules gives false with a
    // Bezug of 0 and the month refused.
    bool CalcNettoBrutto();
    // The twelve months of Jahr from Jahresbrutto (or AnzahlBezuege x Bezug with an hourly wage)
    // into the annual sums; leaves Monat at 12 with December computed. A year without rules
    // leaves every annual sum at 0.
    void CalcJahresBruttoNetto();
    // Finds the Jahresbrutto, in whole units, whose year nets the wanted JahresNetto.
    void CalcJahresNettoBrutto();
    double CalcJahresNetto();
    double CalcUeberstundenJahr();
    double CalcMehrstundenJahr();
    void CalcBezugAusJahresbrutto();

    // ===== Special payments and termination payments =====
    // --- Special payments: sums of the month, the annual sixth, SV on special payments ---
    void CalcSZSummen();
    // Severance first, then the sixth and the SV on special payments; SVSZ then also holds the
    // SV of the settlement's and the notice compensation's special parts.
    void CalcSZSV();
    void CalcSechstel();
    void CalcSVSZ();
    void CalcSVSZSechstel();
    void CalcSVEinmaligLfd();

    // --- Termination payments: severance, social plan, pension settlement, notice
    // compensation, settlement ---
    void CalcAbfertigung();
    // The wage tax of the amount; sets the parts taxed otherwise.
    double CalcLStSozialplan(double amount);
    double CalcLStPensionsabfindung(double amount);
    // Notice compensation before 2001: the burden percentage and the SV on its current part.
    void CalcBelastungsprozentsatz();
    void CalcKueentAltBemessung();
    void CalcLStKueentAlt();
    // Notice compensation from 2001; nothing to compute before clears its results.
    void CalcKuendigungsentschaedigung();
    double GetKueentSVBemessung(double amount, double days);
    double GetKueentSVSZBemessung(double amount, double usedBase);
    double CalcKueentSV(double base);
    double CalcKueentSVSZ(double base);
    // The settlement from 2001; it adds its days to SVTage once, however often it runs, and
    // clears its results when there is no settlement.
    void CalcVergleich();
    double GetVergleichSVBemessung(double amount, double usedBase, double days);
    double GetVergleichSVSZBemessung(double amount, double previousBase, double days);
    double CalcVergleichSV(double base, double previousBase, double days);
    double CalcVergleichSVSZ(double base);
    // The SV of a settlement split by its part taxed with current pay and its fixed-rate part.
    double GetVergleichSVAnteilTarif(double amount, double sv, double fixedPart);
    double GetVergleichSVAnteilFix(double amount, double sv, double fixedPart);

private:
    // The days of the period before and after the settlement step last added its days; a run
    // that finds the days as it left them starts again from the days before. The period
    // setters forget it.
    struct VergleichTage {
        int svVorher;
        int lstVorher;
        int svNachher;
        int lstNachher;
    };
    std::optional<VergleichTage> vergleichTage_;
    // ===== End of special payments and termination payments =====

public:
    // --- Fields ---
#define TARV_CALC_FIELD(type, name, policy) type name{};
#define TARV_CALC_ARRAY(type, name, count, policy) std::array<type, count> name{};
#include "payroll_app/core/calc/CTarvCalcFields.def"
#undef TARV_CALC_FIELD
#undef TARV_CALC_ARRAY

private:
    static int ParamZeitraumOf(int year, int month, int aufrollung, int abrJahr, int abrMonat, int adrId);
    // The special-payment kinds with their bases, every tax at the fixed rate.
    void CalcLStSZTeileFixsatz();
    // Moves up to `betrag` out of the bases of the kinds with a graduated rate into their surplus
    // above the sixth; returns what was moved.
    double VerschiebeUeberStaffel(double betrag);

    const CalcEnvironment* environment_ = nullptr;
    std::optional<std::pair<int, UserSvSymbol>> handedUserSvSymbol_;
};
