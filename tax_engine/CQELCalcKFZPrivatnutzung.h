#pragma once

#include <cstdint>

#include "tax_engine/RanvoldExport.h"

// Stand-alone calculator of the monthly benefit of the private use of a company car. Keeps its
// inputs between requests; every request first sets the year's values. Amounts are schilling
// before 2002 and euro from 2002; nothing is rounded.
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

protected:
    // The garage value, the two caps and the kilometre rate of the settlement year.
    void Initialize();
};
