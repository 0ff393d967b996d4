#include "tax_engine/CQELCalcKFZPrivatnutzung.h"

#include <algorithm>
#include <cmath>

#include "shared/NumericHelpers.h"
#include "tax_engine/DatedTable.h"

namespace {

// Percentages of the list price a month, their caps, and the kilometre rates of the log-book
// rule (without / with chauffeur).
struct CarBand {
    double prozentHalb;
    double prozent;
    double maxSachbezugHalb;
    double maxSachbezug;
    double kmSatz;
    double kmSatzChauffeur;
};

// A row holds from its start period (yyyymm) until the next row starts. Before 2016 there is one
// band for every car, so `hoch` repeats `standard` and electric drive changes nothing; before
// 2009 there is no list-price limit (0).
struct CarBenefitRow {
    int from;
    double garageWert;  // a parking or garage space provided, a month
    double listenpreisgrenze;
    CarBand standard;
    CarBand hoch;  // cars above the CO2 threshold of their acquisition year
    bool elektroFrei;
    const char* source;
};

constexpr CarBand kBand1996{0.75, 1.5, 3500.0, 7000.0, 7.0, 10.0};
constexpr CarBand kBand2002{0.75, 1.5, 255.0, 510.0, 0.50, 0.72};
constexpr CarBand kBand2005{0.75, 1.5, 300.0, 600.0, 0.50, 0.72};
constexpr CarBand kBand2014{0.75, 1.5, 360.0, 720.0, 0.50, 0.72};
constexpr CarBand kBand2016Hoch{1.0, 2.0, 480.0, 960.0, 0.67, 0.96};

// The same rules as the payroll's car dialog, year for year; the schilling years before them.
constexpr CarBenefitRow kCarBenefit[] = {
    {199601, 200.0, 0, kBand1996, kBand1996, false, "Sachbezugsverordnung § 4, § 4a, schilling values"},
    {200201, 14.53, 0, kBand2002, kBand2002, false,
     "Sachbezugswerteverordnung BGBl II 2001/416, § 4 and § 4a (euro amounts from 2002)"},
    {200501, 14.53, 0, kBand2005, kBand2005, false,
     "Sachbezugswerteverordnung § 4 as amended for 2005: cap 600 = 1.5 % of 40,000"},
    {200901, 14.53, 40000, kBand2005, kBand2005, false,
     "authored from public rates: the one-off contribution first lowers a list price above 40,000"},
    {201403, 14.53, 48000, kBand2014, kBand2014, false,
     "Sachbezugswerteverordnung § 4 as amended by BGBl II 2014/29, from March 2014: caps 360/720"},
    {201601, 14.53, 48000, kBand2014, kBand2016Hoch, true,
     "Sachbezugswerteverordnung § 4 as amended by BGBl II 2015/395: 2 % above the CO2 threshold, "
     "0 % for electric drive; percentages and caps unchanged up to 2026 (lagerhaus.at, P)"},
};

// The CO2 threshold by the period (yyyymm) of the car's first registration, or its acquisition
// when new; a car keeps the threshold of that period in every later year. Up to March 2020 the
// values are NEDC values, from April 2020 WLTP values, hence the step up.
struct Co2Row {
    int from;
    double grammJeKm;
    const char* source;
};

constexpr Co2Row kCo2Grenzen[] = {
    {0, 130, "Sachbezugswerteverordnung § 4 (1) as amended by BGBl II 2015/395: acquired up to 2016"},
    {201701, 127, "same, lowered by 3 g/km a year: acquired in 2017"},
    {201801, 124, "same: acquired in 2018"},
    {201901, 121, "same: acquired in 2019 (D: 124 less the 3 g/km a year the amendment sets up to 2020)"},
    {202001, 118, "same: first registered January to March 2020, NEDC (ARD 2020/6702, J)"},
    {202004, 141,
     "Sachbezugswerteverordnung § 4 as amended for WLTP: first registered from April 2020 (ARD 2020/6702, J)"},
    {202101, 138, "same, lowered by 3 g/km a year up to 2025: 2021 (D: 141 less 3; 132 for 2023 confirms)"},
    {202201, 135, "same: 2022 (D: 141 less 2 x 3)"},
    {202301, 132, "same: 2023 (trend.at, P)"},
    {202401, 129, "same: 2024 (lagerhaus.at, P)"},
    {202501, 126, "same: 2025 and every later year (lagerhaus.at, P)"},
};

// Up to 2015 a one-off contribution may also be spread over 96 months (8 years) instead.
constexpr std::int32_t kErstesJahrOhneVerteilung = 2016;
constexpr double kKostenbeitragMonate = 96.0;
// The log book counts up to this many private kilometres a month.
constexpr std::int32_t kMaxFahrtenbuchKm = 500;
constexpr double kVorfuehrwagenZuschlag = 0.2;

double Capped(double value, double cap) { return std::clamp(value, 0.0, std::max(cap, 0.0)); }

}  // namespace

