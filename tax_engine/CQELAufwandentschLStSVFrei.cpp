#include "tax_engine/CQELAufwandentschLStSVFrei.h"

CQELAufwandentschLStSVFrei::~CQELAufwandentschLStSVFrei() = default;
