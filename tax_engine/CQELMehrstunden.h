#pragma once

#include "tax_engine/OvertimeBands.h"
#include "tax_engine/RanvoldExport.h"

// Additional hours of the month (hours beyond the agreed part-time hours) with their bands.
// Constructed with all percentages 0; InitMehrstundenData brings the overtime surcharges.
class RANVOLD_API CQELMehrstunden : public OvertimeBands {
public:
    // Computes the four band amounts; the result carries nothing.
    int CalcMehrstunden();
    void InitMehrstundenData() { InitBands(); }
};
