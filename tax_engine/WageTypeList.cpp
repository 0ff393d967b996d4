#include "tax_engine/WageTypeList.h"

WageTypeList::~WageTypeList() = default;
