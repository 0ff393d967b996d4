#pragma once

#include <cstdint>
#include <list>

#include "tax_engine/CQELLohnarten.h"
#include "tax_engine/CQELParamLohnGehalt.h"
#include "tax_engine/RanvoldExport.h"

// The benefits in kind of a payroll case: the company car, the official apartment and further
// benefit lines. A record the caller fills; the calculation sees benefits only through the
// gross sum BttoSachbezuggesamt. The bad-weather percentage of the base is not used here.
class RANVOLD_API CQELSachbezug : public CQELParamLohnGehalt {
public:
    CQELSachbezug() = default;
    CQELSachbezug(const CQELSachbezug&) = default;
    CQELSachbezug& operator=(const CQELSachbezug&) = default;
    ~CQELSachbezug() override;

    // Empties the lines and sets car and apartment to their construction values.
    void Initialize();
    void InitSachbezugKfz();
    void InitSachbezugDienstwohnung();

    // The benefit lines; SetGesamt asks before it overwrites lines.
    std::int32_t AddItem(std::int32_t id, const char* text, double betrag) {
        return Lohnarten.AddItem(id, text, betrag);
    }
    std::int32_t ReplaceItem(std::int32_t id, const char* text, double betrag) {
        return Lohnarten.ReplaceItem(id, text, betrag);
    }
    bool RemoveItem(std::int32_t id) { return Lohnarten.RemoveItem(id); }
    bool SetGesamt(double gesamt) { return Lohnarten.SetGesamt(gesamt); }
    std::list<CQELLohnarten::QELLohnart> GetContainer() const { return Lohnarten.GetContainer(); }
    // The lines' total plus the apartment and car benefits.
    double GetGesamt() { return Lohnarten.GetGesamt() + WohnungSachbezug + KfzSachbezug; }

    void SetKfzSachbezug(double value) { KfzSachbezug = value; }
    double GetKfzSachbezug() const { return KfzSachbezug; }
    void SetKfzListenpreis(double value) { KfzListenpreis = value; }
    double GetKfzListenpreis() const { return KfzListenpreis; }
    void SetKfzVorfuerwagen(bool value) { KfzVorfuerwagen = value; }
    bool IsKfzVorfuerwagen() const { return KfzVorfuerwagen; }
    void SetKfzKostenbeitrageinmalig(double value) { KfzKostenbeitrageinmalig = value; }
    double GetKfzKostenbeitrageinmalig() const { return KfzKostenbeitrageinmalig; }
    void SetKfzKostenbeitraglfd(double value) { KfzKostenbeitraglfd = value; }
    double GetKfzKostenbeitraglfd() const { return KfzKostenbeitraglfd; }
    void SetKfzGarage(bool value) { KfzGarage = value; }
    bool IsKfzGarage() const { return KfzGarage; }
    void SetKfzKostenbeitragGarage(double value) { KfzKostenbeitragGarage = value; }
    double GetKfzKostenbeitragGarage() const { return KfzKostenbeitragGarage; }
    void SetKfzFahrtenbuch(bool value) { KfzFahrtenbuch = value; }
    bool IsKfzFahrtenbuch() const { return KfzFahrtenbuch; }
    void SetKfzPrivateKm(std::int32_t value) { KfzPrivateKm = value; }
    std::int32_t GetKfzPrivateKm() const { return KfzPrivateKm; }
    void SetKfzChauffeur(bool value) { KfzChauffeur = value; }
    bool IsKfzChauffeur() const { return KfzChauffeur; }

    void SetWohnungBaujahr(std::int32_t value) { WohnungBaujahr = value; }
    std::int32_t GetWohnungBaujahr() const { return WohnungBaujahr; }
    void SetWohnungKategorie(int value) { WohnungKategorie = value; }
    int GetWohnungKategorie() const { return WohnungKategorie; }
    void SetWohnungWohnflaeche(double value) { WohnungWohnflaeche = value; }
    double GetWohnungWohnflaeche() const { return WohnungWohnflaeche; }
    void SetWohnungBetreibskostenArbeitnehmer(bool value) { WohnungBetriebskostenAN = value; }
    bool IsWohnungBetriebskostenArbeitnehmer() const { return WohnungBetriebskostenAN; }
    void SetWohnungHeizkostenArbeitgeber(bool value) { WohnungHeizkostenArbeitgeber = value; }
    bool IsWohnungHeizkostenArbeitgeber() const { return WohnungHeizkostenArbeitgeber; }
    void SetWohnungHeizkostenArbeitnehmer(double value) { WohnungHeizkostenArbeitnehmer = value; }
    double GetWohnungHeizkostenArbeitnehmer() const { return WohnungHeizkostenArbeitnehmer; }
    void SetWohnungMieteArbeitgeber(double value) { WohnungMieteArbeitgeber = value; }
    double GetWohnungMieteArbeitgeber() const { return WohnungMieteArbeitgeber; }
    void SetWohnungBetriebskostenArbeitnehmer(double value) { WohnungBetriebskostenArbeitnehmer = value; }
    double GetWohnungBetriebskostenArbeitnehmer() const { return WohnungBetriebskostenArbeitnehmer; }
    void SetWohnungSachbezug(double value) { WohnungSachbezug = value; }
    double GetWohnungSachbezug() const { return WohnungSachbezug; }

    double KfzSachbezug = 0.0;  // the car benefit of the month
    double KfzListenpreis = 0.0;
    bool KfzVorfuerwagen = false;  // demonstration car
    double KfzKostenbeitrageinmalig = 0.0;  // the employee's one-off contribution
    double KfzKostenbeitraglfd = 0.0;  // the employee's monthly contribution
    bool KfzGarage = false;
    double KfzKostenbeitragGarage = 0.0;
    bool KfzFahrtenbuch = false;  // log book kept
    std::int32_t KfzPrivateKm = 0;
    bool KfzChauffeur = false;
    std::int32_t WohnungBaujahr = 0;
    std::int32_t WohnungKategorie = 1;
    double WohnungWohnflaeche = 0.0;  // square metres
    bool WohnungBetriebskostenAN = false;  // the employee bears the running costs
    bool WohnungHeizkostenArbeitgeber = false;
    double WohnungHeizkostenArbeitnehmer = 0.0;
    double WohnungMieteArbeitgeber = 0.0;
    double WohnungBetriebskostenArbeitnehmer = 0.0;
    double WohnungSachbezug = 0.0;  // the apartment benefit of the month

protected:
    CQELLohnarten Lohnarten;  // further benefit lines
};
