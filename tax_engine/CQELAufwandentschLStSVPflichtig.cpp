#include "tax_engine/CQELAufwandentschLStSVPflichtig.h"

CQELAufwandentschLStSVPflichtig::~CQELAufwandentschLStSVPflichtig() = default;
