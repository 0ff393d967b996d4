#include "tax_engine/CQELCalcKFZPrivatnutzung.h"

#include <algorithm>

#include "tax_engine/DatedTable.h"

namespace {

struct CarBenefitRow {
    int from;
    double garageWert;        // a parking or garage space provided, a month
    double maxSachbezugHalb;  // cap at 0.75 % of the list price
    double maxSachbezug;      // cap at 1.5 % of the list price
    double kmSatz;            // per private kilometre
    double kmSatzChauffeur;   // per private kilometre, car with chauffeur
    const char* source;
};

constexpr CarBenefitRow kCarBenefit[] = {
    {199601, 200.0, 3500.0, 7000.0, 7.0, 10.0, "Sachbezugsverordnung § 4, § 4a, schilling values"},
    {200201, 14.53, 255.0, 510.0, 0.50, 0.72, "Sachbezugswerteverordnung BGBl. II 416/2001 § 4, § 4a, euro values"},
    // The garage value stays 14.53 euro; only the caps rose.
    {200501, 14.53, 300.0, 600.0, 0.50, 0.72,
     "Sachbezugswerteverordnung § 4, caps from 2005 (authored from public rates)"},
};

// The log book counts up to this many private kilometres a month.
constexpr int kMaxFahrtenbuchKm = 500;
// A one-off contribution is spread over 96 months (8 years).
constexpr double kKostenbeitragMonate = 96.0;

}  // namespace

CQELCalcKFZPrivatnutzung::~CQELCalcKFZPrivatnutzung() = default;

void CQELCalcKFZPrivatnutzung::Initialize() {
    const CarBenefitRow& row = RowForPeriod(kCarBenefit, std::clamp(AbrechnungsJahr, 0, 9999) * 100 + 1);
    GarageWert = row.garageWert;
    MaxSachbezugHalb = row.maxSachbezugHalb;
    MaxSachbezug = row.maxSachbezug;
    KmSatz = Chauffeur ? row.kmSatzChauffeur : row.kmSatz;
}

double CQELCalcKFZPrivatnutzung::Request() {
    Initialize();
    const double garage = Garage ? std::max(GarageWert - KostenbeitragGarage, 0.0) : 0.0;
    // A demonstration car counts with its list price plus 20 %.
    const double basis = Vorfuehrwagen ? Listenpreis + Listenpreis * 0.2 : Listenpreis;
    // Of the two ways to take a one-off contribution into account the smaller value holds.
    const double voll = std::min(std::min((basis - Kostenbeitrageinmalig) * 0.015, MaxSachbezug),
                                 std::min(basis * 0.015 - Kostenbeitrageinmalig / kKostenbeitragMonate, MaxSachbezug));
    const double halb =
        std::min(std::min((basis - Kostenbeitrageinmalig) * 0.0075, MaxSachbezugHalb),
                 std::min(basis * 0.0075 - Kostenbeitrageinmalig / kKostenbeitragMonate, MaxSachbezugHalb));
    double wert = voll;
    if (Fahrtenbuch && PrivatKilometer <= kMaxFahrtenbuchKm) {
        const double km = PrivatKilometer * KmSatz;
        wert = km <= halb / 2.0 ? km : halb;
    }
    return std::max(wert - Kostenbeitraglfd, 0.0) + garage;
}

double CQELCalcKFZPrivatnutzung::Request(std::int32_t abrechnungsJahr, double listenpreis, bool vorfuehrwagen,
                                         double kostenbeitragEinmalig, double kostenbeitragLfd, bool garage,
                                         double kostenbeitragGarage, bool fahrtenbuch, std::int32_t privatKilometer,
                                         bool chauffeur) {
    AbrechnungsJahr = abrechnungsJahr;
    Listenpreis = listenpreis;
    Vorfuehrwagen = vorfuehrwagen;
    Kostenbeitrageinmalig = kostenbeitragEinmalig;
    Kostenbeitraglfd = kostenbeitragLfd;
    Garage = garage;
    KostenbeitragGarage = kostenbeitragGarage;
    Fahrtenbuch = fahrtenbuch;
    PrivatKilometer = privatKilometer;
    Chauffeur = chauffeur;
    return Request();
}
