#pragma once

#include "tax_engine/RanvoldExport.h"
#include "tax_engine/WageTypeList.h"

// Wage types of the class LSt 68 (EStG 1988 § 68) that are subject to SI.
class RANVOLD_API CQELLohnsteuer68SVpflichtig : public WageTypeList {
public:
    CQELLohnsteuer68SVpflichtig() = default;
    CQELLohnsteuer68SVpflichtig(const CQELLohnsteuer68SVpflichtig&) = default;
    CQELLohnsteuer68SVpflichtig& operator=(const CQELLohnsteuer68SVpflichtig&) = default;
    ~CQELLohnsteuer68SVpflichtig() override;
};
