#pragma once

#include "tax_engine/CQELParamBundeslaender.h"
#include "tax_engine/CQELParamFinanzaemter.h"
#include "tax_engine/CQELParamLohnGehalt.h"
#include "tax_engine/CQELParamSVGruppen.h"
#include "tax_engine/CQELParamSVSaetze.h"
#include "tax_engine/RanvoldExport.h"

// All parameter tables of the payroll case in one base; copies are deep.
class RANVOLD_API CQELParam : public CQELParamLohnGehalt,
                              public CQELParamSVGruppen,
                              public CQELParamSVSaetze,
                              public CQELParamFinanzaemter,
                              public CQELParamBundeslaender {
public:
    CQELParam() = default;
    CQELParam(const CQELParam&) = default;
    CQELParam& operator=(const CQELParam&) = default;
    ~CQELParam() override;
};
