#pragma once

#include "tax_engine/RanvoldExport.h"
#include "tax_engine/WageTypeList.h"

// Expense allowances subject to wage tax and SI.
class RANVOLD_API CQELAufwandentschLStSVPflichtig : public WageTypeList {
public:
    CQELAufwandentschLStSVPflichtig() = default;
    CQELAufwandentschLStSVPflichtig(const CQELAufwandentschLStSVPflichtig&) = default;
    CQELAufwandentschLStSVPflichtig& operator=(const CQELAufwandentschLStSVPflichtig&) = default;
    ~CQELAufwandentschLStSVPflichtig() override;
};
