#include "tax_engine/CQELCalcDienstwohnung.h"

#include <algorithm>

#include "tax_engine/DatedTable.h"

namespace {

// Upper year of construction of each row of the square-metre values; the last row is open.
constexpr int kBaujahrBis[] = {1949, 1960, 1970, 1980, 1992};
constexpr int kKategorien = 3;
constexpr int kBaujahrStufen = 6;

struct ApartmentRow {
    int from;
    double proQuadratmeter[kBaujahrStufen][kKategorien];  // by year of construction, category 0-2
    double heizungProQuadratmeter;                         // heating paid by the employer
    const char* source;
};

constexpr ApartmentRow kApartment[] = {
    {199601,
     {{13, 16, 20}, {17, 20, 25}, {20, 25, 30}, {23, 30, 36}, {27, 36, 42}, {29, 38, 45}},
     8.0,
     "Sachbezugsverordnung § 2, schilling values"},
    {200201,
     {{0.94, 1.16, 1.45}, {1.23, 1.45, 1.81}, {1.45, 1.81, 2.18}, {1.67, 2.18, 2.61}, {1.96, 2.61, 3.05},
      {2.10, 2.76, 3.27}},
     0.58,
     "Sachbezugswerteverordnung BGBl. II 416/2001 § 2, euro values"},
};

// Share of the standard value taken off when the employee bears the running costs.
constexpr double kBetriebskostenanteil = 0.2;
// Share of the employer's rent (less what is deducted) taken as the benefit.
constexpr double kMietanteil = 0.75;

int baujahrStufe(std::int32_t baujahr) {
    int stufe = 0;
    while (stufe < kBaujahrStufen - 1 && baujahr > kBaujahrBis[stufe]) ++stufe;
    return stufe;
}

}  // namespace

CQELCalcDienstwohnung::~CQELCalcDienstwohnung() = default;

double CQELCalcDienstwohnung::Request(std::int32_t abrechnungsJahr, std::int32_t baujahr, double wohnflaeche,
                                      int kategorie, double mieteArbeitgeber, bool heizkostenArbeitgeber,
                                      double heizkostenArbeitnehmer, bool betriebskostenArbeitnehmer,
                                      double mietabzug) {
    if (kategorie < 0 || kategorie >= kKategorien) return 0.0;
    const ApartmentRow& row = RowForPeriod(kApartment, std::clamp(abrechnungsJahr, 0, 9999) * 100 + 1);
    double standard = wohnflaeche * row.proQuadratmeter[baujahrStufe(baujahr)][kategorie];
    if (betriebskostenArbeitnehmer) standard = standard - standard * kBetriebskostenanteil;
    // Heating the employer pays counts less what the employee bears of it.
    const double heizung = heizkostenArbeitgeber ? wohnflaeche * row.heizungProQuadratmeter : 0.0;
    const double heizungAN = std::min(heizkostenArbeitnehmer, heizung);
    if (heizkostenArbeitgeber) standard = standard + heizung - heizungAN;
    double miete = 0.0;
    if (mieteArbeitgeber != 0.0) {
        miete = (mieteArbeitgeber - mietabzug) * kMietanteil;
        if (heizkostenArbeitgeber) miete = miete + heizung - heizungAN;
    }
    return standard > miete ? standard : miete;
}
