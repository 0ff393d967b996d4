#pragma once

#include <cstdint>

#include "tax_engine/RanvoldExport.h"

// Stand-alone calculator of the monthly benefit of the private use of a company car (§ 4
// Sachbezugswerteverordnung) with a parking space (§ 4a). Keeps its inputs between requests;
// every request first sets the values of the settlement month. Amounts are schilling before 2002
// and euro from 2002; only the monthly share of a one-off contribution is rounded (to cents), as
// the payroll's car dialog rounds it, so that both give the same benefit. The pool of cars is
// the dialog's alone.
class RANVOLD_API CQELCalcKFZPrivatnutzung {
public:
    CQELCalcKFZPrivatnutzung() = default;
    CQELCalcKFZPrivatnutzung(const CQELCalcKFZPrivatnutzung&) = default;
    CQELCalcKFZPrivatnutzung& operator=(const CQELCalcKFZPrivatnutzung&) = default;
    virtual ~CQELCalcKFZPrivatnutzung();

    void SetAbrechnungsJahr(std::int32_t value) { AbrechnungsJahr = value; }
    void SetPrivatKilometer(std::int32_t value) { PrivatKilometer = value; }
    void SetListenpreis(double value) { Listenpreis = value; }
    void SetKostenbeitrageinmalig(double value) { Kostenbeitrageinmalig = value; }
    void SetKostenbeitraglfd(double value) { Kostenbeitraglfd = value; }
    void SetKostenbeitragGarage(double value) { KostenbeitragGarage = value; }
    void SetFahrtenbuch(bool value) { Fahrtenbuch = value; }
    void SetVorfuehrwagen(bool value) { Vorfuehrwagen = value; }
    void SetChauffeur(bool value) { Chauffeur = value; }
    void SetGarage(bool value) { Garage = value; }
    // The settlement month matters only where the rules changed within a year (March 2014).
    void SetAbrechnungsMonat(std::int32_t value) { AbrechnungsMonat = value; }
    // g/km; from 2016 a car above the threshold of its acquisition year takes the higher rates,
    // and so does a car without a value (the default).
    void SetCO2Emission(double value) { CO2Emission = value; }
    void SetAnschaffungsJahr(std::int32_t value) { AnschaffungsJahr = value; }
    // The month of the first registration matters only in 2020: from April the WLTP threshold.
    void SetAnschaffungsMonat(std::int32_t value) { AnschaffungsMonat = value; }
    // From 2016 a car with electric drive gives no benefit.
    void SetElektro(bool value) { Elektro = value; }

    // The monthly benefit of the stored inputs.
    double Request();
    // Stores the inputs, then computes the benefit.
    double Request(std::int32_t abrechnungsJahr, double listenpreis, bool vorfuehrwagen, double kostenbeitragEinmalig,
                   double kostenbeitragLfd, bool garage, double kostenbeitragGarage, bool fahrtenbuch,
                   std::int32_t privatKilometer, bool chauffeur);

    double GarageWert = 0.0;
    double MaxSachbezugHalb = 0.0;  // cap of the reduced monthly value
    double MaxSachbezug = 0.0;      // cap of the full monthly value
    double Reserviert = 0.0;
    double KmSatz = 0.0;            // value per private kilometre
    std::int32_t AbrechnungsJahr = 0;
    std::int32_t PrivatKilometer = 0;
    double Listenpreis = 0.0;
    double Kostenbeitrageinmalig = 0.0;
    double Kostenbeitraglfd = 0.0;
    double KostenbeitragGarage = 0.0;
    bool Fahrtenbuch = false;
    bool Vorfuehrwagen = false;
    bool Chauffeur = false;
    bool Garage = false;
    std::int32_t AbrechnungsMonat = 1;
    double CO2Emission = 150.0;
    std::int32_t AnschaffungsJahr = 0;
    std::int32_t AnschaffungsMonat = 1;
    bool Elektro = false;
    // Set by Initialize like the caps: the monthly percentages of the list price and the limit
    // down to which a one-off contribution first lowers it (0: none).
    double ProzentHalb = 0.0;
    double Prozent = 0.0;
    double Listenpreisgrenze = 0.0;

    // The rules of a settlement month, for the standard band or the one of cars above the CO2
    // threshold (the same before 2016); the payroll's car dialog reads them from here.
    struct Regeln {
        double garageWert;
        double listenpreisgrenze;
        double prozentHalb;
        double prozent;
        double maxSachbezugHalb;
        double maxSachbezug;
        double kmSatz;
        double kmSatzChauffeur;
        bool co2UndElektro;  // from 2016: the CO2 threshold, electric drive and the car pool
    };
    static Regeln RegelnFuer(std::int32_t jahr, std::int32_t monat, bool hoch);
    // The CO2 threshold (g/km) of a car by the year and month of its first registration (of its
    // acquisition, when new).
    static double Co2Grenze(std::int32_t anschaffungsJahr, std::int32_t anschaffungsMonat = 1);

protected:
    // The garage value, the percentages, the two caps, the list-price limit and the kilometre
    // rate of the settlement month and the car.
    void Initialize();
};