CQELCalcKFZPrivatnutzung::~CQELCalcKFZPrivatnutzung() = default;

double CQELCalcKFZPrivatnutzung::Co2Grenze(std::int32_t anschaffungsJahr, std::int32_t anschaffungsMonat) {
    const int period = std::clamp(anschaffungsJahr, 0, 9999) * 100 + std::clamp(anschaffungsMonat, 1, 12);
    return RowForPeriod(kCo2Grenzen, period).grammJeKm;
}

CQELCalcKFZPrivatnutzung::Regeln CQELCalcKFZPrivatnutzung::RegelnFuer(std::int32_t jahr, std::int32_t monat,
                                                                     bool hoch) {
    const int period = std::clamp(jahr, 0, 9999) * 100 + std::clamp(monat, 1, 12);
    const CarBenefitRow& row = RowForPeriod(kCarBenefit, period);
    const CarBand& band = hoch ? row.hoch : row.standard;
    return {row.garageWert,  row.listenpreisgrenze, band.prozentHalb, band.prozent,          band.maxSachbezugHalb,
            band.maxSachbezug, band.kmSatz,         band.kmSatzChauffeur, row.elektroFrei};
}

void CQELCalcKFZPrivatnutzung::Initialize() {
    const bool hoch = std::max(CO2Emission, 0.0) > Co2Grenze(AnschaffungsJahr, AnschaffungsMonat);
    const bool elektro = RegelnFuer(AbrechnungsJahr, AbrechnungsMonat, false).co2UndElektro && Elektro;
    const Regeln regeln = RegelnFuer(AbrechnungsJahr, AbrechnungsMonat, hoch && !elektro);
    GarageWert = regeln.garageWert;
    Listenpreisgrenze = regeln.listenpreisgrenze;
    MaxSachbezugHalb = regeln.maxSachbezugHalb;
    MaxSachbezug = regeln.maxSachbezug;
    KmSatz = Chauffeur ? regeln.kmSatzChauffeur : regeln.kmSatz;
    ProzentHalb = elektro ? 0.0 : regeln.prozentHalb;
    Prozent = elektro ? 0.0 : regeln.prozent;
}

double CQELCalcKFZPrivatnutzung::Request() {
    Initialize();
    // Prices, contributions and distances below 0 count as 0: they can never raise a benefit.
    const double listenpreis = std::max(Listenpreis, 0.0);
    const double einmalig = std::max(Kostenbeitrageinmalig, 0.0);
    const double laufend = std::max(Kostenbeitraglfd, 0.0);
    const double km = std::max(PrivatKilometer, 0);

    const double garage = Garage ? std::max(GarageWert - std::max(KostenbeitragGarage, 0.0), 0.0) : 0.0;
    // A demonstration car counts with its list price plus 20 %.
    const double basis = listenpreis + (Vorfuehrwagen ? listenpreis * kVorfuehrwagenZuschlag : 0.0);

    // Two ways to take a one-off contribution into account, the smaller value holds: off the list
    // price (variant 1) or, up to 2015, first down to the list-price limit and the rest spread
    // over 96 months (variant 2).
    const bool verteilung = AbrechnungsJahr < kErstesJahrOhneVerteilung;
    const double basis1 = basis - einmalig;
    double basis2 = verteilung ? basis : 0.0;
    double rest = verteilung ? einmalig : 0.0;
    if (Listenpreisgrenze > 0 && basis2 > Listenpreisgrenze) {
        const double genutzt = std::min(basis2 - Listenpreisgrenze, rest);
        basis2 -= genutzt;
        rest -= genutzt;
    }
    const double anteil = RoundValue(rest / kKostenbeitragMonate, 2);

    // The employee's running contributions lower the value before the cap.
    const auto wert = [&](double prozent, double cap) {
        const double v1 = Capped(basis1 * prozent / 100 - laufend, cap);
        return verteilung ? std::min(v1, Capped(basis2 * prozent / 100 - anteil - laufend, cap)) : v1;
    };

    double sachbezug = wert(Prozent, MaxSachbezug);
    if (Fahrtenbuch && PrivatKilometer <= kMaxFahrtenbuchKm) {
        sachbezug = wert(ProzentHalb, MaxSachbezugHalb);
        const double kmBetrag = km * KmSatz;
        if (kmBetrag <= sachbezug / 2.0) sachbezug = kmBetrag;
    }
    return sachbezug + garage;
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
