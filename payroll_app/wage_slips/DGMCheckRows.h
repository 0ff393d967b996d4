#pragma once

#include <string>
#include <vector>

class CDGMIO;
class CQELBerechnung;
class CQELLohn;
class DGMLSatz;

// The wage-slip recalculation check without widgets: each slip of an employer recomputed through
// the engine, with the part of its creditable tax that falls on other payments worked out, and
// the user's filter on the difference.

struct DGMCheckOptions {
    double kulanz = 1.0;       // differences below it in absolute value are not listed
    bool unterzahlung = true;  // list positive differences (tax withheld too low)
    bool ueberzahlung = false; // list negative differences
};

// One slip, column by column of the check grid.
struct DGMCheckRow {
    std::string versNr;  // number part and birth-date part of the insurance number, 10 characters
    std::string name;    // UTF-8
    bool av = false;     // sole-earner or single-parent credit
    int vonTag = 0, vonMonat = 0, bisTag = 0, bisMonat = 0;
    int lstTage = 0;
    double bemessung = 0.0;
    double kz260 = 0.0;
    double sonstigeBezuege = 0.0;  // part of KZ 260 on other payments under § 67 (1) and (2)
    double laufend = 0.0;          // KZ 260 less that part
    double neu = 0.0;              // wage tax recomputed by the engine
    double differenz = 0.0;        // neu - laufend
    bool listed = false;
};

// Whether the filter keeps a difference.
bool IsDGMCheckListed(double differenz, const DGMCheckOptions& options);

// The tax on other payments within the annual sixth (KZ 220 less its contributions KZ 225),
// given the period's allowance and exemption limit, rounded half up to one decimal.
double DGMSonstigeBezuegeLSt(double kz220, double kz225, double freibetrag, double freigrenze);

// Recomputes one slip with the caller's engine objects (both are initialised for it).
DGMCheckRow RecalcDGMSlip(const DGMLSatz& satz, CQELBerechnung& berechnung, CQELLohn& lohn,
                          const DGMCheckOptions& options);

// Every slip of the employer (upper 16 bits of the record numbers) in list order, with one
// engine case for the run; empty when the employer has no I record.
std::vector<DGMCheckRow> RecalcDGMEmployer(const CDGMIO& io, int employer, const DGMCheckOptions& options);
