#pragma once

#include "tax_engine/RanvoldExport.h"

// The one constant parameter of the payroll case: the bad-weather compensation percentage.
class RANVOLD_API CQELParamLohnGehalt {
public:
    CQELParamLohnGehalt() = default;
    CQELParamLohnGehalt(const CQELParamLohnGehalt&) = default;
    CQELParamLohnGehalt& operator=(const CQELParamLohnGehalt&) = default;
    virtual ~CQELParamLohnGehalt();

    double GetSWProzent() const { return SWProzent; }

protected:
    // Bad-weather compensation in per cent of the pay lost (Bauarbeiter-Schlechtwetter-
    // entschädigungsgesetz 1957).
    double SWProzent = 60.0;
};
