#include "tax_engine/CQELLohnsteuerSVpflichtig.h"

CQELLohnsteuerSVpflichtig::~CQELLohnsteuerSVpflichtig() = default;
