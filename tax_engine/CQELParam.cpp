#include "tax_engine/CQELParam.h"

CQELParam::~CQELParam() = default;
