#pragma once

#include <cstdint>

#include "tax_engine/RanvoldExport.h"

// Stand-alone calculator of the monthly benefit of an apartment the employer provides. Keeps
// nothing; amounts are schilling before 2002 and euro from 2002; nothing is rounded.
class RANVOLD_API CQELCalcDienstwohnung {
public:
    CQELCalcDienstwohnung() = default;
    CQELCalcDienstwohnung(const CQELCalcDienstwohnung&) = default;
    CQELCalcDienstwohnung& operator=(const CQELCalcDienstwohnung&) = default;
    virtual ~CQELCalcDienstwohnung();

    // The larger of the standard value (floor space x value per square metre by year of
    // construction and category 0, 1 or 2) and the rent variant (75 % of the rent the employer
    // pays), each with heating paid by the employer. A category outside 0-2 gives 0.
    double Request(std::int32_t abrechnungsJahr, std::int32_t baujahr, double wohnflaeche, int kategorie,
                   double mieteArbeitgeber, bool heizkostenArbeitgeber, double heizkostenArbeitnehmer,
                   bool betriebskostenArbeitnehmer, double mietabzug);
};
