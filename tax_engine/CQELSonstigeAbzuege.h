#pragma once

#include "tax_engine/RanvoldExport.h"
#include "tax_engine/WageTypeList.h"

// Other deductions from net pay.
class RANVOLD_API CQELSonstigeAbzuege : public WageTypeList {
public:
    CQELSonstigeAbzuege() = default;
    CQELSonstigeAbzuege(const CQELSonstigeAbzuege&) = default;
    CQELSonstigeAbzuege& operator=(const CQELSonstigeAbzuege&) = default;
    ~CQELSonstigeAbzuege() override;
};
