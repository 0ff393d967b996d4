#include "tax_engine/CQELSachbezug.h"

CQELSachbezug::~CQELSachbezug() = default;

void CQELSachbezug::Initialize() {
    Lohnarten.Initialize();
    InitSachbezugKfz();
    InitSachbezugDienstwohnung();
}

void CQELSachbezug::InitSachbezugKfz() {
    KfzSachbezug = 0.0;
    KfzListenpreis = 0.0;
    KfzVorfuerwagen = false;
    KfzKostenbeitrageinmalig = 0.0;
    KfzKostenbeitraglfd = 0.0;
    KfzGarage = false;
    KfzKostenbeitragGarage = 0.0;
    KfzFahrtenbuch = false;
    KfzPrivateKm = 0;
    KfzChauffeur = false;
}

void CQELSachbezug::InitSachbezugDienstwohnung() {
    WohnungBaujahr = 0;
    WohnungKategorie = 1;
    WohnungWohnflaeche = 0.0;
    WohnungBetriebskostenAN = false;
    WohnungHeizkostenArbeitgeber = false;
    WohnungHeizkostenArbeitnehmer = 0.0;
    WohnungMieteArbeitgeber = 0.0;
    WohnungBetriebskostenArbeitnehmer = 0.0;
    WohnungSachbezug = 0.0;
}
