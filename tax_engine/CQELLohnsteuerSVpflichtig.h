#pragma once

#include "tax_engine/RanvoldExport.h"
#include "tax_engine/WageTypeList.h"

// Wage types subject to wage tax and SI.
class RANVOLD_API CQELLohnsteuerSVpflichtig : public WageTypeList {
public:
    CQELLohnsteuerSVpflichtig() = default;
    CQELLohnsteuerSVpflichtig(const CQELLohnsteuerSVpflichtig&) = default;
    CQELLohnsteuerSVpflichtig& operator=(const CQELLohnsteuerSVpflichtig&) = default;
    ~CQELLohnsteuerSVpflichtig() override;
};
