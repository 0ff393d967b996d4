#pragma once

#include "tax_engine/RanvoldExport.h"
#include "tax_engine/WageTypeList.h"

// Wage types subject to wage tax and free of SI.
class RANVOLD_API CQELLohnsteuerPflichtigSVFrei : public WageTypeList {
public:
    CQELLohnsteuerPflichtigSVFrei() = default;
    CQELLohnsteuerPflichtigSVFrei(const CQELLohnsteuerPflichtigSVFrei&) = default;
    CQELLohnsteuerPflichtigSVFrei& operator=(const CQELLohnsteuerPflichtigSVFrei&) = default;
    ~CQELLohnsteuerPflichtigSVFrei() override;
};
