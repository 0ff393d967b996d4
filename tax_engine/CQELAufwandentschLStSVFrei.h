#pragma once

#include "tax_engine/RanvoldExport.h"
#include "tax_engine/WageTypeList.h"

// Expense allowances free of wage tax and SI.
class RANVOLD_API CQELAufwandentschLStSVFrei : public WageTypeList {
public:
    CQELAufwandentschLStSVFrei() = default;
    CQELAufwandentschLStSVFrei(const CQELAufwandentschLStSVFrei&) = default;
    CQELAufwandentschLStSVFrei& operator=(const CQELAufwandentschLStSVFrei&) = default;
    ~CQELAufwandentschLStSVFrei() override;
};
