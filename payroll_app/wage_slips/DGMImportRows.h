#pragma once

#include <string>
#include <string_view>

class CQELBerechnung;
class CQELLohn;
class DGMLSatz;

// The import grid's computed part of one slip, without widgets: period, wage-tax days, the old
// base and the wage tax the engine computes on it, plus the small rules of the grid's commands.

struct DGMImportRow {
    std::string versNr;  // number part and birth-date part of the insurance number
    std::string name;    // UTF-8
    bool av = false;     // sole-earner or single-parent credit
    int vonTag = 0, vonMonat = 0, bisTag = 0, bisMonat = 0;
    int lstTage = 0;
    double bemessung = 0.0;  // KZ 245 less the allowances
    double lst = 0.0;        // wage tax recomputed on it
};

// One slip through the caller's engine objects, in the slip's start month.
DGMImportRow MakeDGMImportRow(const DGMLSatz& satz, CQELBerechnung& berechnung, CQELLohn& lohn);

// A monthly benefit for the slip's wage-tax days (30 a month), to the cent.
double DGMBenefitForDays(int lstTage, double monthly);
