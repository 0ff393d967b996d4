#pragma once

#include "tax_engine/OvertimeBands.h"
#include "tax_engine/RanvoldExport.h"

// Overtime of the month with its bands, and the tax-free overtime hours that the full
// calculation derives (CQELLohnData::CalcUeberstunden).
class RANVOLD_API CQELUeberstunden : public OvertimeBands {
public:
    CQELUeberstunden() { InitBands(); }

    // Computes the four band amounts; the result carries nothing.
    int CalcUeberstunden();
    void InitUeberstundenData();

    void SetLStfreiStunden(double stunden) { LStfreiStunden = stunden; }
    double GetLStfreiStunden() const { return LStfreiStunden; }
    void SetLStfreiBemessung50(double betrag) { LStfreiBemessung50 = betrag; }
    double GetLStfreiBemessung50() const { return LStfreiBemessung50; }
    void SetLStfreiBemessung100(double betrag) { LStfreiBemessung100 = betrag; }
    double GetLStfreiBemessung100() const { return LStfreiBemessung100; }
    double GetLStfreiBemessung() const { return LStfreiBemessung100 + LStfreiBemessung50; }

    double LStfreiStunden = 0.0;
    double LStfreiBemessung50 = 0.0;
    double LStfreiBemessung100 = 0.0;
};
