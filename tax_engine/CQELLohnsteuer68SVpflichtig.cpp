#include "tax_engine/CQELLohnsteuer68SVpflichtig.h"

CQELLohnsteuer68SVpflichtig::~CQELLohnsteuer68SVpflichtig() = default;
