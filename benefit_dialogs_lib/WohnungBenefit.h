#pragma once

#include <string>

// The monthly benefit in kind of an official apartment (§ 2 Sachbezugswerteverordnung): until
// 2008 the larger of a square-metre value and a rent value; from 2009 two comparison values from
// the standard rent of the federal state and from the rent, with the small-apartment rules from
// 2013 and the phase-in over the December-2008 benefit in 2009 to 2011. Plain arithmetic: the
// dialogs read their fields into the inputs and show what the functions return.

namespace dorvani {

// Heating paid by the employer, per square metre and month.
double WohnungHeatingSurcharge(int year);

// ---- until 2008 ----

enum class WohnungCategory { Hausbesorger = 0, Andere = 1, Eigenheim = 2 };

struct WohnungBis2008Input {
    int year = 2008;
    double constructionYear = 0;  // or the year of the general renovation; only whole years count
    WohnungCategory category = WohnungCategory::Andere;
    double area = 0;  // m²
    bool employeePaysOperatingCosts = false;
    bool employerPaysHeating = false;
    double employeeHeating = 0;  // counts only with employerPaysHeating, up to the surcharge
    double rent = 0;             // paid by the employer, operating costs and VAT included
    double employeeOperatingCosts = 0;  // counts only with employeePaysOperatingCosts, up to the rent
};

struct WohnungBis2008Result {
    double area = 0;
    double rate = 0;  // per m², by construction year and category
    double product = 0;
    double operatingCostBase = 0;       // the square-metre value the 20 % are taken from
    double operatingCostDeduction = 0;  // 20 %
    double surcharge = 0;               // heating, per the floor space
    double employeeHeating = 0;         // as it counts
    double valueBySquareMetre = 0;
    double rent = 0;
    double rentOperatingCosts = 0;
    double rentBase = 0;        // rent less the employee's operating costs
    double rentAfterCut = 0;    // less 25 %
    double rentSurcharge = 0;   // heating, when there is a rent
    double rentEmployeeHeating = 0;
    double valueByRent = 0;
    double benefit = 0;  // the larger value, to the cent
};

double WohnungRateBis2008(int year, int constructionYear, WohnungCategory category);
WohnungBis2008Result ComputeWohnungBis2008(const WohnungBis2008Input& input);

// ---- from 2009 ----

// The dialog's order of the federal states, positions 0 to 8.
enum class WohnungState {
    Vorarlberg = 0, Tirol, Salzburg, Kaernten, Oberoesterreich, Niederoesterreich, Steiermark, Burgenland, Wien
};

struct WohnungAb2009Input {
    int year = 2018;
    WohnungState state = WohnungState::Tirol;
    double area = 0;
    bool nearWorkplace = false;      // in the employer's interest
    bool lessThanTwelveMonths = false;
    bool belowStandard = false;
    bool caretaker = false;          // "Hausbesorger"
    bool rented = false;             // the employer rents the apartment
    double rent = 0;                 // rented: the rent paid (operating costs included); owned: the market rent
    bool employeePaysOperatingCosts = false;
    double employeeOperatingCosts = 0;  // counts only with employeePaysOperatingCosts
    bool employerPaysHeating = false;
    double totalHeating = 0;         // counts only for a rented apartment with employerPaysHeating
    double employeeHeating = 0;
    double december2008 = 0;         // the benefit of December 2008, for the phase-in
};

struct WohnungAb2009Result {
    double standardRent = 0;
    double belowStandardPercent = 0;
    double caretakerPercent = 0;
    double operatingCostPercent = 0;
    double value0 = 0;  // floor space x standard rent
    double belowStandardDeduction = 0;
    double value1 = 0;
    double caretakerDeduction = 0;
    double value2 = 0;
    double operatingCostDeduction = 0;
    double value3 = 0;
    // The comparison-value-2 block, top to bottom. Rented: rent, employee's operating costs,
    // subtotal, 25 %, comparison value 2; owned: market rent, 25 %, comparison value 2, lower
    // bound, upper bound.
    double block2[5] = {};
    double comparison2 = 0;
    bool takenFromComparison2 = false;
    double reductionPercent = 0;  // small apartment near the workplace
    double taken = 0;             // after the reduction
    double heating = 0;
    double employeeHeating = 0;  // as it counts
    double benefitBeforePhaseIn = 0;
    double phasedIn = 0;  // 0 when no phase-in applies
    double benefit = 0;   // the dialog's result, to the cent
};

// Per m² and month; 0 for a year without a standard rent.
double WohnungStandardRent(int year, WohnungState state);
double WohnungPhaseInPercent(int year);  // 0 outside 2009-2011
bool WohnungHasSmallApartmentRules(int year);
WohnungAb2009Result ComputeWohnungAb2009(const WohnungAb2009Input& input);
// The same with a given standard rent, for the arithmetic apart from the table.
WohnungAb2009Result ComputeWohnungAb2009(const WohnungAb2009Input& input, double standardRent);

}  // namespace dorvani
